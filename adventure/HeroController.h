#pragma once

// Owns the player's hero on the world map: turns taps into a path preview, a confirmed walk, an interaction or a
// cancel; follows the hero step by step (stores its cell, counts a world turn, re-plans toward a target that moves,
// interacts on arrival, lands where a landing ends); boards and leaves the ship; and keeps the camera's border on the
// part of the map the fog has revealed. It keeps no saved state: the hero's cell and ship flag are the player
// record's.

#include <cstdint>
#include <functional>
#include <vector>

#include "adventure/Hero.h"
#include "foundation/AObject.h"
#include "foundation/Game.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "grid/Pathfinder.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class PlayerController;

class HeroController : public foundation::AObject
{
    PLATFORM_COMPONENT(HeroController)
public:
    // Second taps closer than this in x and in y confirm a preview.
    static constexpr float POINT_RADIUS = 0.5f;

    struct HeroAction
    {
        enum class Type : int32_t
        {
            None = 0,
            Follow = 1,
            Land = 2,
            Interact = 3,
            Attack = 4
        };

        Type type = Type::None;
        platform::Vector3 point{0.0f};
        platform::Ref<gamedata::InteractiveElement> element;

        HeroAction() = default;
        explicit HeroAction(Type t) : type(t) {}
        HeroAction(Type t, platform::Vector3 p) : type(t), point(p) {}
        HeroAction(Type t, platform::Vector3 p, gamedata::InteractiveElement* e) : type(t), point(p), element(e) {}

        void SetType(Type t) { type = t; }
        bool IsConfirmAction(platform::Vector3 p) const;
        bool IsConfirmAction(gamedata::InteractiveElement* e) const;
        void Init(Type t, gamedata::InteractiveElement* e);
        void Init(Type t, platform::Vector3 p);
        void Init(gamedata::InteractiveElement* e);
        // The point stays as it was.
        void Reset();
    };

    enum class ActionResult : int32_t
    {
        None = 0,
        SetPath = 1,
        ConfirmPath = 2
    };

    // Indexed by the player's character kind.
    std::vector<platform::Ref<Hero>> heroTemplates;
    platform::Ref<worldmap::PathRenderer> pathRenderer;

    platform::Event<HeroController*, gamedata::Unit*> onHeroAttacked;
    platform::Event<HeroController*> onHeroLanded;

    void Init(PlayerController* owner, platform::Vector3 spawnPoint);
    ActionResult OnTap(platform::Vector3 point);
    ActionResult OnElementTap(gamedata::InteractiveElement* element);
    // Whether an action was cancelled.
    bool InterruptAction();
    void Attack(gamedata::InteractiveElement* target, std::function<void()> callback);
    void MoveHeroToShip(worldmap::Ship* ship);
    void Respawn(grid::Pathfinder::Point cell);
    std::vector<gamedata::Squad>* GetPlayerSquads();
    void FinishAction() { heroAction = HeroAction(); }

    Hero* hero() const { return heroObject.get(); }
    bool availableForAttack() const { return heroAction.type != HeroAction::Type::Attack; }
    const HeroAction& action() const { return heroAction; }
    const HeroAction& actionSample() const { return heroActionSample; }
    grid::Pathfinder::Point fogEdgePointA() const { return edgeA; }
    grid::Pathfinder::Point fogEdgePointB() const { return edgeB; }

protected:
    void OnDestroy() override;

private:
    gamedata::ScenarioData::Player* playerData() const;
    worldmap::WorldMap* map() const;
    worldmap::DynamicCamera* dynamicCamera() const;

    void OnHeroTurnEnded(Hero* walker);
    void OnHeroPathAborted(Hero* walker);
    void OnHeroAttacked(Hero* attacked, gamedata::Unit* enemy);
    void OnMapFogUpdated(worldmap::WorldMap* fogged, uint8_t value, const std::vector<grid::Pathfinder::Point>& cells);
    void OnGameplaySpeedUpdated(foundation::GameplaySetting* setting, int speed);
    void Interact(gamedata::InteractiveElement* element);
    void MoveHeroToLand(platform::Vector3 target);
    platform::Vector3 FreeLandingPoint(platform::Vector3 point);
    bool CalculateFogEdges();
    void UpdateCameraBorder();
    void StoreHeroCell(platform::Vector3 point);
    void ClearMarkers();
    // Smooths a plan into the hero's path; false for an empty plan.
    bool SetHeroPath(const worldmap::WorldMap::Path& plan);
    void CameraToHero(bool follow);

    platform::NotCloned<platform::Ref<PlayerController>> controller;
    platform::NotCloned<platform::Ref<Hero>> heroObject;
    platform::NotCloned<platform::Ref<worldmap::WorldMap>> fogMap;
    platform::NotCloned<platform::Ref<foundation::GameplaySetting>> speedSetting;
    HeroAction heroAction;
    HeroAction heroActionSample;
    grid::Pathfinder::Point edgeA{0, 0};
    grid::Pathfinder::Point edgeB{0, 0};
};

} // namespace adventure
