/*
 * Runs the player's side around the turn itself: set-up, scrolls, surrender and the result of the
 * battle. Touches go straight on to turnFlow, while this code keeps the scroll list, the casts
 * left and the offered ransom. A cast runs from the magic button through the picker to
 * OnMagicScrollSelected; CastMagicSpell then spends the scroll, and the spell's callback brings
 * the commands back. Init has to come first, since it fills the scroll list and connects the
 * input. Scrolls spent in battle reach the hero's record only in WriteBack.
 */
#include "battle/PlayerBattleController.h"

#include <algorithm>

#include "battle/SquadController.h"
#include "foundation/Localizator.h"
#include "foundation/Saturating.h"
#include "foundation/SoundManager.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/MagicScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "ui/UIController.h"
#include "ui/UIMessageDialog.h"

namespace battle {

using gamedata::Creature;

namespace {

// The kind of troops WriteBack adds for the necromancy skill.
constexpr Creature::Kind kSkeleton = Creature::Kind::Skeleton;

} // namespace

// ---- set-up and hooks

PlayerBattleController::PlayerBattleController()
{
    // aim keeps this pointer and uses it unchecked, so it is bound before any event can arrive.
    aim.Bind(this);
    turnFlow.Bind(this);
}

void PlayerBattleController::Init(BattleScenario* value)
{
    BattleCommander::Init(value);
    FitCamera();
    if (!playerScreen)
        playerScreen = ui::UIController::Find<interfaces::PlayerBattleScreen>();
    if (!statisticsScreen)
        statisticsScreen = ui::UIController::Find<interfaces::StatisticsScreen>();
    // The surrender setting is passed on both ways, so an Init for a phase other than the final
    // one sends false instead of leaving an earlier value. Without a scenario it is false too.
    if (interfaces::PlayerBattleScreen* s = screen()) {
        s->DisableSurrender(value && value->phase() == gamedata::ScenarioData::Phase::Final);
        s->Init();
    }
    // Connect reads screen() and ignores later calls, so the screen must be looked up before this
    // line; otherwise the command bar's buttons would stay unconnected.
    input.Connect(*this);
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetBattleTheme();
    // The provider gets the records before playerData and GetPlayerStats are asked of it below.
    gamedata::ScenarioResources* records = value ? value->resources() : nullptr;
    if (gamedata::PlayerDataProvider* provider = dataProvider.get(); provider && records)
        provider->Init(records);

    // Emptied first, because the debug branch appends and a second Init would otherwise double the
    // list.
    scrollsList.clear();
    if (value && !value->debug() && records) {
        gamedata::PlayerDataProvider* provider = dataProvider.get();
        if (provider && provider->playerData())
            TakeSkills(provider->GetPlayerStats());
        // A working copy: casting removes ids from it, and the hero keeps the old list until
        // WriteBack. The return keeps debug scrolls out of a real battle, while a battle without
        // scenario or records falls through to them.
        scrollsList = records->scenarioData.player.scrolls;
        return;
    }
    for (const auto& scroll : debugScrolls)
        if (scroll)
            scrollsList.push_back(scroll->id);
}

// Takes the larger of two sizes measured from the world origin: the right edge divided by the
// aspect, and the bottom edge plus half a hex radius. With right.x 16, aspect 2, bottom.y -6 and a
// radius of 1 that is max(8, 6.5) = 8, so the width decides.
void PlayerBattleController::FitCamera()
{
    platform::Camera* camera = platform::Camera::main();
    BattleMap* field = map();
    // A zero aspect would divide by zero below; the camera then keeps its size.
    if (!camera || !field || camera->aspect() <= 0.0f)
        return;
    const platform::Vector3 right = field->MapToWorldPoint(field->width(), 0, true);
    const platform::Vector3 bottom = field->MapToWorldPoint(0, field->height(), true);
    camera->orthographicSize = std::max(right.x / camera->aspect(), std::abs(bottom.y) + field->hexRadius() * 0.5f);
}

interfaces::PlayerBattleScreen* PlayerBattleController::screen() const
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
    // The cast is unchecked: a turn given to this side must carry a SquadController.
    turnFlow.StartTurn(static_cast<SquadController*>(turn.element));
}

