// The world HUD's building and finds screens as the builder makes them, filled from small fake buildings and a hero
// over a four-creature catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Localizator.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ScreenIcons.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "screens/ScreensBuilder.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIPurchaseButtonView.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

namespace {

using gamedata::Creature;
using gamedata::Squad;
using Kind = gamedata::Creature::Kind;
using interfaces::Reward;
using platform::Vector2;
using platform::Vector3;

// A town whose answers are plain fields, so a test sets the state it needs before Show or
// UpdateInfo reads it. By default the port is free, the ship and the catapult cost 100 each and no
// scroll is for sale.
class FakeTown : public interfaces::TownModel
{
public:
    bool portFree = true;
    int32_t ship = 100;
    int32_t catapult = 100;
    std::shared_ptr<const gamedata::MagicScroll> scroll;
    std::string news = "News";
    std::string GetTag() override { return "Beckton"; }
    std::string GetNews() override { return news; }
    bool isPortFree() override { return portFree; }
    int32_t shipPrice() override { return ship; }
    int32_t catapultPrice() override { return catapult; }
    std::shared_ptr<const gamedata::MagicScroll> GetMagicScroll() override { return scroll; }
};

// Holds borrowed squad pointers, so the squads must outlive the screen's use of them. An entry may
// be null and the list may be shorter than the five slots on screen.
class FakeCastle : public interfaces::CastleModel
{
public:
    std::vector<const Squad*> squads;
    std::string GetTag() override { return "Capital"; }
    int32_t income() override { return 750; }
    std::vector<const Squad*> GetSquads() override { return squads; }
};

// The creature is borrowed from the catalogue and the amount can be changed while the screen is
// up, as a hire would change it.
class FakeBarrack : public interfaces::BarrackModel
{
public:
    const Creature* creature = nullptr;
    int32_t amount = 0;
    std::string GetTag() override { return "TavernHuman"; }
    const Creature* GetCreature() override { return creature; }
    int32_t GetCreatureAmount() override { return amount; }
};

// A quest is written as type, option, level. The option is the creature's kind or the scroll's id,
// and the level is how much is asked for: {Units, 1, 12} asks for twelve archers.
class FakeVillage : public interfaces::VillageModel
{
public:
    gamedata::QuestInfo quest;
    gamedata::QuestInfo GetQuestInfo() override { return quest; }
    std::string GetQuestTag() override { return "QuestGold"; }
};

// The index of a title is its direction, and an empty optional means that nothing lies that way.
class FakePointer : public interfaces::PointerModel
{
public:
    std::array<std::optional<std::string>, 4> titles;
    std::array<std::optional<std::string>, 4> GetDirectionTitles() override { return titles; }
};

// Gives each test a freshly built HUD and a hero with his catalogue. Tests write to the player's
// records through player() or to a fake building, show a screen from the HUD with that building
// and the provider, then read the widgets back. Input goes through injected mouse events, which
// need engine steps to take effect.
class BuildingScreensTest : public testing_support::EngineTest
{
protected:
    // The text table is registered before the builder runs, so it is there for whatever looks
    // texts up. The player comes after the HUD because the screens receive the provider as an
    // argument of Show and not while they are built.
    void SetUp() override
    {
        EngineTest::SetUp();
        // Two texts only: a table entry under the news text's words shows that the news is not looked up again.
        platform::Resources::RegisterTemplate("Localizator", [] {
            platform::Node* n = platform::Node::Create("LocalizatorResource");
            auto* l = n->AddComponent<foundation::Localizator>();
            auto data = std::make_shared<foundation::LocalizatorData>();
            // A key with no entry is shown as itself, which is why the tests expect raw keys such
            // as "HealDescription" or "TavernHuman". "Beckton" has an entry, so its translation
            // shows that a header does go through the table.
            data->categories = {
                {"Test",
                 false,
                 {{"News", false, {"The news tab", "Новости"}}, {"Beckton", false, {"Town of Beckton", "Бектон"}}}}};
            l->data = data;
            // The number is the position of the language's text in an entry: 0 takes "Town of
            // Beckton".
            l->languages = {{"English", 0}, {"Russian", 1}};
            return n;
        });
        screens::ScreensBuilder b;
        b.MakeInterface();
        hud = b.MakeHud();
        MakePlayer();
        Step(2);
    }
    void TearDown() override
    {
        // The template was registered through a static call, not on the fixture, so it has to be
        // taken back here or it would carry over into the next test.
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // Builds the catalogue, the items and the player's records on one node, then ties them
    // together. The holder gets its systems before the provider is initialised with it, since the
    // provider answers lookups from what the holder points to.
    void MakePlayer()
    {
        platform::Node* node = platform::Node::Create("Player");
        auto* army = node->AddComponent<gamedata::ArmySystem>();
        auto archer = std::make_shared<Creature>();
        archer->name = "Archer";
        archer->kind = Kind::Archer;
        // 6.5, like the griffin's 42.5, is an exact tie with an even whole part. Rounding half to
        // even gives 6 and 42, while rounding half up would give 7 and 43, so the two rules cannot
        // be confused.
        archer->hitpoins = 6.5f;
        archer->minDamage = 2.0f;
        archer->maxDamage = 3.0f;
        archer->speed = 3;
        archer->price = 30;
        archer->fees = {2};
        archer->ability = Creature::Ability::RangedAttack;
        // Copied from the archer, so price, speed and fee stay at 30, 3 and 2 for both; the
        // recruit test relies on that for speed and fee.
        auto griffin = std::make_shared<Creature>(*archer);
        griffin->name = "Griffin";
        griffin->kind = Kind::Griffin;
        griffin->hitpoins = 42.5f;
        griffin->minDamage = 10.0f;
        griffin->maxDamage = 14.5f;
        griffin->ability = Creature::Ability::Retaliation;
        // The catalogue is indexed by kind.
        for (int k = 0; k < Creature::KINDS_COUNT; ++k) {
            auto other = std::make_shared<Creature>();
            other->kind = static_cast<Kind>(k);
            other->name = "Kind" + std::to_string(k);
            // Every kind gets a placeholder first, so the two real creatures can be put at their
            // own index and a lookup of another kind, such as the pikeman, still finds an entry.
            army->creatures.push_back(other);
        }
        army->creatures[static_cast<size_t>(Kind::Archer)] = archer;
        army->creatures[static_cast<size_t>(Kind::Griffin)] = griffin;
        auto* items = node->AddComponent<gamedata::ItemsManager>();
        auto scroll = std::make_shared<gamedata::MagicScroll>();
        scroll->name = "Heal";
        // The id differs from the scroll's position in the list, which is 0, so a lookup by index
        // instead of by id would not find it. The helm's id of 3 works the same way.
        scroll->id = 4;
        // The screens show this as "scrolls/Heal": the leading "textures/" is not part of a
        // sprite's name.
        scroll->icon = "textures/scrolls/Heal";
        scroll->price = 120;
        items->magicScrolls.push_back(scroll);
        auto helm = std::make_shared<gamedata::Artifact>();
        helm->name = "IronHelm";
        helm->id = 3;
        helm->icon = "textures/artifacts/IronHelm";
        items->artifacts.push_back(helm);
        auto hidden = std::make_shared<gamedata::Artifact>();
        hidden->name = "TidesHeart";
        hidden->id = 100;
        hidden->icon = "textures/artifacts/TidesHeart";
        // Kept apart from the ordinary artifacts. Its reward carries the value 0 and not the id
        // 100, so it has to be found by the reward's type.
        items->hiddenArtifact = hidden;
        holder = node->AddComponent<gamedata::ScenarioResources>();
        holder->armySystem = army;
        holder->itemsManager = items;
        // Five slots, as on the screens' panels; a default squad is an empty slot.
        player().squads = {{Kind::Archer, 12}, {}, {}, {}, {}};
        provider = node->AddComponent<gamedata::PlayerDataProvider>();
        provider->Init(holder);
    }

    // Returns the live record, so a change made here is seen the next time a screen reads the
    // provider.
    gamedata::ScenarioData::Player& player() { return holder->scenarioData.player; }
    const Creature* CreatureOf(Kind kind) const { return provider->GetCreatureByKind(kind); }

    static std::string TextOf(const platform::Ref<ui::UIText>& text) { return text ? text->text() : "<none>"; }
    // The price is part of the button's look, not of the button. A button with another kind of
    // view gives "<no price>", which matches no expected number.
    static std::string PriceOf(ui::UIButton* button)
    {
        auto* look = dynamic_cast<ui::UIPurchaseButtonView*>(button->view.get());
        return look ? look->textView->text() : "<no price>";
    }
    // Reads the sprite's name from the icon component beside the view, so no image has to be
    // compared.
    static std::string SpriteOf(const platform::Ref<ui::UIView>& view)
    {
        const interfaces::SkinIcon* icon = view->node()->GetComponent<interfaces::SkinIcon>();
        return icon ? icon->sprite : "<none>";
    }
    static Vector2 At(const ui::UIElement* e) { return Vector2(e->position().x, e->position().y); }
    // The world's origin stands at screen point (568, 320), so a control at world (-100, 50) is
    // pressed at (468, 370).
    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(568.0f, 320.0f); }

