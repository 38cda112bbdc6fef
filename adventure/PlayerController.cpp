/*
 * Runs the player's side of the world scene. Init binds the controller to a scenario, hooks up its
 * event sources and has the hero placed; Open then picks the first screen from the outcome of the
 * last battle and the state of the scenario, and does nothing while no scenario is bound. After
 * that the work is event-driven: touches go to the hero controller while the mode is Action, a
 * completed long press switches to Info, and an enemy's attack starts at once or waits in attacker
 * until the HUD is shown. OnDestroy undoes the subscriptions made on the way.
 */
#include "adventure/PlayerController.h"

#include <algorithm>
#include <utility>

#include "adventure/Capital.h"
#include "adventure/ControlBarCommands.h"
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "foundation/Localizator.h"
#include "gamedata/ScenarioResources.h"

namespace adventure {

using gamedata::BattleData;
using interfaces::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

std::string PlayerController::Text(std::string_view tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

gamedata::ScenarioResources* PlayerController::records() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->resources.get() : nullptr;
}

// The result points into the scenario's own resources, so it is borrowed: ask for it again rather
// than keeping it across a change of scenario.
gamedata::ScenarioData::Player* PlayerController::playerData() const
{
    gamedata::ScenarioResources* holder = records();
    return holder ? &holder->scenarioData.player : nullptr;
}

worldmap::WorldMap* PlayerController::map() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->worldMap() : nullptr;
}

worldmap::WorldTimeEngine* PlayerController::clock() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->clock() : nullptr;
}

Hero* PlayerController::hero() const
{
    HeroController* heroes = heroController.get();
    return heroes ? heroes->hero() : nullptr;
}

// The order matters: the scenario and the HUD must be known before Subscribe, which takes the
// clock from the one and the control bar from the other.
void PlayerController::Init(Scenario* owner)
{
    scenario = owner;
    if (gamedata::PlayerDataProvider* provider = dataProvider.get())
        provider->Init(owner ? owner->resources.get() : nullptr);
    if (!hud)
        hud = ui::UIController::Find<interfaces::HUD>();
    // The touch layer comes from the HUD, so this follows the HUD lookup. If the cast fails the
    // field stays null and Subscribe leaves the touch events unhooked.
    if (!elementsController)
        if (interfaces::HUD* screen = hud.get())
            elementsController = dynamic_cast<touch::InteractiveElementController*>(screen->elementsController.get());
    Subscribe();
    RefreshBars();
    if (interfaces::HUD* screen = hud.get()) {
        if (ui::UIReportDialog* report = screen->reportView.get())
            report->Init();
        if (ui::UIDetailsDialog* details = screen->detailsView.get())
            details->Init();
    }
    gamedata::ScenarioData::Player* player = playerData();
    worldmap::WorldMap* world = map();
    HeroController* heroes = heroController.get();
    // Without player data, a map or a hero controller the set-up ends here: the interface is
    // already bound, but no hero is placed and onHeroSpawned is not raised.
    if (!player || !world || !heroes)
        return;
    const platform::Vector3 spawnPoint = world->MapToWorldPoint(player->x, player->y, true);
    // Listening starts before heroes->Init, so an attack or landing raised during that call would
    // already reach this controller.
    heroes->onHeroAttacked.Add(this, &PlayerController::OnHeroAttacked);
    heroes->onHeroLanded.Add(this, &PlayerController::OnHeroLanded);
    listensToAttacks = true;
    heroes->Init(this, spawnPoint);
    if (worldmap::DynamicCamera* camera = dynamicCamera.get()) {
        if (touch::InteractiveElementController* layer = elementsController.get())
            camera->SetElementController(layer);
        // hero() is asked only now, after heroes->Init has been given the spawn point, so the
        // camera goes to where the hero really stands.
        if (Hero* spawned = hero())
            camera->MoveTo(spawned->position(), false);
    }
    if (foundation::SoundManager* sound = foundation::SoundManager::Find()) {
        // A hero who starts aboard gets the sea theme; OnHeroLanded changes it to the forest theme
        // later.
        if (player->ship)
            sound->SetSeaTheme();
        else
            sound->SetForestTheme();
    }
    // Raised last, so listeners find the camera and the music already set. The hero passed along
    // can be null.
    onHeroSpawned.Raise(this, hero());
}

