/*
 * Keeps a stack of states and switches a list of controllers to match its top. The name and index
 * forms of Show find a state and pass it to the pointer form, which pushes it and updates the
 * controllers. Back and ShowDefault trim the stack first, then take the same path.
 */
#include "ui/UIStatesController.h"

#include <algorithm>

namespace ui {

UIStatesController* UIStatesController::Find(std::string_view name)
{
    platform::Node* n = platform::FindActiveNode(name);
    return n ? n->GetComponent<UIStatesController>() : nullptr;
}

void UIStatesController::Start()
{
    if (showAtStart)
        ShowDefault();
}

void UIStatesController::ShowDefault()
{
    // With the stack empty there is no current state, so Show does not skip a default that was
    // already showing.
    history.items.clear();
    Show(defaultStateIndex);
}

void UIStatesController::Show(std::string_view name)
{
    for (const State& state : states)
        if (state.name == name) {
            Show(&state);
            return;
        }
}

void UIStatesController::Show(int32_t stateIndex)
{
    if (stateIndex >= 0 && stateIndex < static_cast<int32_t>(states.size()))
        Show(&states[stateIndex]);
}

void UIStatesController::Show(const State* state)
{
    if (!state || state == currentState())
        return;
    // Pushed before the hooks run, so a hook that asks for currentState() gets the new state.
    history.items.push_back(state);
    const auto listed = [state](size_t i) {
        return std::find(state->indexes.begin(), state->indexes.end(), static_cast<int32_t>(i)) != state->indexes.end();
    };
    // By index with the length re-read: a hook may change the list.
    for (size_t i = 0; i < controllers.size(); ++i) {
        UIController* c = controllers[i].get();
        if (c && !listed(i) && c->shownToStates())
            Hide(c);
    }
    for (size_t i = 0; i < controllers.size(); ++i) {
        UIController* c = controllers[i].get();
        if (c && listed(i) && !c->shownToStates())
            Show(c);
    }
}

void UIStatesController::Back()
{
    if (history.items.empty())
        return;
    history.items.pop_back();
    if (history.items.empty()) {
        Show(defaultStateIndex);
        return;
    }
    // Taken off as well because Show pushes it again: from [A, B, C], Back leaves [A] and Show
    // makes it [A, B].
    const State* previous = history.items.back();
    history.items.pop_back();
    Show(previous);
}

void UIStatesController::Show(UIController* controller)
{
    // Set first, so the appear hooks can already reach this controller.
    controller->rootControler = this;
    controller->ViewWillAppear();
    controller->Appear();
    controller->ViewDidAppear();
}

void UIStatesController::Hide(UIController* controller)
{
    controller->ViewWillDisappear();
    controller->Disappear();
    controller->ViewDidDisappear();
}

} // namespace ui
