/*
 * Runs the menu scene in a window and checks both the state of its screens and the pixels they
 * draw: texts, saved game buttons, language flags, prompts and warnings, corner controls and the
 * loading screen. A test first puts the settings it needs in place, then Open loads the rules and
 * the scene, and Picture gives the frame that is measured. Tests that go through several languages
 * or window shapes call TearDown and SetUp by hand between rounds, so a round's settings must be
 * written after SetUp and before Open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/MenuScene.h"
#include "content/Scenes.h"
#include "foundation/Localizator.h"
#include "foundation/MeshEditor.h"
#include "gamedata/RulesTables.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "platform/sdl/GameWindow.h"
#include "screens/MainMenuScreen.h"
#include "tests/support/WindowFixture.h"
#include "ui/DynamicMenu.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIManager.h"
#include "ui/UISkin.h"

using namespace platform;

namespace {

class MenuSceneWindowTest : public testing_support::WindowTest
{
protected:
    void TearDown() override
    {
        // Clears the resource registrations so that the next test, or the next round of a loop,
        // starts without them. This runs several times in the looped tests.
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // The menu in a window of that size and language, its first frames run.
    screens::MainMenuScreen* Open(int width, int height, int language)
    {
        // A request for 1136 by 640 keeps the window that is already open; another size replaces
        // it.
        if (width != 1136 || height != 640) {
            // The old window is destroyed before the new one opens; assigning alone would have
            // both alive for a moment.
            window.reset();
            WindowSettings settings;
            settings.hidden = true;
            settings.width = width;
            settings.height = height;
            window = GameWindow::Open(settings);
            // The setting belongs to the window, so the replacement has to be told again before
            // Picture can be used on it.
            window->KeepFramesAsPictures(true);
        }
        EXPECT_TRUE(gamedata::RulesTables::Load());
        // Written before the scene loads, so that the menu comes up in this language from its
        // first frame.
        Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
        content::RegisterScenes();
        SceneManager::LoadScene("Menu");
        for (int i = 0; i < 4; ++i)
            Frame();
        return FindFirst<screens::MainMenuScreen>();
    }

    // Pixels near the interface's ink within a rectangle of interface units (centre, size).
    int Ink(const Image& frame, Vector2 centre, Vector2 size) const
    {
        // The view is twice SIZE units high, so this is the number of pixels in one unit at the
        // picture's own height.
        const float unit = static_cast<float>(frame.height) / (2.0f * ui::UIManager::SIZE);
        const Vector2 mid(static_cast<float>(frame.width) * 0.5f, static_cast<float>(frame.height) * 0.5f);
        const Vector2 lo = mid + (centre - size * 0.5f) * unit;
        const Vector2 hi = mid + (centre + size * 0.5f) * unit;
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                if (testing_support::Near(frame.At(x, y), testing_support::Rgb(245, 235, 204), 40))
                    ++n;
        return n;
    }

    static int Colours(const Image& frame)
    {
        std::set<uint32_t> seen;
        // Looks at every seventh pixel in storage order. A row of 1136 leaves a remainder of 2, so
        // the sampled columns shift from row to row instead of forming stripes.
        for (size_t i = 0; i < frame.pixels.size(); i += 7) {
            const Color32 c = frame.pixels[i];
            seen.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
        return static_cast<int>(seen.size());
    }

    // Kept beside the build for a look.
    static void Keep(const Image& frame, const std::string& name)
    {
        // The name is the only thing that tells the pictures apart in the temporary folder; a
        // repeated one overwrites the earlier picture.
        const std::filesystem::path path = std::filesystem::temp_directory_path() / ("Menu-" + name + ".png");
        EXPECT_TRUE(frame.WritePng(path.string()));
        Log("Menu picture: " + path.string());
    }
};

TEST_F(MenuSceneWindowTest, MenuAndStartScreenDrawTheirTextsInBothLanguages)
{
    // Leaves before the loop, which would otherwise run SetUp again for a test already marked as
    // skipped.
    if (IsSkipped())
        return;
    const struct
    {
        int language;
        const char* name;
        const char* newGame;
        const char* start;
    } cases[] = {{0, "en", "New game", "Start"}, {1, "ru", "Новая игра", "Начать"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp, so each round first undoes the one before it. The
        // last round is undone by the framework's own TearDown, which keeps the calls in pairs.
        TearDown();
        SetUp();
        screens::MainMenuScreen* menu = Open(1136, 640, c.language);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->show());
        Image frame = Picture();
        Keep(frame, std::string("main-") + c.name);
        EXPECT_GT(Colours(frame), 200) << "the backdrop and the skin are drawn";
        EXPECT_EQ(dynamic_cast<ui::UITextButtonView*>(menu->newGameButton->view.get())->text(), c.newGame);
        // Never played: New game alone, centred in its group, with its caption in ink.
        const float buttons = menu->newGameButton->node()->parent()->position().y;
        // The height comes from the buttons' parent node, so the check follows the group if the
        // layout moves it.
        EXPECT_GT(Ink(frame, Vector2(0.0f, buttons), Vector2(200.0f, 40.0f)), 40);
        EXPECT_TRUE(menu->resumeGameButton->disable());
        Node* title = menu->node()->FindChild("Label");
        ASSERT_NE(title, nullptr);
        EXPECT_GT(Ink(frame, Vector2(0.0f, title->position().y), Vector2(300.0f, 40.0f)), 60);

        // The handler is called directly, without a pointer event; the frames after it let the
        // start screen appear before the picture is taken.
        menu->OnNewGameButtonClicked(nullptr);
        for (int i = 0; i < 3; ++i)
            Frame();
        frame = Picture();
        Keep(frame, std::string("start-") + c.name);
        screens::StartScreen* start = menu->startScreen.get();
        ASSERT_TRUE(start->show());
        EXPECT_EQ(dynamic_cast<ui::UITextButtonView*>(start->startButton->view.get())->text(), c.start);
        EXPECT_GT(Ink(frame, Vector2(0.0f, start->startButton->position().y), Vector2(200.0f, 40.0f)), 30);
        EXPECT_GT(Ink(frame, Vector2(0.0f, start->titleLabel->position().y), Vector2(300.0f, 40.0f)), 30)
            << "the hero's name";
    }
}

// With a saved scenario both game buttons stand about their centre; the language menu unfolds its two flags onto
// the screen below the one in use; the rate prompt stands over the menu.
TEST_F(MenuSceneWindowTest, ResumeLanguagesAndRatePromptAreDrawnWhereTheLayoutPutsThem)
{
    if (IsSkipped())
        return;
    screens::MainMenuScreen* menu = nullptr;
    // English comes last on purpose: the menu left open after the loop is the one used for the
    // flags and for the picture named resume-languages-en.
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        TearDown();
        SetUp();
        // A stored scenario and a completed achievement, written before Open so that the menu
        // finds them as it loads. Together they give the state checked below, with Resume enabled
        // and the rate prompt up.
        Settings().SetInt("scenario.id", 1);
        Settings().SetInt("scenario.1.data", 1);
        Settings().SetInt("achievement.novice.completed", 1);
        menu = Open(1136, 640, language);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->rateDialog->show());
        ASSERT_TRUE(menu->show()) << "the prompt stands over the menu";
        const Image frame = Picture();
        Keep(frame, "rate-" + std::to_string(language));
        EXPECT_GT(Ink(frame, Vector2(0.0f, 20.0f), Vector2(500.0f, 60.0f)), 100) << "the question";
        // The panel is fitted to the question and keeps a margin around it.
        const Bounds text = menu->rateDialog->textView->node()->GetComponent<TextMesh>()->bounds();
        const float panel = menu->rateDialog->backgroundEditor->size().x;
        // A margin of 20 units on both sides: a question 300 units wide needs a panel of at least
        // 340.
        EXPECT_LE(text.size().x + 2.0f * 20.0f, panel);
    }
    // Puts the prompt away through its own button, so that it does not cover the buttons and flags
    // in the next picture.
    menu->rateDialog->cancelButton->onClicked.Raise(menu->rateDialog->cancelButton.get());

    ui::DynamicMenu* languages = menu->languageMenu.get();
    languages->onClicked.Raise(languages);
    // Waits until the second flag stands 60 units below the main button, but for no more than 40
    // rounds. The sleep lets real time pass between frames, at least 0.8 seconds over a full wait.
    for (int i = 0; i < 40 && languages->mainButton->position().y - languages->subButtons[1]->position().y < 60.0f;
         ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The flags may still be moving when the wait ends, so another 20 frames, at least 0.4
    // seconds, pass before the picture.
    for (int i = 0; i < 20; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const Image frame = Picture();
    Keep(frame, "resume-languages-en");
    const float buttons = menu->newGameButton->node()->parent()->position().y;
    EXPECT_FALSE(menu->resumeGameButton->disable());
    // The rectangle is 40 units high round a point 70 above the group's centre, so it covers 50 to
    // 90 and cannot count ink from the other button, looked for at -90 to -50.
    EXPECT_GT(Ink(frame, Vector2(0.0f, buttons + 70.0f), Vector2(200.0f, 40.0f)), 40) << "Resume";
    EXPECT_GT(Ink(frame, Vector2(0.0f, buttons - 70.0f), Vector2(200.0f, 40.0f)), 40) << "New game";
    for (const auto& flag : languages->subButtons) {
        const Vector3 at = flag->position();
        // Heights grow upwards, so the position plus half the size is the flag's top edge.
        EXPECT_LE(at.y + flag->size.y * 0.5f, ui::UIManager::SIZE) << "unfolded onto the screen";
        EXPECT_LT(at.y, languages->mainButton->position().y - flag->size.y * 0.5f) << "below the flag in use";
    }
}

// What the store's opening set aside is told over the menu before anything else: here a log restored from an older
// backup beside the file, which the store kept aside with the file and did not replay. Once read, the menu.
TEST_F(MenuSceneWindowTest, SavesSetAsideAtTheStartAreToldOverTheMenu)
{
    if (IsSkipped())
        return;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        TearDown();
        SetUp();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("menu-stale-" + std::to_string(language));
        // Files left by an earlier run that broke off would change what the store finds, so the
        // folder starts empty.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "settings.db").string();
        {
            // The store lives only in this block, so it is closed before its log is swapped below.
            auto store = SettingsStore::OpenFile(file);
            store->SetInt("scenario.id", 1);
            ASSERT_TRUE(store->Save());
            // Copied between the two saves and while the store is open, so the copy knows scenario
            // 1 but not 2, and is taken before closing can fold the log into the file.
            std::filesystem::copy_file(file + "-wal", file + ".older-wal");
            store->SetInt("scenario.id", 2);
            ASSERT_TRUE(store->Save());
        }
        // Puts the log of the first save beside the file that has seen the second. Overwriting is
        // allowed in case the closed store left a log of its own.
        std::filesystem::copy_file(file + ".older-wal", file + "-wal",
                                   std::filesystem::copy_options::overwrite_existing);
        SetSettings(SettingsStore::OpenFile(file));
        // Proves that the files really are out of step; otherwise the checks on the dialog would
        // be testing some other opening.
        ASSERT_EQ(Settings().opening().kind, SettingsOpening::Kind::OutOfStep);
        screens::MainMenuScreen* menu = Open(1136, 640, language);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->messageDialog->show()) << "told at once";
        EXPECT_TRUE(menu->show()) << "over the menu";
        for (int i = 0; i < 30; ++i)
            Frame();
        const Image frame = Picture();
        Keep(frame, "stale-" + std::to_string(language));
        EXPECT_GT(Ink(frame, Vector2(0.0f, 20.0f), Vector2(500.0f, 80.0f)), 100) << "the words";
        // The message has to name the copy that was set aside, so that the player can find it.
        EXPECT_NE(menu->messageDialog->dialogText->text().find("settings.db.stale.1"), std::string::npos)
            << menu->messageDialog->dialogText->text();
        // Broken into lines inside its panel, with a margin.
        const Bounds text = menu->messageDialog->dialogText->node()->GetComponent<TextMesh>()->bounds();
        // Margins of 20 units at the sides and 60 above and below: a text of 400 by 60 needs a
        // panel of at least 440 by 180.
        EXPECT_LE(text.size().x + 2.0f * 20.0f, menu->messageDialog->backgroundEditor->size().x);
        EXPECT_LE(text.size().y + 2.0f * 60.0f, menu->messageDialog->backgroundEditor->size().y);
        menu->messageDialog->doneButton->onClicked.Raise(menu->messageDialog->doneButton.get());
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_FALSE(menu->messageDialog->show());
        EXPECT_TRUE(menu->show());
        std::filesystem::remove_all(folder);
    }
}

// A store that could not write from its opening (a read-only folder) raises no change of status; the menu tells it
// all the same, once.
TEST_F(MenuSceneWindowTest, AStoreThatCannotWriteFromTheStartIsToldOverTheMenu)
{
    if (IsSkipped())
        return;
    // A backing that reads without error but holds no values and refuses each commit. It reports
    // itself as read-only from the first question on, so there is no moment at which its status
    // changes.
    class ReadOnlyFolder final : public SettingsBacking
    {
    public:
        bool Load(std::map<std::string, SettingValue, std::less<>>& values) override
        {
            values.clear();
            return true;
        }
        bool Commit(bool, const std::map<std::string, SettingValue, std::less<>>&,
                    const std::vector<std::string>&) override
        {
            return false;
        }
        SettingsStatus Mode() const override { return SettingsStatus::ReadOnly; }
        SaveProblem LastProblem() const override { return SaveProblem::ReadOnly; }
    };
    SetSettings(std::make_unique<SettingsStore>(std::make_unique<ReadOnlyFolder>()));
    screens::MainMenuScreen* menu = Open(1136, 640, 0);
    ASSERT_NE(menu, nullptr);
    // The warning may take some frames to come up, so up to ten are run, stopping as soon as it
    // shows.
    for (int i = 0; i < 10 && !menu->messageDialog->show(); ++i)
        Frame();
    ASSERT_TRUE(menu->messageDialog->show());
    EXPECT_EQ(menu->messageDialog->headerText->text(), foundation::Localizator::GetTextByTag("CannotSaveTitle"));
    for (int i = 0; i < 30; ++i)
        Frame();
    Keep(Picture(), "cannot-save");
    menu->messageDialog->doneButton->onClicked.Raise(menu->messageDialog->doneButton.get());
    // Enough frames for a menu that asked the store again to bring the warning back, which the
    // next check would catch.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(menu->messageDialog->show()) << "told once";
    EXPECT_TRUE(menu->show());
}

// The corner controls stay inside the view from 4:3 to 21:9, and the centre stays clear of them.
TEST_F(MenuSceneWindowTest, CornerControlsStayInsideTheViewAtEveryRatio)
{
    if (IsSkipped())
        return;
    // The widths give ratios of about 1.33, 1.78 and 2.33 at the same height; only the middle one
    // keeps the window from SetUp.
    for (const auto& [width, height] : {std::pair{852, 640}, std::pair{1136, 640}, std::pair{1493, 640}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        SetUp();
        screens::MainMenuScreen* menu = Open(width, height, 0);
        ASSERT_NE(menu, nullptr);
        const Image frame = Picture();
        Keep(frame, "main-" + std::to_string(width));
        // Half the view's width in interface units, growing with the ratio while the half height
        // stays SIZE.
        const float half = ui::UIManager::SIZE * static_cast<float>(width) / static_cast<float>(height);
        for (ui::UIButton* b :
             {menu->soundButton.get(), menu->moreGamesButton.get(), menu->languageMenu->mainButton.get()}) {
            SCOPED_TRACE(b->node()->name());
            const Vector3 at = b->position();
            // Taking the absolute value lets one check serve both sides: a control 60 wide at x =
            // -380 reaches from 350 to 410 units from the centre, and 410 must not pass the view's
            // edge.
            EXPECT_LE(std::abs(at.x) + b->size.x * 0.5f, half);
            // The inner edge, 350 in that example, must clear half the width of the New game
            // button in the middle.
            EXPECT_GE(std::abs(at.x) - b->size.x * 0.5f, menu->newGameButton->size.x * 0.5f);
            EXPECT_LE(std::abs(at.y) + b->size.y * 0.5f, ui::UIManager::SIZE);
        }
    }
}

// The loading screen lays the dialog's face, darkened, over the whole view: away from its label and bar, every
// pixel is the face's texel times the tint, not the face itself.
TEST_F(MenuSceneWindowTest, TheLoadingScreenShowsTheDialogsFaceDarkened)
{
    if (IsSkipped())
        return;
    screens::MainMenuScreen* menu = Open(1136, 640, 0);
    ASSERT_NE(menu, nullptr);
    auto* loading = FindFirst<interfaces::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    // Some progress short of full, followed by frames for the screen to settle before it is
    // measured.
    loading->ShowLoadingScreen(0.3f);
    for (int i = 0; i < 30; ++i)
        Frame();
    const Image frame = Picture();
    Keep(frame, "loading");
    std::shared_ptr<const ui::UISkin> skin;
    ASSERT_TRUE(ui::UISkin::Load("ui/skin", skin));
    const ui::UISkinSprite* sprite = skin->Find("panels/dialog");
    ASSERT_NE(sprite, nullptr);
    // The sprite's rectangle counts rows from the top and GetPixel from the bottom, so the row is
    // turned over below: in a texture 256 high, row 40 becomes 256 - 1 - 40 = 215.
    const std::shared_ptr<Texture2D> pixels = Resources::LoadTexture(sprite->texture);
    ASSERT_NE(pixels, nullptr);
    // The middle of the face, a flat colour.
    const Color face =
        pixels->GetPixel(static_cast<int>(sprite->rect.x + sprite->rect.width * 0.5f),
                         pixels->height() - 1 - static_cast<int>(sprite->rect.y + sprite->rect.height * 0.5f));
    // The test relies on the shade being the loading screen's first child; a node put in front of
    // it would fail the next check.
    const auto* shade = loading->node()->child(0)->GetComponent<foundation::PlaneEditor>();
    ASSERT_NE(shade, nullptr);
    const Color tint = shade->colorSource;
    // Clamped before it becomes a byte, as the product of two colours may leave the range: 0.8
    // times 0.25 is 0.2, which gives 51.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const Color32 want = testing_support::Rgb(byte(face.r * tint.r), byte(face.g * tint.g), byte(face.b * tint.b));
    // The points are fractions of the picture's width and height, so they keep their places
    // relative to the view if its size changes.
    for (const Vector2 at : {Vector2(0.1f, 0.1f), Vector2(0.9f, 0.85f), Vector2(0.5f, 0.85f), Vector2(0.15f, 0.5f)}) {
        const Color32 got = frame.At(static_cast<int>(at.x * static_cast<float>(frame.width)),
                                     static_cast<int>(at.y * static_cast<float>(frame.height)));
        EXPECT_TRUE(testing_support::Near(got, want, 6)) << "at " << at.x << ", " << at.y;
    }
}

// The loading bar's fill lies inside its frame in the bar's tint: nothing of it at no progress, from the frame's left
// end to about its middle at half, and along the whole frame when full; never beside the frame and never white.
TEST_F(MenuSceneWindowTest, TheLoadingBarFillsInsideItsFrameInItsTint)
{
    if (IsSkipped())
        return;
    screens::MainMenuScreen* menu = Open(1136, 640, 0);
    ASSERT_NE(menu, nullptr);
    auto* loading = FindFirst<interfaces::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    Node* frameNode = loading->node()->FindChild("progress/frame");
    ASSERT_NE(frameNode, nullptr);
    auto* fill = loading->progressBar->node()->GetComponent<Renderer>();
    ASSERT_NE(fill, nullptr);
    // Sets the progress and runs 30 frames before the picture, so that the reference and the
    // measured frames are taken in the same way.
    auto show = [&](float progress) {
        loading->ShowLoadingScreen(progress);
        for (int i = 0; i < 30; ++i)
            Frame();
        return Picture();
    };
    // The reference picture is taken with the fill's renderer off. The later pictures are compared
    // with it, so that the differences are the fill and not the frame, label or background.
    fill->SetEnabled(false);
    const Image bare = show(0.0f);
    fill->SetEnabled(true);
    Camera* ui = ui::UIManager::current()->uiCamera.get();
    const Bounds drawn = frameNode->GetComponent<Renderer>()->bounds();
    // The frame's corners in pixels, lower left and upper right, in the same coordinates as the
    // picture's rows and columns.
    const Vector3 low = ui->WorldToScreenPoint(drawn.min());
    const Vector3 high = ui->WorldToScreenPoint(drawn.max());
    const struct
    {
        float progress;
        const char* name;
    } cases[] = {{0.0f, "loading-bar-0"}, {0.5f, "loading-bar-50"}, {1.0f, "loading-bar-100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = show(c.progress);
        Keep(frame, c.name);
        // What the fill changes in a band of the bar's rows, the screen's whole width.
        int changed = 0;
        // The extremes start the wrong way round, left at the width and right at -1, so that the
        // first changed pixel sets all four.
        int left = frame.width;
        int right = -1;
        int top = -1;
        int bottom = frame.height;
        float red = 0.0f;
        float blue = 0.0f;
        // The band reaches 20 pixels above and below the frame and across the whole picture, so
        // fill that spills outside the frame is found too.
        for (int y = static_cast<int>(low.y) - 20; y <= static_cast<int>(high.y) + 20; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // Differences of up to about 8 in a channel are taken as noise and not as fill.
                if (testing_support::Near(frame.At(x, y), bare.At(x, y), 8))
                    continue;
                ++changed;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
                red += frame.At(x, y).r;
                blue += frame.At(x, y).b;
            }
        // Goes on to the next case here, since with no changed pixel the extremes still hold their
        // starting values.
        if (c.progress == 0.0f) {
            EXPECT_EQ(changed, 0) << "an empty bar shows no fill";
            continue;
        }
        ASSERT_GT(changed, 0) << "the fill is drawn";
        EXPECT_GE(left, low.x);
        EXPECT_LE(right, high.x);
        EXPECT_GE(bottom, low.y);
        EXPECT_LE(top, high.y);
        const float width = high.x - low.x;
        EXPECT_LT(static_cast<float>(left) - low.x, width * 0.1f) << "the fill starts at the frame's left end";
        // The right end may miss by a tenth of the frame's width: in a frame 400 pixels wide, half
        // progress must end between 160 and 240 pixels from its left.
        EXPECT_NEAR(static_cast<float>(right) - low.x, width * c.progress, width * 0.1f);
        // White would add as much blue as red. Here a red sum of 1000 allows a blue sum below 600.
        EXPECT_LT(blue, red * 0.6f) << "the fill is tinted, not white";
    }
}

} // namespace
