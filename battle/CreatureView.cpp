/*
 * Drives one squad's model: animation triggers, facing, label, step sounds and the shot. Attack,
 * Hit and Die store the caller's callback and set a trigger; the animation events, or a zero-delay
 * Invoke where there is no animator, run that callback later and so let the battle go on. The
 * movement component sets the Move flag and the facing while the squad walks. Once Die has set the
 * corpse flag the model no longer turns or strikes, and the end of the death starts the blinking
 * of the corpse.
 */
#include "battle/CreatureView.h"

#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace battle {

using grid::Map;

// ---- CorpseAnimation ---------------------------------------------------------------------------------------------

void CorpseAnimation::Play()
{
    timer = 0.0f;
    playing = true;
    platform::Node* n = node();
    // Every call shifts the node another 0.1 along its forward, and nothing here moves it back, so
    // a second Play adds a second shift.
    n->SetLocalPosition(n->localPosition() + n->forward() * 0.1f);
}

void CorpseAnimation::Update()
{
    if (!playing)
        return;
    // The end is tested before the timer advances, so the frame that passes lifeTime still draws
    // the curve's end: with lifeTime 1 and the timer at 0.95, a frame of 0.1 evaluates the curve
    // at 1.05, and the next Update stops. The renderers keep that last state.
    if (timer >= lifeTime) {
        playing = false;
        return;
    }
    timer += platform::Time::unscaledDeltaTime();
    const bool visible = blinkAnimationCurve.Evaluate(lifeTime > 0.0f ? timer / lifeTime : 1.0f) > 0.1f;
    for (const auto& r : renderers)
        if (platform::Renderer* renderer = r.get())
            renderer->SetEnabled(visible);
}

// ---- CreatureView ------------------------------------------------------------------------------------------------

void CreatureView::Init(Map::Direction direction, int32_t theme, int32_t amount)
{
    if (const platform::Node* original = labelTemplate.get()) {
        // The label becomes a sibling under the same parent, not a child, so turning the model by
        // a negative x scale does not mirror it.
        labelNode = platform::Instantiate(original, position(), rotation(), parent());
        if (CreatureLabel* l = label()) {
            l->Init();
            l->SetDirection(direction);
            l->SetTheme(theme);
            l->SetAmount(amount);
        }
    }
    defaultScale = GetScaleFromDirection(direction);
    SetDefaultPose();
}

CreatureLabel* CreatureView::label() const
{
    const platform::Node* n = labelNode.get();
    if (!n)
        return nullptr;
    for (int i = 0; i < n->componentCount(); ++i)
        if (auto* l = dynamic_cast<CreatureLabel*>(n->component(i)))
            return l;
    return nullptr;
}

void CreatureView::Start()
{
    if (grid::Movement* m = movement.get()) {
        m->onStateChanged.Add(this, &CreatureView::OnMovementStateChanged);
        subscribed = m;
        // The handler runs once by hand, because a walk that began before the subscription was
        // announced without this view hearing it.
        OnMovementStateChanged(m, m->isMoving() ? grid::Movement::State::Moving : grid::Movement::State::Staying);
    }
}

void CreatureView::OnDestroy()
{
    if (grid::Movement* m = subscribed.get())
        m->onStateChanged.Remove(this, &CreatureView::OnMovementStateChanged);
}

void CreatureView::OnMovementStateChanged(grid::Movement*, grid::Movement::State state)
{
    if (platform::Animator* a = creatureAnimator.get())
        a->SetBool(MOVE, state == grid::Movement::State::Moving);
}

void CreatureView::LateUpdate()
{
    if (grid::Movement* m = movement.get(); m && m->isMoving())
        Aim(m->direction());
}

void CreatureView::SetSpeed(float value)
{
    if (platform::Animator* a = creatureAnimator.get())
        a->SetFloat(SPEED, value);
}

// The sign of the x scale turns the model; its size stays as the template made it.
Vector3 CreatureView::GetScaleFromDirection(Map::Direction direction)
{
    // abs drops a sign left by an earlier turn, so repeated calls do not flip the model back: for
    // a model facing Right, scale (-2, 2, 2) and Right give (2, 2, 2), while Left gives (-2, 2,
    // 2).
    const Vector3 size = glm::abs(localScale());
    return direction == modelDirection ? size : Vector3(-size.x, size.y, size.z);
}

void CreatureView::SetDefaultPose()
{
    if (!corpse)
        SetLocalScale(defaultScale);
}

void CreatureView::SetDefaultDirection(Map::Direction direction)
{
    defaultScale = GetScaleFromDirection(direction);
    if (CreatureLabel* l = label())
        l->SetDirection(direction);
    SetDefaultPose();
}

void CreatureView::Aim(Vector3 vector)
{
    if (vector.x == 0.0f || corpse)
        return;
    const Map::Direction toward = vector.x < 0.0f ? Map::Direction::Left : Map::Direction::Right;
    Vector3 scale = localScale();
    // defaultScale stays untouched, so SetDefaultPose can turn the model back after a walk or a
    // strike.
    scale.x = toward == modelDirection ? std::abs(scale.x) : -std::abs(scale.x);
    SetLocalScale(scale);
}

