/*
 * Flies the battle's shots and tells the shooter when they strike. Instantiate takes a node from
 * the pool, Launch stores the callback and sets up the flight, Update moves it on by a timer, and
 * Hit runs the callback and gives the node back. Nodes are reused, so Launch has to set afresh
 * whatever a flight changes. The ray alone stays after its hit, and goes back once it has faded
 * out.
 */
#include "battle/Mount.h"

#include <algorithm>
#include <cmath>

#include "foundation/SceneResources.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Time.h"

namespace battle {

namespace {

constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vector3 InPlane(Vector3 v)
{
    // Depth is dropped so that shots turn only within the picture. Callers take a zero result as
    // no direction and keep the present facing.
    v.z = 0.0f;
    return platform::maths::Normalize(v);
}

} // namespace

// ---- Mount -------------------------------------------------------------------------------------------------------

Mount* Mount::Instantiate(Vector3 position, Quaternion rotation, Vector3 scale)
{
    platform::Node* instance = foundation::SceneResources::Pop(node(), position, rotation);
    if (!instance)
        return nullptr;
    instance->SetLocalScale(scale);
    // Remove switches nodes off, so a reused one has to be switched on again, here after it is
    // placed and scaled.
    instance->SetActive(true);
    return instance->GetComponent<Mount>();
}

Mount* Mount::Instantiate(Vector3 position, Quaternion rotation)
{
    return Instantiate(position, rotation, node()->localScale());
}

void Mount::Remove()
{
    // A timed call still pending, such as the bolt's delayed Launch, must not fire on a pooled
    // node.
    CancelInvoke();
    SetParent(nullptr);
    node()->SetActive(false);
    foundation::SceneResources::Push(node());
}

void Mount::Launch(Vector3, Callback callback)
{
    animationCallback = std::move(callback);
}

void Mount::Hit()
{
    // The callback comes before Remove, while the shot is still at the point of impact and not yet
    // back in the pool.
    platform::InvokeOnce(animationCallback, this);
    Remove();
}

// ---- Arrow, ThrowingAxe, Stone -----------------------------------------------------------------------------------

void Arrow::Launch(Vector3 targetPoint, Callback callback)
{
    Mount::Launch(targetPoint, std::move(callback));
    const Vector3 start = position();
    const float d = glm::length(targetPoint - start);
    const float height = heightCurve.Evaluate(maxDistance > 0.0f ? d / maxDistance : 0.0f);
    // The middle point is raised by the height read at the flight's share of maxDistance: 6 of 12
    // reads the curve at 0.5.
    quadBeze.Init(start, (start + targetPoint) * 0.5f + kUp * height, targetPoint);
    // Distance 6 at speed 12 takes 0.5 seconds. Without a speed the time is 0 and the next Update
    // hits.
    time = speed > 0.0f ? d / speed : 0.0f;
    // The launch frame already counts, so the arrow first shows a step along its path.
    timer = platform::Time::deltaTime();
    SetPosition(quadBeze.Interp(time > 0.0f ? std::min(timer / time, 1.0f) : 1.0f));
    if (platform::AudioSource* a = audioSource.get())
        a->volume = volumeCurve.Evaluate(0.0f);
    flying = true;
}

void Arrow::Update()
{
    if (!flying)
        return;
    if (timer < time) {
        const float dt = platform::Time::deltaTime();
        timer += dt;
        const float t = std::min(timer / time, 1.0f);
        Step(quadBeze.Interp(t), dt);
        if (platform::AudioSource* a = audioSource.get())
            a->volume = volumeCurve.Evaluate(t);
    }
    if (timer >= time) {
        // Cleared before Hit, so a pooled arrow stays idle until its next Launch.
        flying = false;
        Hit();
    }
}

void Arrow::Step(Vector3 point, float)
{
    const Vector3 step = InPlane(point - position());
    // Must come before SetPosition, which would leave no step to measure. The sign of the x scale
    // is included so that a mirrored arrow still leads with the same end.
    if (step != Vector3(0.0f))
        SetRight(-localScale().x * step);
    SetPosition(point);
}

void ThrowingAxe::Step(Vector3 point, float dt)
{
    SetPosition(point);
    // The x scale turns the spin round for a mirrored axe.
    Rotate(rotate * localScale().x * dt, platform::Space::Self);
}

// ---- MagicBolt ---------------------------------------------------------------------------------------------------

Mount* MagicBolt::Instantiate(Vector3 position, Quaternion, Vector3)
{
    // The rotation and scale asked for are ignored: a bolt starts unrotated at its template's own
    // scale, and Launch turns only the view.
    return Mount::Instantiate(position, platform::kIdentity, node()->localScale());
}

void MagicBolt::Launch(Vector3 target, Callback callback)
{
    Mount::Launch(target, std::move(callback));
    startPoint = position();
    targetPoint = target;
    if (platform::Node* v = viewTransform.get())
        if (const Vector3 dir = InPlane(target - startPoint); dir != Vector3(0.0f))
            v->SetRight(-dir);
    time = speed > 0.0f ? glm::length(target - startPoint) / speed : 0.0f;
    if (delay > 0.0f) {
        // Holds Update back during the delay; otherwise the timer, set to the full time, would
        // count as an arrival.
        waiting = true;
        timer = time;
        Invoke("Launch", delay);
    } else {
        waiting = false;
        timer = platform::Time::deltaTime();
    }
    if (platform::AudioSource* a = audioSource.get())
        a->volume = volumeCurve.Evaluate(0.0f);
    flying = true;
}

void MagicBolt::Launch()
{
    // The delayed start. Path and duration were set by the first Launch, so only the clock begins
    // here.
    waiting = false;
    timer = 0.0f;
}

void MagicBolt::Update()
{
    if (!flying || waiting)
        return;
    if (timer < time) {
        timer += platform::Time::deltaTime();
        const float t = std::min(timer / time, 1.0f);
        SetPosition(platform::maths::Lerp(startPoint, targetPoint, t));
        if (platform::AudioSource* a = audioSource.get())
            a->volume = volumeCurve.Evaluate(t);
    }
    if (timer >= time) {
        flying = false;
        // Puts the bolt exactly on the target, also when time is 0 and no step was made.
        SetPosition(targetPoint);
        Hit();
    }
}

// ---- MagicRay ----------------------------------------------------------------------------------------------------

void MagicRay::Launch(Vector3 target, Callback callback)
{
    Mount::Launch(target, std::move(callback));
    // Shots are drawn pointing along +x: the ray turns its right axis to the target, keeping its face to the viewer.
    const Vector3 dir = InPlane(target - position());
    if (dir != Vector3(0.0f))
        SetRight(dir);
    // The ray begins radius ahead of its launch point, towards the target.
    SetPosition(position() + dir * radius);
    destination = target;
    if (platform::Node* head = rayPoint.get())
        head->SetPosition(position());
    timer = fadeTime;
    rayState = State::FadeIn;
    SetScale(scaleAnimationCurve.Evaluate(0.0f));
    SetAlpha(alphaAnimationCurve.Evaluate(0.0f));
}

void MagicRay::Update()
{
    const float dt = platform::Time::deltaTime();
    switch (rayState) {
    case State::None:
        return;
    case State::FadeIn: {
        timer -= dt;
        // The timer runs down while t runs up: with fadeTime 0.4 and 0.1 left, t is 0.75. A
        // fadeTime of 0 counts as done.
        const float t = fadeTime > 0.0f ? 1.0f - std::max(timer, 0.0f) / fadeTime : 1.0f;
        SetScale(scaleAnimationCurve.Evaluate(t));
        SetAlpha(alphaAnimationCurve.Evaluate(t));
        if (timer <= 0.0f) {
            timer = castTime;
            rayState = State::RayCast;
        }
        return;
    }
    case State::RayCast: {
        timer -= dt;
        const float t = castTime > 0.0f ? 1.0f - std::max(timer, 0.0f) / castTime : 1.0f;
        if (platform::Node* head = rayPoint.get()) {
            const platform::Node* v = viewTransform.get();
            head->SetPosition(
                platform::maths::Lerp(v ? const_cast<platform::Node*>(v)->position() : position(), destination, t));
        }
        if (timer <= 0.0f) {
            // The strike is reported when the ray's head arrives, so the shooter does not wait for
            // the fade-out.
            Hit();
            rayState = State::FadeOut;
            timer = fadeTime;
        }
        return;
    }
    case State::FadeOut:
        timer -= dt;
        // Reads the fade-in's alpha curve backwards, from 1 down to 0.
        SetAlpha(alphaAnimationCurve.Evaluate(fadeTime > 0.0f ? std::max(timer, 0.0f) / fadeTime : 0.0f));
        if (timer <= 0.0f)
            Remove();
        return;
    }
}

void MagicRay::Hit()
{
    // Leaves out the base's Remove, which would take the ray away before it could fade.
    platform::InvokeOnce(animationCallback, this);
}

void MagicRay::Remove()
{
    // Stops Update even when the ray is removed in the middle of a cast.
    rayState = State::None;
    Mount::Remove();
}

void MagicRay::SetScale(float value)
{
    if (platform::Node* v = viewTransform.get())
        v->SetLocalScale(Vector3(1.0f) * value);
}

void MagicRay::SetAlpha(float value)
{
    if (!defaultMaterial)
        return;
    if (!material.get()) {
        // The ray fades its own copy, so others that share defaultMaterial keep their alpha. The
        // copy is kept for later launches.
        material = std::make_shared<platform::Material>(*defaultMaterial);
        for (const auto& r : renderers)
            if (platform::Renderer* renderer = r.get())
                renderer->SetSharedMaterial(material);
    }
    platform::Color c = material->GetColor(platform::Material::kColor);
    c.a = value;
    material->SetColor(platform::Material::kColor, c);
}

} // namespace battle
