/*
 * Assembles glTF 2.0 documents in memory, so that tests can feed a reader without files on disk.
 * Data appends raw bytes and records a view on them, Accessor and Integers lay an accessor over
 * such a view, and the indices they return are what the caller writes into the JSON. Glb and Gltf
 * then turn the same JSON and bytes into the binary or the text form. Triangle and Hierarchy give
 * ready documents that a test may alter before it writes them out.
 */
#pragma once

// Small glTF files made by hand for the reader's and the animators' tests.

#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

namespace gltf_doc {

using Json = nlohmann::json;

// Builds small glTF files by hand: binary data appended to one buffer, views and accessors over it.
struct Doc
{
    Json j = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    // Returns the index of the new view. The buffer is first padded to a multiple of 4, as glTF
    // wants data aligned to its component size: after 6 bytes of indices at offset 132 the buffer
    // ends at 138, and the next view starts at 140.
    int Data(const void* data, size_t size)
    {
        while (bin.size() % 4)
            bin.push_back(0);
        const size_t offset = bin.size();
        bin.resize(offset + size);
        std::memcpy(bin.data() + offset, data, size);
        j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        return static_cast<int>(j["bufferViews"].size()) - 1;
    }
    // The values are flat, and their number must be a multiple of components: 9 floats with 3
    // components give a count of 3.
    int Accessor(const std::vector<float>& values, const char* type, int components)
    {
        const int view = Data(values.data(), values.size() * sizeof(float));
        Json a = {{"bufferView", view},
                  {"componentType", 5126},
                  {"count", values.size() / static_cast<size_t>(components)},
                  {"type", type}};
        j["accessors"].push_back(a);
        return static_cast<int>(j["accessors"].size()) - 1;
    }
    // T and componentType are not checked against each other, so the caller must pair them, as
    // Triangle does with uint16_t and 5123.
    template <class T>
    int Integers(const std::vector<T>& values, int componentType, const char* type, int components,
                 bool normalized = false)
    {
        const int view = Data(values.data(), values.size() * sizeof(T));
        Json a = {{"bufferView", view},
                  {"componentType", componentType},
                  {"count", values.size() / static_cast<size_t>(components)},
                  {"type", type}};
        if (normalized)
            a["normalized"] = true;
        j["accessors"].push_back(a);
        return static_cast<int>(j["accessors"].size()) - 1;
    }

    // Works on copies of the JSON and the bytes, so the document can be changed and written again.
    // The text is padded with spaces, which a JSON parser skips, and the data with zeros, so that
    // both chunks end on a multiple of 4.
    std::vector<uint8_t> Glb()
    {
        Json doc = j;
        if (!bin.empty())
            doc["buffers"] = Json::array({{{"byteLength", bin.size()}}});
        std::string text = doc.dump();
        while (text.size() % 4)
            text += ' ';
        std::vector<uint8_t> body = bin;
        while (body.size() % 4)
            body.push_back(0);
        std::vector<uint8_t> out;
        auto u32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67); // "glTF"
        u32(2);
        // The total counts the 12-byte header and 8 bytes of length and type for both chunks; the
        // binary chunk is written even when it is empty.
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + body.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(body.size()));
        u32(0x004E4942);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    // The text form, with the buffer in a base64 data URI.
    std::vector<uint8_t> Gltf()
    {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string b64;
        // Three bytes become four digits of 6 bits each. A last group of one byte gives two digits
        // and "==", a group of two gives three digits and "=".
        for (size_t i = 0; i < bin.size(); i += 3) {
            uint32_t v = static_cast<uint32_t>(bin[i]) << 16;
            if (i + 1 < bin.size())
                v |= static_cast<uint32_t>(bin[i + 1]) << 8;
            if (i + 2 < bin.size())
                v |= bin[i + 2];
            b64 += digits[(v >> 18) & 63];
            b64 += digits[(v >> 12) & 63];
            b64 += i + 1 < bin.size() ? digits[(v >> 6) & 63] : '=';
            b64 += i + 2 < bin.size() ? digits[v & 63] : '=';
        }
        Json doc = j;
        if (!bin.empty())
            doc["buffers"] =
                Json::array({{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + b64}}});
        const std::string text = doc.dump();
        return {text.begin(), text.end()};
    }
};

