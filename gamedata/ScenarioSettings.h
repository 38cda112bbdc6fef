#pragma once

// The current scenario's bookkeeping in the settings store, as the records read it. The world scene's scenario
// object writes these keys when a new game starts; the rules only read them.

#include <cstdint>
#include <string>

namespace gamedata {

class ScenarioSettings
{
public:
    // "scenario.id", 0 when absent.
    static int32_t id();
    // "scenario.{id}.difficulty": 0 Easy, 1 Normal, 2 Hard; 1 when absent.
    static int32_t difficulty();
    // "scenario.{id}.character": the hero character index, 0 when absent.
    static int32_t character();

    // A per-scenario key: the pattern with {0} replaced by the id in decimal.
    static std::string Key(const char* pattern, int32_t scenarioId);

    // Every key of the scenario's bookkeeping is named here alone; the world's scenario, the menu and the settings'
    // checks take them from here, and the records' holder its three.
    static constexpr const char* ID_KEY = "scenario.id";
    static constexpr const char* DIFFICULTY_KEY = "scenario.{0}.difficulty";
    static constexpr const char* CHARACTER_KEY = "scenario.{0}.character";
    static constexpr const char* COMPLETED_KEY = "scenario.{0}.completed";
    static constexpr const char* HIGHSCORES_KEY = "scenario.highscores";
    static constexpr const char* MAP_DATA_KEY = "scenario.{0}.map.data";
    static constexpr const char* DATA_KEY = "scenario.{0}.data";
    static constexpr const char* BATTLE_DATA_KEY = "scenario.{0}.battle.data";
    static constexpr int32_t DEFAULT_DIFFICULTY = 1;
    static constexpr int32_t DEFAULT_CHARACTER = 0;
};

} // namespace gamedata
