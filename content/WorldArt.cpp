#include "content/WorldArt.h"

#include "foundation/MeshTools.h"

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
                foundation::WeldVertices(*mesh);
                // A mesh shared by parts placed differently faces the camera differently in each.
                if (culled && uses[mesh.get()] == 1)
                    foundation::DropUnseenFaces(*mesh, fromRoot * drawn->node()->localToWorldMatrix());
            }
    }
    foundation::DrawFacesFlat(drawns, kFlatModelShader);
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
