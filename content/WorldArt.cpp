#include "content/WorldArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "foundation/WaterEffect.h"
#include "platform/Curve.h"
#include "platform/Engine.h"
#include "platform/Gltf.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"

namespace content {

using platform::Color;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr int32_t kVariants = 4;
constexpr int32_t kCentre = 16;
// Models are flattened into a slab thinner than a row's depth step, a little in front of their row, so that rows
// never cut into each other.
constexpr float kModelDepth = 0.15f;
constexpr float kModelLift = -0.05f;
constexpr float kTreeScale = 1.4f;
// The map's models draw each face in one colour with this.
const char* const kFlatModelShader = "Game/FlatModel";
// Coast pieces lie just in front of their tile.
constexpr float kBorderLift = -0.002f;

const Color kFoam{0.96f, 0.97f, 0.95f, 1.0f};
const Color kSand{0.85f, 0.77f, 0.54f, 1.0f};
const Color kSea{0.21f, 0.45f, 0.67f, 1.0f};

std::shared_ptr<platform::Texture2D> Texture(const std::string& name, platform::Texture::Wrap wrap)
{
    std::shared_ptr<platform::Texture2D> texture = platform::Resources::LoadTexture("world/" + name);
    if (!texture) {
        platform::Log("World art: missing texture world/" + name);
        return nullptr;
    }
    texture->wrapMode = wrap;
    return texture;
}

std::shared_ptr<platform::Material> Textured(const std::string& shader, std::shared_ptr<platform::Texture> texture,
                                             const std::string& name)
{
    auto material = std::make_shared<platform::Material>(shader);
    material->name = name;
    if (texture)
        material->SetMainTexture(std::move(texture));
    return material;
}

std::shared_ptr<platform::Mesh> Quad()
{
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Tile";
    mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    mesh->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Coast pieces are drawn for the top-left corner and the top side's halves, and turned clockwise for the others.
class PieceBuilder
{
public:
    void Add(Vector2 p, Color c)
    {
        vertices.emplace_back(p.x, p.y, 0.0f);
        colors.push_back(c);
    }
    void Triangle(int32_t a, int32_t b, int32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
    int32_t count() const { return static_cast<int32_t>(vertices.size()); }

    std::shared_ptr<platform::Mesh> Build(int32_t quarterTurns) const
    {
        std::vector<Vector3> turned;
        std::vector<Vector2> uv;
        for (Vector3 v : vertices) {
            for (int32_t k = 0; k < quarterTurns; ++k)
                v = Vector3(v.y, -v.x, 0.0f);
            turned.push_back(v);
            uv.emplace_back(v.x + 0.5f, v.y + 0.5f);
        }
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->SetVertices(std::move(turned));
        mesh->SetUVs(std::move(uv));
        mesh->SetColors(colors);
        mesh->SetTriangles(triangles);
        return mesh;
    }

private:
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int32_t> triangles;
};

// The shore's profile inward from the waterline: foam, then sand fading into the grass.
struct Band
{
    float depth;
    Color color;
};
const std::array<Band, 5> kProfile = {
    {{0.0f, kFoam}, {0.035f, kFoam}, {0.06f, kSand}, {0.14f, kSand}, {0.22f, Color(kSand.r, kSand.g, kSand.b, 0.0f)}}};

// A strip along a straight waterline from one point to another, the land towards inward.
void ShoreStrip(PieceBuilder& b, Vector2 from, Vector2 to, Vector2 inward)
{
    const int32_t first = b.count();
    for (const Band& band : kProfile) {
        b.Add(from + inward * band.depth, band.color);
        b.Add(to + inward * band.depth, band.color);
    }
    for (int32_t i = 0; i + 1 < static_cast<int32_t>(kProfile.size()); ++i) {
        const int32_t a = first + 2 * i;
        b.Triangle(a, a + 1, a + 3);
        b.Triangle(a, a + 3, a + 2);
    }
}

// A strip along the top edge from x0 to x1, the waterline at the edge.
void Strip(PieceBuilder& b, float x0, float x1)
{
    ShoreStrip(b, {x0, 0.5f}, {x1, 0.5f}, {0.0f, -1.0f});
}

// Rings of the profile about a centre between two angles, radius growing (outward) or shrinking (inward) with depth.
void Arc(PieceBuilder& b, Vector2 centre, float radius, float from, float to, bool inward)
{
    constexpr int32_t kSteps = 6;
    const int32_t first = b.count();
    for (int32_t s = 0; s <= kSteps; ++s) {
        const float angle = from + (to - from) * static_cast<float>(s) / kSteps;
        const Vector2 direction(std::cos(angle), std::sin(angle));
        for (const Band& band : kProfile)
            b.Add(centre + direction * (inward ? radius - band.depth : radius + band.depth), band.color);
    }
    const int32_t rings = static_cast<int32_t>(kProfile.size());
    for (int32_t s = 0; s < kSteps; ++s)
        for (int32_t i = 0; i + 1 < rings; ++i) {
            const int32_t a = first + s * rings + i;
            b.Triangle(a, a + 1, a + rings + 1);
            b.Triangle(a, a + rings + 1, a + rings);
        }
}

// Open water over the grass between the waterline arc and the cell's corner.
void WaterBeyond(PieceBuilder& b, Vector2 centre, float radius, float from, float to, Vector2 corner)
{
    constexpr int32_t kSteps = 6;
    const int32_t hub = b.count();
    b.Add(corner, kSea);
    for (int32_t s = 0; s <= kSteps; ++s) {
        const float angle = from + (to - from) * static_cast<float>(s) / kSteps;
        b.Add(centre + Vector2(std::cos(angle), std::sin(angle)) * radius, kSea);
        if (s > 0)
            b.Triangle(hub, hub + s, hub + s + 1);
    }
}

std::shared_ptr<worldmap::MapTileBorderData> BorderPieces(std::shared_ptr<platform::Material> material)
{
    constexpr float kPi = 3.14159265f;
    auto border = std::make_shared<worldmap::MapTileBorderData>();
    // Outer corner: the waterline rounds about the cell's centre from the top edge's middle to the left edge's.
    PieceBuilder corner;
    WaterBeyond(corner, {0.0f, 0.0f}, 0.5f, kPi / 2.0f, kPi, {-0.5f, 0.5f});
    Arc(corner, {0.0f, 0.0f}, 0.5f, kPi / 2.0f, kPi, true);
    // Inner corner: the water touches the cell only at its corner point. Its shore runs along the halves of the two
    // neighbours' edges that meet there, which get no half side of their own at such a point, and turns about the
    // point inside this cell.
    PieceBuilder cove;
    ShoreStrip(cove, {-0.5f, 1.0f}, {-0.5f, 0.5f}, {1.0f, 0.0f});
    ShoreStrip(cove, {-1.0f, 0.5f}, {-0.5f, 0.5f}, {0.0f, -1.0f});
    Arc(cove, {-0.5f, 0.5f}, 0.0f, -kPi / 2.0f, 0.0f, false);
    PieceBuilder left;
    Strip(left, -0.5f, 0.0f);
    PieceBuilder right;
    Strip(right, 0.0f, 0.5f);
    for (int32_t k = 0; k < 4; ++k) {
        border->corners[static_cast<size_t>(k)] = corner.Build(k);
        border->backcorners[static_cast<size_t>(k)] = cove.Build(k);
        border->sides[static_cast<size_t>(2 * k)] = left.Build(k);
        border->sides[static_cast<size_t>(2 * k + 1)] = right.Build(k);
    }
    Node* holder = platform::Engine::BuildDormant([&] {
        Node* n = Node::Create("Border");
        n->SetLocalPosition(Vector3(0.0f, 0.0f, kBorderLift));
        n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        return n;
    });
    border->borderTemplate = holder->AddComponent<platform::MeshFilter>();
    return border;
}

Node* FindDescendant(Node* root, const std::string& name)
{
    for (int i = 0; i < root->childCount(); ++i) {
        Node* child = root->child(i);
        if (child->name() == name)
            return child;
        if (Node* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}

// The same mesh with every repeated vertex (all attributes alike) stored once: the software renderer shades each
// stored vertex, and the exported models repeat about a quarter of theirs.
void WeldVertices(platform::Mesh& mesh)
{
    const auto& vertices = mesh.vertexData();
    const auto& uv = mesh.uvData();
    const auto& uv2 = mesh.uv2Data();
    const auto& colors = mesh.colorData();
    const size_t n = vertices.size();
    if ((!uv.empty() && uv.size() != n) || (!uv2.empty() && uv2.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return;
    std::map<std::array<float, 11>, int32_t> seen;
    std::vector<int32_t> remap(n);
    std::vector<size_t> kept;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = uv.empty() ? Vector2(0.0f) : uv[i];
        const Vector2 b = uv2.empty() ? Vector2(0.0f) : uv2[i];
        const Color c = colors.empty() ? Color::White() : colors[i];
        const std::array<float, 11> key{vertices[i].x, vertices[i].y, vertices[i].z, a.x, a.y, b.x, b.y,
                                        c.r,           c.g,           c.b,           c.a};
        auto [at, added] = seen.emplace(key, static_cast<int32_t>(kept.size()));
        if (added)
            kept.push_back(i);
        remap[i] = at->second;
    }
    if (kept.size() == n)
        return;
    auto pick = [&](const auto& from) {
        std::remove_cvref_t<decltype(from)> out;
        if (!from.empty())
            for (size_t i : kept)
                out.push_back(from[i]);
        return out;
    };
    std::vector<int32_t> triangles = mesh.triangleData();
    for (int32_t& t : triangles)
        if (t >= 0 && static_cast<size_t>(t) < n)
            t = remap[static_cast<size_t>(t)];
    auto newVertices = pick(vertices);
    auto newUv = pick(uv);
    auto newUv2 = pick(uv2);
    auto newColors = pick(colors);
    mesh.SetTriangles(std::move(triangles));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    mesh.SetColors(std::move(newColors));
}

// Every face one colour at all its corners.
bool FlatFaced(const platform::Mesh& mesh)
{
    const auto& colors = mesh.colorData();
    const auto& triangles = mesh.triangleData();
    if (triangles.size() % 3 != 0 || (!colors.empty() && colors.size() != mesh.vertexData().size()))
        return false;
    for (int32_t t : triangles)
        if (t < 0 || static_cast<size_t>(t) >= mesh.vertexData().size())
            return false;
    if (colors.empty())
        return true;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Color& a = colors[static_cast<size_t>(triangles[t])];
        if (a != colors[static_cast<size_t>(triangles[t + 1])] || a != colors[static_cast<size_t>(triangles[t + 2])])
            return false;
    }
    return true;
}

// The plain opaque materials of a model whose meshes are all flat colours per face, and only theirs, draw each face
// in its last corner's colour, so that faces of different colours share their corners: a third fewer vertices for the
// same picture.
void DrawFacesFlat(const std::vector<platform::MeshRenderer*>& drawns)
{
    auto meshOf = [](platform::MeshRenderer* drawn) -> platform::Mesh* {
        auto* filter = drawn->node()->GetComponent<platform::MeshFilter>();
        return filter ? filter->sharedMesh().get() : nullptr;
    };
    std::map<platform::Material*, bool> flat;
    for (platform::MeshRenderer* drawn : drawns) {
        const auto& materials = drawn->sharedMaterials();
        platform::Material* material = materials.size() == 1 ? materials[0].get() : nullptr;
        platform::Mesh* mesh = meshOf(drawn);
        const bool fits = material && mesh && material->shader().name == "Unlit/Texture" && FlatFaced(*mesh);
        for (const std::shared_ptr<platform::Material>& m : materials)
            if (m)
                flat.try_emplace(m.get(), true).first->second &= fits;
    }
    // A mesh drawn with a material that stays blended stays as it is, and so do the other materials drawing it.
    for (bool changed = true; changed;) {
        changed = false;
        std::map<platform::Mesh*, bool> meshFlat;
        for (platform::MeshRenderer* drawn : drawns)
            if (platform::Mesh* mesh = meshOf(drawn))
                for (const std::shared_ptr<platform::Material>& m : drawn->sharedMaterials())
                    meshFlat.try_emplace(mesh, true).first->second &= m && flat[m.get()];
        for (platform::MeshRenderer* drawn : drawns)
            if (platform::Mesh* mesh = meshOf(drawn); mesh && !meshFlat[mesh])
                for (const std::shared_ptr<platform::Material>& m : drawn->sharedMaterials())
                    if (m && flat[m.get()]) {
                        flat[m.get()] = false;
                        changed = true;
                    }
    }
    std::map<platform::Mesh*, bool> done;
    for (platform::MeshRenderer* drawn : drawns) {
        platform::Mesh* mesh = meshOf(drawn);
        if (!mesh || drawn->sharedMaterials().empty() || !flat[drawn->sharedMaterials()[0].get()] || done[mesh])
            continue;
        done[mesh] = true;
        ShareCornersOfFlatFaces(*mesh);
    }
    for (auto& [material, yes] : flat)
        if (yes)
            material->SetShader(kFlatModelShader);
}

// A model from assets/models as a flattened view under a new node; nullptr when it cannot be read.
Node* ModelView(const std::string& name, Node* parent)
{
    platform::gltf::Model model;
    if (const platform::LoadResult loaded = platform::gltf::LoadModel(name, model); !loaded) {
        for (const platform::LoadError& error : loaded.errors())
            platform::Log(error.ToString());
        return nullptr;
    }
    Node* view = platform::gltf::BuildTree(model, name);
    const std::vector<platform::MeshRenderer*> drawns = view->GetComponentsInChildren<platform::MeshRenderer>(true);
    std::map<const platform::Mesh*, int32_t> uses;
    for (platform::MeshRenderer* drawn : drawns)
        if (auto* filter = drawn->node()->GetComponent<platform::MeshFilter>())
            ++uses[filter->sharedMesh().get()];
    const platform::Matrix4 fromRoot = view->worldToLocalMatrix();
    for (platform::MeshRenderer* drawn : drawns) {
        // The map's models are closed, never mirrored and seen from the front only: their back faces never show, and
        // culling them spares the software renderer a third of its triangle work. Blended ones show their backs.
        bool culled = !drawn->sharedMaterials().empty();
        for (const std::shared_ptr<platform::Material>& material : drawn->sharedMaterials()) {
            if (material && !material->shader().transparent)
                material->cullBackFaces = true;
            culled = culled && material && material->cullBackFaces;
        }
        if (auto* filter = drawn->node()->GetComponent<platform::MeshFilter>())
            if (const std::shared_ptr<platform::Mesh>& mesh = filter->sharedMesh()) {
                WeldVertices(*mesh);
                // A mesh shared by parts placed differently faces the camera differently in each.
                if (culled && uses[mesh.get()] == 1)
                    DropUnseenFaces(*mesh, fromRoot * drawn->node()->localToWorldMatrix());
            }
    }
    DrawFacesFlat(drawns);
    view->SetParent(parent);
    view->SetLocalPosition(Vector3(0.0f, 0.0f, kModelLift));
    view->SetLocalScale(Vector3(1.0f, 1.0f, kModelDepth));
    return view;
}

template <class T> T* EnvironmentModel(const std::string& name, const std::string& creeped)
{
    T* environment = nullptr;
    platform::Engine::BuildDormant([&] {
        Node* root = Node::Create(name);
        environment = root->AddComponent<T>();
        environment->defaultView = ModelView(name, root);
        if (!creeped.empty()) {
            environment->creepedView = ModelView(creeped, root);
            if (Node* view = environment->creepedView.get())
                view->SetActive(false);
        }
        return root;
    });
    return environment;
}

platform::Ref<worldmap::Environment> Tree(const std::string& name, int32_t kind)
{
    auto* tree = EnvironmentModel<worldmap::AnimatedTree>(name, name + "_villain");
    // The crowns sway; each tree drifts in speed and strength of its own.
    for (Node* view : {tree->defaultView.get(), tree->creepedView.get()}) {
        if (!view)
            continue;
        // A little larger than the model, so that a tree reads as one from the farthest zoom.
        view->SetLocalScale(Vector3(kTreeScale, kTreeScale, kModelDepth));
        if (Node* crown = FindDescendant(view, "Crown"))
            tree->elements.emplace_back(crown);
        if (!tree->mainRenderer)
            tree->mainRenderer = view->GetComponentInChildren<platform::Renderer>(true);
    }
    tree->growing = false;
    const float angle = 2.5f + 0.4f * static_cast<float>(kind);
    tree->startAngle = Vector3(0.0f, 0.0f, -angle);
    tree->endAngle = Vector3(0.0f, 0.0f, angle);
    tree->animationCurve = platform::AnimationCurve::Linear({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.75f, 0.0f}, {1.0f, 0.5f}});
    return tree;
}

platform::Ref<worldmap::Environment> RoadPiece(int32_t mask, std::shared_ptr<platform::Material> creepMaterial)
{
    auto* road = EnvironmentModel<worldmap::Road>("Road" + std::to_string(mask), "");
    road->type = mask;
    road->clearFrameUndrawn = true;
    for (size_t i = 0; i < 4; ++i)
        road->connections[i] = (mask >> i) & 1;
    // The creep shows on a quad over the piece, framed by its second uv set.
    platform::Engine::BuildDormant([&] {
        Node* overlay = Node::Create("Creep", road->node());
        overlay->SetLocalPosition(Vector3(0.0f, 0.0f, -0.001f));
        std::shared_ptr<platform::Mesh> quad = Quad();
        quad->name = "Road creep";
        quad->SetUV2s({{0.0f, 0.0f}, {0.0f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.0f}});
        road->meshFilter = overlay->AddComponent<platform::MeshFilter>();
        road->meshFilter->SetSharedMesh(quad);
        overlay->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(creepMaterial);
        return overlay;
    });
    return road;
}

} // namespace

bool DropUnseenFaces(platform::Mesh& mesh, const platform::Matrix4& toView)
{
    // Twice the area, in square model units, below which a face counts as edge-on.
    constexpr float kEdgeOn = 1e-5f;
    const auto& vertices = mesh.vertexData();
    const std::vector<int32_t>& triangles = mesh.triangleData();
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0)
        return false;
    std::vector<Vector2> seen;
    seen.reserve(n);
    for (const Vector3& v : vertices) {
        const platform::Vector4 p = toView * platform::Vector4(v, 1.0f);
        seen.emplace_back(p.x, p.y);
    }
    std::vector<int32_t> kept;
    kept.reserve(triangles.size());
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const int32_t a = triangles[t];
        const int32_t b = triangles[t + 1];
        const int32_t c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n)
            return false;
        const Vector2 ab = seen[static_cast<size_t>(b)] - seen[static_cast<size_t>(a)];
        const Vector2 ac = seen[static_cast<size_t>(c)] - seen[static_cast<size_t>(a)];
        // The renderer's front faces wind clockwise on the screen, whose y points up. A face all but edge-on may
        // turn the other way once placed and swayed, so only the clear back faces go.
        if (ab.x * ac.y - ac.x * ab.y < kEdgeOn)
            kept.insert(kept.end(), {a, b, c});
    }
    if (kept.size() == triangles.size())
        return true;
    std::vector<int32_t> remap(n, -1);
    std::vector<size_t> used;
    for (int32_t& t : kept) {
        int32_t& to = remap[static_cast<size_t>(t)];
        if (to < 0) {
            to = static_cast<int32_t>(used.size());
            used.push_back(static_cast<size_t>(t));
        }
        t = to;
    }
    auto pick = [&](const auto& from) {
        std::remove_cvref_t<decltype(from)> out;
        if (from.size() == n)
            for (size_t i : used)
                out.push_back(from[i]);
        return out;
    };
    auto newVertices = pick(vertices);
    auto newUv = pick(mesh.uvData());
    auto newUv2 = pick(mesh.uv2Data());
    auto newColors = pick(mesh.colorData());
    mesh.SetTriangles(std::move(kept));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    mesh.SetColors(std::move(newColors));
    return true;
}

