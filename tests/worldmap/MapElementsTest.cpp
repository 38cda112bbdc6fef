/*
 * Checks the things that stand on the map: signposts that point at buildings, sheep that flee
 * heroes, and the spawner that clones templates. A signpost finds its buildings through the map,
 * so they are registered before its Init, and MakeMap comes before either. Signposts and sheep
 * take their first look from the creep of their cell in Init and then follow the tile's
 * onCreepSet, which the tests fire by hand. Most sheep tests script the random draw of the
 * starting spot, so that the expected positions are known.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/MapTile.h"
#include "worldmap/Pointer.h"
#include "worldmap/Sheep.h"

using worldmap::Pointer;
using worldmap::Sheep;
using worldmap::WorldMap;
using namespace worldmap_testing;
using G = worldgen::WorldGenerator;

namespace {

// One component type per registry kind. The signpost tests register a village, a castle and a
// capital that share the id 0, so the kind in kMapRegistry is what keeps them apart.
template <WorldMap::Kind K> class TestBuilding final : public gamedata::Structure
{
    PLATFORM_COMPONENT(TestBuilding)
public:
    static constexpr WorldMap::Kind kMapRegistry = K;
};
using TestTown = TestBuilding<WorldMap::Kind::Town>;
using TestVillage = TestBuilding<WorldMap::Kind::Village>;
using TestTavern = TestBuilding<WorldMap::Kind::Tavern>;
using TestCastle = TestBuilding<WorldMap::Kind::Castle>;
using TestCapital = TestBuilding<WorldMap::Kind::Capital>;

class TestUnit final : public gamedata::Unit
{
    PLATFORM_COMPONENT(TestUnit)
};

class MapElementsTest : public WorldMapTest
{
protected:
    template <class T> T* Registered(int32_t id)
    {
        auto* building = platform::Node::Create("Building")->AddComponent<T>();
        // The id is set before the map receives the building, because a signpost's record refers
        // to buildings by id.
        building->SetId(id);
        map->AddMapElement(building);
        return building;
    }

    // Builds the signpost with both of its views but leaves Init to the caller, who first puts in
    // place the creep or buildings that Init is meant to find. The node is moved to its cell
    // before that too, since the creep test expects the look of that cell.
    Pointer* MakePointer(Point cell)
    {
        platform::Node* node = platform::Node::Create("PointerToTheNorth");
        node->SetPosition(At(cell));
        auto* pointer = node->AddComponent<Pointer>();
        pointer->defaultView = platform::Node::Create("Default", node);
        pointer->creepedView = platform::Node::Create("Creeped", node);
        return pointer;
    }

    // The two lists run in parallel: the entry at index i of types and the one at index i of ids
    // together describe slot i of the signpost.
    static gamedata::ScenarioData::Pointer Record(int32_t id, std::vector<uint8_t> types, std::vector<int32_t> ids)
    {
        gamedata::ScenarioData::Pointer record(id, 0, 0);
        record.elementsTypes = std::move(types);
        record.elementsIds = std::move(ids);
        return record;
    }

    // Init is left to the caller, so that a test can queue the random draw and lay creep first.
    // The model is a child node: the sheep runs by moving the model's local position while its own
    // node stays on the cell.
    Sheep* MakeSheep(Point cell)
    {
        platform::Node* node = platform::Node::Create("Sheep");
        node->SetPosition(At(cell));
        auto* sheep = node->AddComponent<Sheep>();
        sheep->sheepRenderer = node->AddComponent<platform::MeshRenderer>();
        sheep->model = platform::Node::Create("Model", node);
        sheep->animator = sheep->model->AddComponent<platform::Animator>();
        // This renderer is listed apart from sheepRenderer, which lets the tests notice a sheep
        // that hides only one of its parts.
        sheep->renderers.emplace_back(
            platform::Node::Create("Head", sheep->model.get())->AddComponent<platform::MeshRenderer>());
        return sheep;
    }

    TestUnit* Hero(Vector3 position)
    {
        platform::Node* node = platform::Node::Create("Hero");
        node->SetPosition(position);
        return node->AddComponent<TestUnit>();
    }
};

TEST_F(MapElementsTest, SignpostSlotsNameTheRegisteredBuildingsAndTheCapitalByItsOwnId)
{
    MakeMap({"ggggg"});
    auto* town = Registered<TestTown>(2);
    auto* village = Registered<TestVillage>(0);
    auto* tavern = Registered<TestTavern>(1);
    auto* castle = Registered<TestCastle>(0);
    auto* capital = Registered<TestCapital>(0);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> types;
        std::vector<int32_t> ids;
        std::array<gamedata::Structure*, 4> named;
    };
    // In the first case slot 0 asks for town 2, slot 1 for village 0, and so on. In the second,
    // both slots are castles: -1 finds the capital even though it is registered as 0, and 0 finds
    // castle 0. In the third, town 9 and village 4 are not registered, and the empty list of
    // expected buildings means four null pointers.
    const Case cases[] = {
        {"one building of each kind",
         {G::TOWN, G::VILLAGE, G::TAVERN, G::CASTLE},
         {2, 0, 1, 0},
         {town, village, tavern, castle}},
        {"the capital's own id beside castle 0", {G::CASTLE, G::CASTLE, 0, 0}, {-1, 0, 0, 0}, {capital, castle}},
        {"unknown ids and other kinds stay empty", {G::TOWN, G::DUNGEON, G::POINTER, G::VILLAGE}, {9, 0, 0, 4}, {}},
    };
    for (const Case& c : cases) {
        // A new signpost for each case, so that a slot filled by an earlier case cannot pass for a
        // result of this one.
        Pointer* pointer = MakePointer({1, 0});
        pointer->Init(Record(6, c.types, c.ids));
        EXPECT_EQ(pointer->id(), 6);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pointer->elements[i].get(), c.named[i]) << c.what << " slot " << i;
    }
}

TEST_F(MapElementsTest, ACastleSlotOfTheOldFormNamesTheCapitalWhenNoCastleHasItsId)
{
    MakeMap({"ggggg"});
    auto* capital = Registered<TestCapital>(0);
    Pointer* pointer = MakePointer({1, 0});
    // No castle is registered yet, so castle id 0 falls back to the capital. Castle id 3 finds
    // nothing and leaves its slot empty, although a capital exists.
    pointer->Init(Record(0, {G::CASTLE, G::CASTLE, 0, 0}, {0, 3, 0, 0}));
    EXPECT_EQ(pointer->elements[Pointer::TOP].get(), capital);
    EXPECT_EQ(pointer->elements[Pointer::RIGHT].get(), nullptr);
    auto* castle = Registered<TestCastle>(0);
    // The same signpost is initialised again with the same first slot. Now that a castle holds the
    // id 0 it wins over the capital, and the earlier answer is replaced.
    pointer->Init(Record(0, {G::CASTLE, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_EQ(pointer->elements[Pointer::TOP].get(), castle) << "castles keep their ids";
}

TEST_F(MapElementsTest, ASignpostShowsItsCreepedLookWhileItsCellIsCreeped)
{
    MakeMap({"gggg", "gggg", "gggg"});
    // The creep is laid before Init, so the first two checks prove that Init reads the state of
    // the cell without waiting for an event.
    map->SetCreep(1, 1, 3);
    Pointer* pointer = MakePointer({1, 1});
    pointer->Init(Record(0, {0, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_FALSE(pointer->defaultView->activeSelf());
    EXPECT_TRUE(pointer->creepedView->activeSelf());
    worldmap::MapTile* tile = map->GetMapTile(At(1, 1));
    // Only the event is fired; the creep of the map stays at 3. The signpost must therefore take
    // its look from the flag it is given.
    tile->onCreepSet(tile, false);
    EXPECT_TRUE(pointer->defaultView->activeSelf());
    EXPECT_FALSE(pointer->creepedView->activeSelf());
    tile->onCreepSet(tile, true);
    EXPECT_TRUE(pointer->creepedView->activeSelf());
}

TEST_F(MapElementsTest, ASignpostRegistersAndDescribesItselfByItsName)
{
    MakeMap({"ggg"});
    Touches();
    Pointer* pointer = MakePointer({1, 0});
    pointer->Init(Record(0, {0, 0, 0, 0}, {0, 0, 0, 0}));
    map->AddMapElement(pointer);
    EXPECT_EQ(Touches()->elements, (std::vector<gamedata::InteractiveElement*>{pointer}));
    ASSERT_TRUE(map->pointers.has_value());
    EXPECT_EQ(map->pointers->at(0).get(), pointer);
    // Without a localisation entry a tag reads as itself.
    EXPECT_EQ(pointer->GetDescription(), "PointerToTheNorth");
}

TEST_F(MapElementsTest, ASheepIsSeenOnlyOnACleanCellWithATileAndStartsOnARandomSpot)
{
    MakeMap({"ggg", "ggg", "..."});
    platform::ScriptedRandom random;
    // While it is in scope, draws come from the script. It is declared after the script and so
    // destroyed before it, which means the source in use never outlives its object.
    platform::Random::ScopedSource scoped(random);
    map->SetCreep(2, 1, 5);
    struct Case
    {
        const char* what;
        Point cell;
        int spot;
        bool shown;
    };
    const Case cases[] = {{"clean ground", {1, 1}, 2, true},
                          {"creeped ground", {2, 1}, 0, false},
                          {"water, where there is no tile", {1, 2}, 3, false}};
    for (const Case& c : cases) {
        Sheep* sheep = MakeSheep(c.cell);
        // Queues the answer to one draw from the range 0 to 4, which picks among the sheep's
        // spots. It has to be queued before Init, where the draw takes place.
        random.PushInt(0, 4, c.spot);
        sheep->Init(Scenario());
        EXPECT_EQ(sheep->sheepRenderer->enabled(), c.shown) << c.what;
        EXPECT_EQ(sheep->renderers[0]->enabled(), c.shown) << c.what << ": the rest of the model";
        // The spot is checked for hidden sheep as well: they draw and take a place like the
        // visible one.
        EXPECT_EQ(sheep->model->localPosition(), sheep->points[static_cast<size_t>(c.spot)]) << c.what;
    }
    // Three answers were queued and none is left, so each sheep made its single draw whether or
    // not it is shown.
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(MapElementsTest, ASheepFollowsTheCreepOfItsTile)
{
    MakeMap({"ggg", "ggg"});
    Sheep* sheep = MakeSheep({1, 0});
    // The starting spot is not scripted here, since the checks look only at visibility.
    sheep->Init(Scenario());
    worldmap::MapTile* tile = map->GetMapTile(At(1, 0));
    tile->onCreepSet(tile, true);
    EXPECT_FALSE(sheep->sheepRenderer->enabled());
    EXPECT_FALSE(sheep->renderers[0]->enabled()) << "the whole sheep hides";
    tile->onCreepSet(tile, false);
    EXPECT_TRUE(sheep->sheepRenderer->enabled());
    EXPECT_TRUE(sheep->renderers[0]->enabled());
}

TEST_F(MapElementsTest, AScaredSheepRunsToTheSpotFarthestFromTheHerosNextCell)
{
    MakeMap({"ggggg", "ggggg", "ggggg"});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource scoped(random);
    Sheep* sheep = MakeSheep({2, 1});
    // With the model's direction set to Left, a run to the right has to mirror it. The test sees
    // this below as an x scale of -1.
    sheep->modelDirection = grid::Map::Direction::Left;
    random.PushInt(0, 4, 0);
    sheep->Init(Scenario());
    // From the right, a step onto the cell beside it: the far spots are on the left; the upper-left one is where
    // the sheep already stands, so it stays.
    sheep->OnHeroTurnStart(Hero(At(3, 1)));
    EXPECT_EQ(sheep->state, Sheep::State::Idle);
    EXPECT_EQ(sheep->destination, sheep->points[0]);
    // From the upper left: the lower-right spot.
    sheep->OnHeroTurnStart(Hero(At(1, 0)));
    EXPECT_EQ(sheep->destination, sheep->points[2]);
    EXPECT_EQ(sheep->state, Sheep::State::Moving);
    EXPECT_TRUE(sheep->animator->GetBool(Sheep::MOVE));
    EXPECT_EQ(sheep->model->localScale().x, -1.0f) << "running right, the model faces left";
    // At most 30 steps of 0.1, so 3 seconds of game time. A sheep that never arrives ends the loop
    // still moving and fails the next check instead of hanging the test.
    for (int i = 0; i < 30 && sheep->state == Sheep::State::Moving; ++i)
        platform::Engine::Step(0.1f);
    EXPECT_EQ(sheep->state, Sheep::State::Idle);
    EXPECT_FALSE(sheep->animator->GetBool(Sheep::MOVE));
    EXPECT_EQ(sheep->model->localPosition(), sheep->points[2]);
}

TEST_F(MapElementsTest, ASheepIgnoresHeroesFarAwayAndHidesFromNoneWhileCreeped)
{
    MakeMap({"ggggg", "ggggg", "ggggg"});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource scoped(random);
    Sheep* far = MakeSheep({0, 1});
    random.PushInt(0, 4, 1);
    far->Init(Scenario());
    // The hero is in column 2 and the sheep in column 0 of the same row. The range is strict, so a
    // distance of exactly 2 leaves the sheep on the spot it drew.
    far->OnHeroTurnStart(Hero(At(2, 1)));
    EXPECT_EQ(far->state, Sheep::State::Idle) << "two cells away is not nearer than the range";
    EXPECT_EQ(far->destination, far->points[1]);
    // Creep goes down before Init, so this sheep starts hidden. The hero then comes to the
    // neighbouring cell, much nearer than in the case above.
    map->SetCreep(4, 1, 1);
    Sheep* hidden = MakeSheep({4, 1});
    random.PushInt(0, 4, 1);
    hidden->Init(Scenario());
    hidden->OnHeroTurnStart(Hero(At(3, 1)));
    EXPECT_EQ(hidden->state, Sheep::State::Idle);
}

TEST_F(MapElementsTest, TheSpawnerClonesTheFirstTemplateOfTheKindUnderItsRoot)
{
    platform::Node* templates = platform::Node::Create("Templates");
    templates->SetActive(false);
    auto* town = platform::Node::Create("Town", templates)->AddComponent<TestTown>();
    auto* castle = platform::Node::Create("Castle", templates)->AddComponent<TestCastle>();
    auto* otherCastle = platform::Node::Create("OtherCastle", templates)->AddComponent<TestCastle>();
    auto* spawner = platform::Node::Create("Spawner")->AddComponent<worldmap::ElementsSpawner>();
    spawner->SetRotation(platform::Quaternion(Vector3(0.0f, 0.0f, 0.5f)));
    platform::Node* towns = platform::Node::Create("Towns");
    platform::Node* castles = platform::Node::Create("Castles");
    // Each entry pairs a template with the node its clones go under. The second castle has a
    // different parent, so picking the wrong entry shows in the parent as well as in the name.
    spawner->elements = {{town, towns}, {castle, castles}, {otherCastle, towns}};
    auto* spawned = spawner->SpawnElement<TestCastle>(Vector3(3.0f, -2.0f, -0.2f));
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, castle);
    EXPECT_EQ(spawned->node()->name(), "Castle");
    EXPECT_EQ(spawned->parent(), castles);
    EXPECT_EQ(spawned->position(), Vector3(3.0f, -2.0f, -0.2f));
    // For unit quaternions a dot product of 1 means the same rotation, and comparing it as a float
    // tolerates small rounding differences.
    EXPECT_FLOAT_EQ(glm::dot(spawned->rotation(), spawner->rotation()), 1.0f);
    EXPECT_NE(spawner->SpawnElement<gamedata::Structure>(Vector3(0.0f)), nullptr) << "a town is a structure";
    // No template of this kind is listed, so the result is null and callers have to check for it.
    EXPECT_EQ(spawner->SpawnElement<TestVillage>(Vector3(0.0f)), nullptr);
}

} // namespace
