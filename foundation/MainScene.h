#pragma once

// The menu's backdrop: fitted to the screen once, when the menu scene starts. The main camera takes the interface
// camera's size, the backdrop plane grows or shrinks to cover the whole view without distortion, and the two hills
// stand at its bottom corners, never farther out than a margin beyond the visible edges.

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class Camera;
class Node;
} // namespace platform

namespace foundation {

class PlaneEditor;

class MainScene : public platform::Component
{
    PLATFORM_COMPONENT(MainScene)
public:
    platform::Ref<platform::Camera> uiCamera;
    platform::Ref<PlaneEditor> backgroundEditor;
    platform::Ref<platform::Node> leftHill;
    platform::Ref<platform::Node> rightHill;
    float hillsMaxOffset = 80.0f; // world units beyond the visible half width

    // Fits the backdrop to the interface camera's view now.
    void Fit();

protected:
    // Start rather than creation: the interface camera is sized by the scene's own configuration at its creation.
    void Start() override { Fit(); }
};

} // namespace foundation
