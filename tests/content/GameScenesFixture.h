#pragma once

// An engine with the rules tables loaded and the game's scenes registered, as the game has them at start.

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace testing_support {

class GameScenesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(gamedata::RulesTables::Load());
        content::RegisterScenes();
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

// A left click on the button where the interface camera shows it, a frame down and a frame up.
inline void ClickAt(const ui::UIButton* button)
{
    ui::UIManager* manager = ui::UIManager::current();
    ASSERT_TRUE(manager && button);
    const platform::Vector3 screen =
        manager->uiCamera->WorldToScreenPoint(const_cast<ui::UIButton*>(button)->node()->position());
    const platform::Vector2 at(screen.x, screen.y);
    platform::InputInjection::MouseDown(0, at);
    platform::Engine::Step();
    platform::InputInjection::MouseUp(0, at);
    platform::Engine::Step();
}

} // namespace testing_support
