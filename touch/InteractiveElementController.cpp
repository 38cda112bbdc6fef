/*
 * Routes each touch event to the record indexed by its id, then to a handler chosen by the phase
 * and the record's type. The handlers turn screen positions into world points with CastHit, pick
 * targets with GetElementAtPoint and tell taps from drags with WithinTap. The records are the
 * shared state: Began fills one, Moved and Pinched advance its last position, and Release frees it
 * when the touch ends, is cancelled or the layer is hidden. Listeners run inside these calls, so a
 * record's element is cleared before its cancellation is raised.
 */
#include "touch/InteractiveElementController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace touch {

namespace {
float SqrDistance(Vector2 a, Vector2 b)
{
    const Vector2 d = a - b;
    return glm::dot(d, d);
}
} // namespace

// Zeroing the start position is what frees the record, since active() reads nothing else. Began
// sets timer and longTap again when it picks an element.
void InteractiveElementController::ElementTouch::Release()
{
    type = Type::Move;
    startScreenPosition = Vector2(0.0f);
    updatedScreenPosition = Vector2(0.0f);
    element.reset();
}

// Searches the scene only when the kept handle has no live target. A search that finds nothing
// leaves the handle empty, so the next call searches again.
InteractiveElementController* InteractiveElementController::Find()
{
    platform::Ref<InteractiveElementController>& kept = *controllerReference;
    if (InteractiveElementController* live = kept.get())
        return live;
    kept = platform::FindFirst<InteractiveElementController>();
    return kept.get();
}

// While there is no camera, CastHit fails and maxTapDelta is 0.
void InteractiveElementController::Start()
{
    if (!gameCamera)
        gameCamera = platform::Camera::main();
}

// Null is ignored. Existing entries are not searched, so an element added twice needs two
// removals.
void InteractiveElementController::AddElement(Element* element)
{
    if (element)
        elements.emplace_back(element);
}

void InteractiveElementController::RemoveElement(Element* element)
{
    // Compares the handle's raw target, because get() reads as null once the element is destroyed
    // and would no longer match.
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [element](const platform::Ref<Element>& e) { return e.unsafeTarget() == element; });
    if (it != elements.end())
        elements.erase(it);
    // The records forget the element without raising a cancellation.
    for (ElementTouch& record : touches)
        if (record.element.unsafeTarget() == element)
            record.element.reset();
}

InteractiveElementController::Element* InteractiveElementController::GetElementAtPoint(Vector3 point)
{
    Element* found = nullptr;
    // Starting at -1 keeps negative priorities out, and the strict comparison keeps the first of
    // equals: with 2, 5, 5 the second element is returned.
    int32_t best = -1;
    for (const platform::Ref<Element>& ref : elements) {
        Element* e = ref.get();
        if (e && !e->disable && e->priority > best && e->Contains(point)) {
            found = e;
            best = e->priority;
        }
    }
    return found;
}

// The records stay active, so a finger still down goes on as a plain drag. The controller's own
// event is raised even when no record held an element.
void InteractiveElementController::CancelSelection()
{
    for (ElementTouch& record : touches) {
        if (Element* e = record.element.get()) {
            record.element.reset();
            OnElementSelectionCancel(e);
        }
    }
    onSelectionCancel.Raise(this);
}

int32_t InteractiveElementController::touchCount() const
{
    return static_cast<int32_t>(
        std::count_if(touches.begin(), touches.end(), [](const ElementTouch& r) { return r.active(); }));
}

float InteractiveElementController::maxTapDelta() const
{
    const platform::Camera* camera = gameCamera.get();
    if (!camera || camera->orthographicSize <= 0.0f)
        return 0.0f;
    // Screen height over the visible world height gives pixels per unit. At 1080 pixels and an
    // orthographic size of 5 that is 108, so the threshold is 540 and the finger may stray about
    // 23 pixels. The 0 returned above makes WithinTap fail for every position.
    return MAX_TAP_DELTA * static_cast<float>(platform::Screen::height()) / (2.0f * camera->orthographicSize);
}

bool InteractiveElementController::Contains(const platform::Ray& ray)
{
    // Only the ray's origin is tested, in x and y; its direction plays no part.
    return show() && !disable && bound().Contains(Vector2(ray.origin.x, ray.origin.y));
}

void InteractiveElementController::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (!value)
        for (ElementTouch& record : touches)
            record.Release();
}

// Writes the point only on a hit within DISTANCE; after false the caller must not read it.
bool InteractiveElementController::CastHit(Vector2 screen, Vector3& point)
{
    platform::Camera* camera = gameCamera.get();
    if (!camera)
        return false;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(Vector3(screen, 0.0f)), hit, DISTANCE))
        return false;
    point = hit.point;
    return true;
}

bool InteractiveElementController::WithinTap(const ElementTouch& record, Vector2 screen) const
{
    // Measured from where the finger went down, not from its last position, so slow creeping adds
    // up.
    return SqrDistance(screen, record.startScreenPosition) < maxTapDelta();
}

