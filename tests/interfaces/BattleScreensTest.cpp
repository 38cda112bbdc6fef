/*
 * Clicks through the battle's screens and reads back what they show: the command bar with its
 * spell picker and surrender question, the statistics after the battle, and the bubble that
 * describes a squad. Three fixtures build these screens by hand with the few children they need,
 * and a step of the engine lets the layout and states settle before the input. The screens report
 * through events and callbacks and, for the picker and the surrender question, leave closing to
 * their owner. The numbers in the set-ups, such as offsets and layout sizes, are the ones the
 * expected positions are worked out from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "tests/interfaces/ScreensFixture.h"
#include "ui/UIUnitSlotView.h"

namespace screens_test {
namespace {

using gamedata::Creature;
using interfaces::MagicScreen;
using interfaces::PlayerBattleScreen;
using interfaces::SquadInfoView;
using interfaces::StatisticsScreen;
using interfaces::SurrenderScreen;

// The battle's command bar over the passive state, with its spell picker and surrender question, wired as the battle
// scene does: each of those two states stands over the passive one.
class BattleScreensTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // The passive state lets touches through to the screens over it and to the battlefield.
        passive = MakeScreen<interfaces::BattleScreen>(
            "BattleScreen", [](interfaces::BattleScreen&, Node* n) { n->GetComponent<ui::UILayer>()->clear = true; });
        magic = MakeScreen<MagicScreen>("MagicScreen", [&](MagicScreen& m, Node* n) {
            m.headerText = Label(n, "Header");
            m.closeButton = Button(n, "Close", Vector2(250.0f, 200.0f), Vector2(40.0f, 40.0f));
            // Three buttons make a page of three scrolls, which the page counts and picked ids
            // below rest on.
            for (int i = 0; i < 3; ++i)
                m.scrollsButtons.emplace_back(
                    Button(n, "Scroll" + std::to_string(i), Vector2(-120.0f + 120.0f * static_cast<float>(i), 0.0f)));
            m.leftButton = Button(n, "Left", Vector2(-250.0f, 0.0f), Vector2(40.0f, 40.0f));
            m.rightButton = Button(n, "Right", Vector2(250.0f, 0.0f), Vector2(40.0f, 40.0f));
        });
        surrender = MakeScreen<SurrenderScreen>("SurrenderScreen", [&](SurrenderScreen& s, Node* n) {
            s.headerText = Label(n, "Header");
            s.texts = {Label(n, "Money"), Label(n, "NoMoney")};
            s.moneyText = Label(n, "Amount", Vector3(40.0f, -20.0f, 0.0f));
            s.iconView = Plane(n, "Gold", Vector2(20.0f, 20.0f))->node()->GetComponent<ui::UIView>();
            s.iconView->SetLocalPosition(Vector3(0.0f, -20.0f, -0.5f));
            // These two offsets enter the icon's expected position in the ransom test.
            s.iconOffset = 20.0f;
            s.charOffset = 6.0f;
            s.confirmButton = Button(n, "Yes", Vector2(-100.0f, -100.0f));
            s.cancelButton = Button(n, "No", Vector2(100.0f, -100.0f));
        });
        command = MakeScreen<PlayerBattleScreen>("PlayerBattleScreen", [&](PlayerBattleScreen& p, Node* n) {
            // Puts the bar low on the screen and keeps its layer to 600 x 80, apart from the area
            // where the picker's and the question's buttons lie.
            n->SetLocalPosition(Vector3(0.0f, -280.0f, 0.0f));
            n->GetComponent<ui::UILayer>()->size = Vector2(600.0f, 80.0f);
            p.defenceButton = Button(n, "Defence", Vector2(-150.0f, 0.0f));
            p.magicButton = Button(n, "Magic", Vector2(0.0f, 0.0f));
            p.surrenderButton = Button(n, "Surrender", Vector2(150.0f, 0.0f));
            p.battleScreen = passive;
            p.magicScreen = magic;
            p.surrenderScreen = surrender;
        });
        // Listing index 0 in the other states keeps the passive screen shown beneath them. It
        // relies on the passive screen having been made first.
        for (auto& s : states->states)
            if (s.name != "BattleScreen")
                s.indexes.insert(s.indexes.begin(), 0); // the passive state, listed first
        // Comes after the links and the state lists are complete, as the bar works with the other
        // screens from here on.
        command->Init();
        Step();
    }
    // Names the enabled buttons in a fixed order, each followed by a space, so one comparison
    // covers all three and expected strings end with a space.
    std::string Enabled() const
    {
        std::string on;
        if (!command->defenceButton->disable())
            on += "Defence ";
        if (!command->magicButton->disable())
            on += "Magic ";
        if (!command->surrenderButton->disable())
            on += "Surrender ";
        return on;
    }
    // The ids run from 0 in list order, so an id tells which place in the list a pick came from.
    static std::vector<gamedata::MagicScroll::Pack> Scrolls(int n)
    {
        std::vector<gamedata::MagicScroll::Pack> packs;
        for (int i = 0; i < n; ++i) {
            auto scroll = std::make_shared<gamedata::MagicScroll>();
            scroll->id = i;
            scroll->name = "Scroll" + std::to_string(i);
            packs.push_back({scroll, i + 1});
        }
        return packs;
    }

    interfaces::BattleScreen* passive = nullptr;
    MagicScreen* magic = nullptr;
    SurrenderScreen* surrender = nullptr;
    PlayerBattleScreen* command = nullptr;
};

TEST_F(BattleScreensTest, ModesEnableTheirButtons)
{
    EXPECT_TRUE(passive->show());
    EXPECT_FALSE(command->show());
    struct Case
    {
        bool surrenderDisabled;
        bool cast;
        const char* enabled;
    };
    // The cast flag decides on Magic alone and the surrender switch on Surrender alone; Defence
    // stays on in all four combinations.
    for (const Case c : {Case{false, true, "Defence Magic Surrender "}, Case{false, false, "Defence Surrender "},
                         Case{true, false, "Defence "}, Case{true, true, "Defence Magic "}}) {
        // The switch is set before the mode is shown and must still hold when the mode sets its
        // buttons.
        command->DisableSurrender(c.surrenderDisabled);
        command->ShowCommandMode(c.cast);
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_TRUE(command->show());
    }
    // Casting leaves just the Magic button, even though the last case had Defence on as well.
    command->ShowCastMode(nullptr);
    EXPECT_EQ(Enabled(), "Magic ");
    // Hiding the bar falls back to the passive state and does not clear the screen.
    command->Hide();
    EXPECT_FALSE(command->show());
    EXPECT_TRUE(passive->show());
}

TEST_F(BattleScreensTest, ButtonsRaiseTheirEventsAndClosedPickersBringTheCommandBarBack)
{
    std::string raised;
    command->onDefenceButtonClicked.Add([&](PlayerBattleScreen*) { raised += "Defence "; });
    command->onMagicButtonClicked.Add([&](PlayerBattleScreen*) { raised += "Magic "; });
    command->onSurrenderButtonClicked.Add([&](PlayerBattleScreen*) { raised += "Surrender "; });
    // Spell casting is allowed here so that all three buttons take the clicks below.
    command->ShowCommandMode(true);
    Step();
    for (ui::UIButton* b : {command->defenceButton.get(), command->magicButton.get(), command->surrenderButton.get()})
        Click(b);
    EXPECT_EQ(raised, "Defence Magic Surrender ");

    // No ransom and no callback: the cancel button must close the question without one.
    surrender->Show("Give up?", nullptr);
    Step();
    EXPECT_FALSE(command->show());
    Click(surrender->cancelButton.get());
    EXPECT_TRUE(command->show()) << "No closes the question; the command bar shows itself again";

    int closedByButton = 0;
    magic->Show(Scrolls(2), nullptr, [&](MagicScreen*) { ++closedByButton; });
    Step();
    // The back key closes the picker itself, whereas its close button leaves that to the
    // callback's owner.
    Escape();
    EXPECT_TRUE(command->show()) << "the back key closes the picker";
    EXPECT_EQ(closedByButton, 0) << "without the close callback";
}

TEST_F(BattleScreensTest, PickerKeepsItsPageAndClampsItToAShorterList)
{
    magic->Show(Scrolls(7), nullptr, nullptr);
    Step();
    // Seven scrolls at three to a page need three pages, numbered from 0.
    EXPECT_EQ(magic->pagesCount(), 3);
    EXPECT_TRUE(magic->leftButton->disable());
    Click(magic->rightButton.get());
    Click(magic->rightButton.get());
    EXPECT_EQ(magic->selectedPage(), 2);
    EXPECT_TRUE(magic->rightButton->disable());
    // Page 2 holds one scroll: the other two buttons are off.
    EXPECT_FALSE(magic->scrollsButtons[0]->disable());
    EXPECT_TRUE(magic->scrollsButtons[1]->disable());

    magic->Show(Scrolls(7), nullptr, nullptr);
    EXPECT_EQ(magic->selectedPage(), 2) << "the last page opened persists";
    // Four scrolls make two pages, so the remembered page 2 becomes page 1.
    magic->Show(Scrolls(4), nullptr, nullptr);
    EXPECT_EQ(magic->selectedPage(), 1) << "clamped to the last page";
    magic->Show(Scrolls(2), nullptr, nullptr);
    EXPECT_EQ(magic->selectedPage(), 0);
    // With a single page there is nowhere to turn, so both arrows are off.
    EXPECT_TRUE(magic->leftButton->disable());
    EXPECT_TRUE(magic->rightButton->disable());
}

TEST_F(BattleScreensTest, APickRunsTheCallbackWithTheScrollOfThatPageAndLeavesThePickerUp)
{
    const auto packs = Scrolls(5);
    int picked = -1;
    int closed = 0;
    magic->Show(
        packs, [&](MagicScreen*, std::shared_ptr<const gamedata::MagicScroll> s) { picked = s->id; },
        [&](MagicScreen*) { ++closed; });
    // Page 1 starts at scroll 3, so its second button stands for 1 x 3 + 1 = 4. A pick that
    // ignored the page would return 1.
    magic->SelectedScrollsPage(1);
    Step();
    Click(magic->scrollsButtons[1].get());
    EXPECT_EQ(picked, 4);
    // The pick does not close the picker; whoever handles the callback decides when it goes.
    EXPECT_TRUE(magic->show());
    Click(magic->closeButton.get());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(magic->show()) << "the close button reports; the commander closes";
}

TEST_F(BattleScreensTest, SurrenderShowsTheRansomWithTheGoldIconBesideIt)
{
    int yes = 0;
    // The form with an amount fills the first of the two texts and shows the sum beside the icon.
    surrender->Show(1250, "Pay to leave?", [&](SurrenderScreen*) { ++yes; });
    Step();
    EXPECT_EQ(surrender->texts[0]->text(), "Pay to leave?");
    EXPECT_EQ(surrender->moneyText->text(), "1250");
    // 40 - (20 + 6 x 4 digits), its own y and z kept.
    EXPECT_EQ(surrender->iconView->localPosition(), Vector3(-4.0f, -20.0f, -0.5f));
    EXPECT_EQ(surrender->headerText->text(), "Surrender");
    EXPECT_EQ(CaptionOf(surrender->confirmButton.get()), "Yes");
    Click(surrender->confirmButton.get());
    EXPECT_EQ(yes, 1);
    // Confirming reports to the callback and leaves the question open, while the back key below
    // closes it.
    EXPECT_TRUE(surrender->show());
    Escape();
    EXPECT_FALSE(surrender->show());
}

class StatisticsScreenTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        screen = MakeScreen<StatisticsScreen>("StatisticsScreen", [&](StatisticsScreen& s, Node* n) {
            s.headerLabel = Label(n, "Header");
            // Five slots a side set the limit that the test of the losses goes beyond.
            for (int i = 0; i < 5; ++i) {
                s.playerUnitsSlots.emplace_back(Slot(n));
                s.enemyUnitsSlots.emplace_back(Slot(n));
            }
            s.scoreParam = Field(n, "Score");
            s.expParam = Field(n, "Exp");
            s.doneButton = Button(n, "Done", Vector2(0.0f, -200.0f));
        });
        Step();
    }
    // Wires just the text of the slot, which is what these tests read from it.
    ui::UIUnitSlotView* Slot(Node* parent)
    {
        Node* n = Node::Create("Slot", parent);
        auto* slot = n->AddComponent<ui::UIUnitSlotView>();
        slot->textView = Label(n);
        return slot;
    }
    ui::UIParamField* Field(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* field = n->AddComponent<ui::UIParamField>();
        field->titleLabel = Label(n, "Title");
        field->valueLabel = Label(n, "Value");
        return field;
    }
    // Amounts start at 10 and rise by one, so the text in a slot shows which loss it holds.
    static std::vector<gamedata::SquadInfo> Losses(int n)
    {
        std::vector<gamedata::SquadInfo> list(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            list[static_cast<size_t>(i)].amount = 10 + i;
        return list;
    }
    // Puts brackets around each slot's text, so a blank slot still shows up as [].
    std::string Slots(const std::vector<platform::Ref<ui::UIUnitSlotView>>& slots)
    {
        std::string texts;
        for (const auto& s : slots)
            texts += "[" + s->textView->text() + "]";
        return texts;
    }

    StatisticsScreen* screen = nullptr;
};

TEST_F(StatisticsScreenTest, ValuesAreCappedAndExperienceIsSigned)
{
    struct Case
    {
        int score;
        int exp;
        const char* shownScore;
        const char* shownExp;
    };
    // Both values stop at 99999. Experience gets a plus sign when it is above zero, and a loss of
    // 5 is shown as a plain 0.
    for (const Case c : {Case{123456, 0, "99999", "0"}, Case{500, -5, "500", "0"}, Case{0, 250, "0", "+250"},
                         Case{1, 1000000, "1", "+99999"}}) {
        screen->SetStatistics(true, c.score, c.exp, {}, {});
        EXPECT_EQ(screen->scoreParam->valueLabel->text(), c.shownScore);
        EXPECT_EQ(screen->expParam->valueLabel->text(), c.shownExp);
    }
    EXPECT_EQ(screen->headerLabel->text(), "Victory");
    EXPECT_EQ(screen->scoreParam->titleLabel->text(), "Score:");
    // The first argument alone turns the heading from Victory to Defeat.
    screen->SetStatistics(false, 0, 0, {}, {});
    EXPECT_EQ(screen->headerLabel->text(), "Defeat");
}

TEST_F(StatisticsScreenTest, LossesFillTheSlotsInOrder)
{
    // Six losses meet five slots: the sixth, with amount 15, is left out. On the other side two
    // are filled and three stay blank.
    screen->SetStatistics(true, 0, 0, Losses(6), Losses(2));
    EXPECT_EQ(Slots(screen->playerUnitsSlots), "[10][11][12][13][14]");
    EXPECT_EQ(Slots(screen->enemyUnitsSlots), "[10][11][][][]");
}

TEST_F(StatisticsScreenTest, DoneClosesOnceAndTheBackKeyNever)
{
    int closed = 0;
    screen->onClosed.Add([&](ui::UIScreen*) { ++closed; });
    screen->SetStatistics(true, 0, 0, {}, {});
    screen->Show();
    Step();
    // The back key must not close this screen, so the count is still 0 before the button is used.
    Escape();
    EXPECT_EQ(closed, 0);
    Click(screen->doneButton.get());
    // A second click on the button must not raise the event again.
    Click(screen->doneButton.get());
    EXPECT_EQ(closed, 1);
}

class SquadInfoViewTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        Node* mainNode = Node::Create("Main Camera");
        mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
        auto* main = mainNode->AddComponent<platform::Camera>();
        main->isMain = true;
        main->orthographic = true;
        // With this view size one world unit comes to 64 interface units, as the positions in the
        // last test show: 3 becomes 192 and 2 becomes 128.
        main->orthographicSize = 5.0f;
        Node* n = Node::Create("SquadInfoView", rootNode);
        // Inactive until the children and layouts are wired, so the bubble finds them in place
        // when it is activated below.
        n->SetActive(false);
        bubble = n->AddComponent<SquadInfoView>();
        Node* v = Node::Create("View", n);
        bubble->view = v->AddComponent<ui::UIContainer>();
        bubble->pointerView = Node::Create("Pointer", v)->AddComponent<ui::UIElement>();
        bubble->titleText = Label(v, "Title");
        bubble->abilitiesText = Label(v, "Ability");
        bubble->hitpointsParam = Field(v, "Hitpoints");
        bubble->damageParam = Field(v, "Damage");
        bubble->speedParam = Field(v, "Speed");
        bubble->moraleParam = Field(v, "Morale");
        // The first layout is for a creature without an ability and the second, 40 units taller,
        // makes room for the ability's line.
        bubble->layouts[0] = {200.0f, 120.0f, Vector3(0.0f, 40.0f, 0.0f), Vector3(0.0f), Vector3(0.0f)};
        bubble->layouts[1] = {200.0f, 160.0f, Vector3(0.0f, 60.0f, 0.0f), Vector3(0.0f), Vector3(0.0f, -60.0f, 0.0f)};
        bubble->offset = Vector2(30.0f, 10.0f);
        bubble->pointerOffset = Vector2(50.0f, 0.0f);
        n->SetActive(true);
        Step();
        // These values are the yardstick: the colours in the bubble tell how a squad compares with
        // them.
        creature.name = "Archer";
        creature.hitpoins = 10.0f;
        creature.minDamage = 2.0f;
        creature.maxDamage = 4.0f;
        creature.speed = 3;
        creature.ability = Creature::Ability::RangedAttack;
    }
    ui::UIParamField* Field(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* field = n->AddComponent<ui::UIParamField>();
        field->titleLabel = Label(n, "Title");
        field->valueLabel = Label(n, "Value");
        return field;
    }
    // Describes a squad equal to its creature, so a test changes just the values it is about. It
    // holds a pointer to the fixture's creature, so later changes to that creature reach squads
    // made before.
    SquadInfoView::Squad Squad() const
    {
        SquadInfoView::Squad s;
        s.creature = &creature;
        s.health = 10.0f;
        s.speed = 3;
        return s;
    }

    SquadInfoView* bubble = nullptr;
    Creature creature;
};

TEST_F(SquadInfoViewTest, ValuesAreColouredAgainstTheCreaturesOwn)
{
    SquadInfoView::Squad s = Squad();
    s.health = 0.4f;
    s.morale = Creature::Morale::High;
    s.speed = 2;
    bubble->Show(s);
    // A health of 0.4 is shown as 1, so a squad that still lives does not read 0. Below full
    // health the creature's own value follows after the backslash.
    EXPECT_EQ(bubble->hitpointsParam->valueLabel->text(), "1\\10");
    EXPECT_EQ(bubble->hitpointsParam->valueLabel->color(), bubble->negativeColor);
    EXPECT_EQ(bubble->damageParam->valueLabel->color(), bubble->positiveColor) << "high morale lifts the midpoint";
    EXPECT_EQ(bubble->speedParam->valueLabel->text(), "2");
    // Speed 2 is below the creature's 3, hence the negative colour.
    EXPECT_EQ(bubble->speedParam->valueLabel->color(), bubble->negativeColor);
    EXPECT_EQ(bubble->moraleParam->valueLabel->text(), "High");
    EXPECT_EQ(bubble->moraleParam->valueLabel->color(), bubble->positiveColor);
    EXPECT_EQ(bubble->titleText->text(), "Archer");
    EXPECT_EQ(bubble->hitpointsParam->titleLabel->text(), "Hitpoints:");

    // Back to a squad that matches its creature: full health is shown as a single number, and the
    // default colour returns.
    s = Squad();
    s.morale = Creature::Morale::Med;
    bubble->Show(s);
    EXPECT_EQ(bubble->hitpointsParam->valueLabel->text(), "10");
    EXPECT_EQ(bubble->hitpointsParam->valueLabel->color(), bubble->defaultColor);
    EXPECT_EQ(bubble->damageParam->valueLabel->text(), "2-4");
    EXPECT_EQ(bubble->damageParam->valueLabel->color(), bubble->defaultColor);
    // Low morale changes the colour of the damage although the creature's own range of 2 to 4 is
    // untouched.
    s.morale = Creature::Morale::Low;
    bubble->Show(s);
    EXPECT_EQ(bubble->damageParam->valueLabel->color(), bubble->negativeColor);
}

TEST_F(SquadInfoViewTest, AnAbilityTakesTheTallerLayoutAndItsShortName)
{
    bubble->Show(Squad());
    // The short form of the ability's name goes into the bubble, not the full one.
    EXPECT_EQ(bubble->abilitiesText->text(), "RangedAttackShort");
    EXPECT_EQ(bubble->backgroundSize(), Vector2(200.0f, 160.0f));
    // Without an ability the same bubble must shrink back to the first layout, so nothing of the
    // taller one may linger.
    creature.ability = Creature::Ability::NoAbility;
    bubble->Show(Squad());
    EXPECT_EQ(bubble->backgroundSize(), Vector2(200.0f, 120.0f));
}

TEST_F(SquadInfoViewTest, ASquadInTheUpperRightGetsItsBubbleToTheLeftAndBelow)
{
    SquadInfoView::Squad s = Squad();
    // Selects the 200 wide first layout. The squad made above sees the change through its pointer.
    creature.ability = Creature::Ability::NoAbility;
    s.position = Vector3(3.0f, 2.0f, 0.0f); // 192, 128 in interface units
    bubble->Show(s);
    const Vector3 at = bubble->view->localPosition();
    // Half the width of 200 plus the offset of 30 puts the centre of the bubble 130 to the left,
    // at 62.
    EXPECT_FLOAT_EQ(at.x, 192.0f - (100.0f + 30.0f));
    EXPECT_FLOAT_EQ(at.y, 128.0f - 30.0f);
    // The bubble hangs below the squad here, so its pointer is flipped to face up.
    EXPECT_FLOAT_EQ(bubble->pointerView->scale().y, -1.0f);

    // The mirrored corner: the bubble goes to the right and above, at -62 and -98, and the pointer
    // must return to its upright scale after the flip.
    s.position = Vector3(-3.0f, -2.0f, 0.0f);
    bubble->Show(s);
    EXPECT_FLOAT_EQ(bubble->view->localPosition().x, -192.0f + 130.0f);
    EXPECT_FLOAT_EQ(bubble->view->localPosition().y, -128.0f + 30.0f);
    EXPECT_FLOAT_EQ(bubble->pointerView->scale().y, 1.0f);
}

} // namespace
} // namespace screens_test
