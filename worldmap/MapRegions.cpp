// The map renderer's batched regions: the meshes of a region's cells gathered by look, built into one mesh for each
// look and emitted as the region's nodes, or taken again from what was kept of the same world.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "worldmap/Environment.h"
#include "worldmap/KeptWorld.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

// Init, BatchCell and EmitRegion reach the same store through this function, so what an earlier
// rendering left there (region meshes, content hashes, jitters) is found when the same world is
// shown again.
KeptWorld& Kept()
{
    static platform::ContextSlot<KeptWorld> kept;
    return *kept;
}

namespace {

// The running hash is shifted back into itself, so the order of the values counts too.
// RegionContent relies on that, since the order of the cells decides the order of the merged
// vertices.
void Mix(uint64_t& hash, uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

uint64_t Bits(float f)
{
    // The bit pattern is copied, not converted, so 1.0f gives 1065353216, and 0.0f and -0.0f
    // differ. The result is 64 bits wide so that RegionContent can shift a second float above the
    // first.
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Writes a look out as text, with shader and textures named rather than pointed to, so it can be
// compared with one kept from an earlier rendering whose material objects may be gone. Floats go
// in as bits, which avoids rounding by printing.
std::string Signature(const platform::Material& m)
{
    std::string s = m.shader().name + "|" + std::to_string(m.renderQueue) + (m.cullBackFaces ? "c" : "");
    for (const auto& p : m.textures()) {
        s += "|t" + platform::Material::PropertyName(p.id) + "=" + (p.value.texture ? p.value.texture->name : "");
        for (float f : {p.value.offset.x, p.value.offset.y, p.value.scale.x, p.value.scale.y})
            s += "," + std::to_string(Bits(f));
    }
    for (const auto& p : m.colors())
        for (float f : {p.value.r, p.value.g, p.value.b, p.value.a})
            s += "|c" + std::to_string(p.id) + "=" + std::to_string(Bits(f));
    for (const auto& p : m.floats())
        s += "|f" + std::to_string(p.id) + "=" + std::to_string(Bits(p.value));
    return s;
}

// A node's own matrix, as the node itself composes it.
platform::Matrix4 LocalMatrix(platform::Vector3 position, platform::Quaternion rotation, platform::Vector3 scale)
{
    return glm::translate(platform::Matrix4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(platform::Matrix4(1.0f), scale);
}

platform::Matrix4 LocalMatrix(const platform::Node& n)
{
    return LocalMatrix(n.localPosition(), n.localRotation(), n.localScale());
}

// Where a node of a dormant model stands once the model's root stands at rootWorld: the same products the clone's
// nodes would make, so that the merged vertices are the ones its renderers would draw.
platform::Matrix4 Below(const platform::Matrix4& rootWorld, const platform::Node* root, const platform::Node* n)
{
    // Collects the nodes from n upwards and stops before root, whose pose is already in rootWorld.
    // The second loop runs the list backwards: for n inside a inside root the result is rootWorld
    // * a * n. If n is the root, rootWorld comes back unchanged.
    std::vector<const platform::Node*> chain;
    for (const platform::Node* at = n; at && at != root; at = at->parent())
        chain.push_back(at);
    platform::Matrix4 world = rootWorld;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        world = world * LocalMatrix(**it);
    return world;
}

} // namespace

namespace {

bool SameTextures(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    const auto& x = a.textures();
    const auto& y = b.textures();
    // Sizes are compared first because this form of std::equal reads as many entries of y as x
    // has. Textures match by pointer.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [&](const auto& p, const auto& q) {
               if (p.id != q.id || p.value.texture != q.value.texture)
                   return false;
               // The main texture's scale and offset may differ here because LookOf carries them
               // in the look's uvTransform; the texture itself has already been compared.
               if (ignoreMainTransform && p.id == platform::Material::kMainTex)
                   return true;
               return p.value.offset == q.value.offset && p.value.scale == q.value.scale;
           });
}

// The engine's unlit shaders read the main texture at the first uv set through its scale and offset, so with those
// written into the uvs one material serves every frame of an atlas.
bool MovesMainTransformToUv(const platform::Material& m)
{
    const std::string& shader = m.shader().name;
    return shader == "Unlit/Texture" || shader == "Unlit/Transparent";
}

bool SameLook(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    if (&a.shader() != &b.shader() || a.cullBackFaces != b.cullBackFaces || a.renderQueue != b.renderQueue)
        return false;
    if (!SameTextures(a, b, ignoreMainTransform))
        return false;
    const auto& fa = a.floats();
    const auto& fb = b.floats();
    if (fa.size() != fb.size() || !std::equal(fa.begin(), fa.end(), fb.begin(), [](const auto& p, const auto& q) {
            return p.id == q.id && p.value == q.value;
        }))
        return false;
    const auto& ca = a.colors();
    const auto& cb = b.colors();
    return ca.size() == cb.size() && std::equal(ca.begin(), ca.end(), cb.begin(), [](const auto& p, const auto& q) {
               return p.id == q.id && p.value == q.value;
           });
}

} // namespace

// After a memo miss there are two searches: the first wants the same transform too and reuses the
// whole look, the second leaves the transform out for movable shaders and reuses only the
// material. The reference points into looks, which a later call may grow, so callers take what
// they need at once.
const MapRenderer::Look& MapRenderer::LookOf(const std::shared_ptr<platform::Material>& material)
{
    // The memo is keyed by raw address, which can be used again once a material is freed. Locking
    // the weak reference and comparing it keeps a stale entry from being taken for the new
    // material.
    if (auto known = lookMemo.find(material.get()); known != lookMemo.end() && known->second.first.lock() == material)
        return looks[known->second.second];
    const bool movable = MovesMainTransformToUv(*material);
    const platform::Vector4 transform =
        movable ? platform::Vector4(material->mainTextureScale(), material->mainTextureOffset()) : PlainUv();
    size_t index = looks.size();
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].uvTransform == transform && SameLook(*looks[i].material, *material, movable)) {
            index = i;
            break;
        }
    if (index == looks.size()) {
        // Materials that look the same share one, so a region draws each look once.
        std::shared_ptr<platform::Material> shared = material;
        // Take two Unlit/Texture materials on one atlas at scale 0.5, with offsets (0, 0) and
        // (0.5, 0). The first gets a copy at scale 1 and offset 0; the second matches that copy
        // here and becomes a second look with the same material, so both land in one part.
        for (const Look& look : looks)
            if (SameLook(*look.material, *material, movable)) {
                shared = look.material;
                break;
            }
        if (shared == material && movable && transform != PlainUv()) {
            // The reset is made on a copy because the given material may still be drawn elsewhere
            // with its own transform. Without the reset the transform would apply twice, in the
            // uvs and in the shader.
            shared = material->Copy();
            shared->SetMainTextureScale(platform::Vector2(1.0f));
            shared->SetMainTextureOffset(platform::Vector2(0.0f));
        }
        looks.push_back({shared, transform, Signature(*shared)});
    }
    lookMemo[material.get()] = {material, index};
    return looks[index];
}

