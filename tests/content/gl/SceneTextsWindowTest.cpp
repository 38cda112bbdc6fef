/*
 * Judges translated text by window pixels instead of by strings. Each test runs its scene once per
 * language from a fresh window, keeps a picture of each run, and turns labels into pixel boxes
 * that carry the label's own ink colour. Within a run a box is searched for its ink; after both
 * runs the same box is compared across the two pictures. The boxes are measured again in each run,
 * so that last comparison uses the places found in the second language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/Scenario.h"
#include "battle/BattleScenario.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/BattleScene.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"

using namespace platform;

namespace {

// The Battle and Final scenes' main screens in the real window, once per language: each text is drawn in ink where
// its label sits, and the English and Russian pictures differ there, so a text left as its tag (the same in both) or
// not drawn at all is caught.
class SceneTextsWindowTest : public testing_support::WindowTest
{
protected:
    void TearDown() override
    {
        // Restart comes through here too, so scenes have to be registered again after each
        // restart.
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // A centre with half sizes. The loops below include both ends, so a half width of 20 covers 41
    // columns.
    struct Spot
    {
        // Borrowed, so the characters must outlive the spot. The spots kept until both runs are
        // over use string literals.
        const char* what;
        Vector2 at; // window pixels
        int halfWidth, halfHeight;
        // Needed only where a text's own colour is counted; Differ ignores it.
        Color32 ink{};
    };

    // Where the text is drawn, as its mesh's bounds, in its own colour.
    static Spot Around(const char* what, ui::UIText* text)
    {
        auto* mesh = text->node()->GetComponent<TextMesh>();
        Camera* camera = ui::UIManager::current()->uiCamera.get();
        // Two opposite corners are enough for text that lies flat to the camera. Either may land
        // further right or lower on the screen, hence the abs calls below.
        const Vector3 lo = camera->WorldToScreenPoint(mesh->bounds().min());
        const Vector3 hi = camera->WorldToScreenPoint(mesh->bounds().max());
        const Color c = text->color();
        // Rounds to the nearest byte, 0.5 to 128. Nothing is clamped, so the components must lie
        // within 0 to 1.
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        // The 2 extra pixels make up for the dropped fractions: edges at 100 and 181 give centre
        // 140.5 and half width 42, which is scanned as columns 98 to 182.
        return {what, Vector2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f),
                static_cast<int>(std::abs(hi.x - lo.x) * 0.5f) + 2, static_cast<int>(std::abs(hi.y - lo.y) * 0.5f) + 2,
                Color32{byte(c.r), byte(c.g), byte(c.b), 255}};
    }
    // A button's caption: the text under it.
    static Spot Caption(const char* what, ui::UIButton* button)
    {
        // Depth first from the button's own node, with the last child taken first because the list
        // is used as a stack. The first text met wins, so a button with several texts yields just
        // one of them.
        ui::UIText* text = nullptr;
        std::vector<Node*> open{button->node()};
        while (!open.empty() && !text) {
            Node* n = open.back();
            open.pop_back();
            text = n->GetComponent<ui::UIText>();
            for (int i = 0; i < n->childCount(); ++i)
                open.push_back(n->child(i));
        }
        EXPECT_NE(text, nullptr) << what;
        // EXPECT does not stop the test, so a missing caption still needs a spot. This one covers
        // the single pixel at 0, 0 and can never reach the counts above 10 that the callers ask
        // for.
        return text ? Around(what, text) : Spot{what, Vector2(0.0f), 0, 0, {}};
    }

    // Pixels of the colour within the spot.
    static int Count(const Image& frame, const Spot& spot, Color32 colour, int tolerance = 40)
    {
        // Coordinates outside the picture are skipped, so a box that hangs over the edge counts
        // only its visible part. The tolerance lets in softened glyph edges near the ink colour.
        int found = 0;
        for (int y = static_cast<int>(spot.at.y) - spot.halfHeight; y <= static_cast<int>(spot.at.y) + spot.halfHeight;
             ++y)
            for (int x = static_cast<int>(spot.at.x) - spot.halfWidth;
                 x <= static_cast<int>(spot.at.x) + spot.halfWidth; ++x)
                if (x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
                    testing_support::Near(frame.At(x, y), colour, tolerance))
                    ++found;
        return found;
    }
    // Pixels that differ between the two pictures within the spot.
    static int Differ(const Image& a, const Image& b, const Spot& spot)
    {
        // A pixel has to lie inside both pictures to count, so a difference in size is not taken
        // for a difference in text.
        int found = 0;
        for (int y = static_cast<int>(spot.at.y) - spot.halfHeight; y <= static_cast<int>(spot.at.y) + spot.halfHeight;
             ++y)
            for (int x = static_cast<int>(spot.at.x) - spot.halfWidth;
                 x <= static_cast<int>(spot.at.x) + spot.halfWidth; ++x)
                if (x >= 0 && y >= 0 && x < a.width && y < a.height && x < b.width && y < b.height &&
                    !testing_support::Near(a.At(x, y), b.At(x, y), 24))
                    ++found;
        return found;
    }
    // Distinct colours over the whole picture: a blank or single-colour frame has a handful.
    static size_t Colours(const Image& frame)
    {
        // Looks at every third pixel of every third row and keeps the top five bits of each
        // channel, so slight shades fall together: red 255, green 0, blue 8 becomes 31744 + 1 =
        // 31745.
        std::vector<uint32_t> seen;
        for (int y = 0; y < frame.height; y += 3)
            for (int x = 0; x < frame.width; x += 3) {
                const Color32 c = frame.At(x, y);
                const uint32_t key = (uint32_t{c.r} >> 3 << 10) | (uint32_t{c.g} >> 3 << 5) | (uint32_t{c.b} >> 3);
                if (std::find(seen.begin(), seen.end(), key) == seen.end())
                    seen.push_back(key);
            }
        return seen.size();
    }
    static void Keep(const Image& frame, const std::string& name)
    {
        // The name depends only on screen and language, so another run writes to the same path. A
        // failed write fails the test but lets it go on.
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("scene picture: %s\n", path.c_str());
    }
    // Calls the fixture's own steps by hand, so the framework's final TearDown pairs with the last
    // SetUp made here. The language is written after SetUp and before the caller loads a scene.
    // SetUp may skip the test, but that only leaves SetUp itself, so callers must check
    // IsSkipped() next.
    void Restart(int language)
    {
        TearDown();
        SetUp();
        Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
    }
};

// Indexed by the language number stored in the settings.
const char* const kLanguages[] = {"en", "ru"};

// The final screen of a victory: its title, score caption and the Done caption.
TEST_F(SceneTextsWindowTest, TheFinalScreenDrawsItsTextsInBothLanguages)
{
    Image frames[2];
    // Lives outside the loop but is replaced in each pass, so after it the second language's
    // places remain.
    std::vector<Spot> spots;
    for (int language : {0, 1}) {
        SCOPED_TRACE(kLanguages[language]);
        Restart(language);
        if (IsSkipped())
            return;
        // The rules come first because the model templates are loaded from the current tables.
        ASSERT_TRUE(gamedata::RulesTables::Load());
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        content::RegisterScenes();
        adventure::Scenario::SetHighscores({500, 300, 100});
        auto* records =
            Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
        // The fill goes first and the two fields are set over it, so the screen gets a victory
        // with a score of 300 whatever the fill wrote.
        content::FillFinalDebugRecords(*records);
        records->battleData.result = gamedata::BattleData::Result::Victory;
        records->scenarioData.player.score = 300;
        Frame();
        SceneManager::LoadScene("Final");
        for (int i = 0; i < 150; ++i)
            Frame();
        // No frame runs between this picture and the measuring of the spots below, so the boxes
        // match what was drawn.
        frames[language] = Picture();
        Keep(frames[language], std::string("final-screen-") + kLanguages[language]);
        auto* screen = FindFirst<interfaces::FinalScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(foundation::Localizator::Find(), nullptr);
        // Had the setting not taken effect, both runs could show one language; this reports the
        // cause here, not as equal pictures at the end.
        ASSERT_EQ(foundation::Localizator::Find()->language(), language);
        EXPECT_GT(Colours(frames[language]), 40u) << "the picture is blank";
        spots = {Around("the title", screen->victoryTitle.get()),
                 Around("the score caption", screen->scoreField->titleLabel.get()),
                 Caption("the Done caption", screen->doneButton.get())};
        for (const Spot& spot : spots)
            EXPECT_GT(Count(frames[language], spot, spot.ink), 10) << spot.what;
    }
    for (const Spot& spot : spots)
        EXPECT_GT(Differ(frames[0], frames[1], spot), 10) << spot.what << " is the same in both languages";
}

// The battle's command bar on the player's first turn, and the surrender question it opens: the bar's three buttons
// are drawn, the question's header and its Yes and No captions are drawn in each language's words.
TEST_F(SceneTextsWindowTest, TheBattleCommandBarAndItsQuestionDrawInBothLanguages)
{
    // The bars are checked within their own run only; the comparison between languages is made on
    // the questions.
    Image bars[2];
    Image questions[2];
    std::vector<Spot> spots;
    for (int language : {0, 1}) {
        SCOPED_TRACE(kLanguages[language]);
        Restart(language);
        if (IsSkipped())
            return;
        ASSERT_TRUE(gamedata::RulesTables::Load());
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
        content::RegisterScenes();
        // The builder captures nothing and fills in the records before it builds the battle. The
        // squads are set while the scene is being built, ahead of the turns they are to fight.
        SceneManager::Register("Battle.Texts", [](Scene& scene) {
            gamedata::ScenarioResources* held = gamedata::ScenarioResources::Instantiate();
            held->scenarioData.player.money = 5000;
            content::BuildDebugBattleScene(scene, gamedata::BattleData::Setting::Forest);
            auto* scenario = scene.FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
            scenario->debugSquads = true;
            scenario->debugPlayerSquads = {gamedata::Squad(gamedata::Creature::Kind::Pikeman, 10)};
            scenario->debugEnemySquads = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 40)};
        });
        SceneManager::LoadScene("Battle.Texts");
        Frame();
        auto* command = ui::UIController::Find<interfaces::PlayerBattleScreen>();
        ASSERT_NE(command, nullptr);
        // Stops as soon as the bar shows. The limit turns a turn that never comes into a failure
        // instead of an endless wait.
        for (int i = 0; i < 2000 && !command->show(); ++i)
            Frame();
        ASSERT_TRUE(command->show()) << "the player's side never had a turn";
        for (int i = 0; i < 30; ++i)
            Frame();
        ASSERT_NE(foundation::Localizator::Find(), nullptr);
        ASSERT_EQ(foundation::Localizator::Find()->language(), language);
        bars[language] = Picture();
        Keep(bars[language], std::string("battle-command-bar-") + kLanguages[language]);
        EXPECT_GT(Colours(bars[language]), 40u) << "the picture is blank";
        for (ui::UIButton* button :
             {command->defenceButton.get(), command->magicButton.get(), command->surrenderButton.get()}) {
            const Vector3 s = ui::UIManager::current()->uiCamera->WorldToScreenPoint(button->node()->position());
            const Spot spot{button->node()->name().c_str(), Vector2(s.x, s.y), 20, 20};
            // The plain colour to compare with is read 200 pixels to the right on the same row, so
            // that point must be inside the picture and clear of any button.
            const Color32 field = bars[language].At(static_cast<int>(spot.at.x) + 200, static_cast<int>(spot.at.y));
            // 20 * 20 * 4 is 1600, while the box scanned has 41 * 41 = 1681 pixels. A box of
            // nothing but the field colour gives -81; to pass, fewer than 1500 pixels may match
            // it.
            EXPECT_GT(spot.halfWidth * spot.halfHeight * 4 - Count(bars[language], spot, field, 24), 100)
                << spot.what << " is not drawn";
        }

        auto* player = FindFirst<battle::PlayerBattleController>();
        ASSERT_NE(player, nullptr);
        interfaces::SurrenderScreen* question = command->surrenderScreen.get();
        // Opened directly and not by a click on the button, so the button's click handling is not
        // covered here.
        question->Show(player->CalculateRansom(), foundation::Localizator::GetTextByTag("SurrenderDialog"), nullptr);
        for (int i = 0; i < 30; ++i)
            Frame();
        questions[language] = Picture();
        Keep(questions[language], std::string("battle-surrender-") + kLanguages[language]);
        spots = {Around("the question's header", question->headerText.get()),
                 Around("the question", question->texts[0].get()),
                 Caption("the Yes caption", question->confirmButton.get()),
                 Caption("the No caption", question->cancelButton.get())};
        for (const Spot& spot : spots)
            EXPECT_GT(Count(questions[language], spot, spot.ink), 10) << spot.what;
    }
    // Reached only when both runs have filled their pictures, since a skip or a failed ASSERT
    // returns earlier.
    for (const Spot& spot : spots)
        EXPECT_GT(Differ(questions[0], questions[1], spot), 10) << spot.what << " is the same in both languages";
}

} // namespace
