/*
 * Keeps the record of one battle as it passes between scenes and through text. StartBattle fills
 * in the target and marks the battle as running; Save and Load carry the record across. Load works
 * in stages: parse, reject what names something nonexistent, then mend numbers that are merely out
 * of bounds. Rejection comes first, so repairs are reported only for a record that is kept.
 */
#include "gamedata/BattleData.h"

#include <algorithm>

#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioData.h"
#include "platform/Json.h"
#include "platform/Numbers.h"

namespace gamedata {

namespace {
// An enum read from text can hold a number with no enumerator, so the raw value is compared. The
// counts passed in Load are written by hand and must grow with their enums, or new values will be
// rejected.
template <class E> bool InRange(E value, int32_t count)
{
    const auto raw = static_cast<int32_t>(value);
    return raw >= 0 && raw < count;
}
} // namespace

void BattleData::StartBattle(TargetType type, int32_t id, const std::vector<Squad>& squads, Setting battleSetting)
{
    targetType = type;
    targetId = id;
    targetSquads = squads;
    setting = battleSetting;
    result = Result::InProcess;
}

platform::LoadResult BattleData::Load(std::string_view text, BattleData& record, std::string_view what)
{
    // Collected during parsing but reported only after validation, because a failed check replaces
    // the result.
    std::vector<std::string> absent;
    platform::LoadResult result =
        platform::json::Read(text, record, what, platform::json::ReadOptions::Saved(&absent));
    if (!result)
        return result;
    // A half-valid hand-off would start a battle against something that does not exist: drop it whole.
    const bool valid = InRange(record.setting, 6) && InRange(record.targetType, 7) && InRange(record.result, 4) &&
                       record.targetId >= 0 && record.targetId <= saved::kMaxRecordId &&
                       std::all_of(record.targetSquads.begin(), record.targetSquads.end(),
                                   [](const Squad& s) { return IsValid(s.kind); });
    if (!valid) {
        // Reset before failing, so the caller cannot go on with the parsed but rejected values.
        record = BattleData();
        return platform::LoadResult::Fail(std::string(what), {},
                                          "names a battle that does not exist; the hand-off is dropped");
    }
    platform::json::ReportAbsent(absent, what, result);
    // Counts below zero would make negative armies and prices: they are empty slots and no reward.
    auto bound = [&](int32_t& value, int32_t hi, const std::string& field) {
        // Values within bounds pass silently; others move to the nearest limit and leave a note.
        // An amount of -3 becomes 0.
        if (value >= 0 && value <= hi)
            return;
        const int32_t mended = std::clamp(value, 0, hi);
        result.Repaired(std::string(what), field,
                        "value " + platform::FormatInt(value) + " out of range 0.." + platform::FormatInt(hi) +
                            ", made " + platform::FormatInt(mended));
        value = mended;
    };
    // An army has five slots; a longer one was never handed off.
    if (record.targetSquads.size() > static_cast<size_t>(ScenarioData::MAX_SQUADS_COUNT)) {
        // Reported before resizing, while the original length is still known. Trimming also comes
        // before the amount checks, so entries about to be cut cause no repair notes.
        result.Repaired(std::string(what), "targetSquads",
                        platform::FormatInt(static_cast<int64_t>(record.targetSquads.size())) + " entries, made " +
                            platform::FormatInt(ScenarioData::MAX_SQUADS_COUNT));
        record.targetSquads.resize(ScenarioData::MAX_SQUADS_COUNT);
    }
    for (size_t i = 0; i < record.targetSquads.size(); ++i)
        bound(record.targetSquads[i].amount, saved::kMaxSquadAmount,
              "targetSquads[" + platform::FormatInt(static_cast<int64_t>(i)) + "].amount");
    bound(record.reward, saved::kMaxResources, "reward");
    return result;
}

std::string BattleData::Save() const
{
    return platform::json::Write(*this);
}

} // namespace gamedata
