// The screenshot tour: the game's screens from the menu to the final screen in the real window, in each language,
// reached as a player reaches them (scene loads, presses on the buttons where they are drawn, a walk into a town).
// Every picture is kept as a PNG for a person to look at, and checked for what its scene's own data says should be
// where: the fog where the world record says the hero has not been and grass (or sea) where it has, the bar's
// buttons drawn, each squad's side colour on its plate, the captions in ink, and every text on the screen in the
// language chosen, neither a tag nor the English words in its place. The looks checked in ScreenLookChecks: no
// decoration over a text, no hint over an open screen, no spark over the final panel, open sea round the start
// screen's hero, captions clear of their frames, each kind of victory named, and a long-tapped gang's details bubble
// with its slots clear of its other pieces, inside the map's view.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adventure/FinalScenario.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "adventure/Town.h"
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "battle/BattleScenario.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "battle/SquadLabel.h"
#include "content/BattleScene.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "platform/sdl/GameWindow.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/content/gl/BattlePictureChecks.h"
#include "tests/content/gl/ScreenLookChecks.h"
#include "tests/content/gl/TourWorldView.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UIManager.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/WorldMap.h"

using namespace platform;

namespace {

// The window of the tour: a common desktop size, larger than the game's default.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const Color32 kInk = testing_support::Rgb(245, 235, 204);
const Color32 kFog = testing_support::Rgb(38, 46, 62);

// Where the pictures go: the folder the environment names, else build/screenshots at the repository's root.
std::filesystem::path PictureFolder()
{
    if (const char* dir = std::getenv("TOUR_SCREENSHOTS"); dir && *dir)
        return dir;
    return TOUR_SCREENSHOTS;
}

bool HasCyrillic(const std::string& text)
{
    // In UTF-8 the basic Cyrillic letters lead with 0xD0 or 0xD1.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0xD0 || b == 0xD1;
    });
}

bool HasLatinLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

class ScreenshotTourTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window.reset();
        WindowSettings settings;
        settings.hidden = true;
        settings.width = kWidth;
        settings.height = kHeight;
        window = GameWindow::Open(settings);
        ASSERT_TRUE(window) << "no window of " << kWidth << "x" << kHeight;
        window->KeepFramesAsPictures(true);
        testing_support::KeepGraphicsDriverLoaded();
        ASSERT_TRUE(gamedata::RulesTables::Load());
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        content::RegisterScenes();
        std::filesystem::create_directories(PictureFolder());
    }
    void TearDown() override
    {
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    void Settle(int frames = 30)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Frames of 50 ms of game time: the walks and the computer's turns play out in fewer pictures to draw.
    void Fast()
    {
        window->PumpEvents();
        Engine::Step(0.05f);
    }
    template <class Done> bool Until(Done done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Frame();
        return done();
    }
    template <class Done> bool FastUntil(Done done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Fast();
        return done();
    }

    // A quick click where the interface camera shows the button, as the mouse gives it.
    void Click(Vector2 at)
    {
        InputInjection::MouseDown(0, at);
        Frame();
        InputInjection::MouseUp(0, at);
        Frame();
        Frame();
    }
    static Vector2 OnScreen(Camera* camera, Vector3 world)
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    // The button of that name the player can press now, found as the scripted player finds it.
    std::optional<Vector2> Shown(const std::string& name, const std::string& parent = "") const
    {
        for (const testing_support::ShownButton& b : testing_support::ShownButtons())
            if (b.name == name && (parent.empty() || b.parent == parent))
                return b.screen;
        return std::nullopt;
    }
    bool Press(const std::string& name, const std::string& parent = "")
    {
        const std::optional<Vector2> at = Shown(name, parent);
        if (at)
            Click(*at);
        return at.has_value();
    }

    // The picture, kept in the tour's folder under its number and name.
    Image Keep(int number, const std::string& name)
    {
        Image frame = Picture();
        char file[96];
        std::snprintf(file, sizeof file, "tour-%s-%02d-%s.png", code.c_str(), number, name.c_str());
        const std::filesystem::path path = PictureFolder() / file;
        EXPECT_TRUE(frame.WritePng(path.string())) << path;
        std::printf("tour picture: %s (%.1f s)\n", path.string().c_str(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        EXPECT_GT(Colours(frame), 40u) << name << ": the picture is blank";
        return frame;
    }

    // Distinct colours over the picture, each channel to 5 bits: a blank or one-colour frame has a handful.
    static size_t Colours(const Image& frame)
    {
        std::set<uint32_t> seen;
        for (int y = 0; y < frame.height; y += 3)
            for (int x = 0; x < frame.width; x += 3) {
                const Color32 c = frame.At(x, y);
                seen.insert((uint32_t{c.r} >> 3 << 10) | (uint32_t{c.g} >> 3 << 5) | (uint32_t{c.b} >> 3));
            }
        return seen.size();
    }

    // A box of window pixels (from the bottom-left).
    struct Box
    {
        int x0, y0, x1, y1;
    };
    static Box Around(Vector2 at, int halfWidth, int halfHeight)
    {
        return {static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight};
    }
    // Where a text is drawn: its mesh's bounds through the interface camera.
    static Box Drawn(ui::UIText* text)
    {
        auto* mesh = text->node()->GetComponent<TextMesh>();
        Camera* camera = ui::UIManager::current()->uiCamera.get();
        const Vector3 lo = camera->WorldToScreenPoint(mesh->bounds().min());
        const Vector3 hi = camera->WorldToScreenPoint(mesh->bounds().max());
        return {static_cast<int>(std::min(lo.x, hi.x)) - 2, static_cast<int>(std::min(lo.y, hi.y)) - 2,
                static_cast<int>(std::max(lo.x, hi.x)) + 2, static_cast<int>(std::max(lo.y, hi.y)) + 2};
    }
    template <class Fits> static int Count(const Image& frame, const Box& box, Fits fits)
    {
        int found = 0;
        for (int y = std::max(0, box.y0); y <= std::min(frame.height - 1, box.y1); ++y)
            for (int x = std::max(0, box.x0); x <= std::min(frame.width - 1, box.x1); ++x)
                found += fits(frame.At(x, y)) ? 1 : 0;
        return found;
    }
    static int Count(const Image& frame, const Box& box, Color32 colour, int tolerance = 40)
    {
        return Count(frame, box, [&](Color32 c) { return testing_support::Near(c, colour, tolerance); });
    }
    static Color32 Bytes(Color c)
    {
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), 255};
    }
    // The text is drawn in its own colour where its mesh lies.
    void ExpectInk(const Image& frame, ui::UIText* text, const std::string& what)
    {
        ASSERT_NE(text, nullptr) << what;
        EXPECT_GT(Count(frame, Drawn(text), Bytes(text->color())), 10)
            << what << " (" << text->text() << ") is not drawn";
    }
    // The caption under a button.
    static ui::UIText* CaptionOf(ui::UIElement* button)
    {
        std::vector<Node*> open{button->node()};
        while (!open.empty()) {
            Node* n = open.back();
            open.pop_back();
            if (auto* text = n->GetComponent<ui::UIText>())
                return text;
            for (int i = 0; i < n->childCount(); ++i)
                open.push_back(n->child(i));
        }
        return nullptr;
    }

    // The text the table has for the tag in that language; empty when it has none.
    static std::string TextIn(const std::string& tag, int language)
    {
        const foundation::Localizator* texts = foundation::Localizator::Find();
        if (!texts || !texts->data)
            return {};
        for (const auto& category : texts->data->categories)
            for (const auto& field : category.fields)
                if (field.tag == tag)
                    return static_cast<size_t>(language) < field.values.size() ? field.values[language] : std::string();
        return {};
    }

    // A text the picture shows in the language of the tour: its words are in that script.
    void ExpectLocalised(ui::UIText* text, const std::string& what)
    {
        ASSERT_NE(text, nullptr) << what;
        const std::string shown = text->text();
        ASSERT_FALSE(shown.empty()) << what;
        if (language == 1) {
            EXPECT_TRUE(HasCyrillic(shown)) << what << " reads \"" << shown << "\", not Russian";
            EXPECT_FALSE(HasLatinLetter(shown)) << what << " reads \"" << shown << "\"";
        } else {
            EXPECT_FALSE(HasCyrillic(shown)) << what << " reads \"" << shown << "\", not English";
        }
    }

    // Every text now on the screen: none is a tag shown in place of its text, and in Russian none is a text of the
    // English column that has a Russian one of its own.
    void ExpectNoStrayTexts(const std::string& picture, bool someText = true)
    {
        const foundation::Localizator* texts = foundation::Localizator::Find();
        ASSERT_NE(texts, nullptr);
        ASSERT_EQ(texts->language(), language) << picture;
        std::set<std::string> tags;
        std::set<std::string> english;
        for (const auto& category : texts->data->categories)
            for (const auto& field : category.fields) {
                const std::string own = static_cast<size_t>(language) < field.values.size()
                                            ? field.values[static_cast<size_t>(language)]
                                            : std::string();
                if (!own.empty() && own != field.tag)
                    tags.insert(field.tag);
                if (language == 1 && !field.values.empty() && !own.empty() && own != field.values[0])
                    english.insert(field.values[0]);
            }
        int seen = 0;
        for (ui::UIText* text : FindAll<ui::UIText>()) {
            if (!text->node()->activeInHierarchy() || !text->show() || text->alpha() <= 0.05f)
                continue;
            const std::string shown = text->text();
            if (shown.empty())
                continue;
            ++seen;
            EXPECT_FALSE(tags.count(shown)) << picture << ": the tag \"" << shown
                                            << "\" is shown in place of its text (" << text->node()->name() << ")";
            EXPECT_FALSE(english.count(shown))
                << picture << ": \"" << shown << "\" is shown in English (" << text->node()->name() << ")";
        }
        if (someText) {
            EXPECT_GT(seen, 0) << picture << ": no text at all";
        }
    }

    // Walks the hero into the map element that find() gives, until arrived() holds. A gang that catches the hero on
    // the way draws it into a fight the tour did not come for: that fight is surrendered, the creatures it cost are
    // given back, and the walk starts again from where the lost fight leaves the hero, the element found again in the
    // world loaded anew.
    template <class Find, class Arrived> void WalkInto(Find find, Arrived arrived)
    {
        const gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
        ASSERT_NE(records, nullptr);
        const gamedata::ScenarioData::Player before = records->scenarioData.player;
        std::string name = "the element";
        int frames = 0;
        for (int trip = 0; trip < 3 && !arrived(); ++trip) {
            if (trip > 0) {
                std::printf("on the way to %s a fight, surrendered\n", name.c_str());
                LeaveFight(before);
                if (HasFatalFailure())
                    return;
            }
            gamedata::InteractiveElement* into = find();
            ASSERT_NE(into, nullptr) << "the world holds no " << name;
            name = into->node()->name();
            frames += WalkTowards(into, arrived);
            if (SceneManager::activeSceneName() != "Battle")
                break;
        }
        std::printf("walk into %s: %d frames\n", name.c_str(), frames);
        ASSERT_TRUE(arrived()) << "the walk into " << name << " did not end there; the scene is "
                               << SceneManager::activeSceneName();
    }

    // One walk as a player makes it: a tap shows the path, a second tap on the same point confirms it. While the
    // element is in the fog, the taps go to the uncovered ground nearest it, and the walk goes on from where the hero
    // then stands, until arrived() holds or the world is left. The frames walked.
    template <class Arrived> int WalkTowards(gamedata::InteractiveElement* into, Arrived arrived)
    {
        const Ref<gamedata::InteractiveElement> element(into);
        const Ref<adventure::Hero> hero(FindFirst<adventure::Hero>());
        const Ref<worldmap::PathRenderer> markers(FindFirst<worldmap::PathRenderer>());
        const Ref<worldmap::WorldMap> map(worldmap::WorldMap::Find());
        EXPECT_TRUE(hero && markers && map);
        // A fight takes the hero out of the world: the walk's end, or a gang that caught it on the way.
        const auto over = [&] { return arrived() || !element || !hero || !markers || !map; };
        const auto settle = [&](int count) {
            for (int i = 0; i < count && !over(); ++i)
                Frame();
            return over();
        };
        int frames = 0;
        for (int walk = 0; walk < 16 && !over(); ++walk) {
            Vector3 target = element->center();
            if (!map->CheckFogVisibility(element->interactPoint())) {
                const worldgen::WorldMapData& record = map->data();
                float best = -1.0f;
                for (int32_t y = 0; y < record.height; ++y)
                    for (int32_t x = 0; x < record.width; ++x) {
                        const Vector3 at = map->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true);
                        const float d = glm::length(at - element->interactPoint());
                        if (map->CheckFogVisibility(worldmap::WorldMap::Point{x, y}) &&
                            map->CheckPoint(at, hero->movementType()) && (best < 0.0f || d < best)) {
                            best = d;
                            target = at;
                        }
                    }
            }
            // The camera is moved there as a drag of the map would.
            worldmap::DynamicCamera::Find()->MoveTo(target, false);
            if (settle(5))
                break;
            const Vector2 tap = OnScreen(Camera::main(), target);
            Click(tap);
            if (settle(5))
                break;
            if (markers->activePoints().empty())
                continue;
            Click(tap);
            if (over())
                break;
            Vector3 last = hero->position();
            for (int still = 0, i = 0; i < 2000 && still < 45 && !settle(1); ++i, ++frames) {
                still = hero->position() == last ? still + 1 : 0;
                last = hero->position();
            }
        }
        return frames;
    }

    // The element of that class nearest the hero, in the world shown now.
    template <class T> static T* NearestToHero(bool seen = false)
    {
        adventure::Hero* hero = FindFirst<adventure::Hero>();
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        T* found = nullptr;
        const auto distance = [hero](T* each) { return glm::length(each->position() - hero->position()); };
        for (T* each : hero ? FindAll<T>() : std::vector<T*>{})
            if ((!seen || (map && map->CheckFogVisibility(each->position()))) &&
                (!found || distance(each) < distance(found)))
                found = each;
        return found;
    }
    // The nearest the player can see: out of the fog.
    template <class T> static T* NearestSeenByHero() { return NearestToHero<T>(true); }
    // The HUD of the world now shown; none while another scene is.
    static interfaces::HUD* Hud()
    {
        return SceneManager::activeSceneName() == "World" ? FindFirst<interfaces::HUD>() : nullptr;
    }
    // Until the world shows its HUD with the bar's buttons, the messages it greets the hero with closed.
    bool UntilHud(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            interfaces::HUD* hud = Hud();
            if (hud && hud->show() && Shown("Hero"))
                return true;
            if (hud && Shown("Ok"))
                Press("Ok");
            else
                Frame();
        }
        return false;
    }

    void Tour();
    void LeaveFight(const gamedata::ScenarioData::Player& before);
    void Battle();
    // The tour's checks of the screens' looks (tests/content/gl/ScreenLookChecks.h), each where its picture is.
    void ArmHint(interfaces::HUD* hud);
    void ExpectScreenLooks(interfaces::HUD* hud, ui::UIController& open);
    void HeroEquipTab(interfaces::HUD* hud);
    void SettleUnderFireworks(interfaces::FinalScreen* final, int frames);
    void ExpectVictoryKind(const Image& frame, interfaces::FinalScreen* final, int kind);
    void CapitalVictory(interfaces::FinalScreen* final);
    void DetailsBubble(interfaces::HUD* hud, gamedata::InteractiveElement* element, const std::string& name);
    void TreasureMapPictures(interfaces::HUD* hud);
    Image TreasureMapPicture(interfaces::HUD* hud, const std::string& name);
    // The generated world of the tour: a town and a gang lie within a few walks of the capital.
    static constexpr uint64_t kWorldSeed = 5;

    int language = 0;
    std::string code = "en";
    const std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
};

