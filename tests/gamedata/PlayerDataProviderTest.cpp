/*
 * Checks what PlayerDataProvider works out from a player's saved state: titles, skill offers,
 * income, stats, squad summaries, quest checks and equipment. The fixture puts an army catalogue
 * and an item catalogue behind a ScenarioResources holder, gives the provider five skills and
 * binds it to the holder. A test then edits the player's record in the holder, or the catalogues,
 * and asks the provider. Where skills are drawn at random, PinnedRandom fixes the range and the
 * result of the draws.
 */
#include <gtest/gtest.h>

#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "platform/SettingsStore.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using gamedata_test::PinnedRandom;
using Kind = Creature::Kind;

namespace {

class PlayerDataProviderTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node* node = platform::Node::Create("Holder");
        army = node->AddComponent<ArmySystem>();
        army->creatures = gamedata_test::MakeCatalogue();
        items = node->AddComponent<ItemsManager>();
        holder = node->AddComponent<ScenarioResources>();
        holder->armySystem = army;
        holder->itemsManager = items;

        auto progress = std::make_shared<PlayerProgressSystem>();
        const PlayerBonus bonuses[] = {PlayerBonus::Attack, PlayerBonus::Defense, PlayerBonus::Morale,
                                       PlayerBonus::Income, PlayerBonus::Speed};
        // Skill ids equal their positions in this list, 0 to 4, so a skill id in a test also names
        // the bonus at that place in the array above.
        for (int i = 0; i < 5; ++i)
            progress->skills.push_back({i, "Skill" + std::to_string(i), "icon" + std::to_string(i), bonuses[i]});
        provider = platform::Node::Create("Provider")->AddComponent<PlayerDataProvider>();
        provider->playerProgressSystem = progress;
        // Tests go on adding artifacts and editing the player after this call, so they rely on the
        // provider reading the holder at each query and not on a copy taken here.
        provider->Init(holder);
    }

    // Adds to the catalogue only. For an artifact to count for the player, a test must also put
    // its id in the player's artifacts and equipments.
    void AddArtifact(int32_t id, std::vector<Artifact::Effect> effects)
    {
        auto a = std::make_shared<Artifact>();
        a->id = id;
        a->effects = std::move(effects);
        items->artifacts.push_back(a);
    }

    void AddScroll(int32_t id)
    {
        auto s = std::make_shared<MagicScroll>();
        s->id = id;
        items->magicScrolls.push_back(s);
    }

    ScenarioData::Player& player() { return holder->scenarioData.player; }
    // Replaces the whole list of four skill slots. An id of -1 marks an empty slot, and levels 0,
    // 1 and 2 are Basic, Advanced and Expert.
    void Skills(std::vector<ScenarioData::Player::SkillData> skills) { player().skills = std::move(skills); }

    ArmySystem* army = nullptr;
    ItemsManager* items = nullptr;
    ScenarioResources* holder = nullptr;
    PlayerDataProvider* provider = nullptr;
};

TEST_F(PlayerDataProviderTest, LevelsFollowTheExperienceTable)
{
    const PlayerProgressSystem& p = *provider->playerProgressSystem;
    // Pairs of experience and expected level, taken on both sides of a threshold: 19 is still
    // level 0 and 20 is level 1. Experience past 5200 stays at level 10, and negative experience
    // counts as level 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {19, 0},    {20, 1},     {59, 1}, {60, 2},
                                                 {5199, 9}, {5200, 10}, {99999, 10}, {-5, 0}};
    for (auto [exp, level] : cases)
        EXPECT_EQ(p.GetLevel(exp), level) << exp;
    // The argument is a level, not experience. Level 9 needs 5200 for the next one, the top level
    // 10 repeats that figure, and a level below 0 is answered like level 0.
    EXPECT_EQ(p.GetNextLevelExp(0), 20);
    EXPECT_EQ(p.GetNextLevelExp(9), 5200);
    EXPECT_EQ(p.GetNextLevelExp(10), 5200);
    EXPECT_EQ(p.GetNextLevelExp(-2), 20);
    EXPECT_EQ(p.GetTitle(10), PlayerTitle::Archduke);
    EXPECT_EQ(p.GetSkill(-1), nullptr);
    EXPECT_EQ(p.GetSkill(5), nullptr);
}

