#pragma once

// Render data: meshes, textures, render textures, shaders and materials. These are shared assets (std::shared_ptr):
// a holder releases its reference when it is destroyed, and the GPU copy goes with the last one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"

namespace platform {

// Moves on with every change a picture can show: mesh writes, applied textures, material and renderer changes, nodes
// that move, change layer or come and go. The frame loop compares it between frames to leave unchanged frames undrawn.
uint64_t RenderVersion();
void NoteRenderChange();

// A plain field whose writes count as a render change (writing the value it already has does not).
template <class T> class RenderField
{
public:
    RenderField(T v = T()) : value(v) {}
    RenderField(const RenderField&) = default;
    RenderField& operator=(const RenderField& other) { return *this = other.value; }
    RenderField& operator=(T v)
    {
        if (!(value == v)) {
            value = v;
            NoteRenderChange();
        }
        return *this;
    }
    operator T() const { return value; }

private:
    T value;
};

// Every asset has a process-unique id, so devices can key their GPU copies by it.
class RenderAsset
{
public:
    RenderAsset();
    RenderAsset(const RenderAsset&);
    RenderAsset& operator=(const RenderAsset&) = delete;
    virtual ~RenderAsset();
    uint64_t assetId() const { return id; }
    std::string name;

    // Called with the id of every asset as it goes, so that a device can free its GPU copy at once.
    static void SetReleaseHook(void (*hook)(uint64_t assetId));

private:
    uint64_t id;
};

// Mesh arrays may be written one at a time in any order; a mesh whose arrays disagree (an index past the vertices,
// an attribute whose count is neither the vertex count nor 0) is simply not drawn, with one log line.
class Mesh final : public RenderAsset
{
public:
    // No normals: nothing the game draws is lit.
    enum Attribute : uint32_t
    {
        kVertices = 1,
        kUV = 2,
        kUV2 = 4,
        kColors = 8,
        kTriangles = 16,
        kAll = 31
    };

    void SetVertices(std::vector<Vector3> v);
    void SetUVs(std::vector<Vector2> uv);
    void SetUV2s(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    void SetTriangles(std::vector<int32_t> t);
    // Copies, as the arrays are read.
    std::vector<Vector3> vertices() const { return vertexArray; }
    std::vector<Vector2> uv() const { return uvArray; }
    std::vector<Vector2> uv2() const { return uv2Array; }
    // Empty when no colours were set (they draw as white).
    std::vector<Color> colors() const { return colorArray; }
    std::vector<int32_t> triangles() const { return triangleArray; }
    const std::vector<Vector3>& vertexData() const { return vertexArray; }
    const std::vector<Vector2>& uvData() const { return uvArray; }
    const std::vector<Vector2>& uv2Data() const { return uv2Array; }
    const std::vector<Color>& colorData() const { return colorArray; }
    const std::vector<int32_t>& triangleData() const { return triangleArray; }
    // Kept after the arrays are released.
    int vertexCount() const { return released ? releasedVertices : static_cast<int>(vertexArray.size()); }

    void Clear();
    void RecalculateBounds();
    const Bounds& bounds() const { return localBounds; }

    // Whether the arrays agree; the reason when they do not.
    bool IsDrawable(std::string* why = nullptr) const;
    // Attributes changed since the device last took them; the device clears what it uploaded.
    uint32_t dirtyMask() const { return dirty; }
    void ClearDirty(uint32_t mask) { dirty &= ~mask; }
    // Moves on with every write, so caches of the bounds can tell they changed.
    uint64_t version() const { return writes; }
    // Moves on with every write that may move the bounds, and the count of those over every mesh, so that a cache of
    // many meshes' bounds need look at none of them while the count stands.
    uint64_t boundsVersion() const { return boundsWrites; }
    static uint64_t boundsWritesOfAll() { return allBoundsWrites; }

    // A mesh nothing reads back once the device has its copy: the device releases the arrays after uploading them,
    // keeping the vertex count and the bounds. For meshes made to be drawn and made again rather than edited.
    void SetReleasedAfterUpload(bool value) { releaseAfterUpload = value; }
    bool releasedAfterUpload() const { return releaseAfterUpload; }
    // Drops the arrays (the device calls it); a write afterwards starts the mesh afresh.
    void ReleaseArrays();
    bool arraysReleased() const { return released; }

    std::shared_ptr<Mesh> Copy() const;
    // One mesh with one sub-mesh from all inputs (identity transforms); an empty input gives an empty mesh.
    static std::shared_ptr<Mesh> Combine(const std::vector<std::shared_ptr<Mesh>>& meshes);

private:
    std::vector<Vector3> vertexArray;
    std::vector<Vector2> uvArray;
    std::vector<Vector2> uv2Array;
    std::vector<Color> colorArray;
    std::vector<int32_t> triangleArray;
    Bounds localBounds;
    uint32_t dirty = kAll;
    uint64_t writes = 0;
    uint64_t boundsWrites = 0;
    static inline uint64_t allBoundsWrites = 0;
    bool releaseAfterUpload = false;
    bool released = false;
    int releasedVertices = 0;
};

class Texture : public RenderAsset
{
public:
    enum class Filter
    {
        Point,
        Bilinear
    };
    enum class Wrap
    {
        Clamp,
        Repeat
    };

