#include "content/Scenes.h"

#include "content/BattleScene.h"
#include "content/DeviceTestScene.h"
#include "content/FoundationResources.h"
#include "content/ModelGalleryScene.h"
#include "content/ScreensGalleryScene.h"
#include "content/UiGalleryScene.h"
#include "content/WorldScene.h"
#include "foundation/FoundationShaders.h"
#include "foundation/Game.h"
#include "foundation/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"
#include "worldmap/WorldShaders.h"

namespace content {

namespace {
void BuildBoot(platform::Scene&)
{
    platform::Node* node = platform::Node::Create("Boot");
    auto* boot = node->AddComponent<foundation::Boot>();
    boot->sceneName = "Menu";
    boot->debugMode = false;
    node->AddComponent<foundation::QualityConfigure>();
}

// Stands in for the main menu screen's start until the screens exist: the sound switch, then the menu theme.
class MenuMusic final : public platform::Component
{
    PLATFORM_COMPONENT(MenuMusic)
protected:
    void Start() override
    {
        const bool sound = foundation::Game::InitSound();
        platform::Log(std::string("Menu: sound ") + (sound ? "on" : "off") + ", music " +
                      (foundation::SoundManager::enableMusic() ? "on" : "off"));
        foundation::SoundManager* manager = foundation::SoundManager::Find();
        if (!manager)
            return;
        manager->SetMenuTheme();
        const platform::AudioSource* music = manager->menuSource.get();
        if (!music || !music->isPlaying())
            return;
        // Without an output device the headless one stands in and records the play: nothing is heard.
        if (platform::HeadlessAudioDevice())
            platform::Log("Menu theme: " + music->clip->name + " not heard: no audio device, the game is silent");
        else
            platform::Log("Menu theme: " + music->clip->name + " playing, listener volume " +
                          platform::FormatFloat(platform::AudioListener::volume()));
    }
};

void BuildMenu(platform::Scene&)
{
    platform::Node::Create("MainMenu")->AddComponent<MenuMusic>();
}

void BuildEmpty(platform::Scene&) {}
} // namespace

void RegisterScenes()
{
    foundation::RegisterFoundationShaders();
    worldmap::RegisterWorldShaders();
    RegisterFoundationResources();
    platform::SceneManager::Register("Boot", BuildBoot);
    platform::SceneManager::Register("Menu", BuildMenu);
    platform::SceneManager::Register("World", BuildWorldScene);
    platform::SceneManager::Register("Battle", BuildBattleScene);
    platform::SceneManager::Register("Final", BuildEmpty);
    platform::SceneManager::Register("DeviceTest", BuildDeviceTestScene);
    platform::SceneManager::Register("UiGallery", BuildUiGalleryScene);
    platform::SceneManager::Register("ModelGallery", BuildModelGalleryScene);
    platform::SceneManager::Register("Screens", BuildScreensGalleryScene);
    RegisterBattleDebugScenes();
}

} // namespace content
