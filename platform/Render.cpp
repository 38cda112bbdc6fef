/*
 * Holds the CPU side of meshes, textures, shaders and materials and tells devices what has
 * changed. A write replaces or edits the data, marks what a device must take again (a mesh's dirty
 * bits, a texture's pending box) and moves a version on. Mesh and material writes bump the global
 * render count themselves, while texture writes wait for Apply to do so. Assets can drop their CPU
 * arrays after upload, and a later write has to bring them back or start afresh. Materials point
 * at shaders in a registry that never moves them and keep their values in lists sorted by interned
 * property id.
 */
#include "platform/Render.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <unordered_map>

#include <stb_image.h>

#include "platform/Log.h"

namespace platform {

namespace {
// Starts at 1, so no asset is given id 0. Atomic, so assets made on different threads still get
// different ids.
std::atomic<uint64_t> nextAssetId{1};
void (*releaseHook)(uint64_t) = nullptr;

// A plain count without a lock, unlike the asset ids: changes have to be noted from one thread at
// a time.
uint64_t& Changes()
{
    static uint64_t changes = 0;
    return changes;
}
} // namespace

uint64_t RenderVersion()
{
    return Changes();
}

void NoteRenderChange()
{
    ++Changes();
}

RenderAsset::RenderAsset() : id(nextAssetId++) {}
// A copy takes the name but draws a fresh id. Sharing the id would make two assets share one GPU
// copy, and the first to go would free it for both.
RenderAsset::RenderAsset(const RenderAsset& other) : name(other.name), id(nextAssetId++) {}
// Runs after the derived mesh, texture or material part is already destroyed, which is why the
// hook is handed only the id.
RenderAsset::~RenderAsset()
{
    if (releaseHook)
        releaseHook(id);
}
void RenderAsset::SetReleaseHook(void (*hook)(uint64_t))
{
    releaseHook = hook;
}

// --- Mesh -----------------------------------------------------------------------------------------------------------

void Mesh::SetVertices(std::vector<Vector3> v)
{
    ++writes;
    NoteRenderChange();
    // Must come before RecalculateBounds, which returns early on a released mesh and would leave
    // the old bounds standing.
    released = false;
    vertexArray = std::move(v);
    dirty |= kVertices;
    RecalculateBounds();
}

// On a released mesh this ends the released state with the other arrays still empty. vertexCount
// then reads 0 and IsDrawable fails on the uv count until the vertices are set again too.
void Mesh::SetUVs(std::vector<Vector2> uv)
{
    ++writes;
    NoteRenderChange();
    released = false;
    uvArray = std::move(uv);
    dirty |= kUV;
}

void Mesh::SetUV2s(std::vector<Vector2> uv)
{
    ++writes;
    NoteRenderChange();
    released = false;
    uv2Array = std::move(uv);
    dirty |= kUV2;
}

void Mesh::SetColors(std::vector<Color> c)
{
    ++writes;
    NoteRenderChange();
    released = false;
    colorArray = std::move(c);
    dirty |= kColors;
}

// Indices are stored unchecked, since the vertices they refer to may be set later; IsDrawable
// tests them. The bounds come from the vertices alone, so their counts do not move here.
void Mesh::SetTriangles(std::vector<int32_t> t)
{
    ++writes;
    NoteRenderChange();
    released = false;
    triangleArray = std::move(t);
    dirty |= kTriangles;
}

// The vectors keep their capacity for refilling, where ReleaseArrays gives the memory back. All
// attributes are marked dirty, so the device learns that they are now empty.
void Mesh::Clear()
{
    ++writes;
    NoteRenderChange();
    vertexArray.clear();
    uvArray.clear();
    uv2Array.clear();
    colorArray.clear();
    triangleArray.clear();
    localBounds = Bounds();
    // The bounds are reset without RecalculateBounds, so both counts are moved by hand; otherwise
    // caches of the bounds would keep the old box.
    ++boundsWrites;
    ++allBoundsWrites;
    dirty = kAll;
    released = false;
}

// Leaves the version, the dirty bits and the render count alone: what is drawn does not change
// when the CPU copy goes.
void Mesh::ReleaseArrays()
{
    // A second call would record the size of the emptied array and lose the true vertex count.
    if (released)
        return;
    releasedVertices = static_cast<int>(vertexArray.size());
    // Swapped out, so that the memory goes back at once.
    std::vector<Vector3>().swap(vertexArray);
    std::vector<Vector2>().swap(uvArray);
    std::vector<Vector2>().swap(uv2Array);
    std::vector<Color>().swap(colorArray);
    std::vector<int32_t>().swap(triangleArray);
    released = true;
}

void Mesh::RecalculateBounds()
{
    // With the vertices gone there is nothing to measure, so the bounds from before the release
    // are kept.
    if (released)
        return;
    ++boundsWrites;
    ++allBoundsWrites;
    if (vertexArray.empty()) {
        localBounds = Bounds();
        return;
    }
    // Seeded from the first vertex and not from zero, so the origin is not pulled in: vertices at
    // x = 2 and x = 5 give 2 to 5, not 0 to 5.
    Vector3 lo = vertexArray.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertexArray) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    localBounds = Bounds::FromMinMax(lo, hi);
}

