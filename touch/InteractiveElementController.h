#pragma once

// The touch layer of the world and battle scenes: a full-screen interface listener that takes every touch no other
// interface element took, finds the world point under it with a ray from the world camera into the scene's
// colliders, picks the registered element under that point, and turns each finger's phases into gestures.
//
// One record per touch id. Began clears the record's element and picks again; a second finger turns every active
// record into a pinch (Zoom) until it ends, and a finished long tap (Finished) ignores the rest of its touch. Every
// event is raised synchronously inside SetEvent, on the main thread. Elements are held by handle, so a destroyed
// element reads as none and no event ever names it; RemoveElement also clears the records that name it.

#include <cstdint>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"

namespace touch {

using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

class InteractiveElementController : public ui::UIElement,
                                     public ui::UIEventListener,
                                     public gamedata::ElementTouchLayer
{
    PLATFORM_COMPONENT(InteractiveElementController)
public:
    using Element = gamedata::InteractiveElement;

    static constexpr int32_t DEFAULT_TOUCH_COUNT = 2;
    // Times the pixels per world unit: the tap threshold, compared with the squared pixel distance.
    static constexpr float MAX_TAP_DELTA = 5.0f;
    static constexpr float LONG_TAP_DELTA = 0.25f;
    static constexpr float DISTANCE = 1000.0f;

    struct ElementTouch
    {
        enum class Type : int32_t
        {
            Move = 0,
            Zoom = 1,
            Finished = 2
        };

        Type type = Type::Move;
        // (0, 0) marks a free record.
        Vector2 startScreenPosition{0.0f};
        Vector2 updatedScreenPosition{0.0f};
        platform::Ref<Element> element;
        float timer = 0.0f;
        bool longTap = false;

        bool active() const { return startScreenPosition != Vector2(0.0f); }
        // Frees the record and forgets its element; timer and longTap keep their values.
        void Release();
    };

    platform::Event<Vector3> onTouchBegan;
    // World point, and pixels moved since the last handled phase.
    platform::Event<Vector3, Vector2> onTouchMoved;
    platform::Event<Vector3> onTouchEnded;
    platform::Event<int32_t> onMultiTouch;
    // The change of the distance between the fingers in pixels, positive as they spread.
    platform::Event<float> onZoom;
    platform::Event<Element*> onElementTouch;
    platform::Event<Element*, Vector3> onElementMoved;
    platform::Event<Element*> onElementTap;
    // Progress 0 to 1.
    platform::Event<Element*, float> onElementLongTap;
    platform::Event<Element*, Vector3> onElementSwipe;
    // The element the finger went down on, and the one it was released on.
    platform::Event<Element*, Element*> onElementAssist;
    platform::Event<Element*> onElementSelectionCancel;
    platform::Event<InteractiveElementController*> onSelectionCancel;
    platform::Event<Vector3> onTap;

    // The area touches are accepted in, centred on the node, in interface units; set with the scene.
    Vector2 size{0.0f};
    bool enableLongTap = false;
    float longTapDelta = LONG_TAP_DELTA;
    float longTapTime = 2.0f;
    // In order of registration.
    std::vector<platform::Ref<Element>> elements;
    std::vector<ElementTouch> touches = std::vector<ElementTouch>(DEFAULT_TOUCH_COUNT);
    // The scene's main camera unless set with the scene; taken at the first frame.
    platform::Ref<platform::Camera> gameCamera;
    // Every touch is swallowed without effect.
    bool disable = false;

    // The scene's controller, looked up again once the kept one is gone; nullptr when the scene has none.
    static InteractiveElementController* Find();

    void AddElement(Element* element) override;
    void RemoveElement(Element* element) override;
    // The live, enabled element of highest priority (0 or more) whose rectangle holds the point; the earlier
    // registered wins a tie.
    Element* GetElementAtPoint(Vector3 point);
    // Cancels the element of every record, then the controller's selection.
    void CancelSelection();

    int32_t touchCount() const;
    // Pixels, squared: see MAX_TAP_DELTA.
    float maxTapDelta() const;
    platform::Rect bound() const { return ui::BoundAround(position(), size); }

    int32_t order() override { return depth(); }
    bool Contains(const platform::Ray& ray) override;
    // The gesture machine. Always true: the rest of the touch comes here.
    bool SetEvent(const ui::UITouch& touch) override;
    // Hiding resets every record, so an interrupted touch raises nothing on its release.
    void SetShow(bool value) override;

    // Each raises its event; the desktop stand-in for a pinch raises OnZoom itself.
    void OnTouchBegan(Vector3 point) { onTouchBegan.Raise(point); }
    void OnTouchMoved(Vector3 point, Vector2 delta) { onTouchMoved.Raise(point, delta); }
    void OnTouchEnded(Vector3 point) { onTouchEnded.Raise(point); }
    void OnMultiTouch(int32_t count) { onMultiTouch.Raise(count); }
    void OnZoom(float delta) { onZoom.Raise(delta); }
    void OnElementTouch(Element* element) { onElementTouch.Raise(element); }
    void OnElementMoved(Element* element, Vector3 point) { onElementMoved.Raise(element, point); }
    void OnElementTap(Element* element) { onElementTap.Raise(element); }
    void OnElementLongTap(Element* element, float progress) { onElementLongTap.Raise(element, progress); }
    void OnElementSwipe(Element* element, Vector3 point) { onElementSwipe.Raise(element, point); }
    void OnElementAssist(Element* element, Element* other) { onElementAssist.Raise(element, other); }
    void OnElementSelectionCancel(Element* element) { onElementSelectionCancel.Raise(element); }
    void OnTap(Vector3 point) { onTap.Raise(point); }

protected:
    void Start() override;

private:
    // The world point under the screen position, when the ray hits a collider.
    bool CastHit(Vector2 screen, Vector3& point);
    bool WithinTap(const ElementTouch& record, Vector2 screen) const;
    void Began(ElementTouch& record, const ui::UITouch& touch);
    void Moved(ElementTouch& record, const ui::UITouch& touch);
    void Pinched(ElementTouch& record, const ui::UITouch& touch);
    void Ended(ElementTouch& record, const ui::UITouch& touch);

    static inline platform::ContextSlot<platform::Ref<InteractiveElementController>> controllerReference;
};

} // namespace touch
