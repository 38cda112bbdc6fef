#pragma once

// The rig that carries the world's orthographic camera. One finger drags the map, a released fast drag glides on and
// slows down, a pinch zooms between a near and a far orthographic size, and the view can follow an actor or travel
// smoothly to a point. Positions the player reaches are clamped by the scene's CameraBorder. The zoom level (0
// nearest, 1 farthest) is kept in the settings store under "game.zoom".
//
// Each frame's own movement runs in LateUpdate, after every Update has moved what it follows; one mode at a time, in
// this order: following, animated move, glide.

#include <cstdint>

#include "foundation/AObject.h"
#include "foundation/Utils.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "worldmap/CameraBorder.h"

namespace touch {
class InteractiveElementController;
}

namespace worldmap {

using platform::Vector2;
using platform::Vector3;

class DynamicCamera : public foundation::AObject
{
    PLATFORM_COMPONENT(DynamicCamera)
public:
    static constexpr const char* ZOOM = "game.zoom";

    // The displacement, new position minus old; raised by every position change, zero ones included.
    platform::Event<DynamicCamera*, Vector3> onPositionUpdated;
    // The new zoom level.
    platform::Event<DynamicCamera*, float> onZoomUpdated;

    // Off: no following, animated move or glide.
    bool kinetic = true;
    // How slowly a glide dies away, by zoom level.
    foundation::Interval dampingRange{5.0f, 15.0f};
    // A released drag glides only when its last step was longer than this, in world units.
    float minAcceleration = 0.1f;
    // The distance at which following uses its full smoothing time.
    float gluingRange = 10.0f;
    // The reciprocal of the smoothing time of animated moves and following.
    float animationSpeed = 10.0f;
    // Set with the scene.
    platform::Ref<platform::Camera> gameCamera;
    // Drag and pinch sensitivity, by zoom level.
    foundation::Interval sensitivityRange{1.0f, 3.0f};
    // The orthographic size at zoom 0 and 1.
    foundation::Interval zoomRange{20.0f, 30.0f};
    float zoomSensitivityRate = 0.25f;
    // Found when the camera is created.
    platform::Ref<CameraBorder> cameraBorder;
    // The player cannot move the camera, and positions are not clamped.
    bool disableControl = false;
    // The extent of the view the mini map shows.
    float visionRange = 20.0f;
    platform::Ref<foundation::AObject> target;

    // A glide is running; acceleration is the last drag step, then each glide step; velocity smooths it.
    bool kineticMotion = false;
    Vector3 acceleration{0.0f};
    Vector3 velocity{0.0f};
    bool animatedMovement = false;
    Vector3 animatedTargetPoint{0.0f};
    // The smoothing state of following and animated moves.
    Vector3 animatedVelocity{0.0f};
    // World units per screen pixel.
    float scaleRatio = 0.0f;

    // The scene's camera, looked up again once the kept one is gone; nullptr when the scene has none.
    static DynamicCamera* Find();

    float zoom() const { return zoomLevel; }
    CameraBorder* border() const { return cameraBorder.get(); }
    float sensitivity() const { return sensitivityRange.Lerp(zoomLevel); }
    float damping() const { return dampingRange.Lerp(zoomLevel); }
    float smoothingTime() const { return 1.0f / animationSpeed; }

    // Drag, glide and pinch from the touch layer's touch began, moved, ended, multi-touch and zoom events.
    void SetElementController(touch::InteractiveElementController* controller);
    void Follow(foundation::AObject* value) { target = value; }
    void Release() { target.reset(); }
    // Stops following; the point is clamped first.
    void MoveTo(Vector3 point, bool animate);
    void SetPosition(Vector3 point);
    Vector3 CheckPosition(Vector3 point);
    // value is clamped to 0..1; save writes it to the store.
    void SetZoom(float value, bool save);
    // y is the rectangle's top edge: the border's centre goes to (x + width / 2, y - height / 2).
    void SetBorderRect(platform::Rect rect);
    // Moves the border, then clamps the camera into it.
    void SetBorderPosition(Vector3 point);
    // The point projects inside the screen.
    bool CheckVisibility(Vector3 point);
    // A ray from the camera through the point's screen projection hits a collider of layerMask within distance.
    bool Raycast(Vector3 point, uint32_t layerMask, float distance);
    // The point in the rig's own frame.
    Vector3 TransformPoint(Vector3 point);

    // Developer commands.
    void ZoomIn() { SetZoom(0.0f, true); }
    void ZoomOut() { SetZoom(1.0f, true); }
    void DefaultZoom() { SetZoom(0.5f, true); }
    // Sets the camera's local depth so that its pitch looks at the rig's origin.
    void CorrectCameraLocation();

    // Drags do nothing while a target is followed or control is off; pinches always zoom.
    void OnTouchBegan(Vector3 point);
    // delta in screen pixels.
    void OnTouchMoved(Vector3 point, Vector2 delta);
    void OnTouchEnded(Vector3 point);
    void OnMultiTouch(int32_t count);
    // The change of the pinch distance in pixels, positive when the fingers spread (zooming in).
    void OnZoom(float delta);
    // After a zoom about a screen point (the mouse wheel's pointer): the view moves so that the world point that was
    // under the screen point is under it again, as far as the border lets it. Nothing while a target is followed or
    // control is off, when the view may not be moved.
    void HoldUnder(Vector2 screenPoint, Vector3 worldPoint);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool ControlBlocked() const { return disableControl || target.get() != nullptr; }
    void StartGlide();
    void OnScreenSizeChanged(int width, int height);

    float zoomLevel = 0.0f;
    static inline platform::ContextSlot<platform::Ref<DynamicCamera>> cameraReference;
};

} // namespace worldmap