// ---- the command machine's entry points

void PlayerBattleController::OnTouchBegan(platform::Vector3 point)
{
    turnFlow.OnTouchBegan(point);
}

// The delta is dropped, as the turn works from the point alone.
void PlayerBattleController::OnTouchMoved(platform::Vector3 point, platform::Vector2)
{
    turnFlow.OnTouchMoved(point);
}

void PlayerBattleController::OnTouchEnded(platform::Vector3 point)
{
    turnFlow.OnTouchEnded(point);
}

void PlayerBattleController::OnElementTouch(Element* element)
{
    turnFlow.OnElementTouch(element);
}

void PlayerBattleController::OnElementTap(Element* element)
{
    turnFlow.OnElementTap(element);
}

void PlayerBattleController::OnElementMoved(Element* element, platform::Vector3 point)
{
    turnFlow.OnElementMoved(element, point);
}

void PlayerBattleController::OnElementSwipe(Element* element, platform::Vector3 point)
{
    turnFlow.OnElementSwipe(element, point);
}

void PlayerBattleController::OnElementAssist(Element* element, Element* target)
{
    turnFlow.OnElementAssist(element, target);
}

void PlayerBattleController::OnElementLongTap(Element* element, float progress)
{
    turnFlow.OnElementLongTap(element, progress);
}

void PlayerBattleController::OnSelectionCancel()
{
    turnFlow.OnSelectionCancel();
}

void PlayerBattleController::OnDefenceButtonClicked()
{
    turnFlow.OnDefenceButtonClicked();
}

bool PlayerBattleController::HighlightMap(MagicSpell* spell)
{
    return turnFlow.EnterCast(spell);
}

// ---- spells

void PlayerBattleController::OnMagicButtonClicked()
{
    if (finished())
        return;
    // Done before the squad is checked, so it happens even when no picker opens.
    turnFlow.LeaveInfo();
    SquadController* squad = turnFlow.activeSquad();
    if (!squad || squad->state() != SquadController::State::Active)
        return;
    interfaces::PlayerBattleScreen* s = screen();
    interfaces::MagicScreen* picker = s ? s->magicScreen.get() : nullptr;
    const gamedata::PlayerDataProvider* provider = dataProvider.get();
    if (!picker || !provider)
        return;
    // The packs are built from scrollsList, so scrolls already cast in this battle are not
    // counted. Each callback deals with the outcome first and closes the picker afterwards.
    picker->Show(
        provider->GetScrollsPacks(scrollsList),
        [this](interfaces::MagicScreen* shown, std::shared_ptr<const gamedata::MagicScroll> scroll) {
            OnMagicScrollSelected(std::move(scroll));
            shown->Close();
        },
        [this](interfaces::MagicScreen* shown) {
            OnMagicScreenClosed();
            shown->Close();
        });
}

void PlayerBattleController::OnMagicScrollSelected(std::shared_ptr<const gamedata::MagicScroll> scroll)
{
    if (finished() || !scroll)
        return;
    const MagicController* magic = magicController.get();
    // Without a magic controller the spell is null, which takes the same path as a spell without
    // targets.
    MagicSpell* spell = magic ? magic->GetSpellByType(static_cast<MagicSpell::Type>(scroll->type)) : nullptr;
    // Stored before cast mode is tried, because CastMagicSpell reads the scroll back from turnFlow
    // once a target is chosen.
    turnFlow.ChooseScroll(scroll);
    interfaces::PlayerBattleScreen* s = screen();
    if (spell && HighlightMap(spell)) {
        if (s)
            s->SetCastMode(scroll.get());
        return;
    }
    // Undoes ChooseScroll. Neither scrollsList nor castsLeft has changed yet, so a spell without
    // targets costs the player nothing.
    turnFlow.DropScroll();
    turnFlow.BackToCommandMode();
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
    // Closing the picker without a choice spends neither a scroll nor a cast.
    turnFlow.CancelCast();
    if (interfaces::PlayerBattleScreen* s = screen())
        s->SetCommandMode(castsLeft > 0);
}

