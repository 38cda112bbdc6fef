// The shipped character templates measured against the rules that use them: a side's combat values are its
// leader's whole-number skills times the commanders' ratio, so every number of data/persons must sit on the scale
// the hero's own skills and artifacts reach. The properties docs/BALANCE.md gives for the leaders are pinned here,
// so that an edit of the table that breaks one fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "adventure/PersonsManager.h"
#include "battle/BattleCommander.h"
#include "battle/EnemyBattleController.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/Artifact.h"
#include "gamedata/Creature.h"
#include "gamedata/RulesTables.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

using adventure::Person;
using gamedata::Creature;
using gamedata::PlayerBonus;

constexpr float kRatio = battle::BattleCommander::SKILL_TO_RATIO;
constexpr float kMagicRatio = battle::BattleCommander::MAGIC_SKILL_TO_RATIO;
constexpr float kArtifact = battle::EnemyBattleController::ARTIFACT_POWER;
// Well below the whole hit: a leader's squads must still feel every blow.
constexpr float kMostAbsorption = 0.6f;

// A side's fractional combat values, as the commanders turn whole skill points into them.
struct Side
{
    float attack = 0.0f;
    float defence = 0.0f;
    float power = 0.0f;
    float resistance = 0.0f;
};

Side LeaderSide(const Person& p)
{
    return {p.attack * kRatio, p.defence * kRatio, p.power * kMagicRatio, p.resistance * kMagicRatio};
}

Side HeroSide(int32_t points)
{
    return {points * kRatio, points * kRatio, points * kMagicRatio, points * kMagicRatio};
}

class LeadersBalanceTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const platform::LoadResult rules = gamedata::RulesTables::Load();
        ASSERT_TRUE(rules) << rules.ToString();
        persons = platform::Node::Create("Persons")->AddComponent<adventure::PersonsManager>();
        const platform::LoadResult loaded = persons->Load();
        ASSERT_TRUE(loaded) << loaded.ToString();
        army = platform::Node::Create("Army")->AddComponent<gamedata::ArmySystem>();
        gamedata::RulesTables::current()->Apply(*army);
    }

    // Every named leader the hero can fight and beat: gang chiefs, the pirate, the knights and the king.
    std::vector<const Person*> Leaders() const
    {
        std::vector<const Person*> all = {&persons->kingdomKing, &persons->pirate};
        for (const auto* list : {&persons->bandits, &persons->warlocks, &persons->knights})
            for (const Person& p : *list)
                all.push_back(&p);
        return all;
    }

    // The most points of one bonus a hero can hold: an Expert skill and the best artifacts of it in the five slots
    // (two hands, each a different artifact).
    int32_t HeroReach(PlayerBonus bonus) const
    {
        std::map<gamedata::Artifact::Type, std::vector<int32_t>> bySlot;
        for (const auto& a : gamedata::RulesTables::current()->artifacts)
            bySlot[a->type].push_back(a->GetBonusValue(bonus));
        int32_t points = 3;
        for (auto& [type, values] : bySlot) {
            std::sort(values.rbegin(), values.rend());
            const size_t slots = type == gamedata::Artifact::Type::Hand ? 2 : 1;
            if (type == gamedata::Artifact::Type::Other)
                continue;
            for (size_t i = 0; i < std::min(slots, values.size()); ++i)
                points += std::max(values[i], 0);
        }
        return points;
    }

    // The worth of one squad of a person's army at a scenario's progress, as the final battles buy it.
    std::vector<gamedata::Squad> PersonArmy(const Person& p, float progress) const
    {
        return army->GenerateArmy(p.troops, p.squadsCounts, p.GetResources(progress));
    }

    // How much more a attacks b than b attacks a, by the square law: each side's hit points times the damage it
    // lands per round after its own bonus and the other's absorption; shooters count half again for the hits they
    // land unanswered. Above 1 a wins.
    double Advantage(const std::vector<gamedata::Squad>& a, Side as, const std::vector<gamedata::Squad>& b,
                     Side bs) const
    {
        auto hitpoints = [&](const std::vector<gamedata::Squad>& squads) {
            double total = 0.0;
            for (const gamedata::Squad& s : squads)
                if (const Creature* c = army->GetCreatureByKind(s.kind))
                    total += s.amount * static_cast<double>(c->hitpoins);
            return total;
        };
        auto landed = [&](const std::vector<gamedata::Squad>& squads, Side own, Side foe) {
            double total = 0.0;
            for (const gamedata::Squad& s : squads) {
                const Creature* c = army->GetCreatureByKind(s.kind);
                if (!c)
                    continue;
                const bool magical = c->damageType == gamedata::Damage::Type::Magical;
                const double bonus = 1.0 + (magical ? own.power : own.attack);
                const double absorbed = std::max(1.0 - (magical ? foe.resistance : foe.defence), 0.0);
                const double ranged = c->attackType == Creature::AttackType::Range ? 1.5 : 1.0;
                total += s.amount * (c->minDamage + c->maxDamage) / 2.0 * bonus * absorbed * ranged;
            }
            return total;
        };
        return hitpoints(a) * landed(a, as, bs) / (hitpoints(b) * landed(b, bs, as));
    }

    adventure::PersonsManager* persons = nullptr;
    gamedata::ArmySystem* army = nullptr;
};

