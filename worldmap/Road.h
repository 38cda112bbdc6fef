#pragma once

// Road pieces and their creep look. A piece's creep is a frame of an 8 x 8 atlas, addressed by the second uv set of
// its 4-vertex mesh and chosen by the scene's RoadManager from which of the piece's connected neighbours carry creep.
// Frame 0 is the clean road.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "grid/Pathfinder.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "worldmap/Environment.h"

namespace worldmap {

class RoadManager;
class WorldMap;

class Road : public Environment
{
    PLATFORM_COMPONENT(Road)
public:
    static constexpr int32_t ROWS = 8;
    static constexpr int32_t COLS = 8;

    platform::Ref<platform::MeshFilter> meshFilter;
    // The key into the manager's parts.
    int32_t type = 0;
    // 0 up, 1 right, 2 down, 3 left.
    std::array<bool, 4> connections{};
    // The frame last applied.
    int32_t testFrame = 0;
    // The atlas's frame 0 is fully transparent: the overlay's renderer is switched off on it rather than drawn, one
    // draw less for every clean road on the screen.
    bool clearFrameUndrawn = false;

    // The views are left alone: the creep shows in the atlas frame.
    void SetCreep(bool value) override;
    void SetMaskIndex(int32_t index);
    void SetTestFrame() { SetMaskIndex(testFrame); }
    void LogFrame();

    // The piece's own mesh, made on the first frame change; none before.
    const std::shared_ptr<platform::Mesh>& ownMesh() const { return mesh; }

private:
    RoadManager* Manager();

    std::shared_ptr<platform::Mesh> mesh;
    std::vector<platform::Vector2> uv2;
    platform::Ref<RoadManager> manager;
};

class RoadManager : public platform::Component
{
    PLATFORM_COMPONENT(RoadManager)
public:
    struct RoadPart
    {
        struct Frame
        {
            // Which connected neighbours have creep, bits 1 up, 2 right, 4 down, 8 left.
            int32_t mask = 0;
            // 0 .. 63.
            int32_t frame = 0;
        };
        int32_t type = 0;
        std::vector<Frame> frames;

        // 0 when the mask is not listed.
        int32_t GetFrame(int32_t mask) const;

    private:
        friend class RoadManager;
        std::unordered_map<int32_t, int32_t> framesCache;
    };

    platform::Ref<WorldMap> worldMap;
    std::vector<RoadPart> parts;

    // The neighbour offset of each connection, rows counted downward.
    static constexpr int32_t vectors[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

    // The scene's manager, looked up again once the kept one is gone; nullptr when the scene has none.
    static RoadManager* Find();

    // Builds the lookups from parts, which the first query does by itself; call again after changing them.
    void Build();
    int32_t GetMask(Road* road);
    // The same for a piece standing on the cell.
    int32_t GetMask(const Road& road, grid::Pathfinder::Point cell);
    int32_t GetFrame(Road* road) { return GetFrame(road->type, GetMask(road)); }
    // 0 when the type or the mask is not listed.
    int32_t GetFrame(int32_t type, int32_t mask);

private:
    static inline platform::ContextSlot<platform::Ref<RoadManager>> managerReference;
    std::unordered_map<int32_t, size_t> partsCache;
    bool built = false;
};

} // namespace worldmap
