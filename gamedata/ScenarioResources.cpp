/*
 * Moves the current scenario's three records between memory and the settings store. Loading fills
 * a scratch set through ReadRecords and replaces the members only when that result carries no
 * error. Saving runs the other way: SetTexts numbers the records and puts their texts into the
 * store, and the store call after it commits them. Keys are built from the scenario id at the
 * moment of each call, so an id changed between loading and saving sends the save to another
 * scenario's keys.
 */
#include "gamedata/ScenarioResources.h"

#include "gamedata/RulesTables.h"
#include "gamedata/SavedChecks.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <limits>

namespace gamedata {

std::string ScenarioResources::MAP_DATA_KEY()
{
    // With scenario id 3 this gives "scenario.3.map.data".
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

// An empty slot leads to a search, and a search that finds nothing leaves the slot empty, so the
// next call searches again.
ScenarioResources* ScenarioResources::Find()
{
    platform::Ref<ScenarioResources>& cached = *resourcesReference;
    if (ScenarioResources* kept = cached.get())
        return kept;
    cached = platform::FindFirst<ScenarioResources>();
    return cached.get();
}

// Leaves the slot behind Find alone; the clone gets into it by Find's own search.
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

// Looks at the scenario text alone, for any id, where hasSavedData wants the world text of the
// current id as well.
bool ScenarioResources::CheckSavedData(int32_t id)
{
    return platform::Settings().HasKey(ScenarioSettings::Key(SCENARIO_DATA_PATTERN, id));
}

// Each stage runs only when those before it left no error, since the later checks compare records
// that must already be read. On a refusal out may be partly filled, so callers should pass a
// scratch set.
platform::LoadResult ScenarioResources::ReadRecords(std::string_view mapText, std::string_view scenarioText,
                                                    const std::string* battleText, int32_t id, Records& out,
                                                    const RulesTables* rules)
{
    const std::string mapKey = ScenarioSettings::Key(MAP_DATA_PATTERN, id);
    const std::string scenarioKey = ScenarioSettings::Key(SCENARIO_DATA_PATTERN, id);
    const std::string battleKey = ScenarioSettings::Key(BATTLE_DATA_PATTERN, id);
    platform::LoadResult result = worldgen::WorldMapData::Load(mapText, out.world, mapKey);
    if (!result)
        return result;
    result.Add(ScenarioData::Load(scenarioText, out.scenario, scenarioKey));
    if (!result)
        return result;
    // The world of another save of the same game (a store restored in part) would put the hero in its fog and the
    // villains' tumours off their creep. Texts written before saves were numbered carry 0 and match.
    if (const int32_t world = out.world.generation, scenario = out.scenario.generation;
        world != 0 && scenario != 0 && world != scenario) {
        // World 7 beside scenario 8 is refused here, while 0 beside 8 passes.
        result.Add(platform::LoadError{mapKey, "generation",
                                       "the world was saved with save " + platform::FormatInt(world) +
                                           ", the scenario with save " + platform::FormatInt(scenario)});
        return result;
    }
    CheckScenarioAgainstWorld(out.world, out.scenario, scenarioKey, result);
    if (!result)
        return result;
    if (rules)
        CheckScenarioAgainstRules(*rules, out.scenario, scenarioKey, result);
    // Clears what a reused out may hold, so that an absent battle text yields an empty record.
    out.battle = BattleData();
    if (battleText) {
        // Read into a result of its own: an error added to the main result would refuse the whole
        // game, so battle errors are passed on as repairs instead.
        platform::LoadResult battle = BattleData::Load(*battleText, out.battle, battleKey);
        // A hand-off that cannot be used leaves the scenario as it is, without a battle under way.
        for (const platform::LoadError& error : battle.errors())
            result.Repaired(error.source, error.field, error.message + "; the battle record starts empty");
        for (const platform::LoadError& repair : battle.repairs())
            result.Repaired(repair);
        CheckBattleAgainstScenario(out.scenario, out.battle, battleKey, result);
    }
    return result;
}

std::string ScenarioResources::RefusedKey(const std::string& key, int32_t copy)
{
    return key + REFUSED_SUFFIX + (copy > 1 ? "." + platform::FormatInt(copy) : std::string());
}

platform::LoadResult ScenarioResources::Load()
{
    platform::SettingsStore& store = platform::Settings();
    const std::string keys[] = {MAP_DATA_KEY(), SCENARIO_DATA_KEY(), BATTLE_DATA_KEY()};
    // Kept in a local because ReadRecords takes it by pointer; a null pointer there means that the
    // key is absent.
    const std::string battleText = store.GetString(keys[2]);
    // The members stay untouched until this scratch set has passed every check.
    auto records = std::make_unique<Records>();
    platform::LoadResult result =
        ReadRecords(store.GetString(keys[0]), store.GetString(keys[1]), store.HasKey(keys[2]) ? &battleText : nullptr,
                    ScenarioSettings::id(), *records, RulesTables::current());
    if (!result) {
        // Never half-used: the texts go aside under keys of their own, so that nothing resumes them and nothing
        // written later replaces them; the next commit takes the move to the disk with the new world.
        for (const platform::LoadError& error : result.errors())
            platform::Log(error.ToString() + " (the saved game is refused)");
        int32_t copy = 1;
        // One number serves all three keys, so that the texts of one save stay recognisable as a
        // set: if only "scenario.3.data.refused" is taken, all three move to names ending in
        // ".refused.2".
        while (std::any_of(std::begin(keys), std::end(keys),
                           [&](const std::string& key) { return store.HasKey(RefusedKey(key, copy)); }))
            ++copy;
        std::string kept;
        for (const std::string& key : keys)
            if (store.HasKey(key)) {
                // The copy is set before the original key is deleted, and absent texts are
                // skipped.
                store.SetString(RefusedKey(key, copy), store.GetString(key));
                store.DeleteKey(key);
                kept += (kept.empty() ? "" : ", ") + RefusedKey(key, copy);
            }
        platform::Log("The refused saved game is kept aside under " + kept);
        return result;
    }
    for (const platform::LoadError& repair : result.repairs())
        platform::Log(repair.ToString());
    worldMapData = std::move(records->world);
    // The world map computes zones only when this is empty, so zones of the previous world would
    // otherwise stay in use.
    zonesMap.clear();
    scenarioData = std::move(records->scenario);
    battleData = std::move(records->battle);
    return result;
}

namespace {

// Brackets a save by its own lifetime. Declared first in each save method, it is destroyed after
// the return expression has run, so the second call comes once the commit call has returned.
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
    // A copy would be destroyed too and raise the closing call twice.
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
};

} // namespace

void ScenarioResources::SetTexts()
{
    // Both records carry the number of the save that writes them, so that a world read beside a scenario of
    // another save is told; SaveScenario, which leaves the world's text alone, leaves the number too.
    const int32_t last = std::max(worldMapData.generation, scenarioData.generation);
    // Counts on from the higher of the two: world 4 and scenario 6 give 7. The largest int32_t
    // starts again at 1, which avoids signed overflow and skips 0, the mark of an unnumbered text.
    const int32_t next = last >= std::numeric_limits<int32_t>::max() || last < 0 ? 1 : last + 1;
    // Both numbers must be set before the records are turned into text below, or the texts would
    // carry the old ones.
    worldMapData.generation = next;
    scenarioData.generation = next;
    platform::SettingsStore& store = platform::Settings();
    store.SetString(MAP_DATA_KEY(), worldMapData.Save());
    store.SetString(SCENARIO_DATA_KEY(), scenarioData.Save());
    store.SetString(BATTLE_DATA_KEY(), battleData.Save());
}

bool ScenarioResources::SaveAll()
{
    const SaveWatch watch;
    SetTexts();
    return platform::Settings().Save();
}

bool ScenarioResources::SaveAllBeforeExit()
{
    const SaveWatch watch;
    SetTexts();
    return platform::Settings().SaveBeforeExit();
}

// The texts are still made on the calling thread; only the commit is handed over. The closing
// onSaving call therefore marks the end of the hand-over, not the moment the disk has the save.
bool ScenarioResources::SaveAllInBackground()
{
    const SaveWatch watch;
    SetTexts();
    return platform::Settings().SaveInBackground();
}

// Changes made to worldMapData since the last full save stay out of the store. After a full save
// numbered 7 the scenario is written with 7 again and still matches the world's text.
bool ScenarioResources::SaveScenario()
{
    const SaveWatch watch;
    platform::SettingsStore& store = platform::Settings();
    store.SetString(SCENARIO_DATA_KEY(), scenarioData.Save());
    store.SetString(BATTLE_DATA_KEY(), battleData.Save());
    return store.Save();
}

// The reference is to the member itself, so a later Load or CreateMapData changes what the caller
// sees through it.
worldgen::WorldMapData& ScenarioResources::CreateMapData(const worldgen::WorldGenerator& generator)
{
    worldMapData = worldgen::WorldMapData(generator);
    zonesMap.clear();
    return worldMapData;
}

ScenarioData& ScenarioResources::CreateScenarioData(ScenarioHost* scenario)
{
    scenarioData = ScenarioData(scenario);
    // A battle left from the previous scenario would otherwise be saved beside the new one.
    battleData = BattleData();
    return scenarioData;
}

void ScenarioResources::Remove()
{
    // OnDestroy releases again; that is harmless, as the pointers are empty by then.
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
    // Render targets are released explicitly, even while another owner shares the pointer. The
    // plain textures below only lose this holder's reference and live on until their last owner
    // lets go.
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