void CreatureView::Attack(Vector3 point, Callback hitCallback, Callback attackCallback)
{
    hitAnimationCallback = std::move(hitCallback);
    attackAnimationCallback = std::move(attackCallback);
    targetPoint = point;
    // A corpse keeps its death rather than rising to strike; its callbacks still come, as they do without an animator.
    if (platform::Animator* a = creatureAnimator.get(); a && !corpse) {
        a->SetTrigger(ATTACK);
        return;
    }
    // A model without an animator still lets the turn go on.
    Invoke(
        [this] {
            OnHitAnimationComplete();
            OnAttackAnimationComplete();
        },
        0.0f);
}

void CreatureView::Hit(int32_t value, Callback callback)
{
    damageAnimationCallback = std::move(callback);
    ShowValue(value);
    if (platform::Animator* a = creatureAnimator.get())
        a->SetTrigger(DAMAGE);
    else
        Invoke([this] { OnDamageAnimationComplete(); }, 0.0f);
}

void CreatureView::Die(int32_t value, Callback callback)
{
    dieAnimationCallback = std::move(callback);
    ShowValue(value);
    if (platform::Node* l = labelNode.get())
        l->SetActive(false);
    // Set before the trigger, so that from here on Aim, Attack and SetDefaultPose treat the model
    // as dead while the death still plays.
    corpse = true;
    if (platform::Animator* a = creatureAnimator.get())
        a->SetTrigger(DIE);
    else
        Invoke([this] { OnDieAnimationComplete(); }, 0.0f);
}

void CreatureView::ShowValue(int32_t value)
{
    if (foundation::TextEffect* e = textEffect.get())
        e->Instantiate(position(), value);
}

void CreatureView::SetAmount(int32_t value)
{
    if (CreatureLabel* l = label())
        l->SetAmount(value);
}

void CreatureView::SetAmount(int32_t value, int32_t theme)
{
    if (CreatureLabel* l = label()) {
        l->SetTheme(theme);
        l->SetAmount(value);
    }
}

void CreatureView::AddBuffIcon(MagicBuff::Icon icon)
{
    if (CreatureLabel* l = label())
        l->ShowBuffIcon(static_cast<int32_t>(icon));
}

void CreatureView::RemoveBuffIcon(MagicBuff::Icon icon)
{
    if (CreatureLabel* l = label())
        l->HideBuffIcon(static_cast<int32_t>(icon));
}

void CreatureView::OnStepAnimation()
{
    const auto count = static_cast<int32_t>(stepsClips.size());
    platform::AudioSource* source = audioSource.get();
    if (count == 0 || !source)
        return;
    // A step never repeats the clip before it when there are several: two alternate, and with more
    // the index moves on by at least 1 and less than count. With 4 clips, index 3 and an offset of
    // 2, (3 + 2) % 4 gives clip 1.
    if (count == 1)
        stepsClipIndex = 0;
    else
        stepsClipIndex = (stepsClipIndex + (count == 2 ? 1 : platform::Random::Looks::Range(1, count - 1))) % count;
    source->clip = stepsClips[static_cast<size_t>(stepsClipIndex)];
    source->pitch = platform::Random::Looks::Range(minPitch, maxPitch);
    source->Play();
}

void CreatureView::OnAttackAnimation()
{
    if (foundation::HitEffect* e = hitEffect.get())
        e->Instantiate(targetPoint, targetPoint - position());
}

void CreatureView::OnFireAnimationComplete()
{
    Mount* original = mountTemplate.get();
    Mount* mount = nullptr;
    if (original) {
        platform::Node* from = mountPoint.get();
        mount = original->Instantiate(from ? from->position() : position(), from ? from->rotation() : rotation(),
                                      localScale());
    }
    // The projectile may outlive the view, so the callback holds a Ref and checks it instead of
    // capturing this. Without a template it runs at once, and the shot still counts.
    platform::Ref<CreatureView> self(this);
    Mount::Callback arrived = [self](Mount* m) {
        if (CreatureView* v = self.get())
            v->OnMountHit(m);
    };
    if (mount)
        mount->Launch(targetPoint, std::move(arrived));
    else
        arrived(nullptr);
}

void CreatureView::OnMountHit(Mount*)
{
    OnAttackAnimation();
    OnHitAnimationComplete();
    OnAttackAnimationComplete();
}

void CreatureView::OnHitAnimationComplete()
{
    platform::InvokeOnce(hitAnimationCallback, this);
}

void CreatureView::OnAttackAnimationComplete()
{
    platform::InvokeOnce(attackAnimationCallback, this);
}

void CreatureView::OnDamageAnimationComplete()
{
    platform::InvokeOnce(damageAnimationCallback, this);
}

void CreatureView::OnDieAnimationComplete()
{
    // The pending death callback also marks a death not yet handled: a repeated event finds it
    // empty and neither runs the others nor restarts the corpse animation.
    if (!dieAnimationCallback)
        return;
    platform::InvokeOnce(dieAnimationCallback, this);
    // A death that cut a damage reaction or an attack short still delivers what the other squad waits for.
    platform::InvokeOnce(damageAnimationCallback, this);
    platform::InvokeOnce(hitAnimationCallback, this);
    platform::InvokeOnce(attackAnimationCallback, this);
    if (CorpseAnimation* c = corpseAnimation.get())
        c->Play();
}

} // namespace battle
