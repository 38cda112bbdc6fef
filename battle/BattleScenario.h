#pragma once
// The root of the Battle scene: reads the battle record, builds the field for its setting, places both armies,
// starts the clock, records the result once, and measures the losses, score and experience the sides write back.
// Started without an initiated scenario it runs a debug battle from its own fields and saves nothing.
//
// The sides, the squad spawner and the tutorial are seen through the narrow interfaces below; the commanders and
// the squad templates implement them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/BattleTimeEngine.h"
#include "gamedata/BattleData.h"
#include "gamedata/ScenarioConfiguration.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/Squad.h"
#include "gamedata/SquadInfo.h"
#include "grid/Map.h"
#include "platform/Component.h"
#include "platform/Scene.h"

namespace gamedata {
class ScenarioResources;
}

namespace battle {

class BattleMap;
class BattleScenario;
class CatapultContoller;

// One side of the battle as the scenario sees it.
class BattleScenarioCommander : public BattleSide
{
public:
    virtual void Init(BattleScenario* scenario) {}
    // The creatures slot lost: its amount less that of the squad spawned from it, the whole amount when that squad
    // is gone. Counted per slot, so an army that lists a kind twice is charged right.
    virtual int32_t GetLosses(int32_t slot) = 0;
    virtual void OnBattleFinished(bool victory) {}
};

// Makes the squad object of an army slot at a cell of the field and hands it to its side.
class BattleSquadSpawner
{
public:
    virtual ~BattleSquadSpawner() = default;
    virtual void SpawnSquad(BattleScenarioCommander& commander, int32_t slot, const gamedata::Squad& squad,
                            platform::Vector3 position, grid::Map::Direction direction) = 0;
};

// The battle's one-time tutorial dialog.
class BattleTutorial
{
public:
    virtual ~BattleTutorial() = default;
    virtual void Init(std::function<void()> closed) = 0;
};

// The loading screen shown while the scenario leaves for the world.
class BattleLoadingScreen
{
public:
    virtual ~BattleLoadingScreen() = default;
    // Shows the screen at progress 0 and calls appeared once it is fully shown; false when the scene has none.
    virtual bool ShowLoadingScreen(std::function<void()> appeared) = 0;
    virtual void SetProgress(float progress) = 0;
};

class BattleScenario : public platform::Component
{
    PLATFORM_COMPONENT(BattleScenario)
public:
    static constexpr float SCORE_RATIO = 1.0f;
    static constexpr float SCORE_PLAYER_PENALTY = 0.25f;
    static constexpr float EXP_RATIO = 0.1f;
    static constexpr const char* TUTORIAL_KEY = "tutorial.battle";
    static constexpr const char* WORLD_SCENE = "World";

    platform::Ref<BattleMap> map;
    platform::Ref<BattleTimeEngine> timeEngine;
    // Components that implement BattleScenarioCommander.
    platform::Ref<platform::Component> playerBattleCommander;
    platform::Ref<platform::Component> enemyBattleCommander;
    // A component that implements BattleSquadSpawner.
    platform::Ref<platform::Component> creatureSpawner;
    // A component that implements BattleTutorial; without one the battle starts at once.
    platform::Ref<platform::Component> tutorialController;
    platform::Ref<CatapultContoller> catapultTemplate;
    // A component that implements BattleLoadingScreen.
    platform::Ref<platform::Component> loadingScreen;
    gamedata::ScenarioConfiguration configuration;
    bool debugSquads = false;
    std::vector<gamedata::Squad> debugPlayerSquads;
    std::vector<gamedata::Squad> debugEnemySquads;
    gamedata::BattleData::Setting debugSetting = gamedata::BattleData::Setting::Forest;

    const std::vector<gamedata::Squad>& playerSquads() const { return player; }
    const std::vector<gamedata::Squad>& enemySquads() const { return enemy; }
    gamedata::ScenarioResources* resources() const;
    bool finished() const { return isFinished; }
    bool debug() const { return isDebug; }
    gamedata::ScenarioData::Phase phase() const;
    // The setting the field was built for.
    gamedata::BattleData::Setting setting() const { return fieldSetting; }
    CatapultContoller* catapult() const;

    std::vector<gamedata::Squad> GetPlayerSquads();
    std::vector<gamedata::Squad> GetEnemySquads();
    void InitSquads(BattleScenarioCommander* commander, const std::vector<gamedata::Squad>& squads,
                    const std::vector<platform::Vector3>& spawnPoints, grid::Map::Direction direction);
    void OnBattleFinished(BattleTimeEngine* clock, BattleSide* winner);
    void Surrender();
    void Dominate();
    std::vector<gamedata::SquadInfo> GetPlayerLosses();
    std::vector<gamedata::SquadInfo> GetEnemyLosses();
    int32_t CalculatePlayerScore(const std::vector<gamedata::SquadInfo>& playerLosses,
                                 const std::vector<gamedata::SquadInfo>& enemyLosses);
    int32_t CalculatePlayerExp(const std::vector<gamedata::SquadInfo>& enemyLosses);
    // Saves (unless debug) and returns to the world behind the loading screen; a debug battle shows the screen but
    // never leaves the scene.
    void Quit();
    // The load of the world that Quit started, or none.
    const std::shared_ptr<platform::AsyncOperation>& loadingProgress() const { return worldLoad; }

    BattleScenarioCommander* playerCommander() const;
    BattleScenarioCommander* enemyCommander() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void StartUp();
    void Finish(bool victory);
    std::vector<gamedata::SquadInfo> Losses(const std::vector<gamedata::Squad>& squads,
                                            BattleScenarioCommander* commander);
    float HitPoints(const std::vector<gamedata::SquadInfo>& losses) const;

    std::vector<gamedata::Squad> player;
    std::vector<gamedata::Squad> enemy;
    platform::Ref<gamedata::ScenarioResources> holder;
    platform::Ref<CatapultContoller> siegeCatapult;
    platform::NotCloned<std::shared_ptr<platform::AsyncOperation>> worldLoad;
    gamedata::BattleData::Setting fieldSetting = gamedata::BattleData::Setting::Forest;
    bool isFinished = false;
    bool isDebug = true;
};

} // namespace battle
