/*
 * Push and Pop both hide the old top before showing the new one, and Show and Hide wrap the
 * visibility switch in the controller's will and did hooks.
 */
#include "ui/UINavigationController.h"

namespace ui {

UIController* UINavigationController::activeController() const
{
    return stack.empty() ? nullptr : stack.back().get();
}

void UINavigationController::Push(UIController* controller)
{
    if (!controller)
        return;
    if (UIController* top = activeController())
        Hide(top);
    Show(controller);
    stack.emplace_back(controller);
}

void UINavigationController::Pop()
{
    if (stack.empty())
        return;
    UIController* top = stack.back().get();
    stack.pop_back();
    // An empty reference still gives up its slot.
    if (top)
        Hide(top);
    if (UIController* next = activeController())
        Show(next);
}

void UINavigationController::Show(UIController* controller)
{
    // Set before the hooks, so ViewWillAppear can already reach this controller; Hide clears it
    // before its own hooks run.
    controller->rootControler = this;
    controller->ViewWillAppear();
    controller->SetShow(true);
    controller->ViewDidAppear();
}

void UINavigationController::Hide(UIController* controller)
{
    controller->rootControler.reset();
    controller->ViewWillDisappear();
    controller->SetShow(false);
    controller->ViewDidDisappear();
}

} // namespace ui
