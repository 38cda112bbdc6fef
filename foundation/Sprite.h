#pragma once

// One square quad showing one cell of a texture atlas of cols x rows equal frames. A frame change rewrites only the
// four texture coordinates, so flip-book animations are cheap.

#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Animator.h"
#include "platform/Renderers.h"

namespace foundation {

using platform::Color;

// Sprite-frame tracks of an animator's clips set its frame.
class Sprite final : public AObject, public platform::SpriteFrameTarget
{
    PLATFORM_COMPONENT(Sprite)
public:
    struct FrameMap
    {
        int32_t cols = 2;
        int32_t rows = 2;
    };

    float size = 0.0f;
    int32_t frame = 0;
    FrameMap frames;
    Color color = Color::White();

    Sprite() = default;
    // A copy builds its own mesh: it never edits the original's.
    Sprite(const Sprite& other);

    std::shared_ptr<platform::Material> material();
    void SetMaterial(std::shared_ptr<platform::Material> value);
    virtual bool visible();
    virtual void SetVisible(bool value);

    void SetFrame(int32_t value) override;
    void SetSize(float value);
    void SetColor(Color value);
    void ResetColor() { SetColor(Color::White()); }

    // A new copy of this sprite's node (not pooled) under parent.
    Sprite* Instantiate(platform::Node* parent);
    // A new node "Sprite" under parent; size is stored only and reaches the mesh with the next SetSize.
    static Sprite* Create(platform::Node* parent, float size);

    const std::shared_ptr<platform::Mesh>& builtMesh() const { return mesh; }

protected:
    void OnEnable() override;

private:
    platform::Renderer* spriteRenderer();
    void GenerateMesh(Vector3 point);
    std::vector<Vector3> GetVertices(Vector3 point) const;
    static std::vector<platform::Vector2> GetUVs(int32_t frame, int32_t cols, int32_t rows);
    const std::vector<Color>& GetColors(Color value, size_t count);

    std::shared_ptr<platform::Mesh> mesh;
    std::vector<Color> colors;
    platform::Ref<platform::Renderer> spriteRendererReference;
};

} // namespace foundation
