#pragma once

// The menu scene's first screen: resume the current scenario or start a new one, sound on or off, the language from
// a fold-out menu, the maker's page in the store, and once, when the player has come far enough, a prompt to rate
// the game. Resume and a started new game load the world behind the loading screen; the first of them wins, so a
// second press during the loading screen's appearance starts nothing more.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interfaces/ConfirmDialog.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/MessageDialog.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "screens/StartScreen.h"
#include "ui/DynamicMenu.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class MainMenuScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(MainMenuScreen)
public:
    static constexpr const char* RATE_ME = "RateMe";
    static constexpr const char* RATE_ME_DIALOG = "RateMeDialog";
    static constexpr const char* NEW_GAME = "NewGame";
    static constexpr const char* RESUME_GAME = "ResumeGame";
    static constexpr const char* RATE_COMPLETED_KEY = "game.rate.completed";
    static constexpr const char* NOVICE_ACHIEVEMENT = "achievement.novice";
    static constexpr const char* WORLD_SCENE = "World";
    // The sound button's indicator states.
    static constexpr int32_t SOUND_ON_STATE = 0;
    static constexpr int32_t SOUND_OFF_STATE = 1;

    platform::Ref<ui::UIButton> resumeGameButton;
    platform::Ref<ui::UIButton> newGameButton;
    platform::Ref<ui::UIButton> soundButton;
    platform::Ref<ui::UIButton> moreGamesButton;
    platform::Ref<ui::DynamicMenu> languageMenu;
    // Indexed by language id.
    std::vector<std::shared_ptr<platform::Texture>> languageIcons;
    platform::Ref<StartScreen> startScreen;
    platform::Ref<interfaces::LoadingScreen> loadingScreen;
    platform::Ref<interfaces::ConfirmDialog> rateDialog;
    // What the settings store has to tell at start (saves it set aside, saves it cannot make), over the menu.
    platform::Ref<interfaces::MessageDialog> messageDialog;
    platform::Ref<ui::UIBackgroundEffect> backgroundEffect;
    float buttonsOffset = 70.0f;

    template <class V> void fields(V& v)
    {
        v("resumeGameButton", resumeGameButton);
        v("newGameButton", newGameButton);
        v("soundButton", soundButton);
        v("moreGamesButton", moreGamesButton);
        v("languageMenu", languageMenu);
        v("buttonsOffset", buttonsOffset);
    }

    // The current language first, then every offered one once.
    const std::vector<int32_t>& languagesList() const { return languages; }
    const std::vector<std::shared_ptr<platform::Texture>>& languagesIconsList() const { return languagesIcons; }
    // The pending load of the world, or none.
    const std::shared_ptr<platform::AsyncOperation>& loadingProgress() const { return loading; }

    void OnNewGameButtonClicked(ui::UIButton*);
    void OnResumeGameButtonClicked(ui::UIButton*);
    void OnSoundButtonClicked(ui::UIButton*);
    void OnMoreGamesButtonClicked(ui::UIButton*);
    void OnLanguageMenuClicked(ui::DynamicMenu* menu);
    void OnLanguageSubButtonClicked(ui::DynamicMenu* menu, int32_t index);
    void OnLanguageSelectionCanceled(ui::DynamicMenu* menu);
    void UpdatedLanguagesList();
    void ApplyLocalization();

protected:
    void Start() override;
    void Update() override;

private:
    void ArrangeGameButtons();
    void ShowSoundState(bool on);
    // False once the menu has left for the world; then nothing is started again.
    bool BeginLoad();
    void LoadWorld();
    bool ShowRatePrompt();
    // Once in a run: what the store's opening set aside.
    bool ShowStoreNotice();
    void OnMessageClosed(ui::UIScreen*);
    void OnStartScreenClosed(ui::UIScreen*);
    void OnRateDialogClosed(ui::UIScreen*);

    std::vector<int32_t> languages;
    std::vector<std::shared_ptr<platform::Texture>> languagesIcons;
    platform::NotCloned<std::shared_ptr<platform::AsyncOperation>> loading;
    bool leaving = false;
    bool rateAfterMessage = false;
};

} // namespace screens
