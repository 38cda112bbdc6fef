/*
 * Turns a glTF 2 model, binary or plain JSON, into a Model and then into a tree of engine nodes.
 * Read runs a Reader over the bytes, whose stages fill the Model from buffers up to animations,
 * each resolving indices into what earlier stages stored. A bad value throws Fault, which Read
 * turns into a load error with the Model emptied. Positions, rotations and keys are mirrored in z
 * while reading, so a Model already holds engine axes. BuildTree creates the nodes and can fill a
 * list in file order, which ApplyClip needs to pose them.
 */
#include "platform/Gltf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include <stb_image.h>

#include "platform/EngineContext.h"
#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"

namespace platform::gltf {

namespace {

using json::Value;
// The elements of an array, for reading by index.
using Array = std::vector<Value>;
namespace fs = std::filesystem;

// Limits that keep a hostile file from asking for absurd amounts of memory; real models are far below them.
constexpr uint64_t kMaxElements = 1u << 24;
// This is 268,435,456 bytes. File sizes, byte offsets and byte lengths are all held to it, so the
// 64-bit sums that check ranges cannot wrap.
constexpr uint64_t kMaxBufferBytes = 1u << 28;
// Decoded at four bytes a pixel, the largest picture takes 8192 * 8192 * 4 = 268,435,456 bytes,
// the same as the buffer limit.
constexpr int kMaxImageSide = 8192;
// A model is a few units across (the committed ones reach 7). Past this a vertex, a transform or an animated key is
// garbage that would overflow the bounds and the render maths; it is refused naming the node.
constexpr float kMaxExtent = 10000.0f;

// The reader stops at the first fault; Read turns this into its load error.
struct Fault
{
    // The path of the offending member as At and Member build it, such as "nodes[3].mesh".
    std::string field;
    std::string message;
};

// Does not return, so the code after a failed check may rely on what was checked. The exception
// has to stay below Read, which is where it is caught.
[[noreturn]] void Fail(const std::string& field, const std::string& message)
{
    throw Fault{field, message};
}

// At("nodes", 3) gives "nodes[3]". The same form also serves as the default name of unnamed nodes,
// meshes and other entries.
std::string At(std::string_view list, size_t index)
{
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Member("nodes[3]", "mesh") gives "nodes[3].mesh". An empty path stands for the document's root,
// whose members are named without a leading dot.
std::string Member(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Every number of a transform, a vertex or a key within kMaxExtent; what owns it ("node \"Head\"") goes into the
// message.
void CheckExtent(const std::vector<float>& values, const std::string& field, const std::string& owner)
{
    // The comparison is negated so that NaN, which compares false with everything, fails as well.
    for (float v : values)
        if (!(std::abs(v) <= kMaxExtent))
            Fail(field, FormatFloat(v) + " lies outside -" + FormatFloat(kMaxExtent) + ".." + FormatFloat(kMaxExtent) +
                            " (" + owner + ")");
}

// Tells an absent member apart from one that is present, which lets callers choose between a
// default and a fault.
std::optional<Value> Find(const Value& object, std::string_view key)
{
    Value member;
    if (!object.Find(key, member))
        return std::nullopt;
    return member;
}

// Hands its argument back so that the check can wrap an expression. Some callers ignore the result
// and use it for the check alone.
Value Object(const Value& value, const std::string& path)
{
    if (!value.IsObject())
        Fail(path, "expected an object");
    return value;
}

Array Elements(const Value& array)
{
    Array out;
    out.reserve(array.size());
    for (const Value e : array)
        out.push_back(e);
    return out;
}

// An absent member gives nullopt and an empty array gives an empty list, so callers can tell the
// two apart. A member of another type is a fault, not an absence.
std::optional<Array> OptionalArray(const Value& object, std::string_view key, const std::string& path)
{
    const std::optional<Value> v = Find(object, key);
    if (!v)
        return std::nullopt;
    if (!v->IsArray())
        Fail(Member(path, key), "expected an array");
    return Elements(*v);
}

// Accepts both integer types of the JSON reader, while IntegerIn takes only Integer. An Unsigned
// value therefore gets the message about the range and not the one about the type.
bool IsInteger(const Value& v)
{
    return v.type() == Value::Type::Integer || v.type() == Value::Type::Unsigned;
}

// The integer v when it lies in [min, max]; nothing for another value.
std::optional<int64_t> IntegerIn(const Value& v, int64_t min, int64_t max)
{
    if (v.type() != Value::Type::Integer || v.GetInteger() < min || v.GetInteger() > max)
        return std::nullopt;
    return v.GetInteger();
}

// Without a fallback the member is required. The fallback is returned as it is, outside the range
// check, so a caller may pass one that lies beyond min and max. A member that is present has to be
// an integer within both bounds, which are inclusive.
int64_t Integer(const Value& object, std::string_view key, const std::string& path, std::optional<int64_t> fallback,
                int64_t min, int64_t max)
{
    const std::optional<Value> v = Find(object, key);
    if (!v) {
        if (!fallback)
            Fail(Member(path, key), "missing");
        return *fallback;
    }
    if (!IsInteger(*v))
        Fail(Member(path, key), "expected an integer");
    const std::optional<int64_t> n = IntegerIn(*v, min, max);
    if (!n)
        Fail(Member(path, key), "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return *n;
}

// An index into a list of count entries, or -1 for a value that is none.
int IndexValue(const Value& v, size_t count)
{
    // With a count of 0 the upper bound becomes -1, so no value fits and the result is -1. An
    // index into an empty list is thus refused without a special case.
    const std::optional<int64_t> n = IntegerIn(v, 0, static_cast<int64_t>(count) - 1);
    return n ? static_cast<int>(*n) : -1;
}

// Returns -1 only when the member is absent and not required. A member that is present but out of
// range is a fault even when it is optional, so any result of 0 or more can be used on the list
// without another check.
int Index(const Value& object, std::string_view key, const std::string& path, size_t count, std::string_view list,
          bool required = true)
{
    const std::optional<Value> v = Find(object, key);
    if (!v) {
        if (required)
            Fail(Member(path, key), "missing");
        return -1;
    }
    const int index = IndexValue(*v, count);
    if (index < 0)
        Fail(Member(path, key), "must index " + std::string(list) + " (" + std::to_string(count) + " entries)");
    return index;
}

// The fallback stands in for an absent member only; a member of another type is a fault. Callers
// pass "" where they go on to refuse an empty result themselves.
std::string String(const Value& object, std::string_view key, const std::string& path, std::string fallback)
{
    const std::optional<Value> v = Find(object, key);
    if (!v)
        return fallback;
    if (!v->IsString())
        Fail(Member(path, key), "expected a string");
    return std::string(v->GetString());
}

// The array must have exactly count entries, so callers can index the result by fixed positions.
// That holds for the fallback only as far as the caller passes one of the right length, since it
// is returned unchecked.
std::vector<float> Numbers(const Value& object, std::string_view key, const std::string& path, size_t count,
                           std::vector<float> fallback)
{
    const std::optional<Value> v = Find(object, key);
    if (!v)
        return fallback;
    if (!v->IsArray() || v->size() != count)
        Fail(Member(path, key), "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const Value e : *v) {
        // The file's numbers are doubles. One such as 1e39 is finite there but would not fit a
        // float, so the limit is tested before the cast, and the negated form refuses NaN too.
        const double d = e.IsNumber() ? e.GetDouble() : 0.0;
        if (!e.IsNumber() || !(std::abs(d) <= std::numeric_limits<float>::max()))
            Fail(Member(path, key), "expected finite numbers");
        out.push_back(static_cast<float>(d));
    }
    return out;
}

float ToSrgb(float linear)
{
    linear = std::clamp(linear, 0.0f, 1.0f);
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// Right-handed, +z toward the viewer, into the engine's left-handed axes.
Vector3 Flip(Vector3 v)
{
    return {v.x, v.y, -v.z};
}
// Mirroring z reverses turns about x and y and leaves turns about z alone, hence the two changed
// signs. It has to match the Flip for vectors: if only one of them changed, rotated children would
// land in the wrong place.
Quaternion Flip(Quaternion q)
{
    return Quaternion(q.w, -q.x, -q.y, q.z);
}

// Writers may leave the padding off a data URI; the shared decoder is strict about it.
std::optional<std::vector<uint8_t>> Base64(std::string_view text)
{
    std::string padded(text);
    // Fills up to a multiple of four. Six characters get (4 - 2) % 4... that is two '=', and eight
    // get (4 - 0) % 4, which is none; the outer remainder is what prevents four extra ones.
    padded.append((4 - padded.size() % 4) % 4, '=');
    std::vector<uint8_t> out;
    if (!Base64Decode(padded, out))
        return std::nullopt;
    return out;
}

// A checked slice of one buffer. Views makes sure that offset + length lies inside the buffer, and
// Accessor, Indices and Images rely on that when they form pointers or spans from it.
struct View
{
    int buffer = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
    uint64_t stride = 0; // 0: tightly packed
};

// Accessor values as floats, components per element in a row; normalised integers become 0..1 (or -1..1).
struct Values
{
    size_t count = 0;
    int components = 0;
    std::vector<float> data;
    // Element 2, component 1 of three-component data is data[2 * 3 + 1], the eighth float. Neither
    // index is checked here.
    float at(size_t element, int component) const
    {
        return data[element * static_cast<size_t>(components) + static_cast<size_t>(component)];
    }
};

// Holds the state of a single read: the parsed document, the lists looked up so far, and the
// buffers and views that accessors point into. Run is meant to be called once per Reader, since
// the stages append to these members and to the model. Nothing is undone on a fault; Read discards
// both the reader and the partly filled model.
class Reader
{
public:
    Reader(const std::string& file) : file(file) {}

    void Run(std::span<const uint8_t> bytes, Model& model)
    {
        std::span<const uint8_t> bin;
        // The first four bytes decide between the binary container and plain JSON; the file's name
        // plays no part.
        bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        std::string text;
        if (binary) {
            auto chunks = Container(bytes);
            text.assign(reinterpret_cast<const char*>(chunks.first.data()), chunks.first.size());
            bin = chunks.second;
        } else {
            text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::string error;
        if (!document.Parse(text, error))
            Fail("JSON", error);
        root = Object(document.root(), "document");
        Asset();
        // The order matters from here on. Views check against buffers, images read through views,
        // materials index model.textures, primitives index model.materials, nodes index
        // model.meshes, scenes need the parents that Nodes sets, and animations index model.nodes.
        // A stage run too early would find its target list empty and refuse valid indices.
        Buffers(bin, binary);
        Views();
        Images(model);
        Materials(model);
        Meshes(model);
        Nodes(model);
        Scenes(model);
        Animations(model);
    }

private:
    // Puts a little-endian number together byte by byte, so the result does not depend on the
    // host's byte order or on alignment. The caller must make sure that at + 3 is within the span.
    static uint32_t U32(std::span<const uint8_t> b, size_t at)
    {
        return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
               static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    }

    // Splits the binary file into its JSON and binary chunks. The spans returned point into the
    // caller's bytes and copy nothing, so those bytes have to outlive them. The second span is
    // empty when the file has no binary chunk.
    std::pair<std::span<const uint8_t>, std::span<const uint8_t>> Container(std::span<const uint8_t> bytes)
    {
        // A file header of 12 bytes and one chunk header of 8 make 20.
        if (bytes.size() < 20)
            Fail("header", "shorter than a glTF binary header and chunk");
        if (U32(bytes, 4) != 2)
            Fail("header.version", "is " + std::to_string(U32(bytes, 4)) + ", only 2 is read");
        const uint64_t length = U32(bytes, 8);
        if (length > bytes.size())
            Fail("header.length", std::to_string(length) + " bytes, but the file has " + std::to_string(bytes.size()));
        // Whatever follows the declared length is dropped, so the chunk checks below measure
        // against the length in the header and not the size of the file.
        bytes = bytes.first(static_cast<size_t>(length));
        std::span<const uint8_t> jsonChunk, binChunk;
        size_t at = 12;
        for (int chunk = 0; at < bytes.size(); ++chunk) {
            // Inside the loop at is below the size, so this subtraction cannot wrap. Comparing
            // with the bytes left, here and for the chunk's size, avoids adding an unchecked
            // number from the file to at.
            if (bytes.size() - at < 8)
                Fail(At("chunks", static_cast<size_t>(chunk)), "truncated chunk header");
            const uint64_t size = U32(bytes, at);
            const uint32_t type = U32(bytes, at + 4);
            at += 8;
            if (size > bytes.size() - at)
                Fail(At("chunks", static_cast<size_t>(chunk)) + ".length",
                     std::to_string(size) + " bytes run past the end of the file");
            auto data = bytes.subspan(at, static_cast<size_t>(size));
            if (chunk == 0 && type != 0x4E4F534Au)
                Fail("chunks[0]", "the first chunk must be JSON");
            // The binary chunk counts only in second place. Chunks of other types or in later
            // places are stepped over, though their lengths still have to fit.
            if (chunk == 0)
                jsonChunk = data;
            else if (chunk == 1 && type == 0x004E4942u)
                binChunk = data;
            at += static_cast<size_t>(size);
        }
        return {jsonChunk, binChunk};
    }

    void Asset()
    {
        const std::optional<Value> asset = Find(root, "asset");
        if (!asset)
            Fail("asset", "missing");
        const std::string version = String(Object(*asset, "asset"), "version", "asset", "");
        // The version must start with "2.", so "2.0" passes and "1.0" does not. An absent version
        // reads as "" and fails here as well.
        if (version.rfind("2.", 0) != 0)
            Fail("asset.version", "\"" + version + "\", only 2.x is read");
        // One entry is enough to refuse the model, and the message names the first. The list holds
        // what a reader must support to load the file correctly, and this reader supports none.
        const std::optional<Array> required = OptionalArray(root, "extensionsRequired", "");
        if (required && !required->empty())
            Fail("extensionsRequired",
                 "needs " +
                     ((*required)[0].IsString() ? "\"" + std::string((*required)[0].GetString()) + "\""
                                                : std::string("an extension")) +
                     ", which is not supported");
    }

    // Reads a file named relative to the model's own folder. The name is decoded first and judged
    // afterwards, so "%2e%2e/a.bin" is seen as "../a.bin" and refused. Subfolders are allowed.
    std::vector<uint8_t> External(const std::string& uri, const std::string& field, uint64_t atLeast)
    {
        std::string decoded;
        for (size_t i = 0; i < uri.size(); ++i) {
            // Two hex digits must follow the percent sign, so "my%20file.bin" becomes "my
            // file.bin". A percent sign without them is kept as an ordinary character, and stoi
            // therefore only ever sees valid hex.
            if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
                decoded += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += uri[i];
            }
        }
        const fs::path rel(decoded);
        // The colon and the backslash are refused by hand because their meaning depends on the
        // platform: on Windows they mark drives and separate folders, elsewhere they are plain
        // characters of a name.
        bool inside = !decoded.empty() && rel.is_relative() && decoded.find(':') == std::string::npos &&
                      decoded.find('\\') == std::string::npos;
        for (const auto& part : rel)
            inside = inside && part != "..";
        if (!inside)
            Fail(field, "\"" + uri + "\": only files beside the model are read");
        const fs::path path = fs::path(file).parent_path() / rel;
        std::error_code ec;
        const uint64_t size = fs::file_size(path, ec);
        if (ec)
            Fail(field, "cannot read " + path.string());
        // Checked before the allocation below. Callers pass the declared byteLength for a buffer
        // and 1 for an image, so an empty picture file stops here.
        if (size < atLeast || size > kMaxBufferBytes)
            Fail(field,
                 path.string() + " has " + std::to_string(size) + " bytes, " + std::to_string(atLeast) + " needed");
        std::vector<uint8_t> data(static_cast<size_t>(size));
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
            Fail(field, "cannot read " + path.string());
        return data;
    }

    // Serves both kinds of URI for buffers and images. On return the data holds at least atLeast
    // bytes and may hold more; a caller that needs an exact length has to trim it.
    std::vector<uint8_t> Uri(const std::string& uri, const std::string& field, uint64_t atLeast)
    {
        if (uri.rfind("data:", 0) == 0) {
            // The header ends at the first comma. Only ";base64" is looked for in it, and the
            // media type is ignored because Decode goes by the picture's bytes.
            const size_t comma = uri.find(',');
            if (comma == std::string::npos || uri.substr(0, comma).find(";base64") == std::string::npos)
                Fail(field, "a data URI must be base64");
            auto data = Base64(std::string_view(uri).substr(comma + 1));
            if (!data)
                Fail(field, "bad base64");
            if (data->size() < atLeast)
                Fail(field, "holds " + std::to_string(data->size()) + " bytes, " + std::to_string(atLeast) + " needed");
            return std::move(*data);
        }
        return External(uri, field, atLeast);
    }

    // Gives each buffer its own bytes, from the binary chunk, a data URI or a file, in the order
    // of the document so that indices match. Each one ends up exactly byteLength long, and Views
    // checks against that length.
    void Buffers(std::span<const uint8_t> bin, bool binary)
    {
        const std::optional<Array> list = OptionalArray(root, "buffers", "");
        if (!list)
            return;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = At("buffers", i);
            const Value b = Object((*list)[i], path);
            const auto length = static_cast<uint64_t>(
                Integer(b, "byteLength", path, std::nullopt, 1, static_cast<int64_t>(kMaxBufferBytes)));
            const std::optional<Value> uri = Find(b, "uri");
            if (!uri) {
                if (i != 0 || !binary)
                    Fail(Member(path, "uri"), "missing (only the first buffer of a binary file may omit it)");
                // The chunk may be longer than the buffer, since chunks are padded to a multiple
                // of four bytes. Only the declared length is copied.
                if (bin.size() < length)
                    Fail(Member(path, "byteLength"),
                         std::to_string(length) + " bytes, but the binary chunk has " + std::to_string(bin.size()));
                buffers.emplace_back(bin.begin(), bin.begin() + static_cast<std::ptrdiff_t>(length));
                continue;
            }
            if (!uri->IsString())
                Fail(Member(path, "uri"), "expected a string");
            auto data = Uri(std::string(uri->GetString()), Member(path, "uri"), length);
            // Uri has already made sure of at least this many bytes, so this only ever cuts
            // surplus off and never adds zeros.
            data.resize(static_cast<size_t>(length));
            buffers.push_back(std::move(data));
        }
    }

    void Views()
    {
        const std::optional<Array> list = OptionalArray(root, "bufferViews", "");
        if (!list)
            return;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = At("bufferViews", i);
            const Value v = Object((*list)[i], path);
            View view;
            view.buffer = Index(v, "buffer", path, buffers.size(), "buffers");
            view.offset =
                static_cast<uint64_t>(Integer(v, "byteOffset", path, 0, 0, static_cast<int64_t>(kMaxBufferBytes)));
            view.length = static_cast<uint64_t>(
                Integer(v, "byteLength", path, std::nullopt, 1, static_cast<int64_t>(kMaxBufferBytes)));
            // 0 is both the default and the mark for tightly packed data, so it gets past the test
            // for a multiple of 4 below. Accessor then uses the size of one element as the stride.
            view.stride = static_cast<uint64_t>(Integer(v, "byteStride", path, 0, 0, 252));
            if (view.stride != 0 && (view.stride < 4 || view.stride % 4 != 0))
                Fail(Member(path, "byteStride"), "must be a multiple of 4 from 4 to 252");
            const uint64_t size = buffers[static_cast<size_t>(view.buffer)].size();
            // Both terms are at most kMaxBufferBytes, so the sum cannot wrap. A view of 100 bytes
            // at offset 50 needs a buffer of at least 150.
            if (view.offset + view.length > size)
                Fail(Member(path, "byteLength"),
                     "bytes " + std::to_string(view.offset) + ".." + std::to_string(view.offset + view.length) +
                         " run past the end of " + At("buffers", static_cast<size_t>(view.buffer)) + " (" +
                         std::to_string(size) + " bytes)");
            views.push_back(view);
        }
    }

    // The document's top-level list of that name, read once: accessors are looked up by index many times.
    const Array& List(std::string_view list)
    {
        for (const auto& [name, elements] : lists)
            if (name == list)
                return elements;
        // A missing list is stored as an empty one, so Count gives 0 and the stages' loops simply
        // do not run. It also means that the document is searched only once for a list it lacks.
        std::optional<Array> elements = OptionalArray(root, list, "");
        lists.emplace_back(std::string(list), elements ? std::move(*elements) : Array());
        return lists.back().second;
    }

    // The index is not checked here. Callers either loop below Count or pass a number that Index
    // has already tested against it.
    Value Entry(std::string_view list, size_t index) { return Object(List(list)[index], At(list, index)); }

    size_t Count(std::string_view list) { return List(list).size(); }

    // Reads accessor index as floats; types lists the element types allowed (by component count), floatOnly
    // refuses integer components.
    Values Accessor(int index, std::initializer_list<int> components, bool floatOnly, const std::string& user)
    {
        const std::string path = At("accessors", static_cast<size_t>(index));
        const Value a = Entry("accessors", static_cast<size_t>(index));
        // Sparse accessors replace some elements through further views. Ignoring the member would
        // load wrong values without a word, so it is a fault.
        if (Find(a, "sparse"))
            Fail(Member(path, "sparse"), "sparse accessors are not supported");
        const int64_t componentType = Integer(a, "componentType", path, std::nullopt, 5120, 5126);
        int size = 0;
        // Sets the bytes per component. The range check above lets 5124 through, and the default
        // case refuses it.
        switch (componentType) {
        case 5120:
        case 5121:
            size = 1;
            break;
        case 5122:
        case 5123:
            size = 2;
            break;
        case 5125:
        case 5126:
            size = 4;
            break;
        default:
            Fail(Member(path, "componentType"), std::to_string(componentType) + " is not a glTF component type");
        }
        const std::optional<Value> normalizedValue = Find(a, "normalized");
        const bool normalized = normalizedValue && normalizedValue->IsBool() && normalizedValue->GetBool();
        const std::string type = String(a, "type", path, "");
        const int n = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 0;
        if (n == 0 || std::find(components.begin(), components.end(), n) == components.end())
            Fail(Member(path, "type"), "\"" + type + "\" does not fit " + user);
        // Plain integers pass only as scalars, which is what Indices needs. Vectors of integers
        // must be normalised, and callers that set floatOnly refuse integers in any form.
        if (componentType != 5126 && (floatOnly || (!normalized && n > 1)))
            Fail(Member(path, "componentType"), "must be FLOAT (or normalised) for " + user);
        const auto count =
            static_cast<uint64_t>(Integer(a, "count", path, std::nullopt, 1, static_cast<int64_t>(kMaxElements)));
        Values out;
        out.count = static_cast<size_t>(count);
        out.components = n;
        out.data.assign(static_cast<size_t>(count) * static_cast<size_t>(n), 0.0f);
        const int viewIndex = Index(a, "bufferView", path, views.size(), "bufferViews", false);
        // An accessor without a view is valid and means zeros, which data was filled with above.
        if (viewIndex < 0)
            return out; // all zeros
        const View& view = views[static_cast<size_t>(viewIndex)];
        const uint64_t offset =
            static_cast<uint64_t>(Integer(a, "byteOffset", path, 0, 0, static_cast<int64_t>(kMaxBufferBytes)));
        const uint64_t element = static_cast<uint64_t>(size) * static_cast<uint64_t>(n);
        // With interleaved data the stride covers all attributes of a vertex, so it may exceed the
        // element. Three 4-byte components make an element of 12 bytes, which might repeat every
        // 32.
        const uint64_t stride = view.stride ? view.stride : element;
        if (stride < element)
            Fail(Member(path, "bufferView"), "its byteStride is shorter than one element");
        if (offset % static_cast<uint64_t>(size) != 0)
            Fail(Member(path, "byteOffset"), "must be a multiple of the component size");
        // The last element needs only its own bytes and not a whole stride. Ten elements of 12
        // bytes at stride 32 from offset 0 need 32 * 9 + 12 = 300 bytes, not 320. The count is at
        // least 1, so count - 1 cannot wrap.
        const uint64_t needed = offset + stride * (count - 1) + element;
        if (needed > view.length)
            Fail(Member(path, "count"), std::to_string(count) + " elements of " + std::to_string(element) +
                                            " bytes run past the end of " +
                                            At("bufferViews", static_cast<size_t>(viewIndex)) + " (" +
                                            std::to_string(view.length) + " bytes)");
        // The range check above covers all reads below, which is why the loop tests no bounds.
        // Values are fetched with memcpy since the address need not be aligned for their type.
        const uint8_t* base = buffers[static_cast<size_t>(view.buffer)].data() + view.offset + offset;
        for (size_t e = 0; e < out.count; ++e) {
            const uint8_t* p = base + e * stride;
            for (int c = 0; c < n; ++c) {
                const uint8_t* q = p + c * size;
                float v = 0.0f;
                switch (componentType) {
                case 5120: {
                    int8_t x;
                    std::memcpy(&x, q, 1);
                    // The lowest signed value would fall just outside the range: -128 / 127 is
                    // about -1.008, so it is clamped to -1. The 16-bit case does the same.
                    v = normalized ? std::max(x / 127.0f, -1.0f) : static_cast<float>(x);
                    break;
                }
                case 5121:
                    v = normalized ? *q / 255.0f : static_cast<float>(*q);
                    break;
                case 5122: {
                    int16_t x;
                    std::memcpy(&x, q, 2);
                    v = normalized ? std::max(x / 32767.0f, -1.0f) : static_cast<float>(x);
                    break;
                }
                case 5123: {
                    uint16_t x;
                    std::memcpy(&x, q, 2);
                    v = normalized ? x / 65535.0f : static_cast<float>(x);
                    break;
                }
                case 5125: {
                    uint32_t x;
                    std::memcpy(&x, q, 4);
                    // Divides in double, because a float cannot hold 4294967295 exactly.
                    v = normalized ? static_cast<float>(x / 4294967295.0) : static_cast<float>(x);
                    break;
                }
                default:
                    std::memcpy(&v, q, 4);
                    if (!std::isfinite(v))
                        Fail(path, "element " + std::to_string(e) + " is not a finite number");
                }
                out.data[e * static_cast<size_t>(n) + static_cast<size_t>(c)] = v;
            }
        }
        return out;
    }

    // Reads an index accessor and makes sure that each index names an existing vertex. Accessor
    // goes first even when its floats are not used, since it checks the type, the offset and the
    // range of bytes that the raw read below depends on.
    std::vector<uint32_t> Indices(int index, size_t vertices, const std::string& user)
    {
        const std::string path = At("accessors", static_cast<size_t>(index));
        const Value a = Entry("accessors", static_cast<size_t>(index));
        const int64_t componentType = Integer(a, "componentType", path, std::nullopt, 5120, 5126);
        if (componentType != 5121 && componentType != 5123 && componentType != 5125)
            Fail(Member(path, "componentType"), "indices must be unsigned integers");
        // 32-bit indices read exactly only through integers, not floats: read them apart.
        Values v = Accessor(index, {1}, false, user);
        std::vector<uint32_t> out(v.count);
        const int viewIndex = Index(a, "bufferView", path, views.size(), "bufferViews", false);
        // A float holds whole numbers exactly only up to 16,777,216, so an index of 16,777,217
        // would come back as its neighbour. The smaller types top out at 65,535 and can go through
        // floats. Without a view the zeros from Accessor are used.
        if (componentType == 5125 && viewIndex >= 0) {
            const View& view = views[static_cast<size_t>(viewIndex)];
            const uint64_t offset =
                static_cast<uint64_t>(Integer(a, "byteOffset", path, 0, 0, static_cast<int64_t>(kMaxBufferBytes)));
            const uint64_t stride = view.stride ? view.stride : 4;
            const uint8_t* base = buffers[static_cast<size_t>(view.buffer)].data() + view.offset + offset;
            for (size_t i = 0; i < v.count; ++i)
                std::memcpy(&out[i], base + i * stride, 4);
        } else {
            for (size_t i = 0; i < v.count; ++i)
                out[i] = static_cast<uint32_t>(v.data[i]);
        }
        // ReadPrimitive casts these to int32_t unchecked. That works because they are below the
        // vertex count, which is itself at most kMaxElements.
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] >= vertices)
                Fail(path, "index " + std::to_string(out[i]) + " at " + std::to_string(i) + " is past the " +
                               std::to_string(vertices) + " vertices");
        return out;
    }

    std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> data, const std::string& field)
    {
        if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            Fail(field, "too large");
        int w = 0, h = 0, channels = 0;
        const auto size = static_cast<int>(data.size());
        // Reads only the picture's header, so an oversized picture is refused before memory for
        // its pixels is asked for.
        if (!stbi_info_from_memory(data.data(), size, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxImageSide ||
            h > kMaxImageSide)
            Fail(field, "not a PNG or JPEG picture of at most " + std::to_string(kMaxImageSide) + " pixels a side");
        // Asks for four channels whatever the file has, so pixels can be copied four bytes at a
        // time. channels still reports the file's own count, which picks the texture format below.
        stbi_uc* px = stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4);
        if (!px)
            Fail(field, std::string("cannot decode: ") + stbi_failure_reason());
        std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        // Image rows run top first; texture rows bottom first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row y of the texture comes from row h - 1 - y of the picture: with a height of
                // 4, row 0 is read from row 3. ReadPrimitive turns v over to match, and the two
                // must change together.
                const stbi_uc* p =
                    px + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1], p[2],
                                                                                                    p[3]};
            }
        stbi_image_free(px);
        return std::make_shared<Texture2D>(w, h, channels == 4 ? Texture2D::Format::RGBA32 : Texture2D::Format::RGB24,
                                           std::move(pixels));
    }

    void Images(Model& model)
    {
        // Each image is decoded once and held by shared pointer, so textures that name the same
        // source share one Texture2D.
        std::vector<std::shared_ptr<Texture2D>> images(Count("images"));
        for (size_t i = 0; i < images.size(); ++i) {
            const std::string path = At("images", i);
            const Value im = Entry("images", i);
            if (const std::optional<Value> uri = Find(im, "uri")) {
                if (!uri->IsString())
                    Fail(Member(path, "uri"), "expected a string");
                auto data = Uri(std::string(uri->GetString()), Member(path, "uri"), 1);
                images[i] = Decode(data, Member(path, "uri"));
            } else {
                // Without a uri the view is required. Its range was checked in Views, so the
                // subspan below stays inside the buffer.
                const int v = Index(im, "bufferView", path, views.size(), "bufferViews");
                const View& view = views[static_cast<size_t>(v)];
                const auto& buffer = buffers[static_cast<size_t>(view.buffer)];
                images[i] = Decode(std::span<const uint8_t>(buffer).subspan(static_cast<size_t>(view.offset),
                                                                            static_cast<size_t>(view.length)),
                                   Member(path, "bufferView"));
            }
            images[i]->name = String(im, "name", path, At("image", i));
        }
        const size_t textures = Count("textures");
        for (size_t i = 0; i < textures; ++i) {
            const std::string path = At("textures", i);
            const int source = Index(Entry("textures", i), "source", path, images.size(), "images", false);
            // A texture without a source keeps its place as a null entry. Leaving it out would
            // shift the entries after it, and materials refer to them by index.
            model.textures.push_back(source < 0 ? nullptr : images[static_cast<size_t>(source)]);
        }
    }

    void Materials(Model& model)
    {
        const size_t count = Count("materials");
        for (size_t i = 0; i < count; ++i) {
            const std::string path = At("materials", i);
            const Value m = Entry("materials", i);
            MaterialData out;
            out.name = String(m, "name", path, At("material", i));
            if (const std::optional<Value> pbr = Find(m, "pbrMetallicRoughness")) {
                const std::string pbrPath = Member(path, "pbrMetallicRoughness");
                Object(*pbr, pbrPath);
                auto f = Numbers(*pbr, "baseColorFactor", pbrPath, 4, {1, 1, 1, 1});
                // The file gives colour factors in linear light, so red, green and blue go through
                // the sRGB curve. Alpha is a coverage, not a light level, and is only clamped.
                out.baseColor = {ToSrgb(f[0]), ToSrgb(f[1]), ToSrgb(f[2]), std::clamp(f[3], 0.0f, 1.0f)};
                if (const std::optional<Value> t = Find(*pbr, "baseColorTexture")) {
                    const std::string tPath = Member(pbrPath, "baseColorTexture");
                    Object(*t, tPath);
                    out.texture = Index(*t, "index", tPath, model.textures.size(), "textures");
                    // Only 0 and 1 are accepted, matching the two sets of texture coordinates that
                    // ReadPrimitive reads.
                    out.texCoord = static_cast<int>(Integer(*t, "texCoord", tPath, 0, 0, 1));
                }
            }
            const std::string alpha = String(m, "alphaMode", path, "OPAQUE");
            if (alpha != "OPAQUE" && alpha != "MASK" && alpha != "BLEND")
                Fail(Member(path, "alphaMode"), "\"" + alpha + "\" is not OPAQUE, MASK or BLEND");
            // Only BLEND takes the transparent shader; OPAQUE and MASK share the other one.
            out.blend = alpha == "BLEND";
            out.material = std::make_shared<Material>(out.blend ? "Unlit/Transparent" : "Unlit/Texture");
            out.material->name = out.name;
            out.material->SetColor(out.baseColor);
            // The index may be valid and the texture still null, when its entry in the file names
            // no source.
            if (out.texture >= 0 && model.textures[static_cast<size_t>(out.texture)])
                out.material->SetMainTexture(model.textures[static_cast<size_t>(out.texture)]);
            model.materials.push_back(std::move(out));
        }
    }

    void Meshes(Model& model)
    {
        const size_t count = Count("meshes");
        for (size_t i = 0; i < count; ++i) {
            const std::string path = At("meshes", i);
            const Value m = Entry("meshes", i);
            MeshData out;
            out.name = String(m, "name", path, At("mesh", i));
            const std::optional<Array> prims = OptionalArray(m, "primitives", path);
            // An empty list is refused, so a MeshData in the model has at least one primitive and
            // BuildNode can put the first on the node itself.
            if (!prims || prims->empty())
                Fail(Member(path, "primitives"), "a mesh needs at least one primitive");
            for (size_t p = 0; p < prims->size(); ++p)
                out.primitives.push_back(
                    ReadPrimitive((*prims)[p], At(Member(path, "primitives"), p), model, out.name));
            model.meshes.push_back(std::move(out));
        }
    }

    // Builds one engine mesh from a primitive's accessors. POSITION sets the number of vertices,
    // and the other attributes must agree with it. The data is converted to the engine's
    // conventions on the way: z is mirrored, v is turned over, colours become sRGB and the winding
    // is reversed.
    Primitive ReadPrimitive(const Value& value, const std::string& path, const Model& model, const std::string& name)
    {
        const Value p = Object(value, path);
        // An absent mode means 4, the triangle list. Strips, fans, lines and points use other
        // numbers and are refused.
        if (Integer(p, "mode", path, 4, 0, 6) != 4)
            Fail(Member(path, "mode"), "only triangle lists are read");
        if (Find(p, "targets"))
            Fail(Member(path, "targets"), "morph targets are not supported");
        const std::optional<Value> attributes = Find(p, "attributes");
        if (!attributes)
            Fail(Member(path, "attributes"), "missing");
        const std::string aPath = Member(path, "attributes");
        const Value attrs = Object(*attributes, aPath);
        const size_t accessors = Count("accessors");
        Values pos = Accessor(Index(attrs, "POSITION", aPath, accessors, "accessors"), {3}, true, "POSITION");
        CheckExtent(pos.data, Member(aPath, "POSITION"), "a vertex");
        const size_t n = pos.count;
        // Reads an attribute the primitive may leave out. The count has to equal that of POSITION
        // because the loops below run to n on each attribute without checking its own size.
        auto optional = [&](std::string_view key, std::initializer_list<int> comps,
                            bool floatOnly) -> std::optional<Values> {
            const int index = Index(attrs, key, aPath, accessors, "accessors", false);
            if (index < 0)
                return std::nullopt;
            Values v = Accessor(index, comps, floatOnly, std::string(key));
            if (v.count != n)
                Fail(Member(aPath, key), std::to_string(v.count) + " elements, but POSITION has " + std::to_string(n));
            return v;
        };
        // Normals and positions must be floats, while texture coordinates and colours may also be
        // normalised integers.
        auto normals = optional("NORMAL", {3}, true);
        auto uv0 = optional("TEXCOORD_0", {2}, false);
        auto uv1 = optional("TEXCOORD_1", {2}, false);
        auto colors = optional("COLOR_0", {3, 4}, false);

        std::vector<Vector3> vertices(n);
        for (size_t v = 0; v < n; ++v)
            vertices[v] = Flip(Vector3(pos.at(v, 0), pos.at(v, 1), pos.at(v, 2)));
        Primitive out;
        out.mesh = std::make_shared<Mesh>();
        out.mesh->name = name;
        if (normals) {
            out.normals.resize(n);
            for (size_t v = 0; v < n; ++v)
                out.normals[v] = Flip(Vector3(normals->at(v, 0), normals->at(v, 1), normals->at(v, 2)));
        }
        auto uvs = [n](const Values& t) {
            std::vector<Vector2> flipped(n);
            // The file measures v from the top of the picture and the engine from the bottom, so
            // 0.25 becomes 0.75. This goes with the reversed rows in Decode.
            for (size_t v = 0; v < n; ++v)
                flipped[v] = Vector2(t.at(v, 0), 1.0f - t.at(v, 1));
            return flipped;
        };
        if (uv0)
            out.mesh->SetUVs(uvs(*uv0));
        if (uv1)
            out.mesh->SetUV2s(uvs(*uv1));
        if (colors) {
            std::vector<Color> c(n);
            // Vertex colours are linear like the colour factors and take the same curve. With
            // three components the accessor has no alpha to read, so it is set to 1.
            for (size_t v = 0; v < n; ++v)
                c[v] = {ToSrgb(colors->at(v, 0)), ToSrgb(colors->at(v, 1)), ToSrgb(colors->at(v, 2)),
                        colors->components == 4 ? colors->at(v, 3) : 1.0f};
            out.mesh->SetColors(std::move(c));
        }
        std::vector<uint32_t> indices;
        if (const int index = Index(p, "indices", path, accessors, "accessors", false); index >= 0) {
            indices = Indices(index, n, Member(path, "indices"));
        } else {
            // Without indices the vertices are used in order, three to a triangle, as if the file
            // had listed 0, 1, 2 and so on.
            indices.resize(n);
            for (size_t v = 0; v < n; ++v)
                indices[v] = static_cast<uint32_t>(v);
        }
        if (indices.size() % 3 != 0)
            Fail(Member(path, "indices"), std::to_string(indices.size()) + " indices do not make whole triangles");
        // The mirrored z turns every triangle over; reversing the winding turns it back.
        std::vector<int32_t> triangles(indices.size());
        // A triangle 0, 1, 2 is stored as 0, 2, 1. The count was found to be a multiple of 3
        // above, so t + 2 stays in range.
        for (size_t t = 0; t < indices.size(); t += 3) {
            triangles[t] = static_cast<int32_t>(indices[t]);
            triangles[t + 1] = static_cast<int32_t>(indices[t + 2]);
            triangles[t + 2] = static_cast<int32_t>(indices[t + 1]);
        }
        out.mesh->SetVertices(std::move(vertices));
        out.mesh->SetTriangles(std::move(triangles));
        out.mesh->RecalculateBounds();
        out.material = Index(p, "material", path, model.materials.size(), "materials", false);
        return out;
    }

    void Nodes(Model& model)
    {
        const size_t count = Count("nodes");
        // Sized up front, so the reference taken in the loop stays valid and the entries line up
        // with the file's indices. Children may then name nodes that have not been read yet.
        model.nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string path = At("nodes", i);
            const Value n = Entry("nodes", i);
            NodeData& out = model.nodes[i];
            out.name = String(n, "name", path, At("node", i));
            out.mesh = Index(n, "mesh", path, model.meshes.size(), "meshes", false);
            const std::string owner = "node \"" + out.name + "\"";
            // A matrix takes the place of the three separate members, which are not looked at when
            // it is present.
            if (Find(n, "matrix")) {
                auto f = Numbers(n, "matrix", path, 16, {});
                CheckExtent(f, Member(path, "matrix"), owner);
                Matrix4 mat;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        mat[c][r] = f[static_cast<size_t>(c * 4 + r)];
                // The length of each axis column is its scale. A zero would be divided by below,
                // so it is refused.
                Vector3 scale{glm::length(Vector3{mat[0]}), glm::length(Vector3{mat[1]}), glm::length(Vector3{mat[2]})};
                if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
                    Fail(Member(path, "matrix"), "has a zero scale");
                // A negative determinant means the matrix mirrors, which no quaternion can
                // express, so the mirroring goes into the scale of x. For a diagonal of 2, 3, -4
                // the scale becomes -2, 3, 4 and what is left is the diagonal -1, 1, -1, a half
                // turn about y.
                if (glm::determinant(glm::mat3(mat)) < 0.0f)
                    scale.x = -scale.x;
                const glm::mat3 rot{Vector3{mat[0]} / scale.x, Vector3{mat[1]} / scale.y, Vector3{mat[2]} / scale.z};
                out.position = Flip(Vector3(mat[3]));
                out.rotation = Flip(glm::normalize(glm::quat_cast(rot)));
                out.scale = scale;
            } else {
                auto t = Numbers(n, "translation", path, 3, {0, 0, 0});
                auto r = Numbers(n, "rotation", path, 4, {0, 0, 0, 1});
                auto s = Numbers(n, "scale", path, 3, {1, 1, 1});
                CheckExtent(t, Member(path, "translation"), owner);
                CheckExtent(r, Member(path, "rotation"), owner);
                CheckExtent(s, Member(path, "scale"), owner);
                // The file stores x, y, z, w, while the constructor takes w first.
                Quaternion q(r[3], r[0], r[1], r[2]);
                if (glm::length(q) < 1e-6f)
                    Fail(Member(path, "rotation"), "is not a rotation (zero length)");
                out.position = Flip(Vector3(t[0], t[1], t[2]));
                out.rotation = Flip(glm::normalize(q));
                // Scale is not flipped: mirroring an axis does not change how far things stretch
                // along it.
                out.scale = Vector3(s[0], s[1], s[2]);
            }
            if (const std::optional<Array> children = OptionalArray(n, "children", path)) {
                for (size_t c = 0; c < children->size(); ++c) {
                    const Value e = (*children)[c];
                    const std::string cPath = At(Member(path, "children"), c);
                    const int child = IndexValue(e, count);
                    if (child < 0)
                        Fail(cPath, "must index nodes (" + std::to_string(count) + " entries)");
                    out.children.push_back(child);
                }
            }
        }
        // Parents are set in a second pass, once all child lists are known. A node that already
        // has a parent is refused, which also catches the same child listed twice under one node.
        for (size_t i = 0; i < count; ++i)
            for (int c : model.nodes[i].children) {
                NodeData& child = model.nodes[static_cast<size_t>(c)];
                if (child.parent >= 0 || static_cast<size_t>(c) == i)
                    Fail(At("nodes", static_cast<size_t>(c)), "has two parents (or is its own child)");
                child.parent = static_cast<int>(i);
            }
        // With one parent each, a cycle is a chain that never reaches a root.
        for (size_t i = 0; i < count; ++i) {
            int at = static_cast<int>(i);
            for (size_t steps = 0; at >= 0; ++steps) {
                // A chain without a cycle visits at most count nodes, so going beyond that proves
                // one. Two nodes that are each other's child would go round for ever and fail at
                // step 3. Nodes in a cycle hang from no root, so BuildTree would never reach them.
                if (steps > count)
                    Fail(At("nodes", i), "is part of a cycle of children");
                at = model.nodes[static_cast<size_t>(at)].parent;
            }
        }
    }

    // Picks the nodes that BuildTree starts from: those of the scene the file names, or of the
    // first scene when it names none. Nodes outside that scene stay in the model, so indices still
    // match, but are not built.
    void Scenes(Model& model)
    {
        const size_t count = Count("scenes");
        int scene = count ? Index(root, "scene", "", count, "scenes", false) : -1;
        if (count && scene < 0)
            scene = 0;
        // Without any scenes, each node that has no parent becomes a root.
        if (scene < 0) {
            for (size_t i = 0; i < model.nodes.size(); ++i)
                if (model.nodes[i].parent < 0)
                    model.roots.push_back(static_cast<int>(i));
            return;
        }
        const std::string path = At("scenes", static_cast<size_t>(scene));
        const Value s = Entry("scenes", static_cast<size_t>(scene));
        if (const std::optional<Array> nodes = OptionalArray(s, "nodes", path)) {
            for (size_t i = 0; i < nodes->size(); ++i) {
                const Value e = (*nodes)[i];
                const std::string nPath = At(Member(path, "nodes"), i);
                const int n = IndexValue(e, model.nodes.size());
                if (n < 0)
                    Fail(nPath, "must index nodes (" + std::to_string(model.nodes.size()) + " entries)");
                // A listed node with a parent could be built twice, once as a root and once under
                // its parent.
                if (model.nodes[static_cast<size_t>(n)].parent >= 0)
                    Fail(nPath, "a scene's node must be a root, but nodes[" + std::to_string(n) + "] has a parent");
                model.roots.push_back(n);
            }
        }
    }

    void Animations(Model& model)
    {
        const size_t count = Count("animations");
        const size_t accessors = Count("accessors");
        for (size_t i = 0; i < count; ++i) {
            const std::string path = At("animations", i);
            const Value a = Entry("animations", i);
            Clip clip;
            clip.name = String(a, "name", path, At("animation", i));
            const std::optional<Array> samplers = OptionalArray(a, "samplers", path);
            const std::optional<Array> channels = OptionalArray(a, "channels", path);
            if (!samplers || !channels)
                Fail(path, "needs samplers and channels");
            for (size_t c = 0; c < channels->size(); ++c) {
                const std::string cPath = At(Member(path, "channels"), c);
                const Value ch = Object((*channels)[c], cPath);
                // The index is into this animation's own samplers and not a list of the whole
                // document, so it is checked against that size.
                const int s = Index(ch, "sampler", cPath, samplers->size(), "the animation's samplers");
                const std::optional<Value> target = Find(ch, "target");
                if (!target)
                    Fail(Member(cPath, "target"), "missing");
                const std::string tPath = Member(cPath, "target");
                Object(*target, tPath);
                const std::string property = String(*target, "path", tPath, "");
                Channel out;
                if (property == "translation")
                    out.path = Path::Translation;
                else if (property == "rotation")
                    out.path = Path::Rotation;
                else if (property == "scale")
                    out.path = Path::Scale;
                else if (property == "weights")
                    continue; // morph weights: nothing to drive
                else
                    Fail(Member(tPath, "path"), "\"" + property + "\" is not translation, rotation, scale or weights");
                // An absent node gives -1 and the channel is dropped. An index that is present but
                // out of range is still a fault.
                out.node = Index(*target, "node", tPath, model.nodes.size(), "nodes", false);
                if (out.node < 0)
                    continue; // a channel for an extension to target
                const std::string sPath = At(Member(path, "samplers"), static_cast<size_t>(s));
                const Value sm = Object((*samplers)[static_cast<size_t>(s)], sPath);
                const std::string interpolation = String(sm, "interpolation", sPath, "LINEAR");
                if (interpolation == "LINEAR")
                    out.interpolation = Interpolation::Linear;
                else if (interpolation == "STEP")
                    out.interpolation = Interpolation::Step;
                else
                    Fail(Member(sPath, "interpolation"), "\"" + interpolation + "\" is not read (LINEAR or STEP)");
                Values input = Accessor(Index(sm, "input", sPath, accessors, "accessors"), {1}, true, "key times");
                // Rotations have four components and may be normalised integers. Translations and
                // scales have three and must be floats.
                const int width = out.path == Path::Rotation ? 4 : 3;
                Values output = Accessor(Index(sm, "output", sPath, accessors, "accessors"), {width},
                                         out.path != Path::Rotation, property + " keys");
                if (output.count != input.count)
                    Fail(Member(sPath, "output"),
                         std::to_string(output.count) + " keys for " + std::to_string(input.count) + " times");
                out.times = input.data;
                // Equal neighbours are allowed and make a sudden jump. Channel::Sample searches
                // the times by bisection, so a decreasing pair would make it pick the wrong keys.
                for (size_t k = 1; k < out.times.size(); ++k)
                    if (out.times[k] < out.times[k - 1])
                        Fail(Member(sPath, "input"), "key times must not decrease (key " + std::to_string(k) + ")");
                // front and back need no test for an empty list, because Accessor refuses a count
                // below 1.
                if (out.times.front() < 0.0f)
                    Fail(Member(sPath, "input"), "key times must not be negative");
                CheckExtent(output.data, Member(sPath, "output"),
                            "a key of node \"" + model.nodes[static_cast<size_t>(out.node)].name + "\"");
                out.values.resize(output.count);
                for (size_t k = 0; k < output.count; ++k) {
                    if (out.path == Path::Rotation) {
                        Quaternion q(output.at(k, 3), output.at(k, 0), output.at(k, 1), output.at(k, 2));
                        if (glm::length(q) < 1e-6f)
                            Fail(Member(sPath, "output"), "key " + std::to_string(k) + " is not a rotation");
                        // Normalised before it is stored, as integer keys are rarely of exact unit
                        // length. The four numbers are kept as x, y, z, w, the order that Sample
                        // and ApplyClip expect.
                        q = Flip(glm::normalize(q));
                        out.values[k] = Vector4(q.x, q.y, q.z, q.w);
                    } else {
                        Vector3 v(output.at(k, 0), output.at(k, 1), output.at(k, 2));
                        // Only translations are mirrored here. Rotations were flipped in the
                        // branch above, and scales are the same in both sets of axes.
                        if (out.path == Path::Translation)
                            v = Flip(v);
                        out.values[k] = Vector4(v, 0.0f);
                    }
                }
                // The clip lasts as long as its longest channel. Shorter channels hold their last
                // key until then, since Sample clamps.
                clip.length = std::max(clip.length, out.times.back());
                clip.channels.push_back(std::move(out));
            }
            model.clips.push_back(std::move(clip));
        }
    }

    std::string file;
    json::Document document;
    Value root;
    std::deque<std::pair<std::string, Array>> lists; // a deque, so that List's references stay put
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<View> views;
};

