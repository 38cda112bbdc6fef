/*
 * Describes, for several game data components, what must hold when a node carrying one is cloned.
 * Each table entry has a name, a function that builds the original, one that changes the clone,
 * and one that checks that the original kept its state. The shared clone suite runs the entries,
 * so the functions here contain just what is particular to a component.
 */
#include <gtest/gtest.h>

#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using platform::Node;
using testing_support::CloneCase;
using testing_support::CloneOrigin;

namespace {

// Records a test failure when the node or component is missing. It uses EXPECT because gtest's
// ASSERT macros return without a value and so do not compile in a function that returns one.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// The table is built on the first call and kept for the whole run. It stores functions rather than
// nodes, so no node is created until a case runs.
const std::vector<CloneCase>& Cases()
{
    static const std::vector<CloneCase> cases = {
        {"ScenarioResources",
         [] {
             Node* n = Node::Create("Holder");
             auto* holder = n->AddComponent<ScenarioResources>();
             // Army and Items are children of the holder's node, so the holder's references point
             // inside the tree being cloned. The clone must refer to its own children, not to
             // these.
             holder->armySystem = Node::Create("Army", n)->AddComponent<ArmySystem>();
             holder->itemsManager = Node::Create("Items", n)->AddComponent<ItemsManager>();
             holder->miniMapRenderTexture = std::make_shared<platform::RenderTexture>(16, 16);
             holder->scenarioData.player.money = 100;
             return n;
         },
         [](Node* clone) {
             auto* holder = Get<ScenarioResources>(clone);
             // Filling the catalogue through the clone's reference would show up in the original
             // if that reference still led to the original's army.
             holder->armySystem->creatures = gamedata_test::MakeCatalogue();
             holder->scenarioData.player.money = 5;
             // Remove comes last because it takes the clone away; the check below then receives a
             // null clone.
             holder->Remove();
         },
         [](Node* original, Node* clone) {
             EXPECT_EQ(clone, nullptr);
             const auto* holder = Get<ScenarioResources>(original);
             EXPECT_FALSE(holder->miniMapRenderTexture->isReleased()) << "the clone released its original's picture";
             EXPECT_TRUE(holder->armySystem->creatures.empty());
             EXPECT_EQ(holder->scenarioData.player.money, 100);
         }},
        {"ArmySystem",
         [] {
             Node* n = Node::Create("Army");
             n->AddComponent<ArmySystem>();
             return n;
         },
         [](Node* clone) { Get<ArmySystem>(clone)->creatures = gamedata_test::MakeCatalogue(); },
         [](Node* original, Node* clone) {
             EXPECT_NE(Get<ArmySystem>(clone)->GetCreatureByKind(Creature::Kind::Peasant), nullptr);
             EXPECT_EQ(Get<ArmySystem>(original)->GetCreatureByKind(Creature::Kind::Peasant), nullptr);
         }},
        {"ItemsManager",
         [] {
             Node* n = Node::Create("Items");
             n->AddComponent<ItemsManager>();
             return n;
         },
         [](Node* clone) { Get<ItemsManager>(clone)->artifacts.push_back(std::make_shared<Artifact>()); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<ItemsManager>(clone)->artifacts.size(), 1u);
             EXPECT_TRUE(Get<ItemsManager>(original)->artifacts.empty());
         }},
        {"PlayerDataProvider",
         [] {
             // Here the holder sits on a separate node, outside the cloned tree. Clearing the
             // clone's link with Init(nullptr) must leave the original still able to reach its
             // player data.
             auto* holder = Node::Create("Holder")->AddComponent<ScenarioResources>();
             Node* n = Node::Create("Player");
             n->AddComponent<PlayerDataProvider>()->Init(holder);
             return n;
         },
         [](Node* clone) { Get<PlayerDataProvider>(clone)->Init(nullptr); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<PlayerDataProvider>(clone)->playerData(), nullptr);
             EXPECT_NE(Get<PlayerDataProvider>(original)->playerData(), nullptr);
         }},
        {"PopulationController",
         [] {
             Node* n = Node::Create("Population");
             n->AddComponent<PopulationController>()->creatures = gamedata_test::MakeCatalogue();
             return n;
         },
         [](Node* clone) {
             Get<PopulationController>(clone)->maxUnitsCount = 5;
             Get<PopulationController>(clone)->creatures.clear();
         },
         [](Node* original, Node*) {
             // The builder never sets maxUnitsCount, so 99 is the component's own default, and the
             // clone's 5 must not reach it.
             EXPECT_EQ(Get<PopulationController>(original)->maxUnitsCount, 99);
             EXPECT_EQ(Get<PopulationController>(original)->creatures.size(),
                       static_cast<size_t>(Creature::KINDS_COUNT));
         }},
    };
    return cases;
}

// A further component is covered by adding an entry to the table above; no new test body is
// needed.
CLONE_CASE_SUITE(GameDataCloneTest, GameDataKinds, Cases);

} // namespace
