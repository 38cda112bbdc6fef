/*
 * Runs FinalScenario in a small hand-built scene and checks what is shown after the last battle. A
 * test fills the world record, the scenario data and the battle record; Start turns them into a
 * live holder, saved texts, both or neither, builds camera, map, spawner and screen around the
 * scenario, and lets a frame pass. Results are then read from the screen's indicators and labels,
 * the map's creep, the spawned nodes and the ladder in the settings. Tests that loop over cases
 * call Restart, then SetUp, then set their records, then Start, because SetUp wipes what was set
 * before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/Capital.h"
#include "adventure/FinalScenario.h"
#include "adventure/Scenario.h"
#include "adventure/Town.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "tests/adventure/AdventureFixture.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"
#include "ui/UIIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UIText.h"

using namespace adventure_testing;
using adventure::FinalScenario;
using gamedata::BattleData;
using platform::Node;

namespace {

// Remembers the rectangle it was asked to draw.
class RecordingRenderer : public TileRenderer
{
    PLATFORM_COMPONENT(RecordingRenderer)
public:
    // Notes the call and still forwards it to the base class, so the map is drawn as usual and the
    // override adds nothing but the record.
    void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height) override
    {
        rect = {left, top, width, height};
        TileRenderer::RenderRect(left, top, width, height);
    }
    // Left, top, width and height of the latest call. It is empty until the first one, which is
    // how a test sees that nothing was drawn.
    std::vector<int32_t> rect;
};

// The final scene on a 24 x 24 island with the capital at (12, 6) and a town beside it; the battle record, the
// score and the stored ladder are set by each test before Start.
class FinalScenarioTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::SceneManager::Register("Menu", [](platform::Scene&) {});
        // Rows 0 and 23 and columns 0 and 23 are sea, so land runs from 1 to 22 in both
        // directions.
        std::vector<std::string> rows(24, "." + std::string(22, 'g') + ".");
        rows.front() = rows.back() = std::string(24, '.');
        // Loops call SetUp again on the same fixture object, so both records are emptied here;
        // otherwise each round would add another capital and two more towns to the data.
        data = {};
        battle = {};
        record = RecordFromRows(rows);
        // The capital is an optional part of the record, so it needs a value before its
        // coordinates can be written. Tests move it through this value or reset it.
        record.capital = worldgen::WorldMapData::MapElement();
        record.capital->x = 12;
        record.capital->y = 6;
        data.AddCapital(12, 6, "Capital");
        // For this capital the drawn piece starts at (2, 0) and is 20 x 20, so it ends at column
        // 21 and row 19: (15, 6) lies inside it and (22, 22) outside.
        data.AddNewTown(15, 6, "Town");
        data.AddNewTown(22, 22, "FarTown");
    }

    // The holder in memory (as it comes from the world scene) or only the saved texts.
    void Start(bool inMemory = true, bool saved = true)
    {
        // SaveAll has to come before Remove: with inMemory false the holder lives just long enough
        // to write the texts. With saved false nothing is written, and with both flags false no
        // holder is made.
        if (inMemory || saved) {
            auto* held =
                Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
            held->worldMapData = record;
            held->scenarioData = data;
            held->battleData = battle;
            if (saved)
                held->SaveAll();
            if (!inMemory)
                held->Remove();
            platform::Engine::Step(0.02f);
        }
        platform::Node* rig = Node::Create("Rig");
        // The rig stays inactive while it is put together, so DynamicCamera is switched on only
        // once its gameCamera is set.
        rig->SetActive(false);
        Node* lens = Node::Create("Main Camera", rig);
        lens->AddComponent<platform::Camera>()->isMain = true;
        auto* camera = rig->AddComponent<worldmap::DynamicCamera>();
        camera->gameCamera = lens->GetComponent<platform::Camera>();
        rig->SetActive(true);

        Node* mapNode = Node::Create("Map");
        map = mapNode->AddComponent<worldmap::WorldMap>();
        renderer = mapNode->AddComponent<RecordingRenderer>();
        map->mapRenderer = renderer;

        auto* spawner = Node::Create("Spawner")->AddComponent<worldmap::ElementsSpawner>();
        // Each template names its root node after itself, and Spawned later reads that name to
        // tell what was placed. The lambda copies the pointer to the literal, so it stays valid
        // after the loop.
        for (const char* name : {"Capital", "Town"})
            platform::Resources::RegisterTemplate(name, [name] {
                Node* root = Node::Create(name);
                if (std::string(name) == "Capital")
                    root->AddComponent<adventure::Capital>();
                else
                    root->AddComponent<adventure::Town>();
                return root;
            });
        // An entry pairs the component of a loaded template with the node meant for its kind. The
        // templates themselves do not show up in Spawned, which the exact lists in the outcome
        // test depend on.
        spawner->elements.push_back(
            {platform::Resources::Load("Capital")->GetComponent<adventure::Capital>(), Node::Create("Capitals")});
        spawner->elements.push_back(
            {platform::Resources::Load("Town")->GetComponent<adventure::Town>(), Node::Create("Towns")});
        // Carries the same component as the ordinary capital, so only the node's name separates
        // the two in Spawned.
        platform::Resources::RegisterTemplate("CapitalFallen", [] {
            Node* root = Node::Create("CapitalFallen");
            root->AddComponent<adventure::Capital>();
            return root;
        });

        Node* screenNode = Node::Create("FinalScreen");
        screen = screenNode->AddComponent<interfaces::FinalScreen>();
        screen->defaeatTitle = Label(screenNode, "DefeatTitle");
        screen->victoryTitle = Label(screenNode, "VictoryTitle");
        screen->contentType = Indicator(screenNode, "Content");
        screen->victoryType = Indicator(screenNode, "Kind");
        screen->doneButton = Node::Create("Done", screenNode)->AddComponent<ui::UIButton>();
        // Five rows, the number the ladder test reads back; a ladder with fewer entries leaves
        // rows to be filled with a placeholder text.
        for (int i = 0; i < 5; ++i) {
            Node* row = Node::Create("Row", screenNode);
            auto* field = row->AddComponent<ui::UIParamField>();
            field->valueLabel = Label(row, "Value");
            screen->laderFields.emplace_back(field);
        }

        // The scenario is created last and its references are set before the closing Step. Its
        // work happens in that frame, so a test can check the results as soon as Start returns.
        final = Node::Create("Final")->AddComponent<FinalScenario>();
        final->map = map;
        final->finalScreen = screen;
        final->dynamicCamera = camera;
        final->elementsSpawner = spawner;
        final->fallenCapital = platform::Resources::Load("CapitalFallen")->GetComponent<adventure::Capital>();
        platform::Engine::Step(0.02f);
    }

    // The mesh and its font are in place before UIText is added to the same node, which gives the
    // text something to write to without a font asset.
    static ui::UIText* Label(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* mesh = n->AddComponent<platform::TextMesh>();
        mesh->SetFont(platform::Font::Fallback());
        return n->AddComponent<ui::UIText>();
    }
    static ui::UIIndicator* Indicator(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* indicator = n->AddComponent<ui::UIIndicator>();
        for (int i = 0; i < 2; ++i)
            indicator->states.emplace_back(Node::Create("State", n)->AddComponent<ui::UIElement>());
        // Outside the range of the two states, so a value of -1 after Start means that the
        // scenario did not touch this indicator.
        indicator->state = -1;
        return indicator;
    }
    std::string Row(int k) { return screen->laderFields[static_cast<size_t>(k)]->valueLabel->text(); }
    platform::Color RowColor(int k) { return screen->laderFields[static_cast<size_t>(k)]->valueLabel->color(); }
    // The creep map is one flat array stored row by row, 24 cells to a row: (12, 6) is element 12
    // + 6 * 24 = 156.
    int32_t Creep(int32_t x, int32_t y) { return map->data().creepsMap[static_cast<size_t>(x + y * 24)]; }
    // Lists the node names of the T components found in the scene. Comparing the whole list also
    // catches an element that was spawned twice or should not be there.
    template <class T> std::vector<std::string> Spawned()
    {
        std::vector<std::string> names;
        for (T* element : platform::FindAll<T>())
            names.push_back(element->node()->name());
        return names;
    }
    // The raw settings text, for tests that care about the encoding or about the text being left
    // alone; highscores() gives the decoded numbers.
    static std::string Stored() { return platform::Settings().GetString(adventure::Scenario::HIGHSCORES_KEY); }

    // Input of Start, which copies the three into the holder; a change made after Start has no
    // effect on the running scene.
    worldgen::WorldMapData record;
    gamedata::ScenarioData data;
    BattleData battle;
    // These four are set by Start and are null before its first call, so a test may use them only
    // after it.
    worldmap::WorldMap* map = nullptr;
    RecordingRenderer* renderer = nullptr;
    interfaces::FinalScreen* screen = nullptr;
    FinalScenario* final = nullptr;
};

// What the battle's outcome shows: a fallen capital under creep for a defeat or a capital taken at the villain's
// side, the capital standing for a beaten villain; only a victory touches the ladder.
TEST_F(FinalScenarioTest, TheOutcomeFollowsTheBattleRecord)
{
    struct Case
    {
        const char* name;
        BattleData::Result result;
        BattleData::TargetType target;
        bool fallen;
        int32_t content;
        // The expected state of the victory indicator, or -1 for a defeat, where the indicator is
        // not checked and the ladder must stay as it was.
        int32_t kind;
        std::string title;
    };
    const std::vector<Case> cases{
        {"beaten by the villain", BattleData::Result::Defeat, BattleData::TargetType::Morthane, true,
         interfaces::FinalScreen::DEFEAT_STATE, -1, "GameOver"},
        {"lost the capital battle", BattleData::Result::Defeat, BattleData::TargetType::Capital, true,
         interfaces::FinalScreen::DEFEAT_STATE, -1, "GameOver"},
        {"took the capital for the villain", BattleData::Result::Victory, BattleData::TargetType::Capital, true,
         interfaces::FinalScreen::VICTORY_STATE, FinalScenario::BAD_TYPE, "Victory"},
        {"beat the villain", BattleData::Result::Victory, BattleData::TargetType::Morthane, false,
         interfaces::FinalScreen::VICTORY_STATE, FinalScenario::GOOD_TYPE, "Victory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetUp();
        // The ladder is set after Restart and SetUp and before Start, and its raw text is kept so
        // that a defeat can be shown to leave it unchanged to the last character.
        adventure::Scenario::SetHighscores({500, 300, 100});
        const std::string before = Stored();
        battle.result = c.result;
        battle.targetType = c.target;
        data.player.score = 300;
        Start();

        EXPECT_EQ(screen->contentType->state, c.content);
        EXPECT_EQ(c.content == interfaces::FinalScreen::DEFEAT_STATE ? screen->defaeatTitle->text()
                                                                     : screen->victoryTitle->text(),
                  c.title);
        // A score of 300 equals an entry that is already there. Equal scores are both kept, so the
        // ladder grows from three entries to four.
        if (c.kind >= 0) {
            EXPECT_EQ(screen->victoryType->state, c.kind);
            EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{500, 300, 300, 100}));
        } else {
            EXPECT_EQ(Stored(), before) << "a defeat records nothing";
        }
        // Compares two truth values, so one line demands creep on the capital's cell for a fallen
        // capital and its absence for a standing one.
        EXPECT_EQ(Creep(12, 6) == FinalScenario::FALLEN_CREEP, c.fallen);
        const std::vector<std::string> capitals = Spawned<adventure::Capital>();
        EXPECT_EQ(capitals, std::vector<std::string>{c.fallen ? "CapitalFallen" : "Capital"});
        EXPECT_EQ(Spawned<adventure::Town>(), std::vector<std::string>{"Town"}) << "only what lies in the piece";
    }
}

// The ladder is stored as Base64 of the byte 1 and each entry as four bytes, least significant first; the new
// score's first equal row is marked, and a score of nothing enters nothing.
TEST_F(FinalScenarioTest, TheScoreEntersTheStoredLadder)
{
    struct Case
    {
        int32_t score;
        std::string stored;
        std::vector<std::string> rows;
        // Index of the row drawn in the highlight colour, or -1 when the score did not enter and
        // all five rows keep the default colour.
        int highlight;
    };
    // Three entries take 1 + 3 * 4 = 13 bytes and 20 characters of Base64, four take 17 bytes and
    // 24 characters. The two cases that enter nothing therefore expect the very text that was
    // stored before.
    const std::vector<Case> cases{
        {300, "AfQBAAAsAQAALAEAAGQAAAA=", {"500", "300", "300", "100", "..."}, 1},
        {0, "AfQBAAAsAQAAZAAAAA==", {"500", "300", "100", "...", "..."}, -1},
        {-20, "AfQBAAAsAQAAZAAAAA==", {"500", "300", "100", "...", "..."}, -1},
        {900, "AYQDAAD0AQAALAEAAGQAAAA=", {"900", "500", "300", "100", "..."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Restart();
        SetUp();
        // Written as raw text instead of through SetHighscores, so that reading the format is
        // tested along with writing it.
        platform::Settings().SetString(adventure::Scenario::HIGHSCORES_KEY, "AfQBAAAsAQAAZAAAAA==");
        battle.result = BattleData::Result::Victory;
        battle.targetType = BattleData::TargetType::Morthane;
        data.player.score = c.score;
        Start();
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_FALSE(platform::Settings().HasUnsavedChanges()) << "a kill on the final screen keeps the ladder";
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(Row(k), c.rows[static_cast<size_t>(k)]) << k;
            EXPECT_EQ(RowColor(k), k == c.highlight ? screen->highlightColor : screen->defaultColor) << k;
        }
    }
    // Starts at a value that cannot be the answer, which proves that the call writes the index
    // itself. An empty ladder takes the score as its first entry, at index 0.
    int32_t highlight = 7;
    EXPECT_EQ(FinalScenario::GetHightscore(40, {}, highlight), std::vector<int32_t>{40});
    EXPECT_EQ(highlight, 0);
}

// Only the world record's capital is moved, and the circle is expected round that cell, (12, 3).
TEST_F(FinalScenarioTest, TheCreepFillsTheCircleOnLandThatCanCarryIt)
{
    // Near the top, so that the circle takes in coast that cannot carry creep.
    record.capital->y = 3;
    battle.result = BattleData::Result::Defeat;
    Start();
    for (int32_t x = 0; x < 24; ++x)
        for (int32_t y = 0; y < 24; ++y) {
            const int32_t dx = x - 12, dy = y - 3;
            // The radius is 4 and the comparison is strict: (14, 6) gives 4 + 9 = 13 and is
            // inside, (16, 3) gives 16 and is not.
            const bool inside = dx * dx + dy * dy < 16;
            EXPECT_EQ(Creep(x, y) == FinalScenario::FALLEN_CREEP, inside && renderer->IsMapTileCreepable(x, y))
                << x << "," << y;
        }
    // The loop takes the renderer's word for which cells can carry creep, so it would also pass if
    // the renderer refused them all. These fixed cells rule that out.
    EXPECT_NE(Creep(12, 1), FinalScenario::FALLEN_CREEP) << "inside, but coast";
    EXPECT_EQ(Creep(12, 2), FinalScenario::FALLEN_CREEP);
    EXPECT_EQ(Creep(14, 6), FinalScenario::FALLEN_CREEP);
    EXPECT_NE(Creep(16, 3), FinalScenario::FALLEN_CREEP) << "exactly on the circle";
}

TEST_F(FinalScenarioTest, ThePieceOfWorldIsCutAtTheMapsEdges)
{
    struct Case
    {
        int32_t x, y;
        std::vector<int32_t> rect;
    };
    // The piece starts ten cells left of and above the capital, but not below 0, and is then cut
    // to what the map still holds. For (12, 6) the top would be -4 and becomes 0 with the height
    // still 20; for (21, 20) it starts at (11, 10), leaving 24 - 11 = 13 columns and 24 - 10 = 14
    // rows.
    for (const Case& c : {Case{12, 6, {2, 0, 20, 20}}, Case{3, 6, {0, 0, 20, 20}}, Case{21, 20, {11, 10, 13, 14}}}) {
        SCOPED_TRACE(c.x);
        Restart();
        SetUp();
        record.capital->x = c.x;
        record.capital->y = c.y;
        battle.result = BattleData::Result::Victory;
        Start();
        EXPECT_EQ(renderer->rect, c.rect);
    }
}

// Straight from the saved texts when the holder is gone; with neither, nothing more happens.
TEST_F(FinalScenarioTest, WithoutAHolderTheSavedRecordsAreReadAndWithoutThemNothingHappens)
{
    battle.result = BattleData::Result::Victory;
    battle.targetType = BattleData::TargetType::Morthane;
    data.player.score = 70;
    // The holder is removed before the scene starts, so the outcome and the score of 70 can only
    // come from the saved texts.
    Start(false, true);
    EXPECT_EQ(screen->contentType->state, interfaces::FinalScreen::VICTORY_STATE);
    EXPECT_EQ(adventure::Scenario::highscores(), std::vector<int32_t>{70});

    Restart();
    SetUp();
    adventure::Scenario::SetHighscores({5});
    Start(false, false);
    // One second of frames, so that a screen or a scene change that comes with a delay would still
    // be noticed.
    for (int i = 0; i < 20; ++i)
        platform::Engine::Step(0.05f);
    EXPECT_EQ(screen->contentType->state, -1) << "no screen is opened";
    EXPECT_EQ(map->resources.get(), nullptr) << "no world is loaded";
    EXPECT_EQ(adventure::Scenario::highscores(), std::vector<int32_t>{5});
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Test");
}

// A world record that lacks its capital, or has it off the map, still ends on the final screen: the outcome, the
// ladder entered for a victory and Done back to the menu; only the piece of world round the capital is left out.
TEST_F(FinalScenarioTest, AWorldRecordWithoutItsCapitalStillShowsTheOutcomeAndLeadsBackToTheMenu)
{
    struct Case
    {
        const char* name;
        // Empty for a record without a capital; otherwise the cell to put it on, which may lie
        // outside the 24 x 24 map.
        std::optional<std::pair<int32_t, int32_t>> capital;
        BattleData::Result result;
        BattleData::TargetType target;
        int32_t content;
    };
    const Case cases[] = {
        {"no capital, the villain beaten", std::nullopt, BattleData::Result::Victory, BattleData::TargetType::Morthane,
         interfaces::FinalScreen::VICTORY_STATE},
        {"no capital, the hero beaten", std::nullopt, BattleData::Result::Defeat, BattleData::TargetType::Morthane,
         interfaces::FinalScreen::DEFEAT_STATE},
        {"a capital off the map, taken for the villain", std::pair{30, -4}, BattleData::Result::Victory,
         BattleData::TargetType::Capital, interfaces::FinalScreen::VICTORY_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetUp();
        // SetUp has given the record a capital at (12, 6), so it is taken away first and put back
        // only for the case that names a cell.
        record.capital.reset();
        if (c.capital)
            record.capital = worldgen::WorldMapData::MapElement(c.capital->first, c.capital->second);
        battle.result = c.result;
        battle.targetType = c.target;
        data.player.score = 300;
        adventure::Scenario::SetHighscores({500});
        // Capturing begins before Start because the message is logged while the scene starts.
        platform::LogCapture log;
        Start();

        EXPECT_EQ(screen->contentType->state, c.content);
        EXPECT_EQ(adventure::Scenario::highscores(), c.result == BattleData::Result::Victory
                                                         ? (std::vector<int32_t>{500, 300})
                                                         : std::vector<int32_t>{500});
        EXPECT_TRUE(Spawned<adventure::Capital>().empty());
        EXPECT_TRUE(renderer->rect.empty()) << "no piece of world is drawn round a capital that is not there";
        EXPECT_TRUE(log.Contains("no capital on its map"));
        // Goes through the button's event, so it also covers the link from the button to the
        // scenario; DoneLeadsBackToTheMenu calls the handler directly.
        screen->doneButton->onClicked.Raise(screen->doneButton.get());
        // The change of scene needs some frames. The loop ends as soon as the menu is active and
        // gives up after 20 frames, so a failure shows in the check below instead of hanging.
        for (int i = 0; i < 20 && platform::SceneManager::activeSceneName() != "Menu"; ++i)
            platform::Engine::Step(0.05f);
        EXPECT_EQ(platform::SceneManager::activeSceneName(), "Menu");
    }
}

// Saved records the load refuses (here a world without its capital, which holds no scenario) show no outcome, and
// the scene goes back to the menu instead of waiting for one.
TEST_F(FinalScenarioTest, SavedRecordsThatCannotBeReadLeadBackToTheMenu)
{
    record.capital.reset();
    battle.result = BattleData::Result::Victory;
    battle.targetType = BattleData::TargetType::Morthane;
    data.player.score = 70;
    adventure::Scenario::SetHighscores({5});
    platform::LogCapture log;
    // The same lack of a capital is tolerated in a holder in memory, but here the record must pass
    // through the saved texts, where loading rejects it.
    Start(false, true);
    for (int i = 0; i < 20 && platform::SceneManager::activeSceneName() != "Menu"; ++i)
        platform::Engine::Step(0.05f);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(log.Contains("scenario.0.data: capital: the world has no capital"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(adventure::Scenario::highscores(), std::vector<int32_t>{5}) << "no outcome, no entry";
}

// Calls the handler itself after a defeat, without the button, and waits for the menu to become
// the active scene.
TEST_F(FinalScenarioTest, DoneLeadsBackToTheMenu)
{
    battle.result = BattleData::Result::Defeat;
    Start();
    final->OnQuit();
    for (int i = 0; i < 20 && platform::SceneManager::activeSceneName() != "Menu"; ++i)
        platform::Engine::Step(0.05f);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Menu");
}

} // namespace
