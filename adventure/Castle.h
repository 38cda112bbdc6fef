#pragma once

// A castle on the world map. Its garrison is made the first time anybody looks at it or fights it, and what it gains
// every week turns into creatures at the next look. The villains capture it, knights wear its garrison down, and its
// flags and walls show who holds it and whether the creep covers it.

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/FallenKnight.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "interfaces/ScreenModels.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "worldmap/WorldMap.h"

namespace worldmap {
class MapTile;
}

namespace gamedata {
class WorldClock;
}

namespace adventure {

class Scenario;

class Castle : public gamedata::Structure, public SiegeTarget
{
    PLATFORM_COMPONENT(Castle)
public:
    using Faction = gamedata::ScenarioData::Castle::Faction;

    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Castle;
    static constexpr const char* CASTLE_DIALOG = "CastleDialog";
    static constexpr const char* CASTLE_NO_CATAPULT = "CastleNoCatapult";

    platform::Ref<platform::Component> castleAnimator;
    std::vector<platform::Ref<platform::Renderer>> castleRenderers;
    std::shared_ptr<platform::Material> defaultMaterial;
    std::shared_ptr<platform::Material> creepedMaterial;
    platform::Ref<platform::Renderer> flagsRendere; // spelled so: the authored field name
    std::shared_ptr<platform::Material> defaultFlagMaterial;
    // Indexed by faction: None, Hero, Undead.
    std::vector<platform::Color> flagColors;
    // Weekly resources while somebody else holds the castle, and while the hero does.
    int32_t weeklyArmyGrowth = 0;
    int32_t weeklyGarrisonGrowth = 0;

    platform::Event<Castle*> onCastleSieged;
    platform::Event<Castle*> onCastleCaptured;

    // The record is found again by id on every use, so it stays valid whatever happens to the list.
    void Init(const gamedata::ScenarioData::Castle& record, Scenario* scenario);

    // None before Init or once the record is gone.
    gamedata::ScenarioData::Castle* data() const;
    Faction faction() const;
    int32_t income() const;
    bool isEmpty() const;

    bool captured() override { return faction() == Faction::Undead; }
    void SetCaptured(bool value) override;
    std::string GetDirectionTitle() override;
    std::string GetDescription() override;

    // The garrison, made or grown on demand; empty when the castle has no record.
    std::vector<gamedata::Squad> GetSquads();
    // Held by the hero with somebody in the garrison: a knight must wear it down before taking it.
    bool IsSiegeable() override;
    void Siege() override;
    // Every non-empty squad loses power hit points; true when the garrison is empty afterwards.
    bool Siege(float power) override;
    void SetFactionFlag(Faction value);
    void SetCreep(bool value);
    // The castle's own copy of the flag material, made on first use.
    platform::Material* flagMaterial();

    static const char* GetDialogTag() { return CASTLE_DIALOG; }
    static const char* GetNoCatapultDialogTag() { return CASTLE_NO_CATAPULT; }

    // What the castle screen reads; lives as long as the castle.
    interfaces::CastleModel* screenModel();

protected:
    void OnDestroy() override;

private:
    class ScreenModel final : public interfaces::CastleModel
    {
    public:
        // The castle, set each time it hands the model out; the model is a member of it and never outlives it.
        Castle* owner = nullptr;
        std::string GetTag() override { return owner->GetTag(); }
        int32_t income() override { return owner->income(); }
        std::vector<const gamedata::Squad*> GetSquads() override;
    };

    void OnNextWeek(gamedata::WorldClock* clock);
    void OnCreepSet(worldmap::MapTile* tile, bool creeped);
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    platform::NotCloned<std::shared_ptr<platform::Material>> flagMaterialReference;
    platform::Ref<gamedata::WorldClock> subscribedClock;
    platform::Ref<worldmap::MapTile> subscribedTile;
    ScreenModel model;
};

} // namespace adventure