// The meshes of a region in world space that draw with one material, in the order the cells were rendered.
struct MapRenderer::RegionPart
{
    std::shared_ptr<platform::Material> material;
    std::string signature;
    // The mesh is borrowed, not owned: pieces are gathered and used up within a single Merge.
    struct Piece
    {
        const platform::Mesh* mesh;
        platform::Matrix4 toWorld;
        // The main texture's scale and offset of the piece's own material, written into the merged uvs.
        platform::Vector4 uvTransform;
        // A road's creep frame over its second uv set, -1 for the mesh's own.
        int32_t frame;
    };
    std::vector<Piece> pieces;
    size_t vertices = 0;
    size_t indices = 0;
    // Each flag is set once a piece needs that channel. Pieces without it are then padded, since a
    // channel in use must have an entry for each vertex.
    bool uv = false;
    bool uv2 = false;
    bool colors = false;
};

// Rebuilds a region from its cell records. The old nodes are destroyed and the list emptied first,
// because EmitRegion appends the new nodes to the same list.
void MapRenderer::Merge(size_t index)
{
    Region& region = regions[index];
    for (const platform::Ref<platform::Node>& merged : region.merged)
        if (platform::Node* n = merged.get())
            platform::Destroy(n);
    region.merged.clear();
    EmitRegion(region, index, GatherRegion(region));
}

