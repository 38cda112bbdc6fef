/*
 * Shows and changes one castle whose lasting state, such as faction, garrison and resources, lives
 * in the scenario's record and is looked up by id through data(). Init ties the object to the
 * clock and to its map tile. After that each week adds resources to the record, and GetSquads
 * turns them into creatures when somebody asks. Sieges and capture write to the same record, while
 * the flag and wall materials are only a picture of it and must be refreshed when it changes.
 */
#include "adventure/Castle.h"

#include <cmath>

#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "worldmap/MapTile.h"

namespace adventure {

void Castle::Init(const gamedata::ScenarioData::Castle& record, Scenario* owner)
{
    scenario = owner;
    SetId(record.id);
    node()->SetName(record.name);
    // Init may run again on the same castle. Without this the handlers would stay on the former
    // clock and tile, and a week could be counted twice.
    Unsubscribe();
    if (gamedata::WorldClock* clock = owner ? owner->timeEngine.get() : nullptr) {
        clock->onNextWeek.Add(this, &Castle::OnNextWeek);
        subscribedClock = clock;
    }
    SetFactionFlag(record.faction);
    if (worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr) {
        if (worldmap::MapTile* tile = map->GetMapTile(position())) {
            tile->onCreepSet.Add(this, &Castle::OnCreepSet);
            subscribedTile = tile;
        }
        // Sets the walls to the present state, since the handler above only hears of later
        // changes.
        SetCreep(map->CheckCreep(position()));
    }
    RegisterElement();
}

gamedata::ScenarioData::Castle* Castle::data() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    return records ? records->scenarioData.GetCastle(id()) : nullptr;
}

Castle::Faction Castle::faction() const
{
    const gamedata::ScenarioData::Castle* record = data();
    return record ? record->faction : Faction::None;
}

int32_t Castle::income() const
{
    const gamedata::ScenarioData::Castle* record = data();
    return record ? record->income : 0;
}

bool Castle::isEmpty() const
{
    // A castle without a record counts as empty, which also makes it not siegeable.
    const gamedata::ScenarioData::Castle* record = data();
    return !record || record->isSquadsEmpty();
}

std::vector<gamedata::Squad> Castle::GetSquads()
{
    gamedata::ScenarioData::Castle* record = data();
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    if (!record)
        return {};
    if (!army)
        return record->squads;
    // This asks whether the list has entries, not whether anybody is alive. Siege leaves worn-out
    // squads in the list with amount 0, so such a garrison takes the upgrade branch instead of
    // being raised anew.
    if (record->squads.empty()) {
        const int32_t bonus = record->GetResources();
        const int32_t difficulty = Scenario::difficulty();
        record->InitSquads(captured() ? army->GenerateCastleUndeadArmy(record->level, difficulty, bonus)
                                      : army->GenerateCastleArmy(record->level, difficulty, bonus));
    } else if (record->resources > 0) {
        army->UpgradeArmy(record->squads, record->GetResources());
    }
    return record->squads;
}

bool Castle::IsSiegeable()
{
    // Looks at the garrison as recorded and does not raise one, unlike GetSquads.
    return faction() == Faction::Hero && !isEmpty();
}

void Castle::Siege()
{
    // Only announces the siege to the listeners; the losses are dealt by the overload that takes a
    // power.
    onCastleSieged.Raise(this);
}

bool Castle::Siege(float power)
{
    gamedata::ScenarioData::Castle* record = data();
    // With no record there is nobody to resist, so the siege counts as won.
    if (!record)
        return true;
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    for (gamedata::Squad& squad : record->squads) {
        if (squad.isEmpty())
            continue;
        const gamedata::Creature* creature = army ? army->GetCreatureByKind(squad.kind) : nullptr;
        // Leaves a squad as it is when its creature is unknown or has no hit points, as the
        // division below needs hp above 0.
        if (!creature || creature->hitpoins <= 0.0f)
            continue;
        const float hp = creature->hitpoins;
        // The full power strikes each squad and is not shared out. Ten creatures of 5 hit points
        // against power 12 keep 38 points, and 38 / 5 = 7.6 rounds up to 8, so a wounded creature
        // still counts. Power 50 or more leaves 0.
        const float rest = hp * static_cast<float>(squad.amount) - power;
        squad.amount = rest > 0.0f ? platform::TruncToInt(std::ceil(rest / hp)) : 0;
    }
    return record->isSquadsEmpty();
}

