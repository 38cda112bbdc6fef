#pragma once

// Salary, bonuses, the skills catalogue and the experience table of titles.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Artifact.h"

namespace gamedata {

// The value names are localisation tags; the title of level n is value n.
enum class PlayerTitle : int32_t
{
    Novice = 0,
    Squire = 1,
    Knight = 2,
    Baronet = 3,
    Baron = 4,
    Viscount = 5,
    Count = 6,
    Landgrave = 7,
    Marquess = 8,
    Duke = 9,
    Archduke = 10
};

enum class SkillLevel : int32_t
{
    Basic = 0,
    Advanced = 1,
    Expert = 2
};

class PlayerProgressSystem
{
public:
    struct Skill
    {
        int32_t id = 0;
        std::string name;
        // The texture's resource name.
        std::string icon;
        PlayerBonus bonus = PlayerBonus::Attack;

        std::string tag() const { return name + "Skill"; }
        std::string description() const { return name + "Description"; }

        template <class V> void fields(V& v)
        {
            v("id", id);
            v("name", name);
            v("icon", icon);
            v("bonus", bonus);
        }
    };

    // Weekly scrolls are granted by the skill with this id, necromancy by the other.
    static constexpr int32_t KNOWLEDGE_SKILL = 5;
    static constexpr int32_t NECROMANCY_SKILL = 7;
    static constexpr int32_t MAX_LEVEL = 10;

    int32_t defaultSalary = 100;
    int32_t levelBonus = 50;
    int32_t commerceBonus = 25;
    // Entry i is the skill with id i.
    std::vector<Skill> skills;

    // None for an id outside the catalogue.
    const Skill* GetSkill(int32_t id) const;
    int32_t GetLevel(int32_t exp) const;
    int32_t GetNextLevelExp(int32_t level) const;
    PlayerTitle GetTitle(int32_t level) const { return static_cast<PlayerTitle>(level); }

    template <class V> void fields(V& v)
    {
        v("defaultSalary", defaultSalary);
        v("levelBonus", levelBonus);
        v("commerceBonus", commerceBonus);
        v("skills", skills);
    }

private:
    // Entry i is the experience that reaches title level i + 1.
    static constexpr std::array<int32_t, 10> levelsExpTable = {20, 60, 160, 360, 600, 1000, 1600, 2400, 3600, 5200};
};

} // namespace gamedata
