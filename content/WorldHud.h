#pragma once

// The World scene's interface: the HUD with its control bar and dialogs, the world screens and the two loading
// screens, laid out in the skin under the scene's one interface root, with the map's touch layer behind them all, and
// the long-tap ring, which stands in the world; the short message, the weekly report and the details bubble are the
// HUD's own, placed from its origin (which the bar's Init stands at the middle of the map's part of the display) and
// shown while it is. The scene's scenario and player controller are handed what they open.

#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "interfaces/HUD.h"
#include "platform/Scene.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIManager.h"
#include "worldmap/MiniMap.h"

namespace content {

struct WorldHud
{
    ui::UIManager* manager = nullptr;
    interfaces::HUD* hud = nullptr;
    touch::InteractiveElementController* touchLayer = nullptr;
    interfaces::InfoIndicator* infoIndicator = nullptr;
};

// Before the scenario half, after the world camera: the interface root, the HUD and the touch layer.
WorldHud BuildWorldHud(platform::Scene& scene);
// After it: the scenario's loading screens and the player controller's HUD, touch layer and ring.
void ConnectWorldHud(const WorldHud& built, platform::Scene& scene);

// The world map screen shows the world mini map's picture, rendered afresh at each opening.
void ShowWorldMiniMap(const WorldHud& built, worldmap::WorldMiniMap* miniMap);
// The treasure map screen shows the treasure map's picture through its material, which masks the pieces not found.
void ShowTreasureMap(const WorldHud& built, worldmap::TreasureMap* treasureMap);

} // namespace content
