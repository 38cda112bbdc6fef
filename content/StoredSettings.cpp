/*
 * Goes once through the keys of the game's settings, tests the stored type and range of each, and
 * writes a mended value or deletes the key. KindOf finds the type by probing, Checks applies the
 * integer and float rules and gathers the repairs, and separate functions treat the scenario id
 * and the highscores, which need more than a clamp. The scenario id is mended before the
 * per-scenario keys are checked, because those keys are built from it. A repair is reported before
 * the store is changed, so the message can still quote the old value.
 */
#include "content/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "adventure/Scenario.h"
#include "adventure/Tutorial.h"
#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "foundation/SoundManager.h"
#include "gamedata/RulesTables.h"
#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Numbers.h"
#include "worldmap/DynamicCamera.h"

namespace content {

namespace {

constexpr const char* kSource = "settings";

enum class Stored
{
    Absent,
    Integer,
    Float,
    Text,
};

// The store answers a Get of another type with the default given, so two defaults tell the types apart.
Stored KindOf(const platform::SettingsStore& store, const std::string& key)
{
    if (!store.HasKey(key))
        return Stored::Absent;
    // An integer gives the same answer for both defaults; another type gives back 0 and then 1,
    // which differ.
    if (store.GetInt(key, 0) == store.GetInt(key, 1))
        return Stored::Integer;
    const float a = store.GetFloat(key, 0.0f);
    const float b = store.GetFloat(key, 1.0f);
    // NaN never equals itself, so without the second test a stored NaN would fall through and be
    // taken for a text.
    if (a == b || (std::isnan(a) && std::isnan(b)))
        return Stored::Float;
    // Text is what remains: the key exists, but both number reads gave their defaults.
    return Stored::Text;
}

std::string Shown(const platform::SettingsStore& store, const std::string& key, Stored kind)
{
    switch (kind) {
    case Stored::Integer:
        return "the integer " + platform::FormatInt(store.GetInt(key));
    case Stored::Float:
        return "the float " + platform::FormatFloat(store.GetFloat(key));
    case Stored::Text: {
        const std::string text = store.GetString(key);
        // A long text is cut to 24 bytes, so a 30-byte value shows its first 24 and three dots.
        return "the text \"" + (text.size() > 24 ? text.substr(0, 24) + "..." : text) + "\"";
    }
    case Stored::Absent:
        break;
    }
    return "nothing";
}

// Holds one run of checks: the store being mended, by reference, and the repairs gathered so far,
// which CheckStoredSettings hands to its caller at the end. The store must outlive this object.
class Checks
{
public:
    explicit Checks(platform::SettingsStore& store) : store(store) {}

    // An integer key: of another type it is removed and reads as its default; outside lo..hi it takes the nearest
    // bound. Its value afterwards, or none when absent.
    std::optional<int32_t> Integer(const std::string& key, int32_t lo, int32_t hi)
    {
        const Stored kind = KindOf(store, key);
        if (kind == Stored::Absent)
            return std::nullopt;
        if (kind != Stored::Integer) {
            Repaired(key, "held " + Shown(store, key, kind) +
                              " where an integer is kept; removed, it reads as its "
                              "default");
            store.DeleteKey(key);
            return std::nullopt;
        }
        const int32_t value = store.GetInt(key);
        if (value >= lo && value <= hi)
            return value;
        // With bounds 0..2 a stored 7 becomes 2 and a stored -1 becomes 0.
        const int32_t mended = std::clamp(value, lo, hi);
        Repaired(key, "value " + platform::FormatInt(value) + " out of range " + platform::FormatInt(lo) + ".." +
                          platform::FormatInt(hi) + ", made " + platform::FormatInt(mended));
        store.SetInt(key, mended);
        return mended;
    }

