/*
 * Implements how drawable components register with the engine and how cameras order themselves and
 * map between world, clip and pixel space. An enabled renderer owns one entry in its layer's list
 * and finds it by a stored index; the matching RenderCells holds that index in a cell or the open
 * list. Entries and cells are linked in both directions, so a removal or a move within a list must
 * patch both sides. Mesh changes and node movement push an entry back to the open list to be
 * measured again. Cameras derive pixel sizes, projection and clipping from the current target and
 * settings at each call.
 */
#include "platform/Renderers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace platform {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    shared = std::move(mesh);
    ownCopy = false;
    Changed();
}

const std::shared_ptr<Mesh>& MeshFilter::mesh()
{
    // Copies at most once until the mesh is replaced: the flag turns the first read into a private
    // copy, and later reads return that one. The renderer's entry still refers to the shared mesh
    // at that moment, hence the Changed call.
    if (!ownCopy) {
        shared = shared ? shared->Copy() : std::make_shared<Mesh>();
        ownCopy = true;
        Changed();
    }
    return shared;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh)
{
    shared = std::move(mesh);
    // A null mesh does not count as an own copy, so the next mesh() call makes an empty one
    // instead of returning null.
    ownCopy = shared != nullptr;
    Changed();
}

void MeshFilter::Changed()
{
    if (Node* n = node())
        if (auto* r = n->GetComponent<MeshRenderer>())
            r->MarkStale();
}

// --- Render cells ---------------------------------------------------------------------------------------------------

bool RenderCells::Fits(const RenderEntry& e)
{
    // An entry not measured yet has no mesh here, so it stays in the open list.
    if (!e.mesh || e.text || e.mesh->vertexCount() == 0)
        return false;
    const Vector3& x = e.world.extents;
    const Vector3& c = e.world.center;
    // The centre must be finite because PlaceInCell converts it to an integer. Extents are half
    // sizes, so the limit is 8 for a cell of 16; a NaN or infinite x or y extent already fails
    // that comparison, which leaves only z to test.
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(x.z) &&
           x.x <= kSize * 0.5f && x.y <= kSize * 0.5f;
}

void RenderCells::PlaceInCell(std::vector<RenderEntry>& entries, int32_t index)
{
    // Takes the index out of its present list first; otherwise the old list would keep it while
    // cell and slot point to the new one.
    Remove(entries, index);
    RenderEntry& e = entries[static_cast<size_t>(index)];
    const auto x = static_cast<int64_t>(std::floor(e.world.center.x / kSize));
    const auto y = static_cast<int64_t>(std::floor(e.world.center.y / kSize));
    // Packs x into the high half and y into the low half. The mask stops a negative y from
    // flipping the bits of x: a centre at (20, -3) gives x = 1 and y = -1, packed as 0x1ffffffff.
    const int64_t place = (x << 32) ^ (y & 0xffffffffll);
    auto [it, added] = byPlace.try_emplace(place, static_cast<int32_t>(cells.size()));
    if (added)
        cells.emplace_back();
    Cell& cell = cells[static_cast<size_t>(it->second)];
    if (cell.boxSet) {
        // The box, not the 16-unit square, is what bounds the contents: an entry centred near an
        // edge may reach up to 8 units beyond it.
        cell.box.Encapsulate(e.world);
    } else {
        cell.box = e.world;
        cell.boxSet = true;
    }
    e.cell = it->second;
    e.slot = static_cast<int32_t>(cell.entries.size());
    cell.entries.push_back(index);
}

void RenderCells::Reopen(std::vector<RenderEntry>& entries, int32_t index)
{
    RenderEntry& e = entries[static_cast<size_t>(index)];
    // Cell and slot together encode the state: slot below 0 means in no list, and cell below 0
    // with a valid slot means already open. Repeated calls in one frame therefore add the index
    // once.
    if (e.cell < 0 && e.slot >= 0)
        return;
    Remove(entries, index);
    e.slot = static_cast<int32_t>(open.size());
    open.push_back(index);
}

