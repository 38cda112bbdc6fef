/*
 * Presses the town's and the village's buttons and checks what the player then owns, what was paid
 * and what each screen still offers. The set-up adds creatures and one scroll on top of the
 * controller fixture, so that prices are known numbers. Both tests loop over a table of cases and
 * rebuild the world for each one. Within a case the order matters: Start places the hero, the town
 * or village is added next, the money is set, and only then do taps open the screen whose buttons
 * are clicked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "adventure/Town.h"
#include "adventure/Village.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/Squad.h"
#include "tests/adventure/PlayerControllerFixture.h"
#include "ui/UISlider.h"
#include "worldmap/Ship.h"

using namespace adventure_testing;

namespace {

// The town's and the village's screens as the player reaches them, pressed through their own buttons. The world is
// the controller fixture's island: water on row 0, so a town on row 1 has a port.
class PlayerScreensTest : public PlayerControllerTest
{
protected:
    static constexpr gamedata::Creature::Kind kVillagers = gamedata::Creature::Kind(2);
    static constexpr int32_t kVillagerPrice = 30;
    static constexpr int32_t kScrollPrice = 40;

    void SetUp() override
    {
        PlayerControllerTest::SetUp();
        platform::Node* services = platform::Node::Create("Services");
        auto* army = services->AddComponent<gamedata::ArmySystem>();
        // Filled in kind order, one creature per kind, so an entry's position in the list equals
        // its kind. All share one price, which makes any hire cost its amount times
        // kVillagerPrice.
        for (int32_t k = 0; k < gamedata::Creature::KINDS_COUNT; ++k) {
            auto creature = std::make_shared<gamedata::Creature>();
            creature->kind = static_cast<gamedata::Creature::Kind>(k);
            creature->name = "Kind" + std::to_string(k);
            creature->price = kVillagerPrice;
            creature->hitpoins = 10.0f;
            creature->population = 6;
            army->creatures.push_back(creature);
        }
        resources->armySystem = army;
        auto* items = services->AddComponent<gamedata::ItemsManager>();
        auto scroll = std::make_shared<gamedata::MagicScroll>();
        // The same id is passed to GetScrollsCount in the town test.
        scroll->id = 2;
        scroll->price = kScrollPrice;
        items->magicScrolls.push_back(scroll);
        resources->itemsManager = items;
    }

    // Call it after Start and with the cell below still open, since Init looks for the port from
    // there.
    adventure::Town* MakeTown(Point cell)
    {
        // Init registers the town, after it has found its port from the open cell.
        platform::Node* node = platform::Node::Create("Town");
        node->SetPosition(At(cell));
        auto* town = node->AddComponent<adventure::Town>();
        town->Init(resources->scenarioData.AddNewTown(cell.x, cell.y, "Harrowmere"), scenario);
        return town;
    }

    // Returns a village whose quest is already completed, so a tap on it leads to the recruit
    // screen and not to the quest.
    adventure::Village* MakeRecruitingVillage(Point cell)
    {
        auto* village = MakeElement<adventure::Village>("Village", cell);
        gamedata::ScenarioData::Village& record =
            resources->scenarioData.AddNewVillage(cell.x, cell.y, gamedata::Quest::Type::Units, 0, 0);
        village->creatureKind = kVillagers;
        village->Init(record, scenario);
        village->CompleteQuest();
        return village;
    }

    // Adds up every slot of the kind, since a hire may join a squad or take a slot of its own.
    // Callers compare two readings, so units the hero started with do not count.
    int32_t Units(gamedata::Creature::Kind kind)
    {
        int32_t n = 0;
        for (const gamedata::Squad& squad : player().squads)
            if (squad.kind == kind)
                n += squad.amount;
        return n;
    }

    // A missing button counts as disabled, and the pointer is tested before it is used.
    bool Enabled(const platform::Ref<ui::UIButton>& button) { return button.get() && !button->disable(); }
};

TEST_F(PlayerScreensTest, TheTownsButtonsBuyWhatTheMoneyCoversAndThenFollowWhatIsLeft)
{
    enum class Buy
    {
        Catapult,
        Scroll,
        Ship
    };
    // The money covers a price once but not twice: 50 buys the scroll for 40 and leaves 10, too
    // little for another, while 39 is one coin short. The last field is both the expected result
    // and the expected state of the button.
    struct Case
    {
        const char* name;
        Buy buy;
        int32_t money;
        bool bought;
    } cases[] = {
        {"a catapult", Buy::Catapult, 150, true},
        {"a catapult short of money", Buy::Catapult, 99, false},
        {"the town's scroll", Buy::Scroll, 50, true},
        {"the scroll short of money", Buy::Scroll, 39, false},
        {"a ship", Buy::Ship, 130, true},
        {"a ship short of money", Buy::Ship, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp before the body, so each pass tears down first.
        // The calls stay paired, and the framework's own TearDown matches the last SetUp.
        TearDown();
        SetUp();
        // A step short of the town's entrance, which must be open when the town looks for its port.
        Start({4, 3});
        adventure::Town* town = MakeTown({4, 1});
        ASSERT_TRUE(town->isPortAvailable());
        // The scene's one ship, out at sea: renting brings it into the town's port.
        worldmap::Ship* ship = MakeShip({8, 5});
        player().money = c.money;
        // The first tap previews the route and the second confirms it; the hero then has to arrive
        // before the screen opens.
        Tap(At(4, 1));
        Tap(At(4, 1));
        WalkToEnd();
        interfaces::TownScreen* screen = hud->townScreen.get();
        ASSERT_TRUE(Shown(screen)) << "the town opens on arrival";
        const platform::Ref<ui::UIButton>& button = c.buy == Buy::Catapult ? screen->buyCatapultButton
                                                    : c.buy == Buy::Scroll ? screen->buyScrollButton
                                                                           : screen->rentShipButton;
        EXPECT_EQ(Enabled(button), c.bought) << "the button offers only what the money covers";
        // Clicked even when disabled: in the cases short of money the click must neither take a
        // coin nor deliver anything.
        Click(button.get());
        const int32_t price = c.buy == Buy::Catapult ? town->catapultPrice
                              : c.buy == Buy::Scroll ? kScrollPrice
                                                     : town->shipPrice;
        EXPECT_EQ(player().money, c.bought ? c.money - price : c.money);
        switch (c.buy) {
        case Buy::Catapult:
            EXPECT_EQ(player().catapult, c.bought);
            break;
        case Buy::Scroll:
            EXPECT_EQ(player().GetScrollsCount(2), c.bought ? 1 : 0);
            break;
        case Buy::Ship:
            // Compares two truths, so it checks both directions: a paid ship lies in the port, and
            // a refused one must not have been moved there.
            EXPECT_EQ(CellOf(ship->position()) == CellOf(town->portPoint()), c.bought) << "the ship in the port";
            EXPECT_NE(CellOf(ship->position()), CellOf(town->position())) << "never on the town";
            break;
        }
        EXPECT_TRUE(Shown(screen)) << "a purchase keeps the town open";
        if (c.bought) {
            // A catapult is owned once, the ship lies in the port and the money for a second scroll is gone: the
            // same button buys nothing more.
            EXPECT_FALSE(Enabled(button)) << "the button follows the purchase";
            const int32_t left = player().money;
            Click(button.get());
            EXPECT_EQ(player().money, left);
        }
        Click(screen->closeButton.get());
        EXPECT_FALSE(Shown(screen));
    }
}

TEST_F(PlayerScreensTest, TheRecruitButtonHiresTheSlidersAmountWhenItCanBePaid)
{
    // Three villagers cost 90 of 100 and leave 10; all twelve cost 360 of 1000 and leave 640. With
    // 50 one could be paid, but three are asked, and the expected result is none at all and not a
    // smaller hire.
    const struct
    {
        const char* name;
        int32_t money;
        int32_t amount;
        int32_t hired;
    } cases[] = {
        {"three paid", 100, 3, 3},
        {"the whole population", 1000, 12, 12},
        {"money for one, three asked", 50, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start({3, 3});
        adventure::Village* village = MakeRecruitingVillage({3, 2});
        const int32_t population = village->GetCreatureAmount();
        // The second case asks for exactly this many, so its amount has to change along with the
        // population.
        ASSERT_EQ(population, 12);
        player().money = c.money;
        const int32_t before = Units(kVillagers);
        // One tap is enough here: the hero already stands on the cell next to the village.
        Tap(At(3, 2));
        interfaces::RecruitScreen* screen = hud->recruitScreen.get();
        ASSERT_TRUE(Shown(screen)) << "a village whose quest is done recruits";
        EXPECT_EQ(screen->sliderBar->maxValue, population);
        // The button hires what the slider shows, so the amount is set before the click.
        screen->sliderBar->SetValue(c.amount, false);
        Click(screen->recruitButton.get());
        EXPECT_EQ(Units(kVillagers) - before, c.hired);
        EXPECT_EQ(player().money, c.money - c.hired * kVillagerPrice);
        EXPECT_EQ(village->GetCreatureAmount(), population - c.hired);
        EXPECT_TRUE(Shown(screen));
        // With everyone hired the screen answers with a text. Otherwise the slider's upper end
        // follows the village: 9 after three are hired, still 12 after a refusal.
        if (c.hired == population)
            EXPECT_EQ(TextOf(screen->infoText), "NoAvailableUnits") << "nobody left to hire";
        else
            EXPECT_EQ(screen->sliderBar->maxValue, population - c.hired) << "the slider reads what is left";
        Click(screen->closeButton.get());
        EXPECT_FALSE(Shown(screen));
    }
}

} // namespace
