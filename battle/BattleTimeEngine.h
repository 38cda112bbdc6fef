#pragma once
// The battle's clock: rounds in which every squad acts once, by initiative, paced by timed calls on this object.
//
// The squads, the sides and the catapult are seen through the narrow interfaces below, which the squad controllers
// and the commanders implement. An interface is not an object a Ref can hold, so what the clock and the sides keep
// of each other between frames are plain pointers, each declared with the lifetime that keeps it valid: the sides,
// the squads and the catapult all live as long as the battle scene, and a destroyed squad leaves the sides' lists
// and the clock's queue at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace battle {

class BattleTimeEngine;
class BattleSide;

class BattleSquad
{
public:
    virtual ~BattleSquad() = default;
    // Raised by the squad when its turn is over.
    platform::Event<BattleSquad*> onTurnCompleted;
    virtual int32_t initiative() const = 0;
    // Regeneration and buff ticks; may raise delay to the time the round's effects take.
    virtual void StartRound(int32_t round, float& delay) = 0;
    virtual void StartTurn(class BattleTurn& turn) = 0;
};

class BattleSide
{
public:
    virtual ~BattleSide() = default;
    // Raised when one of this side's squads is destroyed, after it left squads.
    platform::Event<BattleSide*, BattleSquad*> onSquadRemoved;
    // The opposing side, set on the scene before the battle starts; both sides live as long as the battle scene.
    BattleSide* enemy = nullptr;
    // In slot order. Only living squads: a squad is taken out when it is destroyed, before onSquadRemoved.
    std::vector<BattleSquad*> squads;
    virtual void StartRound(int32_t round) {}
};

class BattleCatapult
{
public:
    virtual ~BattleCatapult() = default;
    // Calls done once the round's shot is over, at once when there is nothing to shoot at.
    virtual void StartRound(std::function<void()> done) = 0;
};

// One record for the whole battle.
class BattleTurn
{
public:
    platform::Event<BattleTurn*> onFinished;
    int32_t round = 0;
    // The squad whose turn this is, from Start on. A squad destroyed in its own turn stays here until the next Start,
    // which is safe: a destroyed squad stays on the field as its corpse, its object kept until the battle scene goes,
    // and its turn still ends through it.
    BattleSquad* element = nullptr;

    void Start(BattleSquad* squad);
    void Finish();

private:
    platform::Event<BattleSquad*>::Token completion = 0;
};

class BattleTimeEngine : public platform::Component
{
    PLATFORM_COMPONENT(BattleTimeEngine)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(StartRound) PLATFORM_METHOD(StartTurn) PLATFORM_METHOD(NextTurn))
public:
    static constexpr float TURN_DELAY = 0.25f;
    static constexpr float START_BATTLE_DELAY = 1.0f;
    static constexpr int32_t FIRST_INDEX = 0;

    // Raised once, with the winning side.
    platform::Event<BattleTimeEngine*, BattleSide*> onBattleFinished;

    BattleTimeEngine() = default;
    BattleTimeEngine(const BattleTimeEngine&) : Component() {}

    bool finished() const { return isFinished; }
    BattleTurn* turn() const { return currentTurn.get(); }
    const std::vector<BattleSquad*>& activeElements() const { return active; }

    void AddCommander(BattleSide* commander);
    void AddCatapult(BattleCatapult* value) { catapult = value; }
    void StartBattle();
    void StartRound();
    void StartTurn();
    void NextTurn();

    // Higher initiative first; equal initiatives compare equal.
    static int32_t CompareInitiative(const BattleSquad* a, const BattleSquad* b);
    // In place, not keeping the entry order of equal squads.
    static void SortByInitiative(std::vector<BattleSquad*>& squads, int32_t lo, int32_t hi);

private:
    void OnElementRemoved(BattleSide* commander, BattleSquad* squad);
    void OnTurnFinished(BattleTurn* finishedTurn);

    bool isFinished = false;
    std::unique_ptr<BattleTurn> currentTurn;
    // The two sides, which live as long as the battle scene, as the clock does.
    std::vector<BattleSide*> commanders;
    // The round's queue; a squad destroyed before its turn leaves it at once (OnElementRemoved).
    std::vector<BattleSquad*> active;
    // The siege's catapult, kept by the battle scenario (and never destroyed) until the scene goes.
    BattleCatapult* catapult = nullptr;
};

} // namespace battle
