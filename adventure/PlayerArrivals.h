#pragma once

// What arriving at each kind of map element does, up to the battle hand-off: one small handler for each kind. Made
// for one arrival by PlayerController::Interact, the entry point; the handlers work through the controller's screens,
// messages, accounts and attack.

namespace gamedata {
class InteractiveElement;
}
namespace worldmap {
class Pointer;
class Ship;
} // namespace worldmap

namespace adventure {

class Capital;
class Castle;
class Dungeon;
class FallenKnight;
class Gang;
class Hero;
class PlayerController;
class Tavern;
class Town;
class Treasure;
class Village;

class PlayerArrivals
{
public:
    explicit PlayerArrivals(PlayerController& player) : player(player) {}

    // False when the element is of no kind with a handler.
    bool Arrive(gamedata::InteractiveElement* element);

private:
    // Answers for the element when it is of that kind.
    template <class Kind> bool Answer(gamedata::InteractiveElement* element);
    void At(Gang& gang);
    void At(FallenKnight& knight);
    void At(Castle& castle);
    void At(Treasure& treasure);
    void At(Town& town);
    void At(worldmap::Ship& ship);
    void At(Tavern& tavern);
    void At(worldmap::Pointer& pointer);
    void At(Village& village);
    void At(Dungeon& dungeon);
    void At(Capital& capital);
    void At(Hero& hero);

    PlayerController& player;
};

} // namespace adventure
