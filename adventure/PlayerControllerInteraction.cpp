// The hero's arrival handed to its handlers (PlayerArrivals.cpp), the details a long tap shows, the attack and the
// battle hand-off, and the location and hero screens' callbacks handed to what answers them (PlayerScreenAnswers.cpp).

#include <algorithm>
#include <utility>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/PlayerArrivals.h"
#include "adventure/PlayerController.h"
#include "adventure/PlayerScreenAnswers.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Localizator.h"
#include "foundation/Saturating.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "worldmap/MiniMap.h"
#include "worldmap/Pointer.h"

namespace adventure {

using interfaces::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

// Credited as it is drawn, so that a kill while the screen is open loses nothing; the screen's callback keeps only
// what follows.
void PlayerController::ShowReward(const Reward& reward)
{
    Credit(reward);
    interfaces::HUD* screen = hud.get();
    interfaces::RewardScreen* shown = screen ? screen->rewardScreen.get() : nullptr;
    // With no reward screen OnRewardTaken will not be called, so the rank check it leads to is
    // made here, and the HUD comes back only when that check answers false.
    if (!shown) {
        if (!CheckForNewRank(nullptr))
            ShowHud();
        return;
    }
    shown->Show(ToScreen(reward), dataProvider.get(),
                [this](interfaces::RewardScreen* s, const interfaces::Reward& r) { OnRewardTaken(s, r); });
}

// Gold goes through Income so that the accounts handle it; the other kinds are written straight to
// the player's record. Without a record nothing is credited, gold included.
void PlayerController::Credit(const Reward& reward)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return;
    switch (reward.type) {
    case Reward::Type::Gold:
    case Reward::Type::DungeonGold:
        Income(reward.value);
        break;
    case Reward::Type::Scroll:
        player->AddScroll(reward.value);
        break;
    case Reward::Type::Map:
        player->AddMap(reward.value);
        break;
    case Reward::Type::Artifact: {
        // The reward carries only an id, so the artifact is looked up first. Missing records, a
        // missing items manager or a lookup that answers null all mean that nothing is added.
        gamedata::ScenarioResources* holder = records();
        gamedata::ItemsManager* items = holder ? holder->itemsManager.get() : nullptr;
        if (auto artifact = items ? items->GetArtifactById(reward.value) : nullptr)
            player->AddArtifact(*artifact);
        break;
    }
    // Nothing is credited for the hidden artifact: finding it is answered by
    // OnHiddenArtifactFound, which starts the scenario's succeed line.
    case Reward::Type::HiddenAtrifact:
    case Reward::Type::None:
        break;
    }
}

void PlayerController::Interact(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    // The handlers get the element first; its name is logged only when they leave it unanswered
    // and the scenario has its log switched on.
    const bool answered = PlayerArrivals(*this).Arrive(element);
    Scenario* owner = scenario.get();
    if (!answered && owner && owner->enableLog)
        platform::Log("Interact -> " + element->node()->name());
}

// Show's answer decides the rest: false, or no screen at all, counts as nobody to recruit, and the
// message and sound follow only if the caller asked for them with tellWhenNobody.
void PlayerController::ShowRecruit(Barrack* barrack, bool tellWhenNobody)
{
    interfaces::HUD* screen = hud.get();
    interfaces::RecruitScreen* shown = screen ? screen->recruitScreen.get() : nullptr;
    const bool opened =
        shown && shown->Show(barrack, dataProvider.get(),
                             [this](interfaces::RecruitScreen* s, interfaces::BarrackModel* b, int32_t count) {
                                 // The screen hands back the interface it was given, so the
                                 // barrack is recovered by a cast. A model that is no Barrack
                                 // becomes null, which RecruitUnits turns away before any payment.
                                 OnRecruitUnits(s, dynamic_cast<Barrack*>(b), count);
                             });
    if (!opened && tellWhenNobody) {
        ShortMessage(NOBODY_IS_HERE);
        PlaySound(SoundClip::Notification);
    }
}

