#pragma once

// The world's control bar and what its eight buttons do: the hero sheet, the treasure map, digging where the hero
// stands, the quit question, the world map, the skip-week question on the date, finding the hero, and the settings.
// Every button but find first leaves the details view and stops the hero (the player controller's LeaveInfo) and
// marks itself on the bar; dig marks itself only when it asks its question. The player controller adds it to its
// node and keeps its own button handlers as the entry points, which come here.

#include <cstdint>

#include "foundation/AObject.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace interfaces {
class ControlBar;
}

namespace adventure {

class PlayerController;

class ControlBarCommands : public foundation::AObject
{
    PLATFORM_COMPONENT(ControlBarCommands)
public:
    // The controller whose hero, HUD and records the commands work on.
    platform::Ref<PlayerController> player;

    // Initialises the bar and has its buttons call the commands below; once.
    void Bind(interfaces::ControlBar* bar);

    void ShowHeroSheet();
    // The camera glides to the hero; the details and the hero's walk are left alone.
    void FindHero();
    void ShowArtifactMap();
    // The question when the cell the hero stands on or enters can be dug, else the reason it cannot.
    void AskToDig();
    void ShowSettings();
    void AskToQuit();
    void ShowWorldMap();
    void AskToSkipWeek();

private:
    // Every button first: back to Action with the details hidden and the hero stopped; none without a controller.
    PlayerController* Leave();
    // Leave, and the button marked on the bar.
    PlayerController* Press(int32_t button);
    // The dig, once the question is answered: the hidden artifact, a hidden treasure or nothing; a week passes but
    // for the artifact.
    void Dig(platform::Vector3 point);

    platform::NotCloned<platform::Ref<interfaces::ControlBar>> subscribedBar;
};

} // namespace adventure
