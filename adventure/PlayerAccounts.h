#pragma once

// The hero's accounts on the world clock: the weekly scrolls, income and upkeep, debts paid in creatures, the days
// limit and the promotions. Made for one call by the player controller's methods of the same names, its entry points;
// the rules are the economy model's (PlayerEconomy), and the accounts work through the controller's records, screens
// and sounds.

#include <cstdint>
#include <functional>

namespace interfaces {
class PromotionScreen;
}
namespace worldmap {
class WorldTimeEngine;
}

namespace adventure {

class PlayerController;

class PlayerAccounts
{
public:
    explicit PlayerAccounts(PlayerController& controller) : controller(controller) {}

    void Income(int32_t value);
    // Pays only when the money suffices.
    bool Payment(int32_t value);
    // Pays what the money covers; debts is what is left unpaid.
    bool Payment(int32_t value, int32_t& debts);
    // Pays debts in creatures, from a random slot on.
    void DismissPlayerUnits(int32_t debts);
    void NextWeek();
    void NextDay(worldmap::WorldTimeEngine* engine);
    // True when a promotion screen was opened; the callback runs after the last promotion of the chain.
    bool CheckForNewRank(std::function<void()> callback);
    void PromotionCompleted(interfaces::PromotionScreen* screen, int32_t skillId);
    // Enough experience for the next level, then the promotion.
    void LevelUp();

private:
    PlayerController& controller;
};

} // namespace adventure
