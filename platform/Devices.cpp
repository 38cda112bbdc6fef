#include "platform/Devices.h"

#include "platform/Audio.h"
#include "platform/Input.h"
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
        ++camera.renderCount;
        if (camera.targetTexture)
            ++camera.targetTexture->renderCount;
    }
};

struct DeviceSet
{
    std::unique_ptr<RenderDevice> renderer = std::make_unique<HeadlessRenderer>();
    std::unique_ptr<InputDevice> input = std::make_unique<HeadlessInput>();
    std::unique_ptr<AudioDevice> audio = std::make_unique<HeadlessAudio>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<RecordingUrlOpener>();
    int renderedFrame = -1;
};

DeviceSet& D()
{
    static DeviceSet* set = new DeviceSet(); // outlives every object that may still use a device at exit
    return *set;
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
}
int lastRenderedFrame() { return D().renderedFrame; }

void RenderFrame()
{
    D().renderedFrame = Time::frameCount();
    for (Camera* camera : Camera::RenderOrder())
        renderer().RenderCamera(*camera);
    renderer().EndFrame();
}
} // namespace Devices

} // namespace platform
