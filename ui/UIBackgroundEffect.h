#pragma once

// A controller that freezes a blurred picture of the 3-D scene behind a pop-up screen: each time it is about to
// appear, its blur camera renders the main camera's view once into a small texture that a full-screen plane shows.
// The blur itself is an effect on the blur camera, set in the scene data.

#include <memory>

#include "foundation/MeshEditor.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "ui/UIController.h"
#include "ui/UIView.h"

namespace ui {

class UIBackgroundEffect : public UIController
{
    PLATFORM_COMPONENT(UIBackgroundEffect)
public:
    platform::Ref<platform::Camera> blurCamera;
    platform::RenderTexture::Format textureFormat = platform::RenderTexture::Format::Default;
    // Made by Init; a clone makes its own rather than drawing into the original's.
    platform::NotCloned<std::shared_ptr<platform::RenderTexture>> texture;
    platform::Ref<UIView> backgroundView;
    platform::Ref<foundation::PlaneEditor> backgroundEditor;

    // Once, at the owner's start: a texture as high as the interface camera's orthographic size and as wide as that
    // times the main camera's aspect, the blur camera drawing into it with the main camera's background and mask,
    // and the plane covering the whole interface view.
    void Init(platform::Camera* mainCamera, platform::Camera* uiCamera);
    void ViewWillAppear() override { RenderMainCamera(); }
    void RenderMainCamera();

private:
    static constexpr int DEPTH_BUFFER = 16;

    platform::Ref<platform::Node> blurCameraTransform;
    platform::Ref<platform::Node> mainCameraTransform;
    platform::Ref<platform::Camera> mainCamera;
};

} // namespace ui
