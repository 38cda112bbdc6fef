/*
 * Draws the device test scene and compares single pixels of the picture with the colours its quads
 * must give: gradient, checker and its mirror, film, blend and blur, and bare background where a
 * layer is left out.
 */
#include <gtest/gtest.h>

#include "content/DeviceTestScene.h"
#include "platform/Scene.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Near;
using testing_support::Rgb;

namespace {

class DeviceTestSceneTest : public testing_support::WindowTest
{
};

TEST_F(DeviceTestSceneTest, ShowsItsFixture)
{
    using L = content::DeviceTestLayout;
    SceneManager::Register("DeviceTest", content::BuildDeviceTestScene);
    SceneManager::LoadScene("DeviceTest");
    Image frame;
    for (int i = 0; i < 10; ++i)
        frame = Picture();
    // Reads the pixel under a world point; the layout's screen point is cut to whole pixels.
    auto at = [&](Vector2 world) {
        const Vector2 p = L::ScreenPoint(world);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color32 background = Rgb(26, 31, 41);
    EXPECT_TRUE(Near(at(Vector2(0.0f, 4.5f)), background));
    // The gradient has no flat area, so this check passes a tolerance of its own, 12.
    EXPECT_TRUE(Near(at(L::kGradientQuad + Vector2(-1.4f, -1.4f)), Rgb(255, 0, 0), 12)) << "gradient, bottom-left";
    EXPECT_TRUE(Near(at(L::kCheckerQuad + Vector2(-1.4f, -1.4f)), Rgb(255, 0, 0))) << "checker texel (0, 0)";
    EXPECT_TRUE(Near(at(L::kMirroredQuad + Vector2(1.4f, -1.4f)), Rgb(255, 0, 0))) << "mirrored checker";
    EXPECT_TRUE(Near(at(L::kFilmedQuad), Rgb(255, 140, 0))) << "the film's orange square";
    EXPECT_TRUE(Near(at(L::kFilmedQuad + Vector2(1.4f, 1.4f)), Rgb(0, 128, 128))) << "the film's teal";
    // An even mix halves 255 in both channels, which rounds to 128.
    EXPECT_TRUE(Near(at(L::kBlendQuads), Rgb(128, 0, 128))) << "blue over red";
    EXPECT_TRUE(Near(at(L::kHiddenQuad), background)) << "the layer no camera draws";
    EXPECT_TRUE(Near(at(L::kBlurredQuad), Rgb(255, 140, 0))) << "the blurred film's middle";
}

} // namespace