// For primitives without a material of their own; made once per engine context.
const std::shared_ptr<Material>& FallbackMaterial()
{
    static ContextSlot<std::shared_ptr<Material>> material;
    // Made on first use in a context, so a model whose nodes carry no meshes does not create it.
    if (!*material)
        *material = std::make_shared<Material>("Unlit/Texture");
    return *material;
}

// Creates the node for one entry and then its children by recursion, recording each in nodes by
// its index in the file. The list must already have the size of model.nodes. Recursion ends
// because Nodes has refused cycles. rename replaces the file's name and is not handed on to
// children.
void BuildNode(const Model& model, int index, Node* parent, const std::string* rename, std::vector<Node*>* nodes)
{
    const NodeData& data = model.nodes[static_cast<size_t>(index)];
    Node* node = Node::Create(rename ? *rename : data.name, parent);
    node->SetLocalPosition(data.position);
    node->SetLocalRotation(data.rotation);
    node->SetLocalScale(data.scale);
    (*nodes)[static_cast<size_t>(index)] = node;
    if (data.mesh >= 0) {
        const std::shared_ptr<Material>& fallback = FallbackMaterial();
        const MeshData& mesh = model.meshes[static_cast<size_t>(data.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const Primitive& prim = mesh.primitives[p];
            // The first primitive sits on the node itself and each further one on a child of its
            // own, since each needs its own mesh and material. A node "Body" with three primitives
            // gets children "Body.1" and "Body.2". These extra nodes are not in the file and so
            // are not recorded in nodes.
            Node* holder = p == 0 ? node : Node::Create(node->name() + "." + std::to_string(p), node);
            holder->AddComponent<MeshFilter>()->SetSharedMesh(prim.mesh);
            holder->AddComponent<MeshRenderer>()->SetSharedMaterial(
                prim.material >= 0 ? model.materials[static_cast<size_t>(prim.material)].material : fallback);
        }
    }
    for (int c : data.children)
        BuildNode(model, c, node, nullptr, nodes);
}

} // namespace

