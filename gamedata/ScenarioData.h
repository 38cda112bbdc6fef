#pragma once

// The saved state of one scenario apart from the generated world and the pending battle, with the small operations
// through which the game changes it in place. Saved as one JSON text by the holder.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Artifact.h"
#include "gamedata/Creature.h"
#include "gamedata/MapPoint.h"
#include "gamedata/QuestInfo.h"
#include "gamedata/Squad.h"
#include "platform/LoadResult.h"

namespace gamedata {

class ScenarioHost;

class ScenarioData
{
public:
    enum class Phase : int32_t
    {
        Default = 0,
        Final = 1
    };

    // Base of every map record. An id is the record's index in its list when it was added.
    struct MapElementData
    {
        int32_t id = 0;
        int32_t x = 0;
        int32_t y = 0;

        MapElementData() = default;
        MapElementData(int32_t id, int32_t x, int32_t y) : id(id), x(x), y(y) {}
        MapPoint mapPoint() const { return {x, y}; }

        template <class V> void fields(V& v)
        {
            v("id", id);
            v("x", x);
            v("y", y);
        }
    };

    // Base of every record that owns an army. No squads: not generated yet; once generated always five slots.
    struct MilitantMapElementData : MapElementData
    {
        std::vector<Squad> squads;
        int32_t resources = 0;
        // What a victory over this army is worth; only a gang's is paid out.
        int32_t reward = 0;

        using MapElementData::MapElementData;

        bool isSquadsEmpty() const;
        // Five slots: the list's squads first, then empty ones; entries beyond the fifth are dropped.
        void InitSquads(const std::vector<Squad>& list);
        void AddResources(int32_t value);
        // Returns the accumulated resources and spends them.
        int32_t GetResources();
        void DismissSquads();
        void ResetSquads() { squads.clear(); }

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("squads", squads);
            v("resources", resources);
            v("reward", reward);
        }
    };

    struct Capital : MapElementData
    {
        std::string name;

        Capital() = default;
        Capital(int32_t x, int32_t y, std::string name) : MapElementData(0, x, y), name(std::move(name)) {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("name", name);
        }
    };

    struct Town : MapElementData
    {
        std::string name;
        int32_t news = 0;
        std::vector<int32_t> scrolls;

        Town() = default;
        Town(int32_t id, int32_t x, int32_t y, std::string name) : MapElementData(id, x, y), name(std::move(name)) {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("name", name);
            v("news", news);
            v("scrolls", scrolls);
        }
    };

    struct Tavern : MapElementData
    {
        int32_t level = 0;
        Creature::Faction faction = Creature::Faction::Human;

        Tavern() = default;
        Tavern(int32_t id, int32_t x, int32_t y, Creature::Faction faction, int32_t level)
            : MapElementData(id, x, y), level(level), faction(faction)
        {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("level", level);
            v("faction", faction);
        }
    };

    struct Treasure : MapElementData
    {
        int32_t level = 0;

        Treasure() = default;
        Treasure(int32_t id, int32_t x, int32_t y, int32_t level) : MapElementData(id, x, y), level(level) {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("level", level);
        }
    };

    // A signpost: per direction slot, the world tile byte and id of the building the road leads to (type 0: none).
    struct Pointer : MapElementData
    {
        static constexpr size_t DIRECTIONS_COUNT = 4;

        std::string text;
        std::vector<uint8_t> elementsTypes = std::vector<uint8_t>(DIRECTIONS_COUNT, 0);
        std::vector<int32_t> elementsIds = std::vector<int32_t>(DIRECTIONS_COUNT, 0);

        Pointer() = default;
        Pointer(int32_t id, int32_t x, int32_t y) : MapElementData(id, x, y) {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("text", text);
            v("elementsTypes", elementsTypes);
            v("elementsIds", elementsIds);
        }
    };

    struct CreepTumor : MapElementData
    {
        enum class Stage : int32_t
        {
            None = 0,
            Expand = 1,
            Remove = 2
        };

        Stage stage = Stage::Expand;
        int32_t turn = 0;

        CreepTumor() = default;
        CreepTumor(int32_t id, int32_t x, int32_t y) : MapElementData(id, x, y) {}

        template <class V> void fields(V& v)
        {
            MapElementData::fields(v);
            v("stage", stage);
            v("turn", turn);
        }
    };

    struct Castle : MilitantMapElementData
    {
        enum class Faction : int32_t
        {
            None = 0,
            Hero = 1,
            Undead = 2
        };

        std::string name;
        int32_t level = 0;
        int32_t income = 0;
        Faction faction = Faction::None;

