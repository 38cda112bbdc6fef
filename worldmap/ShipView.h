#pragma once

// The ship's presentation: rocks the hull and the sails harder as the ship gathers speed, waves the flag, plays its
// step sounds while the hero is aboard, and faces the way it sails. The animations run only while the hull is on
// screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "foundation/Utils.h"
#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Audio.h"
#include "platform/Curve.h"
#include "platform/Renderers.h"

namespace worldmap {

class ShipView : public foundation::AObject
{
    PLATFORM_COMPONENT(ShipView)
public:
    struct FlagAnimation
    {
        std::vector<platform::Ref<platform::Node>> points;
        // Over one period [0, 1).
        platform::AnimationCurve animationCurve;
        platform::Vector3 vector{0.0f};
        float speed = 1.0f;
        // Phase step from one point to the next.
        float delta = 1.0f;
        // Above 0 the waving shrinks towards the last point.
        float damping = 0.0f;

        void Init();
        void Update(float deltaTime);

    private:
        float timer = 0.0f;
        std::vector<platform::Vector3> defaultPositions;
    };

    struct BoardAnimation
    {
        platform::Ref<platform::Node> shipTransform;
        platform::Ref<platform::Node> boardTransform;
        platform::Ref<platform::Node> shadowTransform;
        platform::Ref<platform::Node> sailsTransform;
        platform::AnimationCurve animationCurve;
        // The rocking speed from rest to full sail.
        foundation::Interval speedRange;
        float accelerationSpeed = 1.0f;
        platform::Vector3 shadowVector{0.0f};
        platform::Vector3 sailsVector{0.0f};
        platform::Vector3 sailsOffset{0.0f};
        platform::Vector3 wavingVector{0.0f};

        float speed() const { return speedRange.Lerp(acceleration); }
        void Init();
        void Update(float deltaTime);

    private:
        float timer = 0.0f;
        platform::Vector3 boardDefaultPosition{0.0f};
        platform::Vector3 sailsDefaultPosition{0.0f};
        platform::Vector3 lastShipPosition{0.0f};
        // 0 at rest, 1 at full sail.
        float acceleration = 0.0f;
    };

    platform::Ref<platform::Renderer> shipRenderer;
    platform::Ref<grid::Movement> movement;
    FlagAnimation flagAnimation;
    BoardAnimation boardAnimation;
    // The way the model faces unmirrored.
    grid::Map::Direction modelDirection = grid::Map::Direction::Left;
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<platform::AudioClip> startMoveClip;
    std::vector<std::shared_ptr<platform::AudioClip>> activeSteps;
    std::vector<std::shared_ptr<platform::AudioClip>> passiveSteps;
    // While the hero is aboard.
    bool audible = false;

    // Unmirrored when facing the model's own way.
    platform::Vector3 GetScaleFromDirection(grid::Map::Direction direction) const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnStateChanged(grid::Movement* mover, grid::Movement::State state);
    void PlayStep();

    int32_t audioClipIndex = 0;
    platform::Ref<grid::Movement> subscribed;
};

} // namespace worldmap