// Gives the channel's value at a time, holding the first key before the start and the last one
// after the end. Rotations come back as x, y, z, w, and the others in x, y, z.
Vector4 Channel::Sample(float time) const
{
    // With no keys the result changes nothing when applied: scale 1, translation 0, or the
    // rotation with w = 1.
    if (times.empty())
        return path == Path::Scale ? Vector4(1.0f) : Vector4(0.0f, 0.0f, 0.0f, path == Path::Rotation ? 1.0f : 0.0f);
    if (time <= times.front())
        return values.front();
    if (time >= times.back())
        return values.back();
    // Finds the first key later than time. The two tests above put time strictly between the first
    // and last keys, so next is at least 1 and prev is valid. With times 0, 1, 1, 2 and time 1,
    // next is 3 and prev is 2, so the later of two equal keys wins.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t prev = next - 1;
    if (interpolation == Interpolation::Step)
        return values[prev];
    const float span = times[next] - times[prev];
    // With keys at 0 and 2, a time of 0.5 gives t = 0.25.
    const float t = span > 0.0f ? (time - times[prev]) / span : 0.0f;
    const Vector4 a = values[prev];
    const Vector4 b = values[next];
    if (path != Path::Rotation)
        return a + (b - a) * t;
    Quaternion qa(a.w, a.x, a.y, a.z);
    Quaternion qb(b.w, b.x, b.y, b.z);
    // q and -q are the same rotation. Turning one over when the dot product is negative makes the
    // blend take the shorter way round.
    if (glm::dot(qa, qb) < 0.0f)
        qb = -qb;
    const Quaternion q = glm::normalize(glm::slerp(qa, qb, t));
    return Vector4(q.x, q.y, q.z, q.w);
}