        Castle() = default;
        Castle(int32_t id, int32_t x, int32_t y, std::string name, int32_t level, int32_t resources, int32_t income);

        void SetFaction(Faction value) { faction = value; }

        template <class V> void fields(V& v)
        {
            MilitantMapElementData::fields(v);
            v("name", name);
            v("level", level);
            v("income", income);
            v("faction", faction);
        }
    };

    struct Dungeon : MilitantMapElementData
    {
        int32_t level = 0;
        int32_t cooldown = 0;
        bool captured = false;

        Dungeon() = default;
        Dungeon(int32_t id, int32_t x, int32_t y, int32_t level, int32_t resources, int32_t reward);

        template <class V> void fields(V& v)
        {
            MilitantMapElementData::fields(v);
            v("level", level);
            v("cooldown", cooldown);
            v("captured", captured);
        }
    };

    struct Gang : MilitantMapElementData
    {
        enum class Kind : int32_t
        {
            Bandit = 0,
            Pirate = 1,
            Warlock = 2
        };

        int32_t person = 0;
        int32_t level = 0;
        Kind kind = Kind::Bandit;

        Gang() = default;
        Gang(int32_t id, int32_t x, int32_t y, int32_t level, int32_t reward, Kind kind, int32_t person);

        template <class V> void fields(V& v)
        {
            MilitantMapElementData::fields(v);
            v("person", person);
            v("level", level);
            v("kind", kind);
        }
    };

    struct FallenKnight : MilitantMapElementData
    {
        int32_t spot = 0;

        FallenKnight() = default;
        FallenKnight(int32_t id, int32_t x, int32_t y, int32_t spot) : MilitantMapElementData(id, x, y), spot(spot) {}

        void SetMapLocation(MapPoint point)
        {
            x = point.x;
            y = point.y;
        }

        template <class V> void fields(V& v)
        {
            MilitantMapElementData::fields(v);
            v("spot", spot);
        }
    };

    struct Village : MilitantMapElementData
    {
        int32_t level = 0;
        // Held by the villains.
        bool captured = false;
        int32_t population = 0;
        bool sheep = false;
        Coordinate sheepLocation;
        Quest::Type questType = Quest::Type::Gold;
        int32_t questOption = 0;
        bool questCompleted = false;

        Village() = default;
        Village(int32_t id, int32_t x, int32_t y, Quest::Type questType, int32_t questOption, int32_t level)
            : MilitantMapElementData(id, x, y), level(level), questType(questType), questOption(questOption)
        {}

        template <class V> void fields(V& v)
        {
            MilitantMapElementData::fields(v);
            v("level", level);
            v("captured", captured);
            v("population", population);
            v("sheep", sheep);
            v("sheepLocation", sheepLocation);
            v("questType", questType);
            v("questOption", questOption);
            v("questCompleted", questCompleted);
        }
    };

    struct Ship
    {
        int32_t x = 0;
        int32_t y = 0;
        bool rented = false;

        MapPoint mapPoint() const { return {x, y}; }
        void SetMapLocation(MapPoint point)
        {
            x = point.x;
            y = point.y;
        }

        template <class V> void fields(V& v)
        {
            v("x", x);
            v("y", y);
            v("rented", rented);
        }
    };

    class Player
    {
    public:
        struct SkillData
        {
            // -1: an empty slot.
            int32_t id = -1;
            int32_t level = 0;

            template <class V> void fields(V& v)
            {
                v("id", id);
                v("level", level);
            }
            friend bool operator==(const SkillData&, const SkillData&) = default;
        };

        static constexpr int32_t MAX_SKILLS_COUNT = 4;
        static constexpr int32_t EQUIPMENTS_COUNT = 5;
        static constexpr int32_t WIZARD_CHARACTER = 1;
        static constexpr int32_t RESPAWN_PEASANTS = 10;
        static const std::array<Artifact::Type, 5> EquipmentsScheme;

        int32_t kind = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t exp = 0;
        int32_t money = DEFAULT_MONEY;
        int32_t level = 0;
        int32_t score = 0;
        bool ship = false;
        bool catapult = false;
        bool artifact = false;
        std::vector<Squad> squads;
        std::vector<SkillData> skills;
        std::vector<int32_t> equipments;
        std::vector<int32_t> artifacts;
        std::vector<int32_t> scrolls;
        std::vector<int32_t> map;

        // The record of a new hero of character 0.
        Player() : Player(0) {}
        explicit Player(int32_t character);

        int32_t squadsCount() const;
        int32_t skillsCount() const;
        MapPoint mapPoint() const { return {x, y}; }
        void SetMapLocation(MapPoint point)
        {
            x = point.x;
            y = point.y;
        }

