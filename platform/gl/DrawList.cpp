/*
 * Turns what one camera sees into batches of instances ready to draw. Build empties the lists of
 * the previous call, brings each layer's entries up to date, drops those outside the view and
 * makes an item of each of the rest; particle systems follow as one item each. Opaque items are
 * grouped by state, mesh, texture and clip, while transparent ones are sorted back to front and
 * joined only with their neighbours. Both end up in one instance list, with a parallel list of
 * owners through which MarkDrawn later reaches the renderers. Batches, groups and clips refer to
 * each other by index, so they hold only until the next Build.
 */
#include "platform/gl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"

namespace platform {

// What the list needs of a material, worked out once per Build. If material A gets index 0 and B
// differs from it only in the instance tint, B gets index 1 but state 0: both are then drawn with
// A's material, each with its own tint.
struct DrawList::MaterialInfo
{
    const Material* material = nullptr;
    uint32_t state = 0; // the info of the first material met with the same state, colour aside
    Vector4 tint{1.0f};
    bool transparent = false;
    int queue = 0;
};

// One thing to draw, before batching. The pointers are borrowed for the length of a Build; model
// points into the renderer's entry, so the entries must not move until the item is emitted. Opaque
// items use group, while the path fields and traversal are filled for transparent ones only.
struct DrawList::Item
{
    Mesh* mesh = nullptr;
    Texture* mainTexture = nullptr;
    const Matrix4* model = nullptr; // nullptr: the instances are particles
    Vector4 tint{1.0f};
    uint32_t state = 0;
    uint32_t group = 0;
    int32_t clip = -1; // index into clips
    int queue = 0;
    float depth = 0.0f;
    Component* source = nullptr;
    Renderer* owner = nullptr;
    uint32_t pathOffset = 0;
    uint32_t pathLength = 0;
    int32_t componentIndex = 0;
    uint64_t traversal = 0; // the path packed into one number when it is short enough, else 0
    uint32_t particleFirst = 0;
    uint32_t particleCount = 0;
};

namespace {

// The axis-aligned box round the transformed box. Taking absolute values adds up the reach of each
// local axis whatever its sign: extents (1, 1, 1) turned 45 degrees about z reach about 0.707 +
// 0.707 = 1.414 in x and y.
Bounds ToWorld(const Bounds& b, const Matrix4& m)
{
    Vector3 center(m * Vector4(b.center, 1.0f));
    Vector3 ext(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ext[i] += std::fabs(m[j][i]) * b.extents[j];
    return Bounds{center, ext};
}

// The matrix is indexed by column first, so a row has to be picked out of the four columns.
Vector4 Row(const Matrix4& m, int i)
{
    return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
}

Vector4 ToVector(Color c)
{
    return Vector4(c.r, c.g, c.b, c.a);
}

void Combine(size_t& seed, size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

size_t FloatBits(float f)
{
    uint32_t u = 0;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Everything of a material that must match for two of them to share a draw; "_Color" travels per instance.
size_t StateHash(const Material& m)
{
    // Colours other than the tint are left out of the hash. Materials that differ only there share
    // a bucket, and SameState tells them apart.
    size_t h = std::hash<const void*>()(&m.shader());
    Combine(h, static_cast<size_t>(m.cullBackFaces));
    Combine(h, static_cast<size_t>(m.renderQueue));
    for (const auto& p : m.textures()) {
        Combine(h, static_cast<size_t>(p.id));
        Combine(h, std::hash<const void*>()(p.value.texture.get()));
        Combine(h, FloatBits(p.value.offset.x) ^ (FloatBits(p.value.offset.y) << 1));
        Combine(h, FloatBits(p.value.scale.x) ^ (FloatBits(p.value.scale.y) << 1));
    }
    for (const auto& p : m.floats()) {
        Combine(h, static_cast<size_t>(p.id));
        Combine(h, FloatBits(p.value));
    }
    return h;
}

bool SameState(const Material& a, const Material& b)
{
    if (&a == &b)
        return true;
    if (&a.shader() != &b.shader() || a.cullBackFaces != b.cullBackFaces || a.renderQueue != b.renderQueue)
        return false;
    auto sameSlots = [](const auto& x, const auto& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto& p, const auto& q) {
                   return p.id == q.id && p.value.texture == q.value.texture && p.value.offset == q.value.offset &&
                          p.value.scale == q.value.scale;
               });
    };
    auto sameFloats = [](const auto& x, const auto& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto& p, const auto& q) {
                   return p.id == q.id && p.value == q.value;
               });
    };
    if (!sameSlots(a.textures(), b.textures()) || !sameFloats(a.floats(), b.floats()))
        return false;
    // Colours other than the instance tint must agree exactly.
    for (const auto& p : a.colors())
        if (p.id != Material::kColor && !(b.GetColor(p.id) == p.value))
            return false;
    // A colour set on one material alone turns up only in that material's list, so both lists are
    // walked.
    for (const auto& p : b.colors())
        if (p.id != Material::kColor && !(a.GetColor(p.id) == p.value))
            return false;
    return true;
}

// Whether the shader declares the tint colour. Info gives a material whose shader does not a tint
// of 1, which changes nothing when multiplied.
bool HasColor(const Material& m)
{
    const auto& ids = m.shader().colorIds;
    return std::find(ids.begin(), ids.end(), Material::kColor) != ids.end();
}

// Scene rank (1 bit), up to four levels of sibling index + 1 (14 bits each, 0 past the path's end, so an ancestor
// comes first), then the component's index (7 bits): ordered exactly like the path itself. 0 when it does not fit.
uint64_t PackTraversal(const int32_t* path, uint32_t length, int32_t component)
{
    // The length counts the scene rank, so 5 leaves four levels, at shifts 49, 35, 21 and 7. Path
    // {0, 2, 0} with component 1 packs to 3 << 49 | 1 << 35 | 2. Adding 1 to the component keeps a
    // valid key from being 0, and the limits keep each field from spilling into the next.
    if (length > 5 || component >= 127)
        return 0;
    uint64_t key = static_cast<uint64_t>(path[0]) << 63;
    for (uint32_t level = 1; level < length; ++level) {
        if (path[level] >= 16382)
            return 0;
        key |= static_cast<uint64_t>(path[level] + 1) << (63 - 14 * level);
    }
    return key | static_cast<uint64_t>(component + 1);
}

} // namespace

