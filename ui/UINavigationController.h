#pragma once

// A push/pop stack of controllers; the top is shown. It switches visibility directly, without the animations.

#include <vector>

#include "ui/UIController.h"

namespace ui {

class UINavigationController : public UIController
{
    PLATFORM_COMPONENT(UINavigationController)
public:
    // The top of the stack, or nullptr when it is empty.
    UIController* activeController() const;
    int count() const { return static_cast<int>(stack.size()); }

    // Hides the top, then shows and pushes the controller.
    void Push(UIController* controller);
    // Pops and hides the top, then shows the new top; nothing on an empty stack.
    void Pop();

private:
    void Show(UIController* controller);
    void Hide(UIController* controller);

    std::vector<platform::Ref<UIController>> stack;
};

} // namespace ui
