#pragma once

// Plays the tutorial's stages in order for the player controller, saving the index of the next stage as each one
// completes, and marks the tutorial completed after the last. The stages are authored in data/tutorial (kind and
// hint tag per stage, in playing order), checked when they load.

#include <string>
#include <vector>

#include "adventure/TutorialStage.h"
#include "foundation/AObject.h"
#include "foundation/SoundManager.h"
#include "interfaces/HUD.h"
#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "ui/UIMessageDialog.h"

namespace adventure {

class PlayerController;

class TutorialController : public foundation::AObject
{
    PLATFORM_COMPONENT(TutorialController)
public:
    static constexpr const char* ASSET = "data/tutorial";

    // One authored stage: its kind ("SetPath", "ConfirmPath" or "InspectObject") and its hint's tag.
    struct StageEntry
    {
        std::string kind;
        std::string tag;
        template <class V> void fields(V& v)
        {
            v("kind", kind);
            v("tag", tag);
        }
    };

    // In playing order.
    std::vector<platform::Ref<TutorialStage>> stages;
    platform::Ref<PlayerController> playerController;
    // The HUD whose message pop-up shows the hints; found in the scene by Init when not set.
    platform::Ref<interfaces::HUD> hud;

    // The scene's tutorial started for the player, unless it was completed before; false when it was not started.
    static bool Start(PlayerController* player);
    // Stores the player controller and starts the current stage.
    void Init(PlayerController* player);
    void InitNextStage();

    // None when there is no HUD or it has no message pop-up.
    ui::UIMessageDialog* messageView() const;
    void PlaySound(foundation::SoundManager::SoundClip clip);

    // At least one stage, each of a known kind with a tag. On failure nothing is changed.
    static platform::LoadResult FromJson(const platform::json::Document& document, std::vector<StageEntry>& out);
    // Reads the authored stages and adds them, one child node per stage named by its tag.
    platform::LoadResult Load();
    // A stage of the entry's kind on a new child node named by its tag; none for an unknown kind.
    TutorialStage* AddStage(const StageEntry& entry);
};

} // namespace adventure