    // A float key: finite, within lo..hi. An integer is taken as its number; a text, NaN or an infinity is removed.
    void Float(const std::string& key, float lo, float hi)
    {
        const Stored kind = KindOf(store, key);
        if (kind == Stored::Absent)
            return;
        if (kind == Stored::Integer) {
            // A stored 3 with bounds 0..1 becomes the float 1.0. The key is rewritten even when
            // its number is in range, because the type is what is wrong.
            const auto value = static_cast<float>(store.GetInt(key));
            Repaired(key, "held " + Shown(store, key, kind) + " where a float is kept; made " +
                              platform::FormatFloat(std::clamp(value, lo, hi)));
            store.SetFloat(key, std::clamp(value, lo, hi));
            return;
        }
        const float value = store.GetFloat(key);
        // This comes before the range test: a text gives only the default of GetFloat, and
        // clamping an infinity would turn it into a bound instead of removing it.
        if (kind == Stored::Text || !std::isfinite(value)) {
            Repaired(key, "held " + Shown(store, key, kind) +
                              " where a finite float is kept; removed, it reads as "
                              "its default");
            store.DeleteKey(key);
            return;
        }
        if (value >= lo && value <= hi)
            return;
        const float mended = std::clamp(value, lo, hi);
        Repaired(key, "value " + platform::FormatFloat(value) + " out of range " + platform::FormatFloat(lo) + ".." +
                          platform::FormatFloat(hi) + ", made " + platform::FormatFloat(mended));
        store.SetFloat(key, mended);
    }

    void Repaired(const std::string& key, const std::string& message) { result.Repaired(kSource, key, message); }

