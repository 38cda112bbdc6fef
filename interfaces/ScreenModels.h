#pragma once

// What the world screens read of the map elements they are opened for. Adventure play's buildings and signposts
// implement these; the screens see nothing else of them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Creature.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/QuestInfo.h"
#include "gamedata/Squad.h"

namespace interfaces {

// What a battle, a dig, a chest or a barrel yields. The type names double as localisation tags.
struct Reward
{
    enum class Type : int32_t
    {
        Gold = 0,
        Scroll = 1,
        Artifact = 2,
        Map = 3,
        // Spelled so in the design.
        HiddenAtrifact = 4,
        DungeonGold = 5,
        None = 6
    };
    Type type = Type::None;
    // The amount of gold, or the id of the scroll or artifact.
    int32_t value = 0;
};

class TownModel
{
public:
    virtual ~TownModel() = default;
    virtual std::string GetTag() = 0;
    // Already localised.
    virtual std::string GetNews() = 0;
    virtual bool isPortFree() = 0;
    virtual int32_t shipPrice() = 0;
    virtual int32_t catapultPrice() = 0;
    // None when the town sells none.
    virtual std::shared_ptr<const gamedata::MagicScroll> GetMagicScroll() = 0;
};

class CastleModel
{
public:
    virtual ~CastleModel() = default;
    virtual std::string GetTag() = 0;
    virtual int32_t income() = 0;
    // The garrison, one entry per slot; nullptr for an empty slot.
    virtual std::vector<const gamedata::Squad*> GetSquads() = 0;
};

// A barrack, village or tavern that hires out creatures.
class BarrackModel
{
public:
    virtual ~BarrackModel() = default;
    virtual std::string GetTag() = 0;
    // None when the building offers no creature.
    virtual const gamedata::Creature* GetCreature() = 0;
    virtual int32_t GetCreatureAmount() = 0;
};

class VillageModel
{
public:
    virtual ~VillageModel() = default;
    virtual gamedata::QuestInfo GetQuestInfo() = 0;
    // The localisation tag of the quest's text.
    virtual std::string GetQuestTag() = 0;
};

class PointerModel
{
public:
    virtual ~PointerModel() = default;
    // Top, right, left, down; each the localised title of what lies that way, none where the road leads nowhere.
    virtual std::array<std::optional<std::string>, 4> GetDirectionTitles() = 0;
};

} // namespace interfaces