void RenderCells::Remove(std::vector<RenderEntry>& entries, int32_t index)
{
    RenderEntry& e = entries[static_cast<size_t>(index)];
    if (e.slot < 0)
        return;
    std::vector<int32_t>& list = e.cell < 0 ? open : cells[static_cast<size_t>(e.cell)].entries;
    const int32_t last = list.back();
    // Removes in constant time by moving the last index into the freed slot, so the order within a
    // list is not kept. If the entry is itself the last one, these lines write its own values
    // back, which is why its cell and slot are cleared only afterwards.
    list[static_cast<size_t>(e.slot)] = last;
    entries[static_cast<size_t>(last)].slot = e.slot;
    list.pop_back();
    // A cell left empty starts its box afresh.
    if (e.cell >= 0 && list.empty())
        cells[static_cast<size_t>(e.cell)].boxSet = false;
    e.cell = -1;
    e.slot = -1;
}

void RenderCells::Moved(std::vector<RenderEntry>& entries, int32_t index)
{
    const RenderEntry& e = entries[static_cast<size_t>(index)];
    if (e.slot < 0)
        return;
    std::vector<int32_t>& list = e.cell < 0 ? open : cells[static_cast<size_t>(e.cell)].entries;
    // Expects the entry to be at its new index already, with cell and slot unchanged; only the
    // number stored in that slot is out of date.
    list[static_cast<size_t>(e.slot)] = index;
}

// --- Renderer -------------------------------------------------------------------------------------------------------

std::vector<RenderEntry>& Renderer::Entries(int layer)
{
    using Lists = std::array<std::vector<RenderEntry>, kLayers>;
    static auto* lists = new ContextSlot<Lists>(); // outlives every renderer
    return (**lists)[static_cast<size_t>(std::clamp(layer, 0, kLayers - 1))];
}

RenderCells& Renderer::Cells(int layer)
{
    using Lists = std::array<RenderCells, kLayers>;
    static auto* lists = new ContextSlot<Lists>();
    return (**lists)[static_cast<size_t>(std::clamp(layer, 0, kLayers - 1))];
}

RenderEntry* Renderer::OwnEntry()
{
    if (entry.index < 0)
        return nullptr;
    auto& list = Entries(entry.layer);
    const size_t i = static_cast<size_t>(entry.index);
    // The index is trusted only if the entry there names this renderer. The pointer lasts only
    // until the list grows or shrinks, so it must not be kept across a join or leave.
    return i < list.size() && list[i].renderer == this ? &list[i] : nullptr;
}

void Renderer::MarkStale()
{
    if (RenderEntry* e = OwnEntry()) {
        e->stale = true;
        Cells(entry.layer).Reopen(Entries(entry.layer), entry.index);
    }
    NoteRenderChange();
}

void Renderer::MarkMoved()
{
    if (RenderEntry* e = OwnEntry()) {
        e->moved = true;
        Cells(entry.layer).Reopen(Entries(entry.layer), entry.index);
    }
}

void Renderer::NodeMoved(Node& n)
{
    // With exactly one renderer on the node, the stored pointer spares the walk through its
    // components. With several, or after the remembered one left while others stayed, the walk
    // finds them all; marking one twice changes nothing.
    if (n.drawnBy) {
        n.drawnBy->MarkMoved();
        if (n.drawnByCount == 1)
            return;
    }
    for (int i = 0; i < n.componentCount(); ++i)
        if (auto* r = dynamic_cast<Renderer*>(n.component(i)))
            r->MarkMoved();
}

void Renderer::OnEnable()
{
    Node* n = node();
    if (n->drawnByCount++ == 0)
        n->drawnBy = this;
    // The layer is remembered here because the node's layer may change later, and the entry must
    // be looked up in the list it actually joined.
    entry.layer = node()->layer();
    auto& list = Entries(entry.layer);
    entry.index = static_cast<int32_t>(list.size());
    RenderEntry e;
    e.renderer = this;
    e.node = node();
    list.push_back(std::move(e));
    Cells(entry.layer).Reopen(list, entry.index);
    NoteRenderChange();
}