bool ShareCornersOfFlatFaces(platform::Mesh& mesh)
{
    const auto& vertices = mesh.vertexData();
    const auto& uv = mesh.uvData();
    const auto& uv2 = mesh.uv2Data();
    const auto& colors = mesh.colorData();
    const std::vector<int32_t>& triangles = mesh.triangleData();
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0 || (!uv.empty() && uv.size() != n) || (!uv2.empty() && uv2.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return false;
    for (int32_t t : triangles)
        if (t < 0 || static_cast<size_t>(t) >= n)
            return false;
    auto colorOf = [&](int32_t i) { return colors.empty() ? Color::White() : colors[static_cast<size_t>(i)]; };
    for (size_t t = 0; t < triangles.size(); t += 3)
        if (colorOf(triangles[t]) != colorOf(triangles[t + 1]) || colorOf(triangles[t]) != colorOf(triangles[t + 2]))
            return false;
    // A corner is everything of a vertex but its colour.
    using Corner = std::array<float, 7>;
    auto cornerOf = [&](int32_t i) {
        const size_t k = static_cast<size_t>(i);
        const Vector2 a = uv.empty() ? Vector2(0.0f) : uv[k];
        const Vector2 b = uv2.empty() ? Vector2(0.0f) : uv2[k];
        return Corner{vertices[k].x, vertices[k].y, vertices[k].z, a.x, a.y, b.x, b.y};
    };
    using Key = std::array<float, 11>;
    auto keyOf = [](const Corner& c, const Color& color) {
        return Key{c[0], c[1], c[2], c[3], c[4], c[5], c[6], color.r, color.g, color.b, color.a};
    };
    std::map<Key, int32_t> made;
    std::map<Corner, int32_t> anyAt;
    std::vector<int32_t> from;
    auto make = [&](int32_t source, const Corner& corner, const Color& color) {
        const int32_t index = static_cast<int32_t>(from.size());
        from.push_back(source);
        made.emplace(keyOf(corner, color), index);
        anyAt.emplace(corner, index);
        return index;
    };
    std::vector<Color> newColors;
    std::vector<int32_t> out;
    out.reserve(triangles.size());
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Color color = colorOf(triangles[t]);
        const std::array<Corner, 3> corners{cornerOf(triangles[t]), cornerOf(triangles[t + 1]),
                                            cornerOf(triangles[t + 2])};
        // The face's colour comes from the corner it ends on: one that already carries that colour, else one not
        // made yet, else a new one.
        int32_t last = -1;
        size_t lastCorner = 0;
        for (size_t k = 0; k < 3 && last < 0; ++k)
            if (auto found = made.find(keyOf(corners[k], color)); found != made.end()) {
                last = found->second;
                lastCorner = k;
            }
        for (size_t k = 0; k < 3 && last < 0; ++k)
            if (!anyAt.contains(corners[k])) {
                last = make(triangles[t + k], corners[k], color);
                lastCorner = k;
            }
        if (last < 0)
            last = make(triangles[t], corners[0], color);
        std::array<int32_t, 3> face{};
        for (size_t k = 0; k < 3; ++k) {
            if (k == lastCorner) {
                face[k] = last;
                continue;
            }
            auto found = anyAt.find(corners[k]);
            face[k] = found != anyAt.end() ? found->second : make(triangles[t + k], corners[k], color);
        }
        // Turned, not mirrored, so that the face keeps its winding.
        for (size_t k = 1; k <= 3; ++k)
            out.push_back(face[(lastCorner + k) % 3]);
    }
    // The colours a made vertex carries are those it was made with.
    newColors.resize(from.size());
    for (const auto& [key, index] : made)
        newColors[static_cast<size_t>(index)] = Color(key[7], key[8], key[9], key[10]);
    auto pick = [&](const auto& source) {
        std::remove_cvref_t<decltype(source)> picked;
        if (source.size() == n)
            for (int32_t i : from)
                picked.push_back(source[static_cast<size_t>(i)]);
        return picked;
    };
    auto newVertices = pick(vertices);
    auto newUv = pick(uv);
    auto newUv2 = pick(uv2);
    mesh.SetTriangles(std::move(out));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    if (!colors.empty())
        mesh.SetColors(std::move(newColors));
    return true;
}