// Picks what the dialog shows by the element's concrete type, the first matching cast winning. A
// type without a branch of its own gets its description alone.
void PlayerController::Inspect(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    interfaces::HUD* screen = hud.get();
    ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr;
    if (details) {
        const platform::Bounds bounds = screen->WorldToUIBounds(element->GetBounds());
        const std::string tag = Text(element->GetTag());
        // Kept as a lambda so that the description is fetched only in the branches that show it.
        auto description = [element] { return Text(element->GetDescription()); };
        if (auto* gang = dynamic_cast<Gang*>(element)) {
            if (auto* squads = gang->GetSquads())
                details->Show(bounds, tag, *squads);
            else
                details->Show(bounds, tag);
        } else if (auto* dungeon = dynamic_cast<Dungeon*>(element)) {
            if (dungeon->captured())
                details->Show(bounds, tag, description());
            else
                details->Show(bounds, tag, dungeon->GetSquads());
        } else if (auto* castle = dynamic_cast<Castle*>(element)) {
            details->Show(bounds, description(), castle->GetSquads());
        } else if (auto* knight = dynamic_cast<FallenKnight*>(element)) {
            if (auto* squads = knight->GetSquads())
                details->Show(bounds, tag, *squads);
            else
                details->Show(bounds, tag);
        } else if (dynamic_cast<Tavern*>(element)) {
            details->Show(bounds, tag, description());
        } else if (dynamic_cast<Town*>(element)) {
            details->Show(bounds, description());
        } else if (auto* village = dynamic_cast<Village*>(element)) {
            // Three states, tested in this order: captured shows the squads, quest completed but
            // not captured shows the description, and before that only the tag appears.
            if (village->captured())
                details->Show(bounds, tag, village->GetSquads());
            else if (village->IsQuestCompleted())
                details->Show(bounds, tag, description());
            else
                details->Show(bounds, tag);
        } else {
            details->Show(bounds, description());
        }
    }
    // Raised even when there is no details dialog, so listeners hear of every non-null element
    // inspected.
    onElementInspect.Raise(this, element);
}

void PlayerController::Attack(gamedata::InteractiveElement* target)
{
    HeroController* heroes = heroController.get();
    if (!target || !heroes)
        return;
    SetHudDisable(true);
    PlaySound(SoundClip::Battle);
    // The callback captures these handles by value, and neither the raw target nor this, so it
    // relies on no local of this method and can check that the scenario is still there before
    // starting the battle.
    platform::Ref<gamedata::InteractiveElement> kept(target);
    platform::Ref<Scenario> owner = scenario;
    heroes->Attack(target, [kept, owner] {
        if (Scenario* s = owner.get())
            s->StartBattle(kept.get());
    });
}

// Only searches, in spite of its name: gives the index of the first squad of the same kind, or -1.
// Empty slots are passed over so that whatever kind they still carry cannot count as a match.
int32_t PlayerController::MergeSquads(const std::vector<gamedata::Squad>& squads, const gamedata::Squad& squad)
{
    for (size_t i = 0; i < squads.size(); ++i)
        if (!squads[i].isEmpty() && squads[i].kind == squad.kind)
            return static_cast<int32_t>(i);
    return -1;
}

// Moves a[indexA] onto b[indexB], joining it to a squad of its kind where b has one. The lists
// must be two different ones: within a single list the moving squad could find itself as its match
// and be dismissed. The answer is true on every path, also when an index is out of range and
// nothing moves.
bool PlayerController::TransferSquad(std::vector<gamedata::Squad>& a, std::vector<gamedata::Squad>& b, int32_t indexA,
                                     int32_t indexB)
{
    if (indexA < 0 || indexB < 0 || static_cast<size_t>(indexA) >= a.size() || static_cast<size_t>(indexB) >= b.size())
        return true;
    gamedata::Squad& moving = a[static_cast<size_t>(indexA)];
    gamedata::Squad& there = b[static_cast<size_t>(indexB)];
    // An empty source slot looks for no match and so falls to the swap, which brings the target's
    // squad over to a.
    const int32_t found = moving.isEmpty() ? -1 : MergeSquads(b, moving);
    if (found < 0) {
        std::swap(moving, there);
    } else if (found == indexB) {
        there.amount = foundation::SaturatingAdd(there.amount, moving.amount);
        moving.Dismiss();
    } else {
        // The kind already stands in another slot of b and is joined there, while the squad at
        // indexB makes way. With a = 10 of kind 1 and 5 of kind 2, b = 4 of kind 2 and 7 of kind
        // 1, and both indexes 0, b[1] becomes 17, a[0] is dismissed and the 4 join a[1] to make 9.
        // Had a no kind 2, they would take a[0].
        b[static_cast<size_t>(found)].amount =
            foundation::SaturatingAdd(b[static_cast<size_t>(found)].amount, moving.amount);
        // Dismissed before the search below, since its slot must be free to take the displaced
        // squad.
        moving.Dismiss();
        // The displaced squad goes back to the source side, merged where its kind already stands there.
        const int32_t back = there.isEmpty() ? -1 : MergeSquads(a, there);
        if (back >= 0) {
            a[static_cast<size_t>(back)].amount =
                foundation::SaturatingAdd(a[static_cast<size_t>(back)].amount, there.amount);
            there.Dismiss();
        } else {
            std::swap(moving, there);
        }
    }
    return true;
}

// Takes the quest's price and answers whether it was taken: level is the quantity, option the
// creature kind or scroll id, unused for gold. A type outside the three gives false.
bool PlayerController::CompleteQuest(const gamedata::QuestInfo& info)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return false;
    switch (info.type) {
    case gamedata::Quest::Type::Gold:
        return Payment(info.level);
    case gamedata::Quest::Type::Units:
        return player->RemoveUnits(static_cast<gamedata::Creature::Kind>(info.option), info.level);
    case gamedata::Quest::Type::Scroll:
        return player->RemoveScroll(info.option, info.level);
    }
    return false;
}

