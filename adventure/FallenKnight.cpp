/*
 * Drives a fallen knight turn by turn. Each world turn it either goes for a hero in sight or
 * advances a state machine that picks a structure on its island, walks there, and captures or
 * besieges it; with nothing left to take, it heads for a dungeon and asks to be relocated. The
 * mover's events continue the work between turns, while state, targetReference and waitingTurns
 * carry the plan from call to call. Init must run first, since it sets up the id, the map and the
 * subscriptions.
 */
#include "adventure/FallenKnight.h"

#include <algorithm>
#include <limits>

#include "adventure/Dungeon.h"
#include "adventure/Hero.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Game.h"
#include "platform/Random.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure {

using gamedata::ScenarioData;
using gamedata::Structure;
using platform::Vector3;

// ---- FallenKnightView ----------------------------------------------------------------------------------------------

void FallenKnightView::SetVisible(bool value)
{
    for (const platform::Ref<platform::Renderer>& renderer : renderers)
        if (platform::Renderer* r = renderer.get())
            r->SetEnabled(value);
}

void FallenKnightView::Action(Vector3 target, std::function<void()> callback)
{
    actionCallback = std::move(callback);
    TriggerAction(target);
}

void FallenKnightView::OnActionComplete()
{
    // The callback is taken out before it runs, so it can start another Action without having the
    // new callback wiped, and a second completion does nothing.
    std::function<void()> callback = std::exchange(static_cast<std::function<void()>&>(actionCallback), nullptr);
    if (callback)
        callback();
}

void FallenKnightView::LateUpdate()
{
    if (!FaceMover())
        return;
    platform::Renderer* renderer = mainRenderer.get();
    platform::AudioSource* source = audioSource.get();
    if (!renderer || !renderer->isVisible() || !source || source->isPlaying() || steps.empty())
        return;
    const int32_t count = static_cast<int32_t>(steps.size());
    // The offset stays between 1 and count - 1, so with two or more clips the last one is not
    // repeated: with 4 clips, index 2 and offset 3 give (2 + 3) % 4 = 1. A single clip gives 1 % 1
    // = 0. The inner modulo keeps the index in range if steps has become shorter.
    const int32_t offset = platform::Random::Range(1, std::max(1, count - 1));
    audioClipIndex = (audioClipIndex % count + offset) % count;
    source->clip = steps[static_cast<size_t>(audioClipIndex)];
    source->pitch = platform::Random::Range(pitch.min, pitch.max);
    source->Play();
}

// ---- FallenKnight ------------------------------------------------------------------------------------------------

void FallenKnight::Init(Scenario* owner, const ScenarioData::FallenKnight& record)
{
    scenario = owner;
    KnightMasters* controller = owner ? dynamic_cast<KnightMasters*>(owner->villainsController.get()) : nullptr;
    const PersonsManager* persons = PersonsManager::Find();
    const ScenarioData* scenarioData = owner && owner->holder() ? &owner->holder()->scenarioData : nullptr;
    const ScenarioData::Villains::Person* drawn = scenarioData ? scenarioData->villains.GetPerson(record.id) : nullptr;
    const Person* found = persons && drawn ? persons->GetKnight(drawn->id) : nullptr;
    Init(controller, record, found ? *found : Person{});
}

void FallenKnight::Init(KnightMasters* controller, const ScenarioData::FallenKnight& record, const Person& template_)
{
    Scenario* owner = scenario.get();
    if (!owner)
        owner = Scenario::Find();
    mastersObject = dynamic_cast<platform::Component*>(controller);
    if (const PersonsManager* persons = PersonsManager::Find()) {
        const KnightTunables& tunables = persons->fallenKnight;
        visibleRange = tunables.visibleRange;
        siegeTurns = tunables.siegeTurns;
        captureTurns = tunables.captureTurns;
        restTurns = tunables.restTurns;
        siegePower = tunables.siegePower;
        weeklyArmyGrowth = tunables.weeklyArmyGrowth;
    }
    personTemplate = template_;
    // The id must be set before data() or BuildLocalElements is used, as both find the record by
    // it.
    SetId(record.id);
    if (KnightMasters* m = masters())
        node()->SetName(m->GetPersonName(record.id));
    worldmap::WorldMap* world = Bind(owner);
    // A knight sent out onto a held cell (the hero at the gate) would share it.
    if (world)
        StandNear(world->MapToWorldPoint(record.x, record.y, true));
    if (PlayerController* player = owner ? owner->playerController.get() : nullptr) {
        if (Hero* spawned = player->hero())
            heroReference = spawned;
        else
            ListenForHero(player);
    }
    if (worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr) {
        clock->onNextTurn.Add(this, &FallenKnight::OnNextTurn);
        clock->onNextWeek.Add(this, &FallenKnight::OnNextWeek);
        // Remembered so that OnDestroy removes the handlers from this same clock.
        subscribedClock = clock;
    }
    if (grid::Movement* mover = movement.get()) {
        CountSteps(mover);
        mover->onTurnEnded.Add(this, &FallenKnight::OnTurnEnded);
        mover->onPathCompleted.Add(this, &FallenKnight::OnPathCompleted);
        mover->onPathAborted.Add(this, &FallenKnight::OnPathAborted);
    }
    OnSpeedUpdated(nullptr, foundation::GameplaySetting::speed());
    if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr)
        FollowSpeed(setting);
    BuildLocalElements();
    Unit::Init();
    // StandNear may have put the knight beside the recorded cell, so the cell it really occupies
    // is written back.
    if (ScenarioData::FallenKnight* saved = data(); saved && world) {
        const worldmap::WorldMap::Point cell = world->WorldToMapPoint(position());
        saved->x = cell.x;
        saved->y = cell.y;
    }
}

