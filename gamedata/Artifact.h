#pragma once

// Artifacts and the player bonuses that artifacts and skills raise.

#include <cstdint>
#include <string>
#include <vector>

namespace gamedata {

// The value names double as localisation tags.
enum class PlayerBonus : int32_t
{
    Attack = 0,
    Defense = 1,
    Power = 2,
    Resistance = 3,
    Initiative = 4,
    Morale = 5,
    Speed = 6,
    Income = 7,
    Knowledge = 8,
    Necromancy = 9
};
inline constexpr int PLAYER_BONUS_COUNT = 10;

inline bool IsValid(PlayerBonus b)
{
    return static_cast<int32_t>(b) >= 0 && static_cast<int32_t>(b) < PLAYER_BONUS_COUNT;
}

// An authored artifact; the player record stores only its id.
class Artifact
{
public:
    enum class Type : int32_t
    {
        Head = 0,
        Body = 1,
        Hand = 2,
        Boots = 3,
        Other = 4
    };
    static constexpr int TYPES_COUNT = 5;

    struct Effect
    {
        PlayerBonus bonus = PlayerBonus::Attack;
        int32_t value = 0;

        template <class V> void fields(V& v)
        {
            v("bonus", bonus);
            v("value", value);
        }
    };

    // The asset's own name; also the localisation tag.
    std::string name;

    int32_t id = 0;
    Type type = Type::Head;
    // The texture's resource name.
    std::string icon;
    std::vector<Effect> effects;

    const std::string& tag() const { return name; }
    int32_t GetBonusValue(PlayerBonus bonus) const;

    template <class V> void fields(V& v)
    {
        v("name", name);
        v("id", id);
        v("type", type);
        v("icon", icon);
        v("effects", effects);
    }
};

} // namespace gamedata
