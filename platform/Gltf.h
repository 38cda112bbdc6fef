#pragma once

// glTF 2.0 models: the binary (.glb) and text (.gltf) forms, read into engine meshes, materials, textures, a node
// hierarchy and animation channels, and built into dormant node trees for templates.
//
// What is read: triangle primitives with POSITION, NORMAL, TEXCOORD_0, TEXCOORD_1, COLOR_0 and indices; materials'
// base colour factor and texture (PNG or JPEG, in a buffer view, a data URI or a file beside the model), alpha mode
// and name; nodes with translation, rotation, scale (or a matrix) and children; the scene's roots; animations on
// translation, rotation and scale with LINEAR or STEP interpolation. Anything else (skins, morph targets, cameras,
// extensions) is ignored, except what would change the geometry, which is refused: sparse accessors, cubic spline
// sampling, primitive modes other than triangles, and required extensions.
//
// Conversions, so that the result is in the engine's terms:
//  - glTF is right-handed with +z toward the viewer; the engine is left-handed with +z away: every position,
//    normal and translation has its z negated, rotations (x, y, z, w) become (-x, -y, z, w), and each triangle's
//    winding is reversed, so the model looks the same and faces the same way.
//  - Texture v runs down in glTF and up in the engine (row 0 at the bottom): v becomes 1 - v.
//  - Vertex colours and the base colour factor are linear in glTF; the engine draws colours as they are shown, so
//    they are converted to sRGB.
//
// Errors: a malformed or hostile file never crashes and never reads outside its data; reading stops at the first
// fault and returns it as a LoadResult naming the file, the field and the problem, e.g. "Peasant.glb:
// accessors[3].count: 40 elements of 12 bytes run past the end of bufferViews[2] (256 bytes)". Files named by URIs
// must lie beside the model (no absolute paths, no ".."). Vertices, node transforms and animated translation and
// scale keys beyond 10000 units, finite or not, are refused naming the node: no model has them, and they would
// overflow its bounds and every matrix it is drawn with.
// Thread safety: Read and ReadFile work on their arguments only; BuildTree creates nodes (main thread).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Render.h"

namespace platform {
class Node;
}

namespace platform::gltf {

enum class Path
{
    Translation,
    Rotation,
    Scale
};

enum class Interpolation
{
    Linear,
    Step
};

// One animated property of one node: key times in seconds (increasing) and a value per key, in engine axes:
// (x, y, z, unused) for translation and scale, a unit quaternion (x, y, z, w) for rotation.
struct Channel
{
    int node = -1;
    Path path = Path::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<Vector4> values;

    // The value at time: the first key's before it, the last key's after it; linear rotations are spherically
    // interpolated along the shorter arc.
    Vector4 Sample(float time) const;
};

// A glTF animation: its channels and the time of its last key.
struct Clip
{
    std::string name;
    float length = 0.0f;
    std::vector<Channel> channels;
};

struct Primitive
{
    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> normals; // per vertex, empty when the file has none (the engine mesh keeps none)
    int material = -1;            // index into Model::materials; -1: the default material
};

struct MeshData
{
    std::string name;
    std::vector<Primitive> primitives;
};

struct MaterialData
{
    std::string name;
    Color baseColor = Color::White(); // sRGB
    int texture = -1;                 // index into Model::textures
    int texCoord = 0;                 // the uv set the texture reads: 0 or 1
    bool blend = false;               // alphaMode BLEND
    std::shared_ptr<Material> material;
};

struct NodeData
{
    std::string name;
    int mesh = -1;
    int parent = -1;
    std::vector<int> children;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};

struct Model
{
    std::string file;
    std::vector<NodeData> nodes;
    std::vector<int> roots; // the nodes of the default scene (or of the first, or every parentless node)
    std::vector<MeshData> meshes;
    std::vector<MaterialData> materials;
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<Clip> clips;

    // The first node or clip of that name; -1 or nullptr when there is none.
    int FindNode(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;
    int triangleCount() const;
};

// Reads a model from its bytes; file names it in errors and is where URIs are resolved from. On failure model is
// left empty.
LoadResult Read(std::span<const uint8_t> bytes, const std::string& file, Model& model);
LoadResult ReadFile(const std::string& path, Model& model);

// Builds the model's node tree with Node::Create: with one scene root, that node is the tree's root, renamed to
// name; with several, they hang under a new node of that name. Mesh nodes get a MeshFilter and a MeshRenderer with
// the shared mesh and material; a mesh of several primitives puts the second and later ones on child nodes named
// "<node>.1", "<node>.2", ... (an engine mesh has one material). nodes, when given, receives the engine node of
// each glTF node by index. Returns the root.
Node* BuildTree(const Model& model, const std::string& name, std::vector<Node*>* nodes = nullptr);

// Sets the local pose of nodes (by glTF node index, as BuildTree gave them) to clip at time.
void ApplyClip(const Clip& clip, float time, const std::vector<Node*>& nodes);

// "Peasant" reads assets/models/Peasant.glb (Resources::AssetPath).
LoadResult LoadModel(const std::string& name, Model& model);
// Templates of models with their animators: platform/ModelAnimation.h.

} // namespace platform::gltf
