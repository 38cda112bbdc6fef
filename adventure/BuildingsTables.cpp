/*
 * Reads the buildings' settings from JSON, checks them and copies them onto the building objects.
 * Load fetches the document and passes its root to FromJson, which fills a local table, gathers
 * the problems into one result and hands the table over only when there are none. The Apply
 * overloads check nothing themselves, so they rely on a table that came through FromJson. A new
 * field needs its entry in the header's field list, a check here and a line in the matching Apply.
 */
#include "adventure/BuildingsTables.h"

#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/TableRanges.h"
#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace adventure {

namespace {

// Adds an error under the field's path when the condition fails and carries on, so one load can
// report several bad fields.
void Check(platform::LoadResult& result, bool sound, const std::string& field, const std::string& message)
{
    if (!sound)
        result.Add(platform::LoadError{BuildingsTables::NAME, field, message});
}

template <class T, class B>
bool Range(platform::LoadResult& result, const std::string& field, T value, B min, B max, std::string_view why = {})
{
    return foundation::CheckRange(result, BuildingsTables::NAME, field, value, min, max, why);
}

// The resources a garrison or an army gains a week, and the gold of a purchase: the rules tables' bounds.
constexpr int32_t kMaxGrowth = 100000;
constexpr int32_t kMaxPrice = 1000000;

void CheckVector(platform::LoadResult& result, const std::string& field, platform::Vector3 v, float bound,
                 std::string_view why)
{
    Range(result, field + ".x", v.x, -bound, bound, why);
    Range(result, field + ".y", v.y, -bound, bound, why);
    Range(result, field + ".z", v.z, -bound, bound, why);
}

} // namespace

platform::LoadResult BuildingsTables::FromJson(const platform::json::Value& root, BuildingsTables& out)
{
    BuildingsTables table;
    platform::LoadResult result =
        platform::json::ReadValue(root, table, NAME, platform::json::ReadOptions::Authored({}));
    // A table that could not be read is not checked further: its fields may still hold defaults,
    // and errors about those would mislead.
    if (!result.ok())
        return result;
    Range(result, "castle.weeklyArmyGrowth", table.castle.weeklyArmyGrowth, 0, kMaxGrowth);
    Range(result, "castle.weeklyGarrisonGrowth", table.castle.weeklyGarrisonGrowth, 0, kMaxGrowth);
    Check(result, table.castle.flagColors.size() == FLAG_COLORS_COUNT, "castle.flagColors",
          "must hold exactly 3 colours: None, Hero, Undead");
    // Runs over the colours actually present, so a list of the wrong length still has its channels
    // checked. A bad green in the second colour is reported as castle.flagColors[1].g.
    for (size_t i = 0; i < table.castle.flagColors.size(); ++i) {
        const platform::Color& c = table.castle.flagColors[i];
        const std::string at = "castle.flagColors[" + platform::FormatInt(static_cast<int64_t>(i)) + "].";
        for (const auto& [value, channel] : {std::pair{c.r, "r"}, {c.g, "g"}, {c.b, "b"}, {c.a, "a"}})
            Range(result, at + channel, value, 0.0f, 1.0f);
    }
    Range(result, "town.shipPrice", table.town.shipPrice, 1, kMaxPrice);
    Range(result, "town.catapultPrice", table.town.catapultPrice, 1, kMaxPrice);
    Check(result, gamedata::IsValid(table.village.creatureKind), "village.creatureKind", "is not a creature kind");
    Range(result, "village.weeklyArmyGrowth", table.village.weeklyArmyGrowth, 0, kMaxGrowth);
    CheckVector(result, "village.fanRotation", table.village.fanRotation, 3600.0f, "degrees a second");
    Range(result, "dungeon.weeklyArmyGrowth", table.dungeon.weeklyArmyGrowth, 0, kMaxGrowth);
    // Tags are matched to views by position, so a missing one would shift or drop the names after
    // it.
    Check(result, table.tavern.tags.size() == TAVERN_VIEWS_COUNT, "tavern.tags",
          "must hold exactly 4 tags: Human, Nature, Mercenaries, Undead");
    for (size_t i = 0; i < table.tavern.tags.size(); ++i)
        Check(result, !table.tavern.tags[i].empty(),
              "tavern.tags[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", "must not be empty");
    CheckVector(result, "barrel.floatingVector", table.barrel.floatingVector, 10.0f, "cells the barrel bobs");
    // The range lets 0 through, so a second check rejects it. It runs only when the range holds,
    // so a negative speed is reported once and not twice.
    if (Range(result, "barrel.animationSpeed", table.barrel.animationSpeed, 0.0f, 100.0f))
        Check(result, table.barrel.animationSpeed > 0.0f, "barrel.animationSpeed", "must be above 0");
    // The caller's table is replaced here and nowhere earlier, so a failed reload leaves the
    // former settings in force.
    if (result.ok())
        out = std::move(table);
    return result;
}

platform::LoadResult BuildingsTables::Load(BuildingsTables& out)
{
    // Owns the parsed tree that root() refers to, so it has to live until FromJson has returned.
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
    // Stops at the shorter of the two lists: a template with 2 views takes the first 2 tags, and
    // views beyond the tags keep the name they had.
    for (size_t i = 0; i < target.views.size() && i < tavern.tags.size(); ++i)
        target.views[i].tag = tavern.tags[i];
}

void BuildingsTables::Apply(Barrel& target) const
{
    target.floatingVector = barrel.floatingVector;
    target.animationSpeed = barrel.animationSpeed;
}

} // namespace adventure