    // The press and the release fall in separate frames, so the control sees one and then the
    // other. The control has to be on a visible layer, which is why tests select its tab and step
    // first.
    void Click(ui::UIElement* control)
    {
        platform::InputInjection::MouseDown(0, ScreenOf(At(control)));
        Step();
        platform::InputInjection::MouseUp(0, ScreenOf(At(control)));
        Step();
    }
    // A press on one element, a move over the way, and the release on another.
    void Drag(ui::UIElement* from, ui::UIElement* to)
    {
        // Both ends are read before the press, so the path stays the same even if the slot moves
        // with the pointer.
        const Vector2 a = ScreenOf(At(from));
        const Vector2 b = ScreenOf(At(to));
        platform::InputInjection::MouseDown(0, a);
        Step();
        // The way is covered in two equal moves whose deltas add up to b - a: for a distance of
        // 100 the pointer is held at 50 and then at 100, with a delta of 50 each time.
        platform::InputInjection::MouseHeld(0, (a + b) * 0.5f, (b - a) * 0.5f);
        Step();
        platform::InputInjection::MouseHeld(0, b, (b - a) * 0.5f);
        Step();
        platform::InputInjection::MouseUp(0, b);
        Step();
    }
    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            platform::Engine::Step();
    }

    // These three point into nodes made during SetUp. The fixture does not own them and does not
    // delete them.
    interfaces::HUD* hud = nullptr;
    gamedata::ScenarioResources* holder = nullptr;
    gamedata::PlayerDataProvider* provider = nullptr;
};

