#pragma once

// What every touch source keeps: its listeners sorted by order, and one capture slot per touch id.
//
// Entries hold the listener's engine object by handle, so a destroyed listener reads as gone from both the list and
// the capture slots (its touch is hit-tested again on its next phase), while a listener that was only disabled or
// removed keeps the touch it has captured. A copy starts empty: a cloned source fills its list as its cloned children
// register.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "ui/UIEventListener.h"
#include "ui/UITouch.h"

namespace ui {

class UIListenerList
{
public:
    static constexpr int32_t kSlots = 5;

    // How a walk copes with a listener that changes the list while the walk offers it a touch. Live: the walk goes on
    // by index over the changed list, re-checking its length each step, so the change takes effect at once. Frozen:
    // the walk finishes over the order it began with; the list is copied only when it is changed mid-walk.
    enum class Walk
    {
        Live,
        Frozen
    };

    explicit UIListenerList(Walk mode) : walk(mode) {}
    UIListenerList(const UIListenerList& other) : walk(other.walk) {}
    UIListenerList& operator=(const UIListenerList&) = delete;

    void Add(UIEventListener* listener);
    void Remove(UIEventListener* listener);
    bool Holds(const UIEventListener* listener) const;
    // Live listeners, in routing order.
    int count() const;
    UIEventListener* at(int index) const;
    // The listener that holds the id's capture slot, or nullptr.
    UIEventListener* captured(int32_t id) const;

    // Delivers to the captured listener (emptying its slot on the touch's last phase), or else offers the touch to the
    // listeners in order: the first whose Contains and then SetEvent are true captures the id unless the touch ends
    // with this phase. True when a listener received or consumed the touch. The id must be below kSlots.
    bool Route(const UITouch& touch);

private:
    struct Entry
    {
        UIEventListener* listener = nullptr;
        platform::Ref<platform::Object> object;
        bool tracked = false;

        UIEventListener* live() const { return !tracked || object.get() ? listener : nullptr; }
    };
    static Entry MakeEntry(UIEventListener* listener);
    const std::vector<Entry>& walked() const { return frozen ? snapshot : entries; }
    void BeforeChange();
    void Purge();

    Walk walk;
    std::vector<Entry> entries;
    std::array<Entry, kSlots> slots{};
    std::vector<Entry> snapshot;
    bool frozen = false;
    int walking = 0;
};

} // namespace ui
