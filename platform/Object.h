#pragma once

// Engine objects and weak references to them.
//
// Every node and component has a slot in one handle table. A Ref<T> remembers the slot and its generation; once the
// object is destroyed the generation moves on and every Ref to it reads empty, even while the memory is still
// waiting to be reclaimed at the end of the frame.
//
// Cloning a subtree remaps references by itself: while a CloneScope is open, every Ref copied on this thread is
// noted, and Finish points each one that refers into the copied subtree at the copy. So the member-wise copy of a
// component is enough for the handles it keeps on its own node, its own components and its children, cached lookups
// included.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

class RefBase;
class CloneScope;

namespace detail {
// The innermost open clone scope of this thread.
inline thread_local constinit CloneScope* openClone = nullptr;
void NoteCopiedRef(RefBase* ref);
void ForgetCopiedRef(RefBase* ref);

struct HandleSlot
{
    uint32_t generation = 1;
    bool live = false;
    bool taken = false; // until the object's memory goes, which may be after it died
};
// The handle table's slots, set when the first object takes one; the table keeps its address across resets. Read
// inline, since every Ref's every use asks it.
inline const std::vector<HandleSlot>* handleSlots = nullptr;
} // namespace detail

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
    friend class RefBase;
    friend class Handles;
    friend class CloneScope;
    uint32_t slot;
    uint32_t generation;
};

// Opened by the engine around every Instantiate. Add each original with its copy while the copies are made; Finish
// remaps the Refs copied meanwhile and closes the scope. Scopes nest; a Ref is noted by the innermost one.
class CloneScope
{
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    void Add(const Object* original, Object* copy);
    void Finish();

private:
    friend void detail::NoteCopiedRef(RefBase*);
    friend void detail::ForgetCopiedRef(RefBase*);
    struct Notes;
    std::unique_ptr<Notes> notes;
    CloneScope* outer;
    bool open = true;
};

// The handle table behind Ref. Main thread only.
class Handles
{
public:
    static bool IsCurrent(uint32_t slot, uint32_t generation)
    {
        const std::vector<detail::HandleSlot>* slots = detail::handleSlots;
        return slots && slot < slots->size() && (*slots)[slot].live && (*slots)[slot].generation == generation;
    }
    static size_t LiveCount();
};

// What every Ref holds, whatever its type: the object and the slot and generation it had when the Ref was made.
class RefBase
{
protected:
    RefBase() = default;
    explicit RefBase(const Object* o)
    {
        if (o) {
            object = const_cast<Object*>(o);
            slot = o->slot;
            generation = o->generation;
        }
    }
    RefBase(const RefBase& other) : object(other.object), slot(other.slot), generation(other.generation) { NoteCopy(); }
    RefBase& operator=(const RefBase& other)
    {
        object = other.object;
        slot = other.slot;
        generation = other.generation;
        NoteCopy();
        return *this;
    }
    ~RefBase()
    {
        if (detail::openClone) [[unlikely]]
            detail::ForgetCopiedRef(this);
    }

    Object* live() const { return object && Handles::IsCurrent(slot, generation) ? object : nullptr; }

    Object* object = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;

private:
    friend class CloneScope;
    void NoteCopy()
    {
        if (detail::openClone) [[unlikely]]
            detail::NoteCopiedRef(this);
    }
};

template <class T> class Ref : public RefBase
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(static_cast<const Object*>(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr once it is gone.
    T* get() const { return static_cast<T*>(live()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return live() != nullptr; }
    void reset() { *this = Ref(); }

    // Identity, not liveness: two Refs to the same object compare equal even after it died.
    friend bool operator==(const Ref& a, const Ref& b) { return a.object == b.object && a.generation == b.generation; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // The referenced object even if dead (its memory may be gone), for comparing identities only.
    const Object* unsafeTarget() const { return object; }
};

} // namespace platform
