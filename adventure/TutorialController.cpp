/*
 * Loads the authored stages, turns each into a component on a child node and plays them one after
 * another. Start leads through Init to InitNextStage, which hands the current stage a completion
 * callback; that callback saves the next index and calls InitNextStage again. The stages must be
 * added before Start, since an index at or past the end of the list marks the tutorial completed.
 */
#include "adventure/TutorialController.h"

#include "adventure/PlayerController.h"
#include "adventure/Tutorial.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "ui/UIController.h"

namespace adventure {

namespace {

struct Stages
{
    std::vector<TutorialController::StageEntry> stages;
    template <class V> void fields(V& v) { v("stages", stages); }
};

// AddStage treats whatever passes here and is neither SetPath nor ConfirmPath as InspectObject, so
// a new kind needs a branch there too.
bool KnownKind(const std::string& kind)
{
    return kind == "SetPath" || kind == "ConfirmPath" || kind == "InspectObject";
}

} // namespace

bool TutorialController::Start(PlayerController* player)
{
    if (Tutorial::completed())
        return false;
    TutorialController* controller = platform::FindFirst<TutorialController>();
    if (!controller)
        return false;
    controller->Init(player);
    return true;
}

void TutorialController::Init(PlayerController* player)
{
    playerController = player;
    if (!hud)
        hud = ui::UIController::Find<interfaces::HUD>();
    InitNextStage();
}

void TutorialController::InitNextStage()
{
    const int32_t index = Tutorial::stage();
    // With three stages, finishing the last one stores index 3, and 3 >= 3 ends the tutorial here.
    if (index >= static_cast<int32_t>(stages.size())) {
        Tutorial::SetCompleted(1);
        platform::Settings().SaveInBackground();
        return;
    }
    TutorialStage* stage = stages[static_cast<size_t>(index)].get();
    if (!stage)
        return;
    // The callback holds a reference that can be checked, not a bare pointer: if the controller is
    // gone when the stage completes, progress is still saved and only the next stage is left out.
    platform::Ref<TutorialController> self(this);
    stage->Init(this, [self, index] {
        Tutorial::SetStage(index + 1);
        // Saved at once, so that a restart resumes at the first stage not yet done.
        platform::Settings().SaveInBackground();
        if (TutorialController* controller = self.get())
            controller->InitNextStage();
    });
}

ui::UIMessageDialog* TutorialController::messageView() const
{
    interfaces::HUD* screen = hud.get();
    return screen ? screen->messageView.get() : nullptr;
}

void TutorialController::PlaySound(foundation::SoundManager::SoundClip clip)
{
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->PlaySound(clip);
}

// A document that can't be read returns at once, but the checks after that collect every problem,
// each with its place, such as "stages[1].tag". The output is written only when there were none.
platform::LoadResult TutorialController::FromJson(const platform::json::Document& document,
                                                  std::vector<StageEntry>& out)
{
    Stages table;
    if (platform::LoadResult read =
            platform::json::ReadValue(document.root(), table, ASSET, platform::json::ReadOptions::Authored());
        !read)
        return read;
    platform::LoadResult result;
    if (table.stages.empty())
        result.Add({ASSET, "stages", "must list at least one stage"});
    for (size_t i = 0; i < table.stages.size(); ++i) {
        const std::string at = "stages[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
        if (!KnownKind(table.stages[i].kind))
            result.Add({ASSET, at + ".kind", "must be SetPath, ConfirmPath or InspectObject"});
        if (table.stages[i].tag.empty())
            result.Add({ASSET, at + ".tag", "must name a localisation tag"});
    }
    if (result)
        out = std::move(table.stages);
    return result;
}

// Entries are appended to the stages already present, so a second call would list them twice.
platform::LoadResult TutorialController::Load()
{
    std::shared_ptr<const platform::json::Document> document;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(ASSET, document); !loaded)
        return loaded;
    std::vector<StageEntry> entries;
    platform::LoadResult result = FromJson(*document, entries);
    if (result)
        for (const StageEntry& entry : entries)
            AddStage(entry);
    return result;
}

TutorialStage* TutorialController::AddStage(const StageEntry& entry)
{
    if (!KnownKind(entry.kind))
        return nullptr;
    // The node's name is more than a label: the stage reads it back as the tag of its hint.
    platform::Node* n = platform::Node::Create(entry.tag, node());
    TutorialStage* stage = nullptr;
    if (entry.kind == "SetPath")
        stage = n->AddComponent<TutorialSetPathStage>();
    else if (entry.kind == "ConfirmPath")
        stage = n->AddComponent<TutorialConfirmPathStage>();
    else
        stage = n->AddComponent<TutorialInspectObjectStage>();
    stages.emplace_back(stage);
    return stage;
}

} // namespace adventure
