#pragma once

// The artifact and scroll catalogues, carried by the saved-records holder.

#include <memory>
#include <vector>

#include "gamedata/Artifact.h"
#include "gamedata/MagicScroll.h"
#include "platform/Component.h"

namespace gamedata {

class ItemsManager final : public platform::Component
{
    PLATFORM_COMPONENT(ItemsManager)
public:
    std::vector<std::shared_ptr<const Artifact>> artifacts;
    std::vector<std::shared_ptr<const MagicScroll>> magicScrolls;
    // Where the treasure map leads; kept out of artifacts so that no dungeon hands it out.
    std::shared_ptr<const Artifact> hiddenArtifact;

    // A random index into the scroll catalogue; -1, without a draw, when the catalogue is empty.
    int32_t randomScrollIndex() const;
    // The first entry with that id, in catalogue order; none for -1, the empty equipment slot.
    std::shared_ptr<const Artifact> GetArtifactById(int32_t id) const;
    std::shared_ptr<const MagicScroll> GetMagicScrollById(int32_t id) const;
    // None when the catalogue is empty.
    std::shared_ptr<const MagicScroll> GetRandomMagicScroll() const;
    // Up to count different scrolls, in draw order.
    std::vector<std::shared_ptr<const MagicScroll>> GetRandomScrolls(int32_t count) const;
};

} // namespace gamedata