size_t DrawList::GroupHash::operator()(const GroupKey& k) const
{
    size_t h = std::hash<uint32_t>()(k.state);
    Combine(h, std::hash<const void*>()(k.mesh));
    Combine(h, std::hash<const void*>()(k.mainTexture));
    Combine(h, static_cast<size_t>(k.clip + 1));
    return h;
}

DrawList::DrawList()
    : defaultOpaque(std::make_shared<Material>("Unlit/Texture")),
      defaultTransparent(std::make_shared<Material>("Unlit/Transparent"))
{}

// The containers of MaterialInfo and Item can only be destroyed where those types are complete, as
// they are here.
DrawList::~DrawList() = default;

// A square of side 1 centred on the origin, so that a particle's matrix alone gives its size and
// place. It is made on the first call and shared by each list after that.
Mesh& DrawList::ParticleQuad()
{
    static Mesh* quad = [] {
        auto* m = new Mesh(); // lives for the whole run, like the devices that draw it
        m->name = "ParticleQuad";
        m->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
        m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    return *quad;
}

// Looks in the memo, then in the map, and only then reads the material itself. The reference
// points into infos, which a call with a new material may move, so use it before asking for
// another one. A material must not change during a Build, as its info is not read again.
const DrawList::MaterialInfo& DrawList::Info(const Material* material)
{
    // Neighbouring renderers mostly use one of a few materials: a small cache in front of the map.
    MaterialMemo& memo = materialMemo[(reinterpret_cast<uintptr_t>(material) >> 4) % kMemoSize];
    if (memo.material == material)
        return infos[memo.info];
    if (auto it = infoIndex.find(material); it != infoIndex.end()) {
        memo = MaterialMemo{material, it->second};
        return infos[it->second];
    }
    const uint32_t index = static_cast<uint32_t>(infos.size());
    MaterialInfo info;
    info.material = material;
    info.tint = HasColor(*material) ? ToVector(material->color()) : Vector4(1.0f);
    info.transparent = material->shader().transparent;
    info.queue = material->renderQueue;
    // A material starts as its own state and takes over an earlier one's if they match. Only
    // materials that found no match enter stateIndex, so a state is always the index of the first
    // material that had it.
    info.state = index;
    const size_t hash = StateHash(*material);
    auto [first, last] = stateIndex.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (SameState(*infos[it->second].material, *material)) {
            info.state = it->second;
            break;
        }
    }
    if (info.state == index)
        stateIndex.emplace(hash, index);
    infos.push_back(info);
    infoIndex.emplace(material, index);
    memo = MaterialMemo{material, index};
    return infos[index];
}

