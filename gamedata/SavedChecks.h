#pragma once

// What the three saved records must agree on with one another and with the running game's rules tables, checked by
// the holder once each record has passed its own checks. A failed check either refuses the scenario as a whole (an
// error naming source: the record is not this world's scenario, and nothing of it may be used) or mends the record
// (a repair told in the result), never both for one thing.

#include <string_view>

#include "gamedata/BattleData.h"
#include "gamedata/ScenarioData.h"
#include "platform/LoadResult.h"
#include "worldgen/WorldMapData.h"

namespace gamedata {

class RulesTables;

// The scenario against its world.
// Refused: a world without a capital; a capital record that is not at the world's capital or has no name; a town,
// castle, tavern, village, dungeon or signpost record outside the map, with an id no record could have, whose id
// another record of its kind holds, or not at the cell of the world's building of its id; the hidden artifact's
// cell outside the map.
// Repaired: a building of the world whose id names no record of its kind leaves its island (it could not be
// visited); the hero outside the map starts below the capital; a rented ship outside the map comes to the hero
// aboard it, or is given back; gangs, knights, treasures and tumours outside the map are dropped, and so is a lost
// sheep; the hero on a cell it cannot stand on (off land, or off the sea while aboard) starts on the land nearest
// the capital, off the ship, and a rented ship off the sea is given back; a gang off the cells of its kind (the sea
// for pirates, land for the others) or a knight off land, on the hero's cell or another's, or past what a world of
// that size holds, is dropped; a villains' spot on an island the world lacks is dropped, its dungeon ids that name
// no dungeon leave it, and a spot left without dungeons is dropped, and so is a knight of a spot that is gone; a
// signpost's slot naming no record of its kind is emptied, and a town's news (which no rule sets) made 0; the last
// tumour id issued is raised past every tumour id the creep cells carry.
void CheckScenarioAgainstWorld(worldgen::WorldMapData& world, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result);

// The hero's record against the rules tables (repairs only): a skill slot naming no skill is emptied, an
// equipment slot holding an artifact the catalogue lacks or of another slot's kind is emptied, owned artifacts and
// scrolls, and a town's scrolls, that the catalogue lacks are dropped; the final act, begun without the artifact
// before the shortest days limit has passed, goes back to the default phase.
void CheckScenarioAgainstRules(const RulesTables& rules, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result);

// A battle still in process against a gang, knight, castle, village or dungeon the scenario does not hold would be
// fought against nothing, and one against the villain or the capital belongs to the final act: either hand-off is
// dropped (a repair of source).
void CheckBattleAgainstScenario(const ScenarioData& scenario, BattleData& battle, std::string_view source,
                                platform::LoadResult& result);

} // namespace gamedata
