/*
 * Turns a slot's amount into a word and the slot into a screen summary; the bounds, the names and
 * the enum share one order, so one index serves all three.
 */
#include "gamedata/Squad.h"

#include <array>

namespace gamedata {

namespace {
constexpr std::array<int32_t, 7> amountDescriptionTable = {5, 10, 20, 50, 100, 250, 500};
constexpr std::array<const char*, 7> amountDescriptionNames = {"Few",    "Pack",  "Lots",  "Horde",
                                                               "Throng", "Swarm", "Zounds"};
} // namespace

Squad::AmountDescription Squad::GetAmountDescriptionValue() const
{
    // Bounds are inclusive: 5 is Few, 6 is Pack, and 501 falls through to Zounds.
    for (size_t i = 0; i < amountDescriptionTable.size(); ++i)
        if (amountDescriptionTable[i] >= amount)
            return static_cast<AmountDescription>(i);
    return AmountDescription::Zounds;
}

std::string Squad::GetAmountDescription() const
{
    return amountDescriptionNames[static_cast<size_t>(GetAmountDescriptionValue())];
}

SquadInfo Squad::GetInfo() const
{
    SquadInfo info;
    info.kind = kind;
    info.amount = amount;
    return info;
}

} // namespace gamedata
