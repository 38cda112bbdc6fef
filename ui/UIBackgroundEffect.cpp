/*
 * Init ties the blur camera to one texture and keeps references to both cameras' nodes;
 * RenderMainCamera does nothing until that has succeeded, then renders one picture per call.
 */
#include "ui/UIBackgroundEffect.h"

#include "platform/Numbers.h"

namespace ui {

void UIBackgroundEffect::Init(platform::Camera* main, platform::Camera* uiCamera)
{
    platform::Camera* blur = blurCamera.get();
    if (!main || !uiCamera || !blur)
        return;
    mainCamera = main;
    mainCameraTransform = main->node();
    blurCameraTransform = blur->node();
    const float size = uiCamera->orthographicSize;
    const float aspect = main->aspect();
    // With a size of 360 and an aspect of 1.5 the texture is 540 by 360, while the plane below
    // spans 1080 by 720.
    texture = std::make_shared<platform::RenderTexture>(platform::TruncToInt(size * aspect), platform::TruncToInt(size),
                                                        DEPTH_BUFFER, textureFormat);
    blur->backgroundColor = main->backgroundColor;
    blur->cullingMask = main->cullingMask;
    blur->targetTexture = texture;
    if (backgroundEditor)
        backgroundEditor->SetSize(Vector2(2.0f * size * aspect, 2.0f * size));
    if (backgroundView)
        backgroundView->SetTexture(texture);
}

void UIBackgroundEffect::RenderMainCamera()
{
    platform::Camera* blur = blurCamera.get();
    platform::Camera* main = mainCamera.get();
    if (!blur || !main || !texture)
        return;
    // Zoom and pose are copied at each render; the background colour and mask stay as Init read
    // them.
    blur->orthographicSize = main->orthographicSize;
    blurCameraTransform->SetPositionAndRotation(mainCameraTransform->position(), mainCameraTransform->rotation());
    texture->DiscardContents();
    blur->Render();
}

} // namespace ui
