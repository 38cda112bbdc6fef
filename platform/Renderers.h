#pragma once

// Scene components that draw: mesh holders, mesh renderers and cameras.

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Render.h"

namespace platform {

// "This holder made its own copy": a clone shares the asset again, so it must make a copy of its own too.
struct OwnCopyFlag
{
    bool value = false;
    OwnCopyFlag() = default;
    OwnCopyFlag(const OwnCopyFlag&) {}
    OwnCopyFlag& operator=(bool v)
    {
        value = v;
        return *this;
    }
    OwnCopyFlag& operator=(const OwnCopyFlag&) = delete;
    explicit operator bool() const { return value; }
};

class Renderer;

// What the devices keep of every enabled renderer on an effectively active node, side by side so that culling
// thousands of them touches little memory. The engine keeps one list per render layer, so that a camera walks only
// the layers it draws, marks an entry stale when its mesh holder changes and moved when its node's world matrix goes
// stale (so a camera need not look at the node of an entry that did not move); the cached fields belong to the
// device that draws.
struct RenderEntry
{
    Renderer* renderer = nullptr;
    Node* node = nullptr;
    std::shared_ptr<Mesh> mesh; // as last seen by the device
    uint64_t meshVersion = 0;
    uint64_t meshBounds = 0; // the mesh's boundsVersion then
    Matrix4 model{1.0f};     // the node's world matrix when the entry was last refreshed
    Bounds world;
    bool stale = true;
    bool moved = false;
    bool text = false; // a text mesh, whose mesh is new after every text change
    // Where it stands in its layer's RenderCells: a cell, or the open list (-1); its place in that list.
    int32_t cell = -1;
    int32_t slot = -1;
};

// The entries of one layer by where they stand, for a device that culls, so that a camera need not look at what
// stands still outside its view: square cells of the world's x-y plane (the map's regions), each with the entries
// whose world box fits one and whose centre is in it, and the box round them all (grown as they come, never shrunk
// while any stays); and an open list of the rest, which the device looks at in every frame: those that joined,
// moved or took another mesh since it last measured them, text, and boxes wider than a cell. The engine keeps the
// lists as entries come, go, move and change; the device measures the open ones and places them in cells
// (PlaceInCell), and takes back into the open list those whose mesh's bounds changed (Reopen).
struct RenderCells
{
    static constexpr float kSize = 16.0f;
    struct Cell
    {
        std::vector<int32_t> entries; // indexes into the layer's entries
        Bounds box;
        bool boxSet = false;
    };
    std::vector<Cell> cells;
    std::unordered_map<int64_t, int32_t> byPlace; // the cell's x and y in cells, packed
    std::vector<int32_t> open;
    uint64_t boundsWrites = 0; // Mesh::boundsWritesOfAll when the cells' meshes were last looked at

    // Whether the entry's measured box may stand in a cell.
    static bool Fits(const RenderEntry& e);
    // Moves the open entry at index into the cell its centre stands in.
    void PlaceInCell(std::vector<RenderEntry>& entries, int32_t index);
    // Moves the entry at index into the open list, if it is not there.
    void Reopen(std::vector<RenderEntry>& entries, int32_t index);
    // Takes the entry at index out of whatever list holds it.
    void Remove(std::vector<RenderEntry>& entries, int32_t index);
    // The entry now at index (moved there from elsewhere) is found there.
    void Moved(std::vector<RenderEntry>& entries, int32_t index);
};

// Holds the node's mesh (shared between holders until mesh() makes the node its own copy).
class MeshFilter final : public Component
{
    PLATFORM_COMPONENT(MeshFilter)
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return shared; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The node's own instance, copied from the shared mesh on first access (an empty mesh when there is none).
    const std::shared_ptr<Mesh>& mesh();
    // Makes mesh the node's own instance: mesh() returns it without a copy (a clone still copies it first).
    void SetMesh(std::shared_ptr<Mesh> mesh);

protected:
    void Awake() override { Changed(); }
    void OnDestroy() override { Changed(); }

private:
    void Changed();
    std::shared_ptr<Mesh> shared;
    OwnCopyFlag ownCopy;
};

class Renderer : public Component
{
public:
    static constexpr int kLayers = 32;
    // Enabled renderers on effectively active nodes of that layer (0..31), in no particular order; joining, leaving
    // and changing layer cost O(1).
    static std::vector<RenderEntry>& Entries(int layer);
    // Where the entries of that layer stand.
    static RenderCells& Cells(int layer);
    // The node's mesh holder changed: the device looks again.
    void MarkStale();
    // The node's layer changed: the entry moves to that layer's list.
    void FollowLayer();
    // The node's world matrix went stale: the entries of its renderers are marked moved.
    static void NodeMoved(Node& node);
    void MarkMoved();

