#pragma once

// The conductor of the final scene, loaded once the deciding battle was won or lost. It shows the capital in a small
// piece of the world, standing or fallen and covered in creep, enters the hero's score in the highscore ladder when
// the scenario was won, and opens the final screen; Done there leads back to the menu. It never waits on what a
// record may lack: without the world's capital on its map the outcome shows all the same, and saved records it
// cannot read send it straight back to the menu.

#include <cstdint>
#include <vector>

#include "adventure/Capital.h"
#include "foundation/AObject.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Pathfinder.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class FinalScenario : public foundation::AObject
{
    PLATFORM_COMPONENT(FinalScenario)
public:
    // The villain was beaten.
    static constexpr int32_t GOOD_TYPE = 0;
    // The capital fell.
    static constexpr int32_t BAD_TYPE = 1;
    static constexpr int32_t CREEP_AREA = 2;
    // The creep value of a fallen capital's land: nothing ever clears it.
    static constexpr int32_t FALLEN_CREEP = 2147483647;

    // Highest first; equal values compare equal.
    struct HighscoreComparer
    {
        bool operator()(int32_t a, int32_t b) const { return a > b; }
    };

    platform::Ref<worldmap::WorldMap> map;
    platform::Ref<interfaces::FinalScreen> finalScreen;
    platform::Ref<interfaces::LoadingScreen> loadingScreen;
    platform::Ref<worldmap::DynamicCamera> dynamicCamera;
    platform::Ref<worldmap::ElementsSpawner> elementsSpawner;
    platform::Ref<Capital> fallenCapital;
    // Half the side of the piece of world drawn around the capital, in cells.
    int32_t areaSize = 10;
    // The radius of the creep laid around a fallen capital, in cells.
    int32_t creepRange = 4;

    void StartScenario();
    // The buildings whose cells lie in the world rectangle, as scenery.
    void SpawnElements(platform::Rect rect);
    // The cells strictly inside the circle that may carry creep, column by column.
    std::vector<grid::Pathfinder::Point> GetCreepPoints(int32_t x, int32_t y, int32_t range);
    // The ladder with score entered, highest first; highlight is the first row equal to score.
    static std::vector<int32_t> GetHightscore(int32_t score, const std::vector<int32_t>& highscores,
                                              int32_t& highlight); // the name's spelling is kept
    void OnQuit();

    gamedata::ScenarioResources* holder() const { return resources.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnMapInitiated(grid::Map* initiated);
    template <class T, class List> void SpawnAll(const List& list, platform::Rect rect);

    platform::Ref<gamedata::ScenarioResources> resources;
    platform::NotCloned<platform::Ref<grid::Map>> subscribedMap;
};

} // namespace adventure
