/*
 * Finds artifacts and scrolls by a linear scan on id and draws random scrolls from the catalogue.
 * Results share ownership of the catalogue's own entries, so no item is copied.
 */
#include "gamedata/ItemsManager.h"

#include "platform/Random.h"

namespace gamedata {

int32_t ItemsManager::randomScrollIndex() const
{
    if (magicScrolls.empty())
        return -1;
    return platform::Random::Range(0, static_cast<int>(magicScrolls.size()));
}

std::shared_ptr<const Artifact> ItemsManager::GetArtifactById(int32_t id) const
{
    for (const auto& a : artifacts)
        if (a && a->id == id)
            return a;
    return nullptr;
}

std::shared_ptr<const MagicScroll> ItemsManager::GetMagicScrollById(int32_t id) const
{
    for (const auto& s : magicScrolls)
        if (s && s->id == id)
            return s;
    return nullptr;
}

std::shared_ptr<const MagicScroll> ItemsManager::GetRandomMagicScroll() const
{
    if (magicScrolls.empty())
        return nullptr;
    return magicScrolls[platform::Random::Range(0, static_cast<int>(magicScrolls.size()))];
}

std::vector<std::shared_ptr<const MagicScroll>> ItemsManager::GetRandomScrolls(int32_t count) const
{
    // Drawing from a copy without putting back keeps a catalogue entry from coming up twice and
    // leaves the catalogue intact. With 3 scrolls and a count of 5 the pool runs dry after 3
    // draws; a count of 0 or less gives an empty list.
    std::vector<std::shared_ptr<const MagicScroll>> pool = magicScrolls;
    std::vector<std::shared_ptr<const MagicScroll>> result;
    while (static_cast<int32_t>(result.size()) < count && !pool.empty()) {
        const int i = platform::Random::Range(0, static_cast<int>(pool.size()));
        result.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }
    return result;
}

} // namespace gamedata