TEST_F(PlayerDataProviderTest, EnoughExperienceForTwoTitlesPromotesTwiceInARow)
{
    player().level = 3;
    player().exp = 700;
    // The new title is the one the experience pays for, however many steps away: 700 reaches 5
    // while the player still stands at 3.
    EXPECT_EQ(provider->GetPlayerNewTitle(), 5);
    int promotions = 0;
    // CheckPlayerNewLevel only tells that a promotion is due; the loop body raises the level
    // itself. The cap of 5 ends the loop if the answer never turns false.
    while (provider->CheckPlayerNewLevel() && promotions < 5) {
        // Skills 0 and 1 to upgrade, 2, 3 and 4 to learn: five candidates, the first one taken.
        PinnedRandom random;
        random->PushInt(0, 5, 0);
        random->PushInt(0, 4, 0);
        const auto offers = provider->GetPlayerNewSkills();
        ASSERT_EQ(offers.size(), 2u);
        player().AddSkill(offers[0].id);
        ++player().level;
        ++promotions;
    }
    EXPECT_EQ(promotions, 2);
    EXPECT_EQ(provider->GetPlayerTitle(), PlayerTitle::Viscount);
    // In both rounds the first draw takes the upgrade of skill 0, so it goes from 0 to 1 and then
    // to 2.
    EXPECT_EQ(player().GetSkillLevel(0), 2);
}

TEST_F(PlayerDataProviderTest, OffersListUpgradesFirstThenNewSkillsInIdOrder)
{
    Skills({{3, 1}, {0, 2}, {-1, 0}, {-1, 0}});
    PinnedRandom random;
    // Candidates: upgrade of 3 to level 2, then new skills 1, 2, 4 at level 0; Expert skill 0 is not offered.
    random->PushInt(0, 4, 3);
    // Index 3 of the four took skill 4. Three candidates remain, and index 0 is the upgrade of
    // skill 3, so the offers come in the order drawn and not in the order listed.
    random->PushInt(0, 3, 0);
    const auto offers = provider->GetPlayerNewSkills();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].id, 4);
    EXPECT_EQ(offers[0].level, 0);
    // The tag is the skill's name with "Skill" added, and the name here is already "Skill4".
    EXPECT_EQ(offers[0].tag, "Skill4Skill");
    EXPECT_EQ(offers[1].id, 3);
    EXPECT_EQ(offers[1].level, 2);
}

TEST_F(PlayerDataProviderTest, NoOffersAtFullExpertAndOnlyUpgradesWhenEverySkillIsKnown)
{
    // Skill 4 is still unknown to the player, yet it is not offered: the four slots are full, and
    // Expert skills have no further level. With no candidates there is nothing to draw, so no
    // result is scripted.
    Skills({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    PinnedRandom none;
    EXPECT_TRUE(provider->GetPlayerNewSkills().empty());

    // Swaps in a progress system with just two skills, so that the player can know both and still
    // have empty slots.
    provider->playerProgressSystem = std::make_shared<PlayerProgressSystem>([] {
        PlayerProgressSystem p;
        p.skills = {{0, "A", "", PlayerBonus::Attack}, {1, "B", "", PlayerBonus::Power}};
        return p;
    }());
    // Skill 1 is Expert and no unknown skill is left, so the upgrade of skill 0 is the single
    // candidate. One draw is made and one offer comes back, not the usual two.
    Skills({{0, 0}, {1, 2}, {-1, 0}, {-1, 0}});
    PinnedRandom random;
    random->PushInt(0, 1, 0);
    const auto offers = provider->GetPlayerNewSkills();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].id, 0);
    EXPECT_EQ(offers[0].level, 1);
}

