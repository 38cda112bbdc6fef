/*
 * Moves and zooms the camera from touch input, requested moves and a followed object. Touch
 * handlers turn screen deltas into world steps through scaleRatio, which SetZoom and the screen
 * size handler keep current, and the last step stays in acceleration so that LateUpdate can let
 * the camera glide on after release. LateUpdate serves one source per frame: the followed target
 * first, then an animated move, then the glide. CheckPosition holds drags, glides and requested
 * moves inside the border; following a target skips it.
 */
#include "worldmap/DynamicCamera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "touch/InteractiveElementController.h"
#include "worldmap/CameraBorder.h"

namespace worldmap {

namespace {
constexpr float kDefaultZoom = 0.5f;
}

DynamicCamera* DynamicCamera::Find()
{
    // The search is repeated only when the kept reference no longer yields a live camera.
    platform::Ref<DynamicCamera>& kept = *cameraReference;
    if (DynamicCamera* live = kept.get())
        return live;
    kept = platform::FindFirst<DynamicCamera>();
    return kept.get();
}

void DynamicCamera::Awake()
{
    cameraBorder = CameraBorder::Find();
    if (!cameraBorder)
        platform::Log("Camera border not found.");
    float stored = platform::Settings().GetFloat(ZOOM, kDefaultZoom);
    // Clamping does not reliably turn NaN into a number, so it is replaced before it can reach the
    // camera size and be saved again.
    if (!std::isfinite(stored))
        stored = kDefaultZoom;
    SetZoom(stored, true);
}

void DynamicCamera::OnEnable()
{
    platform::Screen::onSizeChanged().Add(this, &DynamicCamera::OnScreenSizeChanged);
}

void DynamicCamera::OnDisable()
{
    platform::Screen::onSizeChanged().Remove(this, &DynamicCamera::OnScreenSizeChanged);
}

void DynamicCamera::OnScreenSizeChanged(int, int height)
{
    // World units per pixel: the orthographic size is half the visible height, so size 5 on a
    // screen 1000 pixels high gives 0.01.
    scaleRatio = 2.0f * zoomRange.Lerp(zoomLevel) / static_cast<float>(height);
}

void DynamicCamera::SetElementController(touch::InteractiveElementController* controller)
{
    if (!controller)
        return;
    controller->onTouchBegan.Add(this, &DynamicCamera::OnTouchBegan);
    controller->onTouchMoved.Add(this, &DynamicCamera::OnTouchMoved);
    controller->onTouchEnded.Add(this, &DynamicCamera::OnTouchEnded);
    controller->onMultiTouch.Add(this, &DynamicCamera::OnMultiTouch);
    controller->onZoom.Add(this, &DynamicCamera::OnZoom);
}

void DynamicCamera::MoveTo(Vector3 point, bool animate)
{
    target.reset();
    // Clamped once here, because LateUpdate moves towards this point without another border check.
    // The target is dropped first, as a followed object would take precedence there.
    animatedTargetPoint = CheckPosition(point);
    if (animate)
        animatedMovement = true;
    else
        SetPosition(animatedTargetPoint);
}

void DynamicCamera::SetPosition(Vector3 point)
{
    // Read before the move, so that listeners receive the change in position.
    const Vector3 old = position();
    AObject::SetPosition(point);
    onPositionUpdated.Raise(this, point - old);
}

Vector3 DynamicCamera::CheckPosition(Vector3 point)
{
    if (disableControl)
        return point;
    CameraBorder* b = cameraBorder.get();
    return b ? b->CheckPosition(point) : point;
}

void DynamicCamera::SetZoom(float value, bool save)
{
    zoomLevel = platform::maths::Clamp01(value);
    const float size = zoomRange.Lerp(zoomLevel);
    if (platform::Camera* camera = gameCamera.get())
        camera->orthographicSize = size;
    scaleRatio = 2.0f * size / static_cast<float>(platform::Screen::height());
    // Raised after the camera size and scaleRatio are set, so listeners see the new zoom in both.
    onZoomUpdated.Raise(this, zoomLevel);
    if (save)
        platform::Settings().SetFloat(ZOOM, zoomLevel);
}

void DynamicCamera::SetBorderRect(platform::Rect rect)
{
    CameraBorder* b = cameraBorder.get();
    if (!b)
        return;
    b->width = rect.width;
    b->height = rect.height;
    // The rect's y is its top edge: x 10, y 20, width 8, height 6 puts the centre at (14, 17).
    b->SetPosition(Vector3(rect.x + rect.width / 2.0f, rect.y - rect.height / 2.0f, 0.0f));
}

void DynamicCamera::SetBorderPosition(Vector3 point)
{
    if (CameraBorder* b = cameraBorder.get())
        b->SetPosition(point);
    // The camera is clamped again, since the moved border may have left it outside.
    SetPosition(CheckPosition(position()));
}

bool DynamicCamera::CheckVisibility(Vector3 point)
{
    platform::Camera* camera = gameCamera.get();
    if (!camera)
        return false;
    const Vector3 screen = camera->WorldToScreenPoint(point);
    const platform::Rect rect{0.0f, 0.0f, static_cast<float>(platform::Screen::width()),
                              static_cast<float>(platform::Screen::height())};
    return rect.Contains(Vector2(screen.x, screen.y));
}

bool DynamicCamera::Raycast(Vector3 point, uint32_t layerMask, float distance)
{
    platform::Camera* camera = gameCamera.get();
    if (!camera)
        return false;
    // Going through the screen makes the ray start at the camera and pass through the point's
    // pixel, rather than start at the point.
    const Vector3 screen = camera->WorldToScreenPoint(point);
    platform::RaycastHit hit;
    return platform::Physics::Raycast(camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f)), hit, distance,
                                      layerMask);
}