    platform::SettingsStore& store;
    platform::LoadResult result;
};

// The per-scenario keys of id, strings first.
using Keys = gamedata::ScenarioSettings;
const char* const kScenarioTexts[] = {Keys::MAP_DATA_KEY, Keys::DATA_KEY, Keys::BATTLE_DATA_KEY};
const char* const kScenarioNumbers[] = {Keys::DIFFICULTY_KEY, Keys::CHARACTER_KEY, Keys::COMPLETED_KEY};

// The saved game of one id goes with the id, so that a mended "scenario.id" still finds it.
void MoveScenario(platform::SettingsStore& store, int32_t from, int32_t to)
{
    // Keys are moved one by one, and only where the target id has none, so a value already stored
    // under the target id is not overwritten. With from equal to to nothing happens, as the target
    // then exists whenever the source does.
    for (const char* pattern : kScenarioTexts) {
        const std::string source = gamedata::ScenarioSettings::Key(pattern, from);
        const std::string target = gamedata::ScenarioSettings::Key(pattern, to);
        if (store.HasKey(source) && !store.HasKey(target)) {
            store.SetString(target, store.GetString(source));
            store.DeleteKey(source);
        }
    }
    for (const char* pattern : kScenarioNumbers) {
        const std::string source = gamedata::ScenarioSettings::Key(pattern, from);
        const std::string target = gamedata::ScenarioSettings::Key(pattern, to);
        // A number key of another type stays under the old id, since GetInt would read only its
        // default.
        if (KindOf(store, source) == Stored::Integer && !store.HasKey(target)) {
            store.SetInt(target, store.GetInt(source));
            store.DeleteKey(source);
        }
    }
}

// The highest id in range whose scenario text the store holds; 0 when none.
int32_t LastSavedScenario(const platform::SettingsStore& store)
{
    int32_t last = 0;
    for (const std::string& key : store.Keys()) {
        constexpr std::string_view prefix = "scenario.";
        constexpr std::string_view suffix = ".data";
        // The length test comes first and guards the subtraction below. The affixes take 9 and 5
        // characters, so "scenario.12.data" with 16 leaves "12", while "scenario.data" with 13
        // matches at both ends but would leave a length of -1.
        if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        int32_t id = 0;
        if (platform::ParseInt(std::string_view(key).substr(prefix.size(), key.size() - prefix.size() - suffix.size()),
                               id) &&
            id >= 0 && id <= gamedata::saved::kMaxScenarioId)
            last = std::max(last, id);
    }
    return last;
}

// The scenario id gets its own check because a change of id would cut the saved game off from it.
void CheckScenarioId(Checks& checks)
{
    platform::SettingsStore& store = checks.store;
    const std::string key = gamedata::ScenarioSettings::ID_KEY;
    const Stored kind = KindOf(store, key);
    if (kind == Stored::Absent)
        return;
    if (kind != Stored::Integer) {
        // There is no old number to move a game from, so the id is pointed at a game the store
        // already holds, or at 0.
        const int32_t found = LastSavedScenario(store);
        checks.Repaired(key, "held " + Shown(store, key, kind) + " where an integer is kept; made " +
                                 platform::FormatInt(found) + ", the last scenario with a saved game");
        store.SetInt(key, found);
        return;
    }
    const int32_t value = store.GetInt(key);
    if (value >= 0 && value <= gamedata::saved::kMaxScenarioId)
        return;
    // An id of -3 becomes 0, and MoveScenario then carries the keys of -3 over to those of 0.
    const int32_t mended = std::clamp(value, 0, gamedata::saved::kMaxScenarioId);
    checks.Repaired(key, "value " + platform::FormatInt(value) + " out of range 0.." +
                             platform::FormatInt(gamedata::saved::kMaxScenarioId) + ", made " +
                             platform::FormatInt(mended) + ", its saved game with it");
    MoveScenario(store, value, mended);
    store.SetInt(key, mended);
}

void CheckHighscores(Checks& checks)
{
    platform::SettingsStore& store = checks.store;
    const std::string key = adventure::Scenario::HIGHSCORES_KEY;
    if (!store.HasKey(key))
        return;
    std::vector<int32_t> scores = adventure::Scenario::highscores();
    // An empty ladder reads as one from a damaged text: only the bare list marker is a ladder with no score yet.
    std::vector<uint8_t> bytes;
    if (scores.empty() && !(platform::Base64Decode(store.GetString(key), bytes) && bytes.size() == 1)) {
        checks.Repaired(key, "could not be read; the ladder starts empty");
        store.DeleteKey(key);
        return;
    }
    size_t mended = 0;
    for (int32_t& score : scores)
        if (score > gamedata::saved::kMaxScore) {
            score = gamedata::saved::kMaxScore;
            ++mended;
        }
    if (mended == 0)
        return;
    checks.Repaired(key, platform::FormatInt(static_cast<int64_t>(mended)) + " scores above " +
                             platform::FormatInt(gamedata::saved::kMaxScore) + ", made " +
                             platform::FormatInt(gamedata::saved::kMaxScore));
    adventure::Scenario::SetHighscores(scores);
}

} // namespace

platform::LoadResult CheckStoredSettings()
{
    Checks checks(platform::Settings());
    // With these two bounds an integer check tests the type alone, since no int32_t lies outside
    // them.
    constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
    constexpr int32_t kAnyBelow = std::numeric_limits<int32_t>::min();
    // Switches: on when above 0, whatever the number.
    for (const char* key : {"game.sound", foundation::SoundManager::MUSIC_KEY, "game.debug",
                            adventure::Tutorial::COMPLETED_KEY, adventure::Tutorial::BATTLE_KEY})
        checks.Integer(key, kAnyBelow, kAny);
    checks.Integer("gameplay.speed", 0, foundation::GameplaySetting::SPEED_COUNT - 1);
    checks.Integer(foundation::Localizator::LANGUAGE_KEY, 0,
                   static_cast<int32_t>(foundation::LocalizatorData::labels.size()) - 1);
    checks.Integer(adventure::Tutorial::STAGE_KEY, 0, gamedata::saved::kMaxRecordId);
    checks.Float(worldmap::DynamicCamera::ZOOM, 0.0f, 1.0f);
    // The widest finite range, so only a wrong type, NaN or an infinity is mended.
    checks.Float("game.time", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());

    CheckScenarioId(checks);
    // Read after CheckScenarioId, so that the three keys below belong to the mended id.
    const int32_t id = gamedata::ScenarioSettings::id();
    const gamedata::RulesTables* rules = gamedata::RulesTables::current();
    // Character numbers start at 0: four heroes in the rules allow 0..3. Without loaded rules, or
    // with an empty list, WIZARD_CHARACTER is the highest number accepted.
    const int32_t characters = rules && rules->heroes && !rules->heroes->characters.empty()
                                   ? static_cast<int32_t>(rules->heroes->characters.size())
                                   : 1 + gamedata::ScenarioData::Player::WIZARD_CHARACTER;
    checks.Integer(gamedata::ScenarioSettings::Key(gamedata::ScenarioSettings::DIFFICULTY_KEY, id), 0, 2);
    checks.Integer(gamedata::ScenarioSettings::Key(gamedata::ScenarioSettings::CHARACTER_KEY, id), 0, characters - 1);
    checks.Integer(gamedata::ScenarioSettings::Key(gamedata::ScenarioSettings::COMPLETED_KEY, id), kAnyBelow, kAny);
    CheckHighscores(checks);
    // A member of a local is not moved by a plain return, so std::move is needed to avoid a copy
    // of the result.
    return std::move(checks.result);
}

} // namespace content
