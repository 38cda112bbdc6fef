/*
 * Checks ItemsManager's lookups by id, the summing of artifact effects and the drawing of random
 * scrolls. The fixture fills a small catalogue before each test, and PinnedRandom scripts the
 * draws, so the order of the returned scrolls is exact.
 */
#include <gtest/gtest.h>

#include "gamedata/ItemsManager.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using gamedata_test::PinnedRandom;

namespace {

class ItemsManagerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        items = platform::Node::Create("Items")->AddComponent<ItemsManager>();
        // Id 4 stands in the list twice. The name takes the list's size before the push, giving
        // A0, A1 and A2, so the name tells which of the twins a lookup found.
        for (int id : {4, 7, 4}) {
            auto a = std::make_shared<Artifact>();
            a->id = id;
            a->name = "A" + std::to_string(items->artifacts.size());
            items->artifacts.push_back(a);
        }
        for (int id = 0; id < 3; ++id) {
            auto s = std::make_shared<MagicScroll>();
            s->id = id;
            items->magicScrolls.push_back(s);
        }
    }
    ItemsManager* items = nullptr;
};

TEST_F(ItemsManagerTest, LookupsTakeTheFirstMatchAndNoneForTheEmptySlot)
{
    EXPECT_EQ(items->GetArtifactById(4)->name, "A0");
    EXPECT_EQ(items->GetArtifactById(-1), nullptr);
    EXPECT_EQ(items->GetArtifactById(5), nullptr);
    EXPECT_EQ(items->GetMagicScrollById(2)->id, 2);
    EXPECT_EQ(items->GetMagicScrollById(3), nullptr);
}

TEST_F(ItemsManagerTest, BonusValueSumsEffectsOfTheSameBonus)
{
    Artifact a;
    a.effects = {{PlayerBonus::Attack, 2}, {PlayerBonus::Defense, 1}, {PlayerBonus::Attack, 3}};
    EXPECT_EQ(a.GetBonusValue(PlayerBonus::Attack), 5);
    EXPECT_EQ(a.GetBonusValue(PlayerBonus::Speed), 0);
}

TEST_F(ItemsManagerTest, RandomScrollsAreDifferentAndInDrawOrder)
{
    PinnedRandom random;
    // The range shrinks from 3 to 1 because a drawn scroll leaves the candidates: index 2 of {0,
    // 1, 2} is id 2, index 0 of {0, 1} is id 0, and id 1 is left. Asking for 5 therefore ends at
    // 3.
    random->PushInt(0, 3, 2);
    random->PushInt(0, 2, 0);
    random->PushInt(0, 1, 0);
    const auto scrolls = items->GetRandomScrolls(5);
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[0]->id, 2);
    EXPECT_EQ(scrolls[1]->id, 0);
    EXPECT_EQ(scrolls[2]->id, 1);
    EXPECT_TRUE(items->GetRandomScrolls(0).empty());
}

TEST_F(ItemsManagerTest, AnEmptyScrollCatalogueGivesNoneWithoutADraw)
{
    items->magicScrolls.clear();
    PinnedRandom random;
    EXPECT_EQ(items->randomScrollIndex(), -1);
    EXPECT_EQ(items->GetRandomMagicScroll(), nullptr);
    EXPECT_TRUE(items->GetRandomScrolls(2).empty());
}

} // namespace
