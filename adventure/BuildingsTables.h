#pragma once

// The authored tunables of the world map's buildings (assets/data/buildings.json), read once and checked where they
// enter: every problem names the asset and the field. Apply copies them onto a building's template.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Creature.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"

namespace platform::json {
class Value;
}

namespace adventure {

class Barrel;
class Castle;
class Dungeon;
class Tavern;
class Town;
class Village;

struct BuildingsTables
{
    struct CastleTable
    {
        int32_t weeklyArmyGrowth = 0;
        int32_t weeklyGarrisonGrowth = 0;
        // None, Hero, Undead.
        std::vector<platform::Color> flagColors;

        template <class V> void fields(V& v)
        {
            v("weeklyArmyGrowth", weeklyArmyGrowth);
            v("weeklyGarrisonGrowth", weeklyGarrisonGrowth);
            v("flagColors", flagColors);
        }
    };
    struct TownTable
    {
        int32_t shipPrice = 100;
        int32_t catapultPrice = 100;

        template <class V> void fields(V& v)
        {
            v("shipPrice", shipPrice);
            v("catapultPrice", catapultPrice);
        }
    };
    struct VillageTable
    {
        gamedata::Creature::Kind creatureKind = gamedata::Creature::Kind::Peasant;
        int32_t weeklyArmyGrowth = 0;
        platform::Vector3 fanRotation{0.0f, 0.0f, 0.0f};

        template <class V> void fields(V& v)
        {
            v("creatureKind", creatureKind);
            v("weeklyArmyGrowth", weeklyArmyGrowth);
            v("fanRotation", fanRotation);
        }
    };
    struct DungeonTable
    {
        int32_t weeklyArmyGrowth = 0;

        template <class V> void fields(V& v) { v("weeklyArmyGrowth", weeklyArmyGrowth); }
    };
    struct TavernTable
    {
        // The view tags in faction order: Human, Nature, Mercenaries, Undead.
        std::vector<std::string> tags;

        template <class V> void fields(V& v) { v("tags", tags); }
    };
    struct BarrelTable
    {
        platform::Vector3 floatingVector{0.0f, -1.0f, 0.0f};
        float animationSpeed = 1.0f;

        template <class V> void fields(V& v)
        {
            v("floatingVector", floatingVector);
            v("animationSpeed", animationSpeed);
        }
    };

    static constexpr const char* NAME = "data/buildings";
    static constexpr size_t FLAG_COLORS_COUNT = 3;
    static constexpr size_t TAVERN_VIEWS_COUNT = 4;

    CastleTable castle;
    TownTable town;
    VillageTable village;
    DungeonTable dungeon;
    TavernTable tavern;
    BarrelTable barrel;

    template <class V> void fields(V& v)
    {
        v("castle", castle);
        v("town", town);
        v("village", village);
        v("dungeon", dungeon);
        v("tavern", tavern);
        v("barrel", barrel);
    }

    // Reads and checks a parsed table; out is unchanged unless the whole table is sound.
    static platform::LoadResult FromJson(const platform::json::Value& root, BuildingsTables& out);
    // Reads the asset through the resources.
    static platform::LoadResult Load(BuildingsTables& out);

    void Apply(Castle& target) const;
    void Apply(Town& target) const;
    void Apply(Village& target) const;
    void Apply(Dungeon& target) const;
    // Names the views the template has, in faction order.
    void Apply(Tavern& target) const;
    void Apply(Barrel& target) const;
};

} // namespace adventure
