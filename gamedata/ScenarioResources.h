#pragma once

// The holder of a running scenario's saved records, kept across scene loads, and the only reader and writer of the
// saved game: three JSON texts per scenario id in the settings store.
//
// SaveAll sets the three texts and commits the store: every pending change in one transaction, so a kill at any
// instant leaves the previous complete save or the new one, never a mix. SaveAllInBackground writes the same
// transaction on the store's writer thread, so that play goes on while the disk takes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/BattleData.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Render.h"
#include "worldgen/WorldMapData.h"

namespace worldgen {
class WorldGenerator;
}

namespace gamedata {

class RulesTables;
class ScenarioHost;

class ScenarioResources final : public platform::Component
{
    PLATFORM_COMPONENT(ScenarioResources)
public:
    // The three records as read from their texts.
    struct Records
    {
        worldgen::WorldMapData world;
        ScenarioData scenario;
        BattleData battle;
    };

    worldgen::WorldMapData worldMapData;
    ScenarioData scenarioData;
    BattleData battleData;
    platform::Ref<ArmySystem> armySystem;
    platform::Ref<ItemsManager> itemsManager;
    // Adventure play's catalogue of character templates; only kept here.
    platform::Ref<platform::Component> personsManager;

    // Pictures that are expensive to render, kept for the whole scenario and released with the holder; a clone
    // starts without them, so that destroying it releases nothing of the original's.
    platform::NotCloned<std::shared_ptr<platform::Texture2D>> miniMapTexture;
    platform::NotCloned<std::shared_ptr<platform::Texture2D>> fogMapTexture;
    platform::NotCloned<std::shared_ptr<platform::RenderTexture>> treasureMapTexture;
    platform::NotCloned<std::shared_ptr<platform::Texture2D>> treasureMaskTexture;
    platform::NotCloned<std::shared_ptr<platform::RenderTexture>> miniMapRenderTexture;
    platform::NotCloned<std::shared_ptr<platform::RenderTexture>> worldMiniMapRenderTexture;
    // The world map's zone of cell (x, y) at x + y * width: 1 water, then one number per connected piece of land,
    // from 2. Computed by the world map when empty; never saved, and emptied whenever the world record is replaced.
    std::vector<int32_t> zonesMap;

    static constexpr const char* TEMPLATE_NAME = "ScenarioResources";

    // Keys of the current scenario id.
    static std::string MAP_DATA_KEY();
    static std::string SCENARIO_DATA_KEY();
    static std::string BATTLE_DATA_KEY();

    static ScenarioResources* Find();
    // A clone of the authored template, named like it; none (with one log line) when no template is registered.
    static ScenarioResources* Instantiate();
    // Both the world and the scenario text of the current id exist; the battle text is not tested.
    bool hasSavedData() const;
    static bool CheckSavedData(int32_t id);

    // Replaces the three records by the saved ones, logging each repair the loaders made (one line each, naming
    // the key and the field). Fails, with the records left as they were, when the world or scenario text cannot be
    // read, is damaged beyond repair or does not fit its world (ReadRecords): it logs why once, moves the three
    // texts aside to their RefusedKey, and the caller treats that as no saved data and tells the player. A missing
    // or damaged battle text gives a new empty battle record.
    platform::LoadResult Load();
    // Both commit the store. False when nothing reached the disk: the texts stay pending for the next Save, and
    // the store's status and onStatusChanged tell why.
    bool SaveAll();
    // SaveAll for a game about to end (SettingsStore::SaveBeforeExit).
    bool SaveAllBeforeExit();
    // The scenario and battle texts only.
    bool SaveScenario();
    // Sets the three texts as SaveAll does and hands the commit to the store's writer (SettingsStore::
    // SaveInBackground): false when the store cannot write at all; otherwise the outcome comes through the store's
    // status and onStatusChanged once it lands, and SettingsStore::WhenSaved runs what must wait for it.
    bool SaveAllInBackground();
    // Told before (false) and after (true) each of the saves, for timing the save points' hold on the game's thread
    // from a benchmark; nothing in the game sets it.
    static inline std::function<void(bool saved)> onSaving;
    worldgen::WorldMapData& CreateMapData(const worldgen::WorldGenerator& generator);
    // A new scenario record and a new empty battle record.
    ScenarioData& CreateScenarioData(ScenarioHost* scenario);
    // Destroys the holder with everything it holds.
    void Remove();

    // The load-and-check path on three texts (battle text absent: nullptr): each record's own checks, then what
    // they must agree on with one another and, when rules are given, with the rules tables (SavedChecks.h). Its
    // errors (a refusal) and its repairs name the keys of scenario id; a battle text that cannot be used is a
    // repair, the hand-off dropped. Logs nothing and touches nothing but out.
    static platform::LoadResult ReadRecords(std::string_view mapText, std::string_view scenarioText,
                                            const std::string* battleText, int32_t id, Records& out,
                                            const RulesTables* rules = nullptr);
    // Where Load moves a refused text: "scenario.3.data" goes to "scenario.3.data.refused", and when a save
    // refused before holds that name, to "scenario.3.data.refused.2" and on: the first number none of the three
    // texts' keys holds yet, so that no refused save replaces another.
    static std::string RefusedKey(const std::string& key, int32_t copy = 1);
    static constexpr const char* REFUSED_SUFFIX = ".refused";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseTextures();
    // The three records' texts into the store, the world's first.
    void SetTexts();

    static constexpr const char* MAP_DATA_PATTERN = ScenarioSettings::MAP_DATA_KEY;
    static constexpr const char* SCENARIO_DATA_PATTERN = ScenarioSettings::DATA_KEY;
    static constexpr const char* BATTLE_DATA_PATTERN = ScenarioSettings::BATTLE_DATA_KEY;

    static inline platform::ContextSlot<platform::Ref<ScenarioResources>> resourcesReference;
};

} // namespace gamedata