void ScreenshotTourTest::Tour()
{
    Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
    // The first steps' guide and the battle's one-time dialog have been seen: the screens show as they are.
    adventure::Tutorial::SetCompleted(1);
    Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    Random::Seed(7);

    // 1. The main menu.
    SceneManager::LoadScene("Menu");
    Settle(10);
    auto* menu = FindFirst<screens::MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Until([&] { return menu->show() && Shown("NewGame"); }, 300));
    Settle(20);
    {
        const Image frame = Keep(1, "menu");
        ui::UIText* caption = CaptionOf(menu->newGameButton.get());
        ExpectLocalised(caption, "New game");
        ExpectInk(frame, caption, "New game");
        ExpectNoStrayTexts("menu");
    }

    // 2. The start screen: the hero, the difficulty and Start.
    ASSERT_TRUE(Press("NewGame"));
    screens::StartScreen* start = menu->startScreen.get();
    ASSERT_TRUE(Until([&] { return start->show() && Shown("Start"); }, 300));
    Settle(20);
    {
        const Image frame = Keep(2, "start");
        ui::UIText* caption = CaptionOf(start->startButton.get());
        ExpectLocalised(caption, "Start");
        ExpectInk(frame, caption, "Start");
        ExpectNoStrayTexts("start");
        EXPECT_EQ(tour_checks::NotSeaRoundTheHero(frame, *start, *ui::UIManager::current()->uiCamera), 0)
            << "the backdrop round the hero shows something other than open sea";
    }

    // 3. Start generates the world behind the loading screen; the small template keeps the tour short.
    ASSERT_TRUE(Press("Start"));
    bool trimmed = false;
    content::WorldDemo* demo = nullptr;
    for (int i = 0; i < 20000 && !(demo && demo->ready()); ++i) {
        Frame();
        if (!trimmed && SceneManager::activeSceneName() == "World")
            if (worldmap::WorldMap* map = worldmap::WorldMap::Find()) {
                std::erase_if(map->mapTemplates, [](const Ref<worldgen::MapTemplate>& t) {
                    return t->node()->name() != "Map Template small";
                });
                map->generator->seed = kWorldSeed;
                trimmed = true;
            }
        demo = FindFirst<content::WorldDemo>();
    }
    ASSERT_TRUE(demo && demo->ready()) << "the world never became playable";
    auto* hud = FindFirst<interfaces::HUD>();
    ASSERT_NE(hud, nullptr);
    // The capital's message greets a new game with the way to win; its Ok leaves the map and the HUD.
    if (Until([&] { return hud->capitalScreen->show() && Shown("Ok"); }, 200)) {
        Settle(20);
        const Image frame = Keep(3, "quest");
        ExpectLocalised(hud->capitalScreen->dialogText.get(), "the opening quest");
        ExpectInk(frame, hud->capitalScreen->dialogText.get(), "the opening quest");
        ExpectNoStrayTexts("quest");
        ASSERT_TRUE(Press("Ok"));
    }
    ASSERT_TRUE(Until([&] { return hud->show() && Shown("Hero"); }, 300));
    Settle(30);
    {
        const Image frame = Keep(3, "world");
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        Camera* camera = Camera::main();
        const worldgen::WorldMapData& record = map->data();
        // Cells whose 3x3 block is of that tile and, all of it, uncovered or fogged; in the map's part of the view.
        // kAnyLand stands for every tile but sea and reef: the fog hides forest and roads as it hides grass.
        constexpr uint8_t kAnyLand = 255;
        auto find = [&](uint8_t tile, bool visible) -> std::optional<Vector3> {
            const auto fits = [&](uint8_t t) {
                return tile == kAnyLand ? t != worldgen::WorldGenerator::WATER && t != worldgen::WorldGenerator::REEF
                                        : t == tile;
            };
            for (int32_t y = 1; y + 1 < record.height; ++y)
                for (int32_t x = 1; x + 1 < record.width; ++x) {
                    bool same = true;
                    for (int32_t dy = -1; dy <= 1 && same; ++dy)
                        for (int32_t dx = -1; dx <= 1 && same; ++dx)
                            same = fits(record.GetTile(x + dx, y + dy)) && record.GetCreep(x + dx, y + dy) == 0 &&
                                   (map->GetFog(x + dx, y + dy) == worldmap::FogOfWar::INVISIBLE) == visible;
                    const Vector3 centre(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                    const Vector2 s = OnScreen(camera, centre);
                    // Clear of the mini map (top-left) and the control bar (right).
                    if (same && s.x > 240.0f * kHeight / 640.0f && s.y > 8.0f &&
                        s.x < static_cast<float>(kWidth) - 260.0f * kHeight / 640.0f && s.y < kHeight - 8.0f)
                        return centre;
                }
            return std::nullopt;
        };
        const std::optional<Vector3> fogged = find(kAnyLand, false);
        const std::optional<Vector3> foggedSea = find(worldgen::WorldGenerator::WATER, false);
        ASSERT_TRUE(fogged || foggedSea) << "the view shows some of the fog";
        for (const auto& cell : {fogged, foggedSea}) {
            if (cell) {
                EXPECT_TRUE(testing_support::Near(testing_support::Seen(frame, *camera, *cell), kFog))
                    << "the fog over a cell the hero has not seen";
            }
        }
        const std::optional<Vector3> land = find(worldgen::WorldGenerator::GROUND, true);
        ASSERT_TRUE(land) << "the ground round the hero is uncovered";
        const Color32 grass = testing_support::Seen(frame, *camera, *land);
        EXPECT_TRUE(grass.g > grass.r + 20 && grass.g > grass.b + 40) << "grass on uncovered ground";
        if (const std::optional<Vector3> sea = find(worldgen::WorldGenerator::WATER, true)) {
            const Color32 c = testing_support::Seen(frame, *camera, *sea);
            EXPECT_TRUE(c.b > c.r + 60 && c.b > c.g + 20) << "the sea where the record has uncovered water";
        }
        // The HUD: the bar's buttons are drawn, none of them the fog's colour, and the gold in gold.
        Camera* ui = ui::UIManager::current()->uiCamera.get();
        const interfaces::ControlBar& bar = *hud->controlBar;
        for (ui::UIButton* b : {bar.heroButton.get(), bar.findButton.get(), bar.worldMapButton.get(),
                                bar.menuButton.get(), bar.dateButton.get()}) {
            ASSERT_NE(b, nullptr);
            const Box box = Around(OnScreen(ui, b->position()), 16, 16);
            EXPECT_LT(Count(frame, box, kFog, 6), 33 * 33 / 2) << b->node()->name() << " is not drawn";
        }
        ExpectNoStrayTexts("world");
        const std::vector<std::string> overText = tour_checks::DecorationOverText(*hud->controlBar, *ui);
        EXPECT_TRUE(overText.empty()) << tour_checks::Lines(overText);
        tour::ExpectTheWorldReadsRoundTheHero(frame);
    }
    ArmHint(hud);

    // 4. The hero sheet from the bar's Hero button.
    ASSERT_TRUE(Press("Hero"));
    ASSERT_TRUE(Until([&] { return hud->heroScreen->show(); }, 200)) << "the hero sheet did not open";
    Settle(30);
    {
        const Image frame = Keep(4, "hero");
        ExpectLocalised(hud->heroScreen->headerText.get(), "the hero sheet's header");
        ExpectInk(frame, hud->heroScreen->headerText.get(), "the hero sheet's header");
        ExpectNoStrayTexts("hero");
        ExpectScreenLooks(hud, *hud->heroScreen);
    }
    HeroEquipTab(hud);
    ASSERT_TRUE(Press("Close"));
    ASSERT_TRUE(Until([&] { return !hud->heroScreen->show() && hud->show(); }, 200));
    Settle(20);
    ExpectInk(Picture(), hud->messageView->textView.get(), "the hint, back over the map with the HUD");
    TreasureMapPictures(hud);

    // 5. A town: the nearest one to the hero, walked into. A starting army meets a gang's leader and his spells:
    // made larger, it lives to be pictured mid-fight, and the gangs that weigh it let it pass on the way to the town.
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    ASSERT_NE(records, nullptr);
    for (gamedata::Squad& squad : records->scenarioData.player.squads)
        squad.amount *= 40;
    adventure::Town* town = NearestToHero<adventure::Town>();
    ASSERT_NE(town, nullptr) << "the world has a town";
    // After a fight on the way the world is loaded anew: the same town, by its name.
    const std::string townName = town->node()->name();
    const auto townNamed = [townName]() -> gamedata::InteractiveElement* {
        for (adventure::Town* each : FindAll<adventure::Town>())
            if (each->node()->name() == townName)
                return each;
        return nullptr;
    };
    WalkInto(townNamed, [] {
        interfaces::HUD* shown = Hud();
        return shown && shown->townScreen->show();
    });
    hud = Hud();
    ASSERT_TRUE(hud && hud->townScreen->show()) << "the town's screen did not open";
    Settle(30);
    {
        const Image frame = Keep(5, "town");
        // The header is the town's name, which has its own spelling in each language.
        ExpectLocalised(hud->townScreen->headerText.get(), "the town's name");
        ExpectInk(frame, hud->townScreen->headerText.get(), "the town's name");
        ASSERT_FALSE(hud->townScreen->tabsButtons.empty());
        ui::UIText* news = CaptionOf(hud->townScreen->tabsButtons[0].get());
        ExpectLocalised(news, "the town's first tab");
        ExpectInk(frame, news, "the town's first tab");
        ExpectNoStrayTexts("town");
        ExpectScreenLooks(hud, *hud->townScreen);
    }
    Click(OnScreen(ui::UIManager::current()->uiCamera.get(), hud->townScreen->closeButton->position()));
    ASSERT_TRUE(Until([&] { return !hud->townScreen->show() && hud->show(); }, 200));
    Settle(10);

    // 6. A fight: the nearest gang, walked into, draws the hero into a battle.
    ASSERT_NE(NearestSeenByHero<adventure::Gang>(), nullptr) << "the hero sees a gang";
    DetailsBubble(Hud(), NearestSeenByHero<adventure::Gang>(), "gang");
    WalkInto([] { return NearestToHero<adventure::Gang>(); },
             [] { return SceneManager::activeSceneName() == "Battle"; });
    Battle();
}

