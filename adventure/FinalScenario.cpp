/*
 * Shows how a finished game ended, on a small piece of the world around the capital. Start takes
 * the scenario records already in memory or loads them from the save, then loads the map. The
 * map's onInitiated event leads to StartScenario, which draws the surroundings, picks defeat or
 * one of two victories from the battle record, and updates the highscores for a victory. The final
 * screen's quit callback ends in OnQuit, which returns to the menu. The records and the map must
 * both be present before StartScenario can do anything.
 */
#include "adventure/FinalScenario.h"

#include <algorithm>

#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/Scenario.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "foundation/Localizator.h"
#include "foundation/SoundManager.h"
#include "gamedata/BattleData.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/Pointer.h"

namespace adventure {

using gamedata::BattleData;
using platform::Vector3;

void FinalScenario::Start()
{
    if (interfaces::FinalScreen* screen = finalScreen.get())
        screen->Init();
    resources = gamedata::ScenarioResources::Find();
    if (resources) {
        if (interfaces::LoadingScreen* screen = loadingScreen.get())
            screen->ShowLoadingScreen(1.0f);
    } else {
        resources = gamedata::ScenarioResources::Instantiate();
        if (!resources)
            resources = platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)
                            ->AddComponent<gamedata::ScenarioResources>();
        // Three cases follow. With no saved data by either check, Start stops quietly. If only
        // CheckSavedData finds something, or Load fails, the player is sent back to the menu. If
        // hasSavedData holds and Load succeeds, the map is loaded below.
        gamedata::ScenarioResources* created = resources.get();
        // Nothing saved: nothing to show, and the scene stays as it is.
        if (!created->hasSavedData() && !gamedata::ScenarioResources::CheckSavedData(Scenario::id()))
            return;
        if (interfaces::LoadingScreen* screen = loadingScreen.get())
            screen->ShowLoadingScreen(1.0f);
        // Saved but unreadable, or half of it missing: no outcome can be shown, and the player must not be left on
        // a screen that waits for one.
        if (!created->hasSavedData() || !created->Load()) {
            platform::Log("Final: the saved outcome cannot be read; back to the menu");
            OnQuit();
            return;
        }
    }
    worldmap::WorldMap* world = map.get();
    if (!world)
        return;
    // Subscribed before Load, so the event is not missed even if it is raised during that call.
    world->onInitiated.Add(this, &FinalScenario::OnMapInitiated);
    subscribedMap = world;
    world->Load(resources.get());
}

// Unsubscribes from the map remembered at subscription, so that it does not call a destroyed
// component. When Start returned early the reference is empty and nothing is done.
void FinalScenario::OnDestroy()
{
    if (grid::Map* world = subscribedMap.get())
        world->onInitiated.Remove(this, &FinalScenario::OnMapInitiated);
}

void FinalScenario::OnMapInitiated(grid::Map*)
{
    StartScenario();
}

void FinalScenario::StartScenario()
{
    gamedata::ScenarioResources* records = resources.get();
    worldmap::WorldMap* world = map.get();
    if (!records || !world)
        return;
    // The outcome is shown whatever the world record lacks; only the piece of world round the capital needs it.
    const worldgen::WorldMapData& data = records->worldMapData;
    // The capital may be dereferenced only when this is true; Contains is not reached if the
    // record has none.
    const bool onMap = data.capital && data.Contains(data.capital->x, data.capital->y);
    if (!onMap)
        platform::Log("Final: the world record has no capital on its map; the outcome is shown without it");
    const int32_t cx = onMap ? data.capital->x : 0;
    const int32_t cy = onMap ? data.capital->y : 0;
    // Off the map this is merely the point of cell 0, 0, and the uses below are all guarded by
    // onMap.
    const Vector3 capitalPoint = world->MapToWorldPoint(cx, cy, true);
    worldmap::MapRenderer* renderer = world->mapRenderer.get();

    if (onMap) {
        if (worldmap::DynamicCamera* camera = dynamicCamera.get()) {
            camera->SetZoom(0.5f, false);
            camera->MoveTo(capitalPoint, false);
        }
        // The area is cut to the map. With areaSize 10 on a map 100 wide, a capital at x = 4 gives
        // left 0 and width 20, so the window shifts, while x = 95 gives left 85 and width 15, so
        // it shrinks.
        const int32_t left = std::max(cx - areaSize, 0);
        const int32_t top = std::max(cy - areaSize, 0);
        const int32_t width = std::min(2 * areaSize, data.width - left);
        const int32_t height = std::min(2 * areaSize, data.height - top);
        if (renderer)
            renderer->RenderRect(left, top, width, height);
        // The corner is taken at row top + height, and the rectangle extends from it by the cell
        // counts, so one cell is treated as one world unit.
        const Vector3 corner = world->MapToWorldPoint(left, top + height, false);
        SpawnElements(platform::Rect{corner.x, corner.y, static_cast<float>(width), static_cast<float>(height)});
    }

    foundation::SoundManager* sound = foundation::SoundManager::Find();
    if (sound)
        sound->SetFinalTheme();

    platform::Ref<FinalScenario> self(this);
    auto quit = [self] {
        if (FinalScenario* scene = self.get())
            scene->OnQuit();
    };
    const BattleData& battle = records->battleData;
    // The capital has fallen in two cases: the player lost, or the player won a battle whose
    // target was the capital. Both show creep and the ruin, but only the second goes on to the
    // score.
    const bool defeat = battle.result == BattleData::Result::Defeat;
    int32_t victoryType = GOOD_TYPE;
    if (defeat || battle.targetType == BattleData::TargetType::Capital) {
        if (onMap) {
            world->SetCreep(GetCreepPoints(cx, cy, creepRange), FALLEN_CREEP);
            // The redrawn area is wider than the creep itself. For creepRange 3 the call gets cx -
            // 4, cy + 4 and a size of 8 by 8, while the points reach at most 2 cells from the
            // capital.
            if (renderer)
                renderer->UpdateCreep(cx - creepRange - 1, cy + creepRange + 1, 2 * creepRange + 2, 2 * creepRange + 2);
            if (const Capital* ruin = fallenCapital.get())
                gamedata::InteractiveElement::Instantiate(ruin, capitalPoint, platform::kIdentity, nullptr);
        }
        if (defeat) {
            if (interfaces::FinalScreen* screen = finalScreen.get())
                screen->Show(foundation::Localizator::GetTextByTag("GameOver"), quit);
            if (sound)
                sound->PlaySound(foundation::SoundManager::SoundClip::GameOver);
            // A defeat ends here, so the highscores are neither changed nor saved.
            return;
        }
        victoryType = BAD_TYPE;
    } else if (worldmap::ElementsSpawner* spawner = elementsSpawner.get(); spawner && onMap) {
        spawner->SpawnElement<Capital>(capitalPoint);
    }

    const int32_t score = records->scenarioData.player.score;
    // A score of zero or less is not entered: the list stays as it was and highlight remains -1,
    // which marks no entry.
    std::vector<int32_t> list = Scenario::highscores();
    int32_t highlight = -1;
    if (score > 0)
        list = GetHightscore(score, list, highlight);
    Scenario::SetHighscores(list);
    // The scenario's last save came before the ladder changed: a game killed on the final screen or back at the menu
    // would lose the new score.
    platform::Settings().SaveInBackground();
    if (interfaces::FinalScreen* screen = finalScreen.get())
        screen->Show(foundation::Localizator::GetTextByTag("Victory"), victoryType, score, list, highlight, quit);
    if (sound)
        sound->PlaySound(foundation::SoundManager::SoundClip::TheEnd);
}

