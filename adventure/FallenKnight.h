#pragma once

// A fallen knight, the villains' field commander on one island. Every world turn it chases and attacks the hero in
// sight (same zone, same kind of movement); otherwise it marches to the nearest castle or village of its island that
// its masters do not hold yet and captures it (a hero castle with a garrison is besieged first, blow after blow),
// walks into a free dungeon to be sent to another island when nothing is left to take, and rests between actions.
// Its state, target and counters are not saved: after every start of the world scene it begins afresh at its cell.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Hero.h"
#include "adventure/MapActor.h"
#include "adventure/PersonsManager.h"
#include "foundation/Utils.h"

namespace adventure {

class FallenKnight;

// What a knight asks of its masters, the villains' controller; implemented by a scene component.
class KnightMasters
{
public:
    virtual ~KnightMasters() = default;
    // The drawn name tag of the knight with this id.
    virtual std::string GetPersonName(int32_t id) = 0;
    // Whether a creep tumour has its origin on the element's cell: the villains hold it.
    virtual bool CheckElementForCreep(gamedata::InteractiveElement* element) = 0;
    virtual void CaptureElement(gamedata::Structure* element) = 0;
    // Sends the knight through a dungeon to the best island (calling Relocate); false when there is none.
    virtual bool RequestRelocation(FallenKnight* knight) = 0;
};

// A building a knight besieges before it can take it: the castle.
class SiegeTarget
{
public:
    virtual ~SiegeTarget() = default;
    // Held by the hero with a garrison that is not empty.
    virtual bool IsSiegeable() = 0;
    // A siege begins.
    virtual void Siege() = 0;
    // Takes power hit points from every squad; true when the garrison is empty afterwards.
    virtual bool Siege(float power) = 0;
};

class FallenKnightView : public ActorView
{
    PLATFORM_COMPONENT(FallenKnightView)
    PLATFORM_METHODS(ActorView, PLATFORM_METHOD(OnActionComplete))
public:
    platform::Ref<platform::Renderer> mainRenderer;
    std::vector<platform::Ref<platform::Renderer>> renderers;
    platform::Ref<platform::Animator> knightAnimator;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> steps;
    foundation::Interval pitch{0.95f, 1.05f};
    int32_t audioClipIndex = 0;

    void SetVisible(bool value);
    // Faces the target and plays the action; callback runs once when the action animation ends.
    void Action(platform::Vector3 target, std::function<void()> callback);
    void OnActionComplete();

protected:
    platform::Animator* viewAnimator() const override { return knightAnimator.get(); }
    void LateUpdate() override;

private:
    platform::NotCloned<std::function<void()>> actionCallback;
};

class FallenKnight : public MapActor
{
    PLATFORM_COMPONENT(FallenKnight)
public:
    enum class State : int32_t
    {
        None = 0,
        Follow = 1,
        Waiting = 2,
        Sieging = 3,
        Attack = 4
    };
    // The most path points it takes towards the hero at a time.
    static constexpr int32_t POINTS_PER_ACTION = 2;

    platform::Ref<FallenKnightView> view;
    float visibleRange = 3.0f;
    int32_t siegeTurns = 3;
    int32_t captureTurns = 3;
    int32_t restTurns = 5;
    float siegePower = 75.0f;

    State state = State::None;
    int32_t waitingTurns = 0;

    // Binds the knight to its record and character template and to the scene's clock and hero; its name is the
    // masters' drawn name for it. Placed on the nearest free cell when its own is held.
    void Init(KnightMasters* controller, const gamedata::ScenarioData::FallenKnight& record, const Person& template_);
    // The scenario's villains controller as masters (none while it is not a KnightMasters), and the persons
    // manager's template of the record.
    void Init(Scenario* scenario, const gamedata::ScenarioData::FallenKnight& record);

    gamedata::ScenarioData::FallenKnight* data() const;
    const Person& person() const { return personTemplate; }
    gamedata::Structure* target() const { return targetReference.get(); }
    // Castles then villages of its island, and its dungeons, in the island's order.
    const std::vector<platform::Ref<gamedata::Structure>>& targets() const { return targetsList; }
    const std::vector<platform::Ref<gamedata::Structure>>& dungeons() const { return dungeonsList; }

    // Moves the knight to another island's gate; it rests instead when the point's cell is held.
    void Relocate(const gamedata::ScenarioData::VillainsSpot& spot, platform::Vector3 point);
    // The knight's action on a building: relocation through a dungeon, a siege, or a capture.
    void Interact(gamedata::Structure* element);
    void Interact(gamedata::InteractiveElement* source) override;

    void OnNextTurn(worldmap::WorldTimeEngine* engine, int32_t turn);
    void OnNextWeek(gamedata::WorldClock* clock);

protected:
    gamedata::ScenarioData::MilitantMapElementData* armyRecord() const override { return data(); }
    // The template's troops, in its squads' counts.
    std::vector<gamedata::Squad> GenerateArmy(const gamedata::ArmySystem& army, int32_t resources) override;
    ActorView* actorView() const override { return view.get(); }
    void OnDestroy() override;

private:
    bool HeroInSight();
    void AttackLogic();
    void DefaultLogic();
    void Rest();
    bool WalkTo(gamedata::Structure* element);
    bool GetPathToHero(int32_t maxPoints);
    gamedata::Structure* FindClosestTarget();
    gamedata::Structure* FindClosestDungeon();
    gamedata::Structure* FindClosest(const std::vector<platform::Ref<gamedata::Structure>>& list, bool skipHeld);
    void BuildLocalElements();
    void SnapAndInterrupt();
    void OnTurnEnded(grid::Movement* mover);
    void OnPathCompleted(grid::Movement* mover);
    void OnPathAborted(grid::Movement* mover);

    // The masters are a scene object; held by handle so that a knight never calls a destroyed one.
    KnightMasters* masters() const;
    platform::Ref<platform::Component> mastersObject;
    Person personTemplate;
    platform::Ref<gamedata::Structure> targetReference;
    std::vector<platform::Ref<gamedata::Structure>> targetsList;
    std::vector<platform::Ref<gamedata::Structure>> dungeonsList;
    platform::NotCloned<platform::Ref<worldmap::WorldTimeEngine>> subscribedClock;
};

} // namespace adventure