// Numbers the combinations that may share an opaque batch in the order they are first met; the
// number is an index into groups. The memo compares the whole key, so two keys falling on one slot
// cost a map lookup and never mix.
uint32_t DrawList::GroupOf(const MaterialInfo& info, Mesh* mesh, Texture* mainTexture, int32_t clip)
{
    const GroupKey key{info.state, mesh, mainTexture, clip};
    GroupMemo& memo =
        groupMemo[(info.state * 31u + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mesh) >> 4)) % kMemoSize];
    if (memo.key == key)
        return memo.group;
    auto [it, added] = groupIndex.emplace(key, static_cast<uint32_t>(groups.size()));
    if (added)
        groups.push_back(key);
    memo = GroupMemo{key, it->second};
    return it->second;
}

bool DrawList::Visible(const Bounds& b) const
{
    return frustum.Overlaps(b);
}

// Equal boxes get the same index, which lets the group key compare clips as plain numbers; -1 is
// left for unclipped items.
int32_t DrawList::ClipOf(const Camera::PixelBox& box)
{
    // A panel's renderers share one rectangle: a short list.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == box)
            return static_cast<int32_t>(i);
    clips.push_back(box);
    return static_cast<int32_t>(clips.size() - 1);
}

// Files one drawable under the opaque or the transparent list. The material must not be null; a
// null model marks an item whose instances are particles, and its caller fills in their range
// afterwards.
void DrawList::AddItem(Mesh* mesh, const Material* material, Texture* mainTexture, const Matrix4* model,
                       const Bounds& worldBounds, Component* source, Renderer* owner, int32_t clip)
{
    const MaterialInfo& info = Info(material);
    Item item;
    item.mesh = mesh;
    item.mainTexture = mainTexture;
    item.model = model;
    item.tint = info.tint;
    item.state = info.state;
    item.queue = info.queue;
    item.source = source;
    item.owner = owner;
    item.clip = clip;
    // The view-space z of the bounds' centre, which both sorts take as growing away from the
    // camera. One depth stands for the whole item, however large it is.
    item.depth = glm::dot(viewRow, Vector4(worldBounds.center, 1.0f));
    if (!info.transparent) {
        item.group = GroupOf(info, mesh, mainTexture, clip);
        opaque.push_back(item);
        return;
    }
    // The traversal path, root first, decides between equal depths.
    Node* node = source->node();
    // An offset is kept, not a pointer, because paths grows with each transparent item and may be
    // reallocated.
    item.pathOffset = static_cast<uint32_t>(paths.size());
    // The rank goes first, so objects of the persistent scene come after those of the others at
    // equal depth.
    paths.push_back(node->scene() && node->scene()->kind() == Scene::Kind::Persistent ? 1 : 0);
    for (Node* n = node; n; n = n->parent())
        paths.push_back(n->siblingIndex());
    // The indices were pushed from the node up to its root. Reversing what follows the rank turns
    // 0, 2, 1 into 0, 1, 2: scene rank 0, root 1, its child 2.
    std::reverse(paths.begin() + item.pathOffset + 1, paths.end());
    item.pathLength = static_cast<uint32_t>(paths.size()) - item.pathOffset;
    for (int i = 0; i < node->componentCount(); ++i)
        if (node->component(i) == source)
            item.componentIndex = i;
    item.traversal = PackTraversal(paths.data() + item.pathOffset, item.pathLength, item.componentIndex);
    transparent.push_back(item);
}

