#include "gamedata/BattleData.h"

#include <algorithm>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

namespace gamedata {

namespace {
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
    if (platform::LoadResult read = platform::json::Read(text, record, what); !read)
        return read;
    // A half-valid hand-off would start a battle against something that does not exist: drop it whole.
    const bool valid = InRange(record.setting, 6) && InRange(record.targetType, 7) && InRange(record.result, 4) &&
                       record.targetId >= 0 &&
                       std::all_of(record.targetSquads.begin(), record.targetSquads.end(),
                                   [](const Squad& s) { return IsValid(s.kind); });
    if (!valid) {
        record = BattleData();
        return platform::LoadResult::Fail(std::string(what), {},
                                          "names a battle that does not exist; the hand-off is dropped");
    }
    // Counts below zero would make negative armies and prices: they are empty slots and no reward.
    auto atLeastZero = [&](int32_t& value, const std::string& field) {
        if (value >= 0)
            return;
        platform::Log(std::string(what) + ": " + field + ": value " + platform::FormatInt(value) +
                      " out of range, made 0");
        value = 0;
    };
    for (size_t i = 0; i < record.targetSquads.size(); ++i)
        atLeastZero(record.targetSquads[i].amount,
                    "targetSquads[" + platform::FormatInt(static_cast<int64_t>(i)) + "].amount");
    atLeastZero(record.reward, "reward");
    return {};
}

std::string BattleData::Save() const
{
    return platform::json::Write(*this);
}

} // namespace gamedata
