#pragma once

// The world-scene component through which the player plays a scenario. The scenario hands it control last; it spawns
// the hero, opens the scenario (first-start message, the outcome of the last battle, the final act), turns touches
// into hero actions and counts a world turn for every hero step (PlayerController.cpp). What arriving at each kind
// of map element does, up to the battle hand-off, is one small handler per kind, the class PlayerArrivals;
// what the location and hero screens' callbacks do is the class PlayerScreenAnswers, which the On... callbacks here
// hand on to;
// the hero's weekly accounts and promotions are the class PlayerAccounts, which follows the economy model,
// PlayerEconomy, and which the methods of the same names here hand on to (PlayerControllerEconomy.cpp);
// the control bar's buttons, digging among them, are the ControlBarCommands component on the same node, which the
// button handlers here hand on to.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adventure/HeroController.h"
#include "adventure/RewardController.h"
#include "adventure/Scenario.h"
#include "foundation/AObject.h"
#include "foundation/Achievement.h"
#include "foundation/SoundManager.h"
#include "gamedata/BattleData.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioData.h"
#include "interfaces/HUD.h"
#include "interfaces/InfoIndicator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "touch/InteractiveElementController.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace worldmap {
class Pointer;
}

namespace adventure {

class Barrack;
class Capital;
class Castle;
class ControlBarCommands;
class Dungeon;
class FallenKnight;
class Gang;
class Tavern;
class Town;
class Treasure;
class Village;

class PlayerController : public foundation::AObject, public foundation::HeroRankEvents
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
    static constexpr const char* SAVE_REFUSED_DIALOG = "SaveRefusedDialog";
    static constexpr const char* SKIP_DIALOG = "SkipDialog";
    static constexpr const char* QUIT_DIALOG = "QuitDialog";
    static constexpr const char* DIGGING_DIALOG = "DiggingDialog";
    static constexpr const char* CANNOT_DIGGING_DIALOG = "CannotDiggingDialog";
    static constexpr const char* ALREADY_DUG_HERE = "AlreadyDugHere";
    static constexpr const char* FOUND_NOTHING_HERE = "FoundNothingHere";
    static constexpr const char* NO_MONEY_DIALOG = "NoMoneyDialog";
    static constexpr const char* TIME_IS_OVER = "TimeIsOver";
    static constexpr const char* NOBODY_IS_HERE = "NobodyIsHere";
    static constexpr const char* QUEST_COMPLETED = "QuestCompleted";
    // The skill whose level yields scrolls every week.
    static constexpr int32_t KNOWLEDGE_SKILL = 5;
    // Seconds between the last day running out and the failing final act.
    static constexpr float FINAL_DELAY = 2.0f;

    platform::Ref<gamedata::PlayerDataProvider> dataProvider;
    platform::Ref<worldmap::DynamicCamera> dynamicCamera;
    platform::Ref<HeroController> heroController;
    platform::Ref<interfaces::InfoIndicator> infoIndicator;
    // The map's touch layer.
    platform::Ref<touch::InteractiveElementController> elementsController;
    // Found in the scene by Init when not set.
    platform::Ref<interfaces::HUD> hud;

    platform::Ref<Scenario> scenario;
    Mode mode = Mode::Action;
    // An enemy whose attack waits for the HUD to be shown again.
    platform::Ref<gamedata::Unit> attacker;
    // Runs once the last promotion of a chain is done.
    platform::NotCloned<std::function<void()>> promotionCallback;

    platform::Event<PlayerController*, Hero*> onHeroSpawned;
    platform::Event<PlayerController*, Hero*> onHeroPathSet;
    platform::Event<PlayerController*, Hero*> onHeroPathConfirmed;
    platform::Event<PlayerController*, gamedata::InteractiveElement*> onElementInspect;

    // Set-up: the hero in the world, the controller bound to the scenario and the interface.
    void Init(Scenario* owner);
    // The screens over the world, after the battle just fought with this outcome: what it brought, the quest on a
    // new world's first start, or the interface itself.
    void Open(gamedata::BattleData::Result result);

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
    // Pays the village's price; false when it cannot be paid.
    bool CompleteQuest(const gamedata::QuestInfo& info);
    // The scene's ship, spawned at the town's port when there is none yet, else moved there.
    worldmap::Ship* RentShip(gamedata::InteractiveElement* town);