// Takes the entry out of its layer by moving the last entry into the gap. The cells must let go of
// the index first, while it still names this entry; then the moved entry's renderer and its cell
// slot both learn the new index. Callers must have checked that the entry exists.
void Renderer::Leave()
{
    auto& list = Entries(entry.layer);
    RenderCells& cells = Cells(entry.layer);
    const size_t i = static_cast<size_t>(entry.index);
    cells.Remove(list, entry.index);
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i].renderer->entry.index = static_cast<int32_t>(i);
        cells.Moved(list, entry.index);
    }
    list.pop_back();
    entry.index = -1;
    // A scene of many renderers leaves a long list behind it: give the room back once most of it stands empty.
    constexpr size_t kKeep = 1024;
    // With room for 4096 entries, for example, the list shrinks once fewer than 1024 remain.
    if (list.capacity() > kKeep && list.size() < list.capacity() / 4)
        list.shrink_to_fit();
}

void Renderer::OnDisable()
{
    // Before anything else: the node must never keep a pointer to a renderer that left.
    Node* n = node();
    n->drawnByCount = std::max(0, n->drawnByCount - 1);
    if (n->drawnBy == this)
        n->drawnBy = nullptr;
    if (!OwnEntry())
        return;
    Leave();
    NoteRenderChange();
}

void Renderer::FollowLayer()
{
    RenderEntry* e = OwnEntry();
    if (!e || entry.layer == node()->layer())
        return;
    RenderEntry moved = std::move(*e); // the device's cache goes along
    Leave();
    entry.layer = node()->layer();
    auto& list = Entries(entry.layer);
    entry.index = static_cast<int32_t>(list.size());
    // The saved entry still carries its place in the old layer's cells. Left as it was, Reopen
    // would take it for an open entry already listed, or remove some other entry from the new
    // layer's cells.
    moved.cell = -1;
    moved.slot = -1;
    list.push_back(std::move(moved));
    Cells(entry.layer).Reopen(list, entry.index);
    NoteRenderChange();
}

void Renderer::SetClipRect(std::optional<Rect> worldRect)
{
    if (clip == worldRect)
        return;
    clip = worldRect;
    NoteRenderChange();
}

bool Renderer::isVisible() const
{
    if (visibleOverride)
        return *visibleOverride;
    // The first test keeps a renderer that was never drawn, at -1, from matching a negative frame
    // number.
    return lastDrawnFrame >= 0 && lastDrawnFrame == Devices::lastRenderedFrame();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m)
{
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    ownMaterial = false;
    NoteRenderChange();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list)
{
    materials = std::move(list);
    ownMaterial = false;
    NoteRenderChange();
}