// Removes one copy of the id, the last in the list; an id that isn't there changes nothing.
void PlayerBattleController::UseMagicScroll(int32_t id)
{
    const auto last = std::find(scrollsList.rbegin(), scrollsList.rend(), id);
    // A reverse iterator's base lies one past the element it names, hence the step. In {3, 5, 3}
    // with id 3, last names index 2 and its base is the end, while next(last).base() is index 2,
    // leaving {3, 5}.
    if (last != scrollsList.rend())
        scrollsList.erase(std::next(last).base());
}

void PlayerBattleController::CastMagicSpell(SquadController* target)
{
    const MagicController* magic = magicController.get();
    // An own shared pointer, so the scroll outlives DropScroll below.
    const std::shared_ptr<const gamedata::MagicScroll> scroll = turnFlow.magicScroll();
    if (!scroll || !magic)
        return;
    MagicSpell* spell = magic->GetSpellByType(static_cast<MagicSpell::Type>(scroll->type));
    // Scroll and cast are spent before CastSpell, so its callback sees the lowered castsLeft even
    // if it runs at once.
    UseMagicScroll(scroll->id);
    turnFlow.Clear();
    --castsLeft;
    turnFlow.DropScroll();
    // A scroll without a matching spell is still spent, and the callback is called directly so
    // that the turn returns to command mode.
    if (spell)
        spell->CastSpell(target, power, [this](MagicSpell* cast) { OnMagicSpellCasted(cast); });
    else
        OnMagicSpellCasted(nullptr);
}

void PlayerBattleController::OnMagicSpellCasted(MagicSpell*)
{
    // If the battle has finished by the time the spell reports back, the command mode is not
    // brought up again.
    if (finished())
        return;
    turnFlow.BackToCommandMode();
    if (interfaces::PlayerBattleScreen* s = screen())
        s->ShowCommandMode(castsLeft > 0);
}

// ---- surrender

int32_t PlayerBattleController::CalculateRansom()
{
    int32_t total = 0;
    // Each squad is rounded by itself before it is added: at rate 0.5, price 25 and amount 5, 62.5
    // becomes 62. Squads without a creature add nothing, and the sum stops at the integer limit
    // instead of wrapping.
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
    turnFlow.LeaveInfo();
    // Kept in the field so that ConfirmSurrender charges the amount worked out for this offer,
    // even if the squads have changed since.
    ransom = CalculateRansom();
    interfaces::PlayerBattleScreen* s = screen();
    interfaces::SurrenderScreen* offer = s ? s->surrenderScreen.get() : nullptr;
    const gamedata::PlayerDataProvider* provider = dataProvider.get();
    const gamedata::ScenarioData::Player* hero = provider ? provider->playerData() : nullptr;
    // Without a hero record nothing can be charged, so the offer counts as payable.
    const bool payable = !hero || hero->CheckPayment(ransom);
    if (!offer) {
        return;
    }
    auto confirm = [this](interfaces::SurrenderScreen* shown) {
        shown->Close();
        ConfirmSurrender();
    };
    // Both texts lead to the same confirmation: a hero short of money may surrender too, and
    // ConfirmSurrender settles the rest.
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
            // This overload of Payment reports what stays unpaid. With a ransom of 200 and debts
            // of 50, kept is 1 - 50/200 = 0.75, which goes to each squad's Divide. A zero ransom
            // gives 1 and avoids the division.
            int32_t debts = 0;
            hero->Payment(ransom, debts);
            // The unpaid share of the ransom is taken from the troops.
            const float kept = ransom > 0 ? 1.0f - static_cast<float>(debts) / static_cast<float>(ransom) : 1.0f;
            for (SquadController* squad : squadsControllers())
                squad->Divide(kept);
        }
    }
    turnFlow.Clear();
    if (BattleScenario* s = battleScenario())
        s->Surrender();
}

