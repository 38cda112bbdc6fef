#pragma once

// The conductor of the world scene: keeps the scenario bookkeeping in the settings store, finds or makes the holder
// of the saved records, has a new scenario generated or a saved one loaded, spawns the map elements, starts the world
// controllers in their fixed order, applies the result of the battle the player comes back from once, and hands
// control to the player controller. It is also the one place the world scene is left from, and it saves first: during
// play on the store's writer thread (the engine switches to the next scene once the save has landed), on quit before
// it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "adventure/NewsController.h"
#include "adventure/QuestsController.h"
#include "adventure/RewardController.h"
#include "adventure/VillainsController.h"
#include "foundation/Achievement.h"
#include "foundation/Game.h"
#include "gamedata/BattleData.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioConfiguration.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioHost.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Scene.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/MiniMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure {

class PlayerController;
class SucceedScenarioLine;
class FailedScenarioLine;

class Scenario : public gamedata::ScenarioHost
{
    PLATFORM_COMPONENT(Scenario)
public:
    // The keys are the scenario settings' (their one owner), under the names the scenario gives them.
    static constexpr const char* ID_KEY = gamedata::ScenarioSettings::ID_KEY;
    static constexpr const char* DIFFICULTY_KEY_FORMAT = gamedata::ScenarioSettings::DIFFICULTY_KEY;
    static constexpr const char* CHARACTER_KEY_FORMAT = gamedata::ScenarioSettings::CHARACTER_KEY;
    static constexpr const char* COMPLETED_KEY_FORMAT = gamedata::ScenarioSettings::COMPLETED_KEY;
    static constexpr const char* HIGHSCORES_KEY = gamedata::ScenarioSettings::HIGHSCORES_KEY;
    static constexpr int32_t DEFAULT_DIFFICULTY = gamedata::ScenarioSettings::DEFAULT_DIFFICULTY;
    static constexpr int32_t DEFAULT_CHARACTER = gamedata::ScenarioSettings::DEFAULT_CHARACTER;
    static constexpr int32_t MAX_DIFFICULTY = 2;

    // Fills a freshly generated world's scenario record; false when the world cannot hold a scenario (no capital,
    // no ground spot for the hidden artifact), and a new world is generated.
    using Generator = std::function<bool(Scenario&)>;

    platform::Ref<PlayerController> playerController;
    platform::Ref<worldmap::ElementsSpawner> elementsSpawner;
    platform::Ref<VillainsController> villainsController;
    platform::Ref<gamedata::PopulationController> populationController;
    platform::Ref<RewardController> rewardController;
    platform::Ref<QuestsController> questsController;
    platform::Ref<NewsController> newsController;
    platform::Ref<foundation::GameplaySetting> gameplaySetting;
    platform::Ref<worldmap::TreasureMap> treasureMap;
    platform::Ref<worldmap::EnvironmentController> environmentController;
    platform::Ref<foundation::AchievementsController> achievementsController;
    platform::Ref<worldmap::MiniMap> miniMap;
    platform::Ref<worldmap::WorldMiniMap> worldMiniMap;
    platform::Ref<interfaces::LoadingScreen> loadingScreen;
    platform::Ref<interfaces::LoadingScreen> localLoadingScreen;
    // The two ways the final act can go on the world map.
    platform::Ref<SucceedScenarioLine> successLine;
    platform::Ref<FailedScenarioLine> failedLine;
    std::shared_ptr<const gamedata::ScenarioConfiguration> configuration;
    // When false nothing is written to the settings store.
    bool save = true;
    // This start found a saved game it could not use (the holder moved it aside) and made a new world: the player
    // controller tells the player before anything else.
    bool refusedSave = false;
    bool enableLog = false;

    // The scene's scenario, searched once and kept until it is gone.
    static Scenario* Find();