void FallenKnight::OnDestroy()
{
    if (worldmap::WorldTimeEngine* clock = subscribedClock.get()) {
        clock->onNextTurn.Remove(this, &FallenKnight::OnNextTurn);
        clock->onNextWeek.Remove(this, &FallenKnight::OnNextWeek);
    }
    if (grid::Movement* mover = subscribedMover.get()) {
        mover->onTurnEnded.Remove(this, &FallenKnight::OnTurnEnded);
        mover->onPathCompleted.Remove(this, &FallenKnight::OnPathCompleted);
        mover->onPathAborted.Remove(this, &FallenKnight::OnPathAborted);
    }
    UnsubscribeActor();
}

// The masters are kept as a component reference and cast on each use; the result can be null, and
// callers must check it.
KnightMasters* FallenKnight::masters() const
{
    return dynamic_cast<KnightMasters*>(mastersObject.get());
}

ScenarioData::FallenKnight* FallenKnight::data() const
{
    gamedata::ScenarioResources* holder = records();
    return holder ? holder->scenarioData.GetFallenKnight(id()) : nullptr;
}

// Fills the target lists by going from record to spot, from spot to island, and from the island's
// element ids to live structures. The lists are cleared first, so a broken step leaves them empty
// and the knight without targets. Castles go in before villages, which decides ties in
// FindClosest.
void FallenKnight::BuildLocalElements()
{
    targetsList.clear();
    dungeonsList.clear();
    worldmap::WorldMap* world = map.get();
    const ScenarioData::FallenKnight* record = data();
    gamedata::ScenarioResources* holder = records();
    if (!world || !record || !holder)
        return;
    const ScenarioData::Villains& villains = holder->scenarioData.villains;
    const auto spot = std::find_if(villains.spots.begin(), villains.spots.end(),
                                   [&](const ScenarioData::VillainsSpot& s) { return s.id == record->spot; });
    const auto& islands = holder->worldMapData.islands;
    if (spot == villains.spots.end() || spot->island < 0 || spot->island >= static_cast<int32_t>(islands.size()))
        return;
    const worldgen::WorldMapData::Island& island = islands[static_cast<size_t>(spot->island)];
    auto collect = [](const auto& registry, const std::vector<worldgen::WorldMapData::MapElement>& elements,
                      std::vector<platform::Ref<Structure>>& out) {
        if (!registry)
            return;
        for (const worldgen::WorldMapData::MapElement& element : elements)
            if (const auto it = registry->find(element.id); it != registry->end() && it->second)
                out.push_back(it->second);
    };
    collect(world->castles, island.castles, targetsList);
    collect(world->villages, island.villages, targetsList);
    collect(world->dungeons, island.dungeons, dungeonsList);
}

void FallenKnight::Interact(gamedata::InteractiveElement* source)
{
    if (FallenKnightView* model = view.get(); model && source)
        model->Action(source->position(), nullptr);
}

bool FallenKnight::HeroInSight()
{
    Hero* target = hero();
    worldmap::WorldMap* world = map.get();
    const grid::Movement* mover = movement.get();
    // All the conditions must hold: a hero moving by other means, or in another zone, is out of
    // sight however near it stands.
    return target && world && mover && target->movementType() == mover->type &&
           world->CheckZone(position(), target->position()) &&
           foundation::Utils::IsRangeLow(position(), target->position(), visibleRange);
}

void FallenKnight::OnNextTurn(worldmap::WorldTimeEngine*, int32_t)
{
    actionPoints = 1;
    if (HeroInSight())
        AttackLogic();
    else
        DefaultLogic();
}

