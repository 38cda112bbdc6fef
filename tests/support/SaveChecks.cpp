/*
 * Reads a game's store back into text values and record structures, then compares that reading
 * with a later one or with a session's printed output. ReadSavedStore produces the SavedStore that
 * LostSince, ChangedBesides and ResumedAsSaved take as input; these three work on the values alone
 * and do not open the store again. ResumedAsSaved gets its world figures through ParseShownWorld.
 * DamageRows goes round the store and runs raw SQL on the file.
 */
#include "tests/support/SaveChecks.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "gamedata/ScenarioSettings.h"
#include "platform/SettingsStore.h"

namespace testing_support {

namespace {

std::string Key(const char* pattern, int32_t id)
{
    return gamedata::ScenarioSettings::Key(pattern, id);
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

} // namespace

std::optional<ShownWorld> ParseShownWorld(const std::string& output)
{
    const size_t at = output.find(kWorldReadyLine);
    if (at == std::string::npos)
        return std::nullopt;
    ShownWorld s;
    const char* text = output.c_str() + at + kWorldReadyLine.size();
    // sscanf returns how many fields it filled. The size comes last and may be absent, so five
    // fields are enough: "turn 3, hero at 10 12, gangs 4, castles 2" reads 5 and leaves size at
    // -1, which ResumedAsSaved takes as not reported.
    const int read = std::sscanf(text, "turn %d, hero at %d %d, gangs %d, castles %d, size %d", &s.turn, &s.x, &s.y,
                                 &s.gangs, &s.castles, &s.size);
    if (read < 5)
        return std::nullopt;
    return s;
}

SavedStore ReadSavedStore(const std::string& file)
{
    SavedStore saved;
    std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::OpenFile(file);
    // A bad status is noted but does not end the reading, so the caller still gets whatever keys
    // the store can list.
    if (store->status() != platform::SettingsStatus::Ok)
        saved.problems.push_back("the store does not open for writing (status " +
                                 Number(static_cast<int32_t>(store->status())) + ")");
    for (const std::string& key : store->Keys()) {
        // The odd default marks a key that holds no text. Such a value is read as an integer and
        // as a float and both are joined, so an integer 1 becomes text that starts with "1/", the
        // prefix LostSince looks for.
        std::string text = store->GetString(key, "\x01");
        if (text == "\x01")
            text = std::to_string(store->GetInt(key, 0)) + "/" + std::to_string(store->GetFloat(key, 0.0f));
        saved.values[key] = text;
    }
    saved.id = store->GetInt("scenario.id", 0);
    saved.completed = store->GetInt(Key("scenario.{0}.completed", saved.id), 0) == 1;
    const std::string map = Key("scenario.{0}.map.data", saved.id);
    const std::string scenario = Key("scenario.{0}.data", saved.id);
    const std::string battle = Key("scenario.{0}.battle.data", saved.id);
    // The scenario's own data key decides whether there is a scenario. A store with neither that
    // nor a map is a plain empty start and no problem.
    saved.hasScenario = store->HasKey(scenario);
    if (!saved.hasScenario) {
        if (store->HasKey(map))
            saved.problems.push_back("a world saved without its scenario");
        return saved;
    }
    // A battle that was not saved is passed on as null rather than as empty text, so the reader
    // can tell the two apart.
    const std::string battleText = store->GetString(battle);
    const platform::LoadResult loaded = gamedata::ScenarioResources::ReadRecords(
        store->GetString(map), store->GetString(scenario), store->HasKey(battle) ? &battleText : nullptr, saved.id,
        saved.records);
    if (!loaded)
        saved.problems.push_back("the saved records do not read: " + (loaded.errors().empty()
                                                                          ? std::string("(no reason)")
                                                                          : loaded.errors().front().ToString()));
    return saved;
}

std::vector<std::string> LostSince(const SavedStore& before, const SavedStore& after)
{
    std::vector<std::string> lost;
    // Another id means a move to a new scenario only if before held one; this decides below which
    // keys may be gone and whether the turns can be compared.
    const bool next = before.hasScenario && after.id != before.id;
    if (next) {
        if (after.id < before.id)
            lost.push_back("the scenario id went back from " + Number(before.id) + " to " + Number(after.id));
        const std::string done = Key("scenario.{0}.completed", before.id);
        // The end may have been committed after before was read, so the flag in after counts too.
        // Searching back from position 0 tests the prefix alone: a value starting "1/" passes,
        // "10/" does not.
        if (!before.completed && !(after.values.count(done) && after.values.at(done).rfind("1/", 0) == 0))
            lost.push_back("scenario " + Number(before.id) + " was given up unfinished");
    }
    // These three keys may vanish once the next scenario has begun. The completed flag is not
    // among them, so it has to outlive its scenario.
    const std::vector<std::string> dropped = {Key("scenario.{0}.map.data", before.id),
                                              Key("scenario.{0}.data", before.id),
                                              Key("scenario.{0}.battle.data", before.id)};
    for (const auto& [key, value] : before.values)
        if ((!next || std::find(dropped.begin(), dropped.end(), key) == dropped.end()) && !after.values.count(key))
            lost.push_back(key + " was committed and is gone");
    if (before.hasScenario && !next) {
        if (!after.hasScenario)
            lost.push_back("the scenario's records are gone");
        else if (after.records.scenario.turn < before.records.scenario.turn)
            lost.push_back("the clock went back from turn " + Number(before.records.scenario.turn) + " to " +
                           Number(after.records.scenario.turn));
    }
    return lost;
}

std::vector<std::string> ChangedBesides(const SavedStore& before, const SavedStore& after,
                                        const std::vector<std::string>& mayChange)
{
    std::vector<std::string> changed;
    // The walk goes over the keys of before, so a key that is new in after is not reported.
    for (const auto& [key, value] : before.values) {
        if (std::find(mayChange.begin(), mayChange.end(), key) != mayChange.end())
            continue;
        const auto now = after.values.find(key);
        if (now == after.values.end())
            changed.push_back(key + " is gone");
        else if (now->second != value)
            changed.push_back(key + " changed from " + value + " to " + now->second);
    }
    return changed;
}

std::vector<std::string> ResumedAsSaved(const std::string& output, const SavedStore& last)
{
    std::vector<std::string> wrong;
    if (!last.hasScenario)
        return wrong;
    const auto printed = [&](const char* text) { return output.find(text) != std::string::npos; };
    if (last.completed) {
        // A finished scenario is not offered again: the menu's way on is a new game.
        if (!printed("Autoplay: tap NewGame"))
            wrong.push_back("a finished scenario did not lead to a new game");
        return wrong;
    }
    // The battle's result decides which scene to expect. The world line is required only when
    // neither the saved battle nor the final scene is due.
    const auto result = last.records.battle.result;
    if (result == gamedata::BattleData::Result::InProcess) {
        if (!printed("Scene loaded: Battle"))
            wrong.push_back("not back into the saved battle");
        return wrong;
    }
    // The last battle of the final act, fought before the kill, sends the resumed world on to the final scene.
    if (last.records.scenario.phase == gamedata::ScenarioData::Phase::Final &&
        (result == gamedata::BattleData::Result::Victory || result == gamedata::BattleData::Result::Defeat)) {
        if (!printed("Scene loaded: Final"))
            wrong.push_back("the final act's fought last battle did not lead to the final scene");
        return wrong;
    }
    const std::optional<ShownWorld> shown = ParseShownWorld(output);
    if (!shown) {
        wrong.push_back("the resumed world was never shown");
        return wrong;
    }
    if (!printed("Autoplay: tap ResumeGame"))
        wrong.push_back("the menu offered no Resume");
    const auto& scenario = last.records.scenario;
    const std::string during = " (battle result " + Number(static_cast<int32_t>(result)) + ")";
    if (shown->turn != scenario.turn)
        wrong.push_back("shown on turn " + Number(shown->turn) + ", saved on " + Number(scenario.turn));
    if (shown->castles != static_cast<int32_t>(scenario.castles.size()))
        wrong.push_back("shown " + Number(shown->castles) + " castles, saved " +
                        Number(static_cast<int32_t>(scenario.castles.size())));
    // The battle scene takes a beaten gang off the records as it saves its way back; the world only applies the
    // rest of the result when it starts again, and a beaten hero starts over elsewhere.
    if (shown->gangs != static_cast<int32_t>(scenario.gangs.size()))
        wrong.push_back("shown " + Number(shown->gangs) + " gangs, saved " +
                        Number(static_cast<int32_t>(scenario.gangs.size())) + during);
    if (result != gamedata::BattleData::Result::Defeat &&
        (shown->x != scenario.player.x || shown->y != scenario.player.y))
        wrong.push_back("the hero shown at " + Number(shown->x) + " " + Number(shown->y) + ", saved at " +
                        Number(scenario.player.x) + " " + Number(scenario.player.y) + during);
    if (shown->size >= 0 && shown->size != last.records.world.width)
        wrong.push_back("a world of " + Number(shown->size) + " cells shown, " + Number(last.records.world.width) +
                        " saved");
    return wrong;
}

std::vector<std::string> DamageRows(const std::string& file, const std::vector<std::string>& statements)
{
    std::vector<std::string> failed;
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + file};
    }
    // A failed statement does not stop the ones after it. Its message is fetched at once, before
    // the next call on the same handle replaces it.
    for (const std::string& sql : statements)
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            failed.push_back(sql + ": " + sqlite3_errmsg(db));
    sqlite3_close(db);
    return failed;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" occurs
    // twice in "aaa". An empty part is found at every position and at the end, which gives the
    // length plus one.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace testing_support
