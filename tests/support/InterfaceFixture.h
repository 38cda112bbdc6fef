#pragma once

// An interface root with a states controller on a fresh engine, the pieces screens are wired from (labels on a text
// mesh, captioned buttons, plain views, an animation of fixed length), and injected clicks, taps and Escape presses
// in world units (the camera maps the 1136 x 640 screen onto x -568..568, y -320..320).

#include <functional>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TimedAnimation.h"
#include "ui/UIButton.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"
#include "ui/UIStatesController.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace testing_support {

class InterfaceTest : public EngineTest
{
protected:
    using Node = platform::Node;
    using Vector2 = platform::Vector2;
    using Vector3 = platform::Vector3;

    void SetUp() override;

    // A screen of type T on a layer under the root, listed in a state of its own name, hidden; its scene data set
    // before the node becomes active, as a scene build would.
    template <class T> T* MakeScreen(const std::string& name, const std::function<void(T&, Node*)>& data = {})
    {
        Node* n = ScreenNode(name);
        auto* layer = n->GetComponent<ui::UILayer>();
        T* screen = n->AddComponent<T>();
        screen->view = layer;
        screen->rootControler = states;
        if (data)
            data(*screen, n);
        n->SetActive(true);
        layer->SetShow(false);
        AddState(name, {screen});
        return screen;
    }
    // An inactive node under the root on the interface layer, with a screen-sized layer.
    Node* ScreenNode(const std::string& name);
    // A state listing the given controllers (the root's controllers are added as needed).
    void AddState(const std::string& name, std::vector<ui::UIController*> controllers);

    ui::UIText* Label(Node* parent, const std::string& name = "Label", Vector3 local = Vector3(0.0f));
    // A button of the given size whose look writes its caption into a label.
    ui::UIButton* Button(Node* parent, const std::string& name, Vector2 at, Vector2 size = Vector2(100.0f, 40.0f));
    static std::string CaptionOf(ui::UIButton* button);
    foundation::PlaneEditor* Plane(Node* parent, const std::string& name, Vector2 size);
    TimedAnimation* Animation(Node* on, float duration);
    static float Y(const ui::UIElement* element) { return element->node()->localPosition().y; }

    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(568.0f, 320.0f); }
    void Click(Vector2 world);
    void Click(ui::UIElement* control);
    // A finger's touch and, a frame later, its lift: how a phone presses.
    void Tap(ui::UIElement* control);
    // Press on one frame and release on the next, twice, as fast as fingers go.
    void DoubleClick(ui::UIElement* control);
    // A press and, a frame later, its release.
    void Escape();
    void Step(int frames = 1);
    // The name of the state the root shows.
    std::string ShownState() const;

    ui::UIManager* root = nullptr;
    Node* rootNode = nullptr;
    ui::UIStatesController* states = nullptr;
};

} // namespace testing_support
