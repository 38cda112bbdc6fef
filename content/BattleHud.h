#pragma once

// The Battle scene's interface: the passive state, the command bar with its spell picker, surrender question, squad
// bubble, message pop-up and tutorial message, the statistics, the loading screen, and behind them all the touch
// layer that takes every touch the screens leave; the long-tap ring stands in the field itself.

namespace platform {
class Camera;
class Node;
class Scene;
} // namespace platform

namespace interfaces {
class InfoIndicator;
class LoadingScreen;
class PlayerBattleScreen;
class StatisticsScreen;
} // namespace interfaces

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace content {

struct BattleHud
{
    interfaces::PlayerBattleScreen* command = nullptr;
    interfaces::StatisticsScreen* statistics = nullptr;
    interfaces::LoadingScreen* loading = nullptr;
    interfaces::InfoIndicator* infoIndicator = nullptr;
    touch::InteractiveElementController* touchLayer = nullptr;
    platform::Node* root = nullptr;
};

// Over the scene's main camera; the interface camera comes with it.
BattleHud BuildBattleHud(platform::Scene& scene, platform::Camera* battleCamera);

} // namespace content
