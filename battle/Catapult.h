#pragma once
// The siege catapult: once a round, while destructible wall sections stand, it shoots one down. The round goes on
// when the firing animation ends, whether or not the stone has landed.
#include <functional>
#include <string>

#include "battle/BattleTimeEngine.h"
#include "battle/Mount.h"
#include "foundation/AObject.h"
#include "platform/Animator.h"
#include "platform/Audio.h"

namespace battle {

class BattleCastle;
class BattleMap;
class CastleWall;

class CatapultView : public foundation::AObject
{
    PLATFORM_COMPONENT(CatapultView)
    PLATFORM_METHODS(AObject, PLATFORM_METHOD(OnFire) PLATFORM_METHOD(OnFireComplete))
public:
    static constexpr const char* FIRE = "Fire";

    platform::Ref<platform::Animator> viewAnimator;
    platform::Ref<platform::AudioSource> audioSource;
    // Where the stone leaves.
    platform::Ref<platform::Node> mountPoint;
    // The stone's template, taken from the scene's pool; without one the section falls at the release.
    platform::Ref<Mount> mountTemplate;

    void Fire(platform::Vector3 target, std::function<void()> hit, std::function<void()> finish);
    // Animation events: the release, and the end of the firing.
    void OnFire();
    void OnHit();
    void OnFireComplete();

private:
    platform::NotCloned<std::function<void()>> hitCallback;
    platform::NotCloned<std::function<void()>> finishCallback;
    platform::Vector3 targetPoint{0.0f};
};

// Spelled so: the name the scene data uses.
class CatapultContoller : public foundation::AObject, public BattleCatapult
{
    PLATFORM_COMPONENT(CatapultContoller)
    PLATFORM_METHODS(AObject, PLATFORM_METHOD(Fire))
public:
    static constexpr float DELAY = 0.5f;

    platform::Ref<CatapultView> view;

    // Called on the template: a copy named as it.
    CatapultContoller* Instantiate(platform::Vector3 position, platform::Quaternion rotation);
    void Init(BattleMap* map);
    void SetCastle(BattleCastle* value);
    void StartRound(std::function<void()> done) override;
    void Fire();
    // Runs the stored continuation once.
    void Finish();

private:
    platform::Ref<BattleCastle> castle;
    platform::Ref<CastleWall> target;
    platform::NotCloned<std::function<void()>> callback;
};

} // namespace battle
