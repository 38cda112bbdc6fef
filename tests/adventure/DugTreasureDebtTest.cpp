#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "adventure/RewardController.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "tests/adventure/PlayerControllerFixture.h"

using namespace adventure_testing;
using gamedata::Creature;
using gamedata::Squad;

namespace {

// Peasants cost 3 a week, everything else nothing.
class DugTreasureDebtTest : public PlayerControllerTest
{
protected:
    void SetUp() override
    {
        PlayerControllerTest::SetUp();
        platform::Node* catalogue = platform::Node::Create("Catalogue");
        auto* army = catalogue->AddComponent<gamedata::ArmySystem>();
        for (int32_t kind = 0; kind < Creature::KINDS_COUNT; ++kind) {
            auto creature = std::make_shared<Creature>();
            creature->kind = static_cast<Creature::Kind>(kind);
            creature->fees = {creature->kind == Creature::Kind::Peasant ? 3 : 0};
            army->creatures.push_back(creature);
        }
        resources->armySystem = army;
        resources->itemsManager = catalogue->AddComponent<gamedata::ItemsManager>();
        Start({2, 2});
    }
};

// The week a dug chest costs comes after its screen: when the chest's gold and the salary do not cover the army's
// fees, the message that creatures left is what the player sees, not the HUD drawn over it.
TEST_F(DugTreasureDebtTest, AWeekTheChestCannotPayForLeavesItsMessageUpAfterTheScreen)
{
    struct Case
    {
        const char* what;
        int32_t peasants;
        bool debts;
    };
    // The chest's 100 and the salary's 100 against 3 a peasant.
    const Case cases[] = {{"covered", 60, false}, {"short", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        player().money = 0;
        player().squads = {Squad(Creature::Kind::Peasant, c.peasants), Squad{}, Squad{}, Squad{}, Squad{}};
        platform::ScriptedRandom random;
        random.PushValue(0.0f);
        random.PushInt(0, 5, 0);
        platform::Random::ScopedSource scoped(random);
        Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
        Yes(hud->menuConfirmDialog.get());
        ASSERT_TRUE(Shown(hud->treasureScreen.get()));
        EXPECT_EQ(player().money, adventure::RewardController::TREASURE_GOLD) << "credited at once";
        Click(hud->treasureScreen->doneButton.get());
        for (int i = 0; i < 5; ++i)
            platform::Engine::Step(0.02f);
        EXPECT_FALSE(Shown(hud->treasureScreen.get()));
        EXPECT_EQ(Shown(hud->messageDialog.get()), c.debts) << "the player is told the creatures left";
        EXPECT_EQ(Shown(hud), !c.debts);
        if (c.debts) {
            EXPECT_LT(player().squads[0].amount, c.peasants);
            EXPECT_EQ(player().money, 0);
            Ok(hud->messageDialog.get());
            EXPECT_TRUE(Shown(hud));
        } else {
            EXPECT_EQ(player().squads[0].amount, c.peasants);
            EXPECT_EQ(player().money, 200 - 3 * c.peasants);
        }
    }
}

} // namespace
