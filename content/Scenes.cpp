/*
 * Ties scene names to the functions that build them. RegisterScenes first registers the shaders
 * and resources and then the scenes, starting with the boot scene, whose single node names the
 * menu as the scene to go to.
 */
#include "content/Scenes.h"

#include "content/BattleScene.h"
#include "content/DeviceTestScene.h"
#include "content/FinalScene.h"
#include "content/FoundationResources.h"
#include "content/MenuScene.h"
#include "content/ModelGalleryScene.h"
#include "content/ScreensGalleryScene.h"
#include "content/UiGalleryScene.h"
#include "content/WorldScene.h"
#include "foundation/FoundationShaders.h"
#include "foundation/Game.h"
#include "platform/Scene.h"
#include "worldmap/WorldShaders.h"

namespace content {

namespace {
void BuildBoot(platform::Scene&)
{
    platform::Node* node = platform::Node::Create("Boot");
    auto* boot = node->AddComponent<foundation::Boot>();
    // Has to be a name registered in RegisterScenes below.
    boot->sceneName = "Menu";
    boot->debugMode = false;
    node->AddComponent<foundation::QualityConfigure>();
}

} // namespace

void RegisterScenes()
{
    foundation::RegisterFoundationShaders();
    worldmap::RegisterWorldShaders();
    RegisterFoundationResources();
    // A new scene belongs after this line, because the boot scene must keep index 0.
    platform::SceneManager::Register("Boot", BuildBoot);
    platform::SceneManager::Register("Menu", BuildMenuScene);
    // WorldSceneSteps is called here and its result registered, whereas the scenes around it hand
    // over a build function to be run later.
    platform::SceneManager::Register("World", WorldSceneSteps());
    platform::SceneManager::Register("Battle", BuildBattleScene);
    platform::SceneManager::Register("Final", BuildFinalScene);
    platform::SceneManager::Register("DeviceTest", BuildDeviceTestScene);
    platform::SceneManager::Register("UiGallery", BuildUiGalleryScene);
    platform::SceneManager::Register("ModelGallery", BuildModelGalleryScene);
    platform::SceneManager::Register("Screens", BuildScreensGalleryScene);
    RegisterBattleDebugScenes();
}

} // namespace content