// Checks the arrays against the vertex count and stops at the first disagreement; why is written
// only on failure. An empty or released mesh passes, as all its counts are 0.
bool Mesh::IsDrawable(std::string* why) const
{
    const size_t n = vertexArray.size();
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!uvArray.empty() && uvArray.size() != n)
        return fail("uv count differs from the vertex count");
    if (!uv2Array.empty() && uv2Array.size() != n)
        return fail("uv2 count differs from the vertex count");
    if (!colorArray.empty() && colorArray.size() != n)
        return fail("colour count differs from the vertex count");
    if (triangleArray.size() % 3 != 0)
        return fail("triangle index count is not a multiple of 3");
    // Valid indices run from 0 to n - 1: with 4 vertices, index 4 already fails.
    for (int32_t i : triangleArray)
        if (i < 0 || static_cast<size_t>(i) >= n)
            return fail("triangle index outside the vertices");
    return true;
}

std::shared_ptr<Mesh> Mesh::Copy() const
{
    auto m = std::make_shared<Mesh>(*this);
    // The copy has an id of its own under which no device holds anything yet, so every attribute
    // has to be uploaded, whatever the original had already sent.
    m->dirty = kAll;
    // Copying a released mesh gives empty arrays and a vertex count of 0, but the bounds are
    // carried over.
    m->released = false;
    m->releaseAfterUpload = false;
    return m;
}

// Appends the meshes in order, shifting each one's indices. An attribute is present in the result
// if at least one input has it, and inputs without it are padded with defaults so that the counts
// still agree.
std::shared_ptr<Mesh> Mesh::Combine(const std::vector<std::shared_ptr<Mesh>>& meshes)
{
    auto out = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> c;
    std::vector<int32_t> t;
    bool anyUv = false;
    bool anyUv2 = false;
    bool anyColor = false;
    // A pass of its own, because a mesh early in the list must already be padded if only a later
    // one carries the attribute.
    for (const auto& m : meshes) {
        if (m) {
            anyUv |= !m->uvArray.empty();
            anyUv2 |= !m->uv2Array.empty();
            anyColor |= !m->colorArray.empty();
        }
    }
    for (const auto& m : meshes) {
        if (!m)
            continue;
        // Taken before this mesh's vertices are appended: after a first mesh of 4 vertices, index
        // 0 of the second becomes 4.
        const int32_t base = static_cast<int32_t>(v.size());
        const size_t n = m->vertexArray.size();
        v.insert(v.end(), m->vertexArray.begin(), m->vertexArray.end());
        // v already includes this mesh, so resizing to v.size() pads exactly its share: 4 vertices
        // with uvs followed by 3 without grow uv from 4 to 7. A uv array of the wrong length is
        // replaced by zeros in the same way.
        if (anyUv) {
            if (m->uvArray.size() == n)
                uv.insert(uv.end(), m->uvArray.begin(), m->uvArray.end());
            else
                uv.resize(v.size(), Vector2(0.0f));
        }
        if (anyUv2) {
            if (m->uv2Array.size() == n)
                uv2.insert(uv2.end(), m->uv2Array.begin(), m->uv2Array.end());
            else
                uv2.resize(v.size(), Vector2(0.0f));
        }
        // Padding is white because a mesh without colours draws as white, so it looks the same
        // once combined.
        if (anyColor) {
            if (m->colorArray.size() == n)
                c.insert(c.end(), m->colorArray.begin(), m->colorArray.end());
            else
                c.resize(v.size(), Color::White());
        }
        for (int32_t i : m->triangleArray)
            t.push_back(base + i);
    }
    out->SetVertices(std::move(v));
    out->SetUVs(std::move(uv));
    out->SetUV2s(std::move(uv2));
    out->SetColors(std::move(c));
    out->SetTriangles(std::move(t));
    return out;
}