void ScreenshotTourTest::Battle()
{
    // The battle against the gang, pictured on the player's second turn with the command bar up.
    ASSERT_TRUE(Until([] { return FindFirst<battle::PlayerBattleController>() != nullptr; }, 2000));
    auto* player = FindFirst<battle::PlayerBattleController>();
    auto* scenario = FindFirst<battle::BattleScenario>();
    auto* command = ui::UIController::Find<interfaces::PlayerBattleScreen>();
    auto* statistics = ui::UIController::Find<interfaces::StatisticsScreen>();
    ASSERT_TRUE(player && scenario && command && statistics);
    const auto playersTurn = [&] {
        battle::SquadController* s = player->activeSquad();
        const bool ready = s && s->state() == battle::SquadController::State::Active && command->show();
        return ready || scenario->finished();
    };
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    {
        ASSERT_TRUE(FastUntil(playersTurn, 1000)) << "the player's side never had a turn";
        Settle(20);
        ASSERT_FALSE(scenario->finished());
        // A press on the nearest enemy squad: the active squad goes for it.
        const Vector2 from = OnScreen(Camera::main(), player->activeSquad()->position());
        std::optional<Vector2> nearest;
        for (battle::SquadController* squad : FindAll<battle::SquadController>()) {
            if (squad->destroyed() || squad->commander() == static_cast<battle::SquadOwner*>(player))
                continue;
            const Vector2 at = OnScreen(Camera::main(), squad->position());
            if (!nearest || glm::length(at - from) < glm::length(*nearest - from))
                nearest = at;
        }
        ASSERT_TRUE(nearest);
        Click(*nearest);
        Settle(10);
    }
    ASSERT_TRUE(FastUntil(playersTurn, 1000));
    ASSERT_FALSE(scenario->finished()) << "the fight is over before its picture";
    Settle(30);
    {
        const Image frame = Keep(6, "battle");
        // The bar's buttons stand out from the field beside them.
        for (ui::UIButton* button :
             {command->defenceButton.get(), command->magicButton.get(), command->surrenderButton.get()}) {
            const Vector2 at = OnScreen(ui, button->position());
            const Color32 field = frame.At(static_cast<int>(at.x) + 200, static_cast<int>(at.y));
            EXPECT_GT(41 * 41 - Count(frame, Around(at, 20, 20), field, 24), 100)
                << button->node()->name() << " is not drawn";
        }
        // Each squad's plate in its side's colour: the player's blue, the enemy's red. The field's scenery may stand
        // in front of one (a rock before a plate at the field's edge), so most plates of each side must show it.
        int plates[2] = {0, 0};
        int tintedPlates[2] = {0, 0};
        for (battle::SquadLabel* label : FindAll<battle::SquadLabel>()) {
            if (!label->node()->activeInHierarchy())
                continue;
            for (size_t side = 0; side < label->themes.size() && side < 2; ++side) {
                const battle::SquadLabel::Theme& theme = label->themes[side];
                if (!theme.enabled())
                    continue;
                ++plates[side];
                const Vector2 at = OnScreen(Camera::main(), theme.renderer->node()->position());
                // The plate's rim carries the side's tint most plainly.
                const int tinted = Count(frame, Around(at, 30, 14), [side](Color32 c) {
                    return side == 0 ? c.b > c.r + 40 && c.b > c.g + 10 : c.r > c.b + 40 && c.r > c.g + 30;
                });
                if (tinted > 5)
                    ++tintedPlates[side];
                else
                    std::printf("%s plate at %.0f, %.0f shows no tint\n", side == 0 ? "a player's" : "an enemy's", at.x,
                                at.y);
            }
        }
        for (int side : {0, 1}) {
            SCOPED_TRACE(side == 0 ? "the player's plates" : "the enemy's plates");
            EXPECT_GE(plates[side], 1) << "the side's squads are on the field";
            EXPECT_GE(tintedPlates[side], 1);
            EXPECT_GE(tintedPlates[side] * 2, plates[side]) << "most plates show their side's colour";
        }
        // The field's words are numbers on the plates and the bar's buttons are pictures: no text need be shown.
        ExpectNoStrayTexts("battle", false);
        battle_pictures::ExpectReadableBattle("battle", *command);
    }

    // 7. Surrender, Yes, and the statistics of the lost battle.
    Click(OnScreen(ui, command->surrenderButton->position()));
    ASSERT_TRUE(Until([&] { return command->surrenderScreen->show(); }, 200)) << "the surrender question";
    Settle(20);
    Click(OnScreen(ui, command->surrenderScreen->confirmButton->position()));
    ASSERT_TRUE(FastUntil([&] { return statistics->show(); }, 300)) << "no statistics after the battle";
    Settle(40);
    {
        const Image frame = Keep(7, "statistics");
        ExpectLocalised(statistics->headerLabel.get(), "the statistics' header");
        ExpectInk(frame, statistics->headerLabel.get(), "the statistics' header");
        ExpectLocalised(CaptionOf(statistics->doneButton.get()), "the statistics' Ok");
        ExpectNoStrayTexts("statistics");
    }

    // 8. The final screen: the battle was the last one of the final act, so Ok goes back through the world's load to
    // the final scene, with a ladder for the score to take a place on.
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    ASSERT_NE(records, nullptr);
    records->scenarioData.phase = gamedata::ScenarioData::Phase::Final;
    records->battleData.targetType = gamedata::BattleData::TargetType::Morthane;
    records->battleData.result = gamedata::BattleData::Result::Victory;
    records->scenarioData.player.score = 300;
    adventure::Scenario::SetHighscores({500, 200, 100});
    Click(OnScreen(ui, statistics->doneButton->position()));
    interfaces::FinalScreen* final = nullptr;
    ASSERT_TRUE(FastUntil(
        [&] {
            final = SceneManager::activeSceneName() == "Final" ? FindFirst<interfaces::FinalScreen>() : nullptr;
            return final && final->show();
        },
        1000))
        << "the final screen never showed; the scene is " << SceneManager::activeSceneName();
    SettleUnderFireworks(final, 150);
    {
        const Image frame = Keep(8, "final");
        ExpectLocalised(final->victoryTitle.get(), "the final title");
        ExpectInk(frame, final->victoryTitle.get(), "the final title");
        ExpectLocalised(CaptionOf(final->doneButton.get()), "the final screen's Done");
        ExpectInk(frame, CaptionOf(final->doneButton.get()), "the final screen's Done");
        ExpectNoStrayTexts("final");
        ExpectVictoryKind(frame, final, adventure::FinalScenario::GOOD_TYPE);
    }
    CapitalVictory(final);
}