// Called only after HeroInSight, which is why hero and map are used unchecked. Attack replaces any
// other state, but targetReference is kept, so once the hero is lost the knight returns to its
// earlier goal through None.
void FallenKnight::AttackLogic()
{
    state = State::Attack;
    Hero* target = hero();
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    if (!mover)
        return;
    if (world->IsPointsConnected(position(), target->position())) {
        mover->Interrupt();
        target->OnAttacked(this);
        return;
    }
    if (target->isMoving() && world->IsPointsConnected(position(), target->destination())) {
        // The hero walks into reach: wait for it.
        mover->Interrupt();
        return;
    }
    if (!mover->isMoving() && GetPathToHero(POINTS_PER_ACTION))
        mover->Move();
}

bool FallenKnight::GetPathToHero(int32_t maxPoints)
{
    Hero* target = hero();
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    // No path is needed once the knight stands in reach of where the hero is heading; the false
    // result keeps callers from moving.
    if (!target || !world || !mover || world->IsPointsConnected(position(), target->destination()))
        return false;
    const std::vector<Vector3> optimal = GetOptimalPathToHero(std::nullopt);
    if (optimal.empty())
        return false;
    // Only the first maxPoints cells are taken, and the rest is planned afresh later: a way of 7
    // cells with maxPoints 3 is cut to 3, and one of 2 is kept whole.
    sharedPath.assign(optimal.begin(), optimal.begin() + std::min<ptrdiff_t>(maxPoints, std::ssize(optimal)));
    return worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath());
}

// The result says whether a way exists, not whether the knight set off. If Move refuses, the state
// stays as it was and the target is tried again next turn.
bool FallenKnight::WalkTo(Structure* element)
{
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    sharedPath.clear();
    if (!world || !mover || !world->GetPath(position(), element->interactPoint(), mover->type, sharedPath))
        return false;
    if (worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath()) && mover->Move())
        state = State::Follow;
    return true;
}

void FallenKnight::Rest()
{
    targetReference = platform::Ref<Structure>();
    waitingTurns = restTurns;
    state = State::Waiting;
}

void FallenKnight::DefaultLogic()
{
    // In None the choice goes by priority: a target kept from before, the nearest structure to
    // take, the nearest dungeon, and rest when there is none of these. Follow does nothing here,
    // because the mover's completed or aborted path ends it.
    switch (state) {
    case State::None:
        if (Structure* chosen = target()) {
            if (worldmap::WorldMap::CheckLocation(position(), chosen->interactPoint())) {
                Interact(chosen);
                // A siege just begun keeps its castle; dropping it would restart the siege before any blow.
                if (state != State::Sieging)
                    targetReference = platform::Ref<Structure>();
            } else if (!WalkTo(chosen)) {
                targetReference = platform::Ref<Structure>();
            }
            return;
        }
        if (Structure* closest = FindClosestTarget()) {
            targetReference = closest;
            if (closest->IsEnableInteract(position()))
                Interact(closest);
            else
                WalkTo(closest); // without a way there the target stays chosen and is retried next turn
            return;
        }
        if (Structure* gate = FindClosestDungeon()) {
            targetReference = gate;
            if (worldmap::WorldMap::CheckLocation(position(), gate->interactPoint())) {
                Interact(gate);
                if (state != State::Sieging)
                    targetReference = platform::Ref<Structure>();
            } else {
                WalkTo(gate);
            }
            return;
        }
        Rest();
        return;
    case State::Follow:
        return;
    case State::Waiting:
        // Starting from 2, two turns count down to 0 and a third returns to None, so the knight
        // acts on the fourth. The -1 left behind does no harm, as each wait or siege sets the
        // counter anew.
        if (waitingTurns <= 0)
            state = State::None;
        --waitingTurns;
        return;
    case State::Sieging: {
        // Tested before the countdown, so with siegeTurns at 2 the blow falls on the third turn.
        const bool runOut = waitingTurns <= 0;
        --waitingTurns;
        if (!runOut)
            return;
        auto* castle = dynamic_cast<SiegeTarget*>(target());
        if (!castle) {
            targetReference = platform::Ref<Structure>();
            state = State::None;
            return;
        }
        // A siege that succeeds hands the castle over before Rest, which clears the target; one
        // that fails starts a new countdown.
        if (castle->Siege(siegePower)) {
            if (KnightMasters* m = masters())
                m->CaptureElement(target());
            Rest();
        } else {
            waitingTurns = siegeTurns;
        }
        return;
    }
    case State::Attack:
        // The hero is out of sight: this turn only ends the pursuit, and a goal is chosen on the
        // next.
        SnapAndInterrupt();
        state = State::None;
        return;
    }
}

void FallenKnight::SnapAndInterrupt()
{
    grid::Movement* mover = movement.get();
    worldmap::WorldMap* world = map.get();
    if (!mover || !world || !mover->isMoving())
        return;
    StopOnNextCell(*mover);
}

