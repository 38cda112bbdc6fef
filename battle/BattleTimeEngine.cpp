/*
 * Drives the battle as rounds of single turns. StartRound lets sides and squads begin the round
 * and fills the active queue by initiative; after the catapult, if there is one, NextTurn takes
 * the first squad and gives it to the one BattleTurn. When the squad completes, OnTurnFinished
 * calls NextTurn again after a delay, and an empty queue leads back to StartRound. The loop stops
 * once a side has lost its last squad and isFinished is set.
 */
#include "battle/BattleTimeEngine.h"

#include <algorithm>
#include <utility>

namespace battle {

void BattleTurn::Start(BattleSquad* squad)
{
    element = squad;
    // Subscribed before the squad starts, so a turn completed inside StartTurn still ends.
    completion = squad->onTurnCompleted.Add([this](BattleSquad*) { Finish(); });
    squad->StartTurn(*this);
}

void BattleTurn::Finish()
{
    if (element && completion != 0)
        element->onTurnCompleted.Remove(std::exchange(completion, 0));
    if (onFinished.HasSubscribers())
        onFinished(this);
}

void BattleTimeEngine::AddCommander(BattleSide* commander)
{
    commander->onSquadRemoved.Add(this,
                                  [this](BattleSide* side, BattleSquad* squad) { OnElementRemoved(side, squad); });
    commanders.push_back(commander);
}

void BattleTimeEngine::StartBattle()
{
    currentTurn = std::make_unique<BattleTurn>();
    currentTurn->onFinished.Add(this, [this](BattleTurn* t) { OnTurnFinished(t); });
    Invoke("StartRound", START_BATTLE_DELAY);
}

int32_t BattleTimeEngine::CompareInitiative(const BattleSquad* a, const BattleSquad* b)
{
    const int32_t ia = a->initiative();
    const int32_t ib = b->initiative();
    return ia > ib ? -1 : (ia < ib ? 1 : 0);
}

// Quicksort over the inclusive range lo to hi, highest initiative first: 5, 9, 7 becomes 9, 7, 5.
// Equal squads may trade places, so ties keep no listing order.
void BattleTimeEngine::SortByInitiative(std::vector<BattleSquad*>& squads, int32_t lo, int32_t hi)
{
    if (lo >= hi)
        return;
    const BattleSquad* pivot = squads[static_cast<size_t>(lo + (hi - lo) / 2)];
    int32_t i = lo;
    int32_t j = hi;
    for (;;) {
        while (i < hi && CompareInitiative(squads[static_cast<size_t>(i)], pivot) < 0)
            ++i;
        while (j > lo && CompareInitiative(pivot, squads[static_cast<size_t>(j)]) < 0)
            --j;
        if (i > j)
            break;
        std::swap(squads[static_cast<size_t>(i)], squads[static_cast<size_t>(j)]);
        ++i;
        --j;
    }
    if (lo < j)
        SortByInitiative(squads, lo, j);
    if (i < hi)
        SortByInitiative(squads, i, hi);
}

void BattleTimeEngine::StartRound()
{
    if (!currentTurn)
        return;
    currentTurn->round += 1;
    const int32_t round = currentTurn->round;
    for (BattleSide* commander : commanders)
        commander->StartRound(round);
    active.clear();
    // Gathered after the sides have started the round, so changes they make to their squads count.
    for (BattleSide* commander : commanders)
        active.insert(active.end(), commander->squads.begin(), commander->squads.end());
    SortByInitiative(active, 0, static_cast<int32_t>(active.size()) - 1);
    // A copy: a poison tick may drop a squad from the queue, and the others still get their round start.
    const std::vector<BattleSquad*> order = active;
    float delay = 0.0f;
    for (BattleSquad* squad : order)
        squad->StartRound(round, delay);
    if (delay > 0.0f)
        Invoke("StartTurn", delay);
    else
        StartTurn();
}

void BattleTimeEngine::StartTurn()
{
    if (isFinished)
        return;
    if (!catapult) {
        NextTurn();
        return;
    }
    catapult->StartRound([this] { NextTurn(); });
}

void BattleTimeEngine::NextTurn()
{
    // Checked again because the battle can end during the delay or the catapult's shot.
    if (isFinished)
        return;
    if (active.empty()) {
        StartRound();
        return;
    }
    BattleSquad* squad = active[FIRST_INDEX];
    active.erase(active.begin() + FIRST_INDEX);
    currentTurn->Start(squad);
}

void BattleTimeEngine::OnTurnFinished(BattleTurn*)
{
    if (!isFinished)
        Invoke("NextTurn", TURN_DELAY);
}

void BattleTimeEngine::OnElementRemoved(BattleSide* commander, BattleSquad* squad)
{
    // The side drops the squad from its list before raising this event, so the last loss finds
    // that list empty.
    std::erase(active, squad);
    // Raised once: a second side emptied in the same moment does not turn the result round.
    if (commander->squads.empty() && !isFinished) {
        isFinished = true;
        if (onBattleFinished.HasSubscribers())
            onBattleFinished(this, commander->enemy);
    }
}

} // namespace battle
