/*
 * Sets up a small interface in code and drives it as a player would. SetUp makes one root node
 * with the camera, the manager and an empty list of states; the tests then hang labels, buttons
 * and planes on nodes and group controllers into states. Click and Escape inject input and step
 * the engine themselves, so their effects can be checked as soon as they return.
 */
#include "tests/screens_interfaces/ScreensFixture.h"

#include <algorithm>

#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/TextMesh.h"

namespace screens_test {

void ScreensTest::SetUp()
{
    EngineTest::SetUp();
    rootNode = Node::Create("UIRoot");
    // The root stays inactive until the camera is assigned and the state list emptied, so its
    // components first become active with these in place.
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

// Controllers are kept once in a shared list and each state refers to them by index. Adding a
// state with A and B, then one with B and C, leaves the list A, B, C and the indexes 0, 1 and 1,
// 2.
void ScreensTest::AddState(const std::string& name, std::vector<ui::UIController*> controllers)
{
    ui::UIStatesController::State state;
    state.name = name;
    for (ui::UIController* c : controllers) {
        auto it = std::find(states->controllers.begin(), states->controllers.end(), c);
        if (it == states->controllers.end()) {
            states->controllers.emplace_back(c);
            // Growing the vector may move its elements and invalidate the old iterator, so it is
            // taken anew before the index is worked out.
            it = states->controllers.end() - 1;
        }
        state.indexes.push_back(static_cast<int32_t>(it - states->controllers.begin()));
    }
    states->states.push_back(state);
}

ui::UIText* ScreensTest::Label(Node* parent, const std::string& name, Vector3 local)
{
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(local);
    auto* mesh = n->AddComponent<platform::TextMesh>();
    mesh->SetFont(platform::Font::Fallback());
    mesh->characterSize = 10.0f;
    return n->AddComponent<ui::UIText>();
}

ui::UIButton* ScreensTest::Button(Node* parent, const std::string& name, Vector2 at, Vector2 size)
{
    Node* n = Node::Create(name, parent);
    // Inactive until the size, the view and its caption are set, so the button never becomes
    // active half built.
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

// Gives an empty string when the button's view is not a text button view.
std::string ScreensTest::CaptionOf(ui::UIButton* button)
{
    auto* look = dynamic_cast<ui::UITextButtonView*>(button->view.get());
    return look ? look->text() : std::string();
}

foundation::PlaneEditor* ScreensTest::Plane(Node* parent, const std::string& name, Vector2 size)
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

TimedAnimation* ScreensTest::Animation(Node* on, float duration)
{
    auto* a = on->AddComponent<TimedAnimation>();
    a->duration = duration;
    return a;
}

// Press and release each get a frame of their own, so the interface sees them as two separate
// events at the same place.
void ScreensTest::Click(Vector2 world)
{
    platform::InputInjection::MouseDown(0, ScreenOf(world));
    Step();
    platform::InputInjection::MouseUp(0, ScreenOf(world));
    Step();
}

void ScreensTest::Click(ui::UIButton* button)
{
    const Vector3 at = button->position();
    Click(Vector2(at.x, at.y));
}

// As with a click, the key goes down in one frame and up in the next.
void ScreensTest::Escape()
{
    platform::InputFrame down;
    down.escapeDown = true;
    platform::InputInjection::Frame(down);
    Step();
    platform::InputFrame up;
    up.escapeUp = true;
    platform::InputInjection::Frame(up);
    Step();
}

void ScreensTest::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        platform::Engine::Step();
}

} // namespace screens_test
