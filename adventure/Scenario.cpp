#include "adventure/Scenario.h"

#include <algorithm>
#include <utility>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/FinalActLines.h"
#include "adventure/Gang.h"
#include "adventure/LivingWorld.h"
#include "adventure/Morthane.h"
#include "adventure/PlayerController.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Saturating.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/Pointer.h"
#include "worldmap/Ship.h"

namespace adventure {

using gamedata::BattleData;
using gamedata::ScenarioData;
using gamedata::ScenarioSettings;

namespace {

platform::ContextSlot<Scenario::Generator> generatorSlot;

constexpr uint8_t kIntListKind = 1;

// The frames from a new world's start to the painting of its mini maps.
constexpr int kMiniMapsAfterStart = 2;

} // namespace

Scenario* Scenario::Find()
{
    if (!*scenarioReference)
        *scenarioReference = platform::FindFirst<Scenario>();
    return scenarioReference->get();
}

int32_t Scenario::id()
{
    return platform::Settings().GetInt(ID_KEY, 0);
}

int32_t Scenario::difficulty()
{
    return platform::Settings().GetInt(ScenarioSettings::Key(DIFFICULTY_KEY_FORMAT, id()), DEFAULT_DIFFICULTY);
}

int32_t Scenario::character()
{
    return platform::Settings().GetInt(ScenarioSettings::Key(CHARACTER_KEY_FORMAT, id()), DEFAULT_CHARACTER);
}

bool Scenario::completed()
{
    return platform::Settings().GetInt(ScenarioSettings::Key(COMPLETED_KEY_FORMAT, id()), 0) > 0;
}

void Scenario::SetCompleted(int32_t value)
{
    platform::Settings().SetInt(ScenarioSettings::Key(COMPLETED_KEY_FORMAT, id()), value);
}

std::vector<int32_t> Scenario::highscores()
{
    std::vector<uint8_t> bytes;
    if (!platform::Base64Decode(platform::Settings().GetString(HIGHSCORES_KEY), bytes) || bytes.empty() ||
        bytes[0] != kIntListKind || (bytes.size() - 1) % 4 != 0)
        return {};
    std::vector<int32_t> values;
    for (size_t i = 1; i + 3 < bytes.size(); i += 4)
        values.push_back(static_cast<int32_t>(
            static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
            static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24));
    return values;
}

void Scenario::SetHighscores(const std::vector<int32_t>& values)
{
    std::vector<uint8_t> bytes{kIntListKind};
    for (int32_t value : values) {
        const auto u = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    platform::Settings().SetString(HIGHSCORES_KEY, platform::Base64Encode(bytes));
}

void Scenario::StartNewScenario(int32_t newDifficulty, int32_t newCharacter)
{
    platform::SettingsStore& store = platform::Settings();
    const int32_t previous = id();
    // The finished world's texts would otherwise stay in the store for good; its bookkeeping keys stay.
    for (const std::string& key :
         {gamedata::ScenarioResources::MAP_DATA_KEY(), gamedata::ScenarioResources::SCENARIO_DATA_KEY(),
          gamedata::ScenarioResources::BATTLE_DATA_KEY()})
        store.DeleteKey(key);
    const int32_t next = foundation::SaturatingIncrement(previous);
    store.SetInt(ID_KEY, next);
    store.SetInt(ScenarioSettings::Key(DIFFICULTY_KEY_FORMAT, next), newDifficulty);
    store.SetInt(ScenarioSettings::Key(CHARACTER_KEY_FORMAT, next), newCharacter);
    if (gamedata::ScenarioResources* alive = gamedata::ScenarioResources::Find())
        alive->Remove();
}

void Scenario::SetGenerator(Generator generator)
{
    *generatorSlot = std::move(generator);
}

ScenarioData::Phase Scenario::phase() const
{
    gamedata::ScenarioResources* records = resources.get();
    return records ? records->scenarioData.phase : ScenarioData::Phase::Default;
}

float Scenario::progress() const
{
    worldmap::WorldTimeEngine* worldClock = clock();
    if (!worldClock || daysLimitValue <= 0)
        return 0.0f;
    return static_cast<float>(worldClock->days()) / static_cast<float>(daysLimitValue);
}

void Scenario::Start()
{
    resources = gamedata::ScenarioResources::Find();
    if (!resources) {
        resources = gamedata::ScenarioResources::Instantiate();
        // Without the authored holder a bare one keeps the records: the rules it caches are looked up later.
        if (!resources)
            resources = platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)
                            ->AddComponent<gamedata::ScenarioResources>();
        gamedata::ScenarioResources* created = resources.get();
        // A damaged world or scenario text counts as no saved data, and the player is told.
        const bool saved = created->hasSavedData();
        if (!saved || !created->Load()) {
            refusedSave = saved;
            if (interfaces::LoadingScreen* screen = loadingScreen.get())
                screen->ShowGeneratingScreen(0.0f);
            Generate();
            return;
        }
        if (interfaces::LoadingScreen* screen = loadingScreen.get())
            screen->ShowLoadingScreen(1.0f);
    } else if (interfaces::LoadingScreen* screen = loadingScreen.get()) {
        screen->ShowLoadingScreen(1.0f);
    }
    ready = true;
    if (worldmap::WorldMap* world = worldMap())
        world->Load(resources.get());
    // The map's cells and regions in this frame, behind the loading screen; the elements and the controllers in the
    // next, so that no frame holds the whole world's start.
    if (BeginScenario()) {
        opening = Opening::Resume;
        openingFrame = platform::Time::frameCount();
    }
}

void Scenario::Generate()
{
    worldmap::WorldMap* world = worldMap();
    if (!world)
        return;
    if (worldgen::WorldGenerator* generator = world->generator.get(); generator && !subscribedGenerator) {
        generator->onProgressUpdated.Add(this, &Scenario::OnGeneratorProgress);
        subscribedGenerator = generator;
    }
    world->Generate(resources.get(), [this] { OnGenerated(); });
}

void Scenario::OnGeneratorProgress(worldgen::WorldGenerator*, float value)
{
    if (interfaces::LoadingScreen* screen = loadingScreen.get())
        screen->SetProgress(value);
}

void Scenario::OnGenerated()
{
    if (!GenerateData()) {
        platform::Log("Scenario: the world cannot hold a scenario; generating another");
        Generate();
        return;
    }
    ready = true;
    SaveRecords(false);
    // The map's data, its cells and the scenario's record fill this frame; the world is built from them in the next
    // two and its mini maps painted after that, all behind the loading screen, so that no frame holds it all.
    // Nothing between draws on the rules' random source, so the world comes out as it would in one frame.
    opening = Opening::Render;
    openingFrame = platform::Time::frameCount();
}

void Scenario::OpenGenerated()
{
    openingFrame = platform::Time::frameCount();
    if (opening == Opening::Render) {
        // The map's cells and regions, and their first drawing; the elements and the controllers come next frame.
        opening = BeginScenario() ? Opening::Start : Opening::None;
        return;
    }
    if (opening == Opening::Resume) {
        opening = Opening::None;
        RunScenario();
        return;
    }
    opening = Opening::None;
    // The mini maps' pictures are painted from the map alone, two frames on: the next one finds the camera on the hero
    // and draws the world round it.
    miniMapsFrame = platform::Time::frameCount();
    RunScenario();
    // The new world is shown only once its first save is on the disk, so that a kill from then on finds it; the
    // commit has run beside the world's building, so little of it is left to wait for.
    platform::Engine::LandSavesBeforeNextFrame();
}

void Scenario::InitMiniMaps()
{
    gamedata::ScenarioResources* records = resources.get();
    worldmap::WorldMap* world = worldMap();
    if (!records || !world)
        return;
    if (worldmap::MiniMap* mini = miniMap.get())
        mini->Init(world, records);
    if (worldmap::WorldMiniMap* whole = worldMiniMap.get())
        whole->Init(*world, records);
}

bool Scenario::GenerateData()
{
    gamedata::ScenarioResources* records = resources.get();
    if (!records)
        return false;
    records->CreateScenarioData(this);
    // The hero starts below the capital unless the generator says otherwise.
    const worldgen::WorldMapData::Point spawn = records->worldMapData.GetCapitalSpawnPoint();
    records->scenarioData.player.SetMapLocation({spawn.x, spawn.y});
    const Generator& generator = *generatorSlot;
    return !generator || generator(*this);
}

void Scenario::StartScenario()
{
    if (BeginScenario())
        RunScenario();
}

bool Scenario::BeginScenario()
{
    gamedata::ScenarioResources* records = resources.get();
    worldmap::WorldMap* world = worldMap();
    if (!records || !world)
        return false;
    BattleData& battle = records->battleData;
    if (phase() == ScenarioData::Phase::Final &&
        (battle.result == BattleData::Result::Victory || battle.result == BattleData::Result::Defeat)) {
        StartFinalScene();
        return false;
    }
    if (battle.result == BattleData::Result::InProcess) {
        const std::vector<gamedata::Squad> squads = battle.targetSquads;
        StartBattle(battle.targetType, battle.targetId, squads, battle.setting, false);
        return false;
    }
    // A stored difficulty outside the authored limits takes the nearest one.
    if (configuration && !configuration->daysLimits.empty()) {
        const int32_t last = static_cast<int32_t>(configuration->daysLimits.size()) - 1;
        daysLimitValue = configuration->daysLimits[static_cast<size_t>(std::clamp(difficulty(), 0, last))];
    }
    world->RenderWorld();
    return true;
}

void Scenario::RunScenario()
{
    gamedata::ScenarioResources* records = resources.get();
    worldmap::WorldMap* world = worldMap();
    if (!records || !world)
        return;
    BattleData& battle = records->battleData;
    if (worldmap::WorldTimeEngine* worldClock = clock())
        worldClock->Init(this);
    if (gamedata::PopulationController* population = populationController.get())
        population->Init(this);
    SpawnStaticElements();
    LivingWorld::Wire(*this);
    if (worldmap::TreasureMap* treasure = treasureMap.get())
        treasure->Init(world->MapToWorldPoint(records->scenarioData.artifact.x, records->scenarioData.artifact.y, true),
                       records);
    SpawnDynamicElements();
    if (NewsController* news = newsController.get())
        news->Init(this);
    if (VillainsController* villains = villainsController.get())
        villains->Init(this);
    if (RewardController* rewards = rewardController.get())
        rewards->Init(this);
    if (worldmap::EnvironmentController* environment = environmentController.get())
        environment->Init(world);
    if (foundation::AchievementsController* achievements = achievementsController.get()) {
        // The achievements watch the player's controller; they subscribe during Init and keep nothing else.
        struct Watched final : foundation::AchievementScenario
        {
            PlayerController* player = nullptr;
            foundation::HeroRankEvents* playerController() override
            {
                return dynamic_cast<foundation::HeroRankEvents*>(player);
            }
        } watched;
        watched.player = playerController.get();
        achievements->Init(&watched);
    }
    if (!miniMapsPending())
        InitMiniMaps();

    const BattleData::Result result = battle.result;
    ScenarioData& scenario = records->scenarioData;
    if (result == BattleData::Result::Defeat) {
        if (scenario.player.ship) {
            scenario.player.ship = false;
            scenario.ship.rented = false;
        }
        const worldgen::WorldMapData::Point spawn = records->worldMapData.GetCapitalSpawnPoint();
        scenario.player.Respawn({spawn.x, spawn.y});
    } else if (result == BattleData::Result::Victory) {
        VillainsController* villains = villainsController.get();
        if (battle.targetType == BattleData::TargetType::Castle && world->castles) {
            if (auto found = world->castles->find(battle.targetId); found != world->castles->end() && villains)
                villains->ReleaseElement(found->second.get());
        } else if (battle.targetType == BattleData::TargetType::Village && world->villages) {
            if (auto found = world->villages->find(battle.targetId); found != world->villages->end() && villains)
                villains->ReleaseElement(found->second.get());
        }
    }
    battle.result = BattleData::Result::None;

    if (scenario.ship.rented)
        if (worldmap::ElementsSpawner* spawner = elementsSpawner.get())
            if (worldmap::Ship* ship = spawner->SpawnElement<worldmap::Ship>(
                    world->MapToWorldPoint(scenario.ship.x, scenario.ship.y, true)))
                ship->Init(this);

    if (PlayerController* player = playerController.get()) {
        player->Init(this);
        // The treasure map is filmed in the next frame, and so are the mini map's marks of a world back from a
        // battle, whose screens open in the frame after; a new world's mini maps are painted after the film, and
        // its screens open with their marks, a frame later still. Those frames' work stays behind the loading screen.
        screensFrame = platform::Time::frameCount() + (miniMapsFrame ? kMiniMapsAfterStart + 2 : 2);
        screensResult = result;
    }
}

void Scenario::SpawnStaticElements()
{
    worldmap::WorldMap* world = worldMap();
    worldmap::ElementsSpawner* spawner = elementsSpawner.get();
    gamedata::ScenarioResources* records = resources.get();
    if (!world || !spawner || !records)
        return;
    ScenarioData& data = records->scenarioData;
    auto at = [world](const ScenarioData::MapElementData& record) {
        return world->MapToWorldPoint(record.x, record.y, true);
    };
    if (!data.capital.name.empty())
        if (Capital* capital = spawner->SpawnElement<Capital>(at(data.capital))) {
            capital->Init(data.capital);
            world->AddMapElement(capital);
        }
    auto spawnAll = [&](auto& list, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        for (auto& record : list)
            if (T* element = spawner->SpawnElement<T>(at(record))) {
                element->Init(record, this);
                world->AddMapElement(element);
            }
    };
    spawnAll(data.towns, static_cast<Town*>(nullptr));
    spawnAll(data.castles, static_cast<Castle*>(nullptr));
    spawnAll(data.taverns, static_cast<Tavern*>(nullptr));
    spawnAll(data.villages, static_cast<Village*>(nullptr));
    spawnAll(data.dungeons, static_cast<Dungeon*>(nullptr));
    for (const ScenarioData::Pointer& record : data.pointers)
        if (worldmap::Pointer* pointer = spawner->SpawnElement<worldmap::Pointer>(at(record))) {
            pointer->Init(record);
            world->AddMapElement(pointer);
        }
}

void Scenario::SpawnDynamicElements()
{
    worldmap::WorldMap* world = worldMap();
    worldmap::ElementsSpawner* spawner = elementsSpawner.get();
    gamedata::ScenarioResources* records = resources.get();
    if (!world || !spawner || !records)
        return;
    ScenarioData& data = records->scenarioData;
    for (const ScenarioData::Treasure& record : data.treasures) {
        const platform::Vector3 point = world->MapToWorldPoint(record.x, record.y, true);
        Treasure* treasure = world->CheckTileType(point, worldgen::WorldGenerator::WATER)
                                 ? static_cast<Treasure*>(spawner->SpawnElement<Barrel>(point))
                                 : static_cast<Treasure*>(spawner->SpawnElement<Chest>(point));
        if (treasure)
            treasure->Init(record);
    }
    for (const ScenarioData::Gang& record : data.gangs) {
        const platform::Vector3 point = world->MapToWorldPoint(record.x, record.y, true);
        Gang* gang = nullptr;
        switch (record.kind) {
        case ScenarioData::Gang::Kind::Pirate:
            gang = spawner->SpawnElement<Pirate>(point);
            break;
        case ScenarioData::Gang::Kind::Warlock:
            gang = spawner->SpawnElement<Warlock>(point);
            break;
        case ScenarioData::Gang::Kind::Bandit:
            if (record.person == 1)
                gang = spawner->SpawnElement<Barbarian>(point);
            else if (record.person == 2)
                gang = spawner->SpawnElement<Brigand>(point);
            else
                gang = spawner->SpawnElement<Bandit>(point);
            break;
        }
        if (gang)
            gang->Init(this, record);
    }
}

void Scenario::StartBattle(gamedata::InteractiveElement* target)
{
    worldmap::WorldMap* world = worldMap();
    gamedata::ScenarioResources* records = resources.get();
    if (!target || !world || !records)
        return;
    const bool creep = world->CheckCreep(target->position());
    const BattleData::Setting wild = creep ? BattleData::Setting::Creep : BattleData::Setting::Forest;
    const int32_t targetId = target->id();
    // The elements' own squads: a gang's are drawn on first need, so its saved record may still hold none.
    auto unitSquads = [target]() {
        auto* unit = dynamic_cast<gamedata::Unit*>(target);
        std::vector<gamedata::Squad>* squads = unit ? unit->GetSquads() : nullptr;
        return squads ? *squads : std::vector<gamedata::Squad>{};
    };
    if (dynamic_cast<Pirate*>(target)) {
        StartBattle(BattleData::TargetType::Gang, targetId, unitSquads(), BattleData::Setting::Ship, true);
    } else if (dynamic_cast<Gang*>(target)) {
        StartBattle(BattleData::TargetType::Gang, targetId, unitSquads(), wild, true);
    } else if (auto* castle = dynamic_cast<Castle*>(target)) {
        StartBattle(BattleData::TargetType::Castle, targetId, castle->GetSquads(),
                    castle->captured() ? BattleData::Setting::CastleCreep : BattleData::Setting::Castle, true);
    } else if (dynamic_cast<FallenKnight*>(target)) {
        StartBattle(BattleData::TargetType::Knight, targetId, unitSquads(), wild, true);
    } else if (auto* village = dynamic_cast<Village*>(target)) {
        StartBattle(BattleData::TargetType::Village, targetId, village->GetSquads(), BattleData::Setting::Creep, true);
    } else if (auto* dungeon = dynamic_cast<Dungeon*>(target)) {
        StartBattle(BattleData::TargetType::Dungeon, targetId, dungeon->GetSquads(), BattleData::Setting::Dungeon,
                    true);
    } else if (dynamic_cast<Morthane*>(target)) {
        StartBattle(BattleData::TargetType::Morthane, targetId, unitSquads(), wild, true);
    } else if (auto* capital = dynamic_cast<Capital*>(target)) {
        StartBattle(BattleData::TargetType::Capital, targetId, capital->GetSquads(), BattleData::Setting::Castle, true);
    }
}

void Scenario::StartBattle(BattleData::TargetType type, int32_t targetId, const std::vector<gamedata::Squad>& squads,
                           BattleData::Setting setting, bool withLoadingScreen)
{
    gamedata::ScenarioResources* records = resources.get();
    if (!records)
        return;
    records->battleData.StartBattle(type, targetId, squads, setting);
    SaveRecords(false);
    // From the moment the save lands a kill resumes into this battle: the line marks it for the tests that kill
    // there.
    platform::Settings().WhenSaved([type, targetId, setting] {
        platform::Log("Scenario: battle handed off: target " + platform::FormatInt(static_cast<int32_t>(type)) + " " +
                      platform::FormatInt(targetId) + ", setting " +
                      platform::FormatInt(static_cast<int32_t>(setting)));
    });
    if (withLoadingScreen)
        LoadLater("Battle", localLoadingScreen.get());
    else
        platform::SceneManager::LoadScene("Battle");
}

void Scenario::StartFinalScene()
{
    // The menu's resume offer reads the flag, so it is written even when saving is off.
    SetCompleted(1);
    SaveRecords(false);
    platform::SceneManager::LoadSceneAsync("Final");
}

void Scenario::Quit()
{
    SaveRecords(false);
    LoadLater("Menu", localLoadingScreen.get());
}

void Scenario::LoadLater(const char* scene, interfaces::LoadingScreen* screen)
{
    const std::string name = scene;
    auto load = [this, name] { loadingProgress = platform::SceneManager::LoadSceneAsync(name); };
    if (screen)
        screen->ShowLoadingScreen(load, 0.0f);
    else
        load();
}

void Scenario::InitFinalPhase()
{
    if (gamedata::ScenarioResources* records = resources.get())
        records->scenarioData.phase = ScenarioData::Phase::Final;
}

// ---- The final act ----

void Scenario::InitSucceedLine()
{
    if (SucceedScenarioLine* line = successLine.get())
        line->Init(this);
}

void Scenario::InitFailedLine()
{
    if (FailedScenarioLine* line = failedLine.get())
        line->Init(this);
}

bool Scenario::CheckArifactLocation(platform::Vector3 point)
{
    worldmap::WorldMap* world = worldMap();
    gamedata::ScenarioResources* records = resources.get();
    if (!world || !records)
        return false;
    const grid::Pathfinder::Point cell = world->WorldToMapPoint(point);
    return cell.x == records->scenarioData.artifact.x && cell.y == records->scenarioData.artifact.y;
}

// Both commit the store, so every save point is also an explicit save. During play the commit goes to the store's
// writer, so that the disk does not hold the frame: it runs beside the building of what follows (the next scene, the
// new world), which goes live once it has landed. The quit waits.
void Scenario::SaveRecords(bool untilOnDisk)
{
    gamedata::ScenarioResources* records = resources.get();
    if (!save || !ready || !records)
        return;
    if (untilOnDisk)
        records->SaveAllBeforeExit();
    else
        records->SaveAllInBackground();
}

void Scenario::Update()
{
    if (opening != Opening::None && platform::Time::frameCount() != openingFrame) {
        OpenGenerated();
        return;
    }
    // The scenario's own mini maps in one frame; what waits for them (the marks of the fog's starter) in the next.
    if (miniMapsFrame) {
        const int since = platform::Time::frameCount() - *miniMapsFrame;
        if (since == kMiniMapsAfterStart)
            InitMiniMaps();
        else if (since > kMiniMapsAfterStart)
            miniMapsFrame.reset();
    }
    if (screensFrame && platform::Time::frameCount() >= *screensFrame) {
        screensFrame.reset();
        if (PlayerController* player = playerController.get())
            player->Open(screensResult);
    }
    if (!loadingProgress)
        return;
    if (interfaces::LoadingScreen* screen = localLoadingScreen.get())
        screen->SetProgress(loadingProgress->progress());
}

void Scenario::OnApplicationPause(bool paused)
{
    if (paused)
        SaveRecords(false);
}

void Scenario::OnApplicationQuit()
{
    SaveRecords(true);
}

void Scenario::OnDestroy()
{
    if (worldgen::WorldGenerator* generator = subscribedGenerator.get())
        generator->onProgressUpdated.Remove(this, &Scenario::OnGeneratorProgress);
}

} // namespace adventure
