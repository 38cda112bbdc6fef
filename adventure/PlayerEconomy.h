#pragma once

// The hero's accounts as a plain model: what a week adds to the money or asks of it, how a debt the money could not
// cover is paid in creatures, the scrolls the knowledge skill brings, the days left and the title of a rank. It
// knows no scene and looks nothing up: the player controller hands it the numbers and applies what it answers.

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/Squad.h"

namespace adventure {

class PlayerEconomy
{
public:
    // One week's accounts: the hero's income (salary, rank, castles, skill and artifacts) and its army's upkeep.
    struct Week
    {
        int32_t income = 0;
        int32_t expenses = 0;

        int32_t balance() const;
        // Upkeep at least the income: the week asks due() of the money; otherwise it adds balance().
        bool owes() const { return balance() <= 0; }
        int32_t due() const;
    };

    // The squads once debts are paid in creatures: slot by slot from start, round the slots once, a slot counting
    // only when it holds creatures whose fee (fees[slot], a week per creature) is 1 or more. A squad that covers
    // what is left loses the creatures that pay it, rounded up, and the walk stops; one that does not is emptied.
    // What the last slot leaves unpaid is forgotten.
    static std::vector<gamedata::Squad> PayInCreatures(std::vector<gamedata::Squad> squads,
                                                       const std::vector<int32_t>& fees, int32_t debts, int32_t start);
    // The scrolls a week brings at this level of the knowledge skill (-1 when not learnt): one per level.
    static int32_t KnowledgeScrolls(int32_t skillLevel);
    // Days left before the limit; 0 or below ends the play.
    static int32_t DaysLeft(int32_t daysLimit, int32_t days);
    // The experience that brings the next rank.
    static int32_t ExperienceToNextLevel(int32_t nextLevelExp, int32_t exp);
    // The title of the rank, which is its localisation tag; the ends of the list beyond it.
    static std::string_view TitleTag(int32_t level);
};

} // namespace adventure
