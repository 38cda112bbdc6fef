/*
 * Builds the game's HUD from plain nodes, with just the buttons, labels and sliders that the tests
 * use, and offers small helpers to click and read them. Construction goes on under an inactive
 * root: first the control bar and screens, then the pop-up views, then the table of states that
 * says which screens are visible together. Only after that is the root switched on and each screen
 * in the table hidden. Callers therefore receive a fully connected HUD that shows nothing until
 * the controller opens a screen.
 */
#include "tests/adventure/PlayerControllerHud.h"

#include <vector>

#include "platform/TextMesh.h"

#include "ui/UIContainer.h"
#include "ui/UILayer.h"
#include "ui/UIParamField.h"
#include "ui/UIResourcesBar.h"
#include "ui/UISlider.h"
#include "ui/UIStatesController.h"
#include "ui/UITimeBar.h"
#include "ui/UIUnitSlotView.h"

namespace adventure_testing {

namespace {

using platform::Node;

// Holds what the screens have in common. Both root and states must be set before Screen is called,
// since it attaches to the one and stores the other.
struct Builder
{
    Node* root = nullptr;
    ui::UIStatesController* states = nullptr;

    // Creates a screen with its layer on the same node and links it to the shared states
    // controller. Screen-specific buttons and labels are left unset for the caller to fill in.
    template <class T> T* Screen(const std::string& name)
    {
        Node* n = Node::Create(name, root);
        T* screen = n->AddComponent<T>();
        screen->view = n->AddComponent<ui::UILayer>();
        screen->rootControler = states;
        return screen;
    }
    static ui::UIButton* Button(Node* parent, const std::string& name)
    {
        return Node::Create(name, parent)->AddComponent<ui::UIButton>();
    }
    static ui::UIText* Label(Node* parent, const std::string& name) { return BareLabel(parent, name); }
    // Returns the controller's place in the shared list and appends it at first use. The control
    // bar belongs to every state, and without the search it would be listed once for each of them.
    int32_t Index(ui::UIController* c)
    {
        for (size_t i = 0; i < states->controllers.size(); ++i)
            if (states->controllers[i].get() == c)
                return static_cast<int32_t>(i);
        states->controllers.emplace_back(c);
        return static_cast<int32_t>(states->controllers.size()) - 1;
    }
    // A state stores indexes, not pointers, so the list of controllers must not be reordered once
    // states exist.
    void State(const std::string& name, const std::vector<ui::UIController*>& shown)
    {
        ui::UIStatesController::State state;
        state.name = name;
        for (ui::UIController* c : shown)
            state.indexes.push_back(Index(c));
        states->states.push_back(state);
    }
    // Serves the message dialog and the capital screen alike; both get the same three parts.
    interfaces::MessageDialog* Message(const std::string& name)
    {
        auto* d = Screen<interfaces::MessageDialog>(name);
        d->headerText = Label(d->node(), "Header");
        d->dialogText = Label(d->node(), "Text");
        d->doneButton = Button(d->node(), "Ok");
        return d;
    }
    interfaces::ConfirmDialog* Confirm(const std::string& name)
    {
        auto* d = Screen<interfaces::ConfirmDialog>(name);
        d->headerText = Label(d->node(), "Header");
        d->textView = Label(d->node(), "Text");
        d->confirmButton = Button(d->node(), "Yes");
        d->cancelButton = Button(d->node(), "No");
        return d;
    }
    ui::UIParamField* Param(Node* parent, const std::string& name)
    {
        auto* p = Node::Create(name, parent)->AddComponent<ui::UIParamField>();
        p->titleLabel = Label(p->node(), "Title");
        p->valueLabel = Label(p->node(), "Value");
        return p;
    }
};

} // namespace

interfaces::HUD* BuildBareHud()
{
    Builder b;
    b.root = Node::Create("UIRoot");
    // Kept inactive while parts are missing, so that no component under it becomes active before
    // its references are set.
    b.root->SetActive(false);
    b.states = b.root->AddComponent<ui::UIStatesController>();
    // Starts with an empty table, and without a screen opened at start, so the states added below
    // are the only ones.
    b.states->states.clear();
    b.states->showAtStart = false;

    auto* bar = b.Screen<interfaces::ControlBar>("ControlBar");
    // Names and member pointers run in parallel: position i in both describes the same button, so
    // a new button needs an entry at the same place in each. Both must hold at least BUTTONS
    // entries, or the loop reads past the end.
    const char* names[] = {"Hero", "Find", "Map", "Dig", "Settings", "Menu", "WorldMap", "Date"};
    platform::Ref<ui::UIButton> interfaces::ControlBar::*fields[] = {
        &interfaces::ControlBar::heroButton,        &interfaces::ControlBar::findButton,
        &interfaces::ControlBar::artifactMapButton, &interfaces::ControlBar::digButton,
        &interfaces::ControlBar::settingsButton,    &interfaces::ControlBar::menuButton,
        &interfaces::ControlBar::worldMapButton,    &interfaces::ControlBar::dateButton};
    for (int i = 0; i < interfaces::ControlBar::BUTTONS; ++i)
        bar->*fields[i] = Builder::Button(bar->node(), names[i]);
    auto* gold = Node::Create("Resources", bar->node())->AddComponent<ui::UIResourcesBar>();
    gold->textView = Builder::Label(gold->node(), "Text");
    bar->resourcesBar = gold;
    auto* time = Node::Create("Time", bar->node())->AddComponent<ui::UITimeBar>();
    time->dayText = Builder::Label(time->node(), "Day");
    time->daysLeftText = Builder::Label(time->node(), "Left");
    bar->timeBar = time;

    auto* hud = b.Screen<interfaces::HUD>("HUD");
    hud->controlBar = bar;
    hud->messageDialog = b.Message("MessageDialog");
    hud->capitalScreen = b.Message("CapitalScreen");
    hud->confirmDialog = b.Confirm("ConfirmDialog");
    hud->menuConfirmDialog = b.Confirm("MenuConfirmDialog");
    // The local pointer keeps the concrete type, which is used again when the states are built.
    auto* treasure = b.Screen<interfaces::TreasureScreen>("TreasureScreen");
    treasure->doneButton = Builder::Button(treasure->node(), "Ok");
    hud->treasureScreen = treasure;
    auto* reward = b.Screen<interfaces::RewardScreen>("RewardScreen");
    reward->doneButton = Builder::Button(reward->node(), "Ok");
    hud->rewardScreen = reward;
    auto* town = b.Screen<interfaces::TownScreen>("TownScreen");
    town->closeButton = Builder::Button(town->node(), "Close");
    town->rentShipButton = Builder::Button(town->node(), "Ship");
    town->buyCatapultButton = Builder::Button(town->node(), "Catapult");
    town->buyScrollButton = Builder::Button(town->node(), "Scroll");
    hud->townScreen = town;
    auto* recruit = b.Screen<interfaces::RecruitScreen>("RecruitScreen");
    recruit->closeButton = Builder::Button(recruit->node(), "Close");
    recruit->recruitButton = Builder::Button(recruit->node(), "Recruit");
    recruit->sliderBar = Node::Create("Slider", recruit->node())->AddComponent<ui::UISlider>();
    recruit->countText = Builder::Label(recruit->node(), "Count");
    recruit->infoText = Builder::Label(recruit->node(), "Info");
    hud->recruitScreen = recruit;
    hud->pointerScreen = b.Screen<interfaces::PointerScreen>("PointerScreen");
    hud->castleScreen = b.Screen<interfaces::CastleScreen>("CastleScreen");
    auto* quest = b.Screen<interfaces::QuestScreen>("QuestScreen");
    quest->doneButton = Builder::Button(quest->node(), "Done");
    hud->questScreen = quest;
    auto* promotion = b.Screen<interfaces::PromotionScreen>("PromotionScreen");
    promotion->doneButton = Builder::Button(promotion->node(), "Done");
    hud->promotionScreen = promotion;
    hud->heroScreen = b.Screen<interfaces::HeroScreen>("HeroScreen");
    auto* settings = b.Screen<interfaces::SettingsScreen>("SettingsScreen");
    // Both sliders get the same three steps, 0 to 2, through member pointers, so the range is
    // written just once.
    for (auto field : {&interfaces::SettingsScreen::soundsSlider, &interfaces::SettingsScreen::speedSlider}) {
        auto* slider = Node::Create("Slider", settings->node())->AddComponent<ui::UISlider>();
        slider->minValue = 0;
        slider->maxValue = 2;
        settings->*field = slider;
    }
    hud->settingsScreen = settings;
    hud->worldMapScreen = b.Screen<interfaces::WorldMapScreen>("WorldMapScreen");
    hud->artifactMapScreen = b.Screen<interfaces::ArtifactMapScreen>("ArtifactMapScreen");

    // This view, the report and the details are not screens of the states table. They hang
    // directly under the root with their visible part in a child node, so a change of state does
    // not list them and they can appear over any screen.
    auto* message = Node::Create("MessageView", b.root)->AddComponent<ui::UIMessageDialog>();
    message->view = Node::Create("View", message->node())->AddComponent<ui::UIContainer>();
    message->textView = Builder::Label(message->view->node(), "Text");
    hud->messageView = message;
    auto* report = Node::Create("ReportView", b.root)->AddComponent<ui::UIReportDialog>();
    report->view = Node::Create("View", report->node())->AddComponent<ui::UIContainer>();
    report->headerText = Builder::Label(report->view->node(), "Header");
    report->incomeParam = b.Param(report->view->node(), "Income");
    report->expensesParam = b.Param(report->view->node(), "Expenses");
    report->resultParam = b.Param(report->view->node(), "Total");
    hud->reportView = report;
    auto* details = Node::Create("DetailsView", b.root)->AddComponent<ui::UIDetailsDialog>();
    details->view = Node::Create("View", details->node())->AddComponent<ui::UIContainer>();
    details->header = Builder::Label(details->view->node(), "Header");
    details->details = Builder::Label(details->view->node(), "Text");
    // Five slots, one for each squad an army can have in these tests.
    for (int i = 0; i < 5; ++i) {
        auto* slot = Node::Create("Slot", details->view->node())->AddComponent<ui::UIUnitSlotView>();
        slot->textView = Builder::Label(slot->node(), "Amount");
        details->unitsSlots.emplace_back(slot);
    }
    // Set by hand because the loop that hides the screens at the end goes through the states'
    // controllers, and this view is not one of them.
    details->hidden = true;
    hud->detailsView = details;

    // Added first, which gives the HUD index 0 and the control bar index 1; the states below reuse
    // that 1.
    b.State("HUD", {hud, bar});
    // The vector's type is spelled out because the pointers have different classes and a bare list
    // could not settle on one. Each screen gets a state named after its node and shown with the
    // control bar, so the sixteen here make seventeen states over eighteen controllers.
    for (ui::UIController* held : std::vector<ui::UIController*>{
             hud->messageDialog.get(), hud->capitalScreen.get(), hud->confirmDialog.get(), hud->menuConfirmDialog.get(),
             treasure, reward, hud->townScreen.get(), hud->recruitScreen.get(), hud->pointerScreen.get(),
             hud->castleScreen.get(), hud->questScreen.get(), promotion, hud->heroScreen.get(),
             hud->settingsScreen.get(), hud->worldMapScreen.get(), hud->artifactMapScreen.get()})
        b.State(held->node()->name(), {bar, held});
    // The switch comes after the last reference is set, and hiding comes after the switch, so that
    // whatever activation shows is hidden again.
    b.root->SetActive(true);
    for (const auto& c : b.states->controllers)
        if (ui::UIController* controller = c.get())
            controller->SetShow(false);
    return hud;
}

// The text mesh goes on first, so the node already has one when the text component is added.
ui::UIText* BareLabel(platform::Node* parent, const std::string& name)
{
    Node* n = Node::Create(name, parent);
    n->AddComponent<platform::TextMesh>();
    return n->AddComponent<ui::UIText>();
}

// Raises the event directly, without a touch or a hit test, but respects a disabled button as a
// finger would. A missing or disabled button is passed over silently, so a test has to check the
// effect of the click.
void Click(ui::UIButton* button)
{
    if (button && !button->disable())
        button->onClicked.Raise(button);
}

// A missing label reads as empty text, so a comparison fails with a readable message instead of a
// crash.
std::string TextOf(const platform::Ref<ui::UIText>& label)
{
    ui::UIText* text = label.get();
    return text ? text->text() : std::string();
}

// A missing screen counts as not shown, which means that expecting false does not prove the screen
// exists.
bool Shown(const ui::UIController* screen)
{
    return screen && screen->show();
}

} // namespace adventure_testing
