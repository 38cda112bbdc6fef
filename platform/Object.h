#pragma once

// Engine objects and weak references to them.
//
// Every node and component has a slot in one handle table. A Ref<T> remembers the slot and its generation; once the
// object is destroyed the generation moves on and every Ref to it reads empty, even while the memory is still
// waiting to be reclaimed at the end of the frame.

#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace platform {

class Object
{
public:
    Object();
    // A copy is a new object with its own identity (used when templates are cloned).
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t instanceId() const { return slot; }
    // False from the moment the object is destroyed.
    bool alive() const;

protected:
    // Marks the object dead: every Ref to it reads empty from now on.
    void Invalidate();

private:
    template <class T>
    friend class Ref;
    friend class Handles;
    uint32_t slot;
    uint32_t generation;
};

// The handle table behind Ref. Main thread only.
class Handles
{
public:
    static bool IsCurrent(uint32_t slot, uint32_t generation);
    static size_t LiveCount();
};

template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object) {
            target = object;
            slot = static_cast<const Object*>(object)->slot;
            generation = static_cast<const Object*>(object)->generation;
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    // The object, or nullptr once it is gone.
    T* get() const { return target && Handles::IsCurrent(slot, generation) ? target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // Identity, not liveness: two Refs to the same object compare equal even after it died.
    friend bool operator==(const Ref& a, const Ref& b) { return a.target == b.target && a.generation == b.generation; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // The referenced object even if dead; only for bookkeeping by identity.
    T* unsafeTarget() const { return target; }

private:
    T* target = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

} // namespace platform
