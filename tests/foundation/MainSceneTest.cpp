/*
 * Builds a small scene of two cameras, a backdrop plane and two hills, activates the MainScene
 * component on it, and compares the layout after one engine step with worked-out sizes. The same
 * steps run for three backdrop shapes on one screen size, and each round removes its nodes before
 * the next begins.
 */
#include <gtest/gtest.h>

#include "foundation/MainScene.h"
#include "foundation/MeshEditor.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

namespace {

using MainSceneTest = testing_support::EngineTest;

// The backdrop covers the view at its own proportions, and the hills stand at its bottom corners, held within a
// margin of the visible edges.
TEST_F(MainSceneTest, BackdropCoversTheViewAndHillsStandAtItsCorners)
{
    struct Case
    {
        const char* name;
        Vector2 backdrop;
        int width, height;
        Vector2 fitted;
        float hillX;
    };
    // The fit scales by the larger of the width and height ratios: for 1024x512 these are 1.11 and
    // 1.25, giving 1280x640. The hills go to half the fitted width, but at most 80 beyond the
    // visible half width of 568. So 1280 gives 640, while 2560 would give 1280 and is held at 648.
    for (const Case& c : {Case{"wider than the view", {1024, 512}, 1136, 640, {1280, 640}, 640},
                          Case{"narrower than the view", {1024, 768}, 1136, 640, {1136, 852}, 568},
                          Case{"far wider: the margin holds the hills", {2048, 512}, 1136, 640, {2560, 640}, 648}}) {
        SCOPED_TRACE(c.name);
        platform::InputInjection::ScreenSize(c.width, c.height);
        Node* mainNode = Node::Create("Main Camera");
        auto* main = mainNode->AddComponent<platform::Camera>();
        main->isMain = true;
        // Starts at a value far from the expected 320, so the check below proves that the scene
        // changed it.
        main->orthographicSize = 5.0f;
        auto* ui = Node::Create("UI Camera")->AddComponent<platform::Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 320.0f;
        Node* backdrop = Node::Create("Backdrop");
        auto* plane = PlaneEditor::Init(backdrop, c.backdrop, platform::Rect{0, 0, 1, 1});
        Node* left = Node::Create("Left Hill", backdrop);
        Node* right = Node::Create("Right Hill", backdrop);

        Node* n = Node::Create("MainScene");
        // The node stays inactive until its references are set, because the component must not
        // start without them.
        n->SetActive(false);
        auto* scene = n->AddComponent<MainScene>();
        scene->uiCamera = ui;
        scene->backgroundEditor = plane;
        scene->leftHill = left;
        scene->rightHill = right;
        n->SetActive(true);
        platform::Engine::Step();

        EXPECT_FLOAT_EQ(main->orthographicSize, 320.0f);
        EXPECT_NEAR(plane->size().x, c.fitted.x, 0.01f);
        EXPECT_NEAR(plane->size().y, c.fitted.y, 0.01f);
        EXPECT_NEAR(left->localPosition().x, -c.hillX, 0.01f);
        EXPECT_NEAR(right->localPosition().x, c.hillX, 0.01f);
        // Hill positions are local to the backdrop, whose origin is its centre, so the bottom edge
        // lies half the fitted height below zero.
        EXPECT_NEAR(left->localPosition().y, -c.fitted.y * 0.5f, 0.01f);
        EXPECT_NEAR(right->localPosition().y, -c.fitted.y * 0.5f, 0.01f);
        // Every case creates its own main camera and scene; leftovers from one case would compete
        // with those of the next.
        for (Node* gone : {mainNode, ui->node(), backdrop, n})
            platform::Destroy(gone);
        platform::Engine::Step();
    }
}

} // namespace
