#include "platform/EngineContext.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Engine.h"

namespace platform {

namespace {
struct Registry
{
    std::mutex mutex;
    std::vector<ContextSlotBase*> slots;
};

Registry& Slots()
{
    static Registry* registry = new Registry(); // slots in statics leave it during static teardown
    return *registry;
}
} // namespace

void EngineContext::Add(ContextSlotBase* slot)
{
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    r.slots.push_back(slot);
}

void EngineContext::Remove(ContextSlotBase* slot)
{
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    r.slots.erase(std::remove(r.slots.begin(), r.slots.end(), slot), r.slots.end());
}

void EngineContext::Reset()
{
    Engine::Reset();
    Engine::afterLifecycle = nullptr;
    std::vector<ContextSlotBase*> slots;
    {
        Registry& r = Slots();
        std::lock_guard lock(r.mutex);
        slots = r.slots;
    }
    // Latest first: a state made later may lean on an earlier one while it goes.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
        (*it)->Rebuild();
}

} // namespace platform