TEST_F(BuildingScreensTest, TownButtonsAreEnabledByPortPriceAndCatapult)
{
    // The first fields set the scene; the last three are the expected state of each button, true
    // meaning enabled.
    struct Case
    {
        const char* name;
        bool portFree;
        int32_t money;
        bool hasCatapult;
        bool sellsScroll;
        bool ship, catapult, scroll;
    };
    // The ship and the catapult cost 100 and the scroll 120. Exactly 100 is enough for the first
    // two but not for the scroll, and 99 buys nothing. An occupied port blocks the ship alone, and
    // an owned catapult blocks the catapult alone.
    const Case cases[] = {
        {"rich, port free", true, 500, false, true, true, true, true},
        {"port occupied", false, 500, false, true, false, true, true},
        {"catapult owned", true, 500, true, true, true, false, true},
        {"exactly the ship's price", true, 100, false, true, true, true, false},
        {"one short of everything", true, 99, false, true, false, false, false},
        {"no scroll for sale", true, 500, false, false, true, true, false},
    };
    // One screen serves all the cases, so each Show must also undo what the previous town left
    // disabled.
    interfaces::TownScreen* town = hud->townScreen.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTown model;
        model.portFree = c.portFree;
        model.scroll = c.sellsScroll ? provider->GetScrollById(4) : nullptr;
        player().money = c.money;
        player().catapult = c.hasCatapult;
        town->Show(
            &model, provider, [](auto*, auto*) {}, [](auto*, auto*) {}, [](auto*, auto*) {});
        EXPECT_EQ(!town->rentShipButton->disable(), c.ship);
        EXPECT_EQ(!town->buyCatapultButton->disable(), c.catapult);
        EXPECT_EQ(!town->buyScrollButton->disable(), c.scroll);
        // The price stays on the button even when it cannot be pressed.
        EXPECT_EQ(PriceOf(town->rentShipButton.get()), "100");
        town->Close();
    }
}

TEST_F(BuildingScreensTest, TownShowsItsNameNewsAndScrollAndAPurchaseRefreshesTheButtons)
{
    FakeTown model;
    model.scroll = provider->GetScrollById(4);
    player().money = 250;
    std::vector<std::string> journal;
    interfaces::TownScreen* town = hud->townScreen.get();
    // Makes a callback that notes which button ran and whether it was handed this town. The inner
    // lambda copies what, because that parameter is gone once log returns; the journal and the
    // model outlive the screen's use of them.
    auto log = [&](const char* what) {
        return [&journal, what, &model](interfaces::TownScreen*, interfaces::TownModel* t) {
            journal.push_back(std::string(what) + (t == &model ? " of the town" : " of another"));
        };
    };
    town->Show(&model, provider, log("ship"), log("catapult"), log("scroll"));
    Step();
    EXPECT_EQ(TextOf(town->headerText), "Town of Beckton");
    // Already localised by the town: written as it is.
    EXPECT_EQ(TextOf(town->newsText), "News");
    EXPECT_EQ(TextOf(town->scrollTitle), "Heal");
    EXPECT_EQ(TextOf(town->scrollDesctiption), "HealDescription");
    EXPECT_EQ(SpriteOf(town->scrollIcon), "scrolls/Heal");
    EXPECT_EQ(PriceOf(town->buyScrollButton.get()), "120");
    ASSERT_EQ(town->tabsButtons.size(), 4u);
    auto* newsTab = dynamic_cast<ui::UITextTabButtonView*>(town->tabsButtons[0]->view.get());
    // Stops here if the tab has another kind of view, since the next line goes through the
    // pointer.
    ASSERT_NE(newsTab, nullptr);
    EXPECT_EQ(newsTab->textLabel->text(), "The news tab");

    // The scroll button is on the last tab and the ship button on the second. The step after the
    // selection lets the tab come up before it is clicked.
    town->SelectTab(3);
    Step();
    Click(town->buyScrollButton.get());
    town->SelectTab(1);
    Step();
    Click(town->rentShipButton.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"scroll of the town", "ship of the town"}));
    // The controller takes the gold, then refreshes the screen.
    player().money = 110;
    town->UpdateInfo(&model, provider);
    EXPECT_TRUE(town->buyScrollButton->disable());
    EXPECT_FALSE(town->rentShipButton->disable());

    // A town whose news pool is empty has nothing to tell.
    town->Close();
    model.news.clear();
    town->Show(&model, provider, log("ship"), log("catapult"), log("scroll"));
    // Read without a step in between: Show writes the text itself, and the earlier "News" must not
    // remain.
    EXPECT_EQ(TextOf(town->newsText), "");
}

