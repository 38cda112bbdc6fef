#pragma once

// The record that hands a battle from the world scene to the battle scene and its result back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Squad.h"
#include "platform/LoadResult.h"

namespace gamedata {

class BattleData
{
public:
    enum class Setting : int32_t
    {
        Forest = 0,
        Creep = 1,
        Castle = 2,
        CastleCreep = 3,
        Dungeon = 4,
        Ship = 5
    };

    enum class TargetType : int32_t
    {
        Gang = 0,
        Knight = 1,
        Castle = 2,
        Village = 3,
        Dungeon = 4,
        Morthane = 5,
        Capital = 6
    };

    // Seen from the hero's side.
    enum class Result : int32_t
    {
        None = 0,
        InProcess = 1,
        Victory = 2,
        Defeat = 3
    };

    Setting setting = Setting::Forest;
    TargetType targetType = TargetType::Gang;
    int32_t targetId = 0;
    // A copy of the attacked record's army: the battle writes its results into that record, never through this.
    std::vector<Squad> targetSquads;
    // A beaten gang's gold, or a cleared dungeon's level.
    int32_t reward = 0;
    Result result = Result::None;

    // The reward of an earlier battle stays.
    void StartBattle(TargetType type, int32_t id, const std::vector<Squad>& squads, Setting battleSetting);

    // Parses a text written by Save. A text that cannot be read, or names a setting, target, result, creature kind
    // or target id that does not exist, fails naming what and the field, and gives a new empty record. Amounts and
    // the reward are held to their bounds (gamedata/SavedLimits.h) and an army longer than five slots is trimmed;
    // each repair, and each member the text leaves out, is told once in the result.
    static platform::LoadResult Load(std::string_view text, BattleData& record, std::string_view what = "battle");
    std::string Save() const;

    template <class V> void fields(V& v)
    {
        v("setting", setting);
        v("targetType", targetType);
        v("targetId", targetId);
        v("targetSquads", targetSquads);
        v("reward", reward);
        v("result", result);
    }
};

} // namespace gamedata
