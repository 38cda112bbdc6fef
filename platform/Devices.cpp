/*
 * Holds the renderer, input, audio and link devices the engine talks to, headless ones until
 * others are set, and draws each frame's cameras through the renderer. With skipping on,
 * RenderFrame gathers what the frame would show into a FrameState and compares it with the one
 * kept from the last drawn frame; a match leaves the picture as it is. Devices, switches and that
 * kept state share one DeviceSet, reached through D(). Emptying its lastDrawn is how other
 * functions force a draw.
 */
#include "platform/Devices.h"

#include <optional>

#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/FrameProfile.h"
#include "platform/ImageBlur.h"
#include "platform/Input.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/Time.h"

namespace platform {

namespace {

// Headless rendering draws nothing: it counts renders so tests can see them.
class HeadlessRenderer final : public RenderDevice
{
public:
    void RenderCamera(Camera& camera) override
    {
        // Neither count is part of CameraState, so counting a render does not make the next frame
        // look changed.
        ++camera.renderCount;
        if (camera.targetTexture)
            ++camera.targetTexture->renderCount;
    }
};

// What a frame shows besides RenderVersion(): the cameras' own state, which lives in plain fields.
struct CameraState
{
    // Compared by address and never dereferenced here, so a kept state may outlast its camera.
    const Camera* camera = nullptr;
    bool orthographic = true;
    float orthographicSize = 0.0f;
    float fieldOfView = 0.0f;
    float nearClipPlane = 0.0f;
    float farClipPlane = 0.0f;
    Rect rect;
    std::optional<Rect> clipRect;
    Camera::ClearFlags clearFlags = Camera::ClearFlags::SolidColor;
    Color backgroundColor;
    uint32_t cullingMask = 0;
    float depth = 0.0f;
    // Identity only: new content in the same texture does not show in this field.
    const RenderTexture* target = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation = kIdentity;
    bool blurred = false;
    float blurRadius = 0.0f;
    int blurIterations = 0;
    // Compares every field exactly. A field added above joins the comparison, but has no effect
    // until StateOf() fills it.
    friend bool operator==(const CameraState&, const CameraState&) = default;
};

// Has no operator== because particles are not tested for equality: they must be absent from both
// frames. A field added here also needs its own test in RenderFrame().
struct FrameState
{
    uint64_t version = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int msaa = 0;
    bool particles = false;
    // In render order, so two cameras trading places count as a change.
    std::vector<CameraState> cameras;
};

CameraState StateOf(Camera& c)
{
    CameraState s;
    s.camera = &c;
    s.orthographic = c.orthographic;
    s.orthographicSize = c.orthographicSize;
    s.fieldOfView = c.fieldOfView;
    s.nearClipPlane = c.nearClipPlane;
    s.farClipPlane = c.farClipPlane;
    s.rect = c.rect;
    s.clipRect = c.clipRect;
    s.clearFlags = c.clearFlags;
    s.backgroundColor = c.backgroundColor;
    s.cullingMask = c.cullingMask;
    s.depth = c.depth;
    s.target = c.targetTexture.get();
    s.position = c.node()->position();
    s.rotation = c.node()->rotation();
    // A disabled blur keeps the default values, so changing its radius or iterations does not
    // cause a draw.
    if (auto* blur = c.GetComponent<ImageBlur>(); blur && blur->isActiveAndEnabled()) {
        s.blurred = true;
        s.blurRadius = blur->radius;
        s.blurIterations = blur->iterations;
    }
    return s;
}

// Buckets are keyed by a component's exact type, which is what makes the static_cast below valid.
bool ParticlesAlive()
{
    for (const auto& bucket : Engine::TypeBuckets()) {
        if (bucket.type != std::type_index(typeid(ParticleSystem)))
            continue;
        for (Component* c : bucket.items)
            if (c->isActiveAndEnabled() && !static_cast<ParticleSystem*>(c)->liveParticles().empty())
                return true;
    }
    return false;
}

struct DeviceSet
{
    std::unique_ptr<RenderDevice> renderer = std::make_unique<HeadlessRenderer>();
    std::unique_ptr<InputDevice> input = std::make_unique<HeadlessInput>();
    std::unique_ptr<AudioDevice> audio = std::make_unique<HeadlessAudio>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<RecordingUrlOpener>();
    // Stays -1 until a frame is drawn.
    int renderedFrame = -1;
    bool skipUnchanged = false;
    bool drawn = false;
    std::optional<FrameState> lastDrawn; // empty: the next frame draws whatever it finds
};

DeviceSet& D()
{
    static auto* set = new ContextSlot<DeviceSet>(); // outlives every object that may still use a device at exit
    return **set;
}

} // namespace

RecordingUrlOpener* RecordingUrlOpenerDevice()
{
    return dynamic_cast<RecordingUrlOpener*>(&Devices::urls());
}

namespace Devices {
RenderDevice& renderer() { return *D().renderer; }
InputDevice& input() { return *D().input; }
AudioDevice& audio() { return *D().audio; }
UrlOpener& urls() { return *D().urls; }
// The set takes ownership and frees the old device at once, so references from an earlier
// renderer() call end here. The device must not be null, as renderer() dereferences it unchecked;
// the same goes for the three setters below.
void SetRenderer(std::unique_ptr<RenderDevice> device) { D().renderer = std::move(device); }
void SetInput(std::unique_ptr<InputDevice> device) { D().input = std::move(device); }
void SetAudio(std::unique_ptr<AudioDevice> device) { D().audio = std::move(device); }
void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { D().urls = std::move(opener); }
void UseHeadless()
{
    D().renderer = std::make_unique<HeadlessRenderer>();
    D().input = std::make_unique<HeadlessInput>();
    D().audio = std::make_unique<HeadlessAudio>();
    D().urls = std::make_unique<RecordingUrlOpener>();
    // Skipping goes back to its default too, so each frame reaches the new renderer and is
    // counted.
    D().skipUnchanged = false;
    D().lastDrawn.reset();
}
int lastRenderedFrame() { return D().renderedFrame; }

void SetSkipUnchangedFrames(bool skip)
{
    D().skipUnchanged = skip;
    // Nothing is stored while skipping is off, so the first frame after a switch is drawn rather
    // than compared with an old state.
    D().lastDrawn.reset();
}
void DrawNextFrame()
{
    D().lastDrawn.reset();
}
bool skipsUnchangedFrames()
{
    return D().skipUnchanged;
}
bool lastFrameDrawn()
{
    return D().drawn;
}

void RenderFrame()
{
    DeviceSet& d = D();
    const std::vector<Camera*> cameras = Camera::RenderOrder();
    // Before anything is compared: the poses written here are changes the frame shows.
    const bool profiled = FrameProfile::on();
    auto start = profiled ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
    Animator::PoseSeen(cameras);
    if (profiled)
        FrameProfile::Call(FrameProfile::Render, FrameProfile::MsSince(start), "posing the animators in view", "",
                           nullptr);
    // Stays at its defaults when skipping is off, which saves the walk over cameras and particles.
    FrameState now;
    if (d.skipUnchanged) {
        now.version = RenderVersion();
        now.screenWidth = Screen::width();
        now.screenHeight = Screen::height();
        now.msaa = Application::msaaSamples();
        now.particles = ParticlesAlive();
        now.cameras.reserve(cameras.size());
        for (Camera* camera : cameras)
            now.cameras.push_back(StateOf(*camera));
        const FrameState* last = d.lastDrawn ? &*d.lastDrawn : nullptr;
        // Particles move without any other field changing, so live ones force a draw. One more
        // follows their end to clear them: if frame 10 shows the last particle, frame 11 is drawn
        // without it and stores false, and frame 12 may be skipped.
        if (last && last->version == now.version && last->screenWidth == now.screenWidth &&
            last->screenHeight == now.screenHeight && last->msaa == now.msaa && !last->particles && !now.particles &&
            last->cameras == now.cameras) {
            // lastDrawn and renderedFrame keep their values: after a draw at frame 40 and skips at
            // 41 and 42, lastRenderedFrame() still gives 40.
            d.drawn = false;
            return;
        }
    }
    // Set before the loop, so lastRenderedFrame() already gives this frame while its cameras draw.
    d.renderedFrame = Time::frameCount();
    for (Camera* camera : cameras) {
        if (profiled)
            start = FrameProfile::Clock::now();
        renderer().RenderCamera(*camera);
        if (profiled)
            FrameProfile::Call(FrameProfile::Render, FrameProfile::MsSince(start), "drawing the camera", "",
                               camera->node());
    }
    if (profiled)
        start = FrameProfile::Clock::now();
    // Also runs when there are no cameras, and such a frame counts as drawn.
    renderer().EndFrame();
    if (profiled)
        FrameProfile::Call(FrameProfile::Render, FrameProfile::MsSince(start), "the frame's end", "", nullptr);
    d.drawn = true;
    if (d.skipUnchanged) {
        // Taken after drawing: what the draw itself touched (first uploads, a lazily made quad) is no change.
        now.version = RenderVersion();
        // Only the version is read again. The camera states date from before the draw, so a field
        // the draw altered makes the next frame differ.
        d.lastDrawn = std::move(now);
    }
}
} // namespace Devices

} // namespace platform
