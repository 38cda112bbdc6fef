#pragma once

// The world of the gang and knight tests: a hero whose attackers are recorded, and world turns stepped one at a time.

#include <vector>

#include "adventure/Hero.h"
#include "gamedata/InteractiveElement.h"
#include "tests/adventure/AdventureFixture.h"

namespace adventure_testing {

class MapActorTest : public AdventureTest
{
protected:
    // The hero at the cell; every unit that attacks it joins attackers.
    adventure::Hero* WatchedHero(Point cell)
    {
        adventure::Hero* spawned = SpawnHero(cell);
        spawned->onAttacked.Add([this](adventure::Hero*, gamedata::Unit* enemy) { attackers.push_back(enemy); });
        return spawned;
    }

    // One world turn, then frames enough for any walk it starts.
    void Turn()
    {
        clock->NextTurn();
        Frames(40);
    }

    std::vector<gamedata::Unit*> attackers;
};

} // namespace adventure_testing
