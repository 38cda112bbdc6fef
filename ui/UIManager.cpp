/*
 * Builds the interface camera and turns each frame's input into UITouch records for the listener
 * list. Update picks touches or mouse buttons, and both paths meet in CheckTouch, which filters
 * ids before routing.
 */
#include "ui/UIManager.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "ui/UIElement.h"

namespace ui {

UIManager* UIManager::current()
{
    platform::Ref<UIManager>& cached = *managerReference;
    if (UIManager* live = cached.get())
        return live;
    // An empty result is stored as well, so every call searches again until a manager is found.
    cached = platform::FindFirst<UIManager>();
    return cached.get();
}

UIManager* UIManager::Create()
{
    platform::Node* n = platform::Node::Create("UIManager");
    auto* camera = n->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = SIZE;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 10.0f;
    camera->clearFlags = platform::Camera::ClearFlags::Depth;
    // Only the UI_LAYER bit is set; with both bits cleared from the main camera below, neither
    // camera draws INVISIBLE_LAYER.
    camera->cullingMask = 1u << UIElement::UI_LAYER;
    auto* manager = n->AddComponent<UIManager>();
    manager->uiCamera = camera;
    if (platform::Camera* main = platform::Camera::main()) {
        n->SetPosition(main->node()->position());
        n->SetParent(main->node(), true);
        // Cleared rather than flipped: a main camera that already left a bit out must not start drawing it.
        main->cullingMask &= ~((1u << UIElement::UI_LAYER) | (1u << UIElement::INVISIBLE_LAYER));
    }
    return manager;
}

void UIManager::CheckTouch(const UITouch& touch)
{
    // Route indexes its slots by id without a check. With multitouch off only id 0 passes, so
    // mouse button 1 is ignored.
    if (touch.id < 0 || touch.id >= maxTouchs())
        return;
    listeners.Route(touch);
}

void UIManager::CheckMouseButton(int button)
{
    using platform::Input;
    // Must not be null here; Update checks it before calling.
    platform::Camera* camera = uiCamera.get();
    const Vector3 mouse = Input::mousePosition();
    const Vector2 screen(mouse.x, mouse.y);
    const Ray ray = camera->ScreenPointToRay(Vector3(screen, 0.0f));
    // The button number serves as the touch id, so each button has its own capture slot.
    const auto record = [&](TouchPhase phase, Vector2 delta) {
        CheckTouch(UITouch(button, ray, phase, screen, delta, platform::Time::deltaTime(), 1.0f));
    };
    const auto axes = [] { return Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")); };
    // These tests are not exclusive: one frame can send Began and then Moved or Stationary. Ended
    // comes last because it empties the capture slot.
    if (Input::GetMouseButtonDown(button))
        record(TouchPhase::Began, axes());
    if (Input::GetMouseButton(button)) {
        const Vector2 delta = axes();
        record(glm::length(delta) > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary, delta);
    }
    if (Input::GetMouseButtonUp(button))
        record(TouchPhase::Ended, axes());
}

void UIManager::Update()
{
    platform::Camera* camera = uiCamera.get();
    if (!camera)
        return;
    if (platform::Application::isTouchMode()) {
        const auto& touches = platform::Input::touches();
        for (size_t i = 0; i < touches.size(); ++i) {
            const platform::Touch& t = touches[i];
            CheckTouch(UITouch(camera->ScreenPointToRay(Vector3(t.position, 0.0f)), t));
        }
        // Mouse buttons are skipped in touch mode, as they would use ids 0 and 1 as well.
        return;
    }
    CheckMouseButton(0);
    CheckMouseButton(1);
}

} // namespace ui
