#include "battle/PlayerBattleController.h"

#include <algorithm>
#include <limits>

#include "battle/SquadController.h"
#include "foundation/Localizator.h"
#include "foundation/Saturating.h"
#include "foundation/SoundManager.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/MagicScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/SquadInfoView.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIController.h"
#include "ui/UIMessageDialog.h"

namespace battle {

using gamedata::Creature;
using Highlight = BattlefieldCell::Highlight;

namespace {

constexpr Creature::Kind kSkeleton = Creature::Kind::Skeleton;

} // namespace

// ---- set-up and hooks

void PlayerBattleController::Init(BattleScenario* value)
{
    BattleCommander::Init(value);
    FitCamera();
    if (!playerScreen)
        playerScreen = ui::UIController::Find<screens::PlayerBattleScreen>();
    if (!statisticsScreen)
        statisticsScreen = ui::UIController::Find<screens::StatisticsScreen>();
    if (screens::PlayerBattleScreen* s = screen()) {
        s->DisableSurrender(value && value->phase() == gamedata::ScenarioData::Phase::Final);
        s->Init();
    }
    Subscribe();
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetBattleTheme();
    gamedata::ScenarioResources* records = value ? value->resources() : nullptr;
    if (gamedata::PlayerDataProvider* provider = dataProvider.get(); provider && records)
        provider->Init(records);

    scrollsList.clear();
    if (value && !value->debug() && records) {
        gamedata::PlayerDataProvider* provider = dataProvider.get();
        if (provider && provider->playerData()) {
            const gamedata::PlayerDataProvider::PlayerStats stats = provider->GetPlayerStats();
            attack = static_cast<float>(stats.attack) * SKILL_TO_RATIO;
            defense = static_cast<float>(stats.defence) * SKILL_TO_RATIO;
            power = static_cast<float>(stats.power) * MAGIC_SKILL_TO_RATIO;
            resistance = static_cast<float>(stats.resistance) * MAGIC_SKILL_TO_RATIO;
            speed = stats.speed;
            morale = stats.morale;
            initiative += static_cast<float>(stats.initiative);
        }
        scrollsList = records->scenarioData.player.scrolls;
        return;
    }
    for (const auto& scroll : debugScrolls)
        if (scroll)
            scrollsList.push_back(scroll->id);
}

void PlayerBattleController::FitCamera()
{
    platform::Camera* camera = platform::Camera::main();
    BattleMap* field = map();
    if (!camera || !field || camera->aspect() <= 0.0f)
        return;
    const platform::Vector3 right = field->MapToWorldPoint(field->width(), 0, true);
    const platform::Vector3 bottom = field->MapToWorldPoint(0, field->height(), true);
    camera->orthographicSize = std::max(right.x / camera->aspect(), std::abs(bottom.y) + field->hexRadius() * 0.5f);
}

void PlayerBattleController::Subscribe()
{
    screens::PlayerBattleScreen* s = screen();
    if (subscribed)
        return;
    subscribed = true;
    auto* layer = s ? dynamic_cast<touch::InteractiveElementController*>(s->elementsController.get()) : nullptr;
    if (!layer)
        layer = touchLayer.get();
    if (layer) {
        layer->onTouchBegan.Add(this, [this](platform::Vector3 p) { OnTouchBegan(p); });
        layer->onTouchMoved.Add(this, [this](platform::Vector3 p, platform::Vector2 d) { OnTouchMoved(p, d); });
        layer->onTouchEnded.Add(this, [this](platform::Vector3 p) { OnTouchEnded(p); });
        layer->onElementTouch.Add(this, [this](Element* e) { OnElementTouch(e); });
        layer->onElementTap.Add(this, [this](Element* e) { OnElementTap(e); });
        layer->onElementMoved.Add(this, [this](Element* e, platform::Vector3 p) { OnElementMoved(e, p); });
        layer->onElementSwipe.Add(this, [this](Element* e, platform::Vector3 p) { OnElementSwipe(e, p); });
        layer->onElementAssist.Add(this, [this](Element* e, Element* t) { OnElementAssist(e, t); });
        layer->onElementLongTap.Add(this, [this](Element* e, float p) { OnElementLongTap(e, p); });
        layer->onSelectionCancel.Add(this, [this](touch::InteractiveElementController*) { OnSelectionCancel(); });
    }
    if (!s)
        return;
    s->onDefenceButtonClicked.Add(this, [this](screens::PlayerBattleScreen*) { OnDefenceButtonClicked(); });
    s->onMagicButtonClicked.Add(this, [this](screens::PlayerBattleScreen*) { OnMagicButtonClicked(); });
    s->onSurrenderButtonClicked.Add(this, [this](screens::PlayerBattleScreen*) { OnSurrenderButtonClicked(); });
}

screens::PlayerBattleScreen* PlayerBattleController::screen() const
{
    return playerScreen.get();
}

bool PlayerBattleController::finished() const
{
    const BattleScenario* s = battleScenario();
    return s && s->finished();
}

void PlayerBattleController::StartTurn(BattleTurn& turn)
{
    active = static_cast<SquadController*>(turn.element);
    commandValue = Command::None;
    chosenScroll.reset();
    if (SquadController* squad = active.get())
        HighlightMap(squad);
    if (screens::PlayerBattleScreen* s = screen())
        s->ShowCommandMode(castsLeft > 0);
}

// ---- geometry

BattleMap::Point PlayerBattleController::PointOf(SquadController* squad) const
{
    return map()->WorldToMapPoint(squad->position());
}

platform::Vector3 PlayerBattleController::WorldOf(Point point) const
{
    return map()->MapToWorldPoint(point.x, point.y, true);
}

bool PlayerBattleController::CellContains(Point cell, platform::Vector3 point) const
{
    BattleMap* field = map();
    if (BattlefieldCell* object = field->GetCell(cell))
        return object->Contains(point);
    const platform::Vector3 centre = field->MapToWorldPoint(cell.x, cell.y, false);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return dx * dx + dy * dy < BattleMap::HEX_RADIUS * BattleMap::HEX_RADIUS;
}

std::optional<BattleMap::Point> PlayerBattleController::CellAt(platform::Vector3 point) const
{
    const Point cell = map()->WorldToMapPoint(point);
    if (!CellContains(cell, point))
        return std::nullopt;
    return cell;
}

bool PlayerBattleController::IsNextTo(SquadController* a, SquadController* b) const
{
    return map()->IsPointsConnected(a->position(), b->position());
}

std::vector<BattleMap::Point> PlayerBattleController::Reachable(std::vector<Point> points, SquadController* mover) const
{
    if (mover->movementType() != grid::Movement::Type::Air)
        return points;
    std::erase_if(points, [&](const Point& p) { return IsHeld(p, nullptr); });
    return points;
}

std::vector<BattleMap::Point> PlayerBattleController::AttackPoints(SquadController* target) const
{
    SquadController* squad = active.get();
    if (!squad)
        return {};
    std::vector<Point> points =
        map()->GetAttackPoints(squad->position(), target->position(), squad->speed(), squad->movementType());
    return Reachable(std::move(points), squad);
}

SquadController* PlayerBattleController::AsTarget(Element* element) const
{
    auto* squad = dynamic_cast<SquadController*>(element);
    if (!squad)
        return nullptr;
    return std::find(targetsList.begin(), targetsList.end(), squad) != targetsList.end() ? squad : nullptr;
}

// ---- highlights

BattlefieldCell::Highlight PlayerBattleController::HighlightOf(Point point) const
{
    BattlefieldCell* cell = map()->GetCell(point);
    return cell ? cell->highlight() : Highlight::None;
}

void PlayerBattleController::SetHighlight(Point point, Highlight highlight)
{
    if (BattlefieldCell* cell = map()->GetCell(point))
        cell->SetHighlight(highlight);
}

void PlayerBattleController::ClearHighlights()
{
    if (BattleMap* field = map())
        field->ClearCells();
}

void PlayerBattleController::HighlightMap(SquadController* squad)
{
    ClearHighlights();
    targetsList.clear();
    selected.reset();
    squadPoint = PointOf(squad);
    SetHighlight(*squadPoint, Highlight::Element);
    std::vector<Point> points = map()->GetMovePoints(squad->position(), squad->speed(), squad->movementType());
    std::erase(points, *squadPoint);
    moves = Reachable(std::move(points), squad);
    for (const Point& p : moves)
        SetHighlight(p, Highlight::Point);
    const bool shooter = squad->attackType() == Creature::AttackType::Range;
    for (SquadController* e : enemySquads())
        if (shooter || IsNextTo(squad, e) || !AttackPoints(e).empty()) {
            targetsList.push_back(e);
            SetHighlight(PointOf(e), Highlight::Target);
        }
}

bool PlayerBattleController::HighlightMap(MagicSpell* spell)
{
    ClearHighlights();
    targetsList.clear();
    const bool hostile = spell->target == MagicSpell::Target::Enemy;
    for (SquadController* squad : hostile ? enemySquads() : squadsControllers())
        if (spell->CheckSpell(squad))
            targetsList.push_back(squad);
    if (targetsList.empty())
        return false;
    commandValue = Command::Cast;
    for (SquadController* squad : targetsList)
        SetHighlight(PointOf(squad), hostile ? Highlight::Target : Highlight::Element);
    return true;
}

void PlayerBattleController::SelectPoint(std::optional<Point> point)
{
    if (point == selected)
        return;
    if (selected)
        SetHighlight(*selected, Highlight::Point);
    if (point && std::find(moves.begin(), moves.end(), *point) != moves.end()) {
        selected = point;
        SetHighlight(*point, Highlight::Select);
    } else {
        selected.reset();
    }
}

void PlayerBattleController::Clear()
{
    // The cells go with their highlight: a tap on one while the order plays out, or during the other side's turn,
    // would send the squad off a second time.
    moves.clear();
    targetsList.clear();
    ClearHighlights();
    commandValue = Command::None;
    selected.reset();
    HideCursor();
    if (screens::PlayerBattleScreen* s = screen())
        s->Hide();
}

void PlayerBattleController::HideCursor()
{
    if (BattleCursor* cursor = battleCursor.get())
        cursor->Hide();
}

void PlayerBattleController::HideInfo()
{
    if (screens::PlayerBattleScreen* s = screen())
        if (screens::SquadInfoView* info = s->squadInfoView.get())
            info->Hide();
}

void PlayerBattleController::LeaveInfo()
{
    if (commandValue != Command::Info)
        return;
    commandValue = chosenScroll ? Command::Cast : Command::None;
    HideInfo();
}

void PlayerBattleController::BackToCommandMode()
{
    if (SquadController* squad = active.get())
        HighlightMap(squad);
}

// ---- cursors

void PlayerBattleController::SelectMeleeAttackPoint(std::optional<Point> point, std::optional<Point> target)
{
    SelectPoint(point);
    BattleCursor* cursor = battleCursor.get();
    if (!cursor)
        return;
    if (!target) {
        cursor->Hide();
        return;
    }
    cursor->Show(point ? *point : squadPoint.value_or(*target), *target, BattleCursor::Type::Sword);
}

void PlayerBattleController::SelectOptimalAttackPoint(platform::Vector3 point, SquadController* target)
{
    SquadController* squad = active.get();
    const std::optional<Point> cell = CellAt(point);
    if (!squad || !cell) {
        SelectMeleeAttackPoint(std::nullopt, std::nullopt);
        return;
    }
    const Point targetCell = PointOf(target);
    if (CellContains(*cell, target->position())) {
        if (IsNextTo(squad, target)) {
            SelectMeleeAttackPoint(std::nullopt, targetCell);
            return;
        }
        // The free neighbour of the target nearest to the squad, the first of equals.
        std::optional<Point> best;
        float bestDistance = std::numeric_limits<float>::max();
        const platform::Vector3 from = squad->position();
        for (const Point& p : AttackPoints(target)) {
            const float d = glm::length(WorldOf(p) - from);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        SelectMeleeAttackPoint(best, best ? std::optional<Point>(targetCell) : std::nullopt);
        return;
    }
    if (squadPoint && *cell == *squadPoint) {
        SelectMeleeAttackPoint(std::nullopt, IsNextTo(squad, target) ? std::optional<Point>(targetCell) : std::nullopt);
        return;
    }
    const std::vector<Point> points = AttackPoints(target);
    if (std::find(points.begin(), points.end(), *cell) != points.end())
        SelectMeleeAttackPoint(cell, targetCell);
    else
        SelectMeleeAttackPoint(std::nullopt, std::nullopt);
}

void PlayerBattleController::ShowRangeAttackCursor(SquadController* target)
{
    BattleCursor* cursor = battleCursor.get();
    SquadController* squad = active.get();
    if (!cursor)
        return;
    if (!target || !squad || !squadPoint) {
        cursor->Hide();
        return;
    }
    const Point cell = PointOf(target);
    platform::Vector3 d =
        map()->MapToWorldPoint(squadPoint->x, squadPoint->y, false) - map()->MapToWorldPoint(cell.x, cell.y, false);
    d = glm::length(d) > 0.0f ? glm::normalize(d) : platform::Vector3(-1.0f, 0.0f, 0.0f);
    cursor->Show(cell, d, CheckObstacles(squad, target) ? BattleCursor::Type::BrokenArrow : BattleCursor::Type::Arrow);
}

void PlayerBattleController::ShowMagicCastCursor(SquadController* target)
{
    BattleCursor* cursor = battleCursor.get();
    if (!cursor)
        return;
    if (!target) {
        cursor->Hide();
        return;
    }
    cursor->Show(PointOf(target), magicCastDirection, BattleCursor::Type::Wand);
}

// ---- the command machine

void PlayerBattleController::OnTouchBegan(platform::Vector3 point)
{
    if (finished())
        return;
    if (commandValue == Command::None) {
        commandValue = Command::Move;
        SelectPoint(CellAt(point));
    } else if (commandValue == Command::Info) {
        HideInfo();
    }
}

void PlayerBattleController::OnTouchMoved(platform::Vector3 point, platform::Vector2)
{
    if (finished())
        return;
    if (commandValue == Command::Move)
        SelectPoint(CellAt(point));
}

void PlayerBattleController::OnTouchEnded(platform::Vector3 point)
{
    if (finished())
        return;
    switch (commandValue) {
    case Command::Move: {
        const std::optional<Point> cell = CellAt(point);
        SquadController* squad = active.get();
        if (selected && cell && *selected == *cell && squad) {
            const platform::Vector3 goal = WorldOf(*cell);
            Clear();
            squad->Move(goal);
        } else {
            SelectPoint(std::nullopt);
            commandValue = Command::None;
        }
        break;
    }
    case Command::Cast:
        commandValue = Command::None;
        BackToCommandMode();
        if (screens::PlayerBattleScreen* s = screen())
            s->ShowCommandMode(castsLeft > 0);
        chosenScroll.reset();
        break;
    case Command::Info:
        commandValue = chosenScroll ? Command::Cast : Command::None;
        break;
    default:
        break;
    }
}

void PlayerBattleController::OnElementTouch(Element* element)
{
    if (finished())
        return;
    SquadController* target = AsTarget(element);
    if (!target)
        return;
    SquadController* squad = active.get();
    switch (commandValue) {
    case Command::None:
    case Command::Move:
    case Command::Attack:
        commandValue = Command::Attack;
        if (squad && squad->attackType() == Creature::AttackType::Range)
            ShowRangeAttackCursor(target);
        else
            SelectOptimalAttackPoint(target->position(), target);
        break;
    case Command::Cast:
        ShowMagicCastCursor(target);
        break;
    default:
        break;
    }
}

void PlayerBattleController::OnElementMoved(Element* element, platform::Vector3 point)
{
    if (finished())
        return;
    auto* squad = dynamic_cast<SquadController*>(element);
    SquadController* own = active.get();
    if (commandValue == Command::Cast) {
        if (SquadController* target = AsTarget(element))
            ShowMagicCastCursor(CellContains(PointOf(target), point) ? target : nullptr);
    } else if (commandValue == Command::Attack && squad && own) {
        if (own->attackType() == Creature::AttackType::Range)
            ShowRangeAttackCursor(CellContains(PointOf(squad), point) ? squad : nullptr);
        else
            SelectOptimalAttackPoint(point, squad);
    }
}

void PlayerBattleController::OnElementTap(Element* element)
{
    if (finished())
        return;
    SquadController* target = AsTarget(element);
    SquadController* squad = active.get();
    if (commandValue == Command::Cast) {
        if (target)
            CastMagicSpell(target);
        return;
    }
    if (commandValue != Command::Attack || !squad)
        return;
    auto* other = dynamic_cast<SquadController*>(element);
    if (!other)
        return;
    if (squad->attackType() == Creature::AttackType::Range) {
        Clear();
        squad->Attack(other);
    } else if (!selected) {
        if (IsNextTo(squad, other)) {
            Clear();
            squad->Attack(other);
        } else {
            commandValue = Command::None;
        }
    } else {
        const platform::Vector3 from = WorldOf(*selected);
        Clear();
        squad->Attack(other, from);
    }
}

void PlayerBattleController::OnElementSwipe(Element* element, platform::Vector3 point)
{
    if (finished())
        return;
    SquadController* squad = active.get();
    if (commandValue == Command::Cast) {
        if (SquadController* target = AsTarget(element); target && CellContains(PointOf(target), point))
            CastMagicSpell(target);
        return;
    }
    auto* other = dynamic_cast<SquadController*>(element);
    if (commandValue != Command::Attack || !squad || !other)
        return;
    if (squad->attackType() == Creature::AttackType::Range) {
        if (CellContains(PointOf(other), point)) {
            Clear();
            squad->Attack(other);
        } else {
            // Released off the target: the shot is abandoned.
            HideCursor();
            commandValue = Command::None;
        }
        return;
    }
    const std::optional<Point> cell = CellAt(point);
    if (cell && squadPoint && *cell == *squadPoint && IsNextTo(squad, other)) {
        Clear();
        squad->Attack(other);
    } else if (cell && selected && *cell == *selected) {
        const platform::Vector3 from = WorldOf(*selected);
        Clear();
        squad->Attack(other, from);
    } else {
        HideCursor();
        commandValue = Command::None;
    }
}

void PlayerBattleController::OnElementAssist(Element* element, Element* target)
{
    if (finished() || commandValue != Command::Attack)
        return;
    SquadController* squad = active.get();
    auto* other = dynamic_cast<SquadController*>(element);
    if (squad && other && target == squad && squad->attackType() == Creature::AttackType::Melee &&
        IsNextTo(squad, other)) {
        Clear();
        squad->Attack(other);
        return;
    }
    HideCursor();
    commandValue = Command::None;
}

void PlayerBattleController::OnElementLongTap(Element* element, float progress)
{
    if (finished())
        return;
    auto* squad = dynamic_cast<SquadController*>(element);
    if (!squad)
        return;
    screens::InfoIndicator* indicator = infoIndicator.get();
    if (progress < 1.0f) {
        LeaveInfo();
        if (indicator)
            indicator->Show(squad->position(), progress);
        return;
    }
    if (commandValue == Command::Info)
        return;
    SelectPoint(std::nullopt);
    HideCursor();
    commandValue = Command::Info;
    if (screens::PlayerBattleScreen* s = screen())
        if (screens::SquadInfoView* info = s->squadInfoView.get()) {
            screens::SquadInfoView::Squad shown;
            shown.creature = squad->creature.get();
            shown.health = squad->health();
            shown.morale = squad->morale;
            shown.attack = squad->attack;
            shown.speed = squad->speed();
            shown.position = squad->position();
            if (shown.creature)
                info->Show(shown);
        }
    if (indicator) {
        indicator->SetProgress(1.0f);
        indicator->Hide();
    }
}

void PlayerBattleController::OnSelectionCancel()
{
    if (finished() || commandValue != Command::Attack)
        return;
    SelectPoint(std::nullopt);
    HideCursor();
}

void PlayerBattleController::OnDefenceButtonClicked()
{
    if (finished())
        return;
    SquadController* squad = active.get();
    if (!squad || squad->state() != SquadController::State::Active)
        return;
    LeaveInfo();
    Clear();
    squad->Defense();
}

// ---- spells

void PlayerBattleController::OnMagicButtonClicked()
{
    if (finished())
        return;
    LeaveInfo();
    SquadController* squad = active.get();
    if (!squad || squad->state() != SquadController::State::Active)
        return;
    screens::PlayerBattleScreen* s = screen();
    screens::MagicScreen* picker = s ? s->magicScreen.get() : nullptr;
    const gamedata::PlayerDataProvider* provider = dataProvider.get();
    if (!picker || !provider)
        return;
    picker->Show(
        provider->GetScrollsPacks(scrollsList),
        [this](screens::MagicScreen* shown, std::shared_ptr<const gamedata::MagicScroll> scroll) {
            OnMagicScrollSelected(std::move(scroll));
            shown->Close();
        },
        [this](screens::MagicScreen* shown) {
            OnMagicScreenClosed();
            shown->Close();
        });
}

void PlayerBattleController::OnMagicScrollSelected(std::shared_ptr<const gamedata::MagicScroll> scroll)
{
    if (finished() || !scroll)
        return;
    chosenScroll = std::move(scroll);
    const MagicController* magic = magicController.get();
    MagicSpell* spell = magic ? magic->GetSpellByType(static_cast<MagicSpell::Type>(chosenScroll->type)) : nullptr;
    screens::PlayerBattleScreen* s = screen();
    if (spell && HighlightMap(spell)) {
        if (s)
            s->SetCastMode(chosenScroll.get());
        return;
    }
    chosenScroll.reset();
    BackToCommandMode();
    if (s) {
        s->SetCommandMode(castsLeft > 0);
        if (ui::UIMessageDialog* message = s->messageDialog.get())
            message->Show(foundation::Localizator::GetTextByTag(NO_TARGETS), true);
    }
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->PlaySound(foundation::SoundManager::SoundClip::Notification);
}

void PlayerBattleController::OnMagicScreenClosed()
{
    if (finished())
        return;
    chosenScroll.reset();
    commandValue = Command::None;
    BackToCommandMode();
    if (screens::PlayerBattleScreen* s = screen())
        s->SetCommandMode(castsLeft > 0);
}

void PlayerBattleController::UseMagicScroll(int32_t id)
{
    const auto last = std::find(scrollsList.rbegin(), scrollsList.rend(), id);
    if (last != scrollsList.rend())
        scrollsList.erase(std::next(last).base());
}

void PlayerBattleController::CastMagicSpell(SquadController* target)
{
    const MagicController* magic = magicController.get();
    if (!chosenScroll || !magic)
        return;
    MagicSpell* spell = magic->GetSpellByType(static_cast<MagicSpell::Type>(chosenScroll->type));
    UseMagicScroll(chosenScroll->id);
    Clear();
    --castsLeft;
    chosenScroll.reset();
    if (spell)
        spell->CastSpell(target, power, [this](MagicSpell* cast) { OnMagicSpellCasted(cast); });
    else
        OnMagicSpellCasted(nullptr);
}

void PlayerBattleController::OnMagicSpellCasted(MagicSpell*)
{
    if (finished())
        return;
    BackToCommandMode();
    if (screens::PlayerBattleScreen* s = screen())
        s->ShowCommandMode(castsLeft > 0);
}

// ---- surrender

int32_t PlayerBattleController::CalculateRansom()
{
    int32_t total = 0;
    for (SquadController* squad : squadsControllers())
        if (squad->creature)
            total = foundation::SaturatingAdd(
                total, platform::RoundToEvenInt(surrenderRansomRate * static_cast<float>(squad->creature->price) *
                                                static_cast<float>(squad->amount())));
    return total;
}

void PlayerBattleController::OnSurrenderButtonClicked()
{
    if (finished())
        return;
    LeaveInfo();
    ransom = CalculateRansom();
    screens::PlayerBattleScreen* s = screen();
    screens::SurrenderScreen* offer = s ? s->surrenderScreen.get() : nullptr;
    const gamedata::PlayerDataProvider* provider = dataProvider.get();
    const gamedata::ScenarioData::Player* hero = provider ? provider->playerData() : nullptr;
    const bool payable = !hero || hero->CheckPayment(ransom);
    if (!offer) {
        return;
    }
    auto confirm = [this](screens::SurrenderScreen* shown) {
        shown->Close();
        ConfirmSurrender();
    };
    if (payable)
        offer->Show(ransom, foundation::Localizator::GetTextByTag(SURRENDER_DIALOG), confirm);
    else
        offer->Show(foundation::Localizator::GetTextByTag(NO_MONEY_SURRENDER_DIALOG), confirm);
}

void PlayerBattleController::ConfirmSurrender()
{
    if (finished())
        return;
    const gamedata::PlayerDataProvider* provider = dataProvider.get();
    gamedata::ScenarioData::Player* hero = provider ? provider->playerData() : nullptr;
    if (hero) {
        if (hero->CheckPayment(ransom)) {
            hero->Payment(ransom);
        } else {
            int32_t debts = 0;
            hero->Payment(ransom, debts);
            // The unpaid share of the ransom is taken from the troops.
            const float kept = ransom > 0 ? 1.0f - static_cast<float>(debts) / static_cast<float>(ransom) : 1.0f;
            for (SquadController* squad : squadsControllers())
                squad->Divide(kept);
        }
    }
    Clear();
    if (BattleScenario* s = battleScenario())
        s->Surrender();
}

// ---- the end of the battle

void PlayerBattleController::OnBattleFinished(bool victory)
{
    BattleScenario* s = battleScenario();
    if (!s)
        return;
    Clear();
    const std::vector<gamedata::SquadInfo> playerLosses = s->GetPlayerLosses();
    const std::vector<gamedata::SquadInfo> enemyLosses = s->GetEnemyLosses();
    const int32_t score = s->CalculatePlayerScore(playerLosses, enemyLosses);
    const int32_t exp = s->CalculatePlayerExp(enemyLosses);
    if (!s->debug())
        WriteBack(victory, enemyLosses, score, exp);

    screens::StatisticsScreen* statistics = statisticsScreen.get();
    if (statistics) {
        statistics->SetStatistics(victory, score, exp, playerLosses, enemyLosses);
        platform::Ref<BattleScenario> owner(s);
        statistics->onClosed.Add(this, [owner](ui::UIScreen*) {
            if (BattleScenario* scene = owner.get())
                scene->Quit();
        });
    }
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetStatisticsTheme();
    platform::Ref<screens::StatisticsScreen> shown(statistics);
    DelayedAction(STATISTICS_DELAY, [victory, shown] {
        if (foundation::SoundManager* sound = foundation::SoundManager::Find())
            sound->PlaySound(victory ? foundation::SoundManager::SoundClip::Victory
                                     : foundation::SoundManager::SoundClip::Defeat);
        if (screens::StatisticsScreen* screenShown = shown.get())
            screenShown->Show();
    });
}

void PlayerBattleController::WriteBack(bool victory, const std::vector<gamedata::SquadInfo>& enemyLosses, int32_t score,
                                       int32_t exp)
{
    BattleScenario* s = battleScenario();
    gamedata::ScenarioResources* records = s ? s->resources() : nullptr;
    if (!records)
        return;
    gamedata::ScenarioData::Player& hero = records->scenarioData.player;
    hero.AddExp(exp);
    hero.AddScore(score);
    hero.scrolls = scrollsList;
    UpdateSquadLosses(hero.squads);

    if (!victory)
        return;
    const auto skill =
        std::find_if(hero.skills.begin(), hero.skills.end(), [](const auto& k) { return k.id == NECROMANCY_SKILL; });
    if (skill == hero.skills.end() || skill->level < 0)
        return;
    int32_t killed = 0;
    for (const gamedata::SquadInfo& loss : enemyLosses)
        killed = foundation::SaturatingAdd(killed, loss.amount);
    const int32_t raised =
        platform::RoundToEvenInt(static_cast<float>(skill->level + 1) * (static_cast<float>(killed) * NECROMANCY_RATE));
    if (raised <= 0)
        return;
    for (gamedata::Squad& squad : hero.squads)
        if (!squad.isEmpty() && squad.kind == kSkeleton) {
            squad.amount = foundation::SaturatingAdd(squad.amount, raised);
            return;
        }
    for (gamedata::Squad& squad : hero.squads)
        if (squad.isEmpty()) {
            squad = gamedata::Squad(kSkeleton, raised);
            return;
        }
}

void PlayerBattleController::DelayedAction(float delay, std::function<void()> action)
{
    delayedAction = std::move(action);
    Invoke("DelayedCallback", delay);
}

void PlayerBattleController::DelayedCallback()
{
    std::function<void()> action = std::move(delayedAction);
    delayedAction = std::function<void()>();
    if (action)
        action();
}

} // namespace battle