// A fight the tour did not come for, surrendered on the player's first turn; the lost fight's statistics lead back
// to the world, where the hero stands at the capital with the army it had before.
void ScreenshotTourTest::LeaveFight(const gamedata::ScenarioData::Player& before)
{
    // Everything here is looked up afresh each frame: the battle scene comes, and goes again.
    const auto command = [] { return ui::UIController::Find<interfaces::PlayerBattleScreen>(); };
    const auto playersTurn = [&] {
        auto* player = FindFirst<battle::PlayerBattleController>();
        battle::SquadController* squad = player ? player->activeSquad() : nullptr;
        interfaces::PlayerBattleScreen* bar = command();
        return squad && squad->state() == battle::SquadController::State::Active && bar && bar->show();
    };
    ASSERT_TRUE(FastUntil(playersTurn, 3000)) << "the fight on the way never gave the player a turn";
    Settle(10);
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    Click(OnScreen(ui, command()->surrenderButton->position()));
    ASSERT_TRUE(Until([&] { return command()->surrenderScreen->show(); }, 200)) << "the surrender question";
    Settle(20);
    Click(OnScreen(ui, command()->surrenderScreen->confirmButton->position()));
    const auto statistics = [] { return ui::UIController::Find<interfaces::StatisticsScreen>(); };
    ASSERT_TRUE(FastUntil([&] { return statistics() && statistics()->show(); }, 300)) << "no statistics";
    Settle(20);
    Click(OnScreen(ui, statistics()->doneButton->position()));
    ASSERT_TRUE(FastUntil([] { return Hud() != nullptr; }, 2000)) << "the world never came back after the fight";
    ASSERT_TRUE(UntilHud(600)) << "the world's HUD never showed after the fight";
    // The ransom and the week a lost fight turns (its upkeep) cost the army creatures: they are given back, so that
    // the gangs that weigh the army still let it pass.
    gamedata::ScenarioResources::Find()->scenarioData.player.squads = before.squads;
    Settle(10);
}