// Brings an entry's mesh, matrix and world box up to date and notes the mesh versions they were
// read at, for NeedsRefresh and Settle to compare. An entry without a mesh keeps its old box and
// is looked at again next time.
void DrawList::Refresh(RenderEntry& e)
{
    // A mesh holder marks its renderer's entry stale when it takes another mesh (or comes or goes), so a moved node
    // or an edited mesh keeps the mesh it had.
    const bool lookAgain = e.stale || e.text || !e.mesh;
    if (e.stale) {
        // The cast is paid for only when the entry is stale; the flag then allows the plain
        // static_casts here and in Gather.
        e.text = dynamic_cast<TextMesh*>(e.renderer) != nullptr;
        e.stale = false;
    }
    if (!lookAgain) {
    } else if (e.text) {
        e.mesh = static_cast<TextMesh*>(e.renderer)->mesh();
    } else {
        auto* filter = e.renderer->GetComponent<MeshFilter>();
        e.mesh = filter ? filter->sharedMesh() : nullptr;
    }
    e.model = e.node->localToWorldMatrix();
    e.moved = false;
    if (!e.mesh)
        return;
    e.meshVersion = e.mesh->version();
    e.meshBounds = e.mesh->boundsVersion();
    e.world = ToWorld(e.mesh->bounds(), e.model);
}

// The test for a missing mesh has to stand before the version check, which reads the mesh.
bool DrawList::NeedsRefresh(const RenderEntry& e)
{
    return e.stale || e.moved || e.text || !e.mesh || e.mesh->version() != e.meshVersion;
}

// Makes the cells fit for culling: entries whose mesh bounds changed are reopened, then the open
// ones are refreshed and placed in a cell where they fit. The shared write counter spares the walk
// through the cells while no mesh has changed its bounds. Entries in cells must have a mesh, as it
// is read here without a check.
void DrawList::Settle(std::vector<RenderEntry>& entries, RenderCells& cells)
{
    // Those in cells whose mesh may have moved its bounds are measured again with the open ones.
    if (cells.boundsWrites != Mesh::boundsWritesOfAll()) {
        cells.boundsWrites = Mesh::boundsWritesOfAll();
        // Collected first and reopened after the walk, since reopening changes the cells being
        // walked.
        std::vector<int32_t> changed;
        for (const RenderCells::Cell& cell : cells.cells)
            for (int32_t index : cell.entries)
                if (const RenderEntry& e = entries[static_cast<size_t>(index)]; e.mesh->boundsVersion() != e.meshBounds)
                    changed.push_back(index);
        for (int32_t index : changed)
            cells.Reopen(entries, index);
    }
    for (size_t k = 0; k < cells.open.size();) {
        const int32_t index = cells.open[k];
        RenderEntry& e = entries[static_cast<size_t>(index)];
        if (NeedsRefresh(e))
            Refresh(e);
        if (RenderCells::Fits(e))
            cells.PlaceInCell(entries, index); // the last open one takes its place
        else
            ++k;
    }
}

// Writes one camera-facing instance per live particle and adds the system as a single item, so its
// particles are culled and sorted together, by the centre of their common box.
void DrawList::AddParticles(ParticleSystem& system, Camera& camera)
{
    const auto& live = system.liveParticles();
    if (live.empty())
        return;
    const Material* material = system.material ? system.material.get() : defaultTransparent.get();
    const MaterialInfo& info = Info(material);
    const Quaternion facing = camera.node()->rotation();
    const Vector3 right = facing * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 up = facing * Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 forward = facing * Vector3(0.0f, 0.0f, 1.0f);
    const uint32_t first = static_cast<uint32_t>(particleInstances.size());
    Vector3 lo(kInfinity);
    Vector3 hi(-kInfinity);
    for (const ParticleSystem::Particle& p : live) {
        // The share of its life a particle has behind it, for the two curves: age 1 of lifetime 4
        // gives 0.25. A lifetime of 0 counts as the end of life and avoids the division.
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        const float size = system.startSize * system.sizeOverLifetime.Evaluate(life);
        const Vector3 pos = system.worldSpace ? p.position : system.node()->TransformPoint(p.position);
        Color c = system.startColor;
        c.a *= system.alphaOverLifetime.Evaluate(life);
        Instance inst;
        // The columns are the camera's right and up scaled by the size, its forward, and the
        // position. The system's node moves local particles through TransformPoint but does not
        // turn or scale their quads.
        inst.model =
            Matrix4(Vector4(right * size, 0.0f), Vector4(up * size, 0.0f), Vector4(forward, 0.0f), Vector4(pos, 1.0f));
        inst.tint = ToVector(c) * info.tint;
        particleInstances.push_back(inst);
        lo = glm::min(lo, pos - Vector3(size * 0.5f));
        hi = glm::max(hi, pos + Vector3(size * 0.5f));
    }
    const Bounds bounds = Bounds::FromMinMax(lo, hi);
    // The box is known only once the instances are written, so a system out of view takes its own
    // back off the end.
    if (!Visible(bounds)) {
        particleInstances.resize(first);
        ++frameStats.culled;
        return;
    }
    AddItem(&ParticleQuad(), material, nullptr, nullptr, bounds, &system, nullptr);
    // AddItem has just put the item at the back of one of the two lists, chosen by the same flag.
    // The info is still good, because the material was already known and its second lookup added
    // nothing.
    Item& item = info.transparent ? transparent.back() : opaque.back();
    item.particleFirst = first;
    item.particleCount = static_cast<uint32_t>(live.size());
}

