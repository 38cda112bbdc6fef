#pragma once

// The device layer behind the engine: rendering, input, audio and links. The headless devices keep state for tests;
// the windowed devices replace them at start-up.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Camera;
struct InputFrame;
class AudioSource;

class RenderDevice
{
public:
    virtual ~RenderDevice() = default;
    // Draws one camera into its target (or the screen).
    virtual void RenderCamera(Camera& camera) = 0;
    // After all cameras of a frame.
    virtual void EndFrame() {}
    // Whether the device draws only what a camera sees and marks it drawn; the headless device draws nothing, so
    // the engine cannot tell what is unseen and poses every animator.
    virtual bool drawsOnlySeen() const { return false; }
};

class InputDevice
{
public:
    virtual ~InputDevice() = default;
    // Fills the snapshot for the frame that starts now.
    virtual void BeginFrame(InputFrame& frame) = 0;
};

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // Called each frame with the per-group gains and the listener volume applied.
    virtual void Update() {}
};

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// The headless links device: keeps every link it is asked to open, in order, and opens none.
class RecordingUrlOpener final : public UrlOpener
{
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// The headless links device's record, or nullptr when another opener is installed.
RecordingUrlOpener* RecordingUrlOpenerDevice();

namespace Devices {
RenderDevice& renderer();
InputDevice& input();
AudioDevice& audio();
UrlOpener& urls();
void SetRenderer(std::unique_ptr<RenderDevice> device);
void SetInput(std::unique_ptr<InputDevice> device);
void SetAudio(std::unique_ptr<AudioDevice> device);
void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
// Back to the headless devices.
void UseHeadless();
// The frame number of the last frame that rendered (for renderer visibility).
int lastRenderedFrame();
// Step 8 of the frame: every enabled camera in render order, then the device's end of frame. When unchanged frames
// are skipped, a frame is left undrawn (the last picture stays) unless something it shows changed since the last
// drawn frame: RenderVersion() moved, a camera, its pose or its blur differ, the screen size or the multisampling
// differs, or particles are alive (or were in the last drawn frame).
void RenderFrame();
// The window turns this on; headless every frame is drawn unless a test asks otherwise.
void SetSkipUnchangedFrames(bool skip);
// The next frame is drawn even if nothing in it changed (the window must show it again and keeps no copy).
void DrawNextFrame();
bool skipsUnchangedFrames();
// Whether the last RenderFrame drew.
bool lastFrameDrawn();
} // namespace Devices

} // namespace platform
