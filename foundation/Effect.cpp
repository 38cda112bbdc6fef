/*
 * Runs pooled effects from Instantiate on a template to Remove on the instance. Instantiate pops a
 * node, places it and activates it; OnEnable then resets what the last use left behind, and an
 * update method counts the time and calls Remove. Remove runs the completion callback and hands
 * the node back through ReturnToPool. The portal departs from this: it runs its callback at the
 * opening moment and its Remove only returns the node. Since instances are reused, state that
 * changes during a use must be set again at the start of the next.
 */
#include "foundation/Effect.h"

#include <cmath>

#include "foundation/Localizator.h"
#include "foundation/SceneResources.h"
#include "foundation/Sprite.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace foundation {

using platform::Node;

// --- Effect ---------------------------------------------------------------------------------------------------------

Effect* Effect::Instantiate(Vector3 position, Quaternion rotation)
{
    // Placed while taken from the pool, before activation, because OnEnable may read the position,
    // as TextEffect does for the start of its rise.
    Node* instance = SceneResources::Pop(node(), position, rotation);
    if (!instance)
        return nullptr;
    instance->SetActive(true);
    return instance->GetComponent<Effect>();
}

Effect* Effect::Instantiate(Vector3 position, Quaternion rotation, Node* parent)
{
    Effect* e = Instantiate(position, rotation);
    // The instance is already active when it gets its parent.
    if (e)
        e->SetParent(parent);
    return e;
}

Effect* Effect::Instantiate(Vector3 position, Callback onDone)
{
    Effect* e = Instantiate(position, platform::kIdentity);
    // Stored after activation, so the callback is not yet there while the instance is being
    // activated.
    if (e)
        e->callback = std::move(onDone);
    return e;
}

void Effect::ReturnToPool()
{
    CancelInvoke();
    // Detached so that the pooled node does not share the fate of its former parent.
    SetParent(nullptr);
    node()->SetActive(false);
    // Comes last: from here on a Pop may hand the node to another user, so callers do nothing more
    // with it after Remove.
    SceneResources::Push(node());
}

void Effect::Remove()
{
    // Before the node goes inactive, and cleared first so that it runs once per use.
    platform::InvokeOnce(callback, this);
    ReturnToPool();
}

// --- AutoRemoveEffect -----------------------------------------------------------------------------------------------

void AutoRemoveEffect::OnEnable()
{
    // A reused instance still holds a timer above delay and would be removed at its first fixed
    // step without this.
    timer = 0.0f;
}

void AutoRemoveEffect::FixedUpdate()
{
    timer += platform::Time::fixedDeltaTime();
    // Strictly greater, so a delay of 0 still lasts until the first fixed step.
    if (timer > delay)
        Remove();
}

// --- HitEffect ------------------------------------------------------------------------------------------------------

HitEffect* HitEffect::Instantiate(Vector3 position, Vector3 vector)
{
    auto* e = Effect::Instantiate<HitEffect>(position, platform::kIdentity);
    if (e)
        e->Init(vector);
    return e;
}

void HitEffect::Init(Vector3 vector)
{
    // A purely vertical hit has x = 0 and counts as going right.
    const MapDirection side = vector.x >= 0.0f ? MapDirection::Right : MapDirection::Left;
    if (Node* view = viewTransform.get()) {
        const Vector3 scale = side == defaultDirection ? defaultScale : reverseScale;
        view->SetLocalScale(scale);
        if (modifyLocation) {
            // Moves the view against the hit: direction (2, 0, 0) normalises to (1, 0, 0), and
            // with offset 0.5 the view sits 0.5 to the left of its default position.
            view->SetLocalPosition(defaultPosition - platform::maths::Normalize(vector) * offset);
            if (std::fabs(vector.y) > std::fabs(vector.x)) {
                // For a hit going down, y = -1 gives sign -1, so rotateAngles (0, 0, 90) with
                // scale.z = 1 tilts by +90 degrees; a hit going up tilts by -90. A mirrored scale
                // with negative z reverses both.
                const float sign = vector.y >= 0.0f ? 1.0f : -1.0f;
                view->SetLocalRotation(platform::maths::Euler(rotateAngles * (-sign) * scale.z));
            } else {
                // Clears the tilt that an earlier vertical hit may have left on the pooled view.
                view->SetLocalRotation(platform::kIdentity);
            }
        }
    }
    if (platform::AudioSource* source = audioSource.get()) {
        source->pitch = platform::Random::Looks::Range(pitch.min, pitch.max);
        source->Play();
    }
}

// --- ResistEffect ---------------------------------------------------------------------------------------------------

void ResistEffect::OnEnable()
{
    AutoRemoveEffect::OnEnable();
    // The delay inherited from AutoRemoveEffect must be longer than labelDelay: removal cancels
    // pending calls, and the label would not appear.
    Invoke("SpawnLabel", labelDelay);
}

void ResistEffect::SpawnLabel()
{
    // The label is a pooled effect of its own, with its own lifetime, so it can outlast this one.
    if (TextEffect* label = hitEffect.get())
        label->Instantiate(position(), Localizator::GetTextByTag("Resist"));
}

