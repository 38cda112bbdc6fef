/*
 * These tests check a view that paints a world's tile bytes into a texture, one pixel per cell,
 * and lays it on a child plane so that each pixel covers its own cell. The fixture builds the view
 * with a material and a hidden plane, and Record turns rows of characters into a world. Show does
 * the painting and turns the plane on. The tests then read pixels and plane positions back and
 * compare them with the view's colour fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"
#include "worldmap/WorldView.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Vector3;
using worldgen::WorldGenerator;
using worldmap::WorldView;

class WorldViewTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node* node = Node::Create("World View");
        view = node->AddComponent<WorldView>();
        Node* plane = Node::Create("Plane View", node);
        // Hidden from the start, so a test can see whether Show turned it on.
        plane->SetActive(false);
        view->planeView = plane;
        view->viewMaterial = std::make_shared<platform::Material>();
    }

    // A world drawn by rows, row 0 the top (map row y = 0), one tile byte per character: see TileOf.
    static worldgen::WorldMapData Record(const std::vector<std::string>& rows)
    {
        worldgen::WorldMapData data;
        // The first row sets the width, so there must be at least one row and none may be shorter
        // than the first: the loops below read that many characters from each.
        data.width = static_cast<int32_t>(rows.front().size());
        data.height = static_cast<int32_t>(rows.size());
        data.tilesData.assign(static_cast<size_t>(data.width * data.height), WorldGenerator::WATER);
        // Tiles are stored row after row: in a world 4 wide, cell (2, 1) is byte 2 + 1 * 4 = 6.
        for (int32_t y = 0; y < data.height; ++y)
            for (int32_t x = 0; x < data.width; ++x)
                data.tilesData[static_cast<size_t>(x + y * data.width)] = TileOf(rows[static_cast<size_t>(y)][x]);
        return data;
    }
    // A character without a case of its own, such as '.', becomes water.
    static uint8_t TileOf(char c)
    {
        switch (c) {
        case 'g':
            return WorldGenerator::GROUND;
        case 'F':
            return WorldGenerator::FOREST;
        case 'r':
            return WorldGenerator::REEF;
        case '=':
            return WorldGenerator::ROAD;
        case 'D':
            return WorldGenerator::DUNGEON;
        default:
            return WorldGenerator::WATER;
        }
    }

    WorldView* view = nullptr;
};

// The colour is held as a pointer to a member, so one table can first assign the view's colours
// and then look them up again.
struct ColorCase
{
    uint8_t tile;
    Color WorldView::*color;
};

TEST_F(WorldViewTest, EveryTileHasItsColourAndTheRestAreWater)
{
    // REEF, TREASURE and the byte 7 have no colour field of their own here and are expected in the
    // water colour.
    const std::vector<ColorCase> cases = {
        {WorldGenerator::WATER, &WorldView::waterColor},
        {WorldGenerator::GROUND, &WorldView::groundColor},
        {WorldGenerator::FOREST, &WorldView::forestColor},
        {WorldGenerator::ROCK, &WorldView::rockColor},
        {WorldGenerator::REEF, &WorldView::waterColor},
        {WorldGenerator::PROPS, &WorldView::propsColor},
        {WorldGenerator::POINTER, &WorldView::pointerColor},
        {WorldGenerator::ROAD, &WorldView::roadColor},
        {WorldGenerator::TOWN, &WorldView::townColor},
        {WorldGenerator::VILLAGE, &WorldView::villageColor},
        {WorldGenerator::TAVERN, &WorldView::tavernColor},
        {WorldGenerator::CASTLE, &WorldView::castleColor},
        {WorldGenerator::DUNGEON, &WorldView::dungeonColor},
        {WorldGenerator::TREASURE, &WorldView::waterColor},
        {7, &WorldView::waterColor},
    };
    // Distinct colours, so that a tile painted in another tile's colour shows.
    for (size_t i = 0; i < cases.size(); ++i)
        view->*cases[i].color = Color{static_cast<float>(i) / 16.0f, 0.5f, 1.0f - static_cast<float>(i) / 16.0f, 1.0f};
    // The loop above writes waterColor four times and the last write, i = 14, stays: its red is 14
    // / 16 = 0.875, which no other field has. Colours are read only after all the writes, so the
    // expected values are the final ones.
    for (const ColorCase& c : cases)
        EXPECT_EQ(view->GetColor(c.tile), view->*c.color) << "tile " << int(c.tile);
}

TEST_F(WorldViewTest, PixelOfEachCellLiesOverThatCell)
{
    view->Show(Record({"g...", "..F.", ".=.D"}));
    ASSERT_TRUE(view->texture);
    EXPECT_EQ(view->texture->width(), 4);
    EXPECT_EQ(view->texture->height(), 3);
    EXPECT_EQ(view->viewMaterial->mainTexture(), view->texture);
    // With point filtering each cell stays a block of one colour; a smoothing filter would mix
    // neighbouring tiles at their edges.
    EXPECT_EQ(static_cast<platform::Texture::Filter>(view->texture->filterMode), platform::Texture::Filter::Point);
    Node* plane = view->planeView.get();
    EXPECT_TRUE(plane->activeSelf());

    struct Cell
    {
        int x;
        int y;
        Color color;
    };
    // The cells are spread unevenly over the world, so a picture that is mirrored or has its axes
    // swapped gives a wrong colour somewhere.
    for (const Cell& c : {Cell{0, 0, view->groundColor}, Cell{2, 1, view->forestColor}, Cell{1, 2, view->roadColor},
                          Cell{3, 2, view->dungeonColor}, Cell{3, 0, view->waterColor}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << ", " << c.y);
        EXPECT_EQ(view->texture->GetPixel(c.x, c.y), c.color);
        // The middle of the texel, on the unit quad whose uv (0, 0) is its bottom-left corner.
        const float u = (static_cast<float>(c.x) + 0.5f) / 4.0f;
        const float v = (static_cast<float>(c.y) + 0.5f) / 3.0f;
        // Cell (2, 1) has u = 2.5 / 4 = 0.625 and v = 1.5 / 3 = 0.5, so the local point (0.125, 0)
        // must land at world (2, -1). Pixel row 0 is at the bottom of the quad but is the top row
        // of the map, so the plane has to turn the picture over: local y -1/3 becomes world y 0,
        // and +1/3 becomes -2.
        const Vector3 seen = plane->TransformPoint(Vector3(u - 0.5f, v - 0.5f, 0.0f));
        EXPECT_NEAR(seen.x, static_cast<float>(c.x), 1e-5f);
        EXPECT_NEAR(seen.y, -static_cast<float>(c.y), 1e-5f);
    }
}

TEST_F(WorldViewTest, TreasureSpotsShowOnlyWhenAskedFor)
{
    worldgen::WorldMapData data = Record({"gg", "gg"});
    worldgen::WorldMapData::MapElement spot;
    spot.x = 1;
    spot.y = 0;
    data.treasures.push_back(spot);
    view->Show(data);
    EXPECT_EQ(view->texture->GetPixel(1, 0), view->groundColor);
    view->showSpots = true;
    // The same world is painted again with the flag set: the spot's colour replaces the ground in
    // its own cell, and (0, 0) keeps the ground colour.
    view->Show(data);
    EXPECT_EQ(view->texture->GetPixel(1, 0), view->spotColor);
    EXPECT_EQ(view->texture->GetPixel(0, 0), view->groundColor);
}

TEST_F(WorldViewTest, GeneratorWithoutAWorldShowsNothing)
{
    auto* generator = Node::Create("Generator")->AddComponent<WorldGenerator>();
    // Neither a generator that has made no world nor a null one may create a texture or turn the
    // plane on.
    view->Show(generator);
    view->Show(nullptr);
    EXPECT_FALSE(view->texture);
    EXPECT_FALSE(view->planeView->activeSelf());
}

} // namespace