TEST_F(BuildingScreensTest, TownReopensOnTheTabLastSelected)
{
    FakeTown model;
    interfaces::TownScreen* town = hud->townScreen.get();
    auto none = [](auto*, auto*) {};
    town->Show(&model, provider, none, none, none);
    Step();
    EXPECT_EQ(town->subLayerController->selectedLayer(), 0);
    // Selected by a real click, so the choice that must be remembered is made the way a player
    // makes it.
    Click(town->tabsButtons[2].get());
    EXPECT_EQ(town->selectedTab(), 2);
    town->Close();
    // Brings the HUD back up and gives it a frame before the town is shown a second time.
    hud->Show();
    Step();
    town->Show(&model, provider, none, none, none);
    Step();
    EXPECT_EQ(town->subLayerController->selectedLayer(), 2);
    // Checks the tab buttons and the layers together, since a highlighted tab over another tab's
    // content would pass a check of either one alone.
    for (int i = 0; i < interfaces::TownScreen::TABS; ++i) {
        EXPECT_EQ(town->tabsButtons[static_cast<size_t>(i)]->selected(), i == 2) << i;
        EXPECT_EQ(town->subLayerController->subLayers[static_cast<size_t>(i)]->show(), i == 2) << i;
    }
    // A button on a hidden layer counts as hidden too, so these two show which content is really
    // up.
    EXPECT_TRUE(town->buyCatapultButton->show());
    EXPECT_FALSE(town->rentShipButton->show());
}

TEST_F(BuildingScreensTest, CastleSlotsShowOnlyRealSquadsAndEachPanelTargetsTheOther)
{
    const Squad pikemen{Kind::Pikeman, 14};
    // It names a kind but has no creatures, so the slot must be judged by the count and not by the
    // kind.
    const Squad empty{Kind::Griffin, 0};
    const Squad griffins{Kind::Griffin, 3};
    FakeCastle castle;
    // Slot 1 empty, slot 2 missing, slot 3 past the end of the array, slot 4 too.
    castle.squads = {&pikemen, &empty, nullptr};
    // The gap at slot 1 shows that squads keep their own slot and are not moved together.
    player().squads = {{Kind::Archer, 12}, {}, {Kind::Griffin, 2}, {}, {}};
    interfaces::CastleScreen* screen = hud->castleScreen.get();
    std::vector<std::string> journal;
    // The first callback runs for a drag from the hero to the garrison and the second for the way
    // back. Both get the source slot first and the target slot second.
    screen->Show(
        &castle, provider,
        [&](interfaces::CastleScreen*, int32_t from, int32_t to) {
            journal.push_back("send " + std::to_string(from) + " to " + std::to_string(to));
        },
        [&](interfaces::CastleScreen*, int32_t from, int32_t to) {
            journal.push_back("take " + std::to_string(from) + " to " + std::to_string(to));
        });
    Step();
    ui::UIDraggablePanel* garrison = screen->castleUnitsPanel.get();
    ui::UIDraggablePanel* army = screen->playerUnitsPanel.get();
    ASSERT_EQ(garrison->slots.size(), 5u);
    ASSERT_EQ(army->slots.size(), 5u);
    const bool garrisonEnabled[] = {true, false, false, false, false};
    const bool armyEnabled[] = {true, false, true, false, false};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(!garrison->slots[i]->disable(), garrisonEnabled[i]) << "garrison " << i;
        EXPECT_EQ(!army->slots[i]->disable(), armyEnabled[i]) << "army " << i;
        // Targets pair up by index across the two panels, so a squad can be dropped on the other
        // side's slots.
        EXPECT_EQ(garrison->targets[i].get(), army->slots[i].get()) << i;
        EXPECT_EQ(army->targets[i].get(), garrison->slots[i].get()) << i;
    }
    // The cast is unchecked, so this is meant for slots of the unit panels, whose view is a unit
    // slot button.
    auto countOf = [](ui::UIDraggableSlot* slot) {
        return static_cast<ui::UIUnitSlotButtonView*>(slot->view.get())->textView->text();
    };
    EXPECT_EQ(countOf(garrison->slots[0].get()), "14");
    EXPECT_EQ(countOf(army->slots[2].get()), "2");
    EXPECT_EQ(screen->incomeParam->valueLabel->text(), "750");
    EXPECT_EQ(screen->incomeParam->titleLabel->text(), "Income:");
    EXPECT_EQ(TextOf(screen->headerText), "Capital");

    // The hero's archers onto the garrison's fourth slot, the garrison's pikemen onto the hero's second.
    Drag(army->slots[0].get(), garrison->slots[3].get());
    Drag(garrison->slots[0].get(), army->slots[1].get());
    EXPECT_EQ(journal, (std::vector<std::string>{"send 0 to 3", "take 0 to 1"}));

    // After a transfer the controller refreshes the panels from the records.
    castle.squads = {&pikemen, &griffins};
    screen->UpdateInfo(&castle, provider);
    EXPECT_FALSE(garrison->slots[1]->disable());
    EXPECT_EQ(countOf(garrison->slots[1].get()), "3");
}