    // A rectangle in world x and y (on the plane of the renderer's node) outside which nothing of this renderer is
    // drawn, for scrolling panels; each camera clips to where the rectangle falls on its picture.
    const std::optional<Rect>& clipRect() const { return clip; }
    void SetClipRect(std::optional<Rect> worldRect);

    // Drawn by some camera in the last rendered frame (a frame left undrawn as unchanged shows the same). Headless
    // nothing is drawn, so this is false unless a test sets it.
    bool isVisible() const;
    void SetVisibleOverride(std::optional<bool> visible) { visibleOverride = visible; }
    void MarkDrawn(int frame) { lastDrawnFrame = frame; }

    // The shared material; writing it drops any own instance.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // The renderer's own instance, cloned from the shared one on first read.
    std::shared_ptr<Material> material();

    // World-space box of what is drawn.
    virtual Bounds bounds() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    std::vector<std::shared_ptr<Material>> materials;
    OwnCopyFlag ownMaterial;

private:
    // A copy is not in the list until it is enabled itself.
    struct Slot
    {
        int32_t index = -1;
        int32_t layer = 0;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    RenderEntry* OwnEntry();
    void Leave();
    std::optional<Rect> clip;
    std::optional<bool> visibleOverride;
    int lastDrawnFrame = -1;
    Slot entry;
};

class MeshRenderer final : public Renderer
{
    PLATFORM_COMPONENT(MeshRenderer)
public:
    Bounds bounds() override;
    // The mesh of the MeshFilter on the same node, if any.
    std::shared_ptr<Mesh> drawnMesh() const;
};

class Camera final : public Component
{
    PLATFORM_COMPONENT(Camera)
public:
    enum class ClearFlags
    {
        SolidColor,
        Depth,
        Nothing
    };

    bool orthographic = true;
    float orthographicSize = 5.0f; // half the visible height in world units
    float fieldOfView = 60.0f;     // vertical, degrees, when not orthographic
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // normalised viewport
    // Pixels of the target from its bottom-left corner; the camera clears and draws only inside it and the viewport.
    std::optional<Rect> clipRect;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    std::shared_ptr<RenderTexture> targetTexture;
    bool isMain = false;
    int renderCount = 0;

    // The first active, enabled camera flagged main.
    static Camera* main();
    // Active, enabled cameras in render order: texture targets first, then by depth, ties by creation order.
    static std::vector<Camera*> RenderOrder();

    // Read from the screen (or the target) at each call, so they follow a resized window at once.
    float pixelWidth() const;
    float pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;
    bool Draws(int layer) const { return (cullingMask >> layer) & 1u; }

    // Screen pixels from the bottom-left; z is the distance along the camera's forward.
    Vector3 WorldToScreenPoint(Vector3 world);
    Vector3 ScreenToWorldPoint(Vector3 screen);
    // From the near plane, through the screen point, respecting the viewport.
    Ray ScreenPointToRay(Vector3 screen);
    Matrix4 viewMatrix();
    Matrix4 projectionMatrix() const;

    // Renders now with the current state, even when disabled. What it drew counts as a change, so the next frame
    // shows it wherever its target texture is seen.
    void Render();
    // Whole pixels of the target, from its bottom-left corner.
    struct PixelBox
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        friend bool operator==(const PixelBox&, const PixelBox&) = default;
    };
    PixelBox viewportPixels() const;
    // The viewport within the camera's own clip; empty when they do not meet.
    PixelBox scissorPixels() const;
    // Where a world rectangle (x, y on the plane z) falls on this camera's picture, in pixels, within its scissor.
    PixelBox ClipPixels(const Rect& worldRect, float z);
    void CopyFrom(Camera& other);

private:
    static uint64_t NextOrder();
    // A clone is a later camera: it draws after its original at equal depth.
    struct CreationOrder
    {
        uint64_t value = NextOrder();
        CreationOrder() = default;
        CreationOrder(const CreationOrder&) {}
        CreationOrder& operator=(const CreationOrder&) = delete;
    };
    CreationOrder creationOrder;
};

} // namespace platform
