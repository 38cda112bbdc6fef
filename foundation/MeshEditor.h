#pragma once

// Editors that own the plane mesh on their node's mesh holder and keep it in step with a few stored values. A mesh is
// built only when the holder has none (and afresh each time the editor is enabled); every later change of size,
// texture rectangle, border, colour or alpha rewrites only the affected attribute of the existing mesh. A mesh the
// holder shares (a clone's, until it builds its own, or an asset) becomes the holder's own copy before the first
// write, so no other holder sees the change.
//
// Texture rectangles are (x, y, width, height) in the unit square measured from the texture's top-left corner; the
// editors write v = 1 - y.

#include <memory>
#include <vector>

#include "foundation/MeshBuilder.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace foundation {

using platform::Color;

class MeshEditor : public platform::Component
{
public:
    float alphaSource = 1.0f;
    Color colorSource = Color::White();

    virtual Rect uv() const { return uvValue; }
    virtual void SetUV(Rect value) { uvValue = value; }
    virtual Vector2 size() const { return sizeValue; }
    virtual void SetSize(Vector2 value) { sizeValue = value; }
    virtual Color color() const { return colorSource; }
    // Rewrites the vertices only when the colour really changed, so views may set it every frame.
    virtual void SetColor(Color value);
    virtual float alpha() const { return alphaSource; }
    virtual void SetAlpha(float value);

protected:
    void OnEnable() override;

    platform::MeshFilter* meshFilter();
    // Builds the mesh first when the holder has none.
    std::shared_ptr<platform::Mesh> sharedMesh();
    // Gives the holder a mesh of its own (or none).
    void SetSharedMesh(std::shared_ptr<platform::Mesh> mesh);
    // The holder's own mesh without building one.
    std::shared_ptr<platform::Mesh> currentMesh();

    virtual void UpdateAlpha(float value);
    virtual void UpdateColor(Color value);
    virtual void RebuildMesh() {}

private:
    platform::Ref<platform::MeshFilter> meshFilterPointer;
    Rect uvValue{};
    Vector2 sizeValue{0.0f};
};

// A textured quad.
class PlaneEditor final : public MeshEditor
{
    PLATFORM_COMPONENT(PlaneEditor)
public:
    Vector2 sizeSource{64.0f, 64.0f};
    Rect uvSource{0.0f, 0.0f, 1.0f, 1.0f};

    Rect uv() const override { return uvSource; }
    void SetUV(Rect value) override { UpdateUV(value); }
    Vector2 size() const override { return sizeSource; }
    void SetSize(Vector2 value) override { UpdateSize(value); }

    // Attaches an editor whose values reach the mesh at its next build or through the setters.
    static PlaneEditor* Init(platform::Node* node, Vector2 size, Rect uv);

protected:
    void RebuildMesh() override;

private:
    void UpdateUV(Rect r);
    void UpdateSize(Vector2 s);
};

// A nine-slice panel whose corners keep their size while the panel grows.
class PlaneNineEditor final : public MeshEditor
{
    PLATFORM_COMPONENT(PlaneNineEditor)
    static constexpr float DEFAULT_RATE = 1.0f / 3.0f;

public:
    Vector2 sizeSource{64.0f, 64.0f};
    // x: left and right, y: bottom and top.
    Vector2 borderSource{16.0f, 16.0f};
    // The border's share of the texture rectangle's width (x) and height (y).
    Vector2 borderUVRateSource{DEFAULT_RATE, DEFAULT_RATE};
    Rect uvSource{0.0f, 0.0f, 1.0f, 1.0f};

    Rect uv() const override { return uvSource; }
    void SetUV(Rect value) override { UpdateUV(value); }
    Vector2 size() const override { return sizeSource; }
    void SetSize(Vector2 value) override { UpdateSize(value); }
    Vector2 border() const { return borderSource; }
    void SetBorder(Vector2 value) { UpdateBorder(value); }
    Vector2 borderUVRate() const { return borderUVRateSource; }
    void SetBorderUVRate(Vector2 value);

protected:
    void RebuildMesh() override;

private:
    void UpdateSize(Vector2 s);
    void UpdateBorder(Vector2 b);
    void UpdateUV(Rect r);
};

// A three-slice bar, horizontal or vertical, whose end pieces keep their length.
class PlaneThreeEditor final : public MeshEditor
{
    PLATFORM_COMPONENT(PlaneThreeEditor)
    static constexpr float DEFAULT_RATE = 1.0f / 3.0f;

public:
    Vector2 sizeSource{64.0f, 64.0f};
    float borderSource = 16.0f;
    // Spelled so: the name the scene data uses.
    bool verticalSorce = false;
    float borderUVRateSource = DEFAULT_RATE;
    Rect uvSource{0.0f, 0.0f, 1.0f, 1.0f};

    Rect uv() const override { return uvSource; }
    void SetUV(Rect value) override { UpdateUV(value); }
    Vector2 size() const override { return sizeSource; }
    void SetSize(Vector2 value) override { UpdateSize(value); }
    float border() const { return borderSource; }
    void SetBorder(float value);
    float borderUVRate() const { return borderUVRateSource; }
    void SetBorderUVRate(float value);
    bool vertical() const { return verticalSorce; }
    // Always builds a new mesh, also for the current value: the two arrangements have different triangle tables.
    void SetVertical(bool value);

protected:
    void RebuildMesh() override;

private:
    void UpdateSize(Vector2 s);
    void UpdateUV(Rect r);
    void ForceRebuildMesh();
};

// A quad that can be cut to a fraction of its width, anchored at its left edge: the fill of a progress bar.
class MutablePlaneEditor final : public MeshEditor
{
    PLATFORM_COMPONENT(MutablePlaneEditor)
public:
    enum class UVAnchor : int32_t
    {
        Left = 0,
        Right = 1
    };
    // Spelled so: the name the scene data uses.
    enum class Direction : int32_t
    {
        Rigth = 0,
        Down = 1,
        Left = 2,
        Up = 3
    };

    Rect uvSource{0.0f, 0.0f, 1.0f, 1.0f};
    Vector2 sizeSource{64.0f, 64.0f};
    float ratio = 0.0f;
    UVAnchor uvAnchor = UVAnchor::Left;
    // Kept with the scene data; nothing reads it.
    Direction direction = Direction::Rigth;

    Rect uv() const override { return uvSource; }
    // Shows the full rectangle until the next Cut.
    void SetUV(Rect value) override;
    Vector2 size() const override { return sizeSource; }
    // Shows the full size until the next Cut.
    void SetSize(Vector2 value) override;
    void Cut(float value);

protected:
    void RebuildMesh() override;

private:
    void UpdateUV(Rect r);
    void UpdateSize(Vector2 s);

    // Kept so that a bar changing every frame does not fetch copies from the mesh each time.
    std::vector<Vector2> uvs;
    std::vector<Vector3> vertices;
};

} // namespace foundation