// --- Textures -------------------------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, Format format) : fmt(format)
{
    // Negative sizes become 0 before the multiplication; cast to size_t they would turn into a
    // huge allocation.
    w = std::max(0, width);
    h = std::max(0, height);
    pixelData.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 255});
    // Marks the whole picture as pending, so the first upload takes all of it.
    Written(0, 0, w, h);
}

Texture2D::Texture2D(int width, int height, Format format, std::vector<Color32> pixels) : fmt(format)
{
    w = std::max(0, width);
    h = std::max(0, height);
    if (pixels.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
        pixelData = std::move(pixels);
    } else {
        Log("Texture: the pixels do not match the texture's size");
        pixelData.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 255});
    }
    Written(0, 0, w, h);
}

void Texture2D::ReleasePixels()
{
    // Pixels are dropped only if the file can bring them back or the owner has said that nobody
    // reads them.
    if ((source.empty() && !releaseAfterUpload) || dropped)
        return;
    std::vector<Color32>().swap(pixelData);
    dropped = true;
}

// Const because plain reads need it too, hence the mutable members. Neither the version nor the
// pending box moves: the device's copy still holds, so nothing is uploaded again.
void Texture2D::Restore() const
{
    if (!dropped)
        return;
    dropped = false;
    const std::shared_ptr<Texture2D> again = source.empty() ? nullptr : LoadPng(source);
    // The file may have been replaced by one of another size. Pixel indexing relies on exactly w *
    // h entries, so a mismatch is not taken over.
    if (again && again->w == w && again->h == h)
        pixelData = std::move(again->pixelData);
    else
        // Written and released, or the file changed or went: what the device shows stays, the pixels read as black.
        pixelData.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 255});
}

void Texture2D::Writing()
{
    // Restore needs the path, so it runs before source is cleared. Once cleared, the texture no
    // longer counts as reloadable and the written pixels cannot be replaced by the file's.
    Restore();
    source.clear();
}

// Pixel writes only grow the pending box; this is what moves the version and the render count, so
// many writes cost one change.
void Texture2D::Apply()
{
    ++version;
    NoteRenderChange();
}

// Width or height may come out negative for a block wholly outside, which Region::empty also
// accepts. With w = 8, x = -2 and width 5 give x 0 and width 3; x = 10 and width 4 give width -2.
Texture2D::Region Texture2D::Clipped(int x, int y, int blockWidth, int blockHeight) const
{
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    return Region{x0, y0, std::min(w, x + blockWidth) - x0, std::min(h, y + blockHeight) - y0};
}

// Grows one box around all writes rather than keeping a list: 2x2 at (0, 0) and one pixel at (5,
// 5) give 6x6 at (0, 0).
void Texture2D::Written(int x, int y, int blockWidth, int blockHeight)
{
    const Region block = Clipped(x, y, blockWidth, blockHeight);
    if (block.empty())
        return;
    if (pending.empty()) {
        pending = block;
        return;
    }
    // The far edges are worked out first, as they need the old pending.x and pending.y, which are
    // overwritten below.
    const int px1 = std::max(pending.x + pending.width, block.x + block.width);
    const int py1 = std::max(pending.y + pending.height, block.y + block.height);
    pending.x = std::min(pending.x, block.x);
    pending.y = std::min(pending.y, block.y);
    pending.width = px1 - pending.x;
    pending.height = py1 - pending.y;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four bytes per pixel whatever the file holds, while channels
    // still reports the file's own count, which picks the format below.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log("Texture: cannot read " + path);
        return nullptr;
    }
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The file's first row is the top; ours is the bottom.
    for (int y = 0; y < height; ++y) {
        // With height 3, our row 0 reads the file's row 2 and our row 2 reads its row 0.
        const stbi_uc* row = data + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = row + static_cast<size_t>(x) * 4;
            px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    }
    stbi_image_free(data);
    auto tex =
        std::make_shared<Texture2D>(width, height, channels == 4 ? Format::RGBA32 : Format::RGB24, std::move(px));
    // Set only after construction; from here on the pixels may be dropped and read again.
    tex->source = path;
    return tex;
}

