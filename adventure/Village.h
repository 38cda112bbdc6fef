#pragma once

// A village on the world map. It asks the hero a favour once; after that its villagers are for hire, a few more each
// week. The villains can capture it, and then it keeps a garrison that grows every week.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Barrack.h"
#include "gamedata/QuestInfo.h"
#include "gamedata/ScenarioData.h"
#include "interfaces/ScreenModels.h"
#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "worldmap/Sheep.h"
#include "worldmap/WorldMap.h"

namespace worldmap {
class MapTile;
}

namespace gamedata {
class WorldClock;
}

namespace adventure {

class Scenario;

class Village : public Barrack, public interfaces::VillageModel
{
    PLATFORM_COMPONENT(Village)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Village;
    static constexpr const char* VILLAGE_DIALOG = "VillageDialog";
    static constexpr int32_t INIT_POPULATION_RATE = 2;
    static constexpr int32_t MAX_POPULATION = 99;

    struct RendererElement
    {
        std::vector<platform::Ref<platform::Renderer>> renderers;
        std::shared_ptr<platform::Material> defaultMaterial;
        std::shared_ptr<platform::Material> creepedMaterial;
    };

    // The fan turns only while this is on screen.
    platform::Ref<platform::Renderer> mainRenderer;
    platform::Ref<platform::Node> fanTransform;
    platform::Ref<platform::Node> fanShadowTransform;
    // Degrees per second about the fan's own axes.
    platform::Vector3 fanRotation{0.0f, 0.0f, 0.0f};
    std::vector<RendererElement> elements;
    gamedata::Creature::Kind creatureKind = gamedata::Creature::Kind::Peasant;
    int32_t weeklyArmyGrowth = 0;
    platform::Ref<worldmap::Sheep> sheepTemplate;
    // The quest service's description of a quest (type, option, village level); set by the scene's wiring. Without
    // one the quest asks for nothing.
    platform::NotCloned<std::function<gamedata::QuestInfo(gamedata::Quest::Type, int32_t, int32_t)>> questSource;

    // The record is found again by id on every use.
    void Init(const gamedata::ScenarioData::Village& record, Scenario* scenario);

    gamedata::ScenarioData::Village* data() const;
    bool captured() override;
    void SetCaptured(bool value) override;
    bool IsQuestCompleted();
    void CompleteQuest();
    static const char* GetDialogTag() { return VILLAGE_DIALOG; }
    // The villains' garrison, made or grown on demand.
    std::vector<gamedata::Squad> GetSquads();

    std::string GetTag() override { return Barrack::GetTag(); }
    std::string GetDirectionTitle() override;
    const gamedata::Creature* GetCreature() override;
    int32_t GetCreatureAmount() override;
    void Recruit(int32_t count) override;
    gamedata::QuestInfo GetQuestInfo() override;
    // "Quest" and the quest type's name.
    std::string GetQuestTag() override;
    void SetCreep(bool value);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnNextWeek(gamedata::WorldClock* clock);
    void OnCreepSet(worldmap::MapTile* tile, bool creeped);
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    platform::Ref<gamedata::WorldClock> subscribedClock;
    platform::Ref<worldmap::MapTile> subscribedTile;
};

} // namespace adventure
