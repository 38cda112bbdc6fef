#pragma once

// The character templates of everybody the player fights who has a name: the final villain, the kingdom's king, the
// bandit and warlock chiefs, the pirate and the fallen knights. Authored in data/persons, checked when it loads.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/Creature.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"

namespace adventure {

class NameGenerator;

struct Person
{
    // The asset name, which is also its localisation tag.
    std::string name;
    int32_t id = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t power = 0;
    int32_t resistance = 0;
    int32_t initiative = 0;
    int32_t speed = 0;
    int32_t morale = 0;
    // The most squads its army has.
    int32_t squadsCounts = 1;
    int32_t startResources = 0;
    int32_t endResources = 0;
    std::vector<gamedata::Creature::Kind> troops;
    // Battle spell types (Armor 0 .. Slow 7).
    std::vector<int32_t> spells;

    const std::string& tag() const { return name; }
    // Start blended towards end by progress (held to 0..1), rounded half to even.
    int32_t GetResources(float progress) const;
};

// The authored tunables of one gang class.
struct GangTunables
{
    bool aggressive = true;
    float aggressiveRate = 1.5f;
    float visibleRange = 3.0f;
    int32_t activeRange = 1;
    int32_t weeklyArmyGrowth = 0;

    template <class V> void fields(V& v)
    {
        v("aggressive", aggressive);
        v("aggressiveRate", aggressiveRate);
        v("visibleRange", visibleRange);
        v("activeRange", activeRange);
        v("weeklyArmyGrowth", weeklyArmyGrowth);
    }
};

// The authored tunables of the fallen knights.
struct KnightTunables
{
    float visibleRange = 3.0f;
    int32_t siegeTurns = 3;
    int32_t captureTurns = 3;
    int32_t restTurns = 5;
    float siegePower = 75.0f;
    int32_t weeklyArmyGrowth = 0;

    template <class V> void fields(V& v)
    {
        v("visibleRange", visibleRange);
        v("siegeTurns", siegeTurns);
        v("captureTurns", captureTurns);
        v("restTurns", restTurns);
        v("siegePower", siegePower);
        v("weeklyArmyGrowth", weeklyArmyGrowth);
    }
};

class PersonsManager : public platform::Component
{
    PLATFORM_COMPONENT(PersonsManager)
public:
    static constexpr const char* ASSET = "data/persons";
    static constexpr int32_t MAX_SQUADS_COUNT = 5;
    // A bandit chief of index 1 leads barbarians and one of index 2 brigands, so both must exist.
    static constexpr int32_t MIN_BANDITS_COUNT = 3;
    static constexpr int32_t SPELL_TYPES_COUNT = 8;

    Person morthane;
    Person kingdomKing;
    std::vector<Person> bandits;
    std::vector<Person> warlocks;
    Person pirate;
    std::vector<Person> knights;
    // By gang class name (the template's name): Bandit, Barbarian, Brigand, Pirate, Warlock.
    std::map<std::string, GangTunables> gangs;
    KnightTunables fallenKnight;

    // None for a class the table does not list.
    const GangTunables* GetGangTunables(const std::string& name) const;

    // None for an id no knight template has.
    const Person* GetKnight(int32_t id) const;
    // None for an index outside the list.
    const Person* GetBandit(int32_t index) const;
    const Person* GetWarlock(int32_t index) const;
    // A random index below min(level + 1, count); 0 without a draw when only one is allowed.
    int32_t GetBanditPersonId(int32_t level) const;
    int32_t GetWarlockPersonId(int32_t level) const;
    // Drawn from a bag refilled with every template when it runs empty, so all are used before any repeats; none
    // when there are no knight templates.
    const Person* GenerateKnight();

    // The villains' roll of knights for a new scenario: count draws of a template and a name. Only while the roll
    // is empty, so that a world whose villains never got going does not grow the roll at every start.
    bool DrawPersons(gamedata::ScenarioData::Villains& villains, int32_t count, NameGenerator& names);

    // Fills out from the document; every table rule broken is reported naming the asset and the field, and out is
    // left unchanged unless all hold.
    static platform::LoadResult FromJson(const platform::json::Document& document, PersonsManager& out);
    // Reads and checks the authored asset into this manager.
    platform::LoadResult Load();

    // The manager kept by the scenario's holder of records; none without one.
    static PersonsManager* Find();

private:
    // Indices into knights not drawn yet in this round.
    std::vector<int32_t> knightsList;
};

} // namespace adventure