TEST_F(BuildingScreensTest, RecruitOffersHiringOnlyWithCreaturesASlotAndShowsWhy)
{
    // The layer is the one expected to be up: the info layer tells why nobody can be hired, and
    // the recruit layer holds the slider and the button.
    struct Case
    {
        const char* name;
        int32_t amount;
        std::vector<Squad> squads;
        int32_t money;
        int32_t layer;
        std::string info;
        bool recruitEnabled;
    };
    using R = interfaces::RecruitScreen;
    // No slot is free and none holds archers, so a hired archer would have nowhere to go.
    const std::vector<Squad> fullOfOthers = {
        {Kind::Griffin, 1}, {Kind::Griffin, 1}, {Kind::Griffin, 1}, {Kind::Griffin, 1}, {Kind::Griffin, 1}};
    // Also full, but the archers in the third slot can take more of their own kind, so hiring
    // stays open.
    const std::vector<Squad> fullWithArchers = {
        {Kind::Griffin, 1}, {Kind::Griffin, 1}, {Kind::Archer, 1}, {Kind::Griffin, 1}, {Kind::Griffin, 1}};
    // Lack of creatures and lack of room replace the whole layer with a reason. Lack of gold keeps
    // the recruit layer and disables the button: one archer costs 30, so 29 is refused and 30 is
    // enough.
    const Case cases[] = {
        {"nobody left", 0, {{Kind::Archer, 1}, {}, {}, {}, {}}, 500, R::INFO_SCREEN, "NoAvailableUnits", false},
        {"army full of other kinds", 7, fullOfOthers, 500, R::INFO_SCREEN, "NoFreeSlot", false},
        {"army full but leads archers", 7, fullWithArchers, 500, R::RECRUIT_SCREEN, "", true},
        {"a free slot, cannot pay one", 7, {{Kind::Griffin, 1}, {}, {}, {}, {}}, 29, R::RECRUIT_SCREEN, "", false},
        {"a free slot, pays one", 7, {{Kind::Griffin, 1}, {}, {}, {}, {}}, 30, R::RECRUIT_SCREEN, "", true},
    };
    R* recruit = hud->recruitScreen.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBarrack barrack;
        barrack.creature = CreatureOf(Kind::Archer);
        barrack.amount = c.amount;
        player().squads = c.squads;
        player().money = c.money;
        // Cleared so that the reason given in an earlier case cannot be read as this one's; the
        // recruit cases expect it to stay empty.
        recruit->infoText->SetText("");
        // No callback is needed because the button is not pressed here.
        ASSERT_TRUE(recruit->Show(&barrack, provider, nullptr));
        EXPECT_EQ(recruit->subLayerController->selectedLayer(), c.layer);
        EXPECT_EQ(TextOf(recruit->infoText), c.info);
        EXPECT_EQ(TextOf(recruit->countText), std::to_string(c.amount));
        // The slider and the price matter on the recruit layer alone. It starts at one creature,
        // so the price is that of a single archer, however many are left.
        if (c.layer == R::RECRUIT_SCREEN) {
            EXPECT_EQ(recruit->sliderBar->minValue, 1);
            EXPECT_EQ(recruit->sliderBar->maxValue, c.amount);
            EXPECT_EQ(recruit->sliderBar->currentValue, 1);
            EXPECT_EQ(PriceOf(recruit->recruitButton.get()), "30");
            EXPECT_EQ(!recruit->recruitButton->disable(), c.recruitEnabled);
        }
        recruit->Close();
    }
}

TEST_F(BuildingScreensTest, RecruitDescribesTheCreature)
{
    // The strings are the expected texts. Archer damage of 2.0 to 3.0 is written "2-3", without
    // trailing zeros, and the griffin's 14.5 keeps its fraction.
    struct Case
    {
        Kind kind;
        std::string title, hitpoints, damage, ability;
    };
    // Hit points round half to even; damage is written as plain numbers.
    const Case cases[] = {{Kind::Archer, "Archer", "6", "2-3", "RangedAttack"},
                          {Kind::Griffin, "Griffin", "42", "10-14.5", "Retaliation"}};
    interfaces::RecruitScreen* recruit = hud->recruitScreen.get();
    for (const Case& c : cases) {
        FakeBarrack barrack;
        barrack.creature = CreatureOf(c.kind);
        barrack.amount = 3;
        ASSERT_TRUE(recruit->Show(&barrack, provider, nullptr));
        Step();
        EXPECT_EQ(TextOf(recruit->headerText), "TavernHuman");
        EXPECT_EQ(TextOf(recruit->titleText), c.title);
        // The preview holds one picture per kind in the order of the enum, so its index is the
        // kind itself.
        EXPECT_EQ(recruit->preview->selectedElement(), static_cast<int32_t>(c.kind));
        EXPECT_EQ(recruit->hitpointsParam->valueLabel->text(), c.hitpoints);
        EXPECT_EQ(recruit->damageParam->valueLabel->text(), c.damage);
        EXPECT_EQ(recruit->speedParam->valueLabel->text(), "3");
        EXPECT_EQ(recruit->feeParam->valueLabel->text(), "2");
        EXPECT_EQ(recruit->hitpointsParam->titleLabel->text(), "Hitpoints:");
        EXPECT_EQ(TextOf(recruit->abilitiesText), c.ability);
        recruit->Close();
    }
}