Color Texture2D::GetPixel(int x, int y) const
{
    // Also keeps the clamps below valid, as they need an upper bound of at least 0.
    if (w == 0 || h == 0)
        return Color::Clear();
    // Reads outside the picture give the nearest edge pixel, whereas SetPixel ignores them.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    Restore();
    return ToColor(pixelData[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
}

void Texture2D::SetPixel(int x, int y, Color c)
{
    // Returns before Writing, so a write that misses the picture neither reloads the pixels nor
    // cuts the tie to the file.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    Writing();
    Color32 p = ToColor32(c);
    if (fmt == Format::RGB24)
        p.a = 255;
    pixelData[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = p;
    Written(x, y, 1, 1);
}

namespace {

// With the overload below, lets WriteBlock serve both pixel types: colours are converted, bytes
// pass straight through.
Color32 AsBytes(Color c)
{
    return ToColor32(c);
}

Color32 AsBytes(Color32 c)
{
    return c;
}

} // namespace

template <typename Pixel>
void Texture2D::WriteBlock(int x, int y, int blockWidth, int blockHeight, const std::vector<Pixel>& pixels)
{
    // Checked against the unclipped block, since the rows are stepped by blockWidth. Extra entries
    // are allowed and ignored.
    if (blockWidth <= 0 || blockHeight <= 0 ||
        pixels.size() < static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Log("Texture: SetPixels block does not match its colours");
        return;
    }
    // As SetPixel for each pixel of the block, with the clipping and the bookkeeping done once: the mini maps write
    // a whole world's picture this way in the frame that builds it.
    const Region block = Clipped(x, y, blockWidth, blockHeight);
    if (block.empty())
        return;
    const int x0 = block.x;
    const int y0 = block.y;
    const int x1 = block.x + block.width;
    const int y1 = block.y + block.height;
    Writing();
    for (int py = y0; py < y1; ++py) {
        // Skips the rows and columns that were clipped away: a block at x = -2 has x0 = 0, so each
        // row starts at its third entry.
        const Pixel* from =
            pixels.data() + static_cast<size_t>(py - y) * static_cast<size_t>(blockWidth) + static_cast<size_t>(x0 - x);
        Color32* to = pixelData.data() + static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(x0);
        for (int px = x0; px < x1; ++px, ++from, ++to) {
            *to = AsBytes(*from);
            if (fmt == Format::RGB24)
                to->a = 255;
        }
    }
    Written(x0, y0, x1 - x0, y1 - y0);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors)
{
    WriteBlock(x, y, blockWidth, blockHeight, colors);
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels)
{
    WriteBlock(x, y, blockWidth, blockHeight, pixels);
}

void Texture2D::SetPixels(const std::vector<Color>& colors)
{
    SetPixels(0, 0, w, h, colors);
}

std::vector<Color> Texture2D::GetPixels() const
{
    // Must come before the size is read: a dropped picture has no entries and would give an empty
    // result.
    Restore();
    std::vector<Color> out;
    out.reserve(pixelData.size());
    for (const Color32& p : pixelData)
        out.push_back(ToColor(p));
    return out;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels)
{
    // The vector becomes the pixel store itself, so its size has to match exactly, unlike the
    // block form, which accepts a longer one.
    if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Log("Texture: SetPixels32 size does not match the texture");
        return;
    }
    // Every pixel is new: nothing of the file is wanted.
    dropped = false;
    source.clear();
    pixelData = std::move(pixels);
    Written(0, 0, w, h);
}

RenderTexture::RenderTexture(int width, int height, int depth, Format format) : depthBits(depth), fmt(format)
{
    // At least 1 in each direction, so unlike a Texture2D a render texture is never empty.
    w = std::max(1, width);
    h = std::max(1, height);
}

// --- Shaders and materials ------------------------------------------------------------------------------------------

namespace {

// A name's place in names is its id, and ids maps the other way. Both start with the two constants
// of Material and must grow together.
struct PropertyNames
{
    std::vector<std::string> names{"_MainTex", "_Color"}; // the order of kMainTex and kColor
    std::unordered_map<std::string, int> ids{{"_MainTex", Material::kMainTex}, {"_Color", Material::kColor}};
};

PropertyNames& Names()
{
    static PropertyNames* names = new PropertyNames(); // ids stay valid for every static material, whenever it goes
    return *names;
}

// Ids that came with the definition are thrown away and rebuilt in the order of the names, which
// keeps each list parallel to its names.
Shader WithIds(Shader s)
{
    s.textureIds.clear();
    s.colorIds.clear();
    s.floatIds.clear();
    for (const std::string& t : s.textures)
        s.textureIds.push_back(Material::PropertyId(t));
    for (const std::string& c : s.colors)
        s.colorIds.push_back(Material::PropertyId(c));
    for (const std::string& f : s.floats)
        s.floatIds.push_back(Material::PropertyId(f));
    return s;
}

// A deque, so that registering never moves a shader a material points to.
std::deque<Shader>& Shaders()
{
    // The values follow the field order of Shader, ending with the three id lists that WithIds
    // fills; a field inserted in the struct has to be inserted here too.
    static std::deque<Shader> shaders = {
        WithIds({"Unlit/Texture", {"_MainTex"}, {"_Color"}, {}, false, {}, {}, false, {}, {}, {}}),
        WithIds({"Unlit/Transparent", {"_MainTex"}, {"_Color"}, {}, true, {}, {}, false, {}, {}, {}}),
        WithIds({"Hidden/Blur", {"_MainTex"}, {}, {"_Radius"}, false, {}, {}, false, {}, {}, {}}),
    };
    return shaders;
}

// The pointer leads into the list and holds only until Slot next inserts into it.
template <class V> const V* Lookup(const std::vector<Material::Property<V>>& list, int id)
{
    for (const auto& p : list)
        if (p.id == id)
            return &p.value;
    return nullptr;
}

// Kept in id order, so that two materials with the same properties list them alike.
template <class V> V& Slot(std::vector<Material::Property<V>>& list, int id, V initial)
{
    // Finds the first entry whose id is not below the wanted one: with ids 0 and 5, id 3 goes in
    // between them. Inserting may move the other values, so earlier references into the list are
    // void.
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const auto& p, int key) { return p.id < key; });
    if (it == list.end() || it->id != id)
        it = list.insert(it, Material::Property<V>{id, initial});
    return it->value;
}

// Only a differing value counts as a change. Slot may just have added the entry with its default,
// and writing that same default notes nothing, as the getters already returned it for an unset
// property.
template <class V> void Write(V& slot, V value)
{
    if (!(slot == value)) {
        slot = std::move(value);
        NoteRenderChange();
    }
}

} // namespace