TEST_F(PlayerDataProviderTest, IncomeAddsSalaryLevelCastlesCommerceAndArtifacts)
{
    player().level = 2;
    // With the skill slots emptied, only the base salary of 100 and 50 for each of the two levels
    // remain.
    Skills({{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}});
    EXPECT_EQ(provider->GetPlayerIncome(), 100 + 2 * 50);

    // Only the Hero castle's 150 may count; the Undead one's 400 must stay out of the sum below.
    holder->scenarioData.AddNewCastle(0, 0, "a", 0, 0, 150).faction = ScenarioData::Castle::Faction::Hero;
    holder->scenarioData.AddNewCastle(0, 0, "b", 0, 0, 400).faction = ScenarioData::Castle::Faction::Undead;
    Skills({{3, 1}, {-1, 0}, {-1, 0}, {-1, 0}}); // Income skill at Advanced: 2 points
    AddArtifact(8, {{PlayerBonus::Income, 75}});
    player().artifacts = {8};
    player().equipments[1] = 8;
    // The sum is 100 + 100 + 150 + 50 + 75 = 475. Each point of the Income skill is worth 25,
    // while the artifact's Income value is added as it is.
    EXPECT_EQ(provider->GetPlayerIncome(), 100 + 2 * 50 + 150 + 25 * 2 + 75);
}

TEST_F(PlayerDataProviderTest, StatsAddSkillLevelsAndWornArtifactEffects)
{
    Skills({{0, 2}, {2, 0}, {3, 0}, {-1, 0}}); // Attack Expert, Morale Basic, Income Basic
    AddArtifact(1, {{PlayerBonus::Attack, 2}, {PlayerBonus::Speed, 1}, {PlayerBonus::Knowledge, 5}});
    AddArtifact(2, {{PlayerBonus::Defense, 4}});
    player().artifacts = {1, 2};
    player().equipments = {1, -1, 77, -1, -1}; // 2 is owned but not worn; 77 is unknown
    PlayerDataProvider::PlayerStats expected;
    // A skill gives its level plus one, so Expert Attack adds 3 and the worn artifact 2. Defence
    // stays 0 because artifact 2 is not worn, and the Knowledge effect must leave the stats
    // unchanged.
    expected.attack = 3 + 2;
    expected.morale = 1;
    expected.speed = 1;
    EXPECT_EQ(provider->GetPlayerStats(), expected);
    EXPECT_EQ(provider->GetPlayerBonus(PlayerBonus::Attack), 5);
    // The Basic Income skill gives its one point through GetPlayerBonus, although PlayerStats is
    // expected to show nothing of it.
    EXPECT_EQ(provider->GetPlayerBonus(PlayerBonus::Income), 1);
}

TEST_F(PlayerDataProviderTest, StatsSaturateInsteadOfOverflowing)
{
    // This is the largest 32-bit value, so the plus one that turns a skill level into points would
    // already overflow, before the artifact adds more.
    Skills({{0, 2147483647}, {-1, 0}, {-1, 0}, {-1, 0}});
    AddArtifact(1, {{PlayerBonus::Attack, 2147483647}, {PlayerBonus::Attack, 2147483647}});
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies. The -1 then pushes past the lower end.
    AddArtifact(2, {{PlayerBonus::Defense, -2147483647 - 1}, {PlayerBonus::Defense, -1}});
    player().artifacts = {1, 2};
    player().equipments = {-1, 1, 2, -1, -1};
    EXPECT_EQ(items->GetArtifactById(1)->GetBonusValue(PlayerBonus::Attack), 2147483647);
    const PlayerDataProvider::PlayerStats stats = provider->GetPlayerStats();
    EXPECT_EQ(stats.attack, 2147483647);
    EXPECT_EQ(stats.defence, -2147483647 - 1);
    EXPECT_EQ(provider->GetPlayerBonus(PlayerBonus::Attack), 2147483647);
}

TEST_F(PlayerDataProviderTest, AHandEditedSaveGivesTheStatsOfItsRepairedLevels)
{
    platform::LogCapture log;
    // The load succeeds and repairs the values: the player's level becomes 10, skill 0 becomes
    // Expert, skill 4 Basic, and the squad of -8 is left empty. The checks below see these repairs
    // through the provider's sums.
    ASSERT_TRUE(ScenarioData::Load(R"({"player":{"level":2147483647,"skills":[{"id":0,"level":2147483647},)"
                                   R"({"id":4,"level":-3}],"squads":[{"kind":0,"amount":-8},{"kind":1,"amount":3}]}})",
                                   holder->scenarioData, "scenario.0.data"));
    PlayerDataProvider::PlayerStats expected;
    expected.attack = 3; // Expert
    expected.speed = 1;  // Basic
    EXPECT_EQ(provider->GetPlayerStats(), expected);
    EXPECT_EQ(provider->GetPlayerIncome(), 100 + 10 * 50);
    EXPECT_EQ(provider->GetPlayerArmyExpenses(), 3 * 2);
    EXPECT_EQ(player().squadsCount(), 1);
}

