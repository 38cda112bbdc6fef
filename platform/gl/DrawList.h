#pragma once

// What one camera draws: the renderers and particle systems it sees, culled, sorted and grouped into instanced
// batches. Plain CPU work, kept apart from GL so that it can be measured on its own.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Maths.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace platform {

class Component;
class ParticleSystem;

class DrawList
{
public:
    // One instance as the GPU reads it: the model matrix, then the tint (the material colour).
    struct Instance
    {
        Matrix4 model;
        Vector4 tint;
    };
    struct Batch
    {
        Mesh* mesh = nullptr; // the device takes its dirty attributes
        const Material* material = nullptr;
        // Stands in for a material without "_MainTex": a text mesh's font atlas.
        Texture* mainTexture = nullptr;
        bool transparent = false;
        // The renderers' clip rectangle on the picture (within the camera's scissor), when they have one.
        bool clipped = false;
        Camera::PixelBox clip;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct Stats
    {
        int considered = 0; // active, enabled and in the camera's mask
        int culled = 0;     // of those, outside the view or their clip rectangle
        int visited = 0;    // of those, looked at: the open ones and those in the cells the view meets
        int batches = 0;
        int instances = 0;
    };

    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Opaque batches come first, grouped by material, mesh and clip, the nearest group first; then transparent ones
    // back to front by view depth, ties in traversal order. Neighbours in that order that share mesh, material state
    // and clip become one batch. Only the renderer lists of the layers in the camera's mask are walked, and of those
    // only the open entries and the cells the view meets (RenderCells).
    void Build(Camera& camera);

    const std::vector<Batch>& batches() const { return batchList; }
    const std::vector<Instance>& instances() const { return instanceList; }
    const Stats& stats() const { return frameStats; }
    const Matrix4& viewProjection() const { return viewProj; }
    // Marks the renderers of a batch as drawn in this frame (for isVisible); the device calls it once a batch's
    // mesh turned out drawable.
    void MarkDrawn(const Batch& batch, int frame) const;

    // The quad particles are drawn with: 1 x 1, centred, uv over the whole texture.
    static Mesh& ParticleQuad();

private:
    struct MaterialInfo;
    struct Item;
    const MaterialInfo& Info(const Material* material);
    uint32_t GroupOf(const MaterialInfo& info, Mesh* mesh, Texture* mainTexture, int32_t clip);
    bool Visible(const Bounds& worldBounds) const;
    void Refresh(RenderEntry& entry);
    static bool NeedsRefresh(const RenderEntry& entry);
    // Measures the layer's open entries and places those that fit in cells; first reopens those in cells whose mesh
    // changed its bounds.
    void Settle(std::vector<RenderEntry>& entries, RenderCells& cells);
    void Gather(RenderEntry& entry, Camera& camera);
    int32_t ClipOf(const Camera::PixelBox& box);
    void AddItem(Mesh* mesh, const Material* material, Texture* mainTexture, const Matrix4* model,
                 const Bounds& worldBounds, Component* source, Renderer* owner, int32_t clip = -1);
    void AddParticles(ParticleSystem& system, Camera& camera);
    void Emit(const Item& item);
    bool TraversalBefore(const Item& a, const Item& b) const;

    Matrix4 viewProj{1.0f};
    Vector4 viewRow{0.0f}; // camera-space z of a world point: dot(viewRow, (p, 1))
    Frustum frustum;

    std::vector<Item> opaque;
    std::vector<Item> transparent;
    std::vector<Instance> particleInstances;
    std::vector<int32_t> paths; // traversal paths of transparent items, root first
    std::vector<uint32_t> order;
    std::vector<int32_t> candidates; // of the layer being walked
    struct SortKey
    {
        int queue;
        float depth;
        uint64_t traversal;
        uint32_t item;
    };
    std::vector<SortKey> sortKeys;
    std::vector<Batch> batchList;
    std::vector<Instance> instanceList;
    std::vector<Renderer*> owners;       // per instance; nullptr for particles
    std::vector<Camera::PixelBox> clips; // the distinct clip boxes of this build
    Stats frameStats;

    std::vector<MaterialInfo> infos;
    std::unordered_map<const Material*, uint32_t> infoIndex;
    std::unordered_multimap<size_t, uint32_t> stateIndex; // state hash -> info of the first material with that state
    static constexpr size_t kMemoSize = 16;
    struct MaterialMemo
    {
        const Material* material = nullptr;
        uint32_t info = 0;
    };
    MaterialMemo materialMemo[kMemoSize];

    struct GroupKey
    {
        uint32_t state;
        Mesh* mesh;
        Texture* mainTexture;
        int32_t clip;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupHash
    {
        size_t operator()(const GroupKey& k) const;
    };
    std::unordered_map<GroupKey, uint32_t, GroupHash> groupIndex;
    std::vector<GroupKey> groups;
    std::vector<float> groupDepth; // the nearest item's view depth
    struct GroupMemo
    {
        GroupKey key{~0u, nullptr, nullptr, -1};
        uint32_t group = 0;
    };
    GroupMemo groupMemo[kMemoSize];

    std::shared_ptr<Material> defaultOpaque;
    std::shared_ptr<Material> defaultTransparent;
};

} // namespace platform
