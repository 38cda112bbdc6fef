#pragma once

// The OpenGL 3.3 core renderer. Screen cameras draw into an off-screen picture (multisampled when the quality level
// asks for it) that Present copies to the window; render textures are framebuffers of their own. GPU copies of
// meshes and textures are made on first use, refreshed when their data changes (a CPU-written texture only in the box
// written since) and freed with the asset. A camera's clip rectangle and a renderer's are scissor boxes.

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

    // Copies the last frame to the window's framebuffer of that size.
    void Present(int width, int height);
    // The last frame as the screen cameras drew it.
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
