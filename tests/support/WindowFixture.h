#pragma once

// A fresh engine with the real devices behind a hidden window: GL on the offscreen video driver, SDL input and
// audio. A test is skipped only when no GL context can be made at all, and fails instead under CI=true.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// Pins the loaded OpenGL driver and its loaders for the rest of the process. A test that closes its window and opens
// another would otherwise unload the driver and load it afresh, and the fresh copy's thread-local storage leaves the
// leak checker a stale entry that crashes it at exit.
inline void KeepGraphicsDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"mesa", "gallium", "_dri", "LLVM", "glapi", "GLdispatch", "libGL", "libEGL", "drm"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

class WindowTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::LogCapture log;
        platform::WindowSettings settings;
        settings.hidden = true;
        window = platform::GameWindow::Open(settings);
        if (!window) {
            std::string why;
            for (const auto& line : log.Lines())
                why += line + "; ";
            // CI runs on Mesa's software renderer, which always gives one: there it is a fault, not a skip.
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true")
                FAIL() << "no OpenGL 3.3 context can be created here: " << why;
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << why;
        }
        KeepGraphicsDriverLoaded();
        // Pictures are read back as the renderer's own picture draws them (a frame straight into the window comes
        // out a level off here and there: the driver rasterises the window's buffer the other way up).
        window->KeepFramesAsPictures(true);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        // Again before the window goes: the driver loads some of its parts only once it draws.
        KeepGraphicsDriverLoaded();
        window.reset();
    }

    // Takes the pushed events and runs one frame.
    void Frame()
    {
        window->PumpEvents();
        platform::Engine::Step();
    }
    // Runs one frame and reads what the screen cameras drew.
    platform::Image Picture()
    {
        Frame();
        return window->ReadFrame();
    }

    // The frame as it stands (drawn without time passing) straight into the window and through the renderer's own
    // picture; the first read through the picture, the second straight.
    std::pair<platform::Image, platform::Image> BothWays()
    {
        auto still = [&] {
            window->PumpEvents();
            platform::Devices::DrawNextFrame(); // even if nothing changed
            platform::Engine::Step(0.0f);
            return window->ReadFrame();
        };
        window->KeepFramesAsPictures(true);
        platform::Image through = still();
        window->KeepFramesAsPictures(false);
        platform::Image straight = still();
        EXPECT_TRUE(window->renderer().drewToWindow());
        window->KeepFramesAsPictures(true);
        return {std::move(through), std::move(straight)};
    }

    std::unique_ptr<platform::GameWindow> window;
};

// The same picture as the driver may draw it into the window's buffer and into a picture of the renderer's: every
// colour within a level, but for a pixel or so in ten thousand that an edge through its centre gave to the other
// triangle (the driver rasterises the window's buffer the other way up).
inline ::testing::AssertionResult SamePicture(const platform::Image& a, const platform::Image& b)
{
    if (a.width != b.width || a.height != b.height || a.empty())
        return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
    size_t level = 0;
    size_t more = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const platform::Color32 p = a.pixels[i];
        const platform::Color32 q = b.pixels[i];
        int worst = 0;
        for (auto [x, y] : {std::pair{p.r, q.r}, std::pair{p.g, q.g}, std::pair{p.b, q.b}, std::pair{p.a, q.a}})
            worst = std::max(worst, std::abs(int(x) - int(y)));
        level += worst == 1;
        more += worst > 1;
    }
    if (more * 10000 > a.pixels.size() || level * 100 > a.pixels.size())
        return ::testing::AssertionFailure()
               << more << " pixels differ by more than a level and " << level << " by one, of " << a.pixels.size();
    return ::testing::AssertionSuccess();
}

// Pixels are compared with a little room for rounding and the resolve of multisampling.
inline ::testing::AssertionResult Near(platform::Color32 got, platform::Color32 want, int tolerance = 3)
{
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "pixel (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected (" << int(want.r)
               << ", " << int(want.g) << ", " << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

inline platform::Color32 Rgb(int r, int g, int b)
{
    return platform::Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// A flat quad of side size in the x-y plane, wound clockwise as seen by a camera looking along +z (its front), uv
// over the whole texture.
inline std::shared_ptr<platform::Mesh> QuadMesh(float size = 1.0f)
{
    const float h = size * 0.5f;
    auto m = std::make_shared<platform::Mesh>();
    m->SetVertices({{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}});
    m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// A texture of one pixel.
inline std::shared_ptr<platform::Texture2D> OnePixel(platform::Color c)
{
    auto t = std::make_shared<platform::Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

inline std::shared_ptr<platform::Material> Solid(platform::Color c, const char* shader = "Unlit/Texture")
{
    auto m = std::make_shared<platform::Material>(shader);
    m->SetColor(c);
    return m;
}

// A node drawing mesh with material at position on layer.
inline platform::MeshRenderer* Drawn(std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<platform::Material> material,
                                     platform::Vector3 position = platform::Vector3(0.0f), int layer = 0,
                                     platform::Node* parent = nullptr)
{
    platform::Node* n = platform::Node::Create("Drawn", parent);
    n->SetLocalPosition(position);
    n->SetLayer(layer);
    n->AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = n->AddComponent<platform::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

// An orthographic camera at z -10 looking along +z; size 5 shows 10 units of height.
inline platform::Camera* OrthoCamera(float size = 5.0f, uint32_t mask = ~0u, float depth = 0.0f,
                                     platform::Color background = platform::Color::Black())
{
    platform::Node* n = platform::Node::Create("Camera");
    n->SetLocalPosition(platform::Vector3(0.0f, 0.0f, -10.0f));
    auto* c = n->AddComponent<platform::Camera>();
    c->orthographicSize = size;
    c->cullingMask = mask;
    c->depth = depth;
    c->backgroundColor = background;
    return c;
}

// The picture's pixel where camera sees the world point.
inline platform::Color32 Seen(const platform::Image& image, platform::Camera& camera, platform::Vector3 world)
{
    const platform::Vector3 p = camera.WorldToScreenPoint(world);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

} // namespace testing_support
