#pragma once

// A ring of segments built once when the bar is created; progress only recolours it, filling clockwise from the top.

#include <cstdint>

#include "platform/Renderers.h"
#include "ui/ProgressBar.h"

namespace ui {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

class DynamicCircleBar : public ProgressBar
{
    PLATFORM_COMPONENT(DynamicCircleBar)
public:
    // Its enabled flag is the bar's visibility.
    platform::Ref<platform::Renderer> barRenderer;
    float radius = 1.0f;
    // The inner radius is radius - height.
    float height = 0.1f;
    int32_t segments = 16;
    Color firstColor = Color::White();
    Color secondColor = Color::Black();
    // The segments spread over this many degrees; the ring is closed whatever it is, so author 360.
    float arcAngle = 360.0f;

    bool isVisible() const override;
    void SetVisible(bool value) override;
    void SetProgress(float progress) override;
    // Fewer than one segment builds no mesh, and progress then does nothing.
    void RebuildMesh();
    platform::MeshFilter* meshFilter();

protected:
    void Awake() override { RebuildMesh(); }

private:
    platform::Ref<platform::MeshFilter> meshFilterPointer;
};

} // namespace ui
