#include "adventure/BuildingsTables.h"

#include <cmath>

#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace adventure {

namespace {

void Check(platform::LoadResult& result, bool sound, const std::string& field, const std::string& message)
{
    if (!sound)
        result.Add(platform::LoadError{BuildingsTables::NAME, field, message});
}

} // namespace

platform::LoadResult BuildingsTables::FromJson(const platform::json::Value& root, BuildingsTables& out)
{
    BuildingsTables table;
    platform::LoadResult result =
        platform::json::ReadValue(root, table, NAME, platform::json::ReadOptions::Authored({}));
    if (!result.ok())
        return result;
    Check(result, table.castle.weeklyArmyGrowth >= 0, "castle.weeklyArmyGrowth", "must not be below 0");
    Check(result, table.castle.weeklyGarrisonGrowth >= 0, "castle.weeklyGarrisonGrowth", "must not be below 0");
    Check(result, table.castle.flagColors.size() == FLAG_COLORS_COUNT, "castle.flagColors",
          "must hold exactly 3 colours: None, Hero, Undead");
    Check(result, table.town.shipPrice > 0, "town.shipPrice", "must be above 0");
    Check(result, table.town.catapultPrice > 0, "town.catapultPrice", "must be above 0");
    Check(result, gamedata::IsValid(table.village.creatureKind), "village.creatureKind", "is not a creature kind");
    Check(result, table.village.weeklyArmyGrowth >= 0, "village.weeklyArmyGrowth", "must not be below 0");
    Check(result, table.dungeon.weeklyArmyGrowth >= 0, "dungeon.weeklyArmyGrowth", "must not be below 0");
    Check(result, table.tavern.tags.size() == TAVERN_VIEWS_COUNT, "tavern.tags",
          "must hold exactly 4 tags: Human, Nature, Mercenaries, Undead");
    for (size_t i = 0; i < table.tavern.tags.size(); ++i)
        Check(result, !table.tavern.tags[i].empty(),
              "tavern.tags[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", "must not be empty");
    Check(result, table.barrel.animationSpeed > 0.0f && std::isfinite(table.barrel.animationSpeed),
          "barrel.animationSpeed", "must be above 0");
    if (result.ok())
        out = std::move(table);
    return result;
}

platform::LoadResult BuildingsTables::Load(BuildingsTables& out)
{
    std::shared_ptr<const platform::json::Document> document;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(NAME, document); !loaded)
        return loaded;
    return FromJson(document->root(), out);
}

void BuildingsTables::Apply(Castle& target) const
{
    target.weeklyArmyGrowth = castle.weeklyArmyGrowth;
    target.weeklyGarrisonGrowth = castle.weeklyGarrisonGrowth;
    target.flagColors = castle.flagColors;
}

void BuildingsTables::Apply(Town& target) const
{
    target.shipPrice = town.shipPrice;
    target.catapultPrice = town.catapultPrice;
}

void BuildingsTables::Apply(Village& target) const
{
    target.creatureKind = village.creatureKind;
    target.weeklyArmyGrowth = village.weeklyArmyGrowth;
    target.fanRotation = village.fanRotation;
}

void BuildingsTables::Apply(Dungeon& target) const
{
    target.weeklyArmyGrowth = dungeon.weeklyArmyGrowth;
}

void BuildingsTables::Apply(Tavern& target) const
{
    for (size_t i = 0; i < target.views.size() && i < tavern.tags.size(); ++i)
        target.views[i].tag = tavern.tags[i];
}

void BuildingsTables::Apply(Barrel& target) const
{
    target.floatingVector = barrel.floatingVector;
    target.animationSpeed = barrel.animationSpeed;
}

} // namespace adventure