// Each event source is remembered once hooked (touches, subscribedHud, subscribedClock). A
// repeated call therefore adds no second handler while the remembered source is there, and
// OnDestroy knows exactly which objects to leave, even if the public fields have since been
// changed.
void PlayerController::Subscribe()
{
    if (touch::InteractiveElementController* layer = elementsController.get(); layer && !touches) {
        layer->onTouchBegan.Add(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Add(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Add(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Add(this, &PlayerController::OnElementTap);
        layer->onTap.Add(this, &PlayerController::OnTap);
        layer->onElementLongTap.Add(this, &PlayerController::OnElementLongTap);
        touches = layer;
    }
    interfaces::HUD* screen = hud.get();
    if (interfaces::ControlBar* bar = screen ? screen->controlBar.get() : nullptr)
        commands()->Bind(bar);
    if (screen && !subscribedHud) {
        screen->onShowed.Add(this, &PlayerController::OnHudShowed);
        subscribedHud = screen;
    }
    // Last among the clock's listeners: the buildings', gangs' and villains' weekly handlers run first.
    if (worldmap::WorldTimeEngine* time = clock(); time && !subscribedClock) {
        time->onNextDay.Add(this, &PlayerController::OnScenarioNextDay);
        time->onNextWeek.Add(this, &PlayerController::OnScenarioNextWeek);
        subscribedClock = time;
    }
}

// The cases are tried in a fixed order and each one returns, so a single opening is chosen:
// refused save, first start, defeat, victory, final act, and last a promotion or the plain HUD.
// For example, a victory during the Final phase goes to OpenVictory and does not reach the
// final-act branch in this call.
void PlayerController::Open(BattleData::Result result)
{
    gamedata::ScenarioResources* holder = records();
    Scenario* owner = scenario.get();
    if (!holder || !owner)
        return;
    gamedata::ScenarioData& data = holder->scenarioData;
    interfaces::HUD* screen = hud.get();
    if (owner->refusedSave) {
        // Cleared before the message is shown, because its callback calls Open again with the same
        // result; with the flag still set the message would come back each time. Without a message
        // dialog the code simply carries on to the cases below.
        owner->refusedSave = false;
        if (interfaces::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr) {
            message->Show(Text(SAVE_REFUSED_DIALOG), [this, result](interfaces::MessageDialog* dialog) {
                dialog->Close();
                Open(result);
            });
            return;
        }
    }
    if (!data.initiated) {
        // Set before the quest message, so the next Open goes past this branch to the battle
        // result and the phase.
        data.initiated = true;
        if (interfaces::MessageDialog* message = screen ? screen->capitalScreen.get() : nullptr)
            message->Show(
                Text(QUEST), Text(Capital::GetDialogTag()),
                Tutorial::completed() ? interfaces::MessageDialog::Callback()
                                      : [this](interfaces::MessageDialog* dialog) {
                                            // Only players who have not completed the tutorial get
                                            // this callback: the quest message is closed first,
                                            // then the tutorial starts.
                                            dialog->Close();
                                            TutorialController::Start(this);
                                        });
        return;
    }
    if (result == BattleData::Result::Defeat) {
        if (interfaces::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
            message->Show(Text(DEFEATED_DIALOG),
                          [this](interfaces::MessageDialog* dialog) { OnDefeatedMessageCompleted(dialog); });
        return;
    }
    if (result == BattleData::Result::Victory) {
        OpenVictory();
        return;
    }
    if (owner->phase() == gamedata::ScenarioData::Phase::Final) {
        // The HUD is disabled before it is shown, so it does not appear in a usable state during
        // the final act.
        SetHudDisable(true);
        ShowHud();
        // The artifact in the player's data alone decides between the two endings; missing player
        // data counts as failure.
        if (gamedata::ScenarioData::Player* player = playerData(); player && player->artifact)
            owner->InitSucceedLine();
        else
            owner->InitFailedLine();
        return;
    }
    // True means a promotion screen has been opened, so the HUD and the tutorial are held back.
    // The null callback means nothing further is to run after the promotions.
    if (!CheckForNewRank(nullptr)) {
        ShowHud();
        TutorialController::Start(this);
    }
}

// Requires records() to be non-null, which Open checks before calling: the holder is used here
// without a test. Target types that bring no reward screen leave the switch and share the
// promotion check at the end.
void PlayerController::OpenVictory()
{
    gamedata::ScenarioResources* holder = records();
    Scenario* owner = scenario.get();
    RewardController* rewards = owner ? owner->rewardController.get() : nullptr;
    const BattleData& battle = holder->battleData;
    switch (battle.targetType) {
    // The battle's reward value is passed to the reward controller, which turns it into the actual
    // reward. The screen is shown whatever the type is; the fanfare is for an artifact only.
    case BattleData::TargetType::Dungeon: {
        const Reward reward = rewards ? rewards->GetDungeonReward(battle.reward) : Reward{};
        if (reward.type == Reward::Type::Artifact)
            PlaySound(SoundClip::Congrats);
        ShowReward(reward);
        return;
    }
    case BattleData::TargetType::Knight: {
        const Reward reward = rewards ? rewards->GetKnightReward() : Reward{};
        // A knight may yield nothing. Then no reward screen opens and control goes on to the
        // promotion check below.
        if (reward.type != Reward::Type::None) {
            PlaySound(SoundClip::Congrats);
            ShowReward(reward);
            return;
        }
        break;
    }
    case BattleData::TargetType::Gang:
        // Here the battle's reward value is the gold itself: a value of 300 is shown as 300 gold,
        // with no reward controller involved.
        ShowReward({Reward::Type::Gold, battle.reward});
        return;
    default:
        break;
    }
    if (!CheckForNewRank(nullptr))
        ShowHud();
}

// Every Add in Init and Subscribe has its Remove here with the same method, so a new subscription
// needs a matching line. The remembered sources are used rather than the current fields, since
// those may point elsewhere by now.
void PlayerController::OnDestroy()
{
    if (touch::InteractiveElementController* layer = touches.get()) {
        layer->onTouchBegan.Remove(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Remove(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Remove(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Remove(this, &PlayerController::OnElementTap);
        layer->onTap.Remove(this, &PlayerController::OnTap);
        layer->onElementLongTap.Remove(this, &PlayerController::OnElementLongTap);
    }
    if (interfaces::HUD* screen = subscribedHud.get())
        screen->onShowed.Remove(this, &PlayerController::OnHudShowed);
    if (worldmap::WorldTimeEngine* time = subscribedClock.get()) {
        time->onNextDay.Remove(this, &PlayerController::OnScenarioNextDay);
        time->onNextWeek.Remove(this, &PlayerController::OnScenarioNextWeek);
    }
    if (HeroController* heroes = heroController.get()) {
        heroes->onHeroAttacked.Remove(this, &PlayerController::OnHeroAttacked);
        heroes->onHeroLanded.Remove(this, &PlayerController::OnHeroLanded);
    }
}

void PlayerController::NextTurn()
{
    worldmap::WorldTimeEngine* time = clock();
    if (time && !time->realTimeMode)
        time->NextTurn();
}

// A missing HUD counts as shown. Otherwise OnHeroAttacked would store the enemy and wait for a
// showing that never comes.
bool PlayerController::hudShown() const
{
    const interfaces::HUD* screen = hud.get();
    return !screen || screen->show();
}

void PlayerController::ShowHud()
{
    if (interfaces::HUD* screen = hud.get())
        screen->Show();
}

void PlayerController::SetHudDisable(bool value)
{
    if (interfaces::HUD* screen = hud.get())
        screen->SetDisable(value);
}

interfaces::ConfirmDialog* PlayerController::menuQuestion() const
{
    interfaces::HUD* screen = hud.get();
    return screen ? screen->menuConfirmDialog.get() : nullptr;
}

void PlayerController::SelectButton(int32_t id)
{
    interfaces::HUD* screen = hud.get();
    if (interfaces::ControlBar* bar = screen ? screen->controlBar.get() : nullptr)
        bar->SetSelectButton(id);
}

void PlayerController::ShortMessage(const char* tag)
{
    interfaces::HUD* screen = hud.get();
    if (ui::UIMessageDialog* message = screen ? screen->messageView.get() : nullptr)
        message->Show(Text(tag), true);
}

// Takes finished text and shows it as given, unlike ShortMessage, which looks its tag up first.
void PlayerController::ShowMessage(const std::string& title, const std::string& text)
{
    interfaces::HUD* screen = hud.get();
    if (interfaces::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
        message->Show(title, text, nullptr);
}

// Without a dialog the question is dropped and the answer does not run, so callers must not count
// on it.
void PlayerController::Ask(interfaces::ConfirmDialog* dialog, const std::string& title, const std::string& text,
                           std::function<void()> answer)
{
    if (!dialog)
        return;
    // The answer is moved into the callback because it runs after Ask has returned; whatever it
    // captures must still be alive by then.
    dialog->Show(title, text, [answer = std::move(answer)](interfaces::ConfirmDialog* asked) {
        answer();
        asked->Close();
    });
}

void PlayerController::PlaySound(SoundClip clip)
{
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->PlaySound(clip);
}

void PlayerController::OnTap(platform::Vector3 point)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    OnHeroAction(heroes->OnTap(point));
}

void PlayerController::OnElementTap(gamedata::InteractiveElement* element)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    OnHeroAction(heroes->OnElementTap(element));
}

// The hero controller has already decided what the tap meant; this only announces it. Setting a
// path makes a sound and raises onHeroPathSet, confirming one raises onHeroPathConfirmed silently.
void PlayerController::OnHeroAction(HeroController::ActionResult result)
{
    switch (result) {
    case HeroController::ActionResult::ConfirmPath:
        onHeroPathConfirmed.Raise(this, hero());
        break;
    case HeroController::ActionResult::SetPath:
        PlaySound(SoundClip::SetPath);
        onHeroPathSet.Raise(this, hero());
        break;
    case HeroController::ActionResult::None:
        break;
    }
}

// Called repeatedly while a press lasts. At a progress of 0.4 the indicator is drawn at the
// element's centre; at exactly 1.0 the mode becomes Info, the hero is stopped, the element is
// inspected and the indicator is hidden.
void PlayerController::OnElementLongTap(gamedata::InteractiveElement* element, float progress)
{
    interfaces::InfoIndicator* indicator = infoIndicator.get();
    if (progress != 1.0f) {
        // A new press that starts while Info is still on returns to Action; otherwise its
        // completion would be swallowed by the Info check below.
        if (mode == Mode::Info)
            mode = Mode::Action;
        if (indicator && element)
            indicator->Show(element->center(), progress);
        return;
    }
    // Further calls with full progress end here, so one press inspects its element once.
    if (mode == Mode::Info)
        return;
    mode = Mode::Info;
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
    Inspect(element);
    if (indicator) {
        indicator->SetProgress(1.0f);
        indicator->Hide();
    }
}

void PlayerController::OnElementTouch(gamedata::InteractiveElement*)
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        camera->Release();
}

void PlayerController::OnTouchBegan(platform::Vector3)
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        camera->Release();
    // Only the details view is hidden here; the mode stays Info until the touch ends or a new
    // press reports partial progress.
    if (mode != Mode::Info)
        return;
    interfaces::HUD* screen = hud.get();
    if (ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr)
        details->Hide();
}

void PlayerController::OnTouchEnded(platform::Vector3)
{
    if (mode == Mode::Info)
        mode = Mode::Action;
}

// Does not look at the current mode: the hero is interrupted even when Info was not on.
void PlayerController::LeaveInfo()
{
    mode = Mode::Action;
    interfaces::HUD* screen = hud.get();
    if (ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr)
        details->Hide();
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
}

// Looks on the node before adding, so an existing component is reused. The player link is set on
// every call, which means commands should be reached through here and not through the cached
// reference.
ControlBarCommands* PlayerController::commands()
{
    if (!controlBarCommands) {
        controlBarCommands = node()->GetComponent<ControlBarCommands>();
        if (!controlBarCommands)
            controlBarCommands = node()->AddComponent<ControlBarCommands>();
    }
    ControlBarCommands* bar = controlBarCommands.get();
    bar->player = this;
    return bar;
}

void PlayerController::OnHeroButtonClicked()
{
    commands()->ShowHeroSheet();
}

void PlayerController::OnFindButtonClicked()
{
    commands()->FindHero();
}

void PlayerController::OnArtifactMapButtonClicked()
{
    commands()->ShowArtifactMap();
}

void PlayerController::OnDigButtonClicked()
{
    commands()->AskToDig();
}

void PlayerController::OnSettingsButtonClicked()
{
    commands()->ShowSettings();
}

void PlayerController::OnMenuButtonClicked()
{
    commands()->AskToQuit();
}

void PlayerController::OnWorldMapButtonClicked()
{
    commands()->ShowWorldMap();
}

void PlayerController::OnDateButtonClicked()
{
    commands()->AskToSkipWeek();
}

void PlayerController::OnHeroAttacked(HeroController*, gamedata::Unit* enemy)
{
    Scenario* owner = scenario.get();
    // In the final act no gang fight may be taken for the villain's.
    if (owner && owner->phase() == gamedata::ScenarioData::Phase::Final) {
        // This also drops an enemy stored earlier, so OnHudShowed cannot start that fight during
        // the final act.
        attacker = platform::Ref<gamedata::Unit>();
        return;
    }
    if (hudShown())
        Attack(enemy);
    else
        attacker = enemy;
}

void PlayerController::OnHudShowed(ui::UIScreen*)
{
    Scenario* owner = scenario.get();
    // Checked again because the phase may have turned Final while an enemy was waiting.
    if (owner && owner->phase() == gamedata::ScenarioData::Phase::Final) {
        attacker = platform::Ref<gamedata::Unit>();
        return;
    }
    HeroController* heroes = heroController.get();
    // If the hero is not available for attack, the enemy stays stored and is tried again the next
    // time the HUD is shown.
    if (gamedata::Unit* waiting = attacker.get(); waiting && heroes && heroes->availableForAttack())
        Attack(waiting);
}

void PlayerController::OnHeroLanded(HeroController*)
{
    PlaySound(SoundClip::Landing);
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetForestTheme();
}

// A defeat costs the rest of the week, but promotions come first. If a promotion screen opens, the
// week is advanced by the callback after the last promotion and this method stops there; if not,
// the message is closed and the week advances at once. Dropping the early return would advance it
// twice.
void PlayerController::OnDefeatedMessageCompleted(interfaces::MessageDialog* dialog)
{
    if (CheckForNewRank([this] {
            if (worldmap::WorldTimeEngine* time = clock())
                time->NextWeek();
        }))
        return;
    if (dialog)
        dialog->Close();
    if (worldmap::WorldTimeEngine* time = clock())
        time->NextWeek();
}

} // namespace adventure