// --- TextEffect -----------------------------------------------------------------------------------------------------

TextEffect* TextEffect::Instantiate(Vector3 position, const std::string& text)
{
    Node* instance = SceneResources::Pop(node(), position, platform::kIdentity);
    if (!instance)
        return nullptr;
    auto* effect = instance->GetComponent<TextEffect>();
    effect->SetShow(true);
    if (platform::TextMesh* mesh = effect->textMesh.get())
        mesh->SetText(text);
    return effect;
}

TextEffect* TextEffect::Instantiate(Vector3 position, int32_t value)
{
    return Instantiate(position, platform::FormatInt(value));
}

void TextEffect::SetAlpha(float alpha)
{
    if (platform::TextMesh* mesh = textMesh.get()) {
        platform::Color c = mesh->color;
        c.a = alpha;
        mesh->SetColor(c);
    }
}

void TextEffect::OnEnable()
{
    // Shows the state at fraction 0 at once; otherwise a reused label would keep the faded or
    // scaled look of its last use until the first Update.
    timer = lifeTime;
    SetAlpha(fadeAnimation.Evaluate(0.0f));
    const float s = scaleAnimation.Evaluate(0.0f);
    SetLocalScale(Vector3(s, s, s));
    startForcePoint = position();
    endForcePoint = startForcePoint + forceVector;
}

void TextEffect::Update()
{
    // Tested before the step, so the end state stays for one frame and removal follows in the next
    // Update. It also removes a label with lifeTime 0 before the division by lifeTime below.
    if (timer <= 0.0f) {
        Remove();
        return;
    }
    timer -= platform::Time::deltaTime();
    // The last step can pass 1: with lifeTime 3 and timer at -0.03, t is 1.01. The clamp below
    // acts on the curve's value, which keeps the text between its two end points.
    const float t = 1.0f - timer / lifeTime;
    SetAlpha(fadeAnimation.Evaluate(t));
    const float s = scaleAnimation.Evaluate(t);
    SetLocalScale(Vector3(s, s, s));
    SetPosition(
        platform::maths::Lerp(startForcePoint, endForcePoint, platform::maths::Clamp01(forceAnimation.Evaluate(t))));
}

// --- FogEffect ------------------------------------------------------------------------------------------------------

void FogEffect::OnEnable()
{
    timer = 0.0f;
    if (Sprite* s = sprite.get()) {
        s->SetFrame(0);
        // Adds to the current turn, so a reused effect keeps turning by random right angles.
        const int k = platform::Random::Looks::Range(0, 4);
        s->Rotate(Vector3(0.0f, 0.0f, 90.0f * static_cast<float>(k)), platform::Space::Self);
    }
}

void FogEffect::Update()
{
    if (!(timer < time))
        return;
    timer += platform::Time::deltaTime();
    // The nearest frame reaches animationFrames in the last half interval; the atlas ends one before it.
    int32_t f = platform::RoundToEvenInt(static_cast<float>(animationFrames) * timer / time);
    // With 9 frames and time 0.25, timer 0.24 gives 8.64, rounded to 9 and cut to frame 8. The
    // outer max keeps the frame at 0 when animationFrames is 0.
    f = std::max(0, std::min(f, animationFrames - 1));
    if (Sprite* s = sprite.get())
        s->SetFrame(f);
    if (timer >= time)
        Remove();
}

// --- PortalEffect ---------------------------------------------------------------------------------------------------

void PortalEffect::Awake()
{
    // The villain arrives from the opening callback: it must fall due while the portal is still open.
    if (!(openTime < time) || time <= 0.0f)
        platform::Log("PortalEffect " + node()->name() + ": openTime " + platform::FormatFloat(openTime) +
                      " must be below time " + platform::FormatFloat(time));
}

void PortalEffect::ApplyScale(float progress)
{
    // Curve values outside [0, 1] are cut, so the parts stay between minScale and maxScale.
    const Vector3 scale = minScale + (maxScale - minScale) * platform::maths::Clamp01(progress);
    for (auto& element : elements)
        if (Node* n = element.get())
            n->SetLocalScale(scale);
}

void PortalEffect::OnEnable()
{
    timer = time;
    ApplyScale(scaleCurve.Evaluate(0.0f));
    // Called by name, which is why OpenCallback is listed in PLATFORM_METHODS. If the portal is
    // removed earlier, ReturnToPool cancels the call.
    Invoke("OpenCallback", openTime);
}

void PortalEffect::Update()
{
    if (!(timer > 0.0f))
        return;
    timer -= platform::Time::deltaTime();
    // The final scale is applied before removal, even when the last step carries the timer below
    // 0.
    ApplyScale(scaleCurve.Evaluate(1.0f - timer / time));
    if (timer <= 0.0f)
        Remove();
}

void PortalEffect::OpenCallback()
{
    platform::InvokeOnce(callback, this);
}

void PortalEffect::Remove()
{
    ReturnToPool();
}

} // namespace foundation
