#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/Render.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class RenderTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Shader layered;
        layered.name = "Test/Layered";
        layered.textures = {"_MainTex", "_OverTex"};
        layered.colors = {"_Color"};
        ASSERT_NE(Shader::Register(layered), nullptr);
    }
};

TEST_F(RenderTest, PropertyIdsAreInternedOnceAndNamesAndIdsReachTheSameProperty)
{
    EXPECT_EQ(Material::PropertyId("_MainTex"), Material::kMainTex);
    EXPECT_EQ(Material::PropertyId("_Color"), Material::kColor);
    const int over = Material::PropertyId("_OverTex");
    EXPECT_EQ(Material::PropertyId(std::string("_Over") + "Tex"), over);
    EXPECT_NE(over, Material::kMainTex);
    EXPECT_EQ(Material::PropertyName(over), "_OverTex");
    EXPECT_EQ(Material::PropertyName(-1), "");

    Material m("Test/Layered");
    auto layer = std::make_shared<Texture2D>(1, 1);
    m.SetTexture(over, layer);
    m.SetTextureOffset("_OverTex", Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTexture("_OverTex"), layer);
    EXPECT_EQ(m.GetTextureOffset(over), Vector2(0.25f, 0.5f));
    m.SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(m.HasProperty(over));
    EXPECT_FALSE(m.HasProperty("_Radius"));
}

TEST_F(RenderTest, PropertiesTheShaderDoesNotReadAreNotKept)
{
    Material m("Unlit/Texture");
    m.SetFloat("_Radius", 3.0f);
    m.SetTexture("_MaskTex", std::make_shared<Texture2D>(1, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MaskTex"), nullptr);
    EXPECT_TRUE(m.floats().empty());
    EXPECT_TRUE(m.textures().empty());
}

TEST_F(RenderTest, PropertiesStayAcrossAShaderChangeAndListInIdOrderWhateverTheOrderOfWriting)
{
    auto picture = std::make_shared<Texture2D>(1, 1);
    auto overlay = std::make_shared<Texture2D>(1, 1);
    Material a("Test/Layered");
    a.SetTexture("_OverTex", overlay);
    a.SetMainTexture(picture);
    Material b("Unlit/Texture");
    b.SetMainTexture(picture);
    b.SetShader("Test/Layered");
    b.SetTexture("_OverTex", overlay);
    ASSERT_EQ(a.textures().size(), 2u);
    ASSERT_EQ(b.textures().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a.textures()[i].id, b.textures()[i].id);
        EXPECT_EQ(a.textures()[i].value.texture, b.textures()[i].value.texture);
    }
    EXPECT_LT(a.textures()[0].id, a.textures()[1].id);
}

TEST_F(RenderTest, TextureRemembersTheBoxWrittenSinceTheDeviceLastTookIt)
{
    using Region = Texture2D::Region;
    struct Case
    {
        const char* what;
        std::function<void(Texture2D&)> writes;
        Region expected;
    };
    const std::vector<Color> block(6, Color::White());
    const Case cases[] = {
        {"one pixel", [](Texture2D& t) { t.SetPixel(2, 3, Color::White()); }, {2, 3, 1, 1}},
        {"two pixels make their box",
         [](Texture2D& t) {
             t.SetPixel(2, 3, Color::White());
             t.SetPixel(5, 1, Color::White());
         },
         {2, 1, 4, 3}},
        {"outside the texture", [](Texture2D& t) { t.SetPixel(8, 0, Color::White()); }, {}},
        {"a block over the edge is cut to it", [&](Texture2D& t) { t.SetPixels(6, 6, 3, 2, block); }, {6, 6, 2, 2}},
        {"all pixels", [](Texture2D& t) { t.SetPixels32(std::vector<Color32>(64)); }, {0, 0, 8, 8}},
        {"Apply alone", [](Texture2D& t) { t.Apply(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D t(8, 8);
        EXPECT_EQ(t.pendingRegion(), (Region{0, 0, 8, 8})) << "a new texture is all new";
        t.ClearPendingRegion();
        c.writes(t);
        EXPECT_EQ(t.pendingRegion(), c.expected);
    }
}

TEST_F(RenderTest, ATextureMadeFromItsPixelsIsTheOneMadeBlackAndThenWritten)
{
    struct Case
    {
        const char* what;
        size_t count;
        Texture2D::Format format;
    };
    const Case cases[] = {
        {"every pixel", 12, Texture2D::Format::RGBA32},
        {"without alpha", 12, Texture2D::Format::RGB24},
        {"too few pixels", 11, Texture2D::Format::RGBA32},
        {"too many pixels", 13, Texture2D::Format::RGBA32},
        {"none", 0, Texture2D::Format::RGBA32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Color32> pixels;
        for (size_t i = 0; i < c.count; ++i)
            pixels.push_back({static_cast<uint8_t>(i * 20), 7, static_cast<uint8_t>(255 - i), 128});
        Texture2D written(4, 3, c.format);
        written.SetPixels32(pixels);
        const Texture2D made(4, 3, c.format, pixels);
        EXPECT_EQ(made.pixels32(), written.pixels32());
        EXPECT_EQ(made.pendingRegion(), (Texture2D::Region{0, 0, 4, 3})) << "the device is to take all of it";
        EXPECT_EQ(made.format(), c.format);
        EXPECT_FALSE(made.reloadable());
        EXPECT_FALSE(made.pixelsReleased());
    }
}

TEST_F(RenderTest, ABlockOfPixelsLandsWhereEachOfItsPixelsWouldAlone)
{
    struct Case
    {
        const char* what;
        int x, y, width, height;
        Texture2D::Format format;
    };
    const Case cases[] = {
        {"inside", 2, 1, 3, 2, Texture2D::Format::RGBA32},
        {"over the left and bottom edges", -2, -1, 4, 3, Texture2D::Format::RGBA32},
        {"over the right and top edges", 4, 3, 3, 3, Texture2D::Format::RGBA32},
        {"wholly outside", 6, 0, 2, 2, Texture2D::Format::RGBA32},
        {"without alpha", 1, 1, 2, 2, Texture2D::Format::RGB24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every pixel of the block its own colour, half see-through.
        std::vector<Color> block;
        for (int i = 0; i < c.width * c.height; ++i)
            block.push_back(Color(static_cast<float>(i) / 16.0f, 0.25f, 1.0f - static_cast<float>(i) / 16.0f, 0.5f));
        std::vector<Color32> bytes(block.size());
        std::transform(block.begin(), block.end(), bytes.begin(), platform::ToColor32);
        Texture2D together(5, 4, c.format);
        Texture2D inBytes(5, 4, c.format);
        Texture2D alone(5, 4, c.format);
        together.ClearPendingRegion();
        inBytes.ClearPendingRegion();
        alone.ClearPendingRegion();
        together.SetPixels(c.x, c.y, c.width, c.height, block);
        inBytes.SetPixels32(c.x, c.y, c.width, c.height, bytes);
        for (int by = 0; by < c.height; ++by)
            for (int bx = 0; bx < c.width; ++bx)
                alone.SetPixel(c.x + bx, c.y + by, block[static_cast<size_t>(by * c.width + bx)]);
        EXPECT_EQ(together.pixels32(), alone.pixels32());
        EXPECT_EQ(together.pendingRegion(), alone.pendingRegion());
        EXPECT_EQ(inBytes.pixels32(), alone.pixels32()) << "the same block given in bytes";
        EXPECT_EQ(inBytes.pendingRegion(), alone.pendingRegion());
    }
}

} // namespace