// One triangle at z = 1 (toward the glTF viewer) with two uv sets, normals and byte colours.
inline Doc Triangle()
{
    Doc d;
    const int pos = d.Accessor({0, 0, 1, 1, 0, 1, 0, 1, 1}, "VEC3", 3);
    d.j["accessors"][pos]["min"] = {0, 0, 1};
    d.j["accessors"][pos]["max"] = {1, 1, 1};
    const int normal = d.Accessor({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    const int uv0 = d.Accessor({0, 0, 1, 0, 0, 1}, "VEC2", 2);
    const int uv1 = d.Accessor({0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f}, "VEC2", 2);
    // Linear 0.2140 shows as sRGB 0.5; 255 is 1 either way.
    const uint8_t half = static_cast<uint8_t>(std::lround(0.2140 * 255));
    // The second vertex is (0, 55, 0, 128), since 0.2140 * 255 = 54.57 rounds to 55.
    const int color = d.Integers<uint8_t>({255, 0, 0, 255, 0, half, 0, 128, 0, 0, 255, 255}, 5121, "VEC4", 4, true);
    const int indices = d.Integers<uint16_t>({0, 1, 2}, 5123, "SCALAR", 1);
    d.j["meshes"] = Json::array({{{"name", "Tri"},
                                  {"primitives", Json::array({{{"attributes",
                                                                {{"POSITION", pos},
                                                                 {"NORMAL", normal},
                                                                 {"TEXCOORD_0", uv0},
                                                                 {"TEXCOORD_1", uv1},
                                                                 {"COLOR_0", color}}},
                                                               {"indices", indices},
                                                               {"material", 0}}})}}});
    d.j["materials"] = Json::array({{{"name", "Paint"},
                                     {"pbrMetallicRoughness", {{"baseColorFactor", {0.2140, 1, 1, 0.5}}}},
                                     {"alphaMode", "BLEND"}}});
    d.j["nodes"] = Json::array({{{"name", "Tri"}, {"mesh", 0}}});
    d.j["scenes"] = Json::array({{{"nodes", {0}}}});
    return d;
}

// A parent and a child; the child turns about y (LINEAR) and its position jumps (STEP). Built on top of d.
inline Doc Hierarchy(Doc d = Doc())
{
    // The nodes and scenes of d are replaced while its meshes, materials and accessors stay, so a
    // test that wants a mesh drawn must hang it on a node again.
    d.j["nodes"] = Json::array({{{"name", "Body"}, {"children", {1}}, {"translation", {0, 1, 2}}},
                                {{"name", "Arm"}, {"translation", {0.5, 0, 0}}}});
    d.j["scenes"] = Json::array({{{"nodes", {0}}}});
    const int times = d.Accessor({0, 1, 2}, "SCALAR", 1);
    d.j["accessors"][times]["min"] = {0};
    d.j["accessors"][times]["max"] = {2};
    const float s = std::sqrt(0.5f);
    // Quaternions are stored x, y, z, w and hold half the angle: a turn of 90° has sin 45° = cos
    // 45° = s.
    const int turns = d.Accessor({0, 0, 0, 1, 0, s, 0, s, 0, 1, 0, 0}, "VEC4", 4); // 0°, 90°, 180° about y
    const int jumps = d.Accessor({0, 0, 0, 0, 0, 3, 0, 0, 6}, "VEC3", 3);
    // The first sampler names no interpolation, which glTF takes as LINEAR. Both channels drive
    // node 1, and tests pick them by their order here.
    d.j["animations"] = Json::array(
        {{{"name", "swing"},
          {"samplers", Json::array({{{"input", times}, {"output", turns}},
                                    {{"input", times}, {"output", jumps}, {"interpolation", "STEP"}}})},
          {"channels", Json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                    {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}})}}});
    return d;
}

} // namespace gltf_doc
