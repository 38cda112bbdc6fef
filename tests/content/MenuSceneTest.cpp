#include <gtest/gtest.h>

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
    ASSERT_TRUE(gamedata::RulesTables::Load());
    platform::LogCapture log;
    content::RegisterScenes();
    platform::SceneManager::LoadScene("Menu");
    platform::Engine::StepFrames(3);
    auto* menu = platform::FindFirst<screens::MainMenuScreen>();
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

// The loading screen's backdrop is the dialog's face darkened: its vertices carry the tint once the menu has woken,
// and again after the backdrop wakes a second time and builds its mesh anew.
TEST_F(MenuSceneTest, TheLoadingScreensBackdropKeepsItsTintThroughEveryWake)
{
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    platform::SceneManager::LoadScene("Menu");
    platform::Engine::StepFrames(3);
    auto* loading = platform::FindFirst<screens::LoadingScreen>();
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