void RegisterWorldArtShaders()
{
    if (!platform::Shader::Find(kFlatModelShader)) {
        platform::Shader flatModel;
        flatModel.name = kFlatModelShader;
        flatModel.textures = {"_MainTex"};
        flatModel.colors = {"_Color"};
        flatModel.flatColors = true;
        flatModel.fragment = R"(
void main()
{
    fragColor = texture(_MainTex, MainUv()) * vColor;
}
)";
        platform::Shader::Register(std::move(flatModel));
    }
    platform::Shader shader;
    shader.name = "Game/RoadCreep";
    shader.textures = {"_MainTex"};
    shader.colors = {"_Color"};
    shader.transparent = true;
    shader.fragment = R"(
void main()
{
    fragColor = texture(_MainTex, vUv1 * _MainTex_ST.xy + _MainTex_ST.zw) * vColor;
}
)";
    if (!platform::Shader::Find(shader.name))
        platform::Shader::Register(std::move(shader));
}

std::vector<std::shared_ptr<worldmap::MapTileData>>
WorldTileCatalogue(std::shared_ptr<platform::Mesh> tileMesh,
                   const std::vector<std::shared_ptr<platform::Material>>& groundVariants)
{
    auto record = [&](const std::string& name, int32_t mask, bool border) {
        auto data = std::make_shared<worldmap::MapTileData>();
        data->name = name;
        for (int32_t bit = 0; bit < 9; ++bit)
            data->maskScheme[static_cast<size_t>(bit)] =
                (mask >> bit) & 1 ? worldmap::MapTileData::MaskType::Ground : worldmap::MapTileData::MaskType::Water;
        data->GenerateMasks();
        data->tileMiniMapColor = Color(0.42f, 0.62f, 0.23f, 1.0f);
        data->environmentMiniMapColor = Color(0.18f, 0.43f, 0.17f, 1.0f);
        Node* root = platform::Engine::BuildDormant([&] {
            Node* n = Node::Create(name);
            n->AddComponent<platform::MeshFilter>()->SetSharedMesh(tileMesh);
            n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(groundVariants.empty() ? nullptr
                                                                                                : groundVariants[0]);
            return n;
        });
        auto* tile = root->AddComponent<worldmap::MapTile>();
        tile->tileRendere = root->GetComponent<platform::MeshRenderer>();
        tile->border = border;
        data->mapTile = tile;
        // Only inland ground has variants: coast tiles keep the plain one and never take creep.
        if (!border)
            data->materials = groundVariants;
        return data;
    };
    std::vector<std::shared_ptr<worldmap::MapTileData>> tiles;
    tiles.push_back(record("Inland", 511, false));
    for (int32_t mask = 0; mask < 511; ++mask)
        if (mask & kCentre)
            tiles.push_back(record("Coast" + std::to_string(mask), mask, true));
    return tiles;
}