TEST_F(PlayerDataProviderTest, SquadSummaryAddsTheMoraleAndSpeedBonuses)
{
    // Peasant (Human) beside a Skeleton (Undead): Low, raised to High by a Morale bonus of 3 and clamped.
    player().squads = {{Kind::Peasant, 7}, {Kind::Skeleton, 2}, {}, {}, {}};
    // Skill 2 at level 2 gives the Morale bonus of 3, and skill 4 at level 0 gives a Speed bonus
    // of 1.
    Skills({{2, 2}, {4, 0}, {-1, 0}, {-1, 0}});
    // The fractions go into a copy that replaces the catalogue entry, so the creature object made
    // by MakeCatalogue is not changed.
    auto peasant = std::make_shared<Creature>(*army->creatures[0]);
    peasant->hitpoins = 10.5f;
    peasant->maxDamage = 3.5f;
    army->creatures[0] = peasant;

    const auto info = provider->GetSquadInfo(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(army->CalculateMorale(player().squads[0], player().squads), Creature::Morale::Low);
    EXPECT_EQ(info->morale, Creature::Morale::High);
    // Halves go to the even neighbour: 10.5 becomes 10 and 3.5 becomes 4. Cutting off would give 3
    // for the damage, and rounding halves up would give 11 here.
    EXPECT_EQ(info->hitpoints, 10);
    EXPECT_EQ(info->maxDamage, 4);
    EXPECT_EQ(info->speed, peasant->speed + 1);
    EXPECT_EQ(info->amount, 7);
    EXPECT_EQ(info->fee, 2);
    EXPECT_TRUE(info->dismissible);
    EXPECT_EQ(info->injury, 0);

    // The squads fill slots 0 to 4, so index 5 is past the end and gives no summary.
    EXPECT_FALSE(provider->GetSquadInfo(5));
    player().squads[2] = Squad(static_cast<Kind>(50), 1);
    EXPECT_FALSE(provider->GetSquadInfo(2)) << "a creature the catalogue does not know";
}

TEST_F(PlayerDataProviderTest, TheLastSquadMustKeepACreature)
{
    player().squads = {{Kind::Archer, 10}, {}, {}, {}, {}};
    // Giving up all 10 Archers would leave no creature in the army. It is allowed with 11 Archers,
    // or when another squad stays behind, even a single Elf. A kind the player does not have is
    // refused.
    EXPECT_FALSE(provider->CheckPlayerSquad(Kind::Archer, 10));
    player().squads[0].amount = 11;
    EXPECT_TRUE(provider->CheckPlayerSquad(Kind::Archer, 10));
    player().squads[0].amount = 10;
    player().squads[3] = Squad(Kind::Elf, 1);
    EXPECT_TRUE(provider->CheckPlayerSquad(Kind::Archer, 10));
    EXPECT_FALSE(provider->CheckPlayerSquad(Kind::Peasant, 1));
}

TEST_F(PlayerDataProviderTest, QuestChecksByType)
{
    player().money = 300;
    player().squads = {{Kind::Goblin, 8}, {Kind::Elf, 1}, {}, {}, {}};
    player().scrolls = {2, 2, 5};
    struct Case
    {
        QuestInfo quest;
        bool completable;
    };
    // An amount equal to what the player has is enough: 300 money meets 300 but not 301, and 8
    // Goblins meet 8 but not 9. Scroll 2 is held twice and scroll 5 once, so only the first meets
    // a demand for two. An unknown quest type is never completable.
    const Case cases[] = {
        {{Quest::Type::Gold, 0, 300}, true},          {{Quest::Type::Gold, 0, 301}, false},
        {{Quest::Type::Units, 11, 8}, true},          {{Quest::Type::Units, 11, 9}, false},
        {{Quest::Type::Scroll, 2, 2}, true},          {{Quest::Type::Scroll, 5, 2}, false},
        {{static_cast<Quest::Type>(9), 0, 0}, false},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(provider->CheckIsQuestCompletable(tc.quest), tc.completable)
            << static_cast<int>(tc.quest.type) << " " << tc.quest.level;
}

TEST_F(PlayerDataProviderTest, RecruitingNeedsAnEmptySlotOrTheSameKind)
{
    // The five slots are taken, so a new kind has no place, while Goblins can join the squad
    // already there. Dismissing one Elf squad opens a slot for the Vampire.
    player().squads = {{Kind::Goblin, 8}, {Kind::Elf, 1}, {Kind::Elf, 1}, {Kind::Elf, 1}, {Kind::Elf, 1}};
    EXPECT_TRUE(provider->CheckPlayerSquadSlot(Kind::Goblin));
    EXPECT_FALSE(provider->CheckPlayerSquadSlot(Kind::Vampire));
    player().squads[3].Dismiss();
    EXPECT_TRUE(provider->CheckPlayerSquadSlot(Kind::Vampire));
}

TEST_F(PlayerDataProviderTest, ScrollPacksComeInFirstAppearanceOrder)
{
    AddScroll(2);
    AddScroll(4);
    // Scroll 4 comes first and is counted twice, then scroll 2 once. Id 9 is not in the catalogue
    // and gets no pack.
    const auto packs = provider->GetScrollsPacks({4, 2, 4, 9});
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].magicScroll->id, 4);
    EXPECT_EQ(packs[0].count, 2);
    EXPECT_EQ(packs[1].magicScroll->id, 2);
    EXPECT_EQ(packs[1].count, 1);
}

