#pragma once

// A horizontal strip of segments built once when the bar is created; progress only recolours its columns, the used-up
// part growing from the left end. It never reports itself visible and ignores SetVisible.

#include <cstdint>
#include <memory>

#include "platform/Renderers.h"
#include "ui/ProgressBar.h"

namespace ui {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

class DynamicLinearBar : public ProgressBar
{
    PLATFORM_COMPONENT(DynamicLinearBar)
public:
    // borderSize and borderColor are kept with the scene data for CreateBorderMesh, which nothing calls.
    Vector2 borderSize{1.1f, 0.6f};
    Vector2 barSize{1.0f, 0.5f};
    int32_t segments = 8;
    Color borderColor = Color::Black();
    // The remaining part, and the used-up part.
    Color firstColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color secondColor{1.0f, 0.0f, 0.0f, 1.0f};

    void SetProgress(float progress) override;
    // Fewer than one segment builds no mesh, and progress then does nothing.
    void RebuildMesh();
    // 2 * segments + 2 vertices, a top and bottom pair at each segment edge; the texture's u alternates 0, 1, 0 ...
    // so every second segment shows it mirrored. Nullptr for fewer than one segment.
    std::shared_ptr<platform::Mesh> CreateBarMesh(Vector2 size, Vector3 center, Color color) const;
    static std::shared_ptr<platform::Mesh> CreateBorderMesh(Vector2 size, Vector3 center, Color color);
    platform::MeshFilter* meshFilter();

protected:
    void Awake() override { RebuildMesh(); }

private:
    platform::Ref<platform::MeshFilter> meshFilterPointer;
};

} // namespace ui