void SetUpWorldArt(worldmap::MapRenderer& renderer, worldmap::CreepRenderer& creep, worldmap::RoadManager& roads)
{
    RegisterWorldArtShaders();
    std::vector<std::shared_ptr<platform::Material>> ground;
    for (int32_t v = 0; v < kVariants; ++v)
        ground.push_back(Textured("Unlit/Texture",
                                  Texture("ground" + std::to_string(v), platform::Texture::Wrap::Clamp),
                                  "Ground " + std::to_string(v)));

    worldmap::MapRenderer::Setting setting;
    setting.tiles = WorldTileCatalogue(Quad(), ground);
    for (int32_t k = 0; k < 4; ++k)
        setting.trees.push_back(Tree("Tree" + std::to_string(k), k));
    for (int32_t k = 0; k < 3; ++k)
        setting.rocks.emplace_back(EnvironmentModel<worldmap::Environment>("Rock" + std::to_string(k),
                                                                           "Rock" + std::to_string(k) + "_villain"));
    setting.props = EnvironmentModel<worldmap::Environment>("Haystack", "");
    setting.heap = EnvironmentModel<worldmap::Environment>("Heap", "");
    for (int32_t k = 0; k < 3; ++k)
        setting.reefs.emplace_back(platform::Engine::BuildDormant([k] {
            Node* root = Node::Create("Reef" + std::to_string(k));
            ModelView("Reef" + std::to_string(k), root);
            return root;
        }));
    renderer.settings = {std::move(setting)};

    auto coast = Textured("Unlit/Transparent", Texture("coast", platform::Texture::Wrap::Repeat), "Coast");
    renderer.borderData = BorderPieces(coast);

    // Creep: one tile per set of creeped sides (up 1, right 2, down 4, left 8), serving every creep mask with
    // those sides whatever its corners; its materials are that frame of each variant's atlas.
    std::array<std::shared_ptr<platform::Texture2D>, kVariants> atlases;
    for (int32_t v = 0; v < kVariants; ++v)
        atlases[static_cast<size_t>(v)] = Texture("creep" + std::to_string(v), platform::Texture::Wrap::Clamp);
    creep.creepTiles.clear();
    constexpr int32_t kSideBits[4] = {1, 5, 7, 3};
    for (int32_t sides = 0; sides < 16; ++sides) {
        worldmap::CreepRenderer::CreepTile tile;
        for (int32_t v = 0; v < kVariants; ++v) {
            auto material = Textured("Unlit/Texture", atlases[static_cast<size_t>(v)],
                                     "Creep " + std::to_string(sides) + "/" + std::to_string(v));
            material->SetMainTextureScale(Vector2(0.25f));
            material->SetMainTextureOffset(
                Vector2(0.25f * static_cast<float>(sides % 4), 0.25f * static_cast<float>(sides / 4)));
            tile.materials.push_back(material);
        }
        for (int32_t mask = 0; mask < 512; ++mask) {
            if (!(mask & kCentre))
                continue;
            int32_t of = 0;
            for (int32_t side = 0; side < 4; ++side)
                if ((mask >> kSideBits[side]) & 1)
                    of |= 1 << side;
            if (of == sides)
                tile.masks.push_back(mask);
        }
        creep.creepTiles.push_back(std::move(tile));
    }
    creep.defaultCreepMaterial = creep.creepTiles.back().mainMaterial();
    creep.Build();

    // Roads: piece N joins the neighbours of N's bits; its creep frame is the mask of its creeped connections.
    auto roadCreep = Textured("Game/RoadCreep", Texture("roadcreep", platform::Texture::Wrap::Clamp), "Road creep");
    renderer.roads.clear();
    roads.parts.clear();
    for (int32_t mask = 0; mask < 16; ++mask) {
        renderer.roads.push_back({mask, RoadPiece(mask, roadCreep)});
        worldmap::RoadManager::RoadPart part;
        part.type = mask;
        for (int32_t creeped = 1; creeped < 16; ++creeped)
            if ((creeped & mask) == creeped)
                part.frames.push_back({creeped, creeped});
        roads.parts.push_back(std::move(part));
    }
    roads.Build();
}

