#pragma once

// The selectable hero characters.

#include <cstdint>
#include <string>
#include <vector>

namespace gamedata {

// The selectable hero characters, in character-index order.
class PlayerHeroesSystem
{
public:
    struct Character
    {
        // A localisation tag.
        std::string name;
        // Not read by the game.
        int32_t previewIndex = 0;
        std::vector<int32_t> defaultSkills;

        template <class V> void fields(V& v)
        {
            v("name", name);
            v("previewIndex", previewIndex);
            v("defaultSkills", defaultSkills);
        }
    };

    static constexpr int32_t WIZARD_CHARACTER = 1;

    std::vector<Character> characters;

    template <class V> void fields(V& v) { v("characters", characters); }
};

} // namespace gamedata
