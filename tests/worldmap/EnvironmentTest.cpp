/*
 * Checks map scenery: road overlays that react to creep, the masks and materials of creep tiles,
 * swaying trees and fish spawning near the hero. The road tests render a map from text rows,
 * change the creep, ask the renderer to update and then read the mask, frame and texture
 * coordinates of the placed piece. The creep and tree tests build their objects by hand, and the
 * fish tests need a map before their controller is set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Effect.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "tests/worldmap/RenderFixture.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/MapTile.h"
#include "worldmap/Road.h"

namespace worldmap_testing {

namespace {

using platform::Vector2;

// The corners of one cell in an 8 x 8 grid, in the mesh's vertex order, since vectors compare item
// by item. Frame 42 is 5 x 8 + 2, so it starts at a = 2 / 8 = 0.25 and b = 5 / 8 = 0.625.
std::vector<Vector2> FrameUvs(float a, float b)
{
    return {{a, b}, {a, b + 0.125f}, {a + 0.125f, b + 0.125f}, {a + 0.125f, b}};
}

class RoadTest : public RenderTest
{
protected:
    // The row is y, counted from the top, and the character is x. The road at (3, 3) has road on
    // all four sides; the one at (3, 4) touches only the piece above it.
    const std::vector<std::string> crossing = {
        ".......", //
        ".ggggg.", //
        ".gg=gg.", //
        ".g===g.", //
        ".gg=gg.", //
        ".ggggg.", //
        ".......", //
    };
    worldmap::Road* RoadAt(int32_t x, int32_t y)
    {
        // Null when the cell has no tile or when its environment is something other than a road,
        // so callers assert the result before use.
        worldmap::MapTile* tile = Tile(x, y);
        return tile ? dynamic_cast<worldmap::Road*>(tile->environment.get()) : nullptr;
    }
    std::vector<Vector2> Uvs(worldmap::Road* road) { return road->meshFilter->sharedMesh()->uv2(); }
};

TEST_F(RoadTest, ACrossingShowsTheFrameOfItsCreepedConnectionsAndFrameZeroOnceClean)
{
    Render(crossing);
    worldmap::Road* road = RoadAt(3, 3);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->node()->name(), "Road15");
    // The low bits hold the connection mask: 1 + 2 + 4 + 8 = 15 for a road on each side, the same
    // number as in the piece's name.
    EXPECT_EQ(Element(3, 3), 0x80 | 15);
    // Creep lies on the crossing, on the road above it (bit 1) and on the road to its left (bit
    // 8).
    SetCreep({".......", ".......", "...c...", "..cc...", ".......", ".......", "......."});
    renderer->UpdateCreep(2, 4, 3, 3);
    EXPECT_EQ(roadManager->GetMask(road), 1 + 8);
    EXPECT_EQ(road->testFrame, 42);
    EXPECT_EQ(Uvs(road), FrameUvs(0.25f, 0.625f));
    // Each piece draws its own copy: the model's mesh is untouched.
    EXPECT_NE(road->meshFilter->sharedMesh(),
              roads[15].element->GetComponent<worldmap::Road>()->meshFilter->sharedMesh());

    // Seven rows without creep, which must bring the piece back to the first cell of the grid.
    SetCreep(std::vector<std::string>(7, "......."));
    renderer->UpdateCreep(2, 4, 3, 3);
    EXPECT_EQ(Uvs(road), FrameUvs(0.0f, 0.0f));
}

TEST_F(RoadTest, AnOverlayWhoseClearFrameIsUndrawnIsSwitchedOffWhileTheRoadIsClean)
{
    // Every piece but the road end (mask 1) leaves its clear frame undrawn.
    for (const auto& road : roads) {
        // Changed on the templates before Render, because the placed pieces take these settings
        // from them. The added renderer is what the checks below look at.
        auto* piece = road.element->GetComponent<worldmap::Road>();
        piece->clearFrameUndrawn = road.mask != 1;
        piece->node()->AddComponent<platform::MeshRenderer>();
    }
    Render(crossing);
    worldmap::Road* crossingPiece = RoadAt(3, 3);
    worldmap::Road* end = RoadAt(3, 4);
    ASSERT_NE(crossingPiece, nullptr);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->node()->name(), "Road1");
    auto overlay = [](worldmap::Road* road) { return road->meshFilter->node()->GetComponent<platform::MeshRenderer>(); };
    // Both pieces are clean here; only the crossing has an undrawn clear frame, so only its
    // overlay is switched off.
    EXPECT_FALSE(overlay(crossingPiece)->enabled());
    EXPECT_TRUE(overlay(end)->enabled());
    SetCreep({".......", ".......", "...c...", "..cc...", ".......", ".......", "......."});
    renderer->UpdateCreep(2, 4, 3, 3);
    EXPECT_TRUE(overlay(crossingPiece)->enabled()) << "a creep frame shows";
    SetCreep(std::vector<std::string>(7, "......."));
    renderer->UpdateCreep(2, 4, 3, 3);
    EXPECT_FALSE(overlay(crossingPiece)->enabled());
    // The road end draws its clear frame and stays on throughout.
    EXPECT_TRUE(overlay(end)->enabled());
}

TEST_F(RoadTest, ARoadEndIgnoresCreepOnItsUnconnectedSides)
{
    Render(crossing);
    worldmap::Road* end = RoadAt(3, 4);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->node()->name(), "Road1");
    // Creep covers the end itself, both of its sides and the cell below, but not the crossing
    // above it, which is its only connection. The mask therefore stays 0.
    SetCreep({".......", ".......", ".......", ".......", "..ccc..", "...c...", "......."});
    renderer->UpdateCreep(2, 5, 3, 3);
    EXPECT_EQ(roadManager->GetMask(end), 0);
    EXPECT_EQ(end->testFrame, 0);
    // Now the crossing above carries creep too, which sets bit 1 and selects frame 5.
    SetCreep({".......", ".......", ".......", "...c...", "...c...", ".......", "......."});
    renderer->UpdateCreep(2, 5, 3, 3);
    EXPECT_EQ(roadManager->GetMask(end), 1);
    EXPECT_EQ(end->testFrame, 5);
    EXPECT_EQ(roadManager->GetFrame(7, 1), 0);
}

class CreepRendererTest : public testing_support::EngineTest
{
};

TEST_F(CreepRendererTest, GeneratedMasksSetTheGroundCellsAndVaryTheFreeOnesInCountingOrder)
{
    using Type = worldmap::CreepRenderer::CreepTile::MaskType;
    worldmap::CreepRenderer::CreepTile tile;
    // Creep cells add no bit. A ground cell i adds 1 << i, so cells 4 and 1 give 16 + 2 = 18.
    tile.maskScheme.fill(Type::Creep);
    tile.maskScheme[4] = Type::Ground;
    tile.maskScheme[1] = Type::Ground;
    tile.GenerateMasks();
    EXPECT_EQ(tile.masks, std::vector<int32_t>{16 | 2});
    tile.maskScheme[0] = Type::Anything;
    tile.maskScheme[8] = Type::Anything;
    tile.GenerateMasks();
    // Cells 0 and 8 may be either, which makes four masks: 18, 19, 274 and 275. The lower cell
    // changes fastest, and the old single mask is gone.
    EXPECT_EQ(tile.masks, (std::vector<int32_t>{18, 19, 18 | 256, 19 | 256})) << "regenerated from scratch";
}

TEST_F(CreepRendererTest, MaterialByMaskAndVariantWithItsFallbacks)
{
    auto* creep = platform::Node::Create("Creep")->AddComponent<worldmap::CreepRenderer>();
    auto a = std::make_shared<platform::Material>();
    auto b = std::make_shared<platform::Material>();
    auto edge = std::make_shared<platform::Material>();
    worldmap::CreepRenderer::CreepTile two;
    two.materials = {a, b};
    two.masks = {511, 16 | 32};
    worldmap::CreepRenderer::CreepTile bare;
    bare.masks = {16};
    creep->creepTiles = {two, bare};
    creep->defaultCreepMaterial = edge;
    // Mask 0 gives no material at all, not even the default one.
    EXPECT_EQ(creep->GetCreepMaterial(0, 0), nullptr);
    EXPECT_EQ(creep->GetCreepMaterial(511, 1), b);
    // Variant 3 lies past the two materials and falls back to the first; wrapping round would have
    // given b, as 3 % 2 is 1.
    EXPECT_EQ(creep->GetCreepMaterial(16 | 32, 3), a);
    // 17 is in neither tile, so the default applies. Mask 16 below does belong to a tile, and
    // having no materials there gives null instead of the default.
    EXPECT_EQ(creep->GetCreepMaterial(16 | 1, 0), edge);
    EXPECT_EQ(creep->GetCreepMaterial(16, 0), nullptr);
}

class AnimatedTreeTest : public testing_support::EngineTest
{
};

TEST_F(AnimatedTreeTest, AHiddenTreeDoesNoWorkAndAShownOneSwaysMoreAtItsTop)
{
    platform::Node* root = platform::Node::Create("Tree");
    platform::Node* trunk = platform::Node::Create("Trunk", root);
    platform::Node* crown = platform::Node::Create("Crown", trunk);
    auto* view = root->AddComponent<platform::MeshRenderer>();
    // Hidden before the first frame, so the timer must still be exactly zero after 20 frames.
    view->SetVisibleOverride(false);
    auto* tree = root->AddComponent<worldmap::AnimatedTree>();
    tree->mainRenderer = view;
    tree->endAngle = {0.0f, 0.0f, 10.0f};
    // A constant curve takes time out of the sway, so the angles depend only on an element's place
    // in the list.
    tree->animationCurve = platform::AnimationCurve::Constant(1.0f);
    tree->elements = {trunk, crown};
    platform::Engine::StepFrames(20);
    EXPECT_EQ(tree->timer(), 0.0f);
    EXPECT_EQ(crown->localRotation(), platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    view->SetVisibleOverride(true);
    platform::Engine::StepFrames(20);
    EXPECT_GT(tree->timer(), 0.0f);
    EXPECT_GE(tree->speed(), tree->minSpeed);
    EXPECT_LE(tree->speed(), tree->maxSpeed);
    const float trunkAngle = glm::angle(trunk->localRotation());
    const float crownAngle = glm::angle(crown->localRotation());
    EXPECT_GT(trunkAngle, 0.0f);
    // The second of two elements turns twice as far as the first. These are local rotations, so
    // the crown also carries the trunk's turn on top of its own.
    EXPECT_NEAR(crownAngle, 2.0f * trunkAngle, 1e-4f);
}

class FishTest : public WorldMapTest
{
protected:
    // Call MakeMap first, because Init is handed the map. The range is counted in cells around the
    // hero, who stays where he was created until a test places him.
    worldmap::EnvironmentController* Controller(int32_t range)
    {
        fishTemplate = platform::Engine::BuildDormant([&] { return platform::Node::Create("Fish"); });
        auto* controller = platform::Node::Create("Environment")->AddComponent<worldmap::EnvironmentController>();
        controller->fishEffects = {fishTemplate->AddComponent<foundation::Effect>()};
        controller->fishRange = range;
        // Does not affect these tests: they call SpawnFish directly and step no frames.
        controller->fishDelay = {1.0f, 2.0f};
        controller->Init(map);
        hero = platform::Node::Create("Hero");
        controller->SetHero(hero);
        return controller;
    }
    platform::Node* fishTemplate = nullptr;
    platform::Node* hero = nullptr;
};

TEST_F(FishTest, FishSwimOnlyInOpenWaterAwayFromEachOther)
{
    MakeMap({"........", "...g....", "........", "........"});
    worldmap::EnvironmentController* controller = Controller(0);
    EXPECT_FALSE(controller->IsFishPlace(3, 2 - 1)) << "land";
    // The cell itself is water, but the land at (3, 1) is its right neighbour.
    EXPECT_FALSE(controller->IsFishPlace(2, 1)) << "land on its right";
    EXPECT_FALSE(controller->IsFishPlace(0, 2)) << "first column";
    EXPECT_TRUE(controller->IsFishPlace(5, 2));

    // Range 0: only the hero's own cell.
    hero->SetPosition(map->MapToWorldPoint(2, 1, true));
    // The only cell in range is (2, 1), refused above, so the call must end without a fish.
    controller->SpawnFish();
    EXPECT_EQ(controller->runningEffects(), 0u);
    hero->SetPosition(map->MapToWorldPoint(5, 2, true));
    controller->SpawnFish();
    EXPECT_EQ(controller->runningEffects(), 1u);
    EXPECT_FALSE(controller->IsFishPlace(5, 3)) << "next to a running fish";
}

TEST_F(FishTest, WithoutEffectsNoFishIsShown)
{
    MakeMap({"........", "........", "........"});
    worldmap::EnvironmentController* controller = Controller(2);
    // Emptied after Init, so the spawn itself has to cope with an empty list. The hero stands in
    // water, so the place is no reason for the missing fish.
    controller->fishEffects.clear();
    hero->SetPosition(map->MapToWorldPoint(4, 1, true));
    controller->SpawnFish();
    EXPECT_EQ(controller->runningEffects(), 0u);
}

} // namespace

} // namespace worldmap_testing
