/*
 * Drives the hero sheet, its dialogs and the other full screens of the world HUD with injected
 * mouse and key input or direct calls, and checks what they show and report. The fixture builds
 * the interface and one hero's record, which a provider reads through the rules tables. ShowSheet
 * opens the sheet with callbacks that only append strings to reports, so a gesture is checked as
 * text and the callbacks leave the record as it was. Click and Drag step the engine after each
 * injected event, giving each a frame of its own. Expected values that depend on the tables are
 * mostly asked of the provider.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/ItemsManager.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "screens/ScreensBuilder.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

namespace {

using gamedata::Artifact;
using gamedata::PlayerBonus;
using platform::Node;
using platform::Vector2;
using platform::Vector3;
using Kind = gamedata::Creature::Kind;

// The screens as the world HUD holds them, built by the game's own builder, over a hero read through the game's
// tables. No localiser runs, so every text shows its tag.
class HeroScreensTest : public testing_support::EngineTest
{
protected:
    // The id ties the test's own artifact to its entry in the player's inventory, so the same
    // constant is used in both places.
    static constexpr int32_t kTrinket = 50;

    void SetUp() override
    {
        EngineTest::SetUp();
        // The tables are loaded only when none are current, so a fixture that finds them already
        // loaded reuses them. A failed load is fatal here, and the test body is then not run.
        if (!gamedata::RulesTables::current()) {
            const platform::LoadResult loaded = gamedata::RulesTables::Load();
            ASSERT_TRUE(loaded.ok()) << loaded.ToString();
        }
        screens::ScreensBuilder b;
        b.MakeInterface();
        hud = b.MakeHud();
        hero = hud->heroScreen.get();
        ASSERT_NE(hero, nullptr);

        // The order matters from here on: the trinket joins the items and the player's record is
        // stored before the provider is initialised over the resources.
        const gamedata::RulesTables* tables = gamedata::RulesTables::current();
        Node* root = tables->BuildScenarioResources();
        resources = root->GetComponent<gamedata::ScenarioResources>();
        // An artifact that fits no slot, with a rise, a fall and a zero.
        auto trinket = std::make_shared<Artifact>();
        // The name shows up again in the bubble's header and in the drag cases, so changing it
        // means changing those expectations too.
        trinket->name = "Trinket";
        trinket->id = kTrinket;
        trinket->type = Artifact::Type::Other;
        // The three signs exercise the three ways a value is written: "+2", "0" and "-1".
        trinket->effects = {{PlayerBonus::Attack, 2}, {PlayerBonus::Morale, 0}, {PlayerBonus::Speed, -1}};
        root->GetComponent<gamedata::ItemsManager>()->artifacts.push_back(trinket);
        gamedata::ScenarioData::Player p(0);
        // Far enough past the level's threshold that the sheet shows the threshold in place of the
        // experience.
        p.exp = 99999;
        p.level = 3;
        p.score = 4321;
        p.squads = {
            {Kind::Paladin, 12}, {Kind::Archer, 48}, {Kind::Griffin, 0}, {Kind::Pikeman, 60}, {Kind::Peasant, 0}};
        // Each pair is a skill id and its level, and -1 marks an empty place. The sheet is
        // expected to show the first two as AttackSkill, Expert and SpeedSkill, Advanced, and to
        // switch the other two buttons off.
        p.skills = {{0, 2}, {8, 1}, {-1, 0}, {-1, 0}};
        // Inventory, in order: helm, sword, mail, boots, trinket, then seven more for a second page.
        p.artifacts = {0, 8, 4, 13, kTrinket, 2, 3, 6, 7, 10, 11, 12, 1, 5, 9};
        // One id for each equipment slot, with -1 for an empty one. The worn ids 1, 5 and 9 also
        // close the artifacts list above, and the count of five and seven given there leaves them
        // out.
        p.equipments = {1, -1, 5, 9, -1};
        // Six scrolls make five packs, because the two scrolls with id 0 share one.
        p.scrolls = {0, 0, 2, 3, 4, 6};
        resources->scenarioData.player = p;
        provider = root->AddComponent<gamedata::PlayerDataProvider>();
        provider->playerProgressSystem = tables->progress;
        provider->Init(resources);
        Step();
    }

    // Selects the tab before opening, then steps once so that the sheet is laid out before a test
    // clicks on it. The callbacks write one line for each event: moving squad 0 to slot 4 gives
    // "units 0 4", and equipping the sword in slot 3 gives "equip Longsword 3". A null artifact
    // would be written as "none".
    void ShowSheet(int32_t tab)
    {
        hero->SetSelectedTab(tab);
        hero->Show(
            provider, [this](interfaces::HeroScreen*, int32_t from, int32_t to) { Report("units", from, to); },
            [this](interfaces::HeroScreen*, std::shared_ptr<const Artifact> a, int32_t slot) {
                Report("equip " + (a ? a->name : std::string("none")), slot);
            },
            [this](interfaces::HeroScreen*, int32_t slot) { Report("unequip", slot); },
            [this](interfaces::HeroScreen*, int32_t slot) { Report("dismiss", slot); });
        Step();
    }
    // The default of -100 stands for no second number, so that value itself can't be reported as
    // b. Report("dismiss", 1) gives "dismiss 1", while Report("units", 0, 4) gives "units 0 4".
    void Report(const std::string& what, int32_t a, int32_t b = -100)
    {
        reports.push_back(what + " " + std::to_string(a) + (b == -100 ? "" : " " + std::to_string(b)));
    }

    static Vector2 XY(const ui::UIElement* e) { return Vector2(e->position().x, e->position().y); }
    // Moves a world position to the screen coordinates that the injected mouse uses. The world's
    // origin lands on 568, 320, so world 100, -140 becomes 668, 180.
    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(568.0f, 320.0f); }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            platform::Engine::Step();
    }
    // Press and release go into separate frames, so the interface sees a full tap: down in one
    // step, up in the next.
    void Click(Vector2 at)
    {
        platform::InputInjection::MouseDown(0, ScreenOf(at));
        Step();
        platform::InputInjection::MouseUp(0, ScreenOf(at));
        Step();
    }
    // Press on from, leave it, then move to and release on to.
    void Drag(Vector2 from, Vector2 to)
    {
        platform::InputInjection::MouseDown(0, ScreenOf(from));
        Step();
        // Stopping halfway gives the drag a frame off the slot it began on before it reaches the
        // target. From 0, 0 to 100, 40 the halfway point is 50, 20, and both moves carry a delta
        // of 50, 20, which add up to the whole way.
        const Vector2 away = from + (to - from) * 0.5f;
        platform::InputInjection::MouseHeld(0, ScreenOf(away), away - from);
        Step();
        platform::InputInjection::MouseHeld(0, ScreenOf(to), to - away);
        Step();
        platform::InputInjection::MouseUp(0, ScreenOf(to));
        Step();
    }

    // The index isn't checked, so i must be between 0 and the panel's slot count less one.
    ui::UIDraggableSlot* Slot(const platform::Ref<ui::UIDraggablePanel>& panel, int i)
    {
        return panel->slots[static_cast<size_t>(i)].get();
    }
    static std::string Value(const platform::Ref<ui::UIParamField>& f) { return f->valueLabel->text(); }
    static std::string Title(const platform::Ref<ui::UIParamField>& f) { return f->titleLabel->text(); }

    // These raw pointers are filled in by SetUp and are not deleted here. resources and provider
    // are components of the node that holds the scenario, and hero is the screen held by hud.
    interfaces::HUD* hud = nullptr;
    interfaces::HeroScreen* hero = nullptr;
    gamedata::ScenarioResources* resources = nullptr;
    gamedata::PlayerDataProvider* provider = nullptr;
    // Grows over the whole test, so a test that checks several gestures clears it between them.
    std::vector<std::string> reports;
};

TEST_F(HeroScreensTest, TheSheetFillsEverySectionFromTheRecord)
{
    ShowSheet(0);
    ASSERT_TRUE(hero->show());
    EXPECT_EQ(hero->headerText->text(), "Hero");
    EXPECT_EQ(hero->heroTitleText->text(), "Baronet");
    EXPECT_EQ(hero->heroIconIndicator->state, 0);
    // Experience past the next threshold shows the threshold on both sides.
    const std::string next = std::to_string(provider->GetPlayerNextLevelExp());
    struct Row
    {
        // A reference to the screen's own field, so a row is valid only while the bar it points
        // into exists.
        const platform::Ref<ui::UIParamField>& field;
        std::string title, value;
    };
    const interfaces::HeroInfoBar& info = *hero->infoBar;
    // The experience is written as two numbers with a backslash between them; with a threshold of
    // 2000 it would read "2000\2000". Income always gets a plus and the army's cost a minus, while
    // the stats go through the bar's own formatter.
    const Row rows[] = {
        {info.expParam, "Exp:", next + "\\" + next},
        {info.scoreParam, "Score:", "4321"},
        {info.incomeParam, "Income:", "+" + std::to_string(provider->GetPlayerIncome())},
        {info.expensesParam, "Army:", "-" + std::to_string(provider->GetPlayerArmyExpenses())},
        {hero->statsBar->attackParam,
         "Attack:", interfaces::HeroStatsBar::GetTextParam(provider->GetPlayerStats().attack)},
        {hero->statsBar->defenceParam,
         "Defense:", interfaces::HeroStatsBar::GetTextParam(provider->GetPlayerStats().defence)},
        {hero->statsBar->speedParam,
         "Speed:", interfaces::HeroStatsBar::GetTextParam(provider->GetPlayerStats().speed)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(Title(r.field), r.title);
        EXPECT_EQ(Value(r.field), r.value);
    }
    // Two skills: their names and levels; the other buttons are off.
    ASSERT_EQ(hero->skillButtons.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> skills = {{"AttackSkill", "Expert"},
                                                                     {"SpeedSkill", "Advanced"}};
    for (size_t k = 0; k < hero->skillButtons.size(); ++k) {
        SCOPED_TRACE(k);
        ui::UIButton* b = hero->skillButtons[k].get();
        // Buttons 0 and 1 carry the two skills; 2 and 3 must be off. The look is read only for
        // buttons that are on.
        EXPECT_EQ(b->disable(), k >= skills.size());
        if (k < skills.size()) {
            auto* look = dynamic_cast<ui::UISkillButtonView*>(b->view.get());
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->titleText->text(), skills[k].first);
            EXPECT_EQ(look->levelText->text(), skills[k].second);
        }
    }
    // The army: empty squads leave their slot off.
    const std::vector<std::string> amounts = {"12", "48", "", "60", ""};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ui::UIDraggableSlot* s = Slot(hero->unitsPanel, i);
        EXPECT_EQ(s->disable(), amounts[static_cast<size_t>(i)].empty());
        if (!amounts[static_cast<size_t>(i)].empty()) {
            EXPECT_EQ(dynamic_cast<ui::UIUnitSlotButtonView*>(s->view.get())->textView->text(),
                      amounts[static_cast<size_t>(i)]);
        }
    }
    // Equipment: the crown, nothing, the scale, the shield, nothing.
    const bool worn[] = {true, false, true, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Slot(hero->equipmentPanel, i)->disable(), !worn[i]) << i;
    EXPECT_EQ(hero->equipmentsScheme(), gamedata::ScenarioData::Player::EquipmentsScheme);
}

// Sets the values on the bar directly, without opening the sheet, so the expected texts depend
// only on the numbers given here.
TEST_F(HeroScreensTest, StatsAreSignedAndColouredBySign)
{
    interfaces::HeroStatsBar& bar = *hero->statsBar;
    ASSERT_TRUE(bar.dynamicColor);
    gamedata::PlayerDataProvider::PlayerStats stats;
    stats.attack = 3;
    stats.defence = -1;
    // Zero is neither a gain nor a loss: it gets no sign and the default colour.
    stats.power = 0;
    bar.SetValues(stats);
    struct Case
    {
        const platform::Ref<ui::UIParamField>& field;
        const char* text;
        platform::Color color;
    };
    const Case cases[] = {{bar.attackParam, "+3", bar.positiveColor},
                          {bar.defenceParam, "-1", bar.negativeColor},
                          {bar.powerParam, "0", bar.defaultColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Value(c.field), c.text);
        EXPECT_EQ(c.field->valueLabel->color(), c.color);
    }
    // Without the dynamic colour the colours stay as they are.
    bar.dynamicColor = false;
    // White serves as a marker. With the dynamic colour still on, -4 would repaint the label in
    // negativeColor; here the text must change and the colour must not.
    bar.attackParam->valueLabel->SetColor(platform::Color::White());
    stats.attack = -4;
    bar.SetValues(stats);
    EXPECT_EQ(Value(bar.attackParam), "-4");
    EXPECT_EQ(bar.attackParam->valueLabel->color(), platform::Color::White());
}

// Pages through the inventory by button, by a direct page request and by shortening the list. In
// each case the page must stay within the list and the arrows must be off where there is nowhere
// to go.
TEST_F(HeroScreensTest, InventoryAndScrollPagesClampAndDisableWhatIsPast)
{
    ShowSheet(1);
    const auto perPage = static_cast<int32_t>(hero->inventoryPanel->slots.size());
    const auto inventory = provider->GetPlayerInventory();
    // The paging checks need a second page, so a record that fits on one stops the test here.
    ASSERT_GT(static_cast<int32_t>(inventory.size()), perPage) << "the record fills more than a page";
    EXPECT_EQ(hero->invintoryPagesCount(), 2);
    EXPECT_TRUE(hero->leftInventoryButton->disable());
    EXPECT_FALSE(hero->rightInventoryButton->disable());
    Click(XY(hero->rightInventoryButton.get()));
    EXPECT_EQ(hero->selectedInvintoryPage(), 1);
    EXPECT_FALSE(hero->leftInventoryButton->disable());
    EXPECT_TRUE(hero->rightInventoryButton->disable());
    // The number of artifacts left for the second page. With twelve artifacts and eight slots, for
    // example, it is 4: slots 0 to 3 are filled and 4 to 7 are off.
    const auto onSecond = static_cast<int32_t>(inventory.size()) - perPage;
    for (int32_t s = 0; s < perPage; ++s) {
        EXPECT_EQ(Slot(hero->inventoryPanel, s)->disable(), s >= onSecond) << s;
        // GetInventoryArtifact takes a slot on the page shown, not an index into the whole
        // inventory, so slot s on the second page is artifact perPage + s. An empty slot gives
        // null.
        EXPECT_EQ(hero->GetInventoryArtifact(s), s < onSecond ? inventory[static_cast<size_t>(perPage + s)] : nullptr);
    }
    // Past the last page clamps; a shorter list pulls the page back.
    hero->SelectedInventoryPage(7);
    EXPECT_EQ(hero->selectedInvintoryPage(), 1);
    // Two artifacts fit on page 0, so page 1 no longer exists and the selection has to move back
    // by itself.
    hero->UpdateInventoryInfo({inventory[0], inventory[1]});
    EXPECT_EQ(hero->selectedInvintoryPage(), 0);
    EXPECT_EQ(hero->invintoryPagesCount(), 1);
    EXPECT_TRUE(hero->rightInventoryButton->disable());
    // Slot 2 is the first one past the two artifacts. Both it and a negative slot must give null
    // rather than read outside the list.
    EXPECT_EQ(hero->GetInventoryArtifact(2), nullptr);
    EXPECT_EQ(hero->GetInventoryArtifact(-1), nullptr);

    // Scrolls: five packs on a page of eight; the page persists between openings.
    const auto packs = provider->GetPlayerScrollsPacks();
    ASSERT_EQ(packs.size(), 5u);
    for (size_t b = 0; b < hero->scrollButtons.size(); ++b)
        EXPECT_EQ(hero->scrollButtons[b]->disable(), b >= packs.size()) << b;
    EXPECT_EQ(hero->scrollsPagesCount(), 1);
    EXPECT_TRUE(hero->leftScrollsButton->disable());
    EXPECT_TRUE(hero->rightScrollsButton->disable());
    hero->Close();
    Step();
    // Opens again with the tab the sheet itself remembers, so the check fails if closing resets it
    // to 0.
    ShowSheet(hero->selectedTab());
    EXPECT_EQ(hero->selectedTab(), 1);
    EXPECT_TRUE(hero->subLayerController->subLayers[1]->show());
    EXPECT_FALSE(hero->subLayerController->subLayers[0]->show());
}

// Dragging an artifact from the inventory highlights and targets the equipment slots of its type.
TEST_F(HeroScreensTest, AnArtifactTargetsTheEquipmentSlotsOfItsType)
{
    ShowSheet(1);
    struct Case
    {
        int32_t inventorySlot;
        const char* name;
        std::vector<int32_t> slots;
    };
    // The slots are the equipment slots that fit the artifact: a sword may go in either hand, 1 or
    // 3, and the trinket, of type Other, fits none.
    const std::vector<Case> cases = {{0, "IronHelm", {0}},
                                     {1, "Longsword", {1, 3}},
                                     {2, "ChainMail", {2}},
                                     {3, "TravellersBoots", {4}},
                                     {4, "Trinket", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(hero->GetInventoryArtifact(c.inventorySlot)->name, c.name);
        ui::UIDraggableSlot* from = Slot(hero->inventoryPanel, c.inventorySlot);
        const Vector2 start = XY(from);
        platform::InputInjection::MouseDown(0, ScreenOf(start));
        Step();
        // Moving 70 units down takes the pointer off the slot, which turns the press into a drag.
        // The release happens at the same point, away from any equipment slot, so nothing is
        // dropped.
        const Vector2 away = start + Vector2(0.0f, -70.0f);
        platform::InputInjection::MouseHeld(0, ScreenOf(away), away - start);
        Step();
        // Targets are matched to equipment slots by pointer and written as slot indices, in the
        // order the panel lists them, so for the sword the order 1, 3 is checked too.
        std::vector<int32_t> targets;
        for (const auto& t : hero->inventoryPanel->targets)
            for (int i = 0; i < 5; ++i)
                if (t.get() == Slot(hero->equipmentPanel, i))
                    targets.push_back(i);
        EXPECT_EQ(targets, c.slots);
        for (int i = 0; i < 5; ++i) {
            auto* look = dynamic_cast<ui::UIItemSlotButtonView*>(Slot(hero->equipmentPanel, i)->view.get());
            const bool lit = std::find(c.slots.begin(), c.slots.end(), i) != c.slots.end();
            // State 1 is the highlighted background and 0 the plain one. Slots of another type
            // must stay at 0 during the drag.
            EXPECT_EQ(look->background->state, lit ? 1 : 0) << "slot " << i;
        }
        platform::InputInjection::MouseUp(0, ScreenOf(away));
        Step();
        // Letting go clears the marks and the targets.
        EXPECT_TRUE(hero->inventoryPanel->targets.empty());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(
                dynamic_cast<ui::UIItemSlotButtonView*>(Slot(hero->equipmentPanel, i)->view.get())->background->state,
                0);
    }
    // None of the five drags ended on a target, so no callback may have run.
    EXPECT_TRUE(reports.empty());
}

// A drop reports the equipment slot's own index, not its place among the targets; the other drags report their
// slots.
TEST_F(HeroScreensTest, DropsReportTheSlotsTheyConnect)
{
    ShowSheet(1);
    struct Case
    {
        const char* what;
        platform::Ref<ui::UIDraggablePanel> fromPanel;
        int from;
        platform::Ref<ui::UIDraggablePanel> toPanel;
        int to;
        std::string report;
    };
    // For the sword the targets are slots 1 and 3, so the second hand is the target at place 1 but
    // must be reported as 3. An empty report means the drop is refused. The callbacks don't change
    // the record, so the sword and the helm are still in their slots for each case.
    const std::vector<Case> cases = {
        {"sword on the second hand", hero->inventoryPanel, 1, hero->equipmentPanel, 3, "equip Longsword 3"},
        {"sword on the first hand", hero->inventoryPanel, 1, hero->equipmentPanel, 1, "equip Longsword 1"},
        {"helm on a hand", hero->inventoryPanel, 0, hero->equipmentPanel, 1, ""},
        {"trinket anywhere", hero->inventoryPanel, 4, hero->equipmentPanel, 0, ""},
        {"shield taken off", hero->equipmentPanel, 3, hero->inventoryPanel, 7, "unequip 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        Drag(XY(Slot(c.fromPanel, c.from)), XY(Slot(c.toPanel, c.to)));
        EXPECT_EQ(reports, c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
    }
    // The squads are on another tab, so it is selected and stepped before the drag begins. Slot 4
    // is empty, and moving a squad there is reported like any other move.
    hero->SetSelectedTab(0);
    Step();
    reports.clear();
    Drag(XY(Slot(hero->unitsPanel, 0)), XY(Slot(hero->unitsPanel, 4)));
    EXPECT_EQ(reports, std::vector<std::string>{"units 0 4"});
}

// Checks the dialog's contents and its Dismiss button for a squad among several, then for the last
// squad left.
TEST_F(HeroScreensTest, ATapOnASquadOpensItsDialogWhoseDismissReportsTheSlot)
{
    ShowSheet(0);
    interfaces::CreatureDialog* dialog = hero->creatureDialog.get();
    Click(XY(Slot(hero->unitsPanel, 1)));
    ASSERT_TRUE(dialog->show());
    EXPECT_TRUE(hero->show()) << "the dialog stands over the sheet";
    EXPECT_EQ(dialog->countText->text(), "48");
    EXPECT_EQ(Title(dialog->hitpointsParam), "Hitpoints:");
    // The damage reads as the lowest and highest values joined by a dash, so 2 and 3 would give
    // "2-3". They come from the provider to follow the tables.
    EXPECT_EQ(Value(dialog->damageParam), std::to_string(provider->GetSquadInfo(1)->minDamage) + "-" +
                                              std::to_string(provider->GetSquadInfo(1)->maxDamage));
    EXPECT_EQ(dialog->abilitiesText->text(), "RangedAttack");
    EXPECT_FALSE(dialog->dismissButton->disable());
    Click(XY(dialog->dismissButton.get()));
    // Dismissing reports the squad's slot and closes the dialog, but the sheet stays open beneath
    // it.
    EXPECT_EQ(reports, std::vector<std::string>{"dismiss 1"});
    EXPECT_TRUE(hero->show());
    EXPECT_FALSE(dialog->show());

    // With one squad left Dismiss is off.
    auto& squads = resources->scenarioData.player.squads;
    // Starts at 1 to leave only the squad in slot 0. The amounts are changed in the record behind
    // the provider, and the sheet shows them only after UpdateUnitsInfo below.
    for (size_t i = 1; i < squads.size(); ++i)
        squads[i].amount = 0;
    hero->UpdateUnitsInfo(provider->GetPlayerSquads());
    Click(XY(Slot(hero->unitsPanel, 0)));
    ASSERT_TRUE(dialog->show());
    // The last squad can't be dismissed, so the button is off.
    EXPECT_TRUE(dialog->dismissButton->disable());
    EXPECT_EQ(Value(dialog->moraleParam), "High");
    EXPECT_EQ(dialog->moraleParam->valueLabel->color(), dialog->positiveColor);
}

// Uses the trinket because its effects cover a rise, a zero and a fall, then checks what hides the
// bubble.
TEST_F(HeroScreensTest, AnArtifactsBubbleListsItsEffectsSignedAndColoured)
{
    ShowSheet(1);
    Click(XY(Slot(hero->inventoryPanel, 4)));
    interfaces::HeroInfoDialog& bubble = *hero->infoDialog;
    ASSERT_FALSE(bubble.hidden);
    EXPECT_EQ(bubble.contentView->state, interfaces::HeroInfoDialog::PARAMS_TYPE);
    EXPECT_EQ(bubble.headerText->text(), "Trinket");
    struct Row
    {
        const char* title;
        const char* value;
        platform::Color color;
    };
    // Colours differ from those of the stats bar in one case: here a zero takes the negative
    // colour, not the default one.
    const Row rows[] = {{"Attack:", "+2", hero->statsBar->positiveColor},
                        {"Morale:", "0", hero->statsBar->negativeColor},
                        {"Speed:", "-1", hero->statsBar->negativeColor}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].title);
        const platform::Ref<ui::UIParamField>& f = bubble.paramsBar->paramsFields[i];
        EXPECT_TRUE(f->show());
        EXPECT_EQ(Title(f), rows[i].title);
        EXPECT_EQ(Value(f), rows[i].value);
        EXPECT_EQ(f->valueLabel->color(), rows[i].color);
    }
    // The trinket has three effects, so the fourth row must be hidden and the height below counts
    // three rows. With a header of 40 and rows of 20, for example, the bubble would be 100 high.
    EXPECT_FALSE(bubble.paramsBar->paramsFields[3]->show());
    EXPECT_TRUE(bubble.view->show());
    EXPECT_TRUE(bubble.pointerView->show());
    EXPECT_EQ(bubble.dialogSize().y, bubble.headerHeight + bubble.layouts[0].height * 3.0f);
    // A touch that begins inside the tabs' content hides it; a tab change does too.
    Click(XY(hero->subLayerController.get()) + Vector2(100.0f, -140.0f));
    EXPECT_TRUE(bubble.hidden);
    // Shows the bubble again with another artifact, so that the tab change below has something to
    // hide.
    Click(XY(Slot(hero->equipmentPanel, 0)));
    EXPECT_FALSE(bubble.hidden);
    EXPECT_EQ(bubble.headerText->text(), "CrownOfCommand");
    hero->SetSelectedTab(2);
    EXPECT_TRUE(bubble.hidden);
}

// The bubble keeps to its area and hangs on the side of the point away from the nearer edge; its pointer points
// back at the point.
TEST_F(HeroScreensTest, TheBubbleStaysInItsAreaAndPointsAtTheSpot)
{
    ShowSheet(0);
    interfaces::HeroInfoDialog& d = *hero->infoDialog;
    d.Show(Vector3(0.0f), "Text");
    // Taken once after Show, since the size depends on the contents and these stay the same for
    // all the points.
    const Vector2 size = d.dialogSize();
    struct Case
    {
        Vector2 point;
        // The pointer's scale, 1 or -1 on each axis, also tells the side the bubble hangs on:
        // scaleY of -1 means below the point, 1 above it.
        float scaleX, scaleY;
    };
    // Only 5 units inside the area's border, so a bubble wider than 10 can't be centred there and
    // has to be held back.
    const float edge = d.dialogArea.x / 2.0f - 5.0f;
    // The signs are opposite to the point's: right of the middle gives -1 across, and above it
    // gives -1 along y. The last case shows that a y of exactly 0 counts as the upper half.
    const Case cases[] = {{{100.0f, 100.0f}, -1.0f, -1.0f},
                          {{-100.0f, 100.0f}, 1.0f, -1.0f},
                          {{100.0f, -100.0f}, -1.0f, 1.0f},
                          {{-edge, -100.0f}, 1.0f, 1.0f},
                          {{edge, 0.0f}, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        // The cases are in the dialog's own coordinates, while SetLocation takes a world position.
        d.SetLocation(d.node()->TransformPoint(Vector3(c.point, 0.0f)));
        const Vector3 bubble = d.view->localPosition();
        const Vector3 pointer = d.pointerView->localPosition();
        // A negative scale mirrors the pointer's picture, so one picture serves all four
        // directions.
        EXPECT_EQ(d.pointerView->scale(), Vector3(c.scaleX, c.scaleY, 1.0f));
        // Inside the area across, off the point by the offset along y.
        EXPECT_LE(bubble.x + size.x / 2.0f, d.dialogArea.x / 2.0f + 0.01f);
        // The small tolerance on both borders allows for float rounding when the bubble is pushed
        // right against them.
        EXPECT_GE(bubble.x - size.x / 2.0f, -d.dialogArea.x / 2.0f - 0.01f);
        // For a point at y 100 with a bubble 60 high and an offset of 10, the centre is at 100 -
        // (30 + 10) = 60, below the point.
        EXPECT_FLOAT_EQ(bubble.y, c.point.y + c.scaleY * (size.y / 2.0f + d.offset.y));
        // The pointer stands where the point is across, less its own offset, on the edge nearer the point.
        EXPECT_FLOAT_EQ(bubble.x + pointer.x, c.point.x + c.scaleX * d.pointerOffset.x);
        // With scaleY of -1 the result is positive, so the pointer is at the bubble's top edge,
        // which faces a point above it.
        EXPECT_FLOAT_EQ(pointer.y, -c.scaleY * (size.y / 2.0f + d.pointerOffset.y));
    }
}

TEST_F(HeroScreensTest, AScrollsBubblePointsBelowTheFirstHalfOfTheRowAndAboveTheRest)
{
    ShowSheet(2);
    const auto count = static_cast<int>(hero->scrollButtons.size());
    interfaces::HeroInfoDialog& d = *hero->infoDialog;
    ASSERT_EQ(count, 8);
    // Buttons 3 and 4 lie on either side of the middle of the eight, where the direction changes.
    // Button 4 is also the last one with a scroll pack.
    for (int k : {0, 3, 4}) {
        SCOPED_TRACE(k);
        ui::UIButton* b = hero->scrollButtons[static_cast<size_t>(k)].get();
        Click(XY(b));
        ASSERT_FALSE(d.hidden);
        EXPECT_EQ(d.contentView->state, interfaces::HeroInfoDialog::DESCRIPTION_TYPE);
        EXPECT_EQ(d.descriptionText->text(),
                  provider->GetPlayerScrollsPacks()[static_cast<size_t>(k)].magicScroll->description());
        // The spot the bubble answers is the button moved 24 units down in the first half, up in the second.
        const float dy =
            k < count / 2 ? -interfaces::HeroScreen::SCROLL_INFO_OFFSET : interfaces::HeroScreen::SCROLL_INFO_OFFSET;
        // The button's position is in the world and the bubble's in the dialog, so the shifted
        // spot is converted before the two are compared.
        const Vector3 spot = d.node()->InverseTransformPoint(b->position() + Vector3(0.0f, dy, 0.0f));
        // The same rule as for any other spot: at y 0 or higher the bubble hangs below it,
        // otherwise above.
        const float sign = spot.y >= 0.0f ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(d.view->localPosition().y, spot.y + sign * (d.dialogSize().y / 2.0f + d.offset.y));
    }
}

TEST_F(HeroScreensTest, ASkillsBubbleShowsItsDescription)
{
    ShowSheet(0);
    Click(XY(hero->skillButtons[1].get()));
    EXPECT_FALSE(hero->infoDialog->hidden);
    EXPECT_EQ(hero->infoDialog->descriptionText->text(), "SpeedDescription");
    // Off buttons take no touch, and a skill index past the list shows nothing new.
    hero->infoDialog->Hide();
    Click(XY(hero->skillButtons[3].get()));
    // The direct call goes past the switched-off button and checks the index itself: 3 is beyond
    // the hero's two skills.
    hero->ShowSkillInfo(Vector3(0.0f), 3);
    EXPECT_TRUE(hero->infoDialog->hidden);
}

// The row of offered skills is centred on its location; one tab stands on it, two straddle it, three put the
// middle one there.
TEST_F(HeroScreensTest, PromotionTabsAreCentredAndDoneReportsTheChoice)
{
    interfaces::PromotionScreen* promotion = hud->promotionScreen.get();
    ASSERT_GE(promotion->tabs.size(), 3u);
    const Vector3 c = promotion->elementsLocation;
    // The step from one tab to the next, so the whole row is shifted by half a step for an even
    // count.
    const Vector3 o = promotion->elementsOffset;
    struct Case
    {
        int n;
        std::vector<Vector3> at;
    };
    // Tab i of n stands at c + (i - (n - 1) / 2) * o. For three tabs the factors are -1, 0 and 1,
    // and for two they are -0.5 and 0.5.
    const std::vector<Case> cases = {{1, {c}}, {2, {c - o / 2.0f, c + o / 2.0f}}, {3, {c - o, c, c + o}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> offer(static_cast<size_t>(k.n));
        for (int i = 0; i < k.n; ++i)
            offer[static_cast<size_t>(i)].id = 10 + i;
        std::vector<int32_t> chosen;
        promotion->Show("Squire", offer, [&](interfaces::PromotionScreen*, int32_t id) { chosen.push_back(id); });
        Step();
        for (size_t i = 0; i < promotion->tabs.size(); ++i) {
            ui::UITabButton* t = promotion->tabs[i].get();
            EXPECT_EQ(t->disable(), static_cast<int>(i) >= k.n) << i;
            if (static_cast<int>(i) < k.n) {
                EXPECT_EQ(t->localPosition(), k.at[i]) << i;
            }
            // The first tab is selected at each opening, even if another one was chosen in the
            // case before.
            EXPECT_EQ(t->selected(), i == 0) << i;
        }
        // The first Done reports the tab selected at opening, the second the last tab after a
        // click on it. With three skills the list is 10, 12; with one it is 10, 10.
        Click(XY(promotion->doneButton.get()));
        Click(XY(promotion->tabs[static_cast<size_t>(k.n - 1)].get()));
        Click(XY(promotion->doneButton.get()));
        EXPECT_EQ(chosen, (std::vector<int32_t>{10, 10 + k.n - 1}));
        EXPECT_TRUE(promotion->show()) << "the player controller closes it";
    }
    EXPECT_EQ(promotion->dialogText->text(), "PromotionDialog");
}

// Nothing offered: Done completes the promotion without a skill instead of reading past the offer.
TEST_F(HeroScreensTest, APromotionWithNothingOfferedCompletesWithoutASkill)
{
    interfaces::PromotionScreen* promotion = hud->promotionScreen.get();
    std::vector<int32_t> chosen;
    promotion->Show("Squire", {}, [&](interfaces::PromotionScreen*, int32_t id) { chosen.push_back(id); });
    Step();
    // With an empty offer none of the tabs may be on, yet Done must still work, or the player
    // could not leave the screen.
    for (const auto& t : promotion->tabs)
        EXPECT_TRUE(t->disable());
    Click(XY(promotion->doneButton.get()));
    EXPECT_EQ(chosen, std::vector<int32_t>{interfaces::PromotionScreen::NO_SKILL});
}

// Opens each screen and presses the back key over it. The callbacks are null where the screen
// takes them, since only its visibility matters here.
TEST_F(HeroScreensTest, TheBackKeyClosesTheFullScreensButNotThePromotion)
{
    struct Case
    {
        ui::UIScreen* screen;
        std::function<void()> show;
        // False only for the promotion, which needs the player's answer through Done.
        bool closes;
    };
    const std::vector<Case> cases = {
        {hud->promotionScreen.get(), [this] { hud->promotionScreen->Show("Squire", {}, nullptr); }, false},
        {hud->settingsScreen.get(), [this] { hud->settingsScreen->Show(1, 1, nullptr, nullptr); }, true},
        {hud->worldMapScreen.get(), [this] { hud->worldMapScreen->Show(); }, true},
        {hud->artifactMapScreen.get(), [this] { hud->artifactMapScreen->Show(); }, true},
        {hero, [this] { ShowSheet(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen->node()->name());
        c.show();
        Step();
        // A screen that never opened would pass for a closed one below, so this has to hold first.
        ASSERT_TRUE(c.screen->show());
        // Press and release are two frames, as with a tap, and the result is read only after both.
        platform::InputFrame down;
        down.escapeDown = true;
        platform::InputInjection::Frame(down);
        Step();
        platform::InputFrame up;
        up.escapeUp = true;
        platform::InputInjection::Frame(up);
        Step();
        EXPECT_EQ(c.screen->show(), !c.closes);
        // Closing a full screen brings the HUD back.
        if (c.closes) {
            EXPECT_TRUE(hud->show());
        }
    }
}

// The full screens stand behind the bar, which keeps its touches; the promotion locks it until it closes.
TEST_F(HeroScreensTest, TheBarWorksBesideTheFullScreensAndIsLockedUnderThePromotion)
{
    interfaces::ControlBar* bar = hud->controlBar.get();
    int settingsClicks = 0;
    // Counts the touches that reach the bar's button, which tells a working bar from one that is
    // merely visible.
    bar->onSettingsButtonClicked.Add([&](interfaces::ControlBar*) { ++settingsClicks; });
    ShowSheet(0);
    ASSERT_TRUE(bar->show());
    Click(XY(bar->settingsButton.get()));
    EXPECT_EQ(settingsClicks, 1);
    hud->settingsScreen->Show(1, 1, nullptr, nullptr);
    Step();
    ASSERT_TRUE(bar->show());
    // The same button at the same place, now with the settings open: the second count shows that
    // the screen doesn't take the touch.
    Click(XY(bar->settingsButton.get()));
    EXPECT_EQ(settingsClicks, 2);

    hud->promotionScreen->Show("Squire", {}, nullptr);
    Step();
    EXPECT_TRUE(bar->show());
    // Under the promotion the bar can still be seen but takes no touches, so visible and disabled
    // are checked separately.
    EXPECT_TRUE(bar->disable());
    hud->promotionScreen->Close();
    Step();
    EXPECT_FALSE(bar->disable());
    EXPECT_TRUE(hud->show());
}

// Opening sets the sliders from the values given, and that must not come back through the
// callbacks as if the player had moved them.
TEST_F(HeroScreensTest, TheSettingsReportOnlyThePlayersTouchesAndLabelTheirPositions)
{
    interfaces::SettingsScreen* settings = hud->settingsScreen.get();
    std::vector<int32_t> sounds, speeds;
    // The first number is the sound position and the second the speed, each from 0 to 2 in the
    // order of the labels below.
    settings->Show(
        2, 0, [&](int32_t v) { sounds.push_back(v); }, [&](int32_t v) { speeds.push_back(v); });
    Step();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(settings->soundsSlider->currentValue, 2);
    EXPECT_EQ(settings->speedSlider->currentValue, 0);
    EXPECT_EQ(settings->headerText->text(), "Settings");
    const std::vector<std::string> soundLabels = {"SoundOff", "SoundSFX", "SoundOn"};
    const std::vector<std::string> speedLabels = {"NormalSpeed", "FastSpeed", "VeryFastSpeed"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(settings->soundsLabels->labels[i]->text(), soundLabels[i]);
        EXPECT_EQ(settings->speedsLabels->labels[i]->text(), speedLabels[i]);
    }
    // A touch at the left end of the sound slider sets it to off; at the middle of the speed slider, fast.
    ui::UISlider* sound = settings->soundsSlider.get();
    // The slider is centred on its position, so half its length to the left is its first stop. One
    // 200 long at x 0 is touched at -100.
    Click(XY(sound) - Vector2(sound->length / 2.0f, 0.0f));
    ui::UISlider* speed = settings->speedSlider.get();
    // A touch on the centre of three stops gives 1, a change from the 0 it opened with.
    Click(XY(speed));
    EXPECT_EQ(sounds, std::vector<int32_t>{0});
    EXPECT_EQ(speeds, std::vector<int32_t>{1});
    // A later opening replaces the callbacks and reports nothing.
    std::vector<int32_t> later;
    // The sound slider goes from 0 to 1 here, a real change that still must reach neither the new
    // callback nor the old one, whose list keeps its single entry.
    settings->Show(
        1, 1, [&](int32_t v) { later.push_back(v); }, nullptr);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(HeroScreensTest, TheWorldMapRendersItsPictureAtEachOpening)
{
    interfaces::WorldMapScreen* map = hud->worldMapScreen.get();
    int renders = 0;
    // Starts as true so that the check below fails unless the callback runs and finds the screen
    // hidden. Each render overwrites it, so the last opening is the one judged.
    bool shownAtRender = true;
    map->renderMiniMap = [&] {
        ++renders;
        shownAtRender = map->show();
    };
    map->Show();
    Step();
    // The map has to be closed in between, or it would still be showing at the second render.
    map->Close();
    Step();
    map->Show();
    EXPECT_EQ(renders, 2);
    EXPECT_FALSE(shownAtRender) << "the picture is made before the screen shows";
    EXPECT_EQ(map->headerText->text(), "WorldMap");
    EXPECT_EQ(hud->artifactMapScreen->headerText->text(), "ArtifactMap");
    // The world scene hands over the mini map's material.
    auto material = std::make_shared<platform::Material>("Unlit/Texture");
    map->SetMapMaterial(material);
    // Compares pointers: the map must draw with the very material it was given, so that what is
    // rendered into it appears on the screen.
    EXPECT_EQ(map->mapView->node()->GetComponent<platform::MeshRenderer>()->sharedMaterial(), material);
}

} // namespace