// ---- the end of the battle

void PlayerBattleController::OnBattleFinished(bool victory)
{
    BattleScenario* s = battleScenario();
    if (!s)
        return;
    turnFlow.Clear();
    const std::vector<gamedata::SquadInfo> playerLosses = s->GetPlayerLosses();
    const std::vector<gamedata::SquadInfo> enemyLosses = s->GetEnemyLosses();
    const int32_t score = s->CalculatePlayerScore(playerLosses, enemyLosses);
    const int32_t exp = s->CalculatePlayerExp(enemyLosses);
    // A debug battle shows its statistics but leaves the hero's record alone.
    if (!s->debug())
        WriteBack(victory, enemyLosses, score, exp);

    interfaces::StatisticsScreen* statistics = statisticsScreen.get();
    if (statistics) {
        statistics->SetStatistics(victory, score, exp, playerLosses, enemyLosses);
        // Held through a Ref and checked on closing, since the screen may be closed much later
        // than this call.
        platform::Ref<BattleScenario> owner(s);
        statistics->onClosed.Add(this, [owner](ui::UIScreen*) {
            if (BattleScenario* scene = owner.get())
                scene->Quit();
        });
    }
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetStatisticsTheme();
    platform::Ref<interfaces::StatisticsScreen> shown(statistics);
    // The screen appears together with the victory or defeat sound after STATISTICS_DELAY. It is
    // looked up again through the Ref, so one that is gone by then is skipped.
    DelayedAction(STATISTICS_DELAY, [victory, shown] {
        if (foundation::SoundManager* sound = foundation::SoundManager::Find())
            sound->PlaySound(victory ? foundation::SoundManager::SoundClip::Victory
                                     : foundation::SoundManager::SoundClip::Defeat);
        if (interfaces::StatisticsScreen* screenShown = shown.get())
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
    // Replaces the hero's list with what the battle left of it.
    hero.scrolls = scrollsList;
    // Losses come before the necromancy below, so that raised skeletons are added on top of the
    // survivors.
    UpdateSquadLosses(hero.squads);

    if (!victory)
        return;
    const auto skill =
        std::find_if(hero.skills.begin(), hero.skills.end(), [](const auto& k) { return k.id == NECROMANCY_SKILL; });
    // Levels count from 0, so level 0 already raises troops; a negative level raises none.
    if (skill == hero.skills.end() || skill->level < 0)
        return;
    int32_t killed = 0;
    for (const gamedata::SquadInfo& loss : enemyLosses)
        killed = foundation::SaturatingAdd(killed, loss.amount);
    // Level 1 with 37 killed gives 2 x 3.7 = 7.4, so 7 are raised. Level 0 with 4 killed gives
    // 0.4, rounds to 0 and ends here.
    const int32_t raised =
        platform::RoundToEvenInt(static_cast<float>(skill->level + 1) * (static_cast<float>(killed) * NECROMANCY_RATE));
    if (raised <= 0)
        return;
    // The first skeleton squad takes them all; failing that, the first empty slot becomes a new
    // squad. With neither, the raised troops are lost.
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

// There is one slot for a pending action, so a new one replaces an action still waiting. The name
// given to Invoke must match the method registered in the header.
void PlayerBattleController::DelayedAction(float delay, std::function<void()> action)
{
    delayedAction = std::move(action);
    Invoke("DelayedCallback", delay);
}

void PlayerBattleController::DelayedCallback()
{
    // Moved out and the slot emptied before the call, so the action may itself schedule another
    // without having it wiped afterwards. The explicit reset is needed because a moved-from
    // function has no specified content.
    std::function<void()> action = std::move(delayedAction);
    delayedAction = std::function<void()>();
    if (action)
        action();
}

} // namespace battle
