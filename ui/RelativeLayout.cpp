#include "ui/RelativeLayout.h"

#include <algorithm>

#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "ui/UIManager.h"

namespace ui {

using platform::Node;
using platform::Vector3;

void RelativeLayout::Rule::Apply(Node& location) const
{
    const Vector3 p = location.position();
    Vector3 d;
    bool horizontal = false;
    switch (alignment) {
    case Alignment::Left:
        d = Vector3(-1.0f, 0.0f, 0.0f);
        horizontal = true;
        break;
    case Alignment::Top:
        d = Vector3(0.0f, 1.0f, 0.0f);
        break;
    case Alignment::Right:
        d = Vector3(1.0f, 0.0f, 0.0f);
        horizontal = true;
        break;
    case Alignment::Bottom:
        d = Vector3(0.0f, -1.0f, 0.0f);
        break;
    default:
        return;
    }

    Node* anchorNode = target.get();
    const UIManager* root = UIManager::current();
    const platform::Camera* camera = root ? root->uiCamera.get() : nullptr;
    if (!camera && (!anchorNode || offsetType == OffsetType::Rate))
        return;
    // Half the visible extent along the rule's axis.
    const float half = camera ? camera->orthographicSize * (horizontal ? camera->aspect() : 1.0f) : 0.0f;

    const Vector3 anchor = anchorNode ? anchorNode->position() : camera->node()->position() + d * half;
    const float o = offsetType == OffsetType::Rate ? offset * 2.0f * half : offset;
    const Vector3 q = anchor - d * o;
    location.SetPosition(horizontal ? Vector3(q.x, p.y, p.z) : Vector3(p.x, q.y, p.z));
}

void RelativeLayout::ApplyRules()
{
    for (const Rule& rule : rules)
        rule.Apply(*node());
}

void RelativeLayout::RemoveRule(const Rule& rule)
{
    if (auto it = std::find(rules.begin(), rules.end(), rule); it != rules.end())
        rules.erase(it);
}

void RelativeLayout::RemoveRule()
{
    if (!rules.empty())
        rules.pop_back();
}

namespace {

// A reset drops the size event's handlers together with this list, so the next enabled layout subscribes again.
struct EnabledLayouts
{
    std::vector<platform::Ref<RelativeLayout>> list;
    bool subscribed = false;
};

EnabledLayouts& Layouts()
{
    static platform::ContextSlot<EnabledLayouts> slot;
    return *slot;
}

} // namespace

std::vector<platform::Ref<RelativeLayout>>& RelativeLayout::Enabled() { return Layouts().list; }

void RelativeLayout::OnEnable()
{
    if (!Layouts().subscribed) {
        platform::Screen::onSizeChanged().Add(&RelativeLayout::OnScreenSizeChanged);
        Layouts().subscribed = true;
    }
    auto& list = Enabled();
    // A layout that died without a disable reaching here (an engine reset) leaves an empty Ref.
    std::erase_if(list, [](const platform::Ref<RelativeLayout>& l) { return !l; });
    list.emplace_back(this);
}

void RelativeLayout::OnDisable()
{
    std::erase(Enabled(), platform::Ref<RelativeLayout>(this));
}

void RelativeLayout::Start()
{
    // Dependencies that already placed their nodes are left alone: an animation may have moved them since.
    Reflow(++lastPass, true);
}

void RelativeLayout::OnScreenSizeChanged(int, int)
{
    const uint64_t pass = ++lastPass;
    auto& list = Enabled();
    for (size_t i = 0; i < list.size(); ++i)
        if (RelativeLayout* layout = list[i].get())
            layout->Reflow(pass, false);
}

void RelativeLayout::ReflowAbove(Node* from, uint64_t pass, bool unplacedOnly)
{
    std::vector<RelativeLayout*> layouts;
    for (Node* n = from; n; n = n->parent()) {
        layouts.clear();
        n->GetComponents(layouts);
        for (RelativeLayout* layout : layouts)
            if (layout->isActiveAndEnabled() && !(unplacedOnly && layout->appliedPass != 0))
                layout->Reflow(pass, unplacedOnly);
    }
}

void RelativeLayout::Reflow(uint64_t pass, bool unplacedOnly)
{
    if (appliedPass == pass)
        return;
    // Marked before the dependencies run, so targets that point back at this node end the walk.
    appliedPass = pass;
    ReflowAbove(node()->parent(), pass, unplacedOnly);
    for (const Rule& rule : rules)
        if (Node* t = rule.target.get())
            ReflowAbove(t, pass, unplacedOnly);
    ApplyRules();
}

} // namespace ui
