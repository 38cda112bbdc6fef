/*
 * Builds an interface root on the fresh engine and drives it through injected input. Screens hang
 * under the root node, and states refer to them by index into the one controller list of the
 * states component. Input helpers turn world points into screen points, inject them and step the
 * engine, so when they return the frames have already run.
 */
#include "tests/support/InterfaceFixture.h"

#include <algorithm>

#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/TextMesh.h"

namespace testing_support {

void InterfaceTest::SetUp()
{
    // Must come first: it resets the engine and loads the scene, so a root made earlier would not
    // belong to the fresh start.
    EngineTest::SetUp();
    rootNode = Node::Create("UIRoot");
    rootNode->SetActive(false);
    rootNode->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    auto* camera = rootNode->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = ui::UIManager::SIZE;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 10.0f;
    root = rootNode->AddComponent<ui::UIManager>();
    root->uiCamera = camera;
    states = rootNode->AddComponent<ui::UIStatesController>();
    states->states.clear();
    rootNode->SetActive(true);
    Step();
}

platform::Node* InterfaceTest::ScreenNode(const std::string& name)
{
    Node* n = Node::Create(name, rootNode);
    // Stays inactive on return; the caller activates it once its components are wired.
    n->SetActive(false);
    n->SetLayer(ui::UIElement::UI_LAYER);
    auto* layer = n->AddComponent<ui::UILayer>();
    layer->size = Vector2(1136.0f, 640.0f);
    return n;
}

void InterfaceTest::AddState(const std::string& name, std::vector<ui::UIController*> controllers)
{
    ui::UIStatesController::State state;
    state.name = name;
    // States hold indexes, not pointers, so a controller shared by several states is listed once.
    // With A and B listed, a state of B and C appends C and gets indexes 1 and 2.
    for (ui::UIController* c : controllers) {
        auto it = std::find(states->controllers.begin(), states->controllers.end(), c);
        if (it == states->controllers.end()) {
            states->controllers.emplace_back(c);
            // Taken afresh because appending may invalidate the iterator.
            it = states->controllers.end() - 1;
        }
        state.indexes.push_back(static_cast<int32_t>(it - states->controllers.begin()));
    }
    states->states.push_back(state);
}

ui::UIText* InterfaceTest::Label(Node* parent, const std::string& name, Vector3 local)
{
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(local);
    auto* mesh = n->AddComponent<platform::TextMesh>();
    mesh->SetFont(platform::Font::Fallback());
    mesh->characterSize = 10.0f;
    return n->AddComponent<ui::UIText>();
}

ui::UIButton* InterfaceTest::Button(Node* parent, const std::string& name, Vector2 at, Vector2 size)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(Vector3(at, -1.0f));
    auto* look = n->AddComponent<ui::UITextButtonView>();
    look->label = Label(n, "Caption");
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = size;
    button->view = look;
    n->SetActive(true);
    return button;
}

std::string InterfaceTest::CaptionOf(ui::UIButton* button)
{
    // Empty when the button has no view or one of another type.
    auto* look = dynamic_cast<ui::UITextButtonView*>(button->view.get());
    return look ? look->text() : std::string();
}

foundation::PlaneEditor* InterfaceTest::Plane(Node* parent, const std::string& name, Vector2 size)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->AddComponent<platform::MeshFilter>();
    n->AddComponent<platform::MeshRenderer>();
    auto* editor = n->AddComponent<foundation::PlaneEditor>();
    editor->sizeSource = size;
    n->AddComponent<ui::UIView>();
    n->SetActive(true);
    return editor;
}

TimedAnimation* InterfaceTest::Animation(Node* on, float duration)
{
    auto* a = on->AddComponent<TimedAnimation>();
    a->duration = duration;
    return a;
}

void InterfaceTest::Click(Vector2 world)
{
    platform::InputInjection::MouseDown(0, ScreenOf(world));
    // A frame runs between press and release, so that they arrive as separate inputs. World (0, 0)
    // is injected as screen (568, 320).
    Step();
    platform::InputInjection::MouseUp(0, ScreenOf(world));
    Step();
}

void InterfaceTest::Click(ui::UIElement* control)
{
    const Vector3 at = control->position();
    Click(Vector2(at.x, at.y));
}

void InterfaceTest::Tap(ui::UIElement* control)
{
    const Vector3 at = control->position();
    platform::Touch touch;
    touch.position = ScreenOf(Vector2(at.x, at.y));
    touch.phase = platform::TouchPhase::Began;
    platform::InputInjection::Touches({touch});
    Step();
    // The same touch, at an unchanged position, now ends, so it doesn't read as a drag.
    touch.phase = platform::TouchPhase::Ended;
    platform::InputInjection::Touches({touch});
    Step();
}

void InterfaceTest::DoubleClick(ui::UIElement* control)
{
    Click(control);
    // Two full clicks, four frames in all at the engine's default step.
    Click(control);
}

void InterfaceTest::Escape()
{
    platform::InputFrame down;
    down.escapeDown = true;
    platform::InputInjection::Frame(down);
    Step();
    // A new frame rather than the old one altered, so that escapeDown is not still set on release.
    platform::InputFrame up;
    up.escapeUp = true;
    platform::InputInjection::Frame(up);
    Step();
}

void InterfaceTest::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        platform::Engine::Step();
}

std::string InterfaceTest::ShownState() const
{
    // No current state gives an empty name, so a test can compare without a null check.
    const ui::UIStatesController::State* state = states->currentState();
    return state ? state->name : std::string();
}

} // namespace testing_support