// Works out what the cells' clones would draw without making a node: poses are computed as if each
// model had been cloned, and the meshes are filed by material. Parts come in the order their
// material is first met. EmitRegion compares them with the kept ones by position, so the same
// cells must give the same order.
std::vector<MapRenderer::RegionPart> MapRenderer::GatherRegion(const Region& region)
{
    std::vector<RegionPart> parts;
    auto add = [&](const platform::MeshRenderer* drawn, const std::shared_ptr<platform::Material>& material,
                   const platform::Mesh* mesh, const platform::Matrix4& toWorld, int32_t frame = -1) {
        if (!drawn || !mesh || !material)
            return;
        const Look& look = LookOf(material);
        auto same =
            std::find_if(parts.begin(), parts.end(), [&](const RegionPart& p) { return p.material == look.material; });
        if (same == parts.end()) {
            parts.push_back({look.material, look.signature, {}});
            // push_back may have moved the parts, so the iterator is taken afresh.
            same = parts.end() - 1;
        }
        same->pieces.push_back({mesh, toWorld, look.uvTransform, frame});
        same->vertices += mesh->vertexData().size();
        same->indices += mesh->triangleData().size();
        // A mesh without uvs still needs the channel when its look has a transform, since
        // BuildRegionMesh then writes the offset for its vertices.
        same->uv = same->uv || !mesh->uvData().empty() || look.uvTransform != PlainUv();
        same->uv2 = same->uv2 || !mesh->uv2Data().empty();
        same->colors = same->colors || !mesh->colorData().empty();
    };
    auto meshOf = [](const platform::MeshRenderer* drawn) -> const platform::Mesh* {
        const platform::MeshFilter* filter = drawn ? drawn->node()->GetComponent<platform::MeshFilter>() : nullptr;
        return filter ? filter->sharedMesh().get() : nullptr;
    };
    // Every renderer of a model that its clone would draw, its views switched for the creep as SetCreep does.
    auto addModel = [&](const Environment& model, const platform::Matrix4& rootWorld, bool creeped,
                        const platform::Node* skip) {
        const platform::Node* root = model.node();
        const platform::Node* plain = model.defaultView.get();
        const platform::Node* creepy = model.creepedView.get();
        // A road's views are left as their nodes stand; its creep is the overlay, added separately
        // with the cell's frame.
        const bool switches = !dynamic_cast<const worldmap::Road*>(&model);
        for (platform::MeshRenderer* r :
             const_cast<platform::Node*>(root)->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            if (r->node() == skip || !r->enabled())
                continue;
            // A piece is drawn if its node and each ancestor below the root are on. The root's own
            // flag is not asked, since the model may be dormant while its clone would not be. The
            // two view nodes take their state from the creep.
            bool active = true;
            for (const platform::Node* n = r->node(); n && n != root; n = n->parent()) {
                bool on = n->activeSelf();
                if (switches && n == plain)
                    on = !creeped;
                else if (switches && n == creepy)
                    on = creeped;
                active = active && on;
            }
            if (active)
                add(r, r->sharedMaterial(), meshOf(r), Below(rootWorld, root, r->node()));
        }
    };
    const platform::Matrix4 rendererWorld = node()->localToWorldMatrix();
    const platform::Matrix4 toRenderer = glm::inverse(rendererWorld);
    const platform::Quaternion rendererRotation = node()->rotation();
    const platform::Vector3 rendererScale = node()->lossyScale();
    const Setting& setting = settings[DEFAULT_SETTING];
    for (uint32_t cellIndex : region.cells) {
        const Cell& cell = cellsMap[cellIndex];
        // With a map 100 cells wide, cell 250 is x 50, y 2.
        const int32_t x = static_cast<int32_t>(cellIndex % static_cast<uint32_t>(mapWidth));
        const int32_t y = static_cast<int32_t>(cellIndex / static_cast<uint32_t>(mapWidth));
        if (cell.element == Cell::Element::Reef) {
            const platform::Node* reef = cell.index < setting.reefs.size() ? setting.reefs[cell.index].get() : nullptr;
            if (!reef)
                continue;
            // Cloned at the cell's point without a turn, under the renderer.
            const platform::Vector3 at = map->MapToWorldPoint(x, y, true);
            const platform::Matrix4 reefWorld =
                rendererWorld * LocalMatrix(platform::Vector3(toRenderer * platform::Vector4(at, 1.0f)),
                                            glm::normalize(glm::inverse(rendererRotation) * platform::kIdentity),
                                            reef->localScale());
            for (platform::MeshRenderer* r :
                 const_cast<platform::Node*>(reef)->GetComponentsInChildren<platform::MeshRenderer>(true)) {
                bool active = r->enabled();
                for (const platform::Node* n = r->node(); n && n != reef; n = n->parent())
                    active = active && n->activeSelf();
                if (active)
                    add(r, r->sharedMaterial(), meshOf(r), Below(reefWorld, reef, r->node()));
            }
            continue;
        }
        if (!cell.data || !cell.data->mapTile)
            continue;
        const MapTile& model = *cell.data->mapTile;
        const platform::Node* tileRoot = model.node();
        // Map rows run downwards and world y upwards: cell (3, 2) stands at (3, -2) from the
        // renderer.
        const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
        // Comes to no turn at all; it is written as the product a clone placed at the renderer's
        // rotation would make, so the merged vertices follow the clone's.
        const platform::Quaternion tileRotation = glm::normalize(glm::inverse(rendererRotation) * rendererRotation);
        const platform::Matrix4 tileWorld =
            rendererWorld * LocalMatrix(platform::Vector3(toRenderer * platform::Vector4(tilePosition, 1.0f)),
                                        tileRotation, tileRoot->localScale());
        const platform::Quaternion tileWorldRotation = rendererRotation * tileRotation;
        if (const auto* drawn = dynamic_cast<const platform::MeshRenderer*>(model.tileRendere.get()))
            add(drawn, CellMaterial(cell), meshOf(drawn), Below(tileWorld, tileRoot, drawn->node()));
        // The art's own children, then the coast pieces, as they hang under a tile.
        for (int i = 0; i < tileRoot->childCount(); ++i) {
            const platform::Node* child = tileRoot->child(i);
            const auto* drawn = child->GetComponent<platform::MeshRenderer>();
            if (drawn && drawn->enabled() && child->activeSelf() && !child->GetComponent<Environment>())
                add(drawn, drawn->sharedMaterial(), meshOf(drawn), tileWorld * LocalMatrix(*child));
        }
        const platform::MeshFilter* borderModel = borderData ? borderData->borderTemplate.get() : nullptr;
        if (cell.border && borderModel) {
            const platform::Node* borderRoot = borderModel->node();
            // Cloned at the tile's own pose, under the tile.
            const platform::Vector3 tileAt(tileWorld[3]);
            // The tile's world position is brought into its own space, so the offset is zero but
            // for rounding. The mesh is then chosen by the land mask, which RegionContent mixes in
            // for that reason.
            const platform::Matrix4 borderWorld =
                tileWorld * LocalMatrix(platform::Vector3(glm::inverse(tileWorld) * platform::Vector4(tileAt, 1.0f)),
                                        glm::normalize(glm::inverse(tileWorldRotation) * tileWorldRotation),
                                        borderRoot->localScale());
            const auto* drawn = borderRoot->GetComponent<platform::MeshRenderer>();
            if (drawn && drawn->enabled())
                add(drawn, drawn->sharedMaterial(), borderData->GetMesh(GetTileMask(x, y)).get(), borderWorld);
        }
        // Trees are left out because each one is a node of its own, made by MakeTree, and not part
        // of the merged mesh.
        const Environment* element = cell.element == Cell::Element::Tree ? nullptr : CellModel(cell);
        if (!element)
            continue;
        // Cloned, then put under the tile keeping its pose, then moved to its place on the tile.
        const platform::Node* elementRoot = element->node();
        // Keeping the world size means dividing by the tile's: an element of scale 1 on a tile of
        // scale 2 gets local scale 0.5. An axis where the tile's scale is 0 keeps the element's
        // own value, to avoid dividing by zero.
        const platform::Vector3 tileScale = rendererScale * tileRoot->localScale();
        platform::Vector3 scale = elementRoot->localScale();
        for (int k = 0; k < 3; ++k)
            scale[k] = tileScale[k] != 0.0f ? scale[k] / tileScale[k] : scale[k];
        // Roads lie at a fixed depth and props at the depth of their row, both centred on the
        // tile; rocks are shifted by the cell's jitter as well.
        const platform::Vector3 place = cell.element == Cell::Element::Road ? platform::Vector3(0.0f, 0.0f, ROAD_DEPTH)
                                        : cell.element == Cell::Element::Props
                                            ? platform::Vector3(0.0f, 0.0f, map->MapToWorldPoint(x, y, true).z)
                                            : platform::Vector3(cell.jitter, map->MapToWorldPoint(x, y, true).z);
        const platform::Matrix4 elementWorld =
            tileWorld *
            LocalMatrix(place, glm::normalize(glm::inverse(tileWorldRotation) * elementRoot->localRotation()), scale);
        const auto* road = dynamic_cast<const worldmap::Road*>(element);
        const platform::Node* overlay = road && road->meshFilter ? road->meshFilter->node() : nullptr;
        // The overlay is held back here because it needs the cell's creep frame in its second uv
        // set.
        addModel(*element, elementWorld, CellCreeped(cell), overlay);
        // The creep frame over a road; its clear frame is not drawn when the piece says so.
        if (overlay && (cell.roadFrame != 0 || !road->clearFrameUndrawn))
            if (const auto* drawn = overlay->GetComponent<platform::MeshRenderer>())
                add(drawn, drawn->sharedMaterial(), road->meshFilter->sharedMesh().get(),
                    Below(elementWorld, elementRoot, overlay), cell.roadFrame);
    }
    return parts;
}

