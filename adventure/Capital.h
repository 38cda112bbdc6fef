#pragma once

// The kingdom's capital on the world map: never captured or besieged. Its defenders are raised afresh from the
// kingdom king's troops on every request, worth more as the scenario goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Creature.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace gamedata {
class ArmySystem;
}

namespace adventure {

class Scenario;

class Capital : public gamedata::Structure
{
    PLATFORM_COMPONENT(Capital)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Capital;
    static constexpr const char* CAPITAL_DIALOG = "CapitalDialog";

    // What the defenders are raised from: the kingdom king's troops, copied in by the scene's wiring.
    struct King
    {
        std::vector<gamedata::Creature::Kind> troops;
        int32_t squadsCounts = 0;
        int32_t startResources = 0;
        int32_t endResources = 0;

        // Start blended towards end by progress (clamped to 0..1), half to even.
        int32_t GetResources(float progress) const;
    };

    platform::Ref<platform::Component> castleAnimator;
    King kingdomKing;

    void Init(const gamedata::ScenarioData::Capital& record);

    // A new army on every call; empty without the scene's scenario and army catalogue.
    std::vector<gamedata::Squad> GetSquads();
    static std::vector<gamedata::Squad> GenerateSquads(const gamedata::ArmySystem& army, const King& king,
                                                       float progress, float multiplier);

    static const char* GetDialogTag() { return CAPITAL_DIALOG; }
    std::string GetDirectionTitle() override;
    std::string GetDescription() override;
};

} // namespace adventure
