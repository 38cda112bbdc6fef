#pragma once

// The rewards of battles, dungeons and treasures.

#include <cstdint>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class Scenario;

struct Reward
{
    enum class Type : int32_t
    {
        Gold = 0,
        Scroll = 1,
        Artifact = 2,
        Map = 3,
        HiddenAtrifact = 4, // the name's spelling is kept
        DungeonGold = 5,
        None = 6
    };
    Type type = Type::None;
    int32_t value = 0;
};

class RewardController : public foundation::AObject
{
    PLATFORM_COMPONENT(RewardController)
public:
    // Binds the controller to the scenario; its behaviour comes with the living world.
    void Init(Scenario* scenario) { bound = true; }
    bool initiated() const { return bound; }
    // Placeholders until the rewards are drawn: a fixed amount of gold.
    Reward GetTreasure(int32_t level) { return {Reward::Type::Gold, TREASURE_GOLD * (level + 1)}; }
    Reward GetRandomGoldTreasure() { return {Reward::Type::Gold, TREASURE_GOLD}; }
    static constexpr int32_t TREASURE_GOLD = 100;

private:
    bool bound = false;
};

} // namespace adventure