    // Screen callbacks.
    void OnTownPurchaseScroll(interfaces::TownScreen* screen, Town* town);
    void OnTownPurchaseCatapult(interfaces::TownScreen* screen, Town* town);
    void OnTownRentShip(interfaces::TownScreen* screen, Town* town);
    void OnRecruitUnits(interfaces::RecruitScreen* screen, Barrack* barrack, int32_t count);
    void OnQuestCompleted(interfaces::QuestScreen* screen);
    void OnRewardTaken(interfaces::RewardScreen* screen, const interfaces::Reward& reward);
    void OnHiddenArtifactFound(interfaces::RewardScreen* screen, const interfaces::Reward& reward);
    void OnTreasureTaken(interfaces::TreasureScreen* screen, const interfaces::Reward& reward);
    void OnHeroUnitsReplaced(interfaces::HeroScreen* screen, int32_t source, int32_t target);
    void OnHeroUnitDismissed(interfaces::HeroScreen* screen, int32_t slot);
    void OnHeroArtifactEquipped(interfaces::HeroScreen* screen, std::shared_ptr<const gamedata::Artifact> artifact,
                                int32_t slot);
    void OnHeroArtifactUnequipped(interfaces::HeroScreen* screen, int32_t slot);
    // The hero's castle garrison: refused when it would leave the hero without a squad.
    void OnCastleSendUnits(Castle* castle, int32_t source, int32_t target);
    void OnCastleTakeUnits(Castle* castle, int32_t source, int32_t target);

    // The weekly accounts and the days limit, on the world clock.
    void OnScenarioNextWeek(gamedata::WorldClock* clock);
    void OnScenarioNextDay(worldmap::WorldTimeEngine* clock);
    void Income(int32_t value);
    // Pays only when the money suffices.
    bool Payment(int32_t value);
    // Pays what the money covers; debts is what is left unpaid.
    bool Payment(int32_t value, int32_t& debts);
    // Pays debts in creatures, from a random slot on.
    void DismissPlayerUnits(int32_t debts);
    // True when a promotion screen was opened; the callback runs after the last promotion of the chain.
    bool CheckForNewRank(std::function<void()> callback);
    void OnPromitionCompleted(interfaces::PromotionScreen* screen, int32_t skillId);
    // Enough experience for the next level, then the promotion.
    void LevelUp();
    // The failing final act, by a timed call.
    void InitFailedFinal();

    void OnTap(platform::Vector3 point);
    void OnElementTap(gamedata::InteractiveElement* element);
    void OnElementLongTap(gamedata::InteractiveElement* element, float progress);
    void OnElementTouch(gamedata::InteractiveElement* element);
    void OnTouchBegan(platform::Vector3 point);
    void OnTouchEnded(platform::Vector3 point);

    // The control bar's buttons; ControlBarCommands carries them out.
    void OnHeroButtonClicked();
    void OnFindButtonClicked();
    void OnArtifactMapButtonClicked();
    void OnDigButtonClicked();
    void OnSettingsButtonClicked();
    void OnMenuButtonClicked();
    void OnWorldMapButtonClicked();
    void OnDateButtonClicked();

    void OnHeroAttacked(HeroController* from, gamedata::Unit* enemy);
    void OnHudShowed(ui::UIScreen* screen);
    void OnHeroLanded(HeroController* from);
    void OnDefeatedMessageCompleted(interfaces::MessageDialog* dialog);

    PLATFORM_METHODS(foundation::AObject, PLATFORM_METHOD(InitFailedFinal))

protected:
    void OnDestroy() override;

private:
    friend class ControlBarCommands;
    friend class PlayerAccounts;
    friend class PlayerArrivals;
    friend class PlayerScreenAnswers;

    // The localised text of the tag.
    static std::string Text(std::string_view tag);
    void Subscribe();
    void OpenVictory();
    // Every control-bar button but find: back to Action, the details hidden, the hero stopped.
    void LeaveInfo();
    void SelectButton(int32_t id);
    void OnHeroAction(HeroController::ActionResult result);
    interfaces::ConfirmDialog* menuQuestion() const;
    void ShowHud();
    bool hudShown() const;
    void SetHudDisable(bool value);
    void ShortMessage(const char* tag);
    void ShowMessage(const std::string& title, const std::string& text);
    // The question of the HUD's confirm dialog; on Yes the answer runs, then the dialog closes.
    void Ask(interfaces::ConfirmDialog* dialog, const std::string& title, const std::string& text,
             std::function<void()> answer);
    void ShowReward(const Reward& reward);
    void PlaySound(foundation::SoundManager::SoundClip clip);
    void Credit(const Reward& reward);
    void ShowHeroScreen();
    void ShowRecruit(Barrack* barrack, bool tellWhenNobody);
    void RefreshBars();
    worldmap::WorldTimeEngine* clock() const;
    gamedata::ScenarioResources* records() const;
    // The node's control-bar commands, added on first need.
    ControlBarCommands* commands();

    platform::NotCloned<platform::Ref<touch::InteractiveElementController>> touches;
    platform::NotCloned<platform::Ref<interfaces::HUD>> subscribedHud;
    platform::NotCloned<platform::Ref<ControlBarCommands>> controlBarCommands;
    platform::NotCloned<platform::Ref<worldmap::WorldTimeEngine>> subscribedClock;
    platform::NotCloned<std::shared_ptr<interfaces::PointerModel>> pointerView;
    bool listensToAttacks = false;
    // The days ran out during this visit of the world scene.
    bool timeOver = false;
};

} // namespace adventure