worldmap::Ship* PlayerController::RentShip(gamedata::InteractiveElement* town)
{
    worldmap::WorldMap* world = map();
    Scenario* owner = scenario.get();
    if (!town || !world || !owner)
        return nullptr;
    // The town found its port from its entrance when it was placed; searching again from its own cell, which it
    // blocks, finds no way to the water and would put the ship on the town.
    platform::Vector3 port = town->position();
    if (auto* placed = dynamic_cast<Town*>(town))
        port = placed->portPoint();
    else
        world->GetPortPoint(town->interactPoint(), port);
    // A ship already on the map is moved to this port, so renting again brings no second one; Init
    // is run only on a ship just spawned. Null comes back when there is no spawner or the spawn
    // gives nothing.
    worldmap::Ship* ship = worldmap::Ship::Find();
    if (!ship) {
        worldmap::ElementsSpawner* spawner = owner->elementsSpawner.get();
        ship = spawner ? spawner->SpawnElement<worldmap::Ship>(port) : nullptr;
        if (ship)
            ship->Init(owner);
    } else {
        ship->SetLocation(port);
    }
    return ship;
}

void PlayerController::OnTownPurchaseScroll(interfaces::TownScreen* screen, Town* town)
{
    PlayerScreenAnswers(*this).TownPurchaseScroll(screen, town);
}

void PlayerController::OnTownPurchaseCatapult(interfaces::TownScreen* screen, Town* town)
{
    PlayerScreenAnswers(*this).TownPurchaseCatapult(screen, town);
}

void PlayerController::OnTownRentShip(interfaces::TownScreen* screen, Town* town)
{
    PlayerScreenAnswers(*this).TownRentShip(screen, town);
}

void PlayerController::OnRecruitUnits(interfaces::RecruitScreen* screen, Barrack* barrack, int32_t count)
{
    PlayerScreenAnswers(*this).RecruitUnits(screen, barrack, count);
}

void PlayerController::OnQuestCompleted(interfaces::QuestScreen* screen)
{
    PlayerScreenAnswers(*this).QuestCompleted(screen);
}

void PlayerController::OnRewardTaken(interfaces::RewardScreen* screen, const interfaces::Reward& reward)
{
    PlayerScreenAnswers(*this).RewardTaken(screen, reward);
}

void PlayerController::OnHiddenArtifactFound(interfaces::RewardScreen*, const interfaces::Reward&)
{
    PlayerScreenAnswers(*this).HiddenArtifactFound();
}

void PlayerController::OnHeroUnitsReplaced(interfaces::HeroScreen* screen, int32_t source, int32_t target)
{
    PlayerScreenAnswers(*this).HeroUnitsReplaced(screen, source, target);
}

void PlayerController::OnHeroUnitDismissed(interfaces::HeroScreen* screen, int32_t slot)
{
    PlayerScreenAnswers(*this).HeroUnitDismissed(screen, slot);
}

void PlayerController::OnHeroArtifactEquipped(interfaces::HeroScreen* screen,
                                              std::shared_ptr<const gamedata::Artifact> artifact, int32_t slot)
{
    PlayerScreenAnswers(*this).HeroArtifactEquipped(screen, std::move(artifact), slot);
}

void PlayerController::OnHeroArtifactUnequipped(interfaces::HeroScreen* screen, int32_t slot)
{
    PlayerScreenAnswers(*this).HeroArtifactUnequipped(screen, slot);
}

void PlayerController::OnCastleSendUnits(Castle* castle, int32_t source, int32_t target)
{
    PlayerScreenAnswers(*this).CastleSendUnits(castle, source, target);
}

void PlayerController::OnCastleTakeUnits(Castle* castle, int32_t source, int32_t target)
{
    PlayerScreenAnswers(*this).CastleTakeUnits(castle, source, target);
}

void PlayerController::OnTreasureTaken(interfaces::TreasureScreen*, const interfaces::Reward&)
{
    // Credited when the chest was opened.
}

void PlayerController::ShowHeroScreen()
{
    interfaces::HUD* screen = hud.get();
    interfaces::HeroScreen* shown = screen ? screen->heroScreen.get() : nullptr;
    if (!shown)
        return;
    // The last two callbacks have the same signature, so exchanging them would still compile and
    // would make an unequip dismiss a squad. The answers to squad and artifact changes call this
    // method again to bring the sheet up to date.
    shown->Show(
        dataProvider.get(), [this](interfaces::HeroScreen* s, int32_t a, int32_t b) { OnHeroUnitsReplaced(s, a, b); },
        [this](interfaces::HeroScreen* s, std::shared_ptr<const gamedata::Artifact> artifact, int32_t slot) {
            OnHeroArtifactEquipped(s, std::move(artifact), slot);
        },
        [this](interfaces::HeroScreen* s, int32_t slot) { OnHeroArtifactUnequipped(s, slot); },
        [this](interfaces::HeroScreen* s, int32_t slot) { OnHeroUnitDismissed(s, slot); });
}

} // namespace adventure