std::shared_ptr<Material> Renderer::material()
{
    // Only the first material becomes an own instance; the others stay shared. An empty list or a
    // null first material gets a new default one, so the result is not null.
    if (materials.empty())
        materials.push_back(std::make_shared<Material>());
    else if (!ownMaterial && materials[0])
        materials[0] = materials[0]->Copy();
    else if (!materials[0])
        materials[0] = std::make_shared<Material>();
    else
        return materials[0];
    ownMaterial = true;
    NoteRenderChange();
    return materials[0];
}

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const
{
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds()
{
    auto mesh = drawnMesh();
    if (!mesh)
        return Bounds{node()->position(), Vector3(0.0f)};
    return mesh->bounds().Transformed(node()->localToWorldMatrix());
}

// --- Camera ---------------------------------------------------------------------------------------------------------

uint64_t Camera::NextOrder()
{
    static ContextSlot<uint64_t> order;
    return ++*order;
}

namespace {

// The cameras of effectively active nodes, in no order: Camera is final, so its own bucket holds them all, and a
// search through every kind of component (asked for many times a frame) is spared.
template <class Visit> void ForEachActiveCamera(Visit visit)
{
    for (const auto& bucket : Engine::TypeBuckets()) {
        // Only the Camera bucket passes, which is what makes the static_cast below valid.
        if (bucket.type != std::type_index(typeid(Camera)))
            continue;
        for (Component* c : bucket.items)
            if (c->node()->activeInHierarchy())
                visit(static_cast<Camera*>(c));
    }
}

} // namespace

Camera* Camera::main()
{
    Camera* first = nullptr;
    ForEachActiveCamera([&](Camera* c) {
        if (c->isMain && c->enabled() && (!first || Engine::SearchesBefore(c, first)))
            first = c;
    });
    return first;
}

std::vector<Camera*> Camera::RenderOrder()
{
    std::vector<Camera*> cams;
    ForEachActiveCamera([&](Camera* c) {
        if (c->enabled())
            cams.push_back(c);
    });
    // The bucket has no order, so this first sort fixes one, and the stable sort keeps it wherever
    // its own comparison finds a tie.
    std::sort(cams.begin(), cams.end(), Engine::SearchesBefore);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr;
        bool tb = b->targetTexture != nullptr;
        if (ta != tb)
            return ta;
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->creationOrder.value < b->creationOrder.value;
    });
    return cams;
}

float Camera::pixelWidth() const
{
    float full = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    // At least one pixel, so aspect() never divides by zero even for a zero-sized viewport or
    // window.
    return std::max(1.0f, full * rect.width);
}

float Camera::pixelHeight() const
{
    float full = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    return std::max(1.0f, full * rect.height);
}

Rect Camera::pixelRect() const
{
    float fw = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    float fh = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    return Rect{rect.x * fw, rect.y * fh, pixelWidth(), pixelHeight()};
}

float Camera::aspect() const
{
    return pixelWidth() / pixelHeight();
}

Matrix4 Camera::viewMatrix()
{
    // Camera space: x right, y up, z forward (away from the viewer); scale is ignored.
    Matrix4 rot = glm::mat4_cast(glm::inverse(node()->rotation()));
    // Moves the camera to the origin first, then undoes its rotation; the other order would rotate
    // the offset wrongly.
    return rot * glm::translate(Matrix4(1.0f), -node()->position());
}

Matrix4 Camera::projectionMatrix() const
{
    // Maps camera space (z forward) to clip space with z in [-1, 1] from near to far.
    const float n = nearClipPlane;
    const float f = farClipPlane;
    Matrix4 p(0.0f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        p[0][0] = 1.0f / w;
        p[1][1] = 1.0f / h;
        // With near 1 and far 3 this gives z - 2, so depth 1 maps to -1 and depth 3 to 1.
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        p[0][0] = 1.0f / (t * aspect());
        p[1][1] = 1.0f / t;
        p[2][2] = (f + n) / (f - n);
        // Copies camera z into w, so the later divide by w shrinks distant things. With near 1 and
        // far 3, clip z is 2z - 3: depth 1 gives -1 / 1 = -1, and depth 3 gives 3 / 3 = 1.
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / (f - n);
    }
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world)
{
    Vector3 v(viewMatrix() * Vector4(world, 1.0f));
    Rect px = pixelRect();
    float nx;
    float ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point level with the camera has no projection and lands in the middle of the viewport.
        // One behind it gets mirrored coordinates and a negative z, so callers must look at z.
        nx = v.z != 0.0f ? v.x / (v.z * t * aspect()) : 0.0f;
        ny = v.z != 0.0f ? v.y / (v.z * t) : 0.0f;
    }
    return Vector3(px.x + (nx * 0.5f + 0.5f) * px.width, px.y + (ny * 0.5f + 0.5f) * px.height, v.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen)
{
    Rect px = pixelRect();
    // Undoes WorldToScreenPoint. In an 800 by 400 viewport at the origin with orthographic size 5,
    // x = 600 gives 0.5, and 0.5 * 5 * 2 is 5 units to the right.
    float nx = (screen.x - px.x) / px.width * 2.0f - 1.0f;
    float ny = (screen.y - px.y) / px.height * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = Vector3(nx * orthographicSize * aspect(), ny * orthographicSize, screen.z);
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = Vector3(nx * t * aspect() * screen.z, ny * t * screen.z, screen.z);
    }
    return node()->position() + node()->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen)
{
    Vector3 origin = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    // Orthographic rays are parallel; perspective rays fan out from the camera's position, which
    // needs a near plane other than 0 to give a direction.
    Vector3 dir = orthographic ? node()->forward() : maths::Normalize(origin - node()->position());
    return Ray{origin, dir};
}

