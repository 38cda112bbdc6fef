#pragma once

// The battle scene's templates, registered once for the run: the cell and the tile of each setting, the hits on the
// walls, the plain fields, the castles, the crypt and the ship, the barrel, the catapult and its stone, and the
// squads' label; and the generator's settings dressed from them.

#include <array>
#include <memory>
#include <string>

#include "battle/BattlefieldGenerator.h"
#include "gamedata/BattleData.h"
#include "platform/Render.h"

namespace content {

inline constexpr std::array<gamedata::BattleData::Setting, 6> kBattleSettings = {
    gamedata::BattleData::Setting::Forest,  gamedata::BattleData::Setting::Creep,
    gamedata::BattleData::Setting::Castle,  gamedata::BattleData::Setting::CastleCreep,
    gamedata::BattleData::Setting::Dungeon, gamedata::BattleData::Setting::Ship};

struct BattlePiece
{
    std::shared_ptr<platform::Mesh> mesh;
    std::shared_ptr<platform::Material> material;
};

// The first mesh of a model with its material; empty (logged) when the model cannot be read.
BattlePiece FirstBattlePiece(const std::string& name);

// Registers each template the first time only: a scene built again takes them as they are.
void RegisterBattleTemplates();

// A generator's setting from the setting's templates: its tile, scenery, props and construction.
void DressBattleSetting(battle::BattlefieldGenerator::Setting& entry, gamedata::BattleData::Setting setting);

} // namespace content
