#pragma once

// What treasures, beaten dungeons, beaten fallen knights and digs yield, and the queue of treasure-map pieces: the
// pieces come in a new random order at every start of the world scene, except the completing one, which always comes
// last. Nothing here is saved; it is rebuilt from the player record. The tables are authored in data/rewards and
// checked when they load.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/Artifact.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ItemsManager.h"
#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"

namespace interfaces {
struct Reward;
}

namespace adventure {

class Scenario;

struct Reward
{
    enum class Type : int32_t
    {
        Gold = 0,
        Scroll = 1,
        Artifact = 2,
        Map = 3,
        HiddenAtrifact = 4, // the name's spelling is kept
        DungeonGold = 5,
        None = 6
    };
    Type type = Type::None;
    // Gold amount, scroll index, artifact id or map-piece id; 0 for the rest.
    int32_t value = 0;
};

// The reward as the screens show it: the same type and value.
interfaces::Reward ToScreen(const Reward& reward);

class RewardController : public foundation::AObject
{
    PLATFORM_COMPONENT(RewardController)
public:
    static constexpr const char* ASSET = "data/rewards";
    // What a treasure of level l holds, (l + 1) times this, while no tables are loaded.
    static constexpr int32_t TREASURE_GOLD = 100;

    // Chance of a scroll in a treasure, 0 to 1.
    float magicScrollsRate = 0.0f;
    // Per treasure level; a level outside the table takes the nearest end.
    std::vector<int32_t> goldsTable;
    // Per dungeon level, likewise.
    std::vector<int32_t> dungeonsGoldTable;
    // The map's piece ids; the last one completes the map.
    std::vector<int32_t> treasureMapPieces;

    // Loads the authored tables when none were set; then the artifacts not owned and the pieces not collected.
    void Init(Scenario* scenario);
    bool initiated() const { return bound; }

    Reward GetTreasure(int32_t level);
    // An artifact not owned yet, else the dungeon's gold.
    Reward GetDungeonReward(int32_t level);
    // The next map piece, else nothing.
    Reward GetKnightReward();
    Reward GetRandomGoldTreasure();
    Reward GetGangsReward(int32_t value) const { return {Reward::Type::Gold, value}; }
    Reward GetHiddenArtifact() const { return {Reward::Type::HiddenAtrifact, 0}; }

    const std::deque<int32_t>& availableMapsPieces() const { return mapPieces; }
    const std::vector<std::shared_ptr<const gamedata::Artifact>>& availableArtifacts() const { return artifacts; }

    // Both gold tables non-empty, the rate within 0..1, the pieces distinct and not negative. On failure nothing
    // is changed and every broken rule names the asset and the field.
    static platform::LoadResult FromJson(const platform::json::Document& document, RewardController& out);
    platform::LoadResult Load();

private:
    bool bound = false;
    platform::Ref<gamedata::ItemsManager> itemsManager;
    std::vector<std::shared_ptr<const gamedata::Artifact>> artifacts;
    std::deque<int32_t> mapPieces;
};

} // namespace adventure