void Camera::Render()
{
    Devices::renderer().RenderCamera(*this);
    NoteRenderChange();
}

Camera::PixelBox Camera::viewportPixels() const
{
    const Rect px = pixelRect();
    PixelBox box;
    box.x = static_cast<int>(std::lround(px.x));
    box.y = static_cast<int>(std::lround(px.y));
    box.width = std::max(1, static_cast<int>(std::lround(px.width)));
    box.height = std::max(1, static_cast<int>(std::lround(px.height)));
    return box;
}

namespace {
Camera::PixelBox Intersect(const Camera::PixelBox& a, int x0, int y0, int x1, int y1)
{
    Camera::PixelBox out;
    out.x = std::max(a.x, x0);
    out.y = std::max(a.y, y0);
    // Boxes that do not meet give a negative difference, held at 0: a box over 0..100 cut to start
    // at 120 has width 0.
    out.width = std::max(0, std::min(a.x + a.width, x1) - out.x);
    out.height = std::max(0, std::min(a.y + a.height, y1) - out.y);
    return out;
}

int Floor(float v)
{
    return static_cast<int>(std::floor(v));
}

int Ceil(float v)
{
    return static_cast<int>(std::ceil(v));
}
} // namespace

Camera::PixelBox Camera::scissorPixels() const
{
    const PixelBox view = viewportPixels();
    if (!clipRect)
        return view;
    const Rect& c = *clipRect;
    // Rounds outwards so that partly covered pixels stay in: 10.2 to 20.1 becomes 10 to 21.
    return Intersect(view, Floor(c.xMin()), Floor(c.yMin()), Ceil(c.xMax()), Ceil(c.yMax()));
}

Camera::PixelBox Camera::ClipPixels(const Rect& worldRect, float z)
{
    Vector2 lo(kInfinity);
    Vector2 hi(-kInfinity);
    // All four corners are projected because a turned camera can make any of them the outermost;
    // the result is the upright box round them. An edge at 10.4 starts at pixel 10, whose centre
    // is 10.5, and one at 10.6 starts at pixel 11.
    for (Vector2 corner : {Vector2(worldRect.xMin(), worldRect.yMin()), Vector2(worldRect.xMax(), worldRect.yMin()),
                           Vector2(worldRect.xMin(), worldRect.yMax()), Vector2(worldRect.xMax(), worldRect.yMax())}) {
        const Vector3 p = WorldToScreenPoint(Vector3(corner, z));
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    // The pixels whose centres lie inside, as the rasteriser covers a quad of that rectangle.
    return Intersect(scissorPixels(), Ceil(lo.x - 0.5f), Ceil(lo.y - 0.5f), Ceil(hi.x - 0.5f), Ceil(hi.y - 0.5f));
}

// Copies the view settings and the pose, but leaves this camera's target texture, clipRect, main
// flag and enabled state alone.
void Camera::CopyFrom(Camera& other)
{
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    rect = other.rect;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    depth = other.depth;
    node()->SetPositionAndRotation(other.node()->position(), other.node()->rotation());
}

} // namespace platform