void LaySea(platform::Node* parent, int32_t width, int32_t height, float margin,
            std::shared_ptr<platform::Material> border)
{
    Node* sea = Node::Create("Sea", parent);
    // The water effect checks its materials as it wakes.
    sea->SetActive(false);
    const float w = static_cast<float>(width) + 2.0f * margin;
    const float h = static_cast<float>(height) + 2.0f * margin;
    // Behind every tile.
    sea->SetLocalPosition(Vector3(static_cast<float>(width - 1) / 2.0f, -static_cast<float>(height - 1) / 2.0f, 1.0f));
    sea->SetLocalScale(Vector3(w, h, 1.0f));
    sea->AddComponent<platform::MeshFilter>()->SetSharedMesh(Quad());
    auto water = Textured("Game/Water", Texture("water", platform::Texture::Wrap::Repeat), "Water");
    // One water texture every four cells, the crests every six.
    water->SetMainTextureScale(Vector2(w / 4.0f, h / 4.0f));
    sea->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(water);

    auto* effect = sea->AddComponent<foundation::WaterEffect>();
    effect->water = water;
    effect->border = border ? border : Textured("Unlit/Transparent", nullptr, "Coast");
    for (int32_t layer = 0; layer < 2; ++layer)
        for (int32_t frame = 0; frame < 4; ++frame) {
            auto texture =
                Texture("waves" + std::to_string(layer) + "_" + std::to_string(frame), platform::Texture::Wrap::Repeat);
            (layer == 0 ? effect->wavesA : effect->wavesB).push_back(texture);
        }
    water->SetTexture(foundation::WaterEffect::WAVES_TEX_A, effect->wavesA.front());
    water->SetTexture(foundation::WaterEffect::WAVES_TEX_B, effect->wavesB.front());
    water->SetTextureScale(foundation::WaterEffect::WAVES_TEX_A, Vector2(w / 6.0f, h / 6.0f));
    water->SetTextureScale(foundation::WaterEffect::WAVES_TEX_B, Vector2(w / 5.0f, h / 5.0f));
    effect->wavesAnimationCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    effect->wavesAnimationSpeed = 0.25f;
    effect->borderOffsetVector = Vector2(0.05f, 0.02f);
    sea->SetActive(true);
}

std::shared_ptr<platform::Material> BorderMaterial(const worldmap::MapRenderer& renderer)
{
    const worldmap::MapTileBorderData* border = renderer.borderData.get();
    const platform::MeshFilter* holder = border ? border->borderTemplate.get() : nullptr;
    const platform::MeshRenderer* drawn = holder ? holder->node()->GetComponent<platform::MeshRenderer>() : nullptr;
    return drawn ? drawn->sharedMaterial() : nullptr;
}

} // namespace content
