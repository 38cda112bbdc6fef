#pragma once

// The OpenGL 3.3 core renderer. Screen cameras draw straight into the window's back buffer whenever nothing needs
// the frame as a picture of the renderer's own; otherwise (multisampling, a window of another size or without the
// picture's formats, SetDrawOffScreen) into an off-screen picture that Present copies to the window. Render textures
// are framebuffers of their own. GPU copies of meshes and textures are made on first use, refreshed when their data
// changes (a CPU-written texture only in the box written since) and freed with the asset. A camera's clip rectangle
// and a renderer's are scissor boxes.

#include <cstdint>
#include <memory>

#include "platform/Devices.h"
#include "platform/Image.h"

namespace platform {

class DrawList;
class RenderTexture;

class GlRenderer final : public RenderDevice
{
public:
    // Needs a current OpenGL 3.3 core context and a lookup of its entry points; nullptr (with one log line) when the
    // context lacks something or a shader does not build.
    static std::unique_ptr<GlRenderer> Create(void* (*lookup)(const char* name));
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderCamera(Camera& camera) override;
    void EndFrame() override;
    bool drawsOnlySeen() const override { return true; }

    // The window's drawable size, told before each frame: a frame goes straight into the window only while it is
    // the screen's size. 0 x 0 (before it is told): every frame goes through the off-screen picture.
    void SetWindowSize(int width, int height);
    // Every frame through the off-screen picture, so that the last one can be read back after it was shown, and
    // shown again (a screenshot taken at the end of a run; comparing both ways). Off by default.
    void SetDrawOffScreen(bool on);
    // Whether the last frame went straight into the window's back buffer.
    bool drewToWindow() const;
    // Whether the last frame is held in the off-screen picture, so that Present can show it again after a swap.
    bool keepsLastFrame() const;
    // Puts the last frame into the window's framebuffer of that size: a frame drawn off screen is copied there (scaled
    // when the sizes differ), one drawn straight into it is there already.
    void Present(int width, int height);
    // The last frame as the screen cameras drew it: from the window's back buffer when it went straight there (read
    // it before the swap, which leaves that buffer undefined), else from the off-screen picture.
    Image ReadScreen();
    // What the texture holds now; empty before anything rendered into it.
    Image ReadTexture(const RenderTexture& texture);
    // Waits until the GPU has finished (benchmarks).
    void Finish();
    // A renderer that rasterises on the CPU draws the screen without multisampling, which would triple its work.
    bool software() const;

    struct FrameStats
    {
        int cameras = 0;
        int batches = 0;
        int instances = 0;
        int culled = 0;
        int64_t vertices = 0;       // submitted: each drawn mesh's vertex count times its instances
        int64_t texelsUploaded = 0; // of CPU-written textures
        double overdraw = -1.0;     // fragments written per screen pixel in a counted frame, else -1
    };
    // Debug counting of what frames shade, off by default. While on, the screen cameras draw into a picture of their
    // own, never shown (the screen keeps the last frame drawn while off), and each frame's end reads back how many
    // fragments passed the depth test there, per pixel, into FrameStats::overdraw. Cameras with a target texture draw
    // and are left uncounted as ever. When unchanged frames are skipped, the engine takes a counted frame for drawn.
    void SetCountOverdraw(bool on);

    // Totals of the last finished frame.
    const FrameStats& lastFrame() const;
    // The bytes of texels the device holds for the game's 2-D textures, four a texel and one for a picture it keeps as
    // its alpha alone (benchmarks).
    int64_t textureBytes() const;
    // What the last rendered camera drew.
    const DrawList& lastDrawList() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace platform
