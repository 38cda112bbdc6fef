#include "content/Scenes.h"

#include "content/DeviceTestScene.h"
#include "foundation/Game.h"
#include "platform/Scene.h"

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

void BuildEmpty(platform::Scene&) {}
} // namespace

void RegisterScenes()
{
    platform::SceneManager::Register("Boot", BuildBoot);
    platform::SceneManager::Register("Menu", BuildEmpty);
    platform::SceneManager::Register("World", BuildEmpty);
    platform::SceneManager::Register("Battle", BuildEmpty);
    platform::SceneManager::Register("Final", BuildEmpty);
    platform::SceneManager::Register("DeviceTest", BuildDeviceTestScene);
}

} // namespace content
