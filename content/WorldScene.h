#pragma once

// The World scene as far as the map model goes: it loads the saved world, or generates one from a map template drawn
// at random, builds the run-time map and shows it through the demonstration picture under the touch camera, which
// the player drags, flings and pinches (on a desktop: the left button drags, the right one dragged up or down
// zooms).

#include <cstdint>
#include <vector>

#include "foundation/Utils.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"

namespace gamedata {
class ScenarioResources;
}
namespace worldmap {
class DynamicCamera;
class WorldMap;
class WorldView;
} // namespace worldmap

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace content {

// The world camera's reach at one world unit a cell: from top to bottom the view spans 13 cells at the default zoom
// (the hero some fifty pixels tall in a 720-pixel window, the sight round it a good third of the view), 4 at the
// nearest and 22 at the farthest. The Final scene's camera shows the capital through the same reach.
inline const foundation::Interval kWorldZoomRange{2.0f, 11.0f};

// The scene's build in steps, which an asynchronous load from the Battle scene spreads over frames behind the
// battle's loading screen, so that no frame builds it all and the battle's save lands meanwhile; from any other scene
// they run at once. BuildWorldScene runs them one after another.
std::vector<platform::SceneManager::BuildStep> WorldSceneSteps();
void BuildWorldScene(platform::Scene& scene);

// Starts the world at the scene's first frame and fits the camera, its border and the ground to it once it is built.
class WorldDemo final : public platform::Component
{
    PLATFORM_COMPONENT(WorldDemo)
public:
    platform::Ref<worldmap::WorldMap> map;
    platform::Ref<worldmap::WorldView> view;
    platform::Ref<worldmap::DynamicCamera> rig;
    platform::Ref<touch::InteractiveElementController> touchLayer;
    // What touches hit beyond the map as well: it reaches this far past each edge.
    platform::Ref<platform::RectCollider> ground;

    // The map is built and shown.
    bool ready() const { return isReady; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void OnProgress(float progress);
    void OnWorldReady();

    platform::Ref<gamedata::ScenarioResources> resources;
    int32_t reportedQuarter = -1;
    bool isReady = false;
    bool followsScenario = false;
};

// A desktop has no second finger: the right mouse button dragged up spreads a pinch, down closes it, and the wheel
// turned away from the player spreads one too, by kWheelNotch of the screen's height a notch, wherever the pointer
// lies over the map with nothing of the interface in front of it, zooming about the pointer where the player may move
// the view. It sits in front of the touch layer and takes only the right button's touches, and none at all on a touch
// screen.
class MousePinch final : public ui::UIElement, public ui::UIEventListener
{
    PLATFORM_COMPONENT(MousePinch)
public:
    static constexpr int32_t kRightButton = 1;
    static constexpr float kWheelNotch = 1.0f / 48.0f;

    platform::Ref<touch::InteractiveElementController> touchLayer;
    platform::Ref<worldmap::DynamicCamera> rig;

    int32_t order() override { return depth(); }
    bool Contains(const platform::Ray&) override { return show(); }
    bool SetEvent(const ui::UITouch& touch) override;

protected:
    void Update() override;

private:
    // The pointer is over the world camera's view, and a touch there would come to this listener.
    bool PointerOnTheMap() const;

    platform::Vector2 last{0.0f};
};

} // namespace content