// Names need not be unique; the first match in file order is returned. The result indexes
// model.nodes and also the list that BuildTree fills.
int Model::FindNode(std::string_view name) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The pointer goes into clips, so it holds only while the model lives and its clips are not
// changed.
const Clip* Model::FindClip(std::string_view name) const
{
    for (const Clip& c : clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Counts each mesh once, however many nodes use it, so this is the size of the model's data and
// not the number of triangles drawn.
int Model::triangleCount() const
{
    size_t total = 0;
    for (const MeshData& m : meshes)
        for (const Primitive& p : m.primitives)
            total += p.mesh->triangleData().size() / 3;
    return static_cast<int>(total);
}

// The one place where the reader's exceptions become results. The model is either complete or
// empty when this returns. file names the source in errors and is also the path whose folder
// external buffers and images are looked up in, so it matters even when the bytes come from
// memory.
LoadResult Read(std::span<const uint8_t> bytes, const std::string& file, Model& model)
{
    model = Model{};
    try {
        Reader reader(file);
        reader.Run(bytes, model);
    } catch (const Fault& fault) {
        model = Model{};
        // Memory can still run out within the limits above, so a failed allocation is reported
        // like any other fault.
        return LoadResult::Fail(file, fault.field, fault.message);
    } catch (const std::bad_alloc&) {
        model = Model{};
        return LoadResult::Fail(file, "", "too large to read");
    }
    model.file = file;
    return {};
}

LoadResult ReadFile(const std::string& path, Model& model)
{
    // Emptied here too, because the returns below leave before Read gets to do it.
    model = Model{};
    std::error_code ec;
    const uint64_t size = fs::file_size(path, ec);
    if (ec || size > kMaxBufferBytes)
        return LoadResult::Fail(path, "", ec ? "cannot read" : "too large to read");
    std::vector<uint8_t> data(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
        return LoadResult::Fail(path, "", "cannot read");
    return Read(data, path, model);
}

// Creates the tree for the roots that Scenes chose. If nodes is given, its old content is replaced
// by one entry per node of the file, null for those outside the scene; that is the list ApplyClip
// takes.
Node* BuildTree(const Model& model, const std::string& name, std::vector<Node*>* nodes)
{
    std::vector<Node*> local;
    std::vector<Node*>& byIndex = nodes ? *nodes : local;
    byIndex.assign(model.nodes.size(), nullptr);
    // A single root becomes the tree's top itself and takes the given name instead of its own.
    // With several roots, or none, a new node of that name is put above them, and it has no entry
    // in the list.
    if (model.roots.size() == 1) {
        BuildNode(model, model.roots[0], nullptr, &name, &byIndex);
        return byIndex[static_cast<size_t>(model.roots[0])];
    }
    Node* root = Node::Create(name);
    for (int r : model.roots)
        BuildNode(model, r, root, nullptr, &byIndex);
    return root;
}

// Poses the nodes as the clip has them at time. Only the members that a channel drives are set, so
// the rest keep the pose they had, which may come from an earlier clip. Time is not wrapped here;
// a caller that wants a loop has to bring it into 0..length first.
void ApplyClip(const Clip& clip, float time, const std::vector<Node*>& nodes)
{
    for (const Channel& c : clip.channels) {
        // Nodes outside the scene are null in BuildTree's list although the clip may still name
        // them.
        if (c.node < 0 || static_cast<size_t>(c.node) >= nodes.size() || !nodes[static_cast<size_t>(c.node)])
            continue;
        Node* node = nodes[static_cast<size_t>(c.node)];
        const Vector4 v = c.Sample(time);
        switch (c.path) {
        case Path::Translation:
            node->SetLocalPosition(Vector3(v));
            break;
        case Path::Rotation:
            // Back from the stored x, y, z, w to the constructor's order with w first.
            node->SetLocalRotation(Quaternion(v.w, v.x, v.y, v.z));
            break;
        case Path::Scale:
            node->SetLocalScale(Vector3(v));
            break;
        }
    }
}

LoadResult LoadModel(const std::string& name, Model& model)
{
    // The name "crate" reads models/crate.glb under the assets, so callers pass neither folder nor
    // extension.
    return ReadFile(Resources::AssetPath("models/" + name + ".glb"), model);
}

} // namespace platform::gltf