// Copies the pieces one after another into shared arrays, with vertices in world space. Indices
// are shifted by the number of vertices before the piece: after a first piece of 4 vertices, the
// triangle 0, 1, 2 of the next becomes 4, 5, 6.
std::shared_ptr<platform::Mesh> MapRenderer::BuildRegionMesh(const RegionPart& part, size_t index)
{
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector2> uv;
    std::vector<platform::Vector2> uv2;
    std::vector<platform::Color> colors;
    std::vector<int32_t> triangles;
    vertices.reserve(part.vertices);
    triangles.reserve(part.indices);
    for (const RegionPart::Piece& piece : part.pieces) {
        const platform::Mesh* mesh = piece.mesh;
        const int32_t base = static_cast<int32_t>(vertices.size());
        for (const platform::Vector3& v : mesh->vertexData())
            vertices.emplace_back(piece.toWorld * platform::Vector4(v, 1.0f));
        const size_t n = mesh->vertexData().size();
        if (part.uv) {
            const platform::Vector2 scale(piece.uvTransform.x, piece.uvTransform.y);
            const platform::Vector2 offset(piece.uvTransform.z, piece.uvTransform.w);
            // With scale 0.5 and offset (0.5, 0) the uv (1, 1) becomes (1, 0.5). A mesh whose uv
            // count does not match its vertices gets the offset throughout, where a uv of zero
            // would land.
            if (mesh->uvData().size() == n)
                for (const platform::Vector2& t : mesh->uvData())
                    uv.push_back(t * scale + offset);
            else
                uv.resize(uv.size() + n, offset);
        }
        if (part.uv2) {
            const size_t first = uv2.size();
            if (mesh->uv2Data().size() == n)
                uv2.insert(uv2.end(), mesh->uv2Data().begin(), mesh->uv2Data().end());
            else
                uv2.resize(first + n, platform::Vector2(0.0f));
            // As Road::SetMaskIndex writes the frame over the piece's four corners.
            if (piece.frame >= 0 && n >= 4) {
                // Frames count along the columns first, and one step serves both axes. If COLS
                // were 4, frame 6 would be column 2, row 1, so a = 0.5 and b = 0.25, with the
                // opposite corner at (0.75, 0.5).
                constexpr float kStep = 1.0f / static_cast<float>(worldmap::Road::COLS);
                const float a = static_cast<float>(piece.frame % worldmap::Road::COLS) * kStep;
                const float b = static_cast<float>(piece.frame / worldmap::Road::COLS) * kStep;
                uv2[first] = {a, b};
                uv2[first + 1] = {a, b + kStep};
                uv2[first + 2] = {a + kStep, b + kStep};
                uv2[first + 3] = {a + kStep, b};
            }
        }
        if (part.colors) {
            if (mesh->colorData().size() == n)
                colors.insert(colors.end(), mesh->colorData().begin(), mesh->colorData().end());
            else
                colors.resize(colors.size() + n, platform::Color::White());
        }
        for (int32_t t : mesh->triangleData())
            triangles.push_back(base + t);
    }
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Region " + std::to_string(index);
    mesh->SetVertices(std::move(vertices));
    if (part.uv)
        mesh->SetUVs(std::move(uv));
    if (part.uv2)
        mesh->SetUV2s(std::move(uv2));
    if (part.colors)
        mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    // Made again from the record whenever the region changes: nothing reads it back.
    mesh->SetReleasedAfterUpload(true);
    return mesh;
}

