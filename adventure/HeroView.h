#pragma once

// The hero's animated model: walking and action animations, facing left or right by the way it walks, footsteps and
// visibility.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace adventure {

class HeroView : public foundation::AObject
{
    PLATFORM_COMPONENT(HeroView)
    PLATFORM_METHODS(foundation::AObject, PLATFORM_METHOD(OnActionComplete))
public:
    static constexpr const char* MOVE = "Move";
    static constexpr const char* ACTION = "Action";
    static constexpr const char* SPEED = "Speed";

    std::vector<platform::Ref<platform::Renderer>> renderers;
    // The hero's own mover.
    platform::Ref<grid::Movement> movement;
    platform::Ref<platform::Animator> heroAnimator;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> steps;
    // The way the model faces unmirrored.
    grid::Map::Direction modelDirection = grid::Map::Direction::Left;

    void SetSpeed(float value);
    void SetVisible(bool value);
    // Faces the way of vector's x; a vector with x 0 keeps the facing.
    void Aim(platform::Vector3 vector);
    // Plays the action; callback runs once when the action animation ends.
    void Action(std::function<void()> callback);
    // Raised by the end of the action animation.
    void OnActionComplete();
    platform::Vector3 GetScaleFromDirection(grid::Map::Direction direction) const;

    int32_t audioClipIndex = 0;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnStateChanged(grid::Movement* mover, grid::Movement::State state);
    void PlayStep();

    platform::NotCloned<std::function<void()>> actionCallback;
    platform::NotCloned<platform::Ref<grid::Movement>> subscribed;
};

} // namespace adventure
