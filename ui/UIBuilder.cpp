/*
 * Component data is written as soon as an element is declared, but a reference to another node is
 * queued as a closure, because that node may be declared later. Finish runs the queues: links,
 * then checks, then CheckInterface, then activation, and the Shown values last. Follow is the one
 * path walker, used at once by Find and later by the resolvers, so Find sees only nodes that exist
 * already. PathOf and Resolver::Fail turn a node and its field into the text of a problem.
 */
#include "ui/UIBuilder.h"

#include <algorithm>
#include <set>

#include "foundation/MeshEditor.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/TextMesh.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIScreen.h"
#include "ui/UITabButtonView.h"
#include "ui/UIText.h"
#include "ui/UITextRenderer.h"

namespace ui {

using platform::LoadError;
using platform::LoadResult;
using platform::Node;

LoadResult UIKit::Load(Node* fontParent)
{
    LoadResult result;
    result.Add(UISkin::Load("ui/skin", skin));
    Node* fontNode = Node::Create("Interface Font", fontParent);
    font = fontNode->AddComponent<UIFont>();
    result.Add(font->Load("fonts/DejaVuSansGrid"));
    fontMaterial = std::make_shared<platform::Material>("Unlit/Transparent");
    fontMaterial->SetMainTexture(platform::Resources::LoadTexture("fonts/DejaVuSansGrid"));
    result.Add(platform::Font::Load("fonts/DejaVuSans", meshFont));
    return result;
}

std::shared_ptr<platform::Material> UIKit::MaterialOf(const std::string& texture)
{
    // The lookup inserts an empty entry for a new name, and the reference lets the block below
    // fill it in place, so later pictures from that texture get the same material.
    auto& m = materials[texture];
    if (!m) {
        m = std::make_shared<platform::Material>("Unlit/Transparent");
        m->SetMainTexture(platform::Resources::LoadTexture(texture));
    }
    return m;
}

UIBuilder::UIBuilder(Node* root, UIKit* kit) : root(root), kit(kit) {}

UIBuilder::~UIBuilder() = default;

UIBuilder::Element UIBuilder::Add(std::string name, Vector3 at)
{
    Node* n = Node::Create(std::move(name), root);
    // Switched off before any component is added, so nothing on this node or below it starts with
    // half-written data.
    n->SetActive(false);
    n->SetLocalPosition(at);
    n->SetLayer(UIElement::UI_LAYER);
    tops.emplace_back(n);
    return Element(this, n);
}

UIBuilder::Element UIBuilder::Element::Add(std::string name, Vector3 at) const
{
    // The child gets no SetActive(false) of its own: under a node made by UIBuilder::Add it is
    // already held inactive by its ancestor.
    Node* n = Node::Create(std::move(name), target);
    n->SetLocalPosition(at);
    n->SetLayer(UIElement::UI_LAYER);
    return Element(owner, n);
}

UIBuilder::Element UIBuilder::Element::Find(std::string_view path) const
{
    return Element(owner, owner->Follow(target, path));
}

const UIBuilder::Element& UIBuilder::Element::Picture(std::string_view name, Vector2 size) const
{
    const UISkinSprite* s = owner->kit && owner->kit->skin ? owner->kit->skin->Find(name) : nullptr;
    // There is no result to report into yet, so the failure is queued for Finish. The name is
    // copied because the view may not outlive this call.
    if (!s) {
        owner->DeferCheck(target, "sprite",
                          [name = std::string(name)](Resolver& r) { r.Fail("the skin has no sprite '" + name + "'"); });
    }
    target->AddComponent<platform::MeshFilter>();
    auto* renderer = target->AddComponent<platform::MeshRenderer>();
    // With no sprite found, the material falls back to the skin's main texture, so the renderer
    // still has one.
    if (owner->kit)
        renderer->SetSharedMaterial(owner->kit->MaterialOf(s ? s->texture : std::string("ui/skin")));
    AddSkinPlane(target, s, size);
    With<UIView>();
    return *this;
}

const UIBuilder::Element& UIBuilder::Element::Text(std::string value, const TextStyle& style) const
{
    target->AddComponent<platform::MeshFilter>();
    auto* renderer = target->AddComponent<platform::MeshRenderer>();
    if (owner->kit)
        renderer->SetSharedMaterial(owner->kit->fontMaterial);
    auto* text = target->AddComponent<UITextRenderer>();
    if (owner->kit)
        text->font = owner->kit->font;
    text->fontSize = style.size;
    // A size of 20 gives a line step of 25 and a space 6.4 units wide.
    text->lineSpace = style.size * 1.25f;
    text->spaceWidth = style.size * 0.32f; // interface units, not a share of the size
    text->anchor = style.anchor;
    text->alignment = style.alignment;
    text->colorSource = style.color;
    if (style.wrap > 0.0f) {
        text->rect = Vector2(style.wrap, 0.0f);
        text->wrapWords = true;
    }
    text->textSource = std::move(value);
    return *this;
}

const UIBuilder::Element& UIBuilder::Element::Label(std::string value, float characterSize, Color color) const
{
    auto* mesh = target->AddComponent<platform::TextMesh>();
    // A kit whose mesh font failed to load is treated like no kit at all: the label uses the
    // fallback font.
    mesh->SetFont(owner->kit && owner->kit->meshFont ? owner->kit->meshFont : platform::Font::Fallback());
    mesh->characterSize = characterSize;
    mesh->color = color;
    mesh->SetText(value);
    With<UIText>();
    return *this;
}

void UIBuilder::Element::AddFourStateLook(const std::string& prefix, Vector2 size, std::string label,
                                          const TextStyle& style) const
{
    // These names serve as child names, as picture suffixes and, by position, as indexes into
    // look.states, so their order must match the order in which UIDefaultButtonView numbers its
    // states.
    static constexpr const char* kStates[] = {"normal", "pressed", "disabled", "selected"};
    With<UIDefaultButtonView>([&](UIDefaultButtonView& look) {
        for (int i = 0; i < UIDefaultButtonView::STATES; ++i) {
            const Element state = Add(kStates[i]);
            state.Picture(prefix + "/" + kStates[i], size);
            look.states[static_cast<size_t>(i)] = state.Get<UIView>();
        }
    });
    // The label is lifted by a tenth of its size, 2 units for size 20, and its z of -0.5 puts it
    // nearer the camera than the pictures, which lie at 0.
    if (!label.empty())
        Add("Label", Vector3(0.0f, style.size * 0.1f, -0.5f)).Text(std::move(label), style);
}

void UIBuilder::Element::AddTabLook(const std::string& prefix, Vector2 size, std::string label,
                                    const TextStyle& style) const
{
    With<UITabButtonView>([&](UITabButtonView& look) {
        look.normal = Add("normal").Picture(prefix + "/normal", size).Get<UIView>();
        look.selected = Add("selected").Picture(prefix + "/selected", size).Get<UIView>();
    });
    if (!label.empty())
        Add("Label", Vector3(0.0f, style.size * 0.1f, -0.5f)).Text(std::move(label), style);
}

UIButtonView* UIBuilder::Element::LookOf(Node* n)
{
    // Button and Tab call this after adding the look; called earlier, it would find nothing and
    // leave the control's view empty.
    return n->GetComponent<UIButtonView>();
}

const UIBuilder::Element& UIBuilder::Element::States(std::vector<std::string> controllers,
                                                     std::vector<UIStatesController::State> states,
                                                     int32_t defaultStateIndex, bool showAtStart) const
{
    // With runs the function once and before it returns, so moving out of the captured parameter
    // is sound. A second States call on the same node replaces the states and, through LinkList,
    // the controllers.
    With<UIStatesController>([&](UIStatesController& c) {
        c.states = std::move(states);
        c.defaultStateIndex = defaultStateIndex;
        c.showAtStart = showAtStart;
    });
    return LinkList(&UIStatesController::controllers, "controllers", std::move(controllers));
}

const UIBuilder::Element& UIBuilder::Element::Anchor(RelativeLayout::Rule::Alignment edge, float offset,
                                                     std::string targetPath,
                                                     RelativeLayout::Rule::OffsetType type) const
{
    // The rule is remembered by its position, because further Anchor calls may reallocate the
    // rules. The second rule of a node captures 1, and its problems are named "rules[1].target".
    size_t index = 0;
    With<RelativeLayout>([&](RelativeLayout& layout) {
        index = layout.rules.size();
        layout.rules.push_back({edge, {}, type, offset});
    });
    if (!targetPath.empty()) {
        owner->Defer(target, "rules[" + std::to_string(index) + "].target",
                     [index, path = std::move(targetPath)](Resolver& r) {
                         // The layout is looked up again when the path is resolved, and Self
                         // reports it if it has gone; the bounds test below covers rules removed
                         // in the meantime.
                         RelativeLayout* layout = r.Self<RelativeLayout>();
                         Node* found = r.Follow(path);
                         if (!found)
                             r.Fail("no node at '" + path + "'");
                         else if (layout && index < layout->rules.size())
                             layout->rules[index].target = found;
                     });
    }
    return *this;
}

const UIBuilder::Element& UIBuilder::Element::Shown(bool value) const
{
    // Only recorded here: Finish applies the values after activation, in the order declared.
    owner->shows.emplace_back(target, value);
    return *this;
}

void UIBuilder::Resolver::Fail(std::string message)
{
    std::string name = field ? *field : std::string();
    // The index stays -1 for a single reference, which keeps the bare field name. A list sets it
    // for each entry, so its third path is reported as "controllers[2]".
    if (index >= 0)
        name += "[" + std::to_string(index) + "]";
    result->Add(LoadError{owner->PathOf(self), std::move(name), std::move(message)});
}

void UIBuilder::Defer(Node* n, std::string field, std::function<void(Resolver&)> resolve)
{
    links.push_back({n, std::move(field), std::move(resolve)});
}

void UIBuilder::DeferCheck(Node* n, std::string field, std::function<void(Resolver&)> check)
{
    // Kept apart from the links so that a Require declared before the Link that fills its field
    // still sees the filled field.
    checks.push_back({n, std::move(field), std::move(check)});
}

// Takes one step per round and returns null as soon as a step is malformed or finds no child. An
// empty path gives the starting node itself, and a null start gives null. From the root,
// "Settings/Label[2]" goes to the child Settings, then to its third child named Label.
Node* UIBuilder::Follow(Node* from, std::string_view path) const
{
    Node* at = from;
    if (!path.empty() && path.front() == '/') {
        at = root;
        path.remove_prefix(1);
    }
    while (at && !path.empty()) {
        // A quoted step is one name whatever it holds: the skin's pictures are named after their sprites.
        size_t end = 0;
        std::string_view step;
        if (path.front() == '\'') {
            const size_t close = path.find('\'', 1);
            if (close == std::string_view::npos)
                return nullptr;
            step = path.substr(1, close - 1);
            end = close + 1;
        } else {
            // An unquoted name ends at the first slash or bracket, so a name that contains either
            // must be quoted.
            end = std::min(path.find_first_of("/["), path.size());
            step = path.substr(0, end);
        }
        // "Label[2]" is the third child of that name.
        size_t nth = 0;
        if (end < path.size() && path[end] == '[') {
            const size_t close = path.find(']', end);
            if (close == std::string_view::npos)
                return nullptr;
            nth = 0;
            for (const char c : path.substr(end + 1, close - end - 1)) {
                if (c < '0' || c > '9')
                    return nullptr;
                nth = nth * 10 + static_cast<size_t>(c - '0');
            }
            end = close + 1;
        }
        // After a closing quote or bracket only a slash or the end may follow: "A[1]B" is refused,
        // not read as "A[1]".
        if (end < path.size() && path[end] != '/')
            return nullptr;
        if (step == "..") {
            // Going up from the builder's root gives null, so a path cannot climb out of the tree
            // by "..".
            at = at == root ? nullptr : at->parent();
        } else if (!step.empty() && step != ".") {
            Node* found = nullptr;
            // The && tests the name first, so nth drops only for children of that name: for
            // "Label[2]" it reads 2, 1, then 0 at the third match. The loop stops once found is
            // set.
            for (int i = 0; i < at->childCount() && !found; ++i)
                if (Node* c = at->child(i); c->name() == step && nth-- == 0)
                    found = c;
            at = found;
        }
        // Skips the slash itself. Empty steps were passed over above, so "A//B" means "A/B" and
        // "A/" means "A".
        path = end >= path.size() ? std::string_view() : path.substr(end + 1);
    }
    return at;
}

std::string UIBuilder::PathOf(const Node* n) const
{
    if (!n)
        return "(gone)";
    std::string path = n->name();
    // Stops at the child of the root, leaving the root's own name out. A node outside the root is
    // named by its whole chain of parents.
    for (const Node* p = n; p->parent() && p->parent() != root; p = p->parent())
        path = p->parent()->name() + "/" + path;
    return path;
}

LoadResult UIBuilder::Finish()
{
    LoadResult result;
    // A second call returns an empty result and does nothing, so whatever is declared after the
    // first call is neither resolved nor activated.
    if (finished)
        return result;
    finished = true;
    auto run = [&](std::vector<Pending>& list) {
        for (Pending& p : list) {
            // Each entry gets a fresh Resolver, so an index set by one list cannot leak into the
            // names of the next entry's problems. Entries whose node has been destroyed are
            // skipped without a problem.
            Resolver r;
            r.owner = this;
            r.self = p.node.get();
            r.field = &p.field;
            r.result = &result;
            if (r.self)
                p.run(r);
        }
    };
    run(links);
    run(checks);
    // Must follow the links, since the check reads the controller lists they fill, and precede
    // activation, so that the check is over before any component starts.
    for (const platform::Ref<Node>& top : tops)
        if (top)
            result.Add(CheckInterface(top.get()));
    for (const platform::Ref<Node>& top : tops)
        if (top)
            top->SetActive(true);
    // Runs once every top is active, not inside the activation loop, so an element told to show or
    // hide finds the whole interface awake.
    for (auto& [n, value] : shows) {
        if (!n)
            continue;
        std::vector<UIElement*> elements;
        n->GetComponents(elements);
        for (UIElement* e : elements)
            e->SetShow(value);
    }
    return result;
}

namespace {

// Unlike UIBuilder::PathOf, this includes the root's name. Finish passes each top as the root, so
// both give the same text, such as "Settings/Close".
std::string PathFrom(const Node* root, const Node* n)
{
    std::string path = n->name();
    for (const Node* p = n; p != root && p->parent(); p = p->parent())
        path = p->parent()->name() + "/" + path;
    return path;
}

// Visits a node before its children and goes by child count alone, so inactive nodes are visited
// too.
void Walk(Node* n, const std::function<void(Node*)>& visit)
{
    visit(n);
    for (int i = 0; i < n->childCount(); ++i)
        Walk(n->child(i), visit);
}

} // namespace

// Gathers every problem instead of stopping at the first, and changes nothing in the tree. A null
// root gives an empty result.
LoadResult CheckInterface(Node* root)
{
    LoadResult result;
    if (!root)
        return result;
    Walk(root, [&](Node* n) {
        std::vector<UIStatesController*> all;
        n->GetComponents(all);
        for (UIStatesController* c : all) {
            const std::string source = PathFrom(root, n);
            auto fail = [&](std::string field, std::string message) {
                result.Add(LoadError{source, std::move(field), std::move(message)});
            };
            std::set<std::string, std::less<>> screens;
            // Runs parallel to the controllers, with null for empty entries and for those that are
            // not screens, so the last loop can report a screen by its own index.
            std::vector<const UIScreen*> listed(c->controllers.size(), nullptr);
            for (size_t i = 0; i < c->controllers.size(); ++i) {
                if (!c->controllers[i]) {
                    fail("controllers[" + std::to_string(i) + "]", "empty entry");
                } else if (const auto* screen = dynamic_cast<const UIScreen*>(c->controllers[i].get())) {
                    listed[i] = screen;
                    screens.insert(screen->node()->name());
                }
            }
            std::set<std::string, std::less<>> named;
            for (size_t s = 0; s < c->states.size(); ++s) {
                const UIStatesController::State& state = c->states[s];
                const std::string field = "states[" + std::to_string(s) + "]";
                named.insert(state.name);
                // Names are compared only when at least one screen is listed; a states controller
                // over plain controllers may name its states freely.
                if (!screens.empty() && !screens.contains(state.name))
                    fail(field + ".name", "'" + state.name + "' is no screen's name");
                for (size_t k = 0; k < state.indexes.size(); ++k) {
                    const int32_t index = state.indexes[k];
                    // With 3 controllers, index 2 passes and index 3 is reported as outside the 3
                    // controllers.
                    if (index < 0 || static_cast<size_t>(index) >= c->controllers.size())
                        fail(field + ".indexes[" + std::to_string(k) + "]", std::to_string(index) + " is outside the " +
                                                                                std::to_string(c->controllers.size()) +
                                                                                " controllers");
                }
            }
            // Without any states there is nothing for the default to point at, so its value is not
            // tested.
            if (!c->states.empty() &&
                (c->defaultStateIndex < 0 || static_cast<size_t>(c->defaultStateIndex) >= c->states.size()))
                fail("defaultStateIndex", std::to_string(c->defaultStateIndex) + " is outside the " +
                                              std::to_string(c->states.size()) + " states");
            // The reverse of the name test above: it needs the names of all states, so it waits
            // until that loop is done.
            for (size_t i = 0; i < listed.size(); ++i)
                if (listed[i] && !named.contains(listed[i]->node()->name()))
                    fail("controllers[" + std::to_string(i) + "]",
                         "no state is named '" + listed[i]->node()->name() + "', so the screen cannot show itself");
        }
    });
    return result;
}

} // namespace ui
