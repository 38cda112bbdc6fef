#include "foundation/BlurEffect.h"

#include "platform/Input.h"
#include "platform/Numbers.h"

namespace foundation {

void BlurEffect::Init(const platform::Camera& mainCamera)
{
    platform::Camera* camera = blurCamera.get();
    if (!camera)
        return;
    camera->rect = mainCamera.rect;
    // Released here, or every second Init would leak the first texture.
    if (texture)
        texture->Release();
    const int height = platform::Screen::height();
    const int width = platform::TruncToInt(static_cast<float>(height) * camera->aspect());
    texture = std::make_shared<platform::RenderTexture>(width, height, DEPTH_BUFFER, textureFormat);
}

} // namespace foundation
