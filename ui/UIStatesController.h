#pragma once

// Switches controllers in groups: each named state lists the indexes of the controllers shown in it, and the history
// of states is kept for Back. A state change notifies every controller leaving (will-disappear, disappear,
// did-disappear) before any controller arriving (will-appear, appear, did-appear), each in list order; controllers
// already as wanted hear nothing. The did-hooks run right after the animations start, not when they end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIController.h"

namespace ui {

class UIStatesController : public UIController
{
    PLATFORM_COMPONENT(UIStatesController)
public:
    struct State
    {
        // Must equal the node name of the screen that shows this state.
        std::string name = "Main";
        std::vector<int32_t> indexes;
    };

    // Every entry must refer to a controller (checked where scenes are loaded); empty ones are skipped.
    std::vector<platform::Ref<UIController>> controllers;
    // Fixed once the scene runs: the history refers to these records.
    std::vector<State> states;
    bool showAtStart = false;
    int32_t defaultStateIndex = 0;

    // The states controller on the active node of that exact name, or nullptr.
    static UIStatesController* Find(std::string_view name);

    // The top of the history, or nullptr.
    const State* currentState() const { return history.items.empty() ? nullptr : history.items.back(); }
    int historySize() const { return static_cast<int>(history.items.size()); }

    // Empties the history, then shows the default state.
    void ShowDefault();
    // The first state of that name (case-sensitive); nothing when none has it.
    void Show(std::string_view name);
    // Nothing for an index outside the list, negative ones included.
    void Show(int32_t stateIndex);
    // Nothing for nullptr or the current state; otherwise pushes it and switches.
    void Show(const State* state);
    // Back to the previous state, or to the default one when there is none; nothing with an empty history.
    void Back();

protected:
    void Start() override;

private:
    void Show(UIController* controller);
    void Hide(UIController* controller);

    // A clone starts without history: its entries would point at the original's states.
    struct History
    {
        std::vector<const State*> items;
        History() = default;
        History(const History&) {}
        History& operator=(const History&) = delete;
    };
    History history;
};

} // namespace ui
