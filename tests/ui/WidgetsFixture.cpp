/*
 * Builds the nodes widget tests need, adding sibling components in the data callback that Make
 * runs before the node becomes active. The mesh holder, renderer, font or size is therefore in
 * place when the widget starts. UseTexts works differently: it registers a resource template,
 * whose node is built when the template is invoked.
 */
#include "tests/ui/WidgetsFixture.h"

#include <memory>

#include "foundation/Localizator.h"
#include "platform/Font.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/TextMesh.h"

namespace ui_test {

void WidgetTest::UseTexts(std::vector<std::pair<std::string, std::string>> texts)
{
    // Texts are captured by copy because the template outlives this call and its parameter.
    platform::Resources::RegisterTemplate("Localizator", [texts] {
        Node* n = Node::Create("LocalizatorResource");
        auto* service = n->AddComponent<foundation::Localizator>();
        auto data = std::make_shared<foundation::LocalizatorData>();
        foundation::LocalizatorData::Category category{"Widgets", false, {}};
        // Each field holds a single text, at index 0, which is the index the one language below
        // points to.
        for (const auto& [tag, text] : texts)
            category.fields.push_back({tag, false, {text}});
        data->categories.push_back(std::move(category));
        service->data = data;
        service->languages = {{"English", 0}};
        return n;
    });
}

ui::UIText* WidgetTest::MakeText(const std::string& name, Node* parent, Vector3 local)
{
    return Make<ui::UIText>(name, parent, local, [](ui::UIText& t) {
        // The label's text mesh gets the fallback font here, so measuring needs no font asset from
        // the test.
        t.node()->AddComponent<platform::TextMesh>()->SetFont(platform::Font::Fallback());
    });
}

ui::UIView* WidgetTest::MakeView(const std::string& name, Node* parent, Vector3 local, Vector2 size)
{
    return Make<ui::UIView>(name, parent, local, [size](ui::UIView& v) {
        v.node()->AddComponent<platform::MeshFilter>();
        v.node()->AddComponent<platform::MeshRenderer>();
        v.node()->AddComponent<foundation::PlaneEditor>()->sizeSource = size;
    });
}

// Unlike MakeView, this sets no size and returns the editor itself, so the caller chooses the
// dimensions; the panel sits at its parent's origin.
foundation::PlaneNineEditor* WidgetTest::MakePanel(const std::string& name, Node* parent)
{
    return Make<foundation::PlaneNineEditor>(name, parent, Vector3(0.0f), [](foundation::PlaneNineEditor& e) {
        e.node()->AddComponent<platform::MeshFilter>();
        e.node()->AddComponent<platform::MeshRenderer>();
    });
}

} // namespace ui_test