// Settles equal depths by hierarchy order. If either path did not fit a packed key, both are
// compared in full: of {0, 1} and {0, 1, 4} the first is a prefix of the second, so the parent
// comes before its child.
bool DrawList::TraversalBefore(const Item& a, const Item& b) const
{
    if (a.traversal && b.traversal)
        return a.traversal < b.traversal;
    const int32_t* pa = paths.data() + a.pathOffset;
    const int32_t* pb = paths.data() + b.pathOffset;
    const uint32_t n = std::min(a.pathLength, b.pathLength);
    for (uint32_t i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return pa[i] < pb[i];
    if (a.pathLength != b.pathLength)
        return a.pathLength < b.pathLength; // an ancestor comes first
    return a.componentIndex < b.componentIndex;
}

// Appends an item's instances and as many owners, so that one index serves both lists. Particles
// have no renderer and get null owners.
void DrawList::Emit(const Item& item)
{
    if (item.model) {
        instanceList.push_back(Instance{*item.model, item.tint});
        owners.push_back(item.owner);
        return;
    }
    instanceList.insert(instanceList.end(), particleInstances.begin() + item.particleFirst,
                        particleInstances.begin() + item.particleFirst + item.particleCount);
    owners.insert(owners.end(), item.particleCount, nullptr);
}

// Takes one candidate through the tests in turn, refresh, mesh, view and clip, and adds it if it
// passes them. A renderer clipped down to no pixels counts as culled; one with no vertices does
// not.
void DrawList::Gather(RenderEntry& e, Camera& camera)
{
    ++frameStats.considered;
    // Text meshes rebuild into new meshes, so they are looked at again each time; most others never change. The
    // node is not looked at unless it moved.
    if (NeedsRefresh(e))
        Refresh(e);
    if (!e.mesh || e.mesh->vertexCount() == 0)
        return;
    if (!Visible(e.world)) {
        ++frameStats.culled;
        return;
    }
    Renderer* renderer = e.renderer;
    int32_t clip = -1;
    if (const auto& rect = renderer->clipRect()) {
        // The clip rectangle is projected at the depth of the node's own position, the z of the
        // matrix's translation column.
        const Camera::PixelBox box = camera.ClipPixels(*rect, e.model[3].z);
        if (box.empty()) {
            ++frameStats.culled;
            return;
        }
        clip = ClipOf(box);
    }
    const auto& materials = renderer->sharedMaterials();
    const Material* material = materials.empty() ? nullptr : materials[0].get();
    Texture* mainTexture = nullptr;
    if (e.text) {
        auto* label = static_cast<TextMesh*>(renderer);
        if (!material)
            material = defaultTransparent.get();
        // A texture set on the material wins; the font's atlas fills in only where there is none.
        if (!material->GetTexture(Material::kMainTex) && label->font() && label->font()->atlas)
            mainTexture = label->font()->atlas.get();
    } else if (!material) {
        material = defaultOpaque.get();
    }
    AddItem(e.mesh.get(), material, mainTexture, &e.model, e.world, renderer, renderer, clip);
}

// Rebuilds the whole list for one camera. The order matters: clear, set up the view, gather, then
// sort and emit, since groups and depths are complete only after the last item is in.
void DrawList::Build(Camera& camera)
{
    opaque.clear();
    transparent.clear();
    particleInstances.clear();
    paths.clear();
    batchList.clear();
    instanceList.clear();
    owners.clear();
    clips.clear();
    infos.clear();
    infoIndex.clear();
    stateIndex.clear();
    groupIndex.clear();
    groups.clear();
    // The memos hold indices into infos and groups, which have just been emptied; one left over
    // would name the wrong material or group.
    for (MaterialMemo& m : materialMemo)
        m = MaterialMemo();
    for (GroupMemo& m : groupMemo)
        m = GroupMemo();
    frameStats = Stats();

    // Visible and AddItem read the frustum and the depth row, so these are set before the first
    // entry is gathered.
    const Matrix4 view = camera.viewMatrix();
    viewProj = camera.projectionMatrix() * view;
    viewRow = Row(view, 2);
    frustum = Frustum::Of(viewProj);

    const uint32_t mask = camera.cullingMask;
    for (int layer = 0; layer < Renderer::kLayers; ++layer) {
        if (!((mask >> layer) & 1u))
            continue;
        std::vector<RenderEntry>& entries = Renderer::Entries(layer);
        RenderCells& cells = Renderer::Cells(layer);
        Settle(entries, cells);
        // The cells the view misses are passed by, every entry in them outside it.
        candidates.assign(cells.open.begin(), cells.open.end());
        for (const RenderCells::Cell& cell : cells.cells)
            if (cell.boxSet && Visible(cell.box))
                candidates.insert(candidates.end(), cell.entries.begin(), cell.entries.end());
        // Entries in skipped cells are counted here and the rest in Gather: of 100 entries with 30
        // candidates, 70 are added now and 30 later, so considered still comes to 100.
        frameStats.considered += static_cast<int>(entries.size() - candidates.size());
        frameStats.culled += static_cast<int>(entries.size() - candidates.size());
        frameStats.visited += static_cast<int>(candidates.size());
        // In the layer's own order, as a walk of every entry meets them, so that the batches and their instances
        // come out the same.
        std::sort(candidates.begin(), candidates.end());
        for (const int32_t index : candidates)
            Gather(entries[static_cast<size_t>(index)], camera);
    }
    for (const auto& bucket : Engine::TypeBuckets()) {
        // The bucket's type is matched exactly, which is what makes the static_cast below valid.
        if (bucket.type != std::type_index(typeid(ParticleSystem)))
            continue;
        for (Component* c : bucket.items) {
            if (!c->isActiveAndEnabled() || !((mask >> c->node()->layer()) & 1u))
                continue;
            ++frameStats.considered;
            AddParticles(*static_cast<ParticleSystem*>(c), camera);
        }
    }

    // Opaque: one batch per group, nearest group first, so that the depth test spares the fragments they hide from
    // being shaded; then in (queue, shader, state, mesh) order. Items keep their gathering order.
    std::vector<uint32_t> groupOrder(groups.size());
    for (uint32_t i = 0; i < groupOrder.size(); ++i)
        groupOrder[i] = i;
    // A group is as near as its nearest item, so one close instance brings the whole batch
    // forward.
    groupDepth.assign(groups.size(), kInfinity);
    for (const Item& item : opaque)
        groupDepth[item.group] = std::min(groupDepth[item.group], item.depth);
    std::sort(groupOrder.begin(), groupOrder.end(), [&](uint32_t a, uint32_t b) {
        const GroupKey& ka = groups[a];
        const GroupKey& kb = groups[b];
        const MaterialInfo& ia = infos[ka.state];
        const MaterialInfo& ib = infos[kb.state];
        if (groupDepth[a] != groupDepth[b])
            return groupDepth[a] < groupDepth[b];
        if (ia.queue != ib.queue)
            return ia.queue < ib.queue;
        // Shader names and asset ids are compared, not addresses, so these steps do not depend on
        // where the objects were allocated.
        if (&ia.material->shader() != &ib.material->shader())
            return ia.material->shader().name < ib.material->shader().name;
        if (ka.state != kb.state)
            return ka.state < kb.state;
        if (ka.mesh != kb.mesh)
            return ka.mesh->assetId() < kb.mesh->assetId();
        if (ka.mainTexture != kb.mainTexture)
            return (ka.mainTexture ? ka.mainTexture->assetId() : 0) < (kb.mainTexture ? kb.mainTexture->assetId() : 0);
        return ka.clip < kb.clip;
    });
    // A counting sort of the items by group. Items in groups 0, 1, 0 give starts {0, 2, 3} and the
    // order {0, 2, 1}: group g owns the places from start[g] up to start[g + 1], and its items
    // stay in gathering order.
    std::vector<uint32_t> start(groups.size() + 1, 0);
    for (const Item& item : opaque)
        ++start[item.group + 1];
    for (size_t g = 0; g < groups.size(); ++g)
        start[g + 1] += start[g];
    order.assign(opaque.size(), 0);
    {
        // The write positions advance in a copy, because the starts are needed again to cut the
        // batches.
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t i = 0; i < opaque.size(); ++i)
            order[fill[opaque[i].group]++] = i;
    }
    for (uint32_t g : groupOrder) {
        const GroupKey& key = groups[g];
        Batch batch;
        batch.mesh = key.mesh;
        batch.material = infos[key.state].material;
        batch.mainTexture = key.mainTexture;
        if (key.clip >= 0) {
            batch.clipped = true;
            batch.clip = clips[static_cast<size_t>(key.clip)];
        }
        batch.first = static_cast<uint32_t>(instanceList.size());
        for (uint32_t k = start[g]; k < start[g + 1]; ++k)
            Emit(opaque[order[k]]);
        batch.count = static_cast<uint32_t>(instanceList.size()) - batch.first;
        batchList.push_back(batch);
    }

    // Transparent: back to front; neighbours with the same mesh and state share a batch.
    sortKeys.clear();
    for (uint32_t i = 0; i < transparent.size(); ++i)
        sortKeys.push_back(SortKey{transparent[i].queue, transparent[i].depth, transparent[i].traversal, i});
    // A lower queue is drawn first whatever its depth; within a queue the larger depth goes first,
    // and equal depths fall back to hierarchy order. The keys carry the common fields, so the
    // items themselves are read only when a path did not pack.
    std::sort(sortKeys.begin(), sortKeys.end(), [&](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.traversal && b.traversal)
            return a.traversal < b.traversal;
        return TraversalBefore(transparent[a.item], transparent[b.item]);
    });
    for (const SortKey& key : sortKeys) {
        const uint32_t i = key.item;
        const Item& item = transparent[i];
        Batch* last = batchList.empty() ? nullptr : &batchList.back();
        const bool clipped = item.clip >= 0;
        const Camera::PixelBox clip = clipped ? clips[static_cast<size_t>(item.clip)] : Camera::PixelBox();
        // An item may join only the batch just before it. With states A, B, A from back to front
        // there are three batches, as merging the two A's would draw one of them out of order. The
        // transparent flag keeps the first item from joining the last opaque batch.
        if (!last || !last->transparent || last->mesh != item.mesh || last->mainTexture != item.mainTexture ||
            last->material != infos[item.state].material || last->clipped != clipped || !(last->clip == clip)) {
            Batch batch;
            batch.mesh = item.mesh;
            batch.material = infos[item.state].material;
            batch.mainTexture = item.mainTexture;
            batch.transparent = true;
            batch.clipped = clipped;
            batch.clip = clip;
            batch.first = static_cast<uint32_t>(instanceList.size());
            batchList.push_back(batch);
            last = &batchList.back();
        }
        Emit(item);
        // Measured from the list after each item, since a particle system adds many instances at
        // once.
        last->count = static_cast<uint32_t>(instanceList.size()) - last->first;
    }

    frameStats.batches = static_cast<int>(batchList.size());
    frameStats.instances = static_cast<int>(instanceList.size());
}

// Tells the renderers behind a batch that they were drawn in this frame. The batch must come from
// the latest Build, because its range indexes the current owners; null owners, the particles, are
// passed over.
void DrawList::MarkDrawn(const Batch& batch, int frame) const
{
    for (uint32_t i = batch.first; i < batch.first + batch.count; ++i)
        if (Renderer* r = owners[i])
            r->MarkDrawn(frame);
}

} // namespace platform