// The first steps' guide, started again over the map: its hint must give way to every screen that opens and come
// back with the HUD.
void ScreenshotTourTest::ArmHint(interfaces::HUD* hud)
{
    adventure::Tutorial::SetCompleted(0);
    adventure::Tutorial::SetStage(0);
    ASSERT_TRUE(adventure::TutorialController::Start(FindFirst<adventure::PlayerController>()));
    ASSERT_TRUE(Until([&] { return !hud->messageView->hidden; }, 200)) << "the tutorial's hint never showed";
    Settle(10);
    ExpectInk(Picture(), hud->messageView->textView.get(), "the tutorial's hint over the map");
}

void ScreenshotTourTest::ExpectScreenLooks(interfaces::HUD* hud, ui::UIController& open)
{
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    const std::vector<std::string> hint = tour_checks::HintOverScreen(*hud, open, *ui);
    EXPECT_TRUE(hint.empty()) << "the hint covers " << open.node()->name() << tour_checks::Lines(hint);
    const std::vector<std::string> overText = tour_checks::DecorationOverText(*hud->controlBar, *ui);
    EXPECT_TRUE(overText.empty()) << tour_checks::Lines(overText);
}

// The hero sheet's Equip tab: the five slots' captions readable beside their frames.
void ScreenshotTourTest::HeroEquipTab(interfaces::HUD* hud)
{
    interfaces::HeroScreen* hero = hud->heroScreen.get();
    ASSERT_GE(hero->tabsButtons.size(), 2u);
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    Click(OnScreen(ui, hero->tabsButtons[1]->position()));
    ASSERT_TRUE(Until([&] { return hero->selectedTab() == 1; }, 60)) << "the Equip tab";
    Settle(20);
    const Image frame = Keep(4, "hero-equip");
    const std::vector<std::string> captions = tour_checks::CaptionsOnFrames(*hero, *ui);
    EXPECT_TRUE(captions.empty()) << tour_checks::Lines(captions);
    for (const auto& slot : hero->equipmentPanel->slots) {
        auto* look = dynamic_cast<ui::UIItemSlotButtonView*>(slot->view.get());
        ASSERT_NE(look, nullptr);
        ExpectLocalised(look->titleText.get(), "an equipment slot's caption");
        ExpectInk(frame, look->titleText.get(), "an equipment slot's caption");
    }
    ExpectNoStrayTexts("hero-equip");
    ExpectScreenLooks(hud, *hero);
    // Back to the first tab, which the sheet keeps for its next opening.
    Click(OnScreen(ui, hero->tabsButtons[0]->position()));
    Settle(10);
}

