/*
 * Works out weekly accounts and debts from the numbers passed in, keeping no state between calls.
 * A Week's balance() and due() are the same difference with opposite signs, and owes() reads the
 * first to tell which of them applies. PayInCreatures works on its own copy of the squads and
 * returns it, so the caller must store the result. Differences and costs saturate, so extreme
 * values stop at the int32_t limits instead of wrapping.
 */
#include "adventure/PlayerEconomy.h"

#include <algorithm>
#include <array>

#include "foundation/Saturating.h"

namespace adventure {

namespace {

constexpr std::array<std::string_view, 11> kTitles = {
    "Novice", "Squire", "Knight", "Baronet", "Baron", "Viscount", "Count", "Landgrave", "Marquess", "Duke", "Archduke"};

} // namespace

int32_t PlayerEconomy::Week::balance() const
{
    return foundation::SaturatingSub(income, expenses);
}

int32_t PlayerEconomy::Week::due() const
{
    return foundation::SaturatingSub(expenses, income);
}

std::vector<gamedata::Squad> PlayerEconomy::PayInCreatures(std::vector<gamedata::Squad> squads,
                                                           const std::vector<int32_t>& fees, int32_t debts,
                                                           int32_t start)
{
    const auto n = static_cast<int32_t>(squads.size());
    if (n < 1 || debts < 1)
        return squads;
    for (int32_t i = 0; i < n && debts >= 1; ++i) {
        // The second remainder keeps a negative start in range: with 5 slots, start -1 gives slot
        // 4, then 0, 1 and so on.
        const auto slot = static_cast<size_t>(((start + i) % n + n) % n);
        gamedata::Squad& squad = squads[slot];
        const int32_t fee = squad.amount >= 1 && slot < fees.size() ? fees[slot] : 0;
        if (fee < 1)
            continue;
        const int32_t cost = foundation::SaturatingMul(fee, squad.amount);
        // With 25 owed and 4 creatures at 10 each the cost is 40, so 25 / 10 + 1 = 3 leave and 1
        // stays; with 50 owed all 4 go and 10 is carried on.
        if (debts <= cost) {
            // The quotient raised to the next whole number, without the overflow of debts + fee - 1.
            squad.amount -= debts / fee + (debts % fee != 0 ? 1 : 0);
            return squads;
        }
        squad.amount = 0;
        debts -= cost;
    }
    return squads;
}

int32_t PlayerEconomy::KnowledgeScrolls(int32_t skillLevel)
{
    return skillLevel < 0 ? 0 : foundation::SaturatingIncrement(skillLevel);
}

int32_t PlayerEconomy::DaysLeft(int32_t daysLimit, int32_t days)
{
    return foundation::SaturatingSub(daysLimit, days);
}

int32_t PlayerEconomy::ExperienceToNextLevel(int32_t nextLevelExp, int32_t exp)
{
    return foundation::SaturatingSub(nextLevelExp, exp);
}

std::string_view PlayerEconomy::TitleTag(int32_t level)
{
    return kTitles[static_cast<size_t>(std::clamp<int32_t>(level, 0, static_cast<int32_t>(kTitles.size()) - 1))];
}

} // namespace adventure
