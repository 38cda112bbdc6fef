/*
 * Draws a quad with the water shader once for each set of textures and compares the pixel at its
 * centre with a colour worked out by hand. The cases differ in which wave layers are given, so
 * they show how each layer covers what lies below it and that a missing one changes nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/FoundationShaders.h"
#include "platform/Render.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Drawn;
using testing_support::Near;
using testing_support::OnePixel;
using testing_support::OrthoCamera;
using testing_support::QuadMesh;
using testing_support::Rgb;
using testing_support::Seen;

namespace {

class WaterShaderTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        foundation::RegisterFoundationShaders();
    }
};

TEST_F(WaterShaderTest, WaveLayersLieOverTheWaterByTheirAlpha)
{
    struct Case
    {
        const char* what;
        std::map<std::string, Color> textures;
        Color32 expected;
    };
    const Color base{1, 0, 0, 1};
    // In the third case the opaque blue layer hides the red base, and half-clear green over it
    // leaves half of each: 127.5, so 128.
    const Case cases[] = {
        {"no waves", {{"_MainTex", base}}, Rgb(255, 0, 0)},
        {"first layer", {{"_MainTex", base}, {"_WavesTex0", {0, 0, 1, 1}}}, Rgb(0, 0, 255)},
        {"second layer, half clear, over the first",
         {{"_MainTex", base}, {"_WavesTex0", {0, 0, 1, 1}}, {"_WavesTex1", {0, 1, 0, 0.5f}}},
         Rgb(0, 128, 128)},
        {"second layer alone", {{"_MainTex", base}, {"_WavesTex1", {0, 1, 0, 1}}}, Rgb(0, 255, 0)},
    };
    Camera* camera = OrthoCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = std::make_shared<Material>("Game/Water");
        // Stops before any pixel is compared if the material did not get the shader under test.
        ASSERT_EQ(material->shader().name, "Game/Water");
        for (const auto& [property, color] : c.textures)
            material->SetTexture(property, OnePixel(color));
        MeshRenderer* quad = Drawn(QuadMesh(2.0f), material);
        EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), c.expected));
        // Without this the quads of earlier cases would stay in the same place and be drawn with
        // the next one.
        Destroy(quad->node());
    }
}

} // namespace
