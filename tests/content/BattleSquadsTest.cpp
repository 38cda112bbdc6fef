/*
 * Builds the battle's squad and spell templates from the loaded rules and models, then checks that
 * they are complete and that they work in a fight. The fixture loads the rules first, since both
 * the models and the squads are made from them. Three tests inspect the templates directly; the
 * last clones pairs of squads onto the field, gives one of them a turn and counts how often that
 * turn ends. The templates are shared by all checks within a test, so fights use copies.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MagicSpell.h"
#include "battle/MagicSpells.h"
#include "content/BattleSquads.h"
#include "content/ModelTemplates.h"
#include "foundation/Effect.h"
#include "gamedata/RulesTables.h"
#include "platform/Font.h"
#include "platform/TextMesh.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "tests/support/BattleSquadFixture.h"

using battle::MagicSpell;
using battle::SquadController;
using gamedata::Creature;

namespace {

class BattleSquadsTest : public battle_testing::SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        // The result is kept in a variable so that a failed load prints its own explanation.
        const platform::LoadResult rulesLoaded = gamedata::RulesTables::Load();
        ASSERT_TRUE(rulesLoaded) << rulesLoaded.ToString();
        rules = gamedata::RulesTables::current();
        const platform::LoadResult models = content::LoadModelTemplates(*rules);
        ASSERT_TRUE(models) << models.ToString();
        squads = content::BuildBattleSquads(*rules, nullptr, nullptr);
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        SquadTest::TearDown();
    }

    // Clones the template of a kind onto a cell and hands it to a side. The template stays
    // untouched, and the caller has to destroy the clone before reusing the cell.
    SquadController* Place(battle_testing::ScriptedSide& side, Creature::Kind kind, int32_t x, int32_t y,
                           int32_t amount)
    {
        const SquadController* original = squads.creatures[static_cast<size_t>(kind)].get();
        auto* squad = gamedata::Unit::Instantiate(original, Cell(x, y), platform::kIdentity);
        // The side is recognised by its address: the fixture's player faces right, the other side
        // left, so a striker in column 1 looks towards targets in higher columns.
        squad->Init(&side, amount, &side == &player ? grid::Map::Direction::Right : grid::Map::Direction::Left);
        return squad;
    }
    const gamedata::RulesTables* rules = nullptr;
    content::BattleSquads squads;
};

TEST_F(BattleSquadsTest, EveryKindHasATemplateOnItsOwnModel)
{
    // An ASSERT, because the loop below indexes the list by kind and would run past the end of a
    // shorter one.
    ASSERT_EQ(squads.creatures.size(), static_cast<size_t>(Creature::KINDS_COUNT));
    for (int k = 0; k < Creature::KINDS_COUNT; ++k) {
        const SquadController* squad = squads.creatures[static_cast<size_t>(k)].get();
        ASSERT_NE(squad, nullptr) << k;
        SCOPED_TRACE(squad->creature->name);
        // Place relies on this: it finds a template by using the kind as an index.
        EXPECT_EQ(static_cast<int>(squad->creature->kind), k);
        EXPECT_TRUE(squad->movable);
        EXPECT_GE(squad->priority, 0);
        const battle::CreatureView* view = squad->view.get();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->creatureAnimator.get(), nullptr);
        EXPECT_EQ(view->creatureAnimator->controller->name, squad->creature->name) << "the model's own clips";
        const bool shooter = squad->creature->attackType == Creature::AttackType::Range;
        // Checked in both directions: a shooter must have a mount template and a melee creature
        // must not.
        EXPECT_EQ(view->mountTemplate.get() != nullptr, shooter);
        if (shooter) {
            EXPECT_NE(view->mountPoint.get(), nullptr);
        }
        // Comparing two truths catches a walker that flies as well as a flier that walks.
        EXPECT_EQ(squad->movement->type == grid::Movement::Type::Air, content::FliesInBattle(squad->creature->kind));
        EXPECT_NE(view->hitEffect.get(), nullptr);
        EXPECT_NE(view->textEffect.get(), nullptr);
        EXPECT_NE(view->corpseAnimation.get(), nullptr);
    }
}

// The numbers that rise over a struck squad and the "Resist" label are drawn from a font atlas; without one each
// glyph is a solid block of the text's colour.
TEST_F(BattleSquadsTest, FloatingTextsAreDrawnWithTheGameFont)
{
    std::vector<const foundation::TextEffect*> texts;
    for (const auto& squad : squads.creatures)
        if (squad && squad->view.get())
            texts.push_back(squad->view->textEffect.get());
    const battle::MagicController* magic = squads.magicController.get();
    ASSERT_NE(magic, nullptr);
    auto* poison = dynamic_cast<battle::MagicPosionSpell*>(magic->GetSpellByType(MagicSpell::Type::Poison));
    ASSERT_NE(poison, nullptr);
    auto* resist = dynamic_cast<const foundation::ResistEffect*>(poison->resistTemplate.get());
    ASSERT_NE(resist, nullptr);
    texts.push_back(resist->hitEffect.get());
    // The resist label alone accounts for one entry, so more than one proves that the loop above
    // found squads with views and did not skip them all.
    ASSERT_GT(texts.size(), 1u);
    for (const foundation::TextEffect* text : texts) {
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->textMesh.get(), nullptr);
        const platform::Font* font = text->textMesh->font().get();
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->atlas, nullptr) << text->node()->name();
        // The minus and digits serve the numbers, the letters the label. Wrapping the literal in a
        // string drops its closing null character, which a loop over the bare array would also
        // look up.
        for (char32_t c : std::u32string(U"-0123456789Resist"))
            EXPECT_NE(font->Find(c), nullptr) << text->node()->name();
    }
}

TEST_F(BattleSquadsTest, TheEightSpellsStandInTypeOrderWithTheirSides)
{
    const battle::MagicController* magic = squads.magicController.get();
    ASSERT_NE(magic, nullptr);
    ASSERT_EQ(magic->spells.size(), static_cast<size_t>(MagicSpell::TYPES_COUNT));
    using T = MagicSpell::Type;
    // These four and the four below make up the eight types, so each spell's side is checked once.
    for (const T enemySpell : {T::Fireball, T::Poison, T::Sleep, T::Slow})
        EXPECT_EQ(magic->GetSpellByType(enemySpell)->target, MagicSpell::Target::Enemy);
    for (const T allySpell : {T::Armor, T::Dispel, T::Haste, T::Heal})
        EXPECT_EQ(magic->GetSpellByType(allySpell)->target, MagicSpell::Target::Ally);
    for (size_t i = 0; i < magic->spells.size(); ++i)
        EXPECT_NE(magic->spells[i]->effectTemplate.get(), nullptr) << "spell " << i << " shows nothing";
    auto* poison = dynamic_cast<battle::MagicPosionSpell*>(magic->GetSpellByType(T::Poison));
    ASSERT_NE(poison, nullptr);
    EXPECT_NE(poison->resistTemplate.get(), nullptr);
    EXPECT_NE(poison->hitEffectTemplate.get(), nullptr);
    EXPECT_GT(poison->hitEffectTime, 0.0f);
    EXPECT_NE(dynamic_cast<battle::MagicSleepSpell*>(magic->GetSpellByType(T::Sleep))->resistTemplate.get(), nullptr);
    EXPECT_NE(dynamic_cast<battle::MagicSlowSpell*>(magic->GetSpellByType(T::Slow))->resistTemplate.get(), nullptr);
    // The cast yields null for a spell of another class, so this checks that the Dispel entry has
    // the right type.
    EXPECT_NE(dynamic_cast<battle::MagicDispelSpell*>(magic->GetSpellByType(T::Dispel)), nullptr);
}

// With the committed models' animators, a strike of every kind (and a shot of every shooter) ends its turn once,
// the target's retaliation included.
TEST_F(BattleSquadsTest, EveryKindsStrikeEndsItsTurnOnceOnItsModel)
{
    for (int k = 0; k < Creature::KINDS_COUNT; ++k) {
        for (const bool far : {false, true}) {
            const auto kind = static_cast<Creature::Kind>(k);
            const bool shooter =
                squads.creatures[static_cast<size_t>(k)]->creature->attackType == Creature::AttackType::Range;
            // Melee kinds fight only the near round. Shooters fight both: the target stands next
            // to them in column 2, then four columns away in column 5.
            if (far && !shooter)
                continue;
            SCOPED_TRACE(squads.creatures[static_cast<size_t>(k)]->creature->name + (far ? " shooting" : ""));
            SquadController* striker = Place(player, kind, 1, 2, 5);
            SquadController* target = Place(enemy, Creature::Kind::Paladin, far ? 5 : 2, 2, 20);
            const float before = target->hitpoints;
            int completions = 0;
            // Counts the squad's own event, while turnsEnded counts on the fixture's side; both
            // must say one. The handler refers to a local, so the striker has to be gone before
            // this pass ends.
            striker->onTurnCompleted.Add([&](battle::BattleSquad*) { ++completions; });
            // Set before the turn is given, since the scripted side answers the turn with this
            // attack.
            player.script = [target](SquadController* s) { s->Attack(target); };
            GiveTurn(striker);
            EXPECT_TRUE(StepUntil([this] { return turnsEnded > 0; }, 20.0f));
            // Runs on after the first ending, so that a second one arriving late, for instance
            // after the retaliation, is still counted.
            StepFor(3.0f);
            EXPECT_EQ(turnsEnded, 1);
            EXPECT_EQ(completions, 1);
            EXPECT_LT(target->hitpoints, before);
            EXPECT_EQ(target->state(), SquadController::State::Passive);
            striker->Destroy();
            target->Destroy();
            platform::Destroy(striker->node());
            platform::Destroy(target->node());
            // Gives the engine a frame after the removal, before the next pass places new squads
            // on the same cells.
            platform::Engine::Step();
        }
    }
}

} // namespace