    int width() const { return w; }
    int height() const { return h; }
    RenderField<Filter> filterMode = Filter::Bilinear;
    RenderField<Wrap> wrapMode = Wrap::Clamp;

protected:
    int w = 0;
    int h = 0;
};

// A 2-D texture with a CPU copy of its pixels. Row 0 is the bottom row; uv (0, 0) is the bottom-left corner.
class Texture2D final : public Texture
{
public:
    enum class Format
    {
        RGB24,
        RGBA32
    };

    Texture2D(int width, int height, Format format = Format::RGBA32);
    // A picture of these pixels, row 0 the bottom, taken without a black one made first; a count that does not
    // match the size leaves it black, as SetPixels32 does.
    Texture2D(int width, int height, Format format, std::vector<Color32> pixels);
    // A PNG from disk, flipped so that row 0 is the bottom; nullptr (and one log line) when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);

    Format format() const { return fmt; }
    // A picture read from a file and not written since: the device may drop the pixels once it has its copy, and
    // whatever reads them later reads the file again.
    bool reloadable() const { return !source.empty(); }
    // A picture the game writes once and nothing reads back: the device drops its pixels once it has its copy, as it
    // does a file's. A read afterwards reads black; a write starts from black, and the device shows what it wrote
    // over what it had.
    void SetReleasedAfterUpload(bool value) { releaseAfterUpload = value; }
    bool releasedAfterUpload() const { return releaseAfterUpload; }
    void ReleasePixels();
    bool pixelsReleased() const { return dropped; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Row-major block starting at (x, y), row 0 of the block at the bottom.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& pixels32() const
    {
        Restore();
        return pixelData;
    }
    void SetPixels32(std::vector<Color32> pixels);
    // As SetPixels, already in bytes: a block written many times is converted once.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels);
    // One upload after many writes.
    void Apply();
    uint64_t appliedVersion() const { return version; }

    // The box around every pixel written since the device last took it, so that it uploads only that.
    struct Region
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        friend bool operator==(const Region&, const Region&) = default;
    };
    const Region& pendingRegion() const { return pending; }
    void ClearPendingRegion() { pending = Region(); }

private:
    // The part of a block that lies inside the picture; empty when none does.
    Region Clipped(int x, int y, int blockWidth, int blockHeight) const;
    void Written(int x, int y, int blockWidth, int blockHeight);
    // Reads the file again when the pixels were dropped; a write also makes the picture the texture's own.
    void Restore() const;
    void Writing();
    template <typename Pixel>
    void WriteBlock(int x, int y, int blockWidth, int blockHeight, const std::vector<Pixel>& pixels);
    Format fmt;
    mutable std::vector<Color32> pixelData;
    std::string source;
    mutable bool dropped = false;
    bool releaseAfterUpload = false;
    uint64_t version = 1;
    Region pending;
};

class RenderTexture final : public Texture
{
public:
    enum class Format
    {
        ARGB32,
        RGB565,
        Default
    };

    RenderTexture(int width, int height, int depthBits = 16, Format format = Format::Default);
    int depth() const { return depthBits; }
    Format format() const { return fmt; }
    // Drops the pixels; a later use creates them again, empty.
    void Release()
    {
        released = true;
        ++releaseCount;
        NoteRenderChange();
    }
    bool isReleased() const { return released; }
    int releases() const { return releaseCount; }
    // Counts renders into it (headless keeps no pixels).
    int renderCount = 0;
    void DiscardContents()
    {
        ++discards;
        NoteRenderChange();
    }
    int discards = 0;

private:
    int depthBits;
    Format fmt;
    bool released = false;
    int releaseCount = 0;
};

// A shader known by name, with the properties it reads. The engine's own ("Unlit/Texture", "Unlit/Transparent",
// which particles draw with too, and "Hidden/Blur") are always there; the game registers the rest at start-up.
struct Shader
{
    std::string name;
    std::vector<std::string> textures; // e.g. "_MainTex"
    std::vector<std::string> colors;   // e.g. "_Color"
    std::vector<std::string> floats;
    bool transparent = false;
    // Textures that read as transparent when a material leaves them unset (layers laid over the main texture); the
    // others read as white.
    std::vector<std::string> overlays;
    // For the windowed renderer: the GLSL 330 fragment stage after a head that declares the inputs vUv0, vUv1 and
    // vColor (vertex colour times material colour), the output fragColor, _MainTex, _MainTex_ST and MainUv(). Each
    // further texture P needs "uniform sampler2D P;" and "uniform vec4 P_ST;" (scale.xy, offset.xy), each float F
    // "uniform float F;". Empty for the engine's own, whose sources the renderer holds.
    std::string fragment;
    // vColor is not blended across a face: each triangle takes its last corner's, so meshes whose faces are flat
    // colours can share corners between faces of different colours.
    bool flatColors = false;
    // The property ids of those names, parallel to them (Material::PropertyId); filled in when registered.
    std::vector<int> textureIds;
    std::vector<int> colorIds;
    std::vector<int> floatIds;

