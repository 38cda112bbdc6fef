/*
 * Exercises the persons table three ways: on single Person values, on a manager whose lists are
 * filled by hand, and on tables read by FromJson or Load. The hand-filled tests write straight
 * into the manager's public lists and then ask it for lookups or random draws. Where the draw
 * itself matters, a scripted source replaces the random one and must be set before the first call.
 * The table tests build a whole JSON text with one fault in it, and the last test buys armies with
 * the authored data to check it against the creature rules.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "adventure/NameGenerator.h"
#include "adventure/PersonsManager.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/RulesTables.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"

namespace {

using adventure::Person;
using adventure::PersonsManager;

// Gives each test a fresh manager with no table loaded; a test fills the lists itself or calls a
// loader.
class PersonsManagerTest : public testing_support::EngineTest
{
protected:
    // The base set-up runs first because the manager needs a node to be added to.
    void SetUp() override
    {
        EngineTest::SetUp();
        manager = platform::Node::Create("Persons")->AddComponent<PersonsManager>();
    }

    // Sets just the name and id and leaves the other fields at their defaults. The tests use it
    // for bandits too, since the lists share the Person type.
    static Person Knight(int32_t id)
    {
        Person person;
        person.name = "Knight" + std::to_string(id);
        person.id = id;
        return person;
    }

    // Not deleted here: it is a component of the "Persons" node created in SetUp.
    PersonsManager* manager = nullptr;
};

struct ResourcesCase
{
    int32_t start;
    int32_t end;
    float progress;
    int32_t expected;
};

TEST_F(PersonsManagerTest, ResourcesBlendFromStartToEndRoundedHalfToEven)
{
    // The first two rows pin the rounding together. Rounding halves up would turn 200.5 into 201,
    // and cutting the fraction off would turn 201.5 into 201, so only half to even gives both 200
    // and 202.
    const ResourcesCase cases[] = {
        {100, 301, 0.5f, 200},                                                // 200.5 goes to the even neighbour
        {100, 303, 0.5f, 202},                                                // 201.5 as well
        {100, 300, 0.0f, 100}, {100, 300, 1.0f, 300}, {100, 300, -2.0f, 100}, // progress is held to 0..1
        {100, 300, 7.0f, 300},
    };
    for (const ResourcesCase& c : cases) {
        Person person;
        person.startResources = c.start;
        person.endResources = c.end;
        EXPECT_EQ(person.GetResources(c.progress), c.expected) << c.start << ".." << c.end << " at " << c.progress;
    }
}

TEST_F(PersonsManagerTest, KnightsComeFromABagSoEveryTemplateIsUsedBeforeAnyRepeats)
{
    for (int32_t id : {10, 11, 12, 13})
        manager->knights.push_back(Knight(id));
    // Three rounds make the bag run empty and refill twice; a single round would not show that a
    // new bag is again complete.
    for (int round = 0; round < 3; ++round) {
        // A set drops duplicates, so four draws fill it only if no knight came twice within the
        // round. The order inside a round stays free.
        std::set<int32_t> drawn;
        for (int i = 0; i < 4; ++i) {
            const Person* knight = manager->GenerateKnight();
            // Stops the test here, as the next line dereferences the pointer.
            ASSERT_NE(knight, nullptr);
            drawn.insert(knight->id);
        }
        EXPECT_EQ(drawn, (std::set<int32_t>{10, 11, 12, 13})) << "round " << round;
    }
}

TEST_F(PersonsManagerTest, LookupsOutsideTheListsGiveNone)
{
    // The ids differ from the positions on purpose: 9 must find the element at index 1, while 1, a
    // valid index, must find nothing because no knight has that id.
    manager->knights = {Knight(4), Knight(9)};
    manager->bandits = {Knight(0)};
    EXPECT_EQ(manager->GetKnight(9), &manager->knights[1]);
    EXPECT_EQ(manager->GetKnight(1), nullptr);
    EXPECT_EQ(manager->GetBandit(1), nullptr);
    EXPECT_EQ(manager->GetBandit(-1), nullptr);
    EXPECT_EQ(manager->GetWarlock(0), nullptr);
    // With no templates there is nothing to put in a bag, so the draw answers null instead of an
    // element.
    manager->knights.clear();
    EXPECT_EQ(manager->GenerateKnight(), nullptr);
}

TEST_F(PersonsManagerTest, ChiefsOfALevelAreDrawnBelowLevelPlusOneAndTheCount)
{
    manager->bandits = {Knight(0), Knight(1), Knight(2)};
    // Each PushInt scripts one draw: lower bound, exclusive upper bound and the value to hand out.
    // The upper bound is min(level + 1, number of bandits), so with three bandits level 1 gives 2
    // and level 5 gives 3, not 6.
    platform::ScriptedRandom random;
    random.PushInt(0, 2, 1); // level 1: two chiefs to choose from
    random.PushInt(0, 3, 2); // level 5: all three
    // Declared after the script it refers to, so it is destroyed first and the source does not
    // outlive its values.
    platform::Random::ScopedSource scoped(random);
    // Level 0 leaves one candidate. A draw here would use up the entry meant for level 1, and the
    // calls below would no longer fit the script.
    EXPECT_EQ(manager->GetBanditPersonId(0), 0); // one choice, no draw
    EXPECT_EQ(manager->GetBanditPersonId(1), 1);
    EXPECT_EQ(manager->GetBanditPersonId(5), 2);
    EXPECT_EQ(random.Remaining(), 0u);
}

// A world whose villains never find an island starts its new-scenario steps again at every start of the scene; the
// roll of knights must not grow each time.
TEST_F(PersonsManagerTest, ThreeWorldStartsLeaveSixteenPersons)
{
    for (int32_t id = 0; id < 6; ++id)
        manager->knights.push_back(Knight(id));
    // Kept across all three starts, as a saved world would keep it; the persons filled in by the
    // first start are what the later ones must notice.
    gamedata::ScenarioData::Villains villains;
    for (int start = 0; start < 3; ++start) {
        // The name generator is new at each start, so nothing it remembers can be what stops the
        // second draw.
        adventure::NameGenerator names;
        // Returns true only when it has drawn persons. The first call fills the roll up to 16, and
        // the later two find it full and report false.
        const bool drawn = manager->DrawPersons(villains, 16, names);
        EXPECT_EQ(drawn, start == 0);
        ASSERT_TRUE(villains.spots.empty()) << "no island qualifies";
    }
    ASSERT_EQ(villains.persons.size(), 16u);
    // Counts how often each template id was used; several persons share an id because there are
    // fewer templates than persons.
    std::map<int32_t, int> uses;
    for (const auto& person : villains.persons) {
        ++uses[person.id];
        EXPECT_FALSE(person.name.empty());
    }
    // Sixteen from six templates: two full rounds and four of a third.
    for (const auto& [id, count] : uses)
        EXPECT_TRUE(count == 2 || count == 3) << "template " << id << " used " << count << " times";
}

// One faulty table: patch is the full JSON text handed to the parser, and field is the path that
// the first reported error must carry.
struct BrokenCase
{
    std::string name;
    std::string patch; // replaces the first knight
    std::string field;
};

// Valid tunables for a gang, used for each gang that a case does not replace.
constexpr const char* kGang =
    R"({"aggressive": true, "aggressiveRate": 1.5, "visibleRange": 3, "activeRange": 1, "weeklyArmyGrowth": 20})";
constexpr const char* kKnight = R"({"visibleRange": 3, "siegeTurns": 3, "captureTurns": 3, "restTurns": 5,
    "siegePower": 75, "weeklyArmyGrowth": 60})";

// Builds a complete table around the given knight, valid except for what the arguments change.
// Person P fills the single roles, the warlock and the bandits, so the bandits all share id 0; the
// good table at the end loads that way, while repeated ids among knights are refused.
std::string Document(const std::string& knight, int bandits = 3, const std::string& secondKnight = "",
                     std::pair<std::string, std::string> gangTunables = {}, const std::string& knightTunables = kKnight)
{
    const std::string person =
        R"({"name": "P", "id": 0, "attack": 1, "defence": 1, "power": 1, "resistance": 1, "initiative": 0,
            "speed": 0, "morale": 0, "squadsCounts": 2, "startResources": 100, "endResources": 200,
            "troops": ["Skeleton", "Zombie"], "spells": ["Slow"]})";
    std::string list;
    for (int i = 0; i < bandits; ++i)
        list += (i ? ", " : "") + person;
    std::string gangs;
    // The gang named in gangTunables gets its text and the others get kGang, so a case changes
    // just one gang.
    for (const char* name : {"Bandit", "Barbarian", "Brigand", "Pirate", "Warlock"})
        gangs += std::string(gangs.empty() ? "" : ", ") + "\"" + name +
                 "\": " + (name == gangTunables.first ? gangTunables.second : std::string(kGang));
    return R"({"morthane": )" + person + R"(, "kingdomKing": )" + person + R"(, "bandits": [)" + list +
           R"(], "warlocks": [)" + person + R"(], "pirate": )" + person + R"(, "knights": [)" + knight +
           (secondKnight.empty() ? "" : ", " + secondKnight) + "], \"gangs\": {" + gangs +
           "}, \"fallenKnight\": " + knightTunables + "}";
}

// The base lacks squadsCounts and troops, so the overrides must supply both. They are appended
// after the base's members, which means that overriding attack puts that key into the object a
// second time.
std::string KnightText(const std::string& overrides)
{
    std::string base = R"({"name": "K", "id": 3, "attack": 1, "defence": 1, "power": 1, "resistance": 1,
        "initiative": 0, "speed": 0, "morale": 0, "startResources": 100, "endResources": 200, "spells": [])";
    return base + ", " + overrides + "}";
}

TEST_F(PersonsManagerTest, BrokenTablesAreRefusedNamingTheFieldAndLeaveTheManagerAlone)
{
    const BrokenCase cases[] = {
        {"six squads", Document(KnightText(R"("squadsCounts": 6, "troops": ["Zombie"])")), "knights[0].squadsCounts"},
        {"a kind twice", Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie", "Zombie"])")),
         "knights[0].troops"},
        {"unknown creature", Document(KnightText(R"("squadsCounts": 2, "troops": ["Dragon"])")), "knights[0].troops"},
        {"no troops", Document(KnightText(R"("squadsCounts": 2, "troops": [])")), "knights[0].troops"},
        {"two bandits", Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"])"), 2), "bandits"},
        {"knight ids twice",
         Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"])"), 3,
                  KnightText(R"("squadsCounts": 2, "troops": ["Ghost"])")),
         "knights[1].id"},
        {"no pirates' tunables",
         Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"])"), 3, "",
                  {"Pirate", R"({"aggressive": true})"}),
         "gangs.Pirate.aggressiveRate"},
        {"a gang that is never tempted",
         Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"])"), 3, "",
                  {"Brigand", R"({"aggressive": true, "aggressiveRate": 0, "visibleRange": 3, "activeRange": 1,
                                  "weeklyArmyGrowth": 20})"}),
         "gangs.Brigand.aggressiveRate"},
        {"a leader's attack at the top of the range",
         Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"], "attack": 2147483647)")), "knights[0].attack"},
        {"a siege without power",
         Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie"])"), 3, "", {},
                  R"({"visibleRange": 3, "siegeTurns": 3, "captureTurns": 3, "restTurns": 5, "siegePower": 0,
                      "weeklyArmyGrowth": 60})"),
         "fallenKnight.siegePower"},
    };
    for (const BrokenCase& c : cases) {
        // Put back before each case as a marker: a loader that wrote part of a refused table into
        // the manager would change the count or the id 42.
        manager->knights = {Knight(42)};
        platform::json::Document document;
        std::string error;
        // The text must be well-formed JSON, so that the refusal below comes from the table's own
        // rules and not from the parser.
        ASSERT_TRUE(document.Parse(c.patch, error)) << c.name << ": " << error;
        const platform::LoadResult result = PersonsManager::FromJson(document, *manager);
        // Must stop the case on failure, because front() needs at least one error in the list.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.errors().front().source, PersonsManager::ASSET) << c.name;
        EXPECT_EQ(result.errors().front().field, c.field) << c.name << ": " << result.ToString();
        ASSERT_EQ(manager->knights.size(), 1u) << c.name;
        EXPECT_EQ(manager->knights[0].id, 42) << c.name;
    }
    // The same builder with nothing broken must load. This shows that the refusals above come from
    // each case's one change, and that a success replaces knight 42.
    platform::json::Document good;
    std::string error;
    ASSERT_TRUE(good.Parse(Document(KnightText(R"("squadsCounts": 2, "troops": ["Zombie", "Ghost"])")), error));
    const platform::LoadResult result = PersonsManager::FromJson(good, *manager);
    ASSERT_TRUE(result) << result.ToString();
    ASSERT_EQ(manager->knights.size(), 1u);
    // The kinds keep the order in which the table lists them.
    EXPECT_EQ(manager->knights[0].troops, (std::vector<gamedata::Creature::Kind>{gamedata::Creature::Kind::Zombie,
                                                                                 gamedata::Creature::Kind::Ghost}));
    // The table names spells by text and the person holds their ids; "Slow" becomes 7.
    EXPECT_EQ(manager->morthane.spells, (std::vector<int32_t>{7}));
    ASSERT_NE(manager->GetGangTunables("Warlock"), nullptr);
    EXPECT_EQ(manager->GetGangTunables("Warlock")->weeklyArmyGrowth, 20);
    EXPECT_EQ(manager->GetGangTunables("Dragon"), nullptr);
    EXPECT_EQ(manager->fallenKnight.weeklyArmyGrowth, 60);
}

TEST_F(PersonsManagerTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    // The callback loads every table it is handed into the fixture's manager, and its result tells
    // the helper whether the table was refused and for which field.
    testing_support::ExpectEveryExtremeAnswered(
        PersonsManager::ASSET, PersonsManager::ASSET,
        [&](const platform::json::Document& table) { return PersonsManager::FromJson(table, *manager); });
}

// The authored persons against the authored creatures: an army that cannot buy a creature for every squad leaves a
// battle without an enemy, and the knights sent later must be stronger.
TEST_F(PersonsManagerTest, AuthoredPersonsBuyAFullArmyAndKnightsRiseInResources)
{
    const platform::LoadResult loaded = manager->Load();
    ASSERT_TRUE(loaded) << loaded.ToString();
    // The rules must be loaded before current() is used below, since that is where the creatures
    // for the army system come from.
    const platform::LoadResult rules = gamedata::RulesTables::Load();
    ASSERT_TRUE(rules) << rules.ToString();
    auto* army = platform::Node::Create("Army")->AddComponent<gamedata::ArmySystem>();
    gamedata::RulesTables::current()->Apply(*army);

    // These point into the manager's own fields and lists, so nothing may reload or resize the
    // lists while they are in use.
    std::vector<const Person*> all = {&manager->morthane, &manager->kingdomKing, &manager->pirate};
    for (const auto* list : {&manager->bandits, &manager->warlocks, &manager->knights})
        for (const Person& person : *list)
            all.push_back(&person);
    for (const Person* person : all) {
        // Progress 0 gives exactly startResources, the sum a person has at the beginning of the
        // scenario.
        const std::vector<gamedata::Squad> squads =
            army->GenerateArmy(person->troops, person->squadsCounts, person->GetResources(0.0f));
        // Squads are of different kinds, so the shorter of the two numbers limits them: two squads
        // with one troop kind give one squad. A missing squad means the money did not reach for
        // it.
        EXPECT_EQ(static_cast<int32_t>(squads.size()), std::min<int32_t>(person->squadsCounts, person->troops.size()))
            << person->name;
        for (const gamedata::Squad& squad : squads)
            EXPECT_GT(squad.amount, 0) << person->name;
    }
    // Keeps the loop below from passing on an empty or very short list.
    ASSERT_GE(manager->knights.size(), 4u);
    // Comparing neighbours strictly is enough to prove that the whole list rises, in list order,
    // at both ends of the progress range.
    for (size_t i = 1; i < manager->knights.size(); ++i) {
        EXPECT_GT(manager->knights[i].startResources, manager->knights[i - 1].startResources) << i;
        EXPECT_GT(manager->knights[i].endResources, manager->knights[i - 1].endResources) << i;
    }
}

} // namespace