TEST_F(BuildingScreensTest, RecruitSliderPricesTheAmountAndHiresIt)
{
    FakeBarrack barrack;
    barrack.creature = CreatureOf(Kind::Archer);
    barrack.amount = 9;
    // At 30 each, five archers cost 150, one more than the hero has, and four cost 120.
    player().money = 149;
    std::vector<int32_t> hired;
    interfaces::RecruitScreen* recruit = hud->recruitScreen.get();
    ASSERT_TRUE(
        recruit->Show(&barrack, provider, [&](interfaces::RecruitScreen*, interfaces::BarrackModel* b, int32_t n) {
            EXPECT_EQ(b, &barrack);
            hired.push_back(n);
        }));
    Step();
    // The price and the button follow the slider at once; no frame passes before they are read.
    recruit->sliderBar->SetValue(5, true);
    EXPECT_EQ(PriceOf(recruit->recruitButton.get()), "150");
    EXPECT_TRUE(recruit->recruitButton->disable());
    recruit->sliderBar->SetValue(4, true);
    EXPECT_EQ(PriceOf(recruit->recruitButton.get()), "120");
    // Asserted and not just expected, because a click on a disabled button would prove nothing
    // about the hire.
    ASSERT_FALSE(recruit->recruitButton->disable());
    Click(recruit->recruitButton.get());
    EXPECT_EQ(hired, std::vector<int32_t>{4});
    // After the hire the controller asks again: fewer left, the slider starts over at one.
    barrack.amount = 5;
    recruit->UpdateRecruitInfo();
    EXPECT_EQ(recruit->sliderBar->maxValue, 5);
    EXPECT_EQ(recruit->sliderBar->currentValue, 1);
    EXPECT_EQ(TextOf(recruit->countText), "5");
}

TEST_F(BuildingScreensTest, QuestShowsWhatItAsksAndDoneFollowsWhetherThePlayerCanGiveIt)
{
    // The state names the kind of content shown, and completable says whether Done is enabled.
    struct Case
    {
        const char* name;
        gamedata::QuestInfo quest;
        int32_t state;
        std::string title;
        bool completable;
    };
    using Q = interfaces::QuestScreen;
    // The player has exactly what the easier cases ask for: 1000 gold, twelve archers and one
    // scroll. Having just enough counts, and the harder cases ask for one more than he has.
    player().money = 1000;
    player().squads = {{Kind::Archer, 12}, {Kind::Griffin, 2}, {}, {}, {}};
    player().scrolls = {4};
    const Case cases[] = {
        {"gold the player has", {gamedata::Quest::Type::Gold, 0, 1000}, Q::GOLD_STATE, "", true},
        {"gold the player lacks", {gamedata::Quest::Type::Gold, 0, 1001}, Q::GOLD_STATE, "", false},
        {"twelve archers", {gamedata::Quest::Type::Units, 1, 12}, Q::UNITS_STATE, "Archer", true},
        {"three griffins", {gamedata::Quest::Type::Units, 3, 3}, Q::UNITS_STATE, "Griffin", false},
        {"one scroll", {gamedata::Quest::Type::Scroll, 4, 1}, Q::ITEM_STATE, "Heal", true},
        {"two scrolls", {gamedata::Quest::Type::Scroll, 4, 2}, Q::ITEM_STATE, "Heal", false},
    };
    Q* quest = hud->questScreen.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVillage village;
        village.quest = c.quest;
        quest->Show(&village, provider, nullptr);
        EXPECT_EQ(quest->content->state, c.state);
        EXPECT_EQ(TextOf(quest->titleText), c.title);
        EXPECT_EQ(TextOf(quest->questText), "QuestGold");
        EXPECT_EQ(!quest->doneButton->disable(), c.completable);
        // Widgets belonging to another state are not compared, since this quest gives them no
        // meaning.
        if (c.state == Q::UNITS_STATE) {
            EXPECT_EQ(TextOf(quest->creatureCountText), std::to_string(c.quest.level));
            EXPECT_EQ(quest->creaturePreview->selectedElement(), c.quest.option);
        }
        if (c.state == Q::GOLD_STATE) {
            EXPECT_EQ(TextOf(quest->goldTextView), std::to_string(c.quest.level));
        }
        if (c.state == Q::ITEM_STATE) {
            EXPECT_EQ(SpriteOf(quest->itemIcon), "scrolls/Heal");
        }
        quest->Close();
    }
}

TEST_F(BuildingScreensTest, QuestDoneRunsTheCallbackAndLeavesTheScreenUp)
{
    FakeVillage village;
    village.quest = {gamedata::Quest::Type::Gold, 0, 100};
    player().money = 100;
    int runs = 0;
    interfaces::QuestScreen* quest = hud->questScreen.get();
    quest->Show(&village, provider, [&](interfaces::QuestScreen* s) {
        // The callback is handed the screen, through which it can reach the village that was
        // shown.
        EXPECT_EQ(s->village(), &village);
        ++runs;
    });
    Step();
    Click(quest->doneButton.get());
    EXPECT_EQ(runs, 1);
    // Done does not close the screen, unlike the treasure screen's button. Closing is left to
    // whoever handles the callback.
    EXPECT_TRUE(quest->show());
}

