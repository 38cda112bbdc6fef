/*
 * Connects the controller, its touch layer and the bare HUD to the adventure world, so that tests
 * can act by tapping the map or clicking buttons. SetUp does only the wiring; the hero appears
 * once a test, or a derived set-up, calls Start. Other things on the map are then added with
 * MakeElement, and Tap sends touches through the same layer that the controller listens to.
 */
#pragma once

// The player controller on a hand-built world, with the map's touch layer reading taps through the world camera
// and the real HUD screens, built bare.

#include <string>
#include <type_traits>

#include "adventure/PlayerController.h"
#include "adventure/RewardController.h"
#include "platform/Physics.h"
#include "tests/adventure/AdventureFixture.h"
#include "tests/adventure/PlayerControllerHud.h"
#include "touch/InteractiveElementController.h"
#include "ui/UITouch.h"

namespace adventure_testing {

class PlayerControllerTest : public AdventureTest
{
protected:
    // The touch layer and HUD are handed over here because Start calls Init, which must find both
    // in place.
    void SetUp() override
    {
        AdventureTest::SetUp();
        // A block of eight by four 'g' cells inside a border of '.' cells; the tests place the
        // hero and elements within the block.
        MakeWorld({"..........", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".........."});
        auto* ground = platform::Node::Create("Ground")->AddComponent<platform::RectCollider>();
        ground->size = platform::Vector2(200.0f);
        ground->node()->SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
        layer = platform::Node::Create("Touch Layer")->AddComponent<touch::InteractiveElementController>();
        layer->size = platform::Vector2(4096.0f);
        layer->gameCamera = camera->gameCamera;
        playerController->elementsController = layer;
        hud = BuildBareHud();
        playerController->hud = hud;
        scenario->rewardController = platform::Node::Create("Rewards")->AddComponent<adventure::RewardController>();
        resources->scenarioData.initiated = true;
        // Far enough away that a test which does not deal with the day limit will not run into it.
        scenario->SetDaysLimit(100);
        platform::Engine::Step(0.02f);
    }

    // The cell is stored first, since neither Init nor Open is told where the hero stands. The
    // result is that of a battle the player returns from, None for a plain visit. One frame is run
    // before the hero is handed back.
    adventure::Hero* Start(Point cell, gamedata::BattleData::Result result = gamedata::BattleData::Result::None)
    {
        player().SetMapLocation(cell);
        playerController->Init(scenario);
        playerController->Open(result);
        platform::Engine::Step(0.02f);
        return hero();
    }

    // A finger down and up on a world point, a frame apart, through the touch layer.
    void Tap(Vector3 point)
    {
        // Touches are given in screen positions, so the world point is projected through the same
        // camera that the layer uses to read them.
        const Vector3 screen = camera->gameCamera->WorldToScreenPoint(point);
        const platform::Vector2 at(screen.x, screen.y);
        layer->SetEvent(
            ui::UITouch(0, platform::Ray(), platform::TouchPhase::Began, at, platform::Vector2(0.0f), 0.0f, 1.0f));
        // Separates the two phases, so that the layer sees the finger down for a frame before it
        // is lifted. No frame follows the lift; a test that waits for later effects must step on
        // by itself.
        platform::Engine::Step(0.02f);
        layer->SetEvent(
            ui::UITouch(0, platform::Ray(), platform::TouchPhase::Ended, at, platform::Vector2(0.0f), 0.0f, 1.0f));
    }

    // Places the node before the component is added, so the element already stands on its cell
    // when it registers or initialises.
    template <class T> T* MakeElement(const std::string& name, Point cell)
    {
        platform::Node* node = platform::Node::Create(name);
        node->SetPosition(At(cell));
        T* element = node->AddComponent<T>();
        // The choice is made at compile time because types that are not units need not have a
        // movement member. Units get their Movement before Init, and the qualified call runs
        // Unit's own version even where T overrides it.
        if constexpr (std::is_base_of_v<gamedata::Unit, T>) {
            element->movement = node->AddComponent<grid::Movement>();
            element->Unit::Init();
        } else {
            element->RegisterElement();
        }
        return element;
    }

    // Yes on the question, No on it, Ok on a message.
    void Yes(interfaces::ConfirmDialog* dialog) { Click(dialog->confirmButton.get()); }
    void No(interfaces::ConfirmDialog* dialog) { Click(dialog->cancelButton.get()); }
    void Ok(interfaces::MessageDialog* dialog) { Click(dialog->doneButton.get()); }
    ui::UIButton* BarButton(int32_t id) { return hud->controlBar->Button(id); }
    std::string ShortMessage() { return TextOf(hud->messageView->textView); }

    touch::InteractiveElementController* layer = nullptr;
    interfaces::HUD* hud = nullptr;
};

} // namespace adventure_testing