    // The definition: the ids follow from the names.
    bool operator==(const Shader& other) const
    {
        return name == other.name && textures == other.textures && colors == other.colors && floats == other.floats &&
               transparent == other.transparent && overlays == other.overlays && fragment == other.fragment &&
               flatColors == other.flatColors;
    }

    // nullptr for an unknown name. A found shader stays at its address for the whole run.
    static const Shader* Find(const std::string& name);
    // Makes a shader known. Registering a name again with the same definition changes nothing (so every start-up
    // path and test may register); a different definition under a known name is refused, with a log line, and
    // returns nullptr.
    static const Shader* Register(Shader shader);
    // Every known shader, the engine's first, then in the order registered.
    static std::vector<const Shader*> All();
};

struct TextureSlot
{
    std::shared_ptr<Texture> texture;
    Vector2 offset{0.0f};
    Vector2 scale{1.0f};
};

// A shader plus its properties. A property the shader does not read is ignored and logged once.
//
// Properties are known by small integer ids, interned once per name for the whole run (PropertyId), so drawing never
// compares names; the setters and getters that take a name intern it first and are there for convenience.
class Material final : public RenderAsset
{
public:
    static int PropertyId(std::string_view name);
    static const std::string& PropertyName(int id);
    // Interned first, so they are constants.
    static constexpr int kMainTex = 0;
    static constexpr int kColor = 1;

    explicit Material(const std::string& shaderName = "Unlit/Texture");
    const Shader& shader() const { return *shaderDef; }
    void SetShader(const std::string& shaderName);

    void SetTexture(int property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(int property) const;
    void SetTextureOffset(int property, Vector2 offset);
    Vector2 GetTextureOffset(int property) const;
    void SetTextureScale(int property, Vector2 scale);
    Vector2 GetTextureScale(int property) const;
    void SetColor(int property, Color c);
    Color GetColor(int property) const;
    void SetFloat(int property, float v);
    float GetFloat(int property) const;
    bool HasProperty(int property) const;

    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture)
    {
        SetTexture(PropertyId(property), std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(std::string_view property) const { return GetTexture(PropertyId(property)); }
    void SetTextureOffset(std::string_view property, Vector2 offset) { SetTextureOffset(PropertyId(property), offset); }
    Vector2 GetTextureOffset(std::string_view property) const { return GetTextureOffset(PropertyId(property)); }
    void SetTextureScale(std::string_view property, Vector2 scale) { SetTextureScale(PropertyId(property), scale); }
    Vector2 GetTextureScale(std::string_view property) const { return GetTextureScale(PropertyId(property)); }
    void SetColor(std::string_view property, Color c) { SetColor(PropertyId(property), c); }
    Color GetColor(std::string_view property) const { return GetColor(PropertyId(property)); }
    void SetFloat(std::string_view property, float v) { SetFloat(PropertyId(property), v); }
    float GetFloat(std::string_view property) const { return GetFloat(PropertyId(property)); }
    bool HasProperty(std::string_view property) const { return HasProperty(PropertyId(property)); }

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(kMainTex, o); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale(kMainTex, s); }
    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }

    RenderField<bool> cullBackFaces = false; // mirrored meshes and reversed windings must still draw
    RenderField<int> renderQueue = 0;        // within a pass, lower first

    template <class V> struct Property
    {
        int id;
        V value;
    };
    // What was set, in ascending id order.
    const std::vector<Property<TextureSlot>>& textures() const { return textureProps; }
    // The set texture property of that id; nullptr when it was never set.
    const TextureSlot* textureSlot(int property) const;
    const std::vector<Property<Color>>& colors() const { return colorProps; }
    const std::vector<Property<float>>& floats() const { return floatProps; }
    std::shared_ptr<Material> Copy() const;

private:
    bool Known(const std::vector<int>& ids, int property) const;
    TextureSlot* TextureFor(int property);
    const Shader* shaderDef;
    std::vector<Property<TextureSlot>> textureProps;
    std::vector<Property<Color>> colorProps;
    std::vector<Property<float>> floatProps;
};

} // namespace platform
