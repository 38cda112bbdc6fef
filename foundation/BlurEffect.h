#pragma once

// Prepares a blur camera and the render texture it draws into.

#include <memory>

#include "platform/Component.h"
#include "platform/Renderers.h"

namespace foundation {

class BlurEffect final : public platform::Component
{
    PLATFORM_COMPONENT(BlurEffect)
    static constexpr int DEPTH_BUFFER = 16;

public:
    platform::Ref<platform::Camera> blurCamera;
    platform::RenderTexture::Format textureFormat = platform::RenderTexture::Format::Default;
    // Released by the next Init: a clone makes its own.
    platform::NotCloned<std::shared_ptr<platform::RenderTexture>> texture;

    // A texture of the screen's height and the blur camera's shape; the previous one is released.
    void Init(const platform::Camera& mainCamera);
};

} // namespace foundation
