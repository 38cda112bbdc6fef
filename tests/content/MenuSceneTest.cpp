#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/Scenes.h"
#include "foundation/MeshEditor.h"
#include "gamedata/RulesTables.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "screens/MainMenuScreen.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIBuilder.h"
#include "ui/UIManager.h"

namespace {

class MenuSceneTest : public testing_support::EngineTest
{
protected:
    // The menu as the game starts it, awake; nullptr (and a failure) when it is not there.
    static screens::MainMenuScreen* LoadMenu()
    {
        EXPECT_TRUE(gamedata::RulesTables::Load());
        content::RegisterScenes();
        platform::SceneManager::LoadScene("Menu");
        platform::Engine::StepFrames(3);
        auto* menu = platform::FindFirst<screens::MainMenuScreen>();
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

// The authored menu: an interface whose states match its screens, a start screen with a preview per hero of the
// rules tables, and nothing logged as broken while it starts.
TEST_F(MenuSceneTest, MenuSceneIsWiredAndOffersEveryHero)
{
    platform::LogCapture log;
    auto* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->show());
    EXPECT_TRUE(ui::CheckInterface(ui::UIManager::current()->node()));
    const screens::StartScreen* start = menu->startScreen.get();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->charactersCount(),
              static_cast<int32_t>(gamedata::RulesTables::current()->heroes->characters.size()));
    EXPECT_EQ(start->previewView->elements.size(), start->heroesSystem->characters.size());
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    EXPECT_EQ(menu->languagesIconsList().size(), 2u);
    for (const auto& icon : menu->languagesIconsList())
        EXPECT_NE(icon, nullptr);
}

// The start screen's frame round the visible area is bound piece by piece from its layout: every bar and corner
// with its editor, the side bars turned upright, so that the frame follows the view's size.
TEST_F(MenuSceneTest, TheStartScreensFrameIsBoundWhole)
{
    auto* menu = LoadMenu();
    ASSERT_TRUE(menu && menu->startScreen);
    const auto& border = menu->startScreen->screenBorder;
    using Border = screens::StartScreen::ScreenBorder;
    const struct
    {
        const char* name;
        platform::Ref<ui::UIElement> Border::*piece;
        platform::Ref<foundation::PlaneEditor> Border::*editor;
        bool upright;
    } bars[] = {{"top", &Border::borderTop, &Border::borderTopEditor, false},
                {"bottom", &Border::borderBottom, &Border::borderBottomEditor, false},
                {"left", &Border::borderLeft, &Border::borderLeftEditor, true},
                {"right", &Border::borderRight, &Border::borderRightEditor, true}};
    std::set<const platform::Node*> seen;
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        const ui::UIElement* piece = (border.*bar.piece).get();
        ASSERT_NE(piece, nullptr);
        ASSERT_NE((border.*bar.editor).get(), nullptr);
        EXPECT_EQ((border.*bar.editor)->node(), piece->node()) << "the bar's own editor";
        EXPECT_EQ(std::abs(piece->node()->localRotation().z) > 0.5f, bar.upright);
        seen.insert(piece->node());
    }
    for (const auto* corner :
         {&border.cornerTopLeft, &border.cornerTopRight, &border.cornerBottomRight, &border.cornerBottomLeft}) {
        ASSERT_NE(corner->get(), nullptr);
        seen.insert((*corner)->node());
    }
    EXPECT_EQ(seen.size(), 8u) << "each piece its own node";
    EXPECT_EQ(border.borderOffset, -14.0f);
    EXPECT_EQ(border.cornerOffset, -14.0f);
}

// The loading screen's backdrop is the dialog's face darkened: its vertices carry the tint once the menu has woken,
// and again after the backdrop wakes a second time and builds its mesh anew.
TEST_F(MenuSceneTest, TheLoadingScreensBackdropKeepsItsTintThroughEveryWake)
{
    ASSERT_NE(LoadMenu(), nullptr);
    auto* loading = platform::FindFirst<interfaces::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    platform::Node* backdrop = loading->node()->child(0);
    ASSERT_EQ(backdrop->name(), "panels/dialog");
    const auto* face = backdrop->GetComponent<foundation::PlaneEditor>();
    ASSERT_NE(face, nullptr);
    const platform::Color tint = face->colorSource;
    ASSERT_FALSE(tint == platform::Color::White()) << "the layout tints the face";
    const auto tinted = [backdrop, tint] {
        const auto* filter = backdrop->GetComponent<platform::MeshFilter>();
        const auto mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh || mesh->colors().empty())
            return ::testing::AssertionFailure() << "no mesh colours";
        for (const platform::Color& c : mesh->colors())
            if (!(c == tint))
                return ::testing::AssertionFailure() << "a vertex of " << c.r << ", " << c.g << ", " << c.b;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(tinted()) << "as the menu woke";
    backdrop->SetActive(false);
    backdrop->SetActive(true);
    EXPECT_TRUE(tinted()) << "after a second wake";
}

} // namespace