        // A non-empty squad of the kind takes precedence over an earlier empty slot.
        bool AddUnits(Creature::Kind kind, int32_t count);
        // From the first squad of the kind that holds at least count; amounts of several squads are not combined.
        bool RemoveUnits(Creature::Kind kind, int32_t count);
        // Refused for an empty slot and for the last non-empty squad.
        bool DismissSquad(int32_t index);

        bool CheckPayment(int32_t value) const { return money >= value; }
        void Income(int32_t value);
        bool Payment(int32_t value);
        bool Payment(int32_t value, int32_t& debts);
        void AddExp(int32_t value);
        void AddScore(int32_t value);
        void SetLevel(int32_t value) { level = value; }
        void AddMap(int32_t id) { map.push_back(id); }

        void AddScroll(int32_t id) { scrolls.push_back(id); }
        int32_t GetScrollsCount(int32_t id) const;
        // Removes up to count from the end; true only when count were removed, so a failed removal still costs the
        // scrolls found (callers check the count first).
        bool RemoveScroll(int32_t id, int32_t count);

        void AddArtifact(const Artifact& artifact);
        bool EquipArtifact(const Artifact& artifact, int32_t slotIndex);
        bool UnequipArtifact(int32_t slotIndex);
        std::vector<int32_t> GetInventory() const;
        bool IsArtifactEquipped(int32_t id) const;

        // After a lost battle: the catapult is lost, and a hero without squads gets 10 Peasants.
        void Respawn(MapPoint point);

        void AddSkill(int32_t id);
        int32_t GetSkillLevel(int32_t skillId) const;
        bool CheckSkill(int32_t skillId) const;

        template <class V> void fields(V& v)
        {
            v("kind", kind);
            v("x", x);
            v("y", y);
            v("exp", exp);
            v("money", money);
            v("level", level);
            v("score", score);
            v("ship", ship);
            v("catapult", catapult);
            v("artifact", artifact);
            v("squads", squads);
            v("skills", skills);
            v("equipments", equipments);
            v("artifacts", artifacts);
            v("scrolls", scrolls);
            v("map", map);
        }
    };

    struct VillainsSpot
    {
        int32_t id = 0;
        int32_t island = 0;
        std::vector<int32_t> dungeons;

        // One of its dungeon ids at random; -1, without a draw, when it lists none.
        int32_t randomDungeon() const;

        template <class V> void fields(V& v)
        {
            v("id", id);
            v("island", island);
            v("dungeons", dungeons);
        }
    };

    struct Villains
    {
        struct Person
        {
            int32_t id = 0;
            std::string name;

            template <class V> void fields(V& v)
            {
                v("id", id);
                v("name", name);
            }
        };

        std::vector<VillainsSpot> spots;
        std::vector<FallenKnight> knights;
        std::vector<CreepTumor> tumors;
        std::vector<Person> persons;
        int32_t tumorIndex = 0;
        int32_t personIndex = 0;
        int32_t weekIndex = 0;

        bool initiated() const { return !spots.empty(); }
        int32_t availableKnighs() const; // spelled so
        VillainsSpot& AddSpot(int32_t island, std::vector<int32_t> dungeons);
        void AddPerson(int32_t id, std::string name);
        // None for an index outside the list.
        const Person* GetPerson(int32_t index) const;
        // Takes a person at a random index out of the list; none when the list is empty.
        std::optional<Person> GetPerson();
        FallenKnight& AddKnight(int32_t x, int32_t y, int32_t spot);
        FallenKnight* GetKnight(int32_t id);
        VillainsSpot* GetFreeSpot();
        bool IsSpotFree(const VillainsSpot& spot) const;
        CreepTumor& AddTumor(int32_t x, int32_t y);
        void RemoveTumor(const CreepTumor& tumor);

        template <class V> void fields(V& v)
        {
            v("spots", spots);
            v("knights", knights);
            v("tumors", tumors);
            v("persons", persons);
            v("tumorIndex", tumorIndex);
            v("personIndex", personIndex);
            v("weekIndex", weekIndex);
        }
    };

    struct Population
    {
        struct Nomad
        {
            Creature::Kind kind = Creature::Kind::Peasant;
            int32_t amount = 0;
            // The tavern or dungeon id it is settled in; -1 while unsettled.
            int32_t structure = -1;
            // Weeks since it was created or last settled.
            int32_t counter = 0;

            Nomad() = default;
            Nomad(Creature::Kind kind, int32_t amount) : kind(kind), amount(amount) {}

            bool settled() const { return structure >= 0; }
            void Settle(int32_t id)
            {
                structure = id;
                counter = 0;
            }
            void Release() { structure = -1; }

