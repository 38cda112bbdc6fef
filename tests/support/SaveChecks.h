#pragma once

// What a killed, restarted or damaged game must keep: the store read back as the next game will read it, the
// current scenario's records checked, and comparisons between two such readings and with what a resumed session
// showed. Each check gives back its problems as sentences (empty when all is well), so the tests turn them into
// failures and the soak tool counts them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/ScenarioResources.h"

namespace testing_support {

// The autoplay tool's line for a world on the screen (see ScriptedPlayer::ReportWorld).
inline const std::string kWorldReadyLine = "Autoplay: world ready: ";

// What the store held after a run: every key with its value as text, and the current scenario's records.
struct SavedStore
{
    std::map<std::string, std::string> values;
    int32_t id = 0;
    bool hasScenario = false;
    // The current scenario was played to its end (the final scene), so the next game starts another.
    bool completed = false;
    gamedata::ScenarioResources::Records records;
    // What did not read or check: the store would not open cleanly, or a record of the scenario is broken.
    std::vector<std::string> problems;
};

// The world as the scripted player reported it on the screen.
struct ShownWorld
{
    int32_t turn = -1;
    int32_t x = -1;
    int32_t y = -1;
    int32_t gangs = -1;
    int32_t castles = -1;
    int32_t size = -1; // the world's side in cells, which tells the map templates apart
};

// The first world report in a session's output.
std::optional<ShownWorld> ParseShownWorld(const std::string& output);

// Opens the store file as the next game will and reads every key and the current scenario's records.
SavedStore ReadSavedStore(const std::string& file);

// Whatever was committed in before and is missing from after. Only a scenario played to its end makes way for
// another, whose start drops the old one's records; a scenario kept must not have gone back in time.
std::vector<std::string> LostSince(const SavedStore& before, const SavedStore& after);

// Every key of before that after lost or holds with another value, but for the keys in mayChange.
std::vector<std::string> ChangedBesides(const SavedStore& before, const SavedStore& after,
                                        const std::vector<std::string>& mayChange);

// Whether the session that resumed after last was saved shows what last holds: back into a saved battle, on to the
// final scene after the final act's last battle, a new game after a finished scenario, or the world where it was.
std::vector<std::string> ResumedAsSaved(const std::string& output, const SavedStore& last);

// Writes straight into the database file, as a bad sector or a half-copied backup would leave it; the statements
// that failed.
std::vector<std::string> DamageRows(const std::string& file, const std::vector<std::string>& statements);

size_t Occurrences(const std::string& text, const std::string& part);

} // namespace testing_support
