#pragma once

// One army slot: a creature kind and an amount.

#include <cstdint>
#include <string>

#include "gamedata/Creature.h"
#include "gamedata/SquadInfo.h"

namespace gamedata {

class Squad
{
public:
    // The value names are localisation tags.
    enum class AmountDescription : int32_t
    {
        Few = 0,
        Pack = 1,
        Lots = 2,
        Horde = 3,
        Throng = 4,
        Swarm = 5,
        Zounds = 6
    };

    Creature::Kind kind = Creature::Kind::Peasant;
    // 0 or less is an empty slot.
    int32_t amount = 0;

    Squad() = default;
    Squad(Creature::Kind kind, int32_t amount) : kind(kind), amount(amount) {}

    bool isEmpty() const { return amount <= 0; }
    void Dismiss() { amount = 0; }
    // The tag of the amount word.
    std::string GetAmountDescription() const;
    AmountDescription GetAmountDescriptionValue() const;
    // Only kind and amount filled.
    SquadInfo GetInfo() const;

    template <class V> void fields(V& v)
    {
        v("kind", kind);
        v("amount", amount);
    }

    friend bool operator==(const Squad&, const Squad&) = default;
};

} // namespace gamedata