// Spawns an element of type T for each record whose world point lies in rect, which is in world
// units, not cells. The map and spawner are used unchecked, so the caller must have tested them,
// as SpawnElements does.
template <class T, class List> void FinalScenario::SpawnAll(const List& list, platform::Rect rect)
{
    worldmap::WorldMap* world = map.get();
    worldmap::ElementsSpawner* spawner = elementsSpawner.get();
    for (const auto& record : list) {
        const Vector3 point = world->MapToWorldPoint(record.x, record.y, true);
        if (rect.Contains(platform::Vector2(point.x, point.y)))
            spawner->template SpawnElement<T>(point);
    }
}

void FinalScenario::SpawnElements(platform::Rect rect)
{
    gamedata::ScenarioResources* records = resources.get();
    if (!records || !map || !elementsSpawner)
        return;
    const gamedata::ScenarioData& data = records->scenarioData;
    SpawnAll<Town>(data.towns, rect);
    SpawnAll<Castle>(data.castles, rect);
    SpawnAll<Tavern>(data.taverns, rect);
    SpawnAll<Village>(data.villages, rect);
    SpawnAll<Dungeon>(data.dungeons, rect);
    SpawnAll<worldmap::Pointer>(data.pointers, rect);
}

// Collects the creepable cells strictly inside a circle. For range 3 the offset (2, 2) counts, as
// 8 < 9, but (3, 0) does not, as 9 is not below 9. Range 0 gives no cells, and so does a missing
// renderer.
std::vector<grid::Pathfinder::Point> FinalScenario::GetCreepPoints(int32_t x, int32_t y, int32_t range)
{
    std::vector<grid::Pathfinder::Point> points;
    worldmap::WorldMap* world = map.get();
    worldmap::MapRenderer* renderer = world ? world->mapRenderer.get() : nullptr;
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy)
            if (dx * dx + dy * dy < range * range && renderer && renderer->IsMapTileCreepable(x + dx, y + dy))
                points.push_back({x + dx, y + dy});
    return points;
}

std::vector<int32_t> FinalScenario::GetHightscore(int32_t score, const std::vector<int32_t>& highscores,
                                                  int32_t& highlight)
{
    std::vector<int32_t> list = highscores;
    list.push_back(score);
    std::stable_sort(list.begin(), list.end(), HighscoreComparer{});
    // Finds the first entry equal to the score, so a tie highlights the first of the equal ones:
    // adding 30 to 50, 30, 10 and sorting by value gives index 1. The score was just added, so the
    // search succeeds. The list is not shortened here.
    highlight = static_cast<int32_t>(std::find(list.begin(), list.end(), score) - list.begin());
    return list;
}

void FinalScenario::OnQuit()
{
    // Captures nothing, so it does not depend on this component still existing when Hide runs it.
    // Without a final screen the menu is loaded at once.
    auto toMenu = [] { platform::SceneManager::LoadSceneAsync("Menu"); };
    if (interfaces::FinalScreen* screen = finalScreen.get())
        screen->Hide(toMenu);
    else
        toMenu();
}

} // namespace adventure
