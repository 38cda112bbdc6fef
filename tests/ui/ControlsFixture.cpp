/*
 * Builds the parts the control tests hang on a look, adding the components each needs in the
 * callback given to Make, and lists which parts are shown.
 */
#include "tests/ui/ControlsFixture.h"

#include "foundation/MeshEditor.h"
#include "platform/Font.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"

namespace ui_test {

ui::UIElement* ControlsTest::Element(const std::string& name, Node* parent, Vector3 local)
{
    return Make<ui::UIElement>(name, parent, local);
}

ui::UIView* ControlsTest::View(const std::string& name, Node* parent, Vector3 local)
{
    return Make<ui::UIView>(name, parent, local, [](ui::UIView& v) {
        v.node()->AddComponent<platform::MeshFilter>();
        // Each view gets a material of its own, so a colour or texture set on one does not appear
        // on another.
        v.node()->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::make_shared<platform::Material>());
        v.node()->AddComponent<foundation::PlaneEditor>();
    });
}

ui::UIText* ControlsTest::Text(const std::string& name, Node* parent, Vector3 local)
{
    return Make<ui::UIText>(name, parent, local, [](ui::UIText& t) {
        t.node()->AddComponent<platform::TextMesh>()->SetFont(platform::Font::Fallback());
    });
}

LookProbe* ControlsTest::Look(const std::string& tag, Node* on)
{
    auto* look = on->AddComponent<LookProbe>();
    look->tag = tag;
    return look;
}

std::string ControlsTest::Shown(std::initializer_list<ui::UIElement*> elements)
{
    std::string line;
    for (ui::UIElement* e : elements) {
        if (!e->show())
            continue;
        // The space waits for a first shown name, so hidden elements leave no gap: with only the
        // second and third shown the line is "B C".
        if (!line.empty())
            line += ' ';
        line += e->node()->name();
    }
    return line;
}

} // namespace ui_test
