/*
 * Runs the start menu: Start wires the buttons, fills the language list and then picks what
 * appears first, a store notice, the rating prompt or the menu itself. A dialog that wins delays
 * the menu, and its close handler carries the chain on until Show is reached. New game and resume
 * meet in BeginLoad, whose leaving flag lets one load through, then in LoadWorld, which keeps the
 * pending operation that Update feeds to the loading screen. A new scenario has to be recorded
 * between those two calls.
 */
#include "screens/MainMenuScreen.h"

#include <algorithm>
#include <utility>

#include "foundation/Achievement.h"
#include "foundation/AppStoreController.h"
#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "foundation/SoundManager.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/SettingsStore.h"
#include "screens/SaveNotice.h"
#include "screens/ScenarioBook.h"
#include "ui/UIManager.h"

namespace screens {

namespace {
// The store opens once a run; its word is given at the first menu.
platform::ContextSlot<bool> openingTold;

// Moves a button vertically and keeps its x and z; a null button is accepted, since the scene may
// leave a reference empty.
void SetY(ui::UIButton* button, float y)
{
    if (!button)
        return;
    platform::Node* n = button->node();
    const platform::Vector3 at = n->localPosition();
    n->SetLocalPosition(platform::Vector3(at.x, y, at.z));
}
} // namespace

void MainMenuScreen::Start()
{
    UIScreen::Start();
    if (ui::UIButton* b = newGameButton.get())
        b->onClicked.Add(this, &MainMenuScreen::OnNewGameButtonClicked);
    if (ui::UIButton* b = resumeGameButton.get())
        b->onClicked.Add(this, &MainMenuScreen::OnResumeGameButtonClicked);
    if (ui::UIButton* b = soundButton.get())
        b->onClicked.Add(this, &MainMenuScreen::OnSoundButtonClicked);
    if (ui::UIButton* b = moreGamesButton.get())
        b->onClicked.Add(this, &MainMenuScreen::OnMoreGamesButtonClicked);

    UpdatedLanguagesList();
    if (ui::DynamicMenu* menu = languageMenu.get()) {
        menu->onClicked.Add(this, &MainMenuScreen::OnLanguageMenuClicked);
        menu->onSubButtonClicked.Add(this, &MainMenuScreen::OnLanguageSubButtonClicked);
        menu->onSelectionCanceled.Add(this, &MainMenuScreen::OnLanguageSelectionCanceled);
    }
    ApplyLocalization();

    ui::UIManager* manager = ui::UIManager::current();
    if (ui::UIBackgroundEffect* effect = backgroundEffect.get(); effect && manager)
        effect->Init(platform::Camera::main(), manager->uiCamera.get());

    // Character goes before difficulty here, the reverse of StartNewScenario; both are int32_t, so
    // a swapped pair would still compile.
    if (StartScreen* start = startScreen.get()) {
        start->Init(ScenarioBook::character(), ScenarioBook::difficulty());
        start->onClosed.Add(this, &MainMenuScreen::OnStartScreenClosed);
    }

    ArrangeGameButtons();

    ShowSoundState(foundation::Game::InitSound());
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetMenuTheme();

    // Subscribed before the notice can be shown, because closing it is what brings up the prompt
    // or the menu.
    if (interfaces::MessageDialog* message = messageDialog.get())
        message->onClosed.Add(this, &MainMenuScreen::OnMessageClosed);
    // One of the three is shown from here. Without the early returns the menu would come up
    // together with a dialog; the close handlers call Show later instead.
    if (ShowStoreNotice())
        return;
    if (ShowRatePrompt())
        return;
    Show();
}

bool MainMenuScreen::ShowStoreNotice()
{
    interfaces::MessageDialog* message = messageDialog.get();
    const std::string text = OpeningText(platform::Settings().opening());
    // The flag is set only past this test, so a menu that has no dialog leaves the text for a
    // later menu in the same run.
    if (!message || text.empty() || *openingTold)
        return false;
    *openingTold = true;
    // Tells OnMessageClosed that this closing belongs to the opening notice, so the rating prompt
    // skipped in Start still gets its turn.
    rateAfterMessage = true;
    platform::Log("Saves: the player is told \"" + text + "\"");
    message->Show(text, nullptr);
    return true;
}

void MainMenuScreen::OnMessageClosed(ui::UIScreen*)
{
    // The exchange clears the flag before the prompt is tried, so a later closing of the same
    // dialog goes straight to Show.
    if (std::exchange(rateAfterMessage, false) && ShowRatePrompt())
        return;
    Show();
}

void MainMenuScreen::ArrangeGameButtons()
{
    // The completed flag and the scenario record alone decide: a record without its world still offers Resume.
    const bool resumable =
        !ScenarioBook::completed() && gamedata::ScenarioResources::CheckSavedData(ScenarioBook::id());
    // With an offset of 70, a resumable game puts Resume at 70 and New Game at -70. Otherwise
    // Resume is disabled where it stands and New Game takes the middle at 0.
    if (ui::UIButton* resume = resumeGameButton.get()) {
        resume->SetDisable(!resumable);
        if (resumable)
            SetY(resume, buttonsOffset);
    }
    SetY(newGameButton.get(), resumable ? -buttonsOffset : 0.0f);
}

bool MainMenuScreen::ShowRatePrompt()
{
    interfaces::ConfirmDialog* dialog = rateDialog.get();
    // The key's presence counts, not its value: both answers below write 1, so either one ends the
    // prompting. Closing without an answer writes nothing here, and a later menu may ask again.
    if (!dialog || platform::Settings().HasKey(RATE_COMPLETED_KEY))
        return false;
    foundation::AchievementsController* achievements = foundation::AchievementsController::Load();
    foundation::AppStoreController* store = foundation::AppStoreController::Load();
    if (!achievements || !store)
        return false;
    // An authored list without the achievement counts as not completed.
    const foundation::Achievement* novice = achievements->GetAchievementById(NOVICE_ACHIEVEMENT);
    if (!novice || !novice->completed())
        return false;
    // Added only when the prompt is really shown and removed by the handler itself, so repeated
    // prompts don't pile up subscriptions.
    dialog->onClosed.Add(this, &MainMenuScreen::OnRateDialogClosed);
    dialog->Show(
        foundation::Localizator::GetTextByTag("RateMe"), foundation::Localizator::GetTextByTag("RateMeDialog"),
        [store](interfaces::ConfirmDialog* d) {
            platform::Settings().SetInt(RATE_COMPLETED_KEY, 1);
            d->Close();
            store->OpenApp();
        },
        [](interfaces::ConfirmDialog* d) {
            platform::Settings().SetInt(RATE_COMPLETED_KEY, 1);
            d->Close();
        });
    return true;
}

void MainMenuScreen::OnRateDialogClosed(ui::UIScreen* dialog)
{
    dialog->onClosed.Remove(this, &MainMenuScreen::OnRateDialogClosed);
    Show();
}

void MainMenuScreen::OnStartScreenClosed(ui::UIScreen*)
{
    // When the start screen closes because a game was started, leaving is already true and the
    // menu must stay hidden behind the loading.
    if (!leaving)
        Show();
}

void MainMenuScreen::Update()
{
    UIScreen::Update();
    // The operation may not exist yet even after BeginLoad, as the loading screen starts it
    // through a callback.
    if (loading && loadingScreen)
        loadingScreen->SetProgress(loading->progress());
}

void MainMenuScreen::UpdatedLanguagesList()
{
    languages.clear();
    languagesIcons.clear();
    foundation::Localizator* localizator = foundation::Localizator::Find();
    if (!localizator)
        return;
    // The current id goes first and the loop skips it when it comes round again: with 2 in use and
    // 0, 1, 2 offered, the list is 2, 0, 1. Icons are built in the same order, so a menu index
    // fits both vectors.
    languages.push_back(localizator->language());
    for (const foundation::Localizator::Language& language : localizator->languages)
        if (std::find(languages.begin(), languages.end(), language.id) == languages.end())
            languages.push_back(language.id);
    // An id without an icon gets an empty one rather than a read past the list.
    for (int32_t id : languages)
        languagesIcons.push_back(id >= 0 && static_cast<size_t>(id) < languageIcons.size()
                                     ? languageIcons[static_cast<size_t>(id)]
                                     : nullptr);
    if (ui::DynamicMenu* menu = languageMenu.get()) {
        menu->SetElementsIcons(languagesIcons);
        // The folded menu shows the language in use.
        if (ui::UIButton* main = menu->mainButton.get(); main && main->view && languagesIcons.front())
            main->view->SetParams(languagesIcons.front());
    }
}

void MainMenuScreen::ApplyLocalization()
{
    interfaces::Caption(resumeGameButton, foundation::Localizator::GetTextByTag("ResumeGame"));
    interfaces::Caption(newGameButton, foundation::Localizator::GetTextByTag("NewGame"));
}

void MainMenuScreen::ShowSoundState(bool on)
{
    if (ui::UIButton* b = soundButton.get(); b && b->view)
        b->view->SetParams(on ? SOUND_ON_STATE : SOUND_OFF_STATE);
}

// Gate for both ways into the world: the first caller gets true and later ones false. Nothing here
// resets the flag, so call it only when a load will surely follow.
bool MainMenuScreen::BeginLoad()
{
    if (leaving)
        return false;
    leaving = true;
    // A press that began before the disable may still click: the flag above is what refuses it.
    for (ui::UIButton* b :
         {resumeGameButton.get(), newGameButton.get(), startScreen ? startScreen->startButton.get() : nullptr})
        if (b)
            b->SetDisable(true);
    return true;
}

void MainMenuScreen::LoadWorld()
{
    // The load begins inside the callback, leaving its moment to the loading screen; without a
    // screen it begins at once and no progress is shown.
    if (interfaces::LoadingScreen* screen = loadingScreen.get())
        screen->ShowLoadingScreen([this] { loading = foundation::Game::LoadScene(WORLD_SCENE); }, 0.0f);
    else
        loading = foundation::Game::LoadScene(WORLD_SCENE);
}

void MainMenuScreen::OnNewGameButtonClicked(ui::UIButton*)
{
    StartScreen* start = startScreen.get();
    if (leaving || !start)
        return;
    start->Show([this](int32_t character, int32_t difficulty) {
        // The gate comes before StartNewScenario, so a refused second press cannot replace the
        // scenario already being loaded.
        if (!BeginLoad())
            return;
        // The callback delivers character first, while this call wants difficulty first.
        ScenarioBook::StartNewScenario(difficulty, character);
        LoadWorld();
    });
}

void MainMenuScreen::OnResumeGameButtonClicked(ui::UIButton*)
{
    if (BeginLoad())
        LoadWorld();
}

void MainMenuScreen::OnSoundButtonClicked(ui::UIButton*)
{
    foundation::Game::SetSound(!foundation::Game::sound());
    // Reads the setting back, so the indicator follows what the game now holds.
    ShowSoundState(foundation::Game::sound());
}

void MainMenuScreen::OnMoreGamesButtonClicked(ui::UIButton*)
{
    if (const foundation::AppStoreController* store = foundation::AppStoreController::Load())
        store->OpenMoreGames();
}

void MainMenuScreen::OnLanguageMenuClicked(ui::DynamicMenu* menu)
{
    if (menu->state() != ui::DynamicMenu::State::Unfold)
        menu->SetState(ui::DynamicMenu::State::Unfold, true);
}

void MainMenuScreen::OnLanguageSubButtonClicked(ui::DynamicMenu* menu, int32_t index)
{
    // The index points into languages as last built: in the order 2, 0, 1, index 1 selects id 0.
    // An index out of range or a refused language changes nothing, yet the menu still folds below.
    foundation::Localizator* localizator = foundation::Localizator::Find();
    if (localizator && index >= 0 && static_cast<size_t>(index) < languages.size() &&
        localizator->SetLanguage(languages[static_cast<size_t>(index)])) {
        // The new language has to move to the front, which changes what each index means, and the
        // captions must be fetched again.
        UpdatedLanguagesList();
        ApplyLocalization();
    }
    if (menu->state() != ui::DynamicMenu::State::Fold)
        menu->SetState(ui::DynamicMenu::State::Fold, true);
}

void MainMenuScreen::OnLanguageSelectionCanceled(ui::DynamicMenu* menu)
{
    if (menu->state() != ui::DynamicMenu::State::Fold)
        menu->SetState(ui::DynamicMenu::State::Fold, true);
}

} // namespace screens
