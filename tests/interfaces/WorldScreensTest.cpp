/*
 * Checks how the world screens answer their Ok and Done buttons, the back key and slider moves.
 * Each screen is built by Make, which also records its closing in a journal that callbacks can
 * write to, so one list shows what happened and in which order. Where a test sends a click or
 * Escape, it steps a frame after showing the screen and then compares the journal or a captured
 * result. Whether a screen closes on the back key differs from one to the next, and the last test
 * sets that down as a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/ControlBar.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/SettingsScreen.h"
#include "interfaces/TownScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "tests/interfaces/ScreensFixture.h"

namespace screens_test {
namespace {

using interfaces::Reward;

class WorldScreensTest : public ScreensTest
{
protected:
    // Every close is journalled, so that the order of a callback and the close shows.
    template <class T> T* Make(const std::string& name, const std::function<void(T&, Node*)>& data = {})
    {
        T* screen = MakeScreen<T>(name, data);
        // The name is captured by copy, since callers pass literals whose temporary string is gone
        // by the time the screen closes.
        screen->onClosed.Add([this, name](ui::UIScreen*) { journal.push_back(name + ".closed"); });
        return screen;
    }
    std::vector<std::string> journal;
};

TEST_F(WorldScreensTest, TreasureOkRunsTheCallbackBeforeTheCloseAndTheBackKeyIsIgnored)
{
    auto* treasure = Make<interfaces::TreasureScreen>("TreasureScreen", [&](interfaces::TreasureScreen& s, Node* n) {
        s.doneButton = Button(n, "Ok", Vector2(0.0f, -100.0f));
    });
    const Reward gold{Reward::Type::Gold, 300};
    treasure->Show(interfaces::TreasureScreen::CHEST, gold, nullptr, [&](interfaces::TreasureScreen*, const Reward& r) {
        journal.push_back("callback " + std::to_string(r.value));
    });
    Step();
    Escape();
    // Still empty after Escape: the back key neither closed the screen nor stood in for Ok by
    // running the callback.
    EXPECT_TRUE(journal.empty());
    Click(treasure->doneButton.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"callback 300", "TreasureScreen.closed"}));
    EXPECT_EQ(CaptionOf(treasure->doneButton.get()), "Ok");
}

TEST_F(WorldScreensTest, RewardOkRunsTheCallbackAndLeavesTheScreenUp)
{
    auto* reward = Make<interfaces::RewardScreen>("RewardScreen", [&](interfaces::RewardScreen& s, Node* n) {
        s.doneButton = Button(n, "Ok", Vector2(0.0f, -100.0f));
    });
    int runs = 0;
    reward->Show({Reward::Type::Map, 0}, nullptr, [&](interfaces::RewardScreen*, const Reward& r) {
        ++runs;
        EXPECT_EQ(r.type, Reward::Type::Map);
    });
    Step();
    Click(reward->doneButton.get());
    Escape();
    // Both the click and the back key have happened by now. One run and an empty journal mean that
    // neither closed the screen and that Escape did not count as a second Ok.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reward->show());
    EXPECT_TRUE(journal.empty());
}

// A barrack with a tag but a null creature, the case in which the recruit screen has to refuse to
// show.
class NoCreature : public interfaces::BarrackModel
{
public:
    std::string GetTag() override { return "Tavern"; }
    const gamedata::Creature* GetCreature() override { return nullptr; }
    int32_t GetCreatureAmount() override { return 0; }
};

TEST_F(WorldScreensTest, RecruitWithoutACreatureShowsNothing)
{
    auto* recruit = Make<interfaces::RecruitScreen>("RecruitScreen");
    NoCreature tavern;
    EXPECT_FALSE(recruit->Show(&tavern, nullptr, nullptr));
    EXPECT_FALSE(recruit->show());
}

TEST_F(WorldScreensTest, TheBackKeyClosesTheCreatureDialogAloneWhileItIsUp)
{
    // Made before the hero sheet, whose filling function stores this pointer. The order also gives
    // the numbers used in the state below: the dialog is 0 and the sheet 1.
    auto* dialog = Make<interfaces::CreatureDialog>("CreatureDialog");
    auto* hero = Make<interfaces::HeroScreen>("HeroScreen",
                                              [&](interfaces::HeroScreen& h, Node*) { h.creatureDialog = dialog; });
    // The dialog's state holds the sheet too.
    states->states[0].indexes = {1, 0};
    hero->Show(nullptr, {}, {}, {}, {});
    Step();
    gamedata::SquadInfo squad;
    dialog->Show(squad, [&](interfaces::CreatureDialog*) { journal.push_back("dialog callback"); }, {});
    Step();
    ASSERT_TRUE(hero->show());
    ASSERT_TRUE(dialog->show());
    Escape();
    // The whole journal is compared, so a HeroScreen entry would fail here: one Escape closes the
    // dialog and leaves the sheet beneath it alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog callback", "CreatureDialog.closed"}));
    // Showing the sheet again brings it up without the dialog, so the next Escape reaches the
    // sheet itself.
    hero->Show();
    Step();
    Escape();
    EXPECT_EQ(journal.back(), "HeroScreen.closed");
}

TEST_F(WorldScreensTest, SettingsReportOnlyThePlayersMoves)
{
    auto* settings = Make<interfaces::SettingsScreen>("SettingsScreen", [&](interfaces::SettingsScreen& s, Node* n) {
        for (auto* slider : {&s.soundsSlider, &s.speedSlider}) {
            Node* sn = Node::Create("Slider", n);
            // The node stays inactive until the knob and the range are set, so the slider becomes
            // active only with both in place.
            sn->SetActive(false);
            auto* knob = Node::Create("Knob", sn)->AddComponent<ui::UIElement>();
            auto* sl = sn->AddComponent<ui::UISlider>();
            sl->slider = knob;
            sl->minValue = 0;
            sl->maxValue = 2;
            sn->SetActive(true);
            *slider = sl;
        }
    });
    Step();
    std::vector<int> sounds, speeds;
    settings->Show(
        2, 1, [&](int32_t v) { sounds.push_back(v); }, [&](int32_t v) { speeds.push_back(v); });
    // The starting values 2 and 1 have reached the sliders without being reported, so opening the
    // screen does not look like a change made by the player.
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(settings->soundsSlider->currentValue, 2);
    // With true as its second argument SetValue reports the change, as a player's move would, and
    // each list receives just its own slider's value.
    settings->soundsSlider->SetValue(0, true);
    settings->speedSlider->SetValue(2, true);
    EXPECT_EQ(sounds, std::vector<int>{0});
    EXPECT_EQ(speeds, std::vector<int>{2});
}

TEST_F(WorldScreensTest, PromotionDonePassesTheFirstOfferAndTheBackKeyIsIgnored)
{
    auto* promotion =
        Make<interfaces::PromotionScreen>("PromotionScreen", [&](interfaces::PromotionScreen& s, Node* n) {
            s.doneButton = Button(n, "Done", Vector2(0.0f, -100.0f));
        });
    std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> offer(2);
    // The ids differ from the positions in the offer, so the result tells an id from an index.
    // Done without a choice passes 5, the id at position 0, and after SelectTab(1) it passes 2.
    offer[0].id = 5;
    offer[1].id = 2;
    std::vector<int> chosen;
    promotion->Show("Squire", offer, [&](interfaces::PromotionScreen*, int32_t id) { chosen.push_back(id); });
    Step();
    Escape();
    Click(promotion->doneButton.get());
    promotion->SelectTab(1);
    Click(promotion->doneButton.get());
    EXPECT_EQ(chosen, (std::vector<int>{5, 2}));
    // Two presses of Done and one Escape have left no closing here, so taking the screen down is
    // not part of Done.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(CaptionOf(promotion->doneButton.get()), "Done");
}

// The screens that stay through the back key, beside some that close on it by the inherited rule.
TEST_F(WorldScreensTest, BackKeyPerScreen)
{
    struct Case
    {
        ui::UIScreen* screen;
        bool closes;
    };
    const std::vector<Case> cases = {
        {Make<interfaces::CastleScreen>("CastleScreen"), false},
        {Make<interfaces::BattleScreen>("BattleScreen"), false},
        {Make<interfaces::PlayerBattleScreen>("PlayerBattleScreen"), false},
        {Make<interfaces::ControlBar>("ControlBar"), true},
        {Make<interfaces::QuestScreen>("QuestScreen"), true},
        {Make<interfaces::PointerScreen>("PointerScreen"), true},
        {Make<interfaces::WorldMapScreen>("WorldMapScreen"), true},
        {Make<interfaces::TownScreen>("TownScreen"), true},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen->node()->name());
        // The cases share one journal, so it is emptied before each and the count belongs to this
        // screen alone. A screen left up by the case before must not add a closing when the next
        // one is shown.
        journal.clear();
        c.screen->Show();
        Step();
        Escape();
        EXPECT_EQ(journal.size(), c.closes ? 1u : 0u);
    }
}

} // namespace
} // namespace screens_test
