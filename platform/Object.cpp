#include "platform/Object.h"

#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/EngineContext.h"

namespace platform {

namespace {
using Slot = detail::HandleSlot;

struct Table
{
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
};

// A reset keeps every generation, so that a Ref taken before it can never read a later object in the same slot;
// slots are handed out from the lowest again, and the slot of an object still in memory is never handed out.
void Restart(Table& t)
{
    t.freeSlots.clear();
    t.liveCount = 0;
    for (size_t i = t.slots.size(); i-- > 0;) {
        if (t.slots[i].live)
            ++t.liveCount;
        if (!t.slots[i].taken)
            t.freeSlots.push_back(static_cast<uint32_t>(i));
    }
}

Table& table()
{
    static ContextSlot<Table> t(&Restart);
    detail::handleSlots = &t->slots;
    return *t;
}

uint32_t Acquire(uint32_t& generation)
{
    Table& t = table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].live = true;
    t.slots[slot].taken = true;
    generation = t.slots[slot].generation;
    ++t.liveCount;
    return slot;
}
} // namespace

Object::Object() : slot(Acquire(generation)) {}

Object::Object(const Object&) : slot(Acquire(generation)) {}

Object::~Object()
{
    Invalidate();
    table().slots[slot].taken = false;
    table().freeSlots.push_back(slot);
}

bool Object::alive() const
{
    return Handles::IsCurrent(slot, generation);
}

void Object::Invalidate()
{
    Slot& s = table().slots[slot];
    if (s.live && s.generation == generation) {
        s.live = false;
        ++s.generation;
        --table().liveCount;
    }
}

size_t Handles::LiveCount()
{
    return table().liveCount;
}

// --- Clone scopes ---------------------------------------------------------------------------------------------------

struct CloneScope::Notes
{
    std::unordered_map<const Object*, Object*> copies;
    // A Ref destroyed while the scope is open (a temporary, a vector that grew) is taken out again.
    std::unordered_set<RefBase*> refs;
};

CloneScope::CloneScope() : notes(std::make_unique<Notes>()), outer(detail::openClone)
{
    detail::openClone = this;
}

CloneScope::~CloneScope()
{
    if (open)
        detail::openClone = outer;
}

void CloneScope::Add(const Object* original, Object* copy)
{
    notes->copies.emplace(original, copy);
}

void CloneScope::Finish()
{
    if (!open)
        return;
    open = false;
    detail::openClone = outer;
    for (RefBase* ref : notes->refs) {
        Object* original = ref->live();
        auto it = original ? notes->copies.find(original) : notes->copies.end();
        if (it == notes->copies.end())
            continue;
        Object* copy = it->second;
        // A class that lacks its own PLATFORM_COMPONENT clones as its base; a Ref of the derived type must not
        // point at that.
        if (typeid(*copy) != typeid(*original)) {
            ref->object = nullptr;
            ref->slot = ref->generation = 0;
            continue;
        }
        ref->object = copy;
        ref->slot = copy->slot;
        ref->generation = copy->generation;
    }
    notes->refs.clear();
}

namespace detail {

void NoteCopiedRef(RefBase* ref)
{
    openClone->notes->refs.insert(ref);
}

void ForgetCopiedRef(RefBase* ref)
{
    // An outer scope may have noted it before an inner one opened.
    for (CloneScope* scope = openClone; scope; scope = scope->outer)
        scope->notes->refs.erase(ref);
}

} // namespace detail

} // namespace platform