void MapRenderer::EmitRegion(Region& region, size_t index, const std::vector<RegionPart>& parts)
{
    // The meshes of a region that looks as it did when they were built are taken again.
    KeptWorld& kept = Kept();
    KeptWorld::Region* keptRegion = index < kept.regions.size() ? &kept.regions[index] : nullptr;
    const uint64_t content = keptRegion ? RegionContent(region) : 0;
    std::vector<std::string> signatures;
    for (const RegionPart& part : parts)
        signatures.push_back(part.signature);
    // The hash speaks for the cells, the signatures for the materials, which can change while the
    // cells stay the same. One differing part is enough to rebuild them all. The counts must agree
    // before the loop indexes the kept parts.
    bool same = keptRegion && keptRegion->content == content && keptRegion->parts.size() == parts.size();
    for (size_t k = 0; same && k < parts.size(); ++k)
        same = keptRegion->parts[k].look == signatures[k] && keptRegion->parts[k].mesh;
    // Emptied before the loop below, which appends the new parts in the same order, so that
    // position k keeps its meaning for the next comparison.
    if (keptRegion && !same) {
        keptRegion->content = content;
        keptRegion->parts.clear();
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        const RegionPart& part = parts[k];
        if (same) {
            // Only the geometry is carried over; the material is the one gathered just now.
            AddRegionNode(region, index, keptRegion->parts[k].mesh, part.material);
            continue;
        }
        std::shared_ptr<platform::Mesh> mesh = BuildRegionMesh(part, index);
        if (keptRegion)
            keptRegion->parts.push_back({signatures[k], mesh});
        AddRegionNode(region, index, std::move(mesh), part.material);
    }
}

