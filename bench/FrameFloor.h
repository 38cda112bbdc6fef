#pragma once

// The floor of a screen: the cheapest frame that shows it, one opaque full-screen textured quad (a picture of the
// screen as its last frame drew it, texel for pixel) with the screen's interface cameras drawn over it as the game
// draws them. A benchmark measures it between the frames it compares with it, in the same window, so that both see
// the same machine. The floor is drawn straight through the renderer without stepping the engine, so the game's state
// does not see it (only its time: the next frame steps the real time the floor took), and the window shows the
// floor until the next frame drawn. It is drawn the way the game's frames are (straight into the window where the
// renderer can); a benchmark may also draw the quad alone through the renderer's off-screen picture and its copy to
// the window, the way every frame went before frames went straight to the window.
//
// It also counts what the screen shades (GlRenderer::SetCountOverdraw): the last frame's screen cameras drawn again
// into the counting picture, and the floor's.

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "ui/UIElement.h"

namespace bench {

class FrameFloor
{
public:
    // offScreenFrames: the benchmark draws the game's frames through the off-screen picture (to compare both ways).
    explicit FrameFloor(platform::GameWindow& window, bool offScreenFrames = false)
        : window(window), offScreenFrames(offScreenFrames)
    {}
    ~FrameFloor()
    {
        if (platform::Camera* c = camera.get())
            platform::Destroy(c->node());
    }
    FrameFloor(const FrameFloor&) = delete;
    FrameFloor& operator=(const FrameFloor&) = delete;

    struct Cost
    {
        double wallMs = 0.0;
        double mainMs = 0.0; // the main thread's own CPU time
    };

    // Takes the picture of the screen as the last frame left it: call it after a drawn frame and before Measure.
    // Makes the floor's quad and camera again when a scene change took them; draws the floor once, counted, so that
    // the picture's upload falls outside the timed frames, and with bothWays once through the renderer's off-screen
    // picture, so that a timed floor drawn that way never makes it. The fragments per pixel of that floor.
    double Prepare(bool bothWays = false)
    {
        platform::Image shot = window.renderer().ReadScreen();
        if (shot.empty())
            return 0.0;
        if (!camera.get() || shot.width != width || shot.height != height)
            Build(shot.width, shot.height);
        // Moved in, and dropped once uploaded: the bench's copies of the screen add as little as they can to the
        // memory it measures. The renderer's copy goes with Drop.
        if (!picture)
            NewPicture();
        picture->SetPixels32(std::move(shot.pixels));
        picture->Apply();
        platform::GlRenderer& renderer = window.renderer();
        renderer.SetCountOverdraw(true);
        Draw(true);
        renderer.SetCountOverdraw(false);
        const double overdraw = renderer.lastFrame().overdraw;
        if (bothWays) {
            renderer.SetDrawOffScreen(true);
            Draw(false);
            renderer.SetDrawOffScreen(offScreenFrames);
        }
        return overdraw;
    }

    // After the floor's frames: the picture and the renderer's copy of it go, so that between measurements the
    // bench holds no screen-sized picture in the memory it measures.
    void Drop()
    {
        if (material)
            material->SetMainTexture(nullptr);
        picture.reset();
    }

    enum class Way
    {
        AsTheGame,     // as the game's frames go
        ThroughPicture // into the off-screen picture, then copied to the window
    };

    // One floor frame, timed as the window's frames are: the quad, the interface, the frame's end, the copy to the
    // window when there is one, waited out. Without the interface: the quad alone, the least any frame of the window
    // costs.
    Cost Measure(bool withInterface = true, Way way = Way::AsTheGame)
    {
        Cost cost;
        if (!camera.get())
            return cost;
        platform::GlRenderer& renderer = window.renderer();
        renderer.SetDrawOffScreen(offScreenFrames || way == Way::ThroughPicture);
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        Draw(withInterface);
        renderer.Present(window.pixelWidth(), window.pixelHeight());
        renderer.Finish();
        cost.mainMs = ThreadCpuMs() - cpuStart;
        cost.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        renderer.SetDrawOffScreen(offScreenFrames);
        return cost;
    }

    // The fragments per pixel of the screen as the engine's last frame drew it: its screen cameras drawn again as
    // they stand, counted. Read the last frame's other figures before: this frame's replace them.
    double CountScreen()
    {
        platform::GlRenderer& renderer = window.renderer();
        renderer.SetCountOverdraw(true);
        for (platform::Camera* c : platform::Camera::RenderOrder())
            if (!c->targetTexture)
                renderer.RenderCamera(*c);
        renderer.EndFrame();
        renderer.SetCountOverdraw(false);
        return renderer.lastFrame().overdraw;
    }

private:
    using Clock = std::chrono::steady_clock;
    // Far from anything a scene shows, so that no other camera's view holds it, and near enough for floats to keep
    // the quad's edges on the pixels.
    static constexpr float kFar = 5000.0f;
    static constexpr int kLayer = 29;

    static double ThreadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

    void Build(int w, int h)
    {
        if (platform::Camera* old = camera.get())
            platform::Destroy(old->node());
        width = w;
        height = h;
        material = std::make_shared<platform::Material>("Unlit/Texture");
        NewPicture();
        // A unit is a pixel.
        const float x = static_cast<float>(w) * 0.5f;
        const float y = static_cast<float>(h) * 0.5f;
        auto quad = std::make_shared<platform::Mesh>();
        quad->SetVertices({{-x, -y, 0.0f}, {-x, y, 0.0f}, {x, y, 0.0f}, {x, -y, 0.0f}});
        quad->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        platform::Node* node = platform::Node::Create("Bench Floor");
        node->SetLayer(kLayer);
        node->SetLocalPosition(platform::Vector3(-kFar, kFar, 0.0f));
        node->AddComponent<platform::MeshFilter>()->SetSharedMesh(quad);
        node->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        platform::Node* eye = platform::Node::Create("Bench Floor Camera", node);
        eye->SetLocalPosition(platform::Vector3(0.0f, 0.0f, -10.0f));
        auto* c = eye->AddComponent<platform::Camera>();
        c->orthographicSize = y;
        c->farClipPlane = 20.0f;
        c->cullingMask = 1u << kLayer;
        // The quad covers the screen: depth is all there is to clear.
        c->clearFlags = platform::Camera::ClearFlags::Depth;
        // Never in the engine's own frames: drawn here alone.
        c->SetEnabled(false);
        camera = c;
    }

    void NewPicture()
    {
        picture = std::make_shared<platform::Texture2D>(width, height, platform::Texture2D::Format::RGB24);
        picture->filterMode = platform::Texture::Filter::Point;
        picture->SetReleasedAfterUpload(true);
        material->SetMainTexture(picture);
    }

    void Draw(bool withInterface)
    {
        platform::GlRenderer& renderer = window.renderer();
        renderer.RenderCamera(*camera.get());
        if (withInterface)
            for (platform::Camera* c : platform::Camera::RenderOrder())
                if (!c->targetTexture && c->cullingMask == 1u << ui::UIElement::UI_LAYER)
                    renderer.RenderCamera(*c);
        renderer.EndFrame();
    }

    platform::GameWindow& window;
    bool offScreenFrames = false;
    platform::Ref<platform::Camera> camera;
    std::shared_ptr<platform::Material> material;
    std::shared_ptr<platform::Texture2D> picture;
    int width = 0;
    int height = 0;
};

} // namespace bench