            template <class V> void fields(V& v)
            {
                v("kind", kind);
                v("amount", amount);
                v("structure", structure);
                v("counter", counter);
            }
        };

        std::vector<Nomad> nomads;

        template <class V> void fields(V& v) { v("nomads", nomads); }
    };

    static constexpr int32_t MAX_SQUADS_COUNT = 5;
    static constexpr int32_t DEFAULT_MONEY = 100;

    Phase phase = Phase::Default;
    int32_t turn = 0;
    bool initiated = false;
    Player player;
    Ship ship;
    Villains villains;
    Population population;
    // Always present as a record: before the generator sets it, its cell is (0, 0) and its name empty.
    Capital capital;
    std::vector<Town> towns;
    std::vector<Treasure> treasures;
    std::vector<Gang> gangs;
    std::vector<Castle> castles;
    std::vector<Tavern> taverns;
    std::vector<Village> villages;
    std::vector<Dungeon> dungeons;
    std::vector<Pointer> pointers;
    // The hidden artifact's cell; id 0.
    MapElementData artifact;
    // The save this record was written with, as its world record carries it (WorldMapData::generation); 0 in a text
    // written before saves carried one.
    int32_t generation = 0;

    // A new scenario for the character stored under the current scenario id. The scenario object is not used.
    ScenarioData();
    explicit ScenarioData(ScenarioHost* scenario);

    // Parses a text written by Save into a new record tree and checks it: fixed-length arrays are padded or
    // trimmed, enumerations out of range get their defaults, levels, amounts, counters and ids outside their ranges
    // (gamedata/SavedLimits.h) go to the nearest bound, an id in a list that names nothing, and a record whose id
    // an earlier one of its list holds, leave it, and the next knight and tumour ids are made to pass the living
    // ones. Each repair, and each member the text leaves out, is told once in the result under what. A text that
    // cannot be read fails naming what and the field; record is then a new record. What the record must agree on
    // with its world and the rules tables is checked by the holder (SavedChecks.h).
    static platform::LoadResult Load(std::string_view text, ScenarioData& record, std::string_view what = "scenario");
    std::string Save() const;
    // The checks Load runs on a freshly parsed record.
    void CheckLoaded(std::string_view what, platform::LoadResult& result);

    void AddCapital(int32_t x, int32_t y, std::string name);
    Town& AddNewTown(int32_t x, int32_t y, std::string name);
    Tavern& AddNewTavern(int32_t x, int32_t y, Creature::Faction faction, int32_t level);
    Village& AddNewVillage(int32_t x, int32_t y, Quest::Type questType, int32_t questOption, int32_t level);
    Castle& AddNewCastle(int32_t x, int32_t y, std::string name, int32_t level, int32_t resources, int32_t income);
    Dungeon& AddNewDungeon(int32_t x, int32_t y, int32_t level, int32_t resources, int32_t reward);
    void SetArtifact(int32_t x, int32_t y);
    Treasure& AddNewTreasure(int32_t x, int32_t y, int32_t level);
    Pointer& AddNewPointer(int32_t x, int32_t y);
    Gang& AddNewGang(int32_t x, int32_t y, int32_t level, int32_t reward, Gang::Kind kind, int32_t person);
    // Some gang of the kind lies strictly closer than range.
    bool CheckGangRange(int32_t x, int32_t y, Gang::Kind kind, float range) const;

    Gang* GetGang(int32_t id);
    Castle* GetCastle(int32_t id);
    Village* GetVillage(int32_t id);
    Dungeon* GetDungeon(int32_t id);
    Town* GetTownDataById(int32_t id);
    FallenKnight* GetFallenKnight(int32_t id);
    void RemoveGang(int32_t id);
    void RemoveTreasure(int32_t id);
    void RemoveFallenKnight(int32_t id);
    void SetCastleCaptured(int32_t id);
    void SetVillageCaptured(int32_t id);
    void SetDungenCaptured(int32_t id); // spelled so
    void SetVillageReleased(int32_t id);

    template <class V> void fields(V& v)
    {
        v("phase", phase);
        v("turn", turn);
        v("initiated", initiated);
        v("player", player);
        v("ship", ship);
        v("villains", villains);
        v("population", population);
        v("capital", capital);
        v("towns", towns);
        v("treasures", treasures);
        v("gangs", gangs);
        v("castles", castles);
        v("taverns", taverns);
        v("villages", villages);
        v("dungeons", dungeons);
        v("pointers", pointers);
        v("artifact", artifact);
        v("generation", generation);
    }
};

} // namespace gamedata