int Material::PropertyId(std::string_view name)
{
    PropertyNames& n = Names();
    std::string key(name);
    if (auto it = n.ids.find(key); it != n.ids.end())
        return it->second;
    // The id is the next free place in names: after ids 0 and 1, the first new name gets 2. Ids
    // are never given back.
    const int id = static_cast<int>(n.names.size());
    n.names.push_back(key);
    n.ids.emplace(std::move(key), id);
    return id;
}

// An unknown id gives an empty string. The reference points into the name table, which may move
// when a new name is interned, so copy it to keep it.
const std::string& Material::PropertyName(int id)
{
    static const std::string none;
    const PropertyNames& n = Names();
    return id >= 0 && static_cast<size_t>(id) < n.names.size() ? n.names[static_cast<size_t>(id)] : none;
}

const Shader* Shader::Find(const std::string& name)
{
    for (const Shader& s : Shaders())
        if (s.name == name)
            return &s;
    return nullptr;
}

const Shader* Shader::Register(Shader definition)
{
    Shader shader = WithIds(std::move(definition));
    if (shader.name.empty()) {
        Log("Shader: a shader needs a name; not registered");
        return nullptr;
    }
    if (const Shader* known = Find(shader.name)) {
        // The comparison leaves out the ids, so a repeated definition matches by content and the
        // caller gets the shader already in use.
        if (*known == shader)
            return known;
        Log("Shader " + shader.name + ": already registered with another definition; kept the first");
        return nullptr;
    }
    return &Shaders().emplace_back(std::move(shader));
}