void Castle::SetCaptured(bool value)
{
    gamedata::ScenarioData::Castle* record = data();
    // Capture goes one way: passing false changes nothing.
    if (!value || !record)
        return;
    record->ResetSquads();
    record->faction = Faction::Undead;
    SetFactionFlag(Faction::Undead);
    // Raised last, so listeners already find the castle Undead in its record and on its flag.
    onCastleCaptured.Raise(this);
}

platform::Material* Castle::flagMaterial()
{
    // The copy keeps a colour change on this castle from showing on others that share the default
    // material. The renderer is given the copy once, and later colour changes reach it through the
    // same object.
    if (!flagMaterialReference) {
        flagMaterialReference =
            defaultFlagMaterial ? defaultFlagMaterial->Copy() : std::make_shared<platform::Material>();
        if (platform::Renderer* flags = flagsRendere.get())
            flags->SetSharedMaterial(flagMaterialReference);
    }
    return flagMaterialReference.get();
}

void Castle::SetFactionFlag(Faction value)
{
    const auto index = static_cast<size_t>(value);
    // A template with too few colours keeps the flag as it is rather than read past the list.
    if (index < flagColors.size())
        flagMaterial()->SetColor(platform::Material::kColor, flagColors[index]);
}

void Castle::SetCreep(bool value)
{
    for (const platform::Ref<platform::Renderer>& renderer : castleRenderers)
        if (platform::Renderer* r = renderer.get())
            r->SetSharedMaterial(value ? creepedMaterial : defaultMaterial);
}

std::string Castle::GetDirectionTitle()
{
    return platform::Format(foundation::Localizator::GetTextByTag("CastleFormat"),
                            {foundation::Localizator::GetTextByTag(node()->name())});
}

std::string Castle::GetDescription()
{
    return GetDirectionTitle();
}

interfaces::CastleModel* Castle::screenModel()
{
    model.owner = this;
    return &model;
}

std::vector<const gamedata::Squad*> Castle::ScreenModel::GetSquads()
{
    // Called for its effect on the record, with the returned copy dropped. The pointers below must
    // lead into the record's own squads, and they hold only until that list changes.
    owner->GetSquads();
    std::vector<const gamedata::Squad*> slots;
    // An empty squad becomes a null slot instead of being left out, so the squads after it keep
    // their positions.
    if (const gamedata::ScenarioData::Castle* record = owner->data())
        for (const gamedata::Squad& squad : record->squads)
            slots.push_back(squad.isEmpty() ? nullptr : &squad);
    return slots;
}

void Castle::OnNextWeek(gamedata::WorldClock*)
{
    // Only the resources grow here; the squads stay as they are until GetSquads is next called.
    if (gamedata::ScenarioData::Castle* record = data())
        record->AddResources(record->faction == Faction::Hero ? weeklyGarrisonGrowth : weeklyArmyGrowth);
}

void Castle::OnCreepSet(worldmap::MapTile*, bool creeped)
{
    SetCreep(creeped);
}

void Castle::Unsubscribe()
{
    if (gamedata::WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &Castle::OnNextWeek);
    // Both references are cleared, so a second call, such as OnDestroy after Init, removes nothing
    // twice.
    subscribedClock.reset();
    if (worldmap::MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Castle::OnCreepSet);
    subscribedTile.reset();
}

void Castle::OnDestroy()
{
    Unsubscribe();
}

} // namespace adventure
