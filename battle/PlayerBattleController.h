#pragma once
// The player's side of a battle: its values come from the hero, and it turns the player's touches on the field
// into orders for the squad whose turn it is. It highlights the cells the squad can reach and the enemies it can
// strike, aims the cursor, shows squad information on a long tap, casts spells from the hero's scrolls once a
// round, offers surrender for a ransom, and at the end writes the outcome into the hero's record.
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
#include "gamedata/InteractiveElement.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/PlayerDataProvider.h"

namespace screens {
class InfoIndicator;
class MagicScreen;
class PlayerBattleScreen;
class StatisticsScreen;
class SurrenderScreen;
} // namespace screens

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace battle {

class PlayerBattleController : public BattleCommander
{
    PLATFORM_COMPONENT(PlayerBattleController)
    PLATFORM_METHODS(BattleCommander, PLATFORM_METHOD(DelayedCallback))
public:
    enum class Command : int32_t
    {
        None = 0,
        Move = 1,
        Select = 2,
        Attack = 3,
        Cast = 4,
        Info = 5
    };

    using Element = gamedata::InteractiveElement;
    using Point = BattleMap::Point;

    static constexpr const char* NO_TARGETS = "NoTargetsForSpell";
    static constexpr const char* SURRENDER_DIALOG = "SurrenderDialog";
    static constexpr const char* NO_MONEY_SURRENDER_DIALOG = "NoMoneySurrenderDialog";
    static constexpr int32_t NECROMANCY_SKILL = 7;
    static constexpr float NECROMANCY_RATE = 0.1f;
    static constexpr float STATISTICS_DELAY = 1.0f;

    platform::Ref<gamedata::PlayerDataProvider> dataProvider;
    platform::Ref<screens::InfoIndicator> infoIndicator;
    platform::Ref<BattleCursor> battleCursor;
    // Found in the scene when not set.
    platform::Ref<screens::PlayerBattleScreen> playerScreen;
    platform::Ref<screens::StatisticsScreen> statisticsScreen;
    // The touch layer, when the battle screen brings none.
    platform::Ref<touch::InteractiveElementController> touchLayer;
    // A debug battle's scrolls.
    std::vector<std::shared_ptr<const gamedata::MagicScroll>> debugScrolls;
    float surrenderRansomRate = 0.5f;

    void Init(BattleScenario* value) override;
    void StartTurn(BattleTurn& turn) override;
    void OnBattleFinished(bool victory) override;

    // The touch layer's events, as the command machine takes them.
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

    Command command() const { return commandValue; }
    SquadController* activeSquad() const { return active.get(); }
    std::optional<Point> selectedPoint() const { return selected; }
    const std::vector<Point>& movePoints() const { return moves; }
    const std::vector<SquadController*>& targets() const { return targetsList; }
    const std::vector<int32_t>& scrolls() const { return scrollsList; }
    const gamedata::MagicScroll* magicScroll() const { return chosenScroll.get(); }
    // The highlight a cell shows; None off the field or without cell objects.
    BattlefieldCell::Highlight HighlightOf(Point point) const;

private:
    bool finished() const;
    screens::PlayerBattleScreen* screen() const;
    void FitCamera();
    void Subscribe();
    void HighlightMap(SquadController* squad);
    void SetHighlight(Point point, BattlefieldCell::Highlight highlight);
    void ClearHighlights();
    void SelectPoint(std::optional<Point> point);
    void Clear();
    void LeaveInfo();
    void HideInfo();
    void BackToCommandMode();
    SquadController* AsTarget(Element* element) const;
    // The cell under the point, when the point lies inside it.
    std::optional<Point> CellAt(platform::Vector3 point) const;
    bool CellContains(Point cell, platform::Vector3 point) const;
    Point PointOf(SquadController* squad) const;
    platform::Vector3 WorldOf(Point point) const;
    bool IsNextTo(SquadController* a, SquadController* b) const;
    // Cells a walk may end on: a flyer is never offered a cell another squad holds.
    std::vector<Point> Reachable(std::vector<Point> points, SquadController* mover) const;
    std::vector<Point> AttackPoints(SquadController* target) const;
    void SelectOptimalAttackPoint(platform::Vector3 point, SquadController* target);
    void SelectMeleeAttackPoint(std::optional<Point> point, std::optional<Point> target);
    void ShowRangeAttackCursor(SquadController* target);
    void ShowMagicCastCursor(SquadController* target);
    void HideCursor();
    void OnMagicSpellCasted(MagicSpell* spell);
    void WriteBack(bool victory, const std::vector<gamedata::SquadInfo>& enemyLosses, int32_t score, int32_t exp);

    platform::Ref<SquadController> active;
    std::shared_ptr<const gamedata::MagicScroll> chosenScroll;
    std::vector<Point> moves;
    std::vector<SquadController*> targetsList;
    std::vector<int32_t> scrollsList;
    std::optional<Point> selected;
    std::optional<Point> squadPoint;
    std::vector<Point> highlighted;
    platform::NotCloned<std::function<void()>> delayedAction;
    platform::Vector3 magicCastDirection{-0.8660254f, 0.5f, 0.0f};
    Command commandValue = Command::None;
    int32_t ransom = 0;
    bool subscribed = false;
};

} // namespace battle