TEST_F(LeadersBalanceTest, EveryLeaderTheHeroFightsCanBeHurtByPhysicalAndMagicalHits)
{
    for (const Person* p : Leaders()) {
        const Side side = LeaderSide(*p);
        EXPECT_LE(side.defence, kMostAbsorption) << p->name << " shrugs off physical hits";
        EXPECT_LE(side.resistance, kMostAbsorption) << p->name << " shrugs off magic";
        EXPECT_GE(side.defence, 0.0f) << p->name;
        EXPECT_GE(side.resistance, 0.0f) << p->name;
    }
}

// The leaders' skills grow on the hero's scale: none beyond what a hero can gather of that skill, and the knights,
// sent out stronger in resources one after another, no weaker in skills either.
TEST_F(LeadersBalanceTest, LeadersStandOnTheScaleOfTheHerosOwnSkills)
{
    const struct
    {
        const char* stat;
        PlayerBonus bonus;
        int32_t Person::*field;
    } stats[] = {
        {"attack", PlayerBonus::Attack, &Person::attack},
        {"defence", PlayerBonus::Defense, &Person::defence},
        {"power", PlayerBonus::Power, &Person::power},
        {"resistance", PlayerBonus::Resistance, &Person::resistance},
    };
    for (const auto& s : stats) {
        const int32_t reach = HeroReach(s.bonus);
        for (const Person* p : Leaders())
            EXPECT_LE(p->*(s.field), reach) << p->name << "'s " << s.stat << " is beyond any hero's " << reach;
        for (size_t i = 1; i < persons->knights.size(); ++i)
            EXPECT_GE(persons->knights[i].*(s.field), persons->knights[i - 1].*(s.field))
                << persons->knights[i].name << "'s " << s.stat;
    }
    // The chief of the weakest gangs, met first, is no match in skills for the hero who starts with Attack and
    // Defense: a new hero's one point of each.
    const Person& first = persons->bandits.front();
    EXPECT_LE(first.attack, 1) << first.name;
    EXPECT_LE(first.defence, 1) << first.name;
}

// Without the hidden artifact the villain turns every physical blow and most magic: the last battle of a scenario
// whose days ran out is not to be won. The artifact takes away exactly enough for a strong army to beat him.
TEST_F(LeadersBalanceTest, TheVillainIsBeyondReachWithoutTheArtifactAndBeatableWithIt)
{
    const Person& villain = persons->morthane;
    const Side whole = LeaderSide(villain);
    EXPECT_GE(whole.defence, 1.0f) << "a physical hit on the villain's squads must be worth nothing";
    EXPECT_GE(whole.resistance, 0.75f) << "magic must do at most a quarter against the villain";
    EXPECT_LT(whole.resistance, 1.0f) << "magic still scratches him";

    Side weakened = whole;
    weakened.attack -= kArtifact * kRatio;
    weakened.defence -= kArtifact * kRatio;
    EXPECT_GE(weakened.attack, 0.0f);
    EXPECT_GE(weakened.defence, 0.0f) << "the artifact must not turn his defence into a weakness";
    EXPECT_LE(weakened.defence, kMostAbsorption);

    // A strong army: as much worth as his, under a hero of the late game (Attack and Defense at Expert and two
    // points of each from artifacts).
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("progress " + std::to_string(progress));
        const std::vector<gamedata::Squad> his = PersonArmy(villain, progress);
        EXPECT_GE(Advantage(his, HeroSide(5), his, weakened), 1.25);
        EXPECT_LE(Advantage(his, HeroSide(5), his, weakened), 4.0) << "the weakened villain is no longer a fight";
    }
}

// Taking the villain's army to the capital is the other way to win: under a hero of the middle game (two points of
// attack and defence) it beats the king's army at every point of the scenario. On paper by three to four and a half:
// the capital's walls and the paladins' holy strikes on the undead take much of that back in the battle itself.
TEST_F(LeadersBalanceTest, TheVillainsArmyBeatsTheKingsUnderAHeroOfTheMiddleGame)
{
    const Person& king = persons->kingdomKing;
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("progress " + std::to_string(progress));
        const double advantage = Advantage(PersonArmy(persons->morthane, progress), HeroSide(2),
                                           PersonArmy(king, progress), LeaderSide(king));
        EXPECT_GE(advantage, 3.0);
        EXPECT_LE(advantage, 4.5);
    }
}

} // namespace