TEST_F(BuildingScreensTest, RewardContentHeaderAndTextByType)
{
    // The value of a reward is an amount for gold and an id for an artifact; the hidden artifact
    // and the map pass 0. The remaining fields are the expected texts, empty where the type shows
    // nothing.
    struct Case
    {
        Reward reward;
        int32_t state;
        std::string header, text, item, sprite, gold;
    };
    using R = interfaces::RewardScreen;
    // Dungeon gold shares the gold content and differs in its text alone. The hidden artifact
    // shares the artifact content but has a header of its own, "Success".
    const Case cases[] = {
        {{Reward::Type::Gold, 1500}, R::GOLD_TYPE, "Reward", "RewardGold", "", "", "1500"},
        {{Reward::Type::DungeonGold, 700}, R::GOLD_TYPE, "Reward", "RewardDungeonGold", "", "", "700"},
        {{Reward::Type::Artifact, 3},
         R::ARTIFACT_TYPE,
         "Reward",
         "RewardArtifact",
         "IronHelm",
         "artifacts/IronHelm",
         ""},
        {{Reward::Type::HiddenAtrifact, 0},
         R::ARTIFACT_TYPE,
         "Success",
         "RewardHiddenArtifact",
         "TidesHeart",
         "artifacts/TidesHeart",
         ""},
        {{Reward::Type::Map, 0}, R::MAP_TYPE, "Reward", "RewardMap", "", "", ""},
    };
    R* screen = hud->rewardScreen.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared so that a name or an amount from an earlier case cannot stay behind and be taken
        // for this reward's.
        screen->itemTextView->SetText("");
        screen->goldTextView->SetText("");
        screen->Show(c.reward, provider, nullptr);
        EXPECT_EQ(screen->content->state, c.state);
        EXPECT_EQ(TextOf(screen->headerText), c.header);
        EXPECT_EQ(TextOf(screen->textView), c.text);
        EXPECT_EQ(TextOf(screen->itemTextView), c.item);
        // Cases without an item leave the icon unchecked, since it is not part of what they show.
        if (!c.sprite.empty()) {
            EXPECT_EQ(SpriteOf(screen->itemIconView), c.sprite);
        }
        EXPECT_EQ(TextOf(screen->goldTextView), c.gold);
        screen->Close();
    }
}

TEST_F(BuildingScreensTest, TheGoldIconStandsLeftOfItsNumberByItsDigits)
{
    interfaces::RewardScreen* screen = hud->rewardScreen.get();
    // Round numbers in place of the built ones, set before Show, which places the icon from them.
    screen->iconOffset = 20.0f;
    screen->charOffset = 10.0f;
    screen->Show({Reward::Type::Gold, 1500}, provider, nullptr);
    const float textX = screen->goldTextView->localPosition().x;
    // The icon stands iconOffset plus charOffset per digit to the left: 20 + 4 * 10 = 60 for 1500,
    // and 20 + 10 = 30 for 7.
    EXPECT_FLOAT_EQ(screen->goldIconView->localPosition().x, textX - 60.0f);
    // Shown again without closing, so the icon must be placed afresh from the number and not moved
    // on from where it was.
    screen->Show({Reward::Type::Gold, 7}, provider, nullptr);
    EXPECT_FLOAT_EQ(screen->goldIconView->localPosition().x, textX - 30.0f);
}

TEST_F(BuildingScreensTest, TreasureTextNamesTheContainerAndItsContent)
{
    struct Case
    {
        const char* container;
        Reward reward;
        int32_t state;
        std::string text, item, gold;
    };
    using T = interfaces::TreasureScreen;
    // The text's key is the content followed by the container, so gold in a barrel gives
    // "GoldBarrel". The header is the container alone.
    const Case cases[] = {
        {T::BARREL, {Reward::Type::Gold, 300}, T::GOLD_TYPE, "GoldBarrel", "", "300"},
        {T::CHEST, {Reward::Type::Gold, 500}, T::GOLD_TYPE, "GoldChest", "", "500"},
        {T::CHEST, {Reward::Type::Scroll, 4}, T::SCROLL_TYPE, "ScrollChest", "Heal", ""},
        {T::BARREL, {Reward::Type::Scroll, 4}, T::SCROLL_TYPE, "ScrollBarrel", "Heal", ""},
    };
    T* screen = hud->treasureScreen.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        screen->itemTextView->SetText("");
        screen->goldTextView->SetText("");
        // The callback fills this by reference, so it is declared per case and outlives the click
        // on Done.
        std::vector<Reward> taken;
        screen->Show(c.container, c.reward, provider, [&](T*, const Reward& r) { taken.push_back(r); });
        Step();
        EXPECT_EQ(screen->content->state, c.state);
        EXPECT_EQ(TextOf(screen->headerText), c.container);
        EXPECT_EQ(TextOf(screen->textView), c.text);
        EXPECT_EQ(TextOf(screen->itemTextView), c.item);
        EXPECT_EQ(TextOf(screen->goldTextView), c.gold);
        Click(screen->doneButton.get());
        // Done must report exactly once; the assertion also protects the index on the next line.
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].value, c.reward.value);
        // This screen closes itself when Done is pressed, so the HUD is shown again before the
        // next case.
        EXPECT_FALSE(screen->show());
        hud->Show();
        Step();
    }
}

