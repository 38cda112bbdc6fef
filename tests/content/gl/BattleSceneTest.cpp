/*
 * Loads battle scenes into a window and checks them mostly by comparing two pictures: one is
 * taken, something is hidden or added, and the changed pixels round a projected world point are
 * counted. BattleSceneTest loads a setting through Show and looks at the field, the castle and the
 * labels. BattlePictureTest adds rules, models and a settings store, then runs whole fights
 * through Start and PlayersTurn before handing the scene to the battle picture checks. The
 * pointers kept by the fixtures belong to the scene loaded last, so Show or Start has to run
 * before they are used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/CreatureView.h"
#include "battle/MagicSpells.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "battle/SquadLabel.h"
#include "content/BattleScene.h"
#include "content/ModelTemplates.h"
#include "gamedata/RulesTables.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/gl/BattlePictureChecks.h"
#include "tests/content/gl/BattleWindowFixture.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIController.h"

using namespace platform;
using gamedata::BattleData;
using testing_support::Near;

namespace {

class BattleSceneTest : public battle_window::BattleWindowTest
{
protected:
    // Starts the debug battle in setting and lets the field settle; the frame is kept beside the temporary files.
    Image Show(BattleData::Setting setting, const std::function<void()>& dress = nullptr)
    {
        // The scenes must be registered before LoadScene can find one by name.
        content::RegisterBattleDebugScenes();
        const std::string name = std::string("Battle.") + content::BattleSceneLayout::SettingName(setting);
        SceneManager::LoadScene(name);
        Frame();
        map = SceneManager::activeScene()->FindNode("BattleMap")->GetComponent<battle::BattleMap>();
        // Runs once map is set and before the settling pictures, so dress can place objects by
        // cell and they appear in the returned frame.
        if (dress)
            dress();
        Image frame;
        // Only the last of the twenty pictures is kept; the earlier ones let the scene settle.
        for (int i = 0; i < 20; ++i)
            frame = Picture();
        Keep(frame, name);
        return frame;
    }
    // Pixels of the box round the screen point of world that differ between two frames.
    static int Changed(const Image& a, const Image& b, Vector3 world, int half)
    {
        // The box is 2 * half + 1 pixels wide, so a half of 6 looks at 169 pixels. Pixels outside
        // the window are not counted, and neither are differences within the tolerance of 4.
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int changed = 0;
        for (int y = static_cast<int>(s.y) - half; y <= static_cast<int>(s.y) + half; ++y)
            for (int x = static_cast<int>(s.x) - half; x <= static_cast<int>(s.x) + half; ++x)
                if (x >= 0 && y >= 0 && x < a.width && y < a.height && !Near(a.At(x, y), b.At(x, y), 4))
                    ++changed;
        return changed;
    }

    static Color32 Background()
    {
        const Color c = content::BattleSceneLayout::kBackground;
        // Adding 0.5 rounds to the nearest byte instead of cutting down: 0.5 becomes 128, not 127.
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), 255};
    }

    battle::BattleMap* map = nullptr;
};

TEST_F(BattleSceneTest, ForestFieldShowsItsHexesOverALandscapeThatFillsTheView)
{
    const Image frame = Show(BattleData::Setting::Forest);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->width(), 7);
    int uncovered = 0;
    // Every eighth pixel in both directions is sampled, which is enough to find a gap in the
    // landscape without reading the whole frame.
    for (int y = 0; y < frame.height; y += 8)
        for (int x = 0; x < frame.width; x += 8)
            if (Near(frame.At(x, y), Background(), 2))
                ++uncovered;
    EXPECT_EQ(uncovered, 0) << "the landscape leaves the background showing";

    // The hexes are what changes when the cell objects stop drawing, and only on the field.
    for (const auto& column : map->generator->cells())
        for (const auto& cell : column)
            cell->SetDisabled(true);
    const Image bare = Picture();
    // The offset is 0.7 long at 60 degrees above the x axis, which puts the box on the rim and not
    // in the middle of a hex.
    EXPECT_GT(Changed(frame, bare, map->MapToWorldPoint(3, 2, false) + Vector3(0.35f, 0.606f, 0), 6), 3)
        << "no hex rim between (3, 2) and its upper right neighbour";
    // Column -2 does not exist, so hiding the cells must leave this spot exactly as it was.
    EXPECT_EQ(Changed(frame, bare, map->MapToWorldPoint(-2, 2, false), 6), 0) << "a hex off the field";
}

TEST_F(BattleSceneTest, TheFieldDrawnStraightIntoTheWindowIsItsPicture)
{
    // The returned frame is dropped; the call only loads and settles the castle that BothWays then
    // draws.
    Show(BattleData::Setting::Castle);
    const auto [through, straight] = BothWays();
    EXPECT_TRUE(testing_support::SamePicture(straight, through));
}

TEST_F(BattleSceneTest, CastleStandsItsWallsOnBlockedCellsAndBringsTheCatapult)
{
    const Image frame = Show(BattleData::Setting::Castle);
    ASSERT_NE(map, nullptr);
    battle::BattleCastle* castle = map->castle();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->destructibleWalls().size(), 5u);
    // The field is seven columns wide, 0 to 6, and the walls fill column 5 in rows 0 to 4. Each of
    // those cells must be both blocked and disabled, while the outer columns where the sides stand
    // stay free.
    for (int32_t row = 0; row < 5; ++row) {
        EXPECT_TRUE(map->IsBlocked(5, row)) << row;
        EXPECT_TRUE(map->GetCell(battle::BattleMap::Point(5, row))->disabled()) << row;
        EXPECT_FALSE(map->IsBlocked(0, row)) << "the player's column stays free";
        EXPECT_FALSE(map->IsBlocked(6, row)) << "the enemy's column stays free";
    }
    auto* scenario = SceneManager::activeScene()->FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
    ASSERT_NE(scenario->catapult(), nullptr);

    // Every wall is drawn where it stands: hiding them changes the picture there.
    for (const auto& wall : castle->walls)
        wall->node()->SetActive(false);
    // One picture with all the walls hidden serves every wall, because each is measured in its own
    // small box: more than 40 of its 121 pixels must change.
    const Image open = Picture();
    for (const auto& wall : castle->walls)
        EXPECT_GT(Changed(frame, open, wall->position() + Vector3(0, 0.3f, 0), 5), 40) << wall->node()->name();
}

TEST_F(BattleSceneTest, SquadLabelsShowTheAmountOnTheirSidesPlateUnderTheBuffIcons)
{
    std::vector<battle::SquadLabel*> labels;
    const Image frame = Show(BattleData::Setting::Forest, [&] {
        auto* original = Resources::Load("Battle.SquadLabel")->GetComponent<battle::SquadLabel>();
        // Inside the lambda this returns from the lambda only, so the test goes on with an empty
        // list. The size check after Show is what stops it before labels[0] is read.
        ASSERT_NE(original, nullptr);
        const struct
        {
            int32_t x, y, theme, amount;
            std::vector<int32_t> icons;
        } cases[] = {{1, 1, 0, 125, {0, 2, 3}}, {5, 3, 1, 7, {}}};
        // The two cases differ in side, number of digits and icons: 125 on theme 0 with three
        // icons, and 7 on theme 1 with none.
        for (const auto& c : cases) {
            battle::SquadLabel* label = original->Instantiate(
                map->MapToWorldPoint(c.x, c.y, true) + Vector3(0.45f, 0.55f, -1.0f), kIdentity, nullptr);
            label->SetTheme(c.theme);
            label->SetAmount(c.amount);
            for (int32_t icon : c.icons)
                label->ShowBuffIcon(icon);
            labels.push_back(label);
        }
    });
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_GT(labels[0]->themes[0].editor->size().x, labels[1]->themes[1].editor->size().x)
        << "three digits take a wider plate than one";
    // Hiding the whole label takes its plate, amount and icons away together, so one bare picture
    // serves both the plate check and the icon check.
    for (battle::SquadLabel* label : labels)
        label->node()->SetActive(false);
    const Image bare = Picture();
    for (battle::SquadLabel* label : labels)
        EXPECT_GT(Changed(frame, bare, label->position(), 8), 100) << label->textMesh->text();
    // The icons stand above the plate.
    EXPECT_GT(Changed(frame, bare, labels[0]->position() + Vector3(0.0f, 0.44f, 0.0f), 6), 40);
}

// The debug battles with their squads, as a developer starts one alone: the rules, the models, and a store in which
// the battle's one-time dialog has not been seen.
class BattlePictureTest : public BattleSceneTest
{
protected:
    void SetUp() override
    {
        BattleSceneTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only. Without
        // this test the rules and models would be loaded on top of a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Zero marks the dialog as not yet seen; the tests below read the same key to learn
        // whether a battle has changed it.
        Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 0);
        // The rules come first because the model templates are loaded from the current tables,
        // which are dereferenced two steps below.
        ASSERT_TRUE(gamedata::RulesTables::Load());
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        content::RegisterBattleDebugScenes();
        // The debug scenes carry a setting in their name; plain Battle is registered separately
        // for the dialog test.
        SceneManager::Register("Battle", content::BuildBattleScene);
    }

    // Loads a scene and looks up its objects afresh, which matters when one test starts several
    // scenes in a row. The final assertion ends only this helper, not the test that called it.
    void Start(const std::string& name, uint64_t seed = 3)
    {
        // Seeding before the load makes random choices during loading repeat from run to run,
        // along with those of the fight.
        Random::Seed(seed);
        SceneManager::LoadScene(name);
        Frame();
        player = FindFirst<battle::PlayerBattleController>();
        scenario = FindFirst<battle::BattleScenario>();
        command = ui::UIController::Find<interfaces::PlayerBattleScreen>();
        ASSERT_TRUE(player && scenario && command);
    }
    // Frames until the player's side may give its first order with the command bar up.
    bool PlayersTurn()
    {
        // The state is tested before a frame is spent, so a turn that has already come returns at
        // once. After 1500 frames the answer is false, which keeps a fight that never reaches the
        // player from hanging the test. Start must have set player and command.
        for (int i = 0; i < 1500; ++i) {
            battle::SquadController* s = player->activeSquad();
            if (s && s->state() == battle::SquadController::State::Active && command->show())
                return true;
            Frame();
        }
        return false;
    }
    // A picture of this instant: the frame is drawn without time passing, so nothing moves between two of them.
    Image Still()
    {
        window->PumpEvents();
        Engine::Step(0.0f);
        return window->ReadFrame();
    }
    // Press and release each get a frame of their own, so the interface sees the button held down
    // before it comes up. The position is in screen coordinates, as ShownButtons reports it.
    void Click(Vector2 at)
    {
        InputInjection::MouseDown(0, at);
        Frame();
        InputInjection::MouseUp(0, at);
        Frame();
    }
    battle::PlayerBattleController* player = nullptr;
    battle::BattleScenario* scenario = nullptr;
    interfaces::PlayerBattleScreen* command = nullptr;
};

TEST_F(BattlePictureTest, EachSettingStartedAloneFightsInTheOpenWithItsSquadsReadable)
{
    for (BattleData::Setting setting :
         {BattleData::Setting::Forest, BattleData::Setting::Creep, BattleData::Setting::Castle,
          BattleData::Setting::CastleCreep, BattleData::Setting::Dungeon, BattleData::Setting::Ship}) {
        const std::string name = std::string("Battle.") + content::BattleSceneLayout::SettingName(setting);
        // The trace lives for one pass of the loop, so a failure names the setting it happened in.
        SCOPED_TRACE(name);
        Start(name);
        // No dialog stands over the field: the fight is under way and the player's turn comes.
        ASSERT_TRUE(PlayersTurn()) << "the player's side never had a turn";
        EXPECT_FALSE(command->tutorialScreen->show());
        EXPECT_EQ(Settings().GetInt(battle::BattleScenario::TUTORIAL_KEY, 0), 0)
            << "starting one setting alone does not count as having seen the first battle's dialog";
        // The turn may come while things are still moving; these frames let them settle before the
        // picture is judged.
        for (int i = 0; i < 20; ++i)
            Frame();
        const Image frame = Picture();
        Keep(frame, name + "-squads");
        battle_pictures::ExpectReadableBattle(name, *command);
    }
}

TEST_F(BattlePictureTest, TheFirstBattlesDialogClosesOnOkAndTheFightStarts)
{
    // The game's own battle scene started alone is a debug battle, and a store that never saw the dialog shows it.
    Start("Battle");
    // Gives the dialog time to appear. The null active squad checked next shows that the fight is
    // held back meanwhile, not merely slow to start.
    for (int i = 0; i < 60; ++i)
        Frame();
    ASSERT_TRUE(command->tutorialScreen->show());
    EXPECT_EQ(player->activeSquad(), nullptr) << "the fight waits for the dialog";
    // Stays empty when no shown button is named Ok, and the assertion after the loop keeps it from
    // being dereferenced then.
    std::optional<Vector2> ok;
    for (const testing_support::ShownButton& b : testing_support::ShownButtons())
        if (b.name == "Ok")
            ok = b.screen;
    ASSERT_TRUE(ok) << "the dialog offers its Ok";
    Click(*ok);
    ASSERT_TRUE(PlayersTurn()) << "the fight starts once the dialog is closed";
    EXPECT_FALSE(command->tutorialScreen->show());
    // The key has gone from the 0 written in SetUp to 1, so this battle counts as seen, unlike a
    // setting started alone.
    EXPECT_EQ(Settings().GetInt(battle::BattleScenario::TUTORIAL_KEY, 0), 1);
    for (int i = 0; i < 20; ++i)
        Frame();
    Keep(Picture(), "Battle-after-the-dialog");
    battle_pictures::ExpectReadableBattle("Battle", *command);
}

TEST_F(BattlePictureTest, SpellsAndStrikesGlowWithoutFlatBlocks)
{
    Start("Battle.Forest");
    ASSERT_TRUE(PlayersTurn());
    std::vector<battle::SquadController*> squads;
    for (battle::SquadController* s : FindAll<battle::SquadController>())
        if (!s->destroyed())
            squads.push_back(s);
    // Two living squads are needed because the strike below runs from squads[0] to squads[1].
    ASSERT_GE(squads.size(), 2u);
    // Both pictures come from Still and no ordinary frame runs between them, so the squads keep
    // their poses and the differences come from the effects added in between.
    const Image before = Still();
    // Every spell's glow on the squads in turn, and a strike's flash on the first.
    auto* magic = FindFirst<battle::MagicController>();
    ASSERT_NE(magic, nullptr);
    size_t k = 0;
    std::vector<Vector3> glows;
    for (const auto& spell : magic->spells) {
        ASSERT_TRUE(spell && spell->effectTemplate);
        // Spells are dealt out to the squads in rotation: with three squads, five spells land on
        // 0, 1, 2, 0 and 1. A squad may therefore carry several glows, and its position is then
        // checked more than once.
        const Vector3 at = squads[k++ % squads.size()]->position();
        spell->effectTemplate->Instantiate(at, kIdentity);
        glows.push_back(at);
    }
    battle::CreatureView* view = squads[0]->view.get();
    ASSERT_TRUE(view && view->hitEffect);
    // The flash is placed at squads[1] and given the vector that leads there from squads[0].
    view->hitEffect->Instantiate(squads[1]->position(), squads[1]->position() - squads[0]->position());
    const Image frame = Still();
    Keep(frame, "Battle.Forest-glows");
    battle_pictures::ExpectReadableBattle("glows", *command);
    // A glow lights the squad's cell round the figure and fades out before the rim of its square.
    for (const Vector3& at : glows) {
        // This point lies about 0.41 from the squad's centre, and more than 20 of the 49 pixels
        // round it must change.
        EXPECT_GT(Changed(before, frame, at + Vector3(0.4f, 0.1f, 0.0f), 3), 20) << "no glow round the squad";
        // This one lies on the diagonal, about 0.81 out, where fewer than 5 of 25 pixels may
        // change. An effect painted as a solid square would reach into this corner and fail here,
        // even though it passes the check above.
        EXPECT_LT(Changed(before, frame, at + Vector3(0.57f, 0.57f, 0.0f), 2), 5) << "the glow's square shows";
    }
}

} // namespace
