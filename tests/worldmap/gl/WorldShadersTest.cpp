/*
 * These tests check the world's shaders by drawing with them. Each case lays a small quad with one
 * shader over a larger red one, renders the picture and compares the colour seen at the centre
 * with the expected blend. The shaders are registered by name before a material asks for them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Render.h"
#include "tests/support/WindowFixture.h"
#include "worldmap/WorldShaders.h"

using namespace platform;
using testing_support::Drawn;
using testing_support::Near;
using testing_support::OnePixel;
using testing_support::OrthoCamera;
using testing_support::QuadMesh;
using testing_support::Rgb;
using testing_support::Seen;
using testing_support::Solid;

namespace {

class WorldShadersTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        worldmap::RegisterWorldShaders();
    }
};

TEST_F(WorldShadersTest, EachShaderDrawsItsLayersOverTheGround)
{
    struct Case
    {
        const char* what;
        const char* shader;
        std::map<std::string, Color> textures;
        Color32 expected; // over red ground
    };
    const Color blue{0, 0, 1, 1};
    // Alpha mixes a layer with the red ground: green at 0.5 gives half of each, (128, 128, 0). A
    // case that leaves a texture out checks the shader's default: a road without an atlas is
    // clean, and a treasure without a mask shows in full.
    const Case cases[] = {
        {"creep tile", "Game/Creep", {{"_MainTex", {0, 1, 0, 1}}}, Rgb(0, 255, 0)},
        {"creep tile, half clear", "Game/Creep", {{"_MainTex", {0, 1, 0, 0.5f}}}, Rgb(128, 128, 0)},
        {"clean road, no atlas", "Game/Road", {{"_MainTex", blue}}, Rgb(0, 0, 255)},
        {"road under creep", "Game/Road", {{"_MainTex", blue}, {"_CreepTex", {1, 1, 0, 1}}}, Rgb(255, 255, 0)},
        {"road under the atlas's clean frame",
         "Game/Road",
         {{"_MainTex", blue}, {"_CreepTex", {1, 1, 0, 0}}},
         Rgb(0, 0, 255)},
        {"hidden by fog", "Game/Fog", {{"_MainTex", {0, 0, 0, 0}}}, Rgb(0, 0, 0)},
        {"shown through fog", "Game/Fog", {{"_MainTex", {1, 1, 1, 1}}}, Rgb(255, 0, 0)},
        {"treasure piece found", "Game/Treasure", {{"_MainTex", blue}, {"_MaskTex", {1, 1, 1, 1}}}, Rgb(0, 0, 255)},
        {"treasure piece hidden", "Game/Treasure", {{"_MainTex", blue}, {"_MaskTex", {1, 1, 1, 0}}}, Rgb(255, 0, 0)},
        {"treasure without a mask", "Game/Treasure", {{"_MainTex", blue}}, Rgb(0, 0, 255)},
    };
    Camera* camera = OrthoCamera();
    // The ground is drawn once for all cases. It is larger than the tested quads and lies behind
    // them at z = 1.
    Drawn(QuadMesh(4.0f), Solid({1, 0, 0, 1}), Vector3(0.0f, 0.0f, 1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = std::make_shared<Material>(c.shader);
        // Stops here if the material did not get the shader it asked for; otherwise the colour
        // check might judge a different one.
        ASSERT_EQ(material->shader().name, c.shader);
        for (const auto& [property, color] : c.textures)
            material->SetTexture(property, OnePixel(color));
        MeshRenderer* quad = Drawn(QuadMesh(2.0f), material);
        EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), c.expected));
        // The quad has to go before the next case, or it would still be in the next picture; the
        // ground stays.
        Destroy(quad->node());
    }
}

} // namespace