Vector3 DynamicCamera::TransformPoint(Vector3 point)
{
    // Converts from world space into the camera node's local space.
    return goTransform()->InverseTransformPoint(point);
}

void DynamicCamera::CorrectCameraLocation()
{
    platform::Camera* camera = gameCamera.get();
    if (!camera)
        return;
    platform::Node* n = camera->node();
    const float pitch = platform::maths::EulerAngles(n->localRotation()).x;
    Vector3 local = n->localPosition();
    // Keeps the view aimed at the same spot of the parent as the pitch changes: at 45 degrees a
    // local y of 10 gives z -10.
    local.z = -local.y * std::tan(glm::radians(90.0f - pitch));
    n->SetLocalPosition(local);
}

void DynamicCamera::OnTouchBegan(Vector3)
{
    if (ControlBlocked())
        return;
    if (kinetic) {
        kineticMotion = false;
        // Without this, a tap that follows a drag could glide on with the old step when released.
        acceleration = Vector3(0.0f);
    }
    animatedMovement = false;
}

void DynamicCamera::OnTouchMoved(Vector3, Vector2 delta)
{
    if (ControlBlocked())
        return;
    // Negated so that the map follows the finger: with sensitivity 1 and scaleRatio 0.01, a drag
    // of 50 pixels right moves the camera 0.5 units left.
    acceleration = -(right() * delta.x + normal() * delta.y) * sensitivity() * scaleRatio;
    SetPosition(CheckPosition(position() + acceleration));
}

void DynamicCamera::OnTouchEnded(Vector3)
{
    StartGlide();
}

void DynamicCamera::OnMultiTouch(int32_t)
{
    StartGlide();
}

void DynamicCamera::StartGlide()
{
    if (ControlBlocked())
        return;
    // LateUpdate also shrinks acceleration while the finger rests, so a drag held still before
    // release falls below the threshold and does not glide.
    if (kinetic && glm::length(acceleration) > minAcceleration)
        kineticMotion = true;
}

void DynamicCamera::OnZoom(float delta)
{
    // A positive delta lowers the zoom level, and the clamped result is saved at every step.
    SetZoom(zoomLevel - sensitivity() * delta * scaleRatio * zoomSensitivityRate, true);
}

void DynamicCamera::HoldUnder(Vector2 screenPoint, Vector3 worldPoint)
{
    platform::Camera* camera = gameCamera.get();
    if (ControlBlocked() || !camera)
        return;
    Vector3 shift = worldPoint - camera->ScreenToWorldPoint(Vector3(screenPoint, 0.0f));
    shift.z = 0.0f;
    // The border may cut the shift short, leaving worldPoint away from screenPoint.
    SetPosition(CheckPosition(position() + shift));
}

void DynamicCamera::LateUpdate()
{
    const float dt = platform::Time::deltaTime();
    if (!kinetic || dt <= 0.0f)
        return;
    const Vector3 here = position();
    if (foundation::AObject* followed = target.get()) {
        const Vector3 goal = followed->position();
        // At half of gluingRange the smoothing time is half of smoothingTime(), so the camera
        // sticks more tightly the closer it gets.
        const float distance = glm::distance(goal, here);
        // Zero beside the target: the smooth-damp step keeps its smoothing time above zero.
        const float time = foundation::Utils::Lerp(0.0f, smoothingTime(), distance / gluingRange);
        SetPosition(platform::maths::SmoothDamp(here, Vector3(goal.x, goal.y, here.z), animatedVelocity, time, dt));
    } else if (animatedMovement) {
        SetPosition(platform::maths::SmoothDamp(here, animatedTargetPoint, animatedVelocity, smoothingTime(), dt));
    } else if (acceleration != Vector3(0.0f)) {
        // The smoothing time grows with the frame time, so their ratio stays at damping() whatever
        // the frame rate. The step decays even when no glide moves the camera.
        acceleration = platform::maths::SmoothDamp(acceleration, Vector3(0.0f), velocity, dt * damping(), dt);
        if (kineticMotion)
            SetPosition(CheckPosition(here + acceleration));
    }
}

} // namespace worldmap
