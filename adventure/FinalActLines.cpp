/*
 * Runs the last act on the world map as a chain of callbacks and delayed calls. Init binds the
 * scene objects and starts the first cut scene or dialog, whose end leads on to the next step
 * until AttackThenBattle passes the fight to Scenario::StartBattle. Bind has to come first,
 * because the shared helpers reach the hero, the HUD and the sound through the references it
 * stores. Callbacks hold Refs and look the object up again when they run, since the line may be
 * gone by then. Steps started with Invoke are named by string and must match the names listed in
 * PLATFORM_METHODS.
 */
#include "adventure/FinalActLines.h"

#include <algorithm>

#include "adventure/FallenKnight.h"
#include "adventure/Hero.h"
#include "adventure/HeroController.h"
#include "adventure/HeroView.h"
#include "adventure/Morthane.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ConfirmDialog.h"
#include "interfaces/HUD.h"
#include "interfaces/MessageDialog.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/WorldMap.h"

namespace adventure {

using foundation::SoundManager;

namespace {

std::string Text(const char* tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

// The hero leads exactly five slots, whatever the villain's person allows.
constexpr size_t kSquadSlots = 5;

} // namespace

// ---- ScenarioLine ------------------------------------------------------------------------------------------------

void ScenarioLine::Bind(Scenario* owner)
{
    scenario = owner;
    soundManager = SoundManager::Find();
}

// Null until Bind has run, and also when the scenario has no controller. hero() builds on this and
// passes the null on, so callers have to allow for it.
PlayerController* ScenarioLine::player() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->playerController.get() : nullptr;
}

Hero* ScenarioLine::hero() const
{
    PlayerController* controller = player();
    return controller ? controller->hero() : nullptr;
}

void ScenarioLine::PlaySound(SoundManager::SoundClip clip)
{
    if (SoundManager* sound = soundManager.get())
        sound->PlaySound(clip);
}

void ScenarioLine::ShowHud()
{
    if (PlayerController* controller = player())
        if (interfaces::HUD* screen = controller->hud.get())
            screen->Show();
}

// The two arguments part ways in the fight with the hero: he is the one struck, while the villain
// is what StartBattle receives. On the way to the capital both are the same structure.
void ScenarioLine::AttackThenBattle(gamedata::InteractiveElement* victim, gamedata::InteractiveElement* battleTarget)
{
    PlaySound(SoundManager::SoundClip::Battle);
    CSMorthaneAppear* appear = morthaneAppear.get();
    Morthane* villain = appear ? appear->morthane.get() : nullptr;
    platform::Ref<Scenario> owner = scenario;
    // The hand-off may run long after this method has returned, so it keeps handles to the
    // scenario and the target. It does nothing if the scenario has gone in the meantime.
    platform::Ref<gamedata::InteractiveElement> target(battleTarget);
    auto handOff = [owner, target] {
        if (Scenario* s = owner.get())
            s->StartBattle(target.get());
    };
    // With no villain there is no blow whose end could trigger the hand-off, so it is made at
    // once.
    if (!villain) {
        handOff();
        return;
    }
    villain->Attack(victim, handOff);
}

// ---- SucceedScenarioLine -----------------------------------------------------------------------------------------

void SucceedScenarioLine::Init(Scenario* owner)
{
    Bind(owner);
    CSMorthaneAppear* appear = morthaneAppear.get();
    // Without the cut scene nothing would call back, so the question is put straight away.
    if (!appear) {
        OnMorthaneArrived();
        return;
    }
    platform::Ref<SucceedScenarioLine> self(this);
    appear->Play(hero(), [self](CutScene*) {
        if (SucceedScenarioLine* line = self.get())
            line->OnMorthaneArrived();
    });
}

void SucceedScenarioLine::OnMorthaneArrived()
{
    PlayerController* controller = player();
    interfaces::HUD* screen = controller ? controller->hud.get() : nullptr;
    interfaces::ConfirmDialog* question = screen ? screen->confirmDialog.get() : nullptr;
    if (!question) {
        // Nobody to ask: the villain is fought.
        Invoke("AttackHero", DELAY);
        return;
    }
    platform::Ref<SucceedScenarioLine> self(this);
    // Builds the handler for one button. Only the pointer to the method name is captured, which is
    // enough because the names passed in are string literals and live as long as the program. The
    // dialog is closed even if the line itself is gone.
    auto answer = [self](const char* next) {
        return [self, next](interfaces::ConfirmDialog* dialog) {
            dialog->Close();
            if (SucceedScenarioLine* line = self.get()) {
                line->ShowHud();
                line->Invoke(next, DELAY);
            }
        };
    };
    // The first answer joins the villain against the capital, the second fights him.
    question->Show(Text("Dialog"), Text("MorthaneDialog"), answer("AttackCapitol"), answer("AttackHero"));
}

// Everything needed is checked before anything changes, so an early return leaves the player's
// squads, the figures and the camera as they were.
void SucceedScenarioLine::AttackCapitol()
{
    Scenario* owner = scenario.get();
    worldmap::WorldMap* world = owner ? owner->worldMap() : nullptr;
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    gamedata::Structure* capital = world ? world->capital.get() : nullptr;
    CSMorthaneAppear* appear = morthaneAppear.get();
    if (!capital || !records || !appear)
        return;
    Morthane* villain = appear->morthane.get();
    if (villain) {
        // The player now leads the villain's army.
        std::vector<gamedata::Squad> army;
        if (std::vector<gamedata::Squad>* raised = villain->GetSquads())
            army = *raised;
        // Brings the copy to exactly five entries: three squads gain two default ones, while seven
        // lose the last two. If GetSquads gave null, the player gets five default squads. The
        // villain's own list is not touched.
        army.resize(kSquadSlots);
        records->scenarioData.player.squads = army;
        if (FallenKnightView* model = villain->view.get())
            model->SetVisible(false);
    }
    if (Hero* walker = hero())
        if (HeroView* model = walker->view.get())
            model->SetVisible(false);
    if (PlayerController* controller = player())
        if (worldmap::DynamicCamera* camera = controller->dynamicCamera.get()) {
            // Player control goes off before the move, so that input does not pull the camera away
            // from the capital while the scene plays.
            camera->disableControl = true;
            camera->MoveTo(capital->interactPoint(), false);
        }
    appear->direction = platform::Vector3(0.0f, -1.0f, 0.0f);
    platform::Ref<SucceedScenarioLine> self(this);
    platform::Ref<gamedata::Structure> target(capital);
    appear->Play(capital, [self, target](CutScene*) {
        if (SucceedScenarioLine* line = self.get())
            line->AttackThenBattle(target.get(), target.get());
    });
}

// The villain is already beside the hero on this line, so the blow follows directly without
// another arrival scene.
void SucceedScenarioLine::AttackHero()
{
    CSMorthaneAppear* appear = morthaneAppear.get();
    AttackThenBattle(hero(), appear ? appear->morthane.get() : nullptr);
}

// ---- FailedScenarioLine ------------------------------------------------------------------------------------------

void FailedScenarioLine::Init(Scenario* owner)
{
    Bind(owner);
    worldmap::WorldMap* world = owner ? owner->worldMap() : nullptr;
    PlayerController* controller = player();
    if (gamedata::Structure* capital = world ? world->capital.get() : nullptr) {
        // The gate is a world point: the camera takes it as it is, but Respawn needs it converted
        // to a map point.
        const platform::Vector3 gate = capital->interactPoint();
        if (HeroController* heroes = controller ? controller->heroController.get() : nullptr)
            heroes->Respawn(world->WorldToMapPoint(gate));
        if (worldmap::DynamicCamera* camera = controller ? controller->dynamicCamera.get() : nullptr)
            camera->MoveTo(gate, false);
    }
    interfaces::HUD* screen = controller ? controller->hud.get() : nullptr;
    interfaces::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr;
    // With no dialog to close, the same next step is scheduled here after the same delay, so the
    // line goes on.
    if (!message) {
        Invoke("AttackHero", DELAY);
        return;
    }
    platform::Ref<FailedScenarioLine> self(this);
    message->Show("", Text("KingDialog"), [self](interfaces::MessageDialog* dialog) {
        dialog->Close();
        if (FailedScenarioLine* line = self.get()) {
            line->ShowHud();
            line->Invoke("AttackHero", DELAY);
        }
    });
}

// Here the villain has not been seen yet, so his arrival is played first and the blow waits for
// its end.
void FailedScenarioLine::AttackHero()
{
    CSMorthaneAppear* appear = morthaneAppear.get();
    if (!appear) {
        AttackThenBattle(hero(), nullptr);
        return;
    }
    platform::Ref<FailedScenarioLine> self(this);
    appear->Play(hero(), [self](CutScene*) {
        if (FailedScenarioLine* line = self.get()) {
            // The cut scene is fetched again through the line, because the pointer taken before
            // Play may no longer be valid when the callback runs.
            CSMorthaneAppear* scene = line->morthaneAppear.get();
            line->AttackThenBattle(line->hero(), scene ? scene->morthane.get() : nullptr);
        }
    });
}

} // namespace adventure
