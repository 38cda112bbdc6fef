#pragma once
// The player's side of a battle: its values come from the hero, and it turns the player's touches on the field
// into orders for the squad whose turn it is. It highlights the cells the squad can reach and the enemies it can
// strike, aims the cursor, shows squad information on a long tap, casts spells from the hero's scrolls once a
// round, offers surrender for a ransom, and at the end writes the outcome into the hero's record.
//
// The work is shared by three parts, which the entry points below hand each event to: PlayerBattleInput connects
// the touch layer and the command bar, PlayerBattleTurn is the command machine of the turn, and
// PlayerBattleTargeting tells what a touch lands on and aims the cursor. The set-up, the spells, the surrender and
// the end of the battle stay here.
//
// Once the battle has finished it takes no more commands.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/BattleCommander.h"
#include "battle/BattleCursor.h"
#include "battle/BattleMap.h"
#include "battle/BattlefieldCell.h"
#include "battle/PlayerBattleInput.h"
#include "battle/PlayerBattleTargeting.h"
#include "battle/PlayerBattleTurn.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/PlayerDataProvider.h"

namespace interfaces {
class InfoIndicator;
class MagicScreen;
class PlayerBattleScreen;
class StatisticsScreen;
class SurrenderScreen;
} // namespace interfaces

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace battle {

class PlayerBattleController : public BattleCommander
{
    PLATFORM_COMPONENT(PlayerBattleController)
    PLATFORM_METHODS(BattleCommander, PLATFORM_METHOD(DelayedCallback))
public:
    using Command = PlayerCommand;
    using Element = gamedata::InteractiveElement;
    using Point = BattleMap::Point;

    static constexpr const char* NO_TARGETS = "NoTargetsForSpell";
    static constexpr const char* SURRENDER_DIALOG = "SurrenderDialog";
    static constexpr const char* NO_MONEY_SURRENDER_DIALOG = "NoMoneySurrenderDialog";
    static constexpr int32_t NECROMANCY_SKILL = 7;
    static constexpr float NECROMANCY_RATE = 0.1f;
    static constexpr float STATISTICS_DELAY = 1.0f;

    platform::Ref<gamedata::PlayerDataProvider> dataProvider;
    platform::Ref<interfaces::InfoIndicator> infoIndicator;
    platform::Ref<BattleCursor> battleCursor;
    // Found in the scene when not set.
    platform::Ref<interfaces::PlayerBattleScreen> playerScreen;
    platform::Ref<interfaces::StatisticsScreen> statisticsScreen;
    // The touch layer, when the battle screen brings none.
    platform::Ref<touch::InteractiveElementController> touchLayer;
    // A debug battle's scrolls.
    std::vector<std::shared_ptr<const gamedata::MagicScroll>> debugScrolls;
    float surrenderRansomRate = 0.5f;

    PlayerBattleController();

    void Init(BattleScenario* value) override;
    void StartTurn(BattleTurn& turn) override;
    void OnBattleFinished(bool victory) override;

    // The touch layer's events, handed to the command machine.
    void OnTouchBegan(platform::Vector3 point);
    void OnTouchMoved(platform::Vector3 point, platform::Vector2 delta);
    void OnTouchEnded(platform::Vector3 point);
    void OnElementTouch(Element* element);
    void OnElementTap(Element* element);
    void OnElementMoved(Element* element, platform::Vector3 point);
    void OnElementSwipe(Element* element, platform::Vector3 point);
    void OnElementAssist(Element* element, Element* target);
    void OnElementLongTap(Element* element, float progress);
    void OnSelectionCancel();
    // The battle screen's buttons.
    void OnDefenceButtonClicked();
    void OnMagicButtonClicked();
    void OnSurrenderButtonClicked();

    void OnMagicScrollSelected(std::shared_ptr<const gamedata::MagicScroll> scroll);
    void OnMagicScreenClosed();
    // Cast mode: false, with nothing changed, when the spell has no valid target.
    bool HighlightMap(MagicSpell* spell);
    void CastMagicSpell(SquadController* target);
    void UseMagicScroll(int32_t id);
    // round(rate x price x amount) per squad on the field, half to even.
    int32_t CalculateRansom();
    // Confirms the surrender the screen offered.
    void ConfirmSurrender();
    void DelayedAction(float delay, std::function<void()> action);
    void DelayedCallback();

    Command command() const { return turnFlow.command(); }
    SquadController* activeSquad() const { return turnFlow.activeSquad(); }
    std::optional<Point> selectedPoint() const { return aim.selectedPoint(); }
    const std::vector<Point>& movePoints() const { return aim.movePoints(); }
    std::vector<SquadController*> targets() const { return aim.targets(); }
    const std::vector<int32_t>& scrolls() const { return scrollsList; }
    const gamedata::MagicScroll* magicScroll() const { return turnFlow.magicScroll().get(); }
    // The highlight a cell shows; None off the field or without cell objects.
    BattlefieldCell::Highlight HighlightOf(Point point) const { return aim.HighlightOf(point); }

    // For the parts.
    bool finished() const;
    interfaces::PlayerBattleScreen* screen() const;
    PlayerBattleTargeting& targeting() { return aim; }

private:
    void FitCamera();
    void OnMagicSpellCasted(MagicSpell* spell);
    void WriteBack(bool victory, const std::vector<gamedata::SquadInfo>& enemyLosses, int32_t score, int32_t exp);

    PlayerBattleInput input;
    PlayerBattleTargeting aim;
    PlayerBattleTurn turnFlow;
    std::vector<int32_t> scrollsList;
    platform::NotCloned<std::function<void()>> delayedAction;
    int32_t ransom = 0;
};

} // namespace battle