TEST_F(BuildingScreensTest, SignpostLinesStackDownwardsInDirectionOrderWithoutGaps)
{
    // The titles are indexed by direction, and lines lists which of those directions are expected
    // from the top down.
    struct Case
    {
        const char* name;
        std::array<std::optional<std::string>, 4> titles;
        // Direction index of each line from the top.
        std::vector<size_t> lines;
    };
    // In the first case direction 3 stands on the second line, directly under direction 1: the
    // missing directions leave no gap.
    const Case cases[] = {
        {"right and down", {std::nullopt, "Capital", std::nullopt, "Ruins"}, {1, 3}},
        {"all four", {"Village", "Capital", "Dungeon", "Ruins"}, {0, 1, 2, 3}},
        {"top only", {"Village", std::nullopt, std::nullopt, std::nullopt}, {0}},
    };
    interfaces::PointerScreen* screen = hud->pointerScreen.get();
    ASSERT_GE(screen->pointerLabels.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePointer pointer;
        pointer.titles = c.titles;
        screen->Show(&pointer);
        // Asserted before the loop, which indexes active() by line.
        ASSERT_EQ(screen->active().size(), c.lines.size());
        for (size_t line = 0; line < c.lines.size(); ++line) {
            ui::UIPointerLabel* label = screen->pointerLabels[c.lines[line]].get();
            EXPECT_EQ(screen->active()[line].get(), label) << line;
            EXPECT_EQ(label->textView->text(), *c.titles[c.lines[line]]);
            // A line lies its number times the label's height below the start, and x does not
            // change. With a height of 30 the third line would be 60 lower than the first.
            const Vector3 expected =
                screen->startLabelLocation - Vector3(0.0f, label->size.y * static_cast<float>(line), 0.0f);
            EXPECT_FLOAT_EQ(label->localPosition().y, expected.y) << line;
            EXPECT_FLOAT_EQ(label->localPosition().x, expected.x) << line;
        }
        // The labels are reused between signposts, so one without a title must have its node
        // switched off or it would keep an older text on screen.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(screen->pointerLabels[i]->node()->activeSelf(), c.titles[i].has_value()) << i;
        screen->Close();
    }
}

// Each screen stands beside the command bar, which is locked while it is up and unlocked when it closes.
TEST_F(BuildingScreensTest, EveryBuildingScreenLocksTheBarBesideIt)
{
    FakeTown town;
    FakeCastle castle;
    FakeBarrack barrack;
    barrack.creature = CreatureOf(Kind::Archer);
    FakeVillage village;
    FakePointer pointer;
    auto none = [](auto*, auto*) {};
    // The screens take different arguments in Show, so each case wraps its own call and the loop
    // treats them alike. The closures hold the fakes above by reference and run while those are
    // still in scope.
    struct Case
    {
        ui::UIScreen* screen;
        std::function<void()> show;
    };
    const Case cases[] = {
        {hud->townScreen.get(), [&] { hud->townScreen->Show(&town, provider, none, none, none); }},
        {hud->castleScreen.get(), [&] { hud->castleScreen->Show(&castle, provider, nullptr, nullptr); }},
        {hud->recruitScreen.get(), [&] { hud->recruitScreen->Show(&barrack, provider, nullptr); }},
        {hud->questScreen.get(), [&] { hud->questScreen->Show(&village, provider, nullptr); }},
        {hud->rewardScreen.get(),
         [&] {
             hud->rewardScreen->Show({Reward::Type::Map, 0}, provider, nullptr);
         }},
        {hud->treasureScreen.get(),
         [&] {
             hud->treasureScreen->Show("Chest", {Reward::Type::Gold, 1}, provider, nullptr);
         }},
        {hud->pointerScreen.get(), [&] { hud->pointerScreen->Show(&pointer); }},
    };
    // The HUD and its bar are up before the first screen, so what happens to the bar afterwards
    // comes from the screens.
    hud->Show();
    Step();
    for (const Case& c : cases) {
        ASSERT_NE(c.screen, nullptr);
        SCOPED_TRACE(c.screen->node()->name());
        c.show();
        Step();
        EXPECT_TRUE(c.screen->show());
        // The bar stays visible while a screen is up and is merely disabled, so both states are
        // checked.
        EXPECT_TRUE(hud->controlBar->show());
        EXPECT_TRUE(hud->controlBar->disable());
        c.screen->Close();
        Step();
        // Closing must free the bar and leave the HUD up by itself. The loop does not show the HUD
        // again, so a screen that failed to do so would disturb the cases after it.
        EXPECT_FALSE(hud->controlBar->disable());
        EXPECT_TRUE(hud->show());
    }
}

} // namespace