// Nearness is measured in cells of the path, not in a straight line, and on a tie the structure
// listed first stays. Structures without a way are ignored, and one already within reach is
// returned at once.
Structure* FallenKnight::FindClosest(const std::vector<platform::Ref<Structure>>& list, bool skipHeld)
{
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    KnightMasters* m = masters();
    if (!world || !mover)
        return nullptr;
    Structure* best = nullptr;
    size_t bestCount = std::numeric_limits<size_t>::max();
    for (const platform::Ref<Structure>& reference : list) {
        Structure* element = reference.get();
        if (!element)
            continue;
        // With skipHeld the masters decide, and without them nothing is skipped; otherwise
        // captured structures are left out.
        if (skipHeld ? (m && m->CheckElementForCreep(element)) : element->captured())
            continue;
        if (element->IsEnableInteract(position()))
            return element;
        sharedPath.clear();
        if (world->GetPath(position(), element->interactPoint(), mover->type, sharedPath) &&
            sharedPath.size() < bestCount) {
            bestCount = sharedPath.size();
            best = element;
        }
    }
    return best;
}

Structure* FallenKnight::FindClosestTarget()
{
    return FindClosest(targetsList, true);
}

Structure* FallenKnight::FindClosestDungeon()
{
    return FindClosest(dungeonsList, false);
}

void FallenKnight::Interact(Structure* element)
{
    if (!element)
        return;
    KnightMasters* m = masters();
    // A dungeon is a way out for the knight, not a prize: the masters are asked for a relocation,
    // and the knight rests when there are none or they refuse.
    if (dynamic_cast<Dungeon*>(element)) {
        if (!m || !m->RequestRelocation(this))
            Rest();
        return;
    }
    // A siege takes several turns and keeps its target; anything else is captured at once,
    // followed by a pause of captureTurns.
    if (auto* castle = dynamic_cast<SiegeTarget*>(element); castle && castle->IsSiegeable()) {
        castle->Siege();
        targetReference = element;
        state = State::Sieging;
        waitingTurns = siegeTurns;
        return;
    }
    if (m)
        m->CaptureElement(element);
    targetReference = platform::Ref<Structure>();
    waitingTurns = captureTurns;
    state = State::Waiting;
}

void FallenKnight::Relocate(const ScenarioData::VillainsSpot& spot, Vector3 point)
{
    grid::Movement* mover = movement.get();
    worldmap::WorldMap* world = map.get();
    // The move comes first: if it fails, the record and the target lists stay as they were and the
    // knight rests.
    if (!mover || !world || !mover->SetLocation(world->GetMapPosition(point))) {
        Rest();
        return;
    }
    if (ScenarioData::FallenKnight* record = data()) {
        const worldmap::WorldMap::Point cell = world->WorldToMapPoint(point);
        record->spot = spot.id;
        record->x = cell.x;
        record->y = cell.y;
    }
    // Must follow the record update, because the lists are built for the spot in the record.
    BuildLocalElements();
    targetReference = platform::Ref<Structure>();
    state = State::None;
}

void FallenKnight::OnTurnEnded(grid::Movement* mover)
{
    worldmap::WorldMap* world = map.get();
    if (!world)
        return;
    Hero* target = hero();
    if (state == State::Attack && target && world->IsPointsConnected(position(), target->position())) {
        mover->Interrupt();
        target->OnAttacked(this);
    } else if (actionPoints < 0) {
        StopOnNextCell(*mover);
    }
    if (ScenarioData::FallenKnight* record = data()) {
        const worldmap::WorldMap::Point cell = world->WorldToMapPoint(position());
        record->x = cell.x;
        record->y = cell.y;
    }
}

void FallenKnight::OnPathCompleted(grid::Movement* mover)
{
    // Outside an attack, arriving at the target starts the interaction; ending anywhere else
    // returns to None, and a target still set is tried again next turn.
    if (state != State::Attack) {
        Structure* chosen = target();
        if (chosen && worldmap::WorldMap::CheckLocation(position(), chosen->interactPoint()))
            Interact(chosen);
        else
            state = State::None;
        return;
    }
    // During an attack the next stretch is planned at once while action points remain; otherwise
    // the knight stays in Attack until the next turn decides.
    if (actionPoints > 0 && GetPathToHero(POINTS_PER_ACTION))
        mover->Move();
}

void FallenKnight::OnPathAborted(grid::Movement*)
{
    // Its next cell was taken: plan again at the next turn instead of waiting in Follow for ever.
    state = State::None;
}

void FallenKnight::OnNextWeek(gamedata::WorldClock*)
{
    GrowArmy();
}

std::vector<gamedata::Squad> FallenKnight::GenerateArmy(const gamedata::ArmySystem& army, int32_t resources)
{
    // Troops and squad counts come from the template given at Init; only the army system and the
    // resources are the caller's choice.
    return army.GenerateArmy(personTemplate.troops, personTemplate.squadsCounts, resources);
}

} // namespace adventure
