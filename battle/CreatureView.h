#pragma once
// The animated model of one squad. The squad's turn goes on only through the animation events below: the strike
// (OnHitAnimationComplete, or a shooter's projectile arriving), the end of the attack, of the damage reaction and of
// the death. Each runs its pending callback at most once, so an event raised twice cannot run a turn twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/MagicSpell.h"
#include "battle/Mount.h"
#include "foundation/AObject.h"
#include "foundation/Effect.h"
#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Curve.h"
#include "platform/Renderers.h"

namespace battle {

// The label beside a squad, as its view drives it; the label component implements it. Icons are numbered as
// MagicBuff::Icon.
class CreatureLabel
{
public:
    virtual ~CreatureLabel() = default;
    // Once, on the new copy: no icons shown.
    virtual void Init() = 0;
    virtual void SetDirection(grid::Map::Direction direction) = 0;
    virtual void SetTheme(int32_t themeIndex) = 0;
    virtual void SetAmount(int32_t value) = 0;
    virtual void ShowBuffIcon(int32_t type) = 0;
    virtual void HideBuffIcon(int32_t type) = 0;
};

// Blinks a dead squad's model on unscaled time, then leaves it as it was at the end.
class CorpseAnimation final : public platform::Component
{
    PLATFORM_COMPONENT(CorpseAnimation)
public:
    std::vector<platform::Ref<platform::Renderer>> renderers;
    platform::AnimationCurve blinkAnimationCurve = platform::AnimationCurve::Constant(1.0f);
    float lifeTime = 1.0f;

    void Play();
    bool isPlaying() const { return playing; }

protected:
    void Update() override;

private:
    float timer = 0.0f;
    bool playing = false;
};

class CreatureView : public foundation::AObject
{
    PLATFORM_COMPONENT(CreatureView)
    PLATFORM_METHODS(foundation::AObject,
                     PLATFORM_METHOD(OnStepAnimation) PLATFORM_METHOD(OnAttackAnimation)
                         PLATFORM_METHOD(OnFireAnimationComplete) PLATFORM_METHOD(OnHitAnimationComplete)
                             PLATFORM_METHOD(OnAttackAnimationComplete) PLATFORM_METHOD(OnDamageAnimationComplete)
                                 PLATFORM_METHOD(OnDieAnimationComplete))
public:
    using Callback = std::function<void(CreatureView*)>;

    static constexpr const char* MOVE = "Move";
    static constexpr const char* ATTACK = "Attack";
    static constexpr const char* DAMAGE = "Damage";
    static constexpr const char* DIE = "Die";
    static constexpr const char* SPEED = "Speed";

    platform::Ref<platform::Animator> creatureAnimator;
    platform::Ref<grid::Movement> movement;
    platform::Ref<CorpseAnimation> corpseAnimation;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> stepsClips;
    float minPitch = 0.95f;
    float maxPitch = 1.05f;
    platform::Ref<foundation::HitEffect> hitEffect;
    platform::Ref<foundation::TextEffect> textEffect;
    // The side the model faces with x-scale +1: Left or Right.
    grid::Map::Direction modelDirection = grid::Map::Direction::Right;
    // A node whose tree holds a CreatureLabel component.
    platform::Ref<platform::Node> labelTemplate;
    platform::Ref<platform::Node> mountPoint;
    // A shooter's projectile.
    platform::Ref<Mount> mountTemplate;

    void Init(grid::Map::Direction direction, int32_t theme, int32_t amount);
    void SetSpeed(float value);
    // x = 0 keeps the facing, and so does a corpse.
    void Aim(Vector3 vector);
    void Attack(Vector3 point, Callback hitCallback, Callback attackCallback);
    void Hit(int32_t value, Callback callback);
    void Die(int32_t value, Callback callback);
    void SetDefaultPose();
    void SetDefaultDirection(grid::Map::Direction direction);
    void SetAmount(int32_t value);
    void SetAmount(int32_t value, int32_t theme);
    void AddBuffIcon(MagicBuff::Icon icon);
    void RemoveBuffIcon(MagicBuff::Icon icon);
    Vector3 GetScaleFromDirection(grid::Map::Direction direction);

    bool isCorpse() const { return corpse; }
    CreatureLabel* label() const;

    // Animation events.
    void OnStepAnimation();
    void OnAttackAnimation();
    void OnFireAnimationComplete();
    void OnHitAnimationComplete();
    void OnAttackAnimationComplete();
    void OnDamageAnimationComplete();
    void OnDieAnimationComplete();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnMovementStateChanged(grid::Movement* mover, grid::Movement::State state);
    void OnMountHit(Mount* mount);
    void ShowValue(int32_t value);

    // Pending callbacks belong to the squad's current turn: a clone starts without them.
    platform::NotCloned<Callback> hitAnimationCallback;
    platform::NotCloned<Callback> damageAnimationCallback;
    platform::NotCloned<Callback> attackAnimationCallback;
    platform::NotCloned<Callback> dieAnimationCallback;
    platform::Ref<platform::Node> labelNode;
    Vector3 defaultScale{1.0f};
    bool corpse = false;
    Vector3 targetPoint{0.0f};
    int32_t stepsClipIndex = 0;
    platform::Ref<grid::Movement> subscribed;
};

} // namespace battle