bool InteractiveElementController::SetEvent(const ui::UITouch& touch)
{
    if (disable)
        return true;
    // The id is an index into the records: with the default two, a finger with id 2 is consumed
    // without effect.
    if (touch.id < 0 || touch.id >= static_cast<int32_t>(touches.size()))
        return true;
    ElementTouch& record = touches[static_cast<size_t>(touch.id)];
    // A free record tracks no touch: the rest of one interrupted by hiding (or begun while disabled) is ignored.
    if (touch.phase != TouchPhase::Began && !record.active())
        return true;
    switch (touch.phase) {
    case TouchPhase::Began:
        Began(record, touch);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // A Finished record matches neither branch, so nothing more is raised until release.
        if (record.type == ElementTouch::Type::Move)
            Moved(record, touch);
        else if (record.type == ElementTouch::Type::Zoom)
            Pinched(record, touch);
        break;
    case TouchPhase::Ended:
        Ended(record, touch);
        break;
    case TouchPhase::Canceled:
        // Must come before Release, which would forget the element without its cancellation.
        if (record.element)
            CancelSelection();
        record.Release();
        break;
    }
    return true;
}

void InteractiveElementController::Began(ElementTouch& record, const ui::UITouch& touch)
{
    record.startScreenPosition = touch.screenPosition;
    record.updatedScreenPosition = touch.screenPosition;
    // A Began whose ray misses must not leave the previous touch's element in the record.
    record.element.reset();
    // The start position is already stored, so the count includes this finger. Records turned to
    // Zoom keep that type until released: the finger left after a pinch neither drags nor taps.
    if (touchCount() > 1) {
        CancelSelection();
        for (ElementTouch& r : touches)
            if (r.active())
                r.type = ElementTouch::Type::Zoom;
        OnMultiTouch(touchCount());
        return;
    }
    Vector3 point;
    if (!CastHit(touch.screenPosition, point))
        return;
    if (Element* element = GetElementAtPoint(point)) {
        record.element = element;
        record.type = ElementTouch::Type::Move;
        record.timer = 0.0f;
        record.longTap = enableLongTap;
        OnElementTouch(element);
    }
    OnTouchBegan(point);
}

void InteractiveElementController::Moved(ElementTouch& record, const ui::UITouch& touch)
{
    Vector3 point;
    if (!CastHit(touch.screenPosition, point))
        return;
    // A missed ray returns above without storing the position, so the next hit's delta also covers
    // the skipped movement.
    const Vector2 delta = touch.screenPosition - record.updatedScreenPosition;
    Element* element = record.element.get();
    if (!element) {
        OnTouchMoved(point, delta);
    } else if (record.longTap) {
        if (WithinTap(record, touch.screenPosition)) {
            // Time counts only in phases within the tap threshold, Stationary included. Straying
            // once clears longTap for good, and later phases take the branches below.
            record.timer += platform::Time::deltaTime();
            if (record.timer > longTapDelta) {
                // With the defaults 0.25 and 2, a timer of 1.25 gives 0.5, and 2.25 gives 1 and
                // finishes the touch.
                const float progress = std::clamp((record.timer - longTapDelta) / longTapTime, 0.0f, 1.0f);
                OnElementLongTap(element, progress);
                if (progress >= 1.0f)
                    record.type = ElementTouch::Type::Finished;
            }
        } else {
            record.longTap = false;
        }
    } else if (element->movable) {
        OnElementMoved(element, point);
    } else {
        // An element that cannot move loses its selection once the finger strays; the drag itself
        // is reported either way.
        if (!WithinTap(record, touch.screenPosition)) {
            record.element.reset();
            OnElementSelectionCancel(element);
        }
        OnTouchMoved(point, delta);
    }
    record.updatedScreenPosition = touch.screenPosition;
}

void InteractiveElementController::Pinched(ElementTouch& record, const ui::UITouch& touch)
{
    const auto spread = [&] {
        Vector2 v = record.updatedScreenPosition;
        bool others = false;
        for (const ElementTouch& r : touches)
            if (&r != &record && r.active()) {
                v -= r.updatedScreenPosition;
                others = true;
            }
        return std::pair(v, others);
    };
    // Taken before this finger's position is replaced. With fingers at x 100 and 300, moving the
    // second to 340 turns 200 into 240 and raises a zoom of 40.
    const auto [before, paired] = spread();
    record.updatedScreenPosition = touch.screenPosition;
    // A finger left alone by its pinch would measure itself from the screen's corner: dragging would zoom.
    if (!paired)
        return;
    const Vector2 after = spread().first;
    OnZoom(glm::length(after) - glm::length(before));
}

void InteractiveElementController::Ended(ElementTouch& record, const ui::UITouch& touch)
{
    Vector3 point;
    // Zoom and Finished records skip all of this, so neither a pinch nor a completed long tap ends
    // in a tap.
    if (record.type == ElementTouch::Type::Move && CastHit(touch.screenPosition, point)) {
        if (Element* element = record.element.get()) {
            Element* under = GetElementAtPoint(point);
            if (under != element) {
                if (under)
                    OnElementAssist(element, under);
                else
                    OnElementSwipe(element, point);
            } else if (element->movable || WithinTap(record, touch.screenPosition)) {
                OnElementTap(element);
            } else {
                OnElementSelectionCancel(element);
            }
        } else if (WithinTap(record, touch.screenPosition)) {
            OnTap(point);
        }
        OnTouchEnded(point);
    }
    // Last, because WithinTap above still needs the start position.
    record.Release();
}

} // namespace touch
