#pragma once

// The world-scene component through which the player plays a scenario. The scenario hands it control last; it spawns
// the hero, opens the scenario (first-start message, the outcome of the last battle, the final act), turns touches
// into hero actions, runs the control bar's buttons (digging among them), counts a world turn for every hero step,
// and decides what arriving at each map element does, up to the battle hand-off.

#include <cstdint>
#include <functional>
#include <vector>

#include "adventure/HeroController.h"
#include "adventure/RewardController.h"
#include "adventure/Scenario.h"
#include "adventure/ScreenStandIns.h"
#include "foundation/AObject.h"
#include "foundation/SoundManager.h"
#include "gamedata/BattleData.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/InteractiveElementController.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class PlayerController : public foundation::AObject
{
    PLATFORM_COMPONENT(PlayerController)
public:
    enum class Mode : int32_t
    {
        Action = 0,
        Info = 1
    };

    static constexpr const char* QUEST = "Quest";
    static constexpr const char* DEFEATED_DIALOG = "DefeatedDialog";
    static constexpr const char* SKIP_DIALOG = "SkipDialog";
    static constexpr const char* QUIT_DIALOG = "QuitDialog";
    static constexpr const char* DIGGING_DIALOG = "DiggingDialog";
    static constexpr const char* CANNOT_DIGGING_DIALOG = "CannotDiggingDialog";
    static constexpr const char* ALREADY_DUG_HERE = "AlreadyDugHere";
    static constexpr const char* FOUND_NOTHING_HERE = "FoundNothingHere";

    platform::Ref<gamedata::PlayerDataProvider> dataProvider;
    platform::Ref<worldmap::DynamicCamera> dynamicCamera;
    platform::Ref<HeroController> heroController;
    // The map's touch layer.
    platform::Ref<worldmap::InteractiveElementController> elementsController;
    platform::Ref<HudStandIn> hud;
    platform::Ref<MessageDialogStandIn> messageDialog;
    platform::Ref<MessageDialogStandIn> capitalScreen;
    // The short message that hides itself.
    platform::Ref<MessageDialogStandIn> messageView;
    platform::Ref<ConfirmDialogStandIn> confirmDialog;
    platform::Ref<ConfirmDialogStandIn> menuConfirmDialog;
    platform::Ref<ScreenStandIn> treasureScreen;
    platform::Ref<ScreenStandIn> rewardScreen;
    // Towns, taverns, signposts, village quests, recruits and the hero screen.
    platform::Ref<ScreenStandIn> locationScreen;

    platform::Ref<Scenario> scenario;
    Mode mode = Mode::Action;
    // An enemy whose attack waits for the HUD to be shown again.
    platform::Ref<gamedata::Unit> attacker;

    platform::Event<PlayerController*, Hero*> onHeroSpawned;
    platform::Event<PlayerController*, Hero*> onHeroPathSet;
    platform::Event<PlayerController*, Hero*> onHeroPathConfirmed;
    platform::Event<PlayerController*, gamedata::InteractiveElement*> onElementInspect;

    // Set-up and opening, with the result of the battle just fought.
    void Init(Scenario* owner, gamedata::BattleData::Result result);

    // None before the scenario is bound.
    gamedata::ScenarioData::Player* playerData() const;
    worldmap::WorldMap* map() const;
    Hero* hero() const;

    // One world turn, unless the clock runs in real time.
    void NextTurn();
    // The hero arrived at the element.
    void Interact(gamedata::InteractiveElement* element);
    void Inspect(gamedata::InteractiveElement* element);
    // The hero acts toward the target, then the battle is handed off.
    void Attack(gamedata::InteractiveElement* target);

    // Moves slot a of A toward slot b of B, merging creatures of one kind; always true.
    static bool TransferSquad(std::vector<gamedata::Squad>& a, std::vector<gamedata::Squad>& b, int32_t indexA,
                              int32_t indexB);
    // The first non-empty squad of squad's kind; -1 when none.
    static int32_t MergeSquads(const std::vector<gamedata::Squad>& squads, const gamedata::Squad& squad);
    // The scene's ship, spawned at the town's port when there is none yet, else moved there.
    worldmap::Ship* RentShip(gamedata::InteractiveElement* town);
    void OnTownPurchaseCatapult(ScreenStandIn* screen, gamedata::InteractiveElement* town);
    void OnTownRentShip(ScreenStandIn* screen, gamedata::InteractiveElement* town);
    void OnHeroUnitsReplaced(ScreenStandIn* screen, int32_t source, int32_t target);
    // The hero's castle garrison: refused when it would leave the hero without a squad.
    void OnCastleSendUnits(gamedata::InteractiveElement* castle, int32_t source, int32_t target);
    void OnCastleTakeUnits(gamedata::InteractiveElement* castle, int32_t source, int32_t target);

    void Income(int32_t value);
    // Pays only when the money suffices.
    bool Payment(int32_t value);

    void OnTap(platform::Vector3 point);
    void OnElementTap(gamedata::InteractiveElement* element);
    void OnElementLongTap(gamedata::InteractiveElement* element, float progress);
    void OnElementTouch(gamedata::InteractiveElement* element);
    void OnTouchBegan(platform::Vector3 point);
    void OnTouchEnded(platform::Vector3 point);

    void OnFindButtonClicked();
    void OnDigButtonClicked();
    void OnMenuButtonClicked();
    void OnDateButtonClicked();

    void OnHeroAttacked(HeroController* from, gamedata::Unit* enemy);
    void OnHudShowed(HudStandIn* screen);
    void OnHeroLanded(HeroController* from);
    void OnDefeatedMessageCompleted(MessageDialogStandIn* dialog);

protected:
    void OnDestroy() override;

private:
    void Open(gamedata::BattleData::Result result);
    // Every control-bar button but find: back to Action, the hero stopped.
    void LeaveInfo();
    void ShowHud();
    bool hudShown() const;
    void ShortMessage(const char* tag);
    void PlaySound(foundation::SoundManager::SoundClip clip);
    void Credit(const Reward& reward);
    void Dig(platform::Vector3 point);
    void ShowLocation(gamedata::InteractiveElement* element);

    platform::NotCloned<platform::Ref<worldmap::InteractiveElementController>> touches;
    platform::NotCloned<platform::Ref<HudStandIn>> subscribedHud;
};

} // namespace adventure
