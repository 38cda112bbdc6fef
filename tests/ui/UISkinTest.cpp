/*
 * Checks the skin, an index that names sprites inside textures, from its parsing to the pictures
 * it describes. The first tests need no engine: they change a small index in memory, pass it
 * through UISkin::Read and look at the sprites or at the error. The others run on the engine
 * fixture and load the committed skin through UISkin::Load; they compare it with the pixels of its
 * textures and with the names that the fixed lists here and the data tables ask for.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"
#include "ui/UISkin.h"

using namespace ui;
using nlohmann::json;

namespace {

using SkinTest = testing_support::EngineTest;

// Two textures: a 64 x 32 atlas and a 16 x 16 tile; one sprite of each kind.
json SmallIndex()
{
    // Rectangles and borders are in texture pixels, and scale 2 means two of them to one unit of
    // drawn size. The order of the sprites matters, since the cases of broken indices address them
    // by number: 0 panel, 1 bar, 2 column, 3 icon, 4 tile. The icon ends exactly on the bottom
    // edge, 24 + 8 = 32, which is still allowed.
    return json::parse(R"({"scale": 2,
        "atlases": [{"texture": "ui/a", "width": 64, "height": 32, "tile": false},
                    {"texture": "ui/t", "width": 16, "height": 16, "tile": true}],
        "sprites": [
            {"name": "panel", "atlas": 0, "x": 8, "y": 4, "width": 24, "height": 20, "slice": "nine",
             "left": 6, "top": 5, "right": 6, "bottom": 5},
            {"name": "bar", "atlas": 0, "x": 40, "y": 0, "width": 20, "height": 8, "slice": "three",
             "left": 4, "top": 0, "right": 4, "bottom": 0},
            {"name": "column", "atlas": 0, "x": 40, "y": 10, "width": 8, "height": 20, "slice": "three",
             "left": 0, "top": 6, "right": 0, "bottom": 6},
            {"name": "icon", "atlas": 0, "x": 0, "y": 24, "width": 8, "height": 8, "slice": "none",
             "left": 0, "top": 0, "right": 0, "bottom": 0},
            {"name": "tile", "atlas": 1, "x": 0, "y": 0, "width": 16, "height": 16, "slice": "tile",
             "left": 0, "top": 0, "right": 0, "bottom": 0}]})");
}

// Turns the edited index into text and parses that again, so that Read works on the platform's own
// JSON values. The document is gone when this returns, so the skin must own whatever the tests
// look up in it afterwards. The name "small" comes back as the prefix of the error messages.
platform::LoadResult ReadIndex(const json& index, UISkin& skin)
{
    platform::json::Document document;
    std::string error;
    EXPECT_TRUE(document.Parse(index.dump(), error)) << error;
    return UISkin::Read(document.root(), skin, "small");
}

TEST(SkinIndexTest, SpritesComeInTheTermsThePlaneEditorsTake)
{
    UISkin skin;
    const auto read = ReadIndex(SmallIndex(), skin);
    ASSERT_TRUE(read) << read.ToString();

    const UISkinSprite* panel = skin.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->texture, "ui/a");
    EXPECT_EQ(panel->slice, UISkinSlice::Nine);
    // The rectangle stays in pixels while uv is its share of the 64 x 32 texture: 8 / 64 and 4 /
    // 32 both give 0.125, 24 / 64 gives 0.375 and 20 / 32 gives 0.625.
    EXPECT_EQ(panel->rect, (Rect{8, 4, 24, 20}));
    // From the top-left corner, as MeshEditor::SetUV takes it: not flipped to the bottom.
    EXPECT_EQ(panel->uv, (Rect{0.125f, 0.125f, 0.375f, 0.625f}));
    // Size and border are divided by the scale: 24 x 20 becomes 12 x 10, and borders of 6 and 5
    // become 3 and 2.5. The rate is the border's share of the sprite, not of the texture: 6 / 24
    // and 5 / 20 are both 0.25.
    EXPECT_EQ(panel->size, (Vector2{12, 10}));
    EXPECT_EQ(panel->border, (Vector2{3, 2.5f}));
    EXPECT_EQ(panel->borderUVRate, (Vector2{0.25f, 0.25f}));

    struct Case
    {
        const char* name;
        UISkinSlice slice;
        Vector2 border;
        Vector2 rate;
    };
    // The index says just "three"; the axis that has borders decides the direction. The bar has 4
    // of 20 pixels left and right, so it is horizontal with a rate of 0.2; the column has 6 of 20
    // at top and bottom, so it is vertical with 0.3.
    for (const Case& c :
         {Case{"bar", UISkinSlice::ThreeHorizontal, {2, 0}, {0.2f, 0}},
          Case{"column", UISkinSlice::ThreeVertical, {0, 3}, {0, 0.3f}},
          Case{"icon", UISkinSlice::None, {0, 0}, {0, 0}}, Case{"tile", UISkinSlice::Tile, {0, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        const UISkinSprite* s = skin.Find(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->slice, c.slice);
        EXPECT_EQ(s->border, c.border);
        EXPECT_EQ(s->borderUVRate, c.rate);
    }
    EXPECT_EQ(skin.Find("tile")->texture, "ui/t");
    // A lookup takes the whole name; the beginning of one finds nothing.
    EXPECT_EQ(skin.Find("pane"), nullptr);
}

TEST(SkinIndexTest, ABrokenIndexIsRefusedNamingTheMember)
{
    struct Case
    {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* error;
    };
    // The values sit close to the limits. A panel at x = 41 ends at 41 + 24 = 65 in a texture 64
    // wide, and borders of 12 + 12 use up its whole width of 24, which is already too much.
    // Opposite borders are mostly changed in pairs, because a single one would be refused as
    // uneven instead of for the rule under test. A rectangle that leaves its texture is reported
    // under x even when y is at fault. Some texts give only the start of the message.
    const Case cases[] = {
        {"two sprites of one name", [](json& j) { j["sprites"][1]["name"] = "panel"; },
         "sprites[1].name: \"panel\" is also sprites[0]"},
        {"a nameless sprite", [](json& j) { j["sprites"][3]["name"] = ""; }, "sprites[3].name: must not be empty"},
        {"past the right edge", [](json& j) { j["sprites"][0]["x"] = 41; },
         "sprites[0].x: the rectangle leaves its 64x32 texture"},
        {"past the bottom edge", [](json& j) { j["sprites"][3]["y"] = 25; }, "sprites[3].x: the rectangle leaves"},
        {"before the left edge", [](json& j) { j["sprites"][3]["x"] = -1; }, "sprites[3].x: the rectangle leaves"},
        {"no size", [](json& j) { j["sprites"][3]["width"] = 0; }, "sprites[3].width: the sprite must have a size"},
        {"no such texture", [](json& j) { j["sprites"][0]["atlas"] = 2; }, "sprites[0].atlas: no texture 2"},
        {"uneven sides", [](json& j) { j["sprites"][0]["right"] = 5; }, "sprites[0].right: must equal left"},
        {"uneven ends", [](json& j) { j["sprites"][2]["bottom"] = 7; }, "sprites[2].bottom: must equal top"},
        {"borders meet", [](json& j) { j["sprites"][0]["left"] = j["sprites"][0]["right"] = 12; },
         "sprites[0].left: left and right borders leave no middle"},
        {"ends meet", [](json& j) { j["sprites"][2]["top"] = j["sprites"][2]["bottom"] = 10; },
         "sprites[2].top: top and bottom borders leave no middle"},
        {"a nine-slice on one axis", [](json& j) { j["sprites"][0]["top"] = j["sprites"][0]["bottom"] = 0; },
         "sprites[0].slice: a nine-slice sprite needs borders on both axes"},
        {"a three-slice on both axes", [](json& j) { j["sprites"][1]["top"] = j["sprites"][1]["bottom"] = 2; },
         "sprites[1].slice: a three-slice sprite needs borders on exactly one axis"},
        {"a whole sprite with borders", [](json& j) { j["sprites"][3]["left"] = j["sprites"][3]["right"] = 2; },
         "sprites[3].slice: \"none\" takes no borders"},
        {"negative borders", [](json& j) { j["sprites"][0]["left"] = j["sprites"][0]["right"] = -2; },
         "sprites[0].left: borders must not be negative"},
        {"an unknown slice", [](json& j) { j["sprites"][3]["slice"] = "four"; },
         "sprites[3].slice: unknown slice \"four\""},
        {"a tile in a shared texture", [](json& j) { j["sprites"][3]["slice"] = "tile"; },
         "sprites[3].slice: a tile needs a repeating texture of its own"},
        {"a sprite in the tile's texture",
         [](json& j) {
             j["sprites"][3]["atlas"] = 1;
             // At its old y of 24 the icon would lie outside the 16 x 16 texture and could be
             // refused for that instead.
             j["sprites"][3]["y"] = 0;
         },
         "sprites[3].slice: a repeating texture holds only a tile"},
        {"a tile short of its texture", [](json& j) { j["sprites"][4]["width"] = 8; },
         "sprites[4].width: a tile must fill its texture"},
        {"a tile texture without its tile", [](json& j) { j["sprites"].erase(4); },
         "atlases[1].tile: a repeating texture holds exactly one sprite"},
        {"a number as text", [](json& j) { j["sprites"][0]["width"] = "24"; }, "sprites[0].width"},
        {"a member left out", [](json& j) { j["sprites"][3].erase("slice"); }, "sprites[3].slice: missing"},
        {"no textures", [](json& j) { j["atlases"] = json::array(); }, "atlases: the skin has no texture"},
        {"a texture without a name", [](json& j) { j["atlases"][0]["texture"] = ""; },
         "atlases[0].texture: must not be empty"},
        {"no scale", [](json& j) { j["scale"] = 0; }, "scale: must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that no earlier damage is left in it.
        json j = SmallIndex();
        c.breakIt(j);
        UISkin skin;
        const auto read = ReadIndex(j, skin);
        EXPECT_FALSE(read);
        EXPECT_TRUE(read.Mentions(std::string("small: ") + c.error)) << read.ToString();
        // Reading is all or nothing: even when the fault lies in a sprite after the icon, the icon
        // must not be left in the skin.
        EXPECT_EQ(skin.Find("icon"), nullptr);
    }
}

TEST_F(SkinTest, AMissingIndexLoadsAsNoneAndSaysWhich)
{
    // Starts with a skin in the pointer, so that the last check proves a failed load resets it and
    // does not merely leave it alone.
    std::shared_ptr<const UISkin> skin = std::make_shared<UISkin>();
    const auto loaded = UISkin::Load("ui/nothing", skin);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.Mentions("ui/nothing")) << loaded.ToString();
    EXPECT_EQ(skin, nullptr);
}

// Gives null when the load fails, with the failure already recorded, so callers must check the
// result before they use it.
std::shared_ptr<const UISkin> CommittedSkin()
{
    std::shared_ptr<const UISkin> skin;
    const auto loaded = UISkin::Load("ui/skin", skin);
    EXPECT_TRUE(loaded) << loaded.ToString();
    return skin;
}

// The colour of the pixel (x, y) counted from the top, as the index counts; textures keep row 0 at the bottom.
platform::Color32 PixelFromTop(const platform::Texture2D& t, int x, int y)
{
    // Row 0 from the top is row height - 1 in memory: in a texture 16 high, y = 0 reads row 15.
    // Nothing checks the range, so x and y must lie inside the texture; an x of -1 would land in
    // another row.
    return t
        .pixels32()[static_cast<size_t>(t.height() - 1 - y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)];
}

TEST_F(SkinTest, TheCommittedSkinFitsItsTexturesAndEverySpriteIsPainted)
{
    const auto skin = CommittedSkin();
    ASSERT_NE(skin, nullptr);
    std::map<std::string, std::shared_ptr<platform::Texture2D>> textures;
    for (const auto& atlas : skin->index().atlases) {
        SCOPED_TRACE(atlas.texture);
        const auto texture = platform::Resources::LoadTexture(atlas.texture);
        ASSERT_NE(texture, nullptr);
        // The uv values come from the size written in the index, so a picture of another size
        // would shift or stretch what its sprites show.
        EXPECT_EQ(texture->width(), atlas.width);
        EXPECT_EQ(texture->height(), atlas.height);
        textures[atlas.texture] = texture;
    }
    for (const auto& [name, sprite] : skin->sprites()) {
        SCOPED_TRACE(name);
        const auto& texture = textures.at(sprite.texture);
        const int x0 = static_cast<int>(sprite.rect.x);
        const int y0 = static_cast<int>(sprite.rect.y);
        const int w = static_cast<int>(sprite.rect.width);
        const int h = static_cast<int>(sprite.rect.height);
        // Counts the nearly opaque pixels. More than a twentieth must be so: a sprite of 40 x 40
        // needs over 1600 / 20 = 80, which leaves room for thin icons.
        int opaque = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                opaque += PixelFromTop(*texture, x, y).a > 200;
        // A picture that lost its place in the atlas reads as empty or as a sliver of its neighbour.
        EXPECT_GT(opaque, w * h / 20);
        // A tile fills its texture, so it has no texels around it to compare; its far side takes
        // their place when it repeats. For the other sprites the checks below read one texel
        // outside the rectangle, which therefore has to keep that distance from the edges of the
        // texture.
        if (sprite.slice == UISkinSlice::Tile)
            continue;
        // The sampler reads one texel past the edge at a fractional position: those texels repeat the edge, so that
        // no neighbour bleeds in.
        for (int y = y0; y < y0 + h; ++y) {
            ASSERT_EQ(PixelFromTop(*texture, x0 - 1, y), PixelFromTop(*texture, x0, y)) << "left, row " << y;
            ASSERT_EQ(PixelFromTop(*texture, x0 + w, y), PixelFromTop(*texture, x0 + w - 1, y)) << "right, row " << y;
        }
        for (int x = x0; x < x0 + w; ++x) {
            ASSERT_EQ(PixelFromTop(*texture, x, y0 - 1), PixelFromTop(*texture, x, y0)) << "top, column " << x;
            ASSERT_EQ(PixelFromTop(*texture, x, y0 + h), PixelFromTop(*texture, x, y0 + h - 1))
                << "bottom, column " << x;
        }
    }
}

// How far apart two columns of a texture are, summed over every channel of every row.
long ColumnDistance(const platform::Texture2D& t, int a, int b)
{
    long sum = 0;
    for (int y = 0; y < t.height(); ++y) {
        const auto p = PixelFromTop(t, a, y);
        const auto q = PixelFromTop(t, b, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
    }
    return sum;
}

TEST_F(SkinTest, TheControlBarBackgroundRepeatsWithoutASeam)
{
    const auto skin = CommittedSkin();
    ASSERT_NE(skin, nullptr);
    const UISkinSprite* tile = skin->Find("controlbar/background");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->slice, UISkinSlice::Tile);
    const auto texture = platform::Resources::LoadTexture(tile->texture);
    ASSERT_NE(texture, nullptr);
    const int w = texture->width();
    // Across the wrap, the last column meets the first no harder than two neighbouring columns inside meet.
    const long inside = (ColumnDistance(*texture, 0, 1) + ColumnDistance(*texture, w / 2, w / 2 + 1)) / 2;
    // Doubling allows for the inside pairs being smoother than the tile's average, and the height
    // adds one level per row, so that a nearly flat tile does not fail on rounding. With an inside
    // distance of 300 and a height of 128 the limit is 728.
    EXPECT_LE(ColumnDistance(*texture, w - 1, 0), inside * 2 + texture->height());
}

TEST_F(SkinTest, TheSkinHasEveryPictureTheGameNames)
{
    const auto skin = CommittedSkin();
    ASSERT_NE(skin, nullptr);
    struct Need
    {
        std::string name;
        UISkinSlice slice;
    };
    // The kind of slice is part of the demand, not just the name: a picture that is found but cut
    // differently fails too. The loops further down add the families whose names follow a pattern,
    // such as "buttons/wide/pressed".
    std::vector<Need> needs = {
        {"panels/dialog", UISkinSlice::Nine},
        {"panels/bubble", UISkinSlice::Nine},
        {"panels/details", UISkinSlice::Nine},
        {"bars/header", UISkinSlice::ThreeHorizontal},
        {"bars/label", UISkinSlice::ThreeHorizontal},
        {"bars/menu", UISkinSlice::ThreeVertical},
        {"tabs/normal", UISkinSlice::Nine},
        {"tabs/selected", UISkinSlice::Nine},
        {"sliders/track", UISkinSlice::ThreeHorizontal},
        {"sliders/fill", UISkinSlice::ThreeHorizontal},
        {"sliders/knob", UISkinSlice::None},
        {"slots/unit", UISkinSlice::Nine},
        {"slots/item", UISkinSlice::Nine},
        {"slots/inventory", UISkinSlice::Nine},
        {"slots/skill", UISkinSlice::None},
        {"slots/scroll", UISkinSlice::Nine},
        {"slots/focus", UISkinSlice::Nine},
        {"progress/frame", UISkinSlice::ThreeHorizontal},
        {"progress/fill", UISkinSlice::ThreeHorizontal},
        {"progress/ring", UISkinSlice::None},
        {"dots/normal", UISkinSlice::None},
        {"dots/selected", UISkinSlice::None},
        {"separators/horizontal", UISkinSlice::ThreeHorizontal},
        {"separators/vertical", UISkinSlice::ThreeVertical},
        {"controlbar/background", UISkinSlice::Tile},
        {"controlbar/edge", UISkinSlice::ThreeVertical},
        {"icons/gold", UISkinSlice::None},
        {"icons/soundOn", UISkinSlice::None},
        {"icons/soundOff", UISkinSlice::None},
        {"flags/English", UISkinSlice::None},
        {"flags/Russian", UISkinSlice::None},
        {"commands/Magic", UISkinSlice::None},
        {"commands/Surrender", UISkinSlice::None},
        {"commands/Defence", UISkinSlice::None},
    };
    for (const char* state : {"normal", "pressed", "disabled", "selected"}) {
        needs.push_back({std::string("buttons/wide/") + state, UISkinSlice::Nine});
        needs.push_back({std::string("buttons/square/") + state, UISkinSlice::Nine});
        needs.push_back({std::string("buttons/round/") + state, UISkinSlice::None});
    }
    for (const char* style : {"bubble", "details"})
        for (const char* way : {"up", "down", "left", "right"})
            needs.push_back({std::string("pointers/") + style + "/" + way, UISkinSlice::None});
    for (const char* buff : {"Armor", "Haste", "Poison", "Sleep", "Slow"})
        needs.push_back({std::string("buffs/") + buff, UISkinSlice::None});
    for (const char* button : {"Hero", "Find", "Map", "Dig", "Settings", "Menu", "WorldMap", "Date"})
        needs.push_back({std::string("controls/") + button, UISkinSlice::None});

    // Items, scrolls and skills name their icon in the data tables; the sprite is that name under "textures/".
    auto icons = [&](const char* table, const char* list) {
        // The assertions in this lambda leave only the lambda, so a bad table marks the test as
        // failed while the remaining tables are still read.
        std::shared_ptr<const platform::json::Document> data;
        const auto loaded = platform::Resources::LoadJson(table, data);
        ASSERT_TRUE(loaded) << loaded.ToString();
        std::vector<platform::json::Value> rows;
        platform::json::Value value;
        ASSERT_TRUE(data->root().Find(list, value)) << table;
        for (const platform::json::Value row : value)
            rows.push_back(row);
        // Checked before the single row below is added, which would otherwise hide an empty list.
        // That row stands beside the list and is taken only from a table that has it.
        ASSERT_FALSE(rows.empty()) << table;
        if (data->root().Find("hiddenArtifact", value))
            rows.push_back(value);
        for (const platform::json::Value& row : rows) {
            platform::json::Value icon;
            ASSERT_TRUE(row.Find("icon", icon)) << table;
            const std::string name(icon.GetString());
            ASSERT_EQ(name.rfind("textures/", 0), 0u) << name;
            // Drops the prefix, so "textures/x" asks for the sprite "x". The name is a string of
            // its own because the list outlives the table's document.
            needs.push_back({name.substr(std::string("textures/").size()), UISkinSlice::None});
        }
    };
    icons("data/artifacts", "artifacts");
    icons("data/scrolls", "magicScrolls");
    icons("data/progress", "skills");

    for (const Need& need : needs) {
        const UISkinSprite* s = skin->Find(need.name);
        // The first missing name ends the test, as there is no sprite to look at; wrong slices are
        // reported one by one.
        ASSERT_NE(s, nullptr) << need.name;
        EXPECT_EQ(s->slice, need.slice) << need.name;
    }
}

} // namespace