// A long tap on the element, pressed and held as a player does: its details bubble, pictured, reads cleanly inside
// the map's view, and the next touch only hides it.
void ScreenshotTourTest::DetailsBubble(interfaces::HUD* hud, gamedata::InteractiveElement* element,
                                       const std::string& name)
{
    worldmap::DynamicCamera::Find()->MoveTo(element->position(), false);
    Settle(5);
    ui::UIDetailsDialog* details = hud->detailsView.get();
    ASSERT_TRUE(details && details->hidden);
    const Vector2 at = OnScreen(Camera::main(), element->center());
    InputInjection::MouseDown(0, at);
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        Frame();
        InputInjection::MouseHeld(0, at);
        shown = !details->hidden;
    }
    InputInjection::MouseUp(0, at);
    ASSERT_TRUE(shown) << "a long tap on " << element->node()->name() << " shows no details";
    Settle(20);
    const Image frame = Keep(5, "details-" + name);
    ExpectLocalised(details->header.get(), "the bubble's title");
    ExpectInk(frame, details->header.get(), "the bubble's title");
    ExpectNoStrayTexts("details-" + name);
    const std::vector<std::string> layout =
        tour_checks::DetailsBubbleLayout(*hud, *ui::UIManager::current()->uiCamera, *Camera::main());
    EXPECT_TRUE(layout.empty()) << tour_checks::Lines(layout);
    Click(at);
    EXPECT_TRUE(details->hidden) << "the next touch hides the bubble";
}

// The treasure map screen from the bar's Map button, pictured and closed again.
Image ScreenshotTourTest::TreasureMapPicture(interfaces::HUD* hud, const std::string& name)
{
    interfaces::ArtifactMapScreen* screen = hud->artifactMapScreen.get();
    EXPECT_TRUE(Press("Map"));
    EXPECT_TRUE(Until([&] { return screen->show(); }, 200)) << "the treasure map did not open";
    Settle(30);
    Image frame = Keep(4, name);
    ExpectLocalised(screen->headerText.get(), "the treasure map's header");
    ExpectNoStrayTexts(name);
    EXPECT_TRUE(Press("Close"));
    EXPECT_TRUE(Until([&] { return !screen->show() && hud->show(); }, 200));
    Settle(10);
    return frame;
}

