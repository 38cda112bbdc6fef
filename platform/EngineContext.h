#pragma once

// The one owner of process-wide state. Every module keeps its state struct in its own file and holds it in a
// ContextSlot; the layers above the engine do the same for theirs (cached services, once-only log lines, the running
// game's tables). EngineContext::Reset returns all of it to how a fresh process starts, so no test depends on what
// an earlier one left behind.
//
// Main thread only, except that slots may be made from any thread.

#include <memory>

namespace platform {

class ContextSlotBase;

class EngineContext
{
public:
    // First destroys every scene, persistent object and template, as Engine::Reset does: their components get their
    // usual notifications while all state is still in place. Then every slot is rebuilt, the latest made first. Scene
    // and template registrations go with it, and the devices and the settings store become the headless ones and an
    // empty in-memory store: a test registers and installs what it needs after the reset.
    static void Reset();

private:
    friend class ContextSlotBase;
    static void Add(ContextSlotBase* slot);
    static void Remove(ContextSlotBase* slot);
};

class ContextSlotBase
{
public:
    ContextSlotBase(const ContextSlotBase&) = delete;
    ContextSlotBase& operator=(const ContextSlotBase&) = delete;

protected:
    ContextSlotBase() { EngineContext::Add(this); }
    virtual ~ContextSlotBase() { EngineContext::Remove(this); }

private:
    friend class EngineContext;
    virtual void Rebuild() = 0;
};

// A T that the context rebuilds on every reset, at the same address. By default it is destroyed and made again from
// its default constructor; a state whose start must keep something passes its own rebuild. Keep one in a
// function-local static (or a static member) and reach the state through it.
template <class T>
class ContextSlot final : public ContextSlotBase
{
public:
    ContextSlot() = default;
    explicit ContextSlot(void (*rebuild)(T&)) : custom(rebuild) {}

    T& operator*() { return value; }
    T* operator->() { return &value; }
    const T& operator*() const { return value; }
    const T* operator->() const { return &value; }

private:
    void Rebuild() override
    {
        if (custom) {
            custom(value);
            return;
        }
        std::destroy_at(&value);
        std::construct_at(&value);
    }

    T value = T();
    void (*custom)(T&) = nullptr;
};

} // namespace platform