std::vector<const Shader*> Shader::All()
{
    std::vector<const Shader*> all;
    for (const Shader& s : Shaders())
        all.push_back(&s);
    return all;
}

// shaderDef starts as null so that SetShader has a defined value to compare with; it is set when
// the constructor returns.
Material::Material(const std::string& shaderName) : shaderDef(nullptr)
{
    SetShader(shaderName);
}

void Material::SetShader(const std::string& shaderName)
{
    const Shader* found = Shader::Find(shaderName);
    if (!found) {
        Log("Material: unknown shader " + shaderName + ", using Unlit/Texture");
        // One of the built-in shaders, so this lookup succeeds and shaderDef is never left null.
        found = Shader::Find("Unlit/Texture");
    }
    // Values already set stay in their lists when the shader changes, even those the new shader
    // does not read.
    if (found != shaderDef) {
        shaderDef = found;
        NoteRenderChange();
    }
}

bool Material::Known(const std::vector<int>& ids, int property) const
{
    if (std::find(ids.begin(), ids.end(), property) != ids.end())
        return true;
    LogOnce("Material: shader " + shaderDef->name + " has no property " + PropertyName(property));
    return false;
}

// Creates the slot on first use with no texture, offset 0 and scale 1, so the three texture
// setters can be called in any order. Null when the shader lacks the property.
TextureSlot* Material::TextureFor(int property)
{
    return Known(shaderDef->textureIds, property) ? &Slot(textureProps, property, TextureSlot()) : nullptr;
}

void Material::SetTexture(int property, std::shared_ptr<Texture> texture)
{
    if (TextureSlot* slot = TextureFor(property))
        Write(slot->texture, std::move(texture));
}

// Like the getters, looks only at what was set and does not ask the shader, so an unknown property
// is not logged here.
const TextureSlot* Material::textureSlot(int property) const
{
    return Lookup(textureProps, property);
}

std::shared_ptr<Texture> Material::GetTexture(int property) const
{
    const TextureSlot* slot = Lookup(textureProps, property);
    return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(int property, Vector2 offset)
{
    if (TextureSlot* slot = TextureFor(property))
        Write(slot->offset, offset);
}

Vector2 Material::GetTextureOffset(int property) const
{
    const TextureSlot* slot = Lookup(textureProps, property);
    return slot ? slot->offset : Vector2(0.0f);
}

void Material::SetTextureScale(int property, Vector2 scale)
{
    if (TextureSlot* slot = TextureFor(property))
        Write(slot->scale, scale);
}

Vector2 Material::GetTextureScale(int property) const
{
    const TextureSlot* slot = Lookup(textureProps, property);
    // An unset scale reads as 1, matching a new TextureSlot; 0 would collapse the texture to a
    // single point.
    return slot ? slot->scale : Vector2(1.0f);
}

void Material::SetColor(int property, Color c)
{
    if (Known(shaderDef->colorIds, property))
        Write(Slot(colorProps, property, Color::White()), c);
}

Color Material::GetColor(int property) const
{
    const Color* c = Lookup(colorProps, property);
    return c ? *c : Color::White();
}

void Material::SetFloat(int property, float v)
{
    if (Known(shaderDef->floatIds, property))
        Write(Slot(floatProps, property, 0.0f), v);
}

float Material::GetFloat(int property) const
{
    const float* f = Lookup(floatProps, property);
    return f ? *f : 0.0f;
}

// Asks what the shader reads, not what was set: true for a property that still has its default.
bool Material::HasProperty(int property) const
{
    auto has = [&](const std::vector<int>& l) { return std::find(l.begin(), l.end(), property) != l.end(); };
    return has(shaderDef->textureIds) || has(shaderDef->colorIds) || has(shaderDef->floatIds);
}

// The copy has its own id and its own property lists, but the textures in them are shared, so a
// write to one shows in both materials.
std::shared_ptr<Material> Material::Copy() const
{
    return std::make_shared<Material>(*this);
}

} // namespace platform
