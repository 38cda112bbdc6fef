/*
 * Checks the glTF reader from bytes to posed node trees. Documents from gltf_doc are written out,
 * read into a gltf::Model and compared with values worked out by hand in engine axes, then broken
 * one field at a time to see that the error names the field. Further tests cut and corrupt a valid
 * file byte by byte. The last group reads the models in the assets folder and holds them against
 * their events tables, the creature data and triangle limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Gltf.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "tests/platform/GltfDoc.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
// Spelled apart from the engine's platform::json, which "using namespace platform" brings in.
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

using gltf_doc::Doc;
using gltf_doc::Hierarchy;
using gltf_doc::Triangle;

// The name stays "test.glb" for the text forms too, so those tests pass only if the reader tells
// the form from the bytes and not from the extension.
LoadResult Read(const std::vector<uint8_t>& bytes, gltf::Model& model)
{
    return gltf::Read(bytes, "test.glb", model);
}

// Channels sample to a Vector4 in x, y, z, w order, while the Quaternion constructor takes w
// first.
Vector3 Rotate(const Vector4& q, Vector3 v)
{
    return Quaternion(q.w, q.x, q.y, q.z) * v;
}

void ExpectNear(Vector3 a, Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

// A new value needs a branch in InForm, and a name of its own and a place in the values of the
// suite's instantiation.
enum class Form
{
    Glb,
    Gltf,
    GltfUnpadded
};

class GltfForms : public ::testing::TestWithParam<Form>
{
};

namespace {

// Some writers leave the '=' padding off a data URI.
std::vector<uint8_t> WithoutPadding(std::vector<uint8_t> text)
{
    // Removes every '=' in the whole text, which works because the JSON around the data URI has
    // none.
    std::erase(text, static_cast<uint8_t>('='));
    return text;
}

// Takes the document by reference, as the unpadded form may lengthen its buffer. Triangle holds
// 138 bytes, a multiple of 3, so one zero is added; 139 leaves one byte over, and its text would
// end in "==".
std::vector<uint8_t> InForm(Doc& d, Form form)
{
    switch (form) {
    case Form::Glb:
        return d.Glb();
    case Form::Gltf:
        return d.Gltf();
    case Form::GltfUnpadded:
        // A buffer whose length is no multiple of 3, so its text would carry padding.
        while (d.bin.size() % 3 == 0)
            d.bin.push_back(0);
        return WithoutPadding(d.Gltf());
    }
    return {};
}

} // namespace

TEST_P(GltfForms, TriangleComesInEngineAxesWithUvSetsColoursAndMaterial)
{
    Doc d = Triangle();
    gltf::Model model;
    const LoadResult loaded = Read(InForm(d, GetParam()), model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    // An ASSERT rather than an EXPECT, because the next line indexes the vector and must not run
    // on an empty one.
    ASSERT_EQ(model.meshes.size(), 1u);
    const gltf::Primitive& p = model.meshes[0].primitives[0];
    // z flips (the engine looks down +z), and the winding turns so the face still faces the viewer.
    EXPECT_EQ(p.mesh->vertexData(), (std::vector<Vector3>{{0, 0, -1}, {1, 0, -1}, {0, 1, -1}}));
    EXPECT_EQ(p.mesh->triangleData(), (std::vector<int32_t>{0, 2, 1}));
    ExpectNear(p.normals[0], {0, 0, -1});
    EXPECT_EQ(p.mesh->uvData()[2], Vector2(0, 0)); // v runs up in the engine
    // The second uv set turns over in the same way: (0.75, 0.25) in the file becomes (0.75, 1 -
    // 0.25).
    EXPECT_EQ(p.mesh->uv2Data()[1], Vector2(0.75f, 0.75f));
    // The second vertex has green 55, so 55 / 255 = 0.2157 linear, or about 0.502 in sRGB. That
    // rounding is why green gets a wider tolerance than the other channels.
    const Color c = p.mesh->colorData()[1];
    EXPECT_NEAR(c.r, 0.0f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 2e-3f);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-3f); // alpha stays linear
    ASSERT_EQ(p.material, 0);
    const gltf::MaterialData& m = model.materials[0];
    EXPECT_EQ(m.name, "Paint");
    // The factor is a float in the file, 0.2140 linear for red, and is converted to sRGB like the
    // vertex colours, while its alpha of 0.5 passes through unchanged.
    EXPECT_NEAR(m.baseColor.r, 0.5f, 2e-3f);
    EXPECT_NEAR(m.baseColor.a, 0.5f, 1e-6f);
    EXPECT_TRUE(m.blend);
    EXPECT_TRUE(m.material->shader().transparent);
}

// The lambda gives each form a readable suffix; googletest wants these unique and made of plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BinaryAndText, GltfForms, ::testing::Values(Form::Glb, Form::Gltf, Form::GltfUnpadded), [](const auto& p) {
        return std::string(p.param == Form::Glb ? "Glb" : p.param == Form::Gltf ? "Gltf" : "GltfUnpadded");
    });

TEST(Gltf, RotationsKeepTheirMeaningAcrossTheAxisFlip)
{
    // A node turned 90° about glTF +y carries glTF +x to -z; seen in engine axes, the same point is the flip.
    Doc d;
    // Half of 90° is 45°, whose sine and cosine are equal, so y and w are both s.
    const float s = std::sqrt(0.5f);
    d.j["nodes"] = Json::array({{{"name", "N"}, {"rotation", {0, s, 0, s}}, {"translation", {1, 2, 3}}}});
    gltf::Model model;
    const LoadResult loaded = Read(d.Glb(), model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    const gltf::NodeData& n = model.nodes[0];
    ExpectNear(n.position, {1, 2, -3});
    ExpectNear(n.rotation * Vector3(1, 0, 0), {0, 0, 1});  // glTF (0, 0, -1) flipped
    ExpectNear(n.rotation * Vector3(0, 0, -1), {1, 0, 0}); // glTF +z is engine -z: it goes to +x as in glTF
}

// Times before the first key and after the last must hold the end values: -1 gives the first key
// and 3 the last. At 1.99 the turn has reached 1.99 * 90 = 179.1°, while the stepped position
// still holds the key from time 1.
TEST(Gltf, HierarchyAndChannelsSampleLinearAndStep)
{
    Doc d = Hierarchy();
    gltf::Model model;
    const LoadResult loaded = Read(d.Glb(), model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    ASSERT_EQ(model.roots, std::vector<int>{0});
    EXPECT_EQ(model.nodes[1].parent, 0);
    const gltf::Clip* clip = model.FindClip("swing");
    ASSERT_NE(clip, nullptr);
    // The length is the time of the last key, 2, and not the number of keys.
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    const gltf::Channel& turn = clip->channels[0];
    const gltf::Channel& jump = clip->channels[1];
    ASSERT_EQ(turn.path, gltf::Path::Rotation);
    ASSERT_EQ(jump.interpolation, gltf::Interpolation::Step);
    struct Case
    {
        float time;
        float degrees; // about glTF +y
        float stepZ;   // glTF z of the translation
    };
    for (const Case& c :
         {Case{-1.0f, 0, 0}, {0.5f, 45, 0}, {1.0f, 90, 3}, {1.5f, 135, 3}, {1.99f, 179.1f, 3}, {3.0f, 180, 6}}) {
        SCOPED_TRACE(c.time);
        const float a = c.degrees * 3.14159265f / 180.0f;
        // glTF +x turned by a about +y is (cos a, 0, -sin a); the engine sees z flipped.
        ExpectNear(Rotate(turn.Sample(c.time), {1, 0, 0}), {std::cos(a), 0, std::sin(a)});
        ExpectNear(Vector3(jump.Sample(c.time)), {0, 0, -c.stepZ});
    }
}

// The keys store half angles of 40° and 50°, the second with its signs turned. Blended as they
// stand, they nearly cancel and leave y = -w, a turn of -90° that would carry +x to (0, 0, -1).
// The sampler has to turn the sign of one key first to reach (0, 0, 1).
TEST(Gltf, RotationChannelTakesTheShortArcBetweenOppositeSignedKeys)
{
    // q and -q are the same turn: halfway from 80° to the negated quaternion of 100° is 90°, not the long way.
    Doc d = Hierarchy();
    const float c80 = std::cos(40 * 3.14159265f / 180), s80 = std::sin(40 * 3.14159265f / 180);
    const float c100 = std::cos(50 * 3.14159265f / 180), s100 = std::sin(50 * 3.14159265f / 180);
    const int times = d.Accessor({0, 1}, "SCALAR", 1);
    const int keys = d.Accessor({0, s80, 0, c80, 0, -s100, 0, -c100}, "VEC4", 4);
    // Only the rotation sampler is replaced. Channel 0 refers to it by index and so picks up the
    // new keys, while the translation keeps its old times.
    d.j["animations"][0]["samplers"][0] = {{"input", times}, {"output", keys}};
    gltf::Model model;
    const LoadResult loaded = Read(d.Glb(), model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    ExpectNear(Rotate(model.clips[0].channels[0].Sample(0.5f), {1, 0, 0}), {0, 0, 1});
}

// For tests that create nodes or load templates; those that only read a model do without the
// engine fixture.
class GltfTreeTest : public testing_support::EngineTest
{
};

TEST_F(GltfTreeTest, TreeMirrorsTheNodesAndClipsPoseThem)
{
    Doc d = Hierarchy(Triangle());
    // Hierarchy has replaced the triangle's node, so mesh 0 is hung on the child here; without
    // this the arm would have no MeshFilter to check.
    d.j["nodes"][1]["mesh"] = 0;
    gltf::Model model;
    const LoadResult loaded = Read(d.Glb(), model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    // Filled in the order of model.nodes, so that entry i is the node built from node i. ApplyClip
    // needs this list to get from a channel's node index to the node it poses.
    std::vector<Node*> nodes;
    Node* root = gltf::BuildTree(model, "Thing", &nodes);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Thing"); // the single scene root takes the template's name
    ASSERT_EQ(root->childCount(), 1);
    Node* arm = root->child(0);
    EXPECT_EQ(arm->name(), "Arm");
    EXPECT_EQ(nodes[1], arm);
    ExpectNear(root->localPosition(), {0, 1, -2});
    ASSERT_NE(arm->GetComponent<MeshFilter>(), nullptr);
    // Mesh and material are the model's own objects, shared and not copied.
    EXPECT_EQ(arm->GetComponent<MeshFilter>()->sharedMesh(), model.meshes[0].primitives[0].mesh);
    EXPECT_EQ(arm->GetComponent<MeshRenderer>()->sharedMaterial(), model.materials[0].material);
    // Time 1 lies on the middle key: 90° about y, and a stepped z of 3, which is -3 in engine
    // axes. The clip's position replaces the arm's resting x of 0.5 and is not added to it.
    gltf::ApplyClip(model.clips[0], 1.0f, nodes);
    ExpectNear(arm->localRotation() * Vector3(1, 0, 0), {0, 0, 1});
    ExpectNear(arm->localPosition(), {0, 0, -3});
}

// ----- malformed and hostile files

struct Broken
{
    // Used as the test's suffix, so it must be unique and a valid part of a C++ identifier.
    const char* name;
    // Runs on a fresh triangle before it is written out, so it may change the JSON as well as
    // append data and accessors.
    std::function<void(Doc&)> breakIt;
    const char* field; // the error must name it
};

class GltfBroken : public ::testing::TestWithParam<Broken>
{
};

// Each case must lead to exactly one error, so a new one should break a single thing. The model
// has to stay empty after a failure, so that a caller cannot pick up half of a file.
TEST_P(GltfBroken, FailsNamingTheFileAndField)
{
    Doc d = Triangle();
    GetParam().breakIt(d);
    gltf::Model model;
    const LoadResult loaded = gltf::Read(d.Glb(), "broken.glb", model);
    ASSERT_EQ(loaded.errors().size(), 1u) << loaded.ToString();
    EXPECT_EQ(loaded.errors()[0].source, "broken.glb");
    EXPECT_TRUE(loaded.Mentions(GetParam().field)) << loaded.ToString();
    EXPECT_TRUE(model.meshes.empty() && model.nodes.empty());
}

// The cases build on what Triangle holds: six accessors, with the positions first, one mesh and
// one node, both called "Tri". A count of 4 positions, for example, needs 48 bytes where the view
// has 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfBroken,
    ::testing::Values(
        Broken{"ViewPastItsBuffer", [](Doc& d) { d.j["bufferViews"][0]["byteLength"] = 4096; },
               "bufferViews[0].byteLength"},
        Broken{"AccessorPastItsView", [](Doc& d) { d.j["accessors"][0]["count"] = 4; }, "accessors[0].count"},
        Broken{"AccessorIndexOutOfRange",
               [](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 40; },
               "meshes[0].primitives[0].attributes.POSITION"},
        Broken{
            "VertexIndexPastTheVertices",
            [](Doc& d) {
                const uint16_t bad[] = {0, 1, 7};
                // The braces hold two pointers, which the vector takes as a range, so the accessor
                // gets the three indices 0, 1 and 7. Only 0 to 2 name a vertex.
                d.j["meshes"][0]["primitives"][0]["indices"] = d.Integers<uint16_t>({bad, bad + 3}, 5123, "SCALAR", 1);
            },
            "index 7"},
        Broken{"AttributeCountsDisagree",
               [](Doc& d) {
                   // One normal for three positions; the accessor is valid by itself and wrong
                   // only beside the others.
                   d.j["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = d.Accessor({0, 0, 1}, "VEC3", 3);
               },
               "attributes.NORMAL"},
        Broken{"WrongElementType", [](Doc& d) { d.j["accessors"][0]["type"] = "VEC2"; }, "accessors[0].type"},
        Broken{"NotTriangles", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["mode"] = 1; }, "mode"},
        Broken{"SparseAccessor", [](Doc& d) { d.j["accessors"][0]["sparse"] = Json::object(); }, "sparse"},
        Broken{"FutureVersion", [](Doc& d) { d.j["asset"]["version"] = "3.0"; }, "asset.version"},
        Broken{"RequiredExtension", [](Doc& d) { d.j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
               "extensionsRequired"},
        Broken{"CubicSpline",
               [](Doc& d) {
                   const int keyTimes = d.Accessor({0, 1}, "SCALAR", 1);
                   // Two values for two key times, and the expected text names the interpolation:
                   // the mode itself is refused, whatever the number of values.
                   const int keys = d.Accessor({0, 0, 0, 0, 0, 0}, "VEC3", 3);
                   d.j["animations"] = Json::array(
                       {{{"samplers", {{{"input", keyTimes}, {"output", keys}, {"interpolation", "CUBICSPLINE"}}}},
                         {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}}}}}});
               },
               "animations[0].samplers[0].interpolation"},
        Broken{"KeyTimesGoBack",
               [](Doc& d) {
                   // Three times for three values, so the counts agree and only the step from 2
                   // back to 1 is wrong.
                   const int keyTimes = d.Accessor({0, 2, 1}, "SCALAR", 1);
                   const int keys = d.Accessor({0, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC3", 3);
                   d.j["animations"] =
                       Json::array({{{"samplers", {{{"input", keyTimes}, {"output", keys}}}},
                                     {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}}}}}});
               },
               "animations[0].samplers[0].input"},
        Broken{"ChildrenInACycle",
               [](Doc& d) {
                   // Each node is the other's child, so neither can be a root. The expected text
                   // stops at "nodes[" and leaves open which of the two is named.
                   d.j["nodes"] = Json::array({{{"children", {1}}}, {{"children", {0}}}});
                   d.j["scenes"] = Json::array({Json::object()});
               },
               "nodes["},
        Broken{"NodeWithTwoParents",
               [](Doc& d) {
                   // Nodes 0 and 1 both claim node 2. There is no cycle, so this needs a check of
                   // its own.
                   d.j["nodes"] = Json::array({{{"children", {2}}}, {{"children", {2}}}, Json::object()});
                   d.j["scenes"] = Json::array({Json::object()});
               },
               "nodes[2]: has two parents"},
        Broken{"BufferFileOutsideTheModel",
               [](Doc& d) {
                   d.j["images"] = {{{"uri", "../../etc/passwd"}}};
               },
               "images[0].uri"},
        Broken{"ImageThatIsNoPicture",
               [](Doc& d) {
                   const char junk[] = "not a picture at all";
                   // The view is in range and the type claims a PNG, so the failure can come only
                   // from decoding the bytes.
                   d.j["images"] = {{{"bufferView", d.Data(junk, sizeof junk)}, {"mimeType", "image/png"}}};
               },
               "images[0].bufferView"},
        Broken{"StringWhereANumberBelongs", [](Doc& d) { d.j["accessors"][0]["count"] = "three"; },
               "accessors[0].count"},
        // Finite, but no model has them: they would overflow its bounds and every matrix it is drawn with.
        Broken{"ScaleOfAbsurdSize",
               [](Doc& d) {
                   // The expected text is the whole message, so this case also pins how the value,
                   // the limits and the node's name are printed.
                   d.j["nodes"][0]["scale"] = {1e38, 1, 1};
               },
               "nodes[0].scale: 1e+38 lies outside -10000..10000 (node \"Tri\")"},
        Broken{"TranslationOfAbsurdSize",
               [](Doc& d) {
                   // The value is negative and in the middle component, so a check of the upper
                   // limit or of x alone would miss it.
                   d.j["nodes"][0]["translation"] = {0, -1e30, 0};
               },
               "nodes[0].translation"},
        Broken{"RotationOfAbsurdSize",
               [](Doc& d) {
                   // Still a finite float, but its square is not, so normalising such a quaternion
                   // would overflow.
                   d.j["nodes"][0]["rotation"] = {3e38, 0, 0, 1};
               },
               "nodes[0].rotation"},
        Broken{"MatrixOfAbsurdSize",
               [](Doc& d) { d.j["nodes"][0]["matrix"] = {1e38, 0, 0, 0, 0, 1e38, 0, 0, 0, 0, 1e38, 0, 0, 0, 0, 1}; },
               "nodes[0].matrix"},
        Broken{"VertexOfAbsurdSize",
               [](Doc& d) {
                   // The new accessor keeps three vertices, so the count still agrees with the
                   // other attributes and only the size of one coordinate is wrong.
                   d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
                       d.Accessor({0, 0, 1, 1e38f, 0, 1, 0, 1, 1}, "VEC3", 3);
               },
               "attributes.POSITION: 1e+38 lies outside -10000..10000 (a vertex)"},
        Broken{"AnimatedScaleOfAbsurdSize",
               [](Doc& d) {
                   const int keyTimes = d.Accessor({0, 1}, "SCALAR", 1);
                   // The first key is fine and the second is not, so each key has to be checked.
                   const int keys = d.Accessor({1, 1, 1, 1e38f, 1, 1}, "VEC3", 3);
                   d.j["animations"] =
                       Json::array({{{"samplers", {{{"input", keyTimes}, {"output", keys}}}},
                                     {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}}}}}});
               },
               "animations[0].samplers[0].output: 1e+38 lies outside -10000..10000 (a key of node \"Tri\")"}),
    [](const auto& p) { return std::string(p.param.name); });

// These texts are spelled out because Doc writes only well-formed JSON with an asset entry.
TEST(Gltf, TextsOfTheWrongShapeFailNamingTheField)
{
    struct Case
    {
        const char* text;
        const char* field;
    };
    // The numbers sit at the edges of conversion: 18446744073709551615 is 2^64 - 1 and would turn
    // into -1 if cast to a signed type, 0.0 is a number but no integer, and 1e300 is finite as a
    // double but too big for a float.
    for (const Case& c : {
             Case{"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [", "JSON"},
             {"[]", "document"},
             {"{\"nodes\": []}", "asset"},
             {"{\"asset\": {\"version\": 2}}", "asset.version"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": {}}", "nodes"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"scenes\": [{}], \"scene\": 0.0}", "scene"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"children\": [18446744073709551615]}]}",
              "nodes[0].children[0]"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"children\": [-1]}, {}]}", "nodes[0].children[0]"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"translation\": [0, 1e300, 0]}]}",
              "nodes[0].translation"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"name\": 7}]}", "nodes[0].name"},
             {"{\"asset\": {\"version\": \"2.0\"}, \"buffers\": [{\"byteLength\": 4, \"uri\": \"data:,abcd\"}]}",
              "buffers[0].uri"},
         }) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        gltf::Model model;
        const LoadResult loaded = gltf::Read(std::vector<uint8_t>(text.begin(), text.end()), "text.gltf", model);
        // Has to stop the test on success, since the next line takes the first error.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.errors()[0].source, "text.gltf");
        // With the source and colon in front, the field must open the message and not merely occur
        // somewhere in it.
        EXPECT_TRUE(loaded.Mentions(std::string("text.gltf: ") + c.field)) << loaded.ToString();
    }
}

TEST(Gltf, EveryTruncationOfAValidFileFailsCleanly)
{
    Doc d = Hierarchy();
    const std::vector<uint8_t> whole = d.Glb();
    gltf::Model model;
    const LoadResult loaded = Read(whole, model);
    ASSERT_TRUE(loaded) << loaded.ToString();
    // Starts at 0, so the empty file is among the cuts.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // The header still claims the whole length, so every cut is caught as such or as a broken chunk.
        EXPECT_FALSE(Read(part, model)) << n;
    }
}

TEST(Gltf, CorruptedBytesNeverCrash)
{
    // Flip each byte of a valid file in turn: most results are refused, none may read out of bounds (the sanitizer
    // build checks) and whatever is accepted must hold together.
    Doc d = Triangle();
    const std::vector<uint8_t> whole = d.Glb();
    for (size_t i = 0; i < whole.size(); ++i) {
        std::vector<uint8_t> bytes = whole;
        // 0xA5 is not zero, so the exclusive or changes the byte whatever it held.
        bytes[i] ^= 0xA5;
        gltf::Model model;
        if (!Read(bytes, model))
            continue;
        // A changed colour or coordinate may well be accepted, so the test demands no failure,
        // only that each index still names a vertex.
        for (const auto& m : model.meshes)
            for (const auto& p : m.primitives)
                for (int32_t t : p.mesh->triangleData())
                    ASSERT_LT(t, p.mesh->vertexCount()) << i;
    }
}

// ----- the committed models

namespace {

fs::path ModelsFolder()
{
    return fs::path(GAME_SOURCE_DIR) / "assets" / "models";
}

// Gives bare names, "Griffin" for "Griffin.glb". They are sorted because a directory is listed in
// no fixed order.
std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ModelsFolder()))
        if (e.path().extension() == ".glb")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A missing table gives a null Json, which callers test with is_null. A table that is there but
// malformed makes parse throw, and the test fails.
Json EventsTable(const std::string& name)
{
    std::ifstream in(ModelsFolder() / (name + ".events.json"));
    if (!in)
        return nullptr;
    return Json::parse(in);
}

// The result points into the table, which must outlive it. The table must have "clips": operator[]
// on a const Json does not allow a missing key, so a null table has to be ruled out first.
const Json* TableClip(const Json& table, const std::string& clip)
{
    for (const Json& c : table["clips"])
        if (c["name"] == clip)
            return &c;
    return nullptr;
}

} // namespace

TEST(GltfModels, EveryCommittedModelLoadsAndAgreesWithItsEventsTable)
{
    const auto names = ModelNames();
    // Keeps the loop from passing on an empty or wrong folder.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        gltf::Model model;
        const LoadResult loaded = gltf::ReadFile((ModelsFolder() / (name + ".glb")).string(), model);
        ASSERT_TRUE(loaded) << loaded.ToString();
        EXPECT_GT(model.triangleCount(), 0);
        ASSERT_EQ(model.roots.size(), 1u);
        EXPECT_EQ(model.nodes[static_cast<size_t>(model.roots[0])].name, name);
        const Json table = EventsTable(name);
        // Clips and tables go together: a model without clips must have no table, and one with
        // clips must have one.
        if (model.clips.empty()) {
            EXPECT_TRUE(table.is_null()) << "an events table without clips";
            continue;
        }
        ASSERT_FALSE(table.is_null()) << "clips without an events table";
        EXPECT_EQ(table["name"], name);
        EXPECT_NE(TableClip(table, table["defaultClip"]), nullptr);
        // Equal counts, together with finding each clip by name below, leave no entry in the table
        // without a clip as long as names are unique.
        EXPECT_EQ(table["clips"].size(), model.clips.size());
        for (const gltf::Clip& clip : model.clips) {
            SCOPED_TRACE(clip.name);
            const Json* entry = TableClip(table, clip.name);
            ASSERT_NE(entry, nullptr);
            EXPECT_NEAR((*entry)["length"].get<float>(), clip.length, 1e-3f);
            // An event must lie after 0 and no later than the clip's end. The slack of 1e-4 lets
            // an event at the very end pass although its time was rounded.
            for (const Json& e : (*entry)["events"]) {
                EXPECT_GT(e["time"].get<float>(), 0.0f) << e["method"];
                EXPECT_LE(e["time"].get<float>(), clip.length + 1e-4f) << e["method"];
            }
        }
    }
}

TEST(GltfModels, ShootersAndTheCatapultHaveAMountPoint)
{
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "assets" / "data" / "creatures.json");
    const Json creatures = Json::parse(in);
    // The catapult is listed by hand; the other names come from the creature data.
    std::vector<std::string> names = {"Catapult"};
    for (const Json& c : creatures["creatures"])
        if (c["attackType"] == 1)
            names.push_back(c["name"]);
    for (const std::string& name : names) {
        gltf::Model model;
        const LoadResult loaded = gltf::ReadFile((ModelsFolder() / (name + ".glb")).string(), model);
        ASSERT_TRUE(loaded) << loaded.ToString();
        // Index 0 is a valid node, so only a negative result means that none was found.
        EXPECT_GE(model.FindNode("MountPoint"), 0) << name;
    }
}

TEST(GltfModels, CreaturesAndTreesKeepTheirTriangleBudgets)
{
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "assets" / "data" / "creatures.json");
    const Json creatures = Json::parse(in);
    for (const Json& c : creatures["creatures"]) {
        gltf::Model model;
        const std::string name = c["name"];
        const LoadResult loaded = gltf::ReadFile((ModelsFolder() / (name + ".glb")).string(), model);
        ASSERT_TRUE(loaded) << loaded.ToString();
        // The limit itself is too many: 999 triangles pass and 1000 do not.
        EXPECT_LT(model.triangleCount(), 1000) << name;
    }
    for (const std::string& name : ModelNames()) {
        // Searching backwards from position 0 can match only at the start, so this keeps names
        // that begin with "Tree" and skips those that merely contain it.
        if (name.rfind("Tree", 0) != 0)
            continue;
        gltf::Model model;
        const LoadResult loaded = gltf::ReadFile((ModelsFolder() / (name + ".glb")).string(), model);
        ASSERT_TRUE(loaded) << loaded.ToString();
        EXPECT_LT(model.triangleCount(), 100) << name;
    }
}

TEST_F(GltfTreeTest, ModelTemplatesBuildFromTheAssetsByName)
{
    gltf::RegisterModelTemplate("Griffin");
    Node* griffin = Resources::Load("Griffin");
    ASSERT_NE(griffin, nullptr);
    EXPECT_EQ(griffin->name(), "Griffin");
    // Stops the test if "Pose" is missing, as the next line calls through it.
    ASSERT_NE(griffin->FindChild("Pose"), nullptr);
    EXPECT_NE(griffin->FindChild("Pose")->FindChild("Body"), nullptr);
    // Registering a name without a model is accepted; the failure shows only when it is loaded, as
    // a null node.
    gltf::RegisterModelTemplate("NoSuchModel");
    EXPECT_EQ(Resources::Load("NoSuchModel"), nullptr);
}
