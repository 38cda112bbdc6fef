#include "platform/Object.h"

#include <vector>

namespace platform {

namespace {
struct Slot
{
    uint32_t generation = 1;
    bool live = false;
};

struct Table
{
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
};

Table& table()
{
    static Table t;
    return t;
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

bool Handles::IsCurrent(uint32_t slot, uint32_t generation)
{
    const Table& t = table();
    return slot < t.slots.size() && t.slots[slot].live && t.slots[slot].generation == generation;
}

size_t Handles::LiveCount()
{
    return table().liveCount;
}

} // namespace platform
