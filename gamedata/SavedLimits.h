#pragma once

// The bounds of every number that enters the game from a save: the three saved records and the settings store. The
// loaders hold each number to its bound where they read it and say so; after that, play may add to these numbers
// (a turn a step, a week's gold, the creatures of a recruit) for far longer than any game lasts without nearing
// the 32-bit range. Each bound is far above what a real game reaches.

#include <cstdint>

#include "worldgen/WorldMapData.h"

namespace gamedata::saved {

// World turns: ten a day; the longest days limit is 168 days, and the final act adds a few.
inline constexpr int32_t kMaxTurn = 10'000'000;
// Creatures in one squad (the hero's, a garrison's, a gang's, a knight's, a hand-off's), in a nomad group and in
// a village's recruits. Real armies hold hundreds; a hundred thousand of the largest creature stays far inside a
// float's exact integers as hit points, and five such squads' upkeep inside 32 bits.
inline constexpr int32_t kMaxSquadAmount = 100'000;
// The hero's gold, experience and score.
inline constexpr int32_t kMaxGold = 100'000'000;
inline constexpr int32_t kMaxExperience = 100'000'000;
inline constexpr int32_t kMaxScore = 100'000'000;
// An army's saved-up resources and the reward its defeat pays; a castle's weekly income.
inline constexpr int32_t kMaxResources = 10'000'000;
inline constexpr int32_t kMaxIncome = 1'000'000;
// Counts of weeks: the villains' pacing, a dungeon's cooldown, a nomad group's age.
inline constexpr int32_t kMaxWeeks = 1'000'000;
// Ids of records in a list (issued in order, so never above the records ever made), the knights issued, the
// persons and news that records name.
inline constexpr int32_t kMaxRecordId = 1'000'000;
// Creep tumour ids (issued one after another) and the last one issued; creep cells carry them, so they stay far
// below the dungeons' permanent creep value. A last id out of range is mended to the highest one in use, not to
// the bound, so that the ids issued after it stay in range too.
inline constexpr int32_t kMaxTumorId = worldgen::WorldMapData::MAX_TUMOR_ID;
// The side of a saved world in cells; the largest map template makes 256.
inline constexpr int32_t kMaxWorldSide = worldgen::WorldMapData::MAX_SIDE;
// "scenario.id": one more for every new game.
inline constexpr int32_t kMaxScenarioId = 1'000'000;
// Levels index the rules' tables: castles, villages, dungeons and taverns have 0 to 4 (buildings add their offset),
// gangs and treasures draw on the whole army table, 0 to 9. The hero's title is 0 to PlayerProgressSystem::MAX_LEVEL
// and a skill's level Basic to Expert (0 to 2).
inline constexpr int32_t kMaxBuildingLevel = 4;
inline constexpr int32_t kMaxArmyLevel = 9;

// Held where they are read, by the same rule: an army has ScenarioData::MAX_SQUADS_COUNT (5) slots, a hand-off
// too; "gameplay.speed" is 0 to 2, "localizator.language" one of the two languages, "game.zoom" 0 to 1,
// "scenario.{0}.difficulty" 0 to 2 and "scenario.{0}.character" one of the heroes, "tutorial.stage" 0 to
// kMaxRecordId, and the ladder's scores at most kMaxScore (content/StoredSettings.h).

} // namespace gamedata::saved
