/*
 * Keeps listeners sorted and hands each touch either to the listener that captured its id or to
 * the first that accepts it. Add and Remove may be called by a listener during Route, so they go
 * through BeforeChange, which saves the order a frozen walk is using.
 */
#include "ui/UIListenerList.h"

#include <algorithm>

namespace ui {

UIListenerList::Entry UIListenerList::MakeEntry(UIEventListener* listener)
{
    Entry e;
    e.listener = listener;
    // A listener that is not an engine object cannot be tracked, so its entry reads as live for as
    // long as it is kept.
    if (auto* object = dynamic_cast<platform::Object*>(listener)) {
        e.object = object;
        e.tracked = true;
    }
    return e;
}

void UIListenerList::BeforeChange()
{
    // Only the first change during a walk copies the list; a second copy would replace the
    // starting order with a changed one.
    if (walking > 0 && walk == Walk::Frozen && !frozen) {
        snapshot = entries;
        frozen = true;
    }
}

void UIListenerList::Purge()
{
    std::erase_if(entries, [](const Entry& e) { return !e.live(); });
}

bool UIListenerList::Holds(const UIEventListener* listener) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [listener](const Entry& e) { return e.live() && e.listener == listener; });
}

void UIListenerList::Add(UIEventListener* listener)
{
    if (!listener || Holds(listener))
        return;
    BeforeChange();
    // Dead entries must go before the sort, which calls order() through the raw pointers.
    Purge();
    entries.push_back(MakeEntry(listener));
    // A stable insertion sort: the list is nearly sorted, ties keep their places, and nothing is allocated.
    for (size_t i = 1; i < entries.size(); ++i) {
        Entry moving = entries[i];
        // Orders are asked afresh, so an older entry whose order has changed moves too.
        const int32_t key = moving.listener->order();
        size_t j = i;
        while (j > 0 && entries[j - 1].listener->order() > key) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = moving;
    }
}

void UIListenerList::Remove(UIEventListener* listener)
{
    auto it = std::find_if(entries.begin(), entries.end(),
                           [listener](const Entry& e) { return e.live() && e.listener == listener; });
    if (it == entries.end())
        return;
    BeforeChange();
    entries.erase(it);
}

int UIListenerList::count() const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.live(); }));
}

UIEventListener* UIListenerList::at(int index) const
{
    // Dead entries do not count: in live, dead, live, index 1 is the third entry.
    for (const Entry& e : entries)
        if (UIEventListener* l = e.live(); l && index-- == 0)
            return l;
    return nullptr;
}

UIEventListener* UIListenerList::captured(int32_t id) const
{
    return id >= 0 && id < kSlots ? slots[id].live() : nullptr;
}

bool UIListenerList::Route(const UITouch& touch)
{
    Entry& slot = slots[touch.id];
    if (UIEventListener* owner = slot.live()) {
        owner->SetEvent(touch);
        if (touch.ends())
            slot = Entry{};
        return true;
    }
    // Empty, or its listener was destroyed mid-touch: this phase is hit-tested like a new touch.
    slot = Entry{};

    ++walking;
    bool consumed = false;
    for (size_t i = 0; i < walked().size(); ++i) {
        // A copy, because SetEvent may change the vector and leave a reference dangling; it also
        // fills the capture slot below.
        const Entry e = walked()[i];
        UIEventListener* l = e.live();
        if (!l || !l->Contains(touch.ray) || !l->SetEvent(touch))
            continue;
        if (!touch.ends())
            slots[touch.id] = e;
        consumed = true;
        break;
    }
    // Walks can nest, so only the outermost one drops the snapshot.
    if (--walking == 0 && frozen) {
        frozen = false;
        snapshot.clear();
    }
    return consumed;
}

} // namespace ui