// The treasure map as the pieces come: nothing of it before the first, the quarters of the pieces found, and the
// mark on the dig spot only once it is whole. The pieces are given as a beaten knight's rewards leave them.
void ScreenshotTourTest::TreasureMapPictures(interfaces::HUD* hud)
{
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    auto* treasure = FindFirst<worldmap::TreasureMap>();
    ui::UIView* view = hud->artifactMapScreen->mapView.get();
    ASSERT_TRUE(records && treasure && view);
    std::vector<int32_t>& pieces = records->scenarioData.player.map;
    ASSERT_TRUE(pieces.empty()) << "a new game starts with no piece";
    const Image none = TreasureMapPicture(hud, "treasure-map-none");
    // The picture's quarters on the screen, one per piece: piece col + 2 row, row 0 at the bottom.
    auto* renderer = view->node()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    const Vector3 lo = ui->WorldToScreenPoint(renderer->bounds().min());
    const Vector3 hi = ui->WorldToScreenPoint(renderer->bounds().max());
    ASSERT_EQ(treasure->cols, 2);
    ASSERT_EQ(treasure->rows, 2);
    const auto quarter = [&](int32_t piece) {
        const float w = (hi.x - lo.x) / 2.0f;
        const float h = (hi.y - lo.y) / 2.0f;
        const float x = lo.x + w * static_cast<float>(piece % 2);
        const float y = lo.y + h * static_cast<float>(piece / 2);
        // Inside the quarter, clear of the sheet's torn edge and of the other quarters.
        return Box{static_cast<int>(x + w * 0.2f), static_cast<int>(y + h * 0.2f), static_cast<int>(x + w * 0.8f),
                   static_cast<int>(y + h * 0.8f)};
    };
    const auto changed = [&](const Image& frame, const Box& box) {
        int count = 0;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                count += testing_support::Near(frame.At(x, y), none.At(x, y), 12) ? 0 : 1;
        return count;
    };
    const auto area = [](const Box& box) { return (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1); };

    pieces = {0, 3};
    treasure->UpdateTreasureMap(pieces);
    const Image two = TreasureMapPicture(hud, "treasure-map-two");
    for (int32_t piece = 0; piece < 4; ++piece) {
        const bool found = piece == 0 || piece == 3;
        const int shown = changed(two, quarter(piece));
        if (found) {
            EXPECT_GT(shown, area(quarter(piece)) / 2) << "piece " << piece << " was found but is not shown";
        } else {
            EXPECT_EQ(shown, 0) << "piece " << piece << " is shown before it was found";
        }
    }
    // No mark before the map is whole: no red at the picture's middle.
    const Vector2 middle((lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f);
    const auto red = [](Color32 c) { return c.r > 150 && c.g < 70 && c.b < 70; };
    EXPECT_EQ(Count(two, Around(middle, 20, 20), red), 0) << "the dig spot is marked before the map is whole";

    pieces = {0, 1, 2, 3};
    treasure->UpdateTreasureMap(pieces);
    const Image whole = TreasureMapPicture(hud, "treasure-map-whole");
    EXPECT_GT(Count(whole, Around(middle, 20, 20), red), 100) << "the whole map marks no dig spot at its middle";
}

// Frames while the fireworks fly, none of whose sparks may cover the panel.
void ScreenshotTourTest::SettleUnderFireworks(interfaces::FinalScreen* final, int frames)
{
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    std::vector<std::string> covering;
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (covering.empty())
            covering = tour_checks::SparksOverPanel(*final, *ui);
    }
    EXPECT_TRUE(covering.empty()) << tour_checks::Lines(covering);
}

void ScreenshotTourTest::ExpectVictoryKind(const Image& frame, interfaces::FinalScreen* final, int kind)
{
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    const std::vector<std::string> shown = tour_checks::VictoryKindShown(*final, kind, *ui);
    EXPECT_TRUE(shown.empty()) << tour_checks::Lines(shown);
    ASSERT_LT(static_cast<size_t>(kind), final->victoryTypeTexts.size());
    ui::UIText* line = final->victoryTypeTexts[static_cast<size_t>(kind)].get();
    ExpectLocalised(line, "the kind of victory");
    ExpectInk(frame, line, "the kind of victory");
}

// The other kind of victory: the capital stormed with the villain's army. Done goes back to the menu; the final
// scene is loaded again on the same records, now those of a battle for the capital.
void ScreenshotTourTest::CapitalVictory(interfaces::FinalScreen* final)
{
    Click(OnScreen(ui::UIManager::current()->uiCamera.get(), final->doneButton->position()));
    ASSERT_TRUE(FastUntil([] { return SceneManager::activeSceneName() == "Menu"; }, 600)) << "Done leads to the menu";
    Settle(10);
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    ASSERT_NE(records, nullptr);
    records->scenarioData.phase = gamedata::ScenarioData::Phase::Final;
    records->battleData.targetType = gamedata::BattleData::TargetType::Capital;
    records->battleData.result = gamedata::BattleData::Result::Victory;
    SceneManager::LoadScene("Final");
    interfaces::FinalScreen* capital = nullptr;
    ASSERT_TRUE(FastUntil(
        [&] {
            capital = SceneManager::activeSceneName() == "Final" ? FindFirst<interfaces::FinalScreen>() : nullptr;
            return capital && capital->show();
        },
        1000))
        << "the final screen of the capital never showed";
    SettleUnderFireworks(capital, 150);
    const Image frame = Keep(8, "final-capital");
    ExpectLocalised(capital->victoryTitle.get(), "the final title");
    ExpectInk(frame, capital->victoryTitle.get(), "the final title");
    ExpectNoStrayTexts("final-capital");
    ExpectVictoryKind(frame, capital, adventure::FinalScenario::BAD_TYPE);
}

TEST_F(ScreenshotTourTest, English)
{
    if (IsSkipped())
        return;
    language = 0;
    code = "en";
    Tour();
}

TEST_F(ScreenshotTourTest, Russian)
{
    if (IsSkipped())
        return;
    language = 1;
    code = "ru";
    Tour();
}

} // namespace
