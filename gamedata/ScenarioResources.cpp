#include "gamedata/ScenarioResources.h"

#include "gamedata/ScenarioSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace gamedata {

std::string ScenarioResources::MAP_DATA_KEY()
{
    return ScenarioSettings::Key(MAP_DATA_PATTERN, ScenarioSettings::id());
}

std::string ScenarioResources::SCENARIO_DATA_KEY()
{
    return ScenarioSettings::Key(SCENARIO_DATA_PATTERN, ScenarioSettings::id());
}

std::string ScenarioResources::BATTLE_DATA_KEY()
{
    return ScenarioSettings::Key(BATTLE_DATA_PATTERN, ScenarioSettings::id());
}

ScenarioResources* ScenarioResources::Find()
{
    platform::Ref<ScenarioResources>& cached = *resourcesReference;
    if (ScenarioResources* kept = cached.get())
        return kept;
    cached = platform::FindFirst<ScenarioResources>();
    return cached.get();
}

ScenarioResources* ScenarioResources::Instantiate()
{
    platform::Node* original = platform::Resources::Load(TEMPLATE_NAME);
    if (!original) {
        platform::Log(std::string("No template ") + TEMPLATE_NAME);
        return nullptr;
    }
    platform::Node* clone = platform::Instantiate(original);
    clone->SetName(TEMPLATE_NAME);
    return clone->GetComponent<ScenarioResources>();
}

bool ScenarioResources::hasSavedData() const
{
    return platform::Settings().HasKey(MAP_DATA_KEY()) && platform::Settings().HasKey(SCENARIO_DATA_KEY());
}

bool ScenarioResources::CheckSavedData(int32_t id)
{
    return platform::Settings().HasKey(ScenarioSettings::Key(SCENARIO_DATA_PATTERN, id));
}

platform::LoadResult ScenarioResources::ReadRecords(std::string_view mapText, std::string_view scenarioText,
                                                    const std::string* battleText, int32_t id, Records& out)
{
    // The world record checks its own per-cell arrays against its size.
    if (platform::LoadResult world =
            worldgen::WorldMapData::Load(mapText, out.world, ScenarioSettings::Key(MAP_DATA_PATTERN, id));
        !world)
        return world;
    // A generated world without one holds no scenario (another is generated): the hero's start and his way back
    // from a lost battle, the last act and the final scene all stand at the capital.
    if (!out.world.capital)
        return platform::LoadResult::Fail(ScenarioSettings::Key(MAP_DATA_PATTERN, id), "capital",
                                          "absent: a world without a capital holds no scenario");
    if (platform::LoadResult scenario =
            ScenarioData::Load(scenarioText, out.scenario, ScenarioSettings::Key(SCENARIO_DATA_PATTERN, id));
        !scenario)
        return scenario;
    out.battle = BattleData();
    if (battleText)
        if (platform::LoadResult battle =
                BattleData::Load(*battleText, out.battle, ScenarioSettings::Key(BATTLE_DATA_PATTERN, id));
            !battle)
            platform::Log(battle.ToString() + " (the battle record starts empty)");
    return {};
}

platform::LoadResult ScenarioResources::Load()
{
    platform::SettingsStore& store = platform::Settings();
    const std::string battleKey = BATTLE_DATA_KEY();
    const std::string battleText = store.GetString(battleKey);
    auto records = std::make_unique<Records>();
    platform::LoadResult result =
        ReadRecords(store.GetString(MAP_DATA_KEY()), store.GetString(SCENARIO_DATA_KEY()),
                    store.HasKey(battleKey) ? &battleText : nullptr, ScenarioSettings::id(), *records);
    if (!result) {
        platform::Log(result.ToString() + " (no saved game)");
        return result;
    }
    worldMapData = std::move(records->world);
    zonesMap.clear();
    scenarioData = std::move(records->scenario);
    battleData = std::move(records->battle);
    return {};
}

namespace {

struct SaveWatch
{
    SaveWatch()
    {
        if (ScenarioResources::onSaving)
            ScenarioResources::onSaving(false);
    }
    ~SaveWatch()
    {
        if (ScenarioResources::onSaving)
            ScenarioResources::onSaving(true);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
};

} // namespace

bool ScenarioResources::SaveAll()
{
    const SaveWatch watch;
    platform::SettingsStore& store = platform::Settings();
    store.SetString(MAP_DATA_KEY(), worldMapData.Save());
    store.SetString(SCENARIO_DATA_KEY(), scenarioData.Save());
    store.SetString(BATTLE_DATA_KEY(), battleData.Save());
    return store.Save();
}

bool ScenarioResources::SaveScenario()
{
    const SaveWatch watch;
    platform::SettingsStore& store = platform::Settings();
    store.SetString(SCENARIO_DATA_KEY(), scenarioData.Save());
    store.SetString(BATTLE_DATA_KEY(), battleData.Save());
    return store.Save();
}

worldgen::WorldMapData& ScenarioResources::CreateMapData(const worldgen::WorldGenerator& generator)
{
    worldMapData = worldgen::WorldMapData(generator);
    zonesMap.clear();
    return worldMapData;
}

ScenarioData& ScenarioResources::CreateScenarioData(ScenarioHost* scenario)
{
    scenarioData = ScenarioData(scenario);
    battleData = BattleData();
    return scenarioData;
}

void ScenarioResources::Remove()
{
    ReleaseTextures();
    platform::Destroy(node());
}

void ScenarioResources::Awake()
{
    platform::MarkPersistent(node());
}

void ScenarioResources::OnDestroy()
{
    ReleaseTextures();
}

void ScenarioResources::ReleaseTextures()
{
    for (auto* target : {&treasureMapTexture, &miniMapRenderTexture, &worldMiniMapRenderTexture}) {
        if (*target)
            (*target)->Release();
        target->reset();
    }
    miniMapTexture.reset();
    fogMapTexture.reset();
    treasureMaskTexture.reset();
    zonesMap.clear();
}

} // namespace gamedata