void MapRenderer::AddRegionNode(Region& region, size_t index, std::shared_ptr<platform::Mesh> mesh,
                                std::shared_ptr<platform::Material> material)
{
    // The node hangs under the renderer but is set to the world origin without a turn, because the
    // vertices are in world space already. Its active state follows the region at once, so a
    // region merged while hidden does not appear.
    platform::Node* n = platform::Node::Create("Region " + std::to_string(index), node());
    n->SetPosition(platform::Vector3(0.0f));
    n->SetRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    n->AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
    n->SetActive(region.drawn());
    region.merged.emplace_back(n);
}

// Sums up what the merged geometry takes from the cell records. Anything new in Cell that changes
// what is merged has to be mixed in here, or EmitRegion would take an old mesh for the changed
// region.
uint64_t MapRenderer::RegionContent(const Region& region) const
{
    uint64_t hash = static_cast<uint64_t>(regionSize);
    for (uint32_t cellIndex : region.cells) {
        const Cell& cell = cellsMap[cellIndex];
        Mix(hash, cellIndex);
        Mix(hash, cell.data ? std::hash<std::string>()(cell.data->name) : 0);
        // Each field has its own bits, so different fields cannot cancel out. A creep mask of 16
        // with customization 2 gives 16 + 131072 = 131088 for those two.
        Mix(hash, static_cast<uint64_t>(cell.creepMask) | static_cast<uint64_t>(cell.customization) << 16 |
                      static_cast<uint64_t>(cell.roadFrame) << 24 | static_cast<uint64_t>(cell.element) << 32 |
                      static_cast<uint64_t>(cell.index) << 40 | static_cast<uint64_t>(cell.border) << 48);
        Mix(hash, Bits(cell.jitter.x) | Bits(cell.jitter.y) << 32);
        // The coast piece depends on the neighbouring land, which the cell does not record, so the
        // mask is worked out again.
        if (cell.border) {
            const int32_t x = static_cast<int32_t>(cellIndex % static_cast<uint32_t>(mapWidth));
            const int32_t y = static_cast<int32_t>(cellIndex / static_cast<uint32_t>(mapWidth));
            Mix(hash, static_cast<uint64_t>(GetTileMask(x, y)));
        }
    }
    return hash;
}

} // namespace worldmap
