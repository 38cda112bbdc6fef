#pragma once

// Magic scrolls and the battle spell kinds they cast.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Maths.h"

namespace gamedata {

// The battle's spell kinds. The battle's spell classes take their kind from here, since a scroll names one.
struct MagicSpell
{
    enum class Type : int32_t
    {
        Armor = 0,
        Dispel = 1,
        Fireball = 2,
        Haste = 3,
        Heal = 4,
        Poison = 5,
        Sleep = 6,
        Slow = 7
    };
    static constexpr int TYPES_COUNT = 8;
};

class MagicScroll
{
public:
    // Identical scrolls grouped for display.
    struct Pack
    {
        std::shared_ptr<const MagicScroll> magicScroll;
        int32_t count = 0;
    };

    // The asset's own name; also the localisation tag.
    std::string name;

    int32_t id = 0;
    MagicSpell::Type type = MagicSpell::Type::Armor;
    // The texture's resource name.
    std::string icon;
    int32_t price = 0;
    // The spell picker's button colour.
    platform::Color highlight = platform::Color::White();

    const std::string& tag() const { return name; }
    std::string description() const { return name + "Description"; }

    template <class V> void fields(V& v)
    {
        v("name", name);
        v("id", id);
        v("type", type);
        v("icon", icon);
        v("price", price);
        v("highlight", highlight);
    }
};

} // namespace gamedata