TEST_F(PlayerDataProviderTest, EquipmentAndSkillLookupsGiveNoneForUnknownEntries)
{
    AddArtifact(1, {});
    AddArtifact(2, {});
    player().artifacts = {1, 2, 40};
    player().equipments = {-1, 1, 40, -1, -1};
    // The result keeps the slot positions, with null both for an empty slot and for an id the
    // catalogue lacks.
    const auto worn = provider->GetPlayerEquipments();
    EXPECT_EQ(worn[0], nullptr);
    EXPECT_EQ(worn[1]->id, 1);
    EXPECT_EQ(worn[2], nullptr);
    // The inventory is what is owned but not worn, so 1 drops out; the unknown 40 is left out
    // rather than listed as null.
    const auto inventory = provider->GetPlayerInventory();
    ASSERT_EQ(inventory.size(), 1u);
    EXPECT_EQ(inventory[0]->id, 2);

    Skills({{4, 1}, {-1, 0}, {12, 0}, {-1, 0}});
    EXPECT_EQ(provider->GetPlayerSkillByIndex(0)->id, 4);
    // Three ways to get none: slot 1 is empty, slot 2 holds an unknown id, and index 4 is past the
    // four slots. The skill infos below skip such slots, so one entry remains.
    EXPECT_EQ(provider->GetPlayerSkillByIndex(1), nullptr);
    EXPECT_EQ(provider->GetPlayerSkillByIndex(2), nullptr);
    EXPECT_EQ(provider->GetPlayerSkillByIndex(4), nullptr);
    const auto infos = provider->GetPlayerSkillsInfo();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].level, 1);
    EXPECT_EQ(infos[0].icon, "icon4");
}

TEST_F(PlayerDataProviderTest, UnboundProviderAnswersForANewHero)
{
    // Init is never called on this one, so it has no holder to read; it must answer with the base
    // salary, no expenses and no squads instead of failing.
    auto* lonely = platform::Node::Create("Lonely")->AddComponent<PlayerDataProvider>();
    EXPECT_EQ(lonely->playerData(), nullptr);
    EXPECT_EQ(lonely->GetPlayerIncome(), 100);
    EXPECT_EQ(lonely->GetPlayerArmyExpenses(), 0);
    EXPECT_FALSE(lonely->GetSquadInfo(0));
    EXPECT_EQ(lonely->GetPlayerSquads(), nullptr);
}

} // namespace