    static int32_t id();
    static int32_t difficulty();
    static int32_t character();
    static bool completed();
    static void SetCompleted(int32_t value);
    // Highest first; an absent or damaged list is empty.
    static std::vector<int32_t> highscores();
    static void SetHighscores(const std::vector<int32_t>& values);
    // A new id with its difficulty and character; the holder of the old records is destroyed, and so are the old
    // id's three saved texts, so that a finished game leaves nothing behind.
    static void StartNewScenario(int32_t difficulty, int32_t character);

    // What fills a new world's scenario record; the default makes an empty one. Kept for the process.
    static void SetGenerator(Generator generator);

    gamedata::ScenarioResources* holder() const { return resources.get(); }
    int32_t daysLimit() const { return daysLimitValue; }
    // Set by the start from the difficulty; a world set up by hand sets its own.
    void SetDaysLimit(int32_t days) { daysLimitValue = days; }
    gamedata::ScenarioData::Phase phase() const;
    float progress() const;
    // Saves on pause or quit only once the world's records are real: a template holder mid-generation is not.
    bool recordsReady() const { return ready; }
    // A world is started over two frames or more behind the loading screen: a new one after the frame that found it
    // generated, a saved one from the frame that loaded it.
    bool startPending() const { return opening != Opening::None; }
    // A new world's mini maps are painted a little after the frame that started it, and not before.
    bool miniMapsPending() const { return startPending() || miniMapsFrame.has_value(); }
    // The player's screens (the quest, a battle's outcome, the interface) open once the world's start is drawn whole:
    // until then the loading screen stays up over it.
    bool screensPending() const { return startPending() || screensFrame.has_value(); }

    worldmap::WorldMap* worldMap() const { return dynamic_cast<worldmap::WorldMap*>(map.get()); }
    worldmap::WorldTimeEngine* clock() const { return dynamic_cast<worldmap::WorldTimeEngine*>(timeEngine.get()); }

    bool GenerateData();
    void StartScenario();
    void StartBattle(gamedata::InteractiveElement* target);
    void StartBattle(gamedata::BattleData::TargetType type, int32_t targetId,
                     const std::vector<gamedata::Squad>& squads, gamedata::BattleData::Setting setting,
                     bool withLoadingScreen);
    void StartFinalScene();
    void Quit();
    void InitFinalPhase();
    // The final act: the villain comes for the hero who found the artifact, or for the one whose days ran out.
    void InitSucceedLine();
    void InitFailedLine();
    bool CheckArifactLocation(platform::Vector3 point); // the name's spelling is kept
    void SpawnStaticElements();
    void SpawnDynamicElements();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Generate();
    void OnGenerated();
    void OpenGenerated();
    // The two halves of StartScenario: the checks and the map's rendering (false when the scene is left instead), and
    // the rest.
    bool BeginScenario();
    void RunScenario();
    void InitMiniMaps();
    void OnGeneratorProgress(worldgen::WorldGenerator* generator, float value);
    void SaveRecords(bool untilOnDisk);
    void LoadLater(const char* scene, interfaces::LoadingScreen* screen);

    std::shared_ptr<platform::AsyncOperation> loadingProgress;
    int32_t daysLimitValue = 0;
    bool ready = false;
    // A new world's start after the frame that found it generated: its map rendered, then the rest. A saved world's
    // map is rendered as it loads, and the rest follows a frame later.
    enum class Opening
    {
        None,
        Render,
        Start,
        Resume,
    };
    Opening opening = Opening::None;
    int openingFrame = 0;
    // The frame a new world was started in, until its mini maps are painted.
    std::optional<int> miniMapsFrame;
    // The frame the player's screens open in, and the outcome of the battle they tell of.
    std::optional<int> screensFrame;
    gamedata::BattleData::Result screensResult = gamedata::BattleData::Result::None;
    platform::Ref<worldgen::WorldGenerator> subscribedGenerator;
    static inline platform::ContextSlot<platform::Ref<Scenario>> scenarioReference;
};

} // namespace adventure
