#pragma once

// Achievements: persisted completion flags in the settings store, watched during play. The list lives on the
// authored resource "AchievementsController", read in place (never copied into a scene).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace foundation {

// What achievements watch of the player's controller in the world scene.
class HeroRankEvents
{
public:
    virtual ~HeroRankEvents() = default;
    // (the controller, the hero's new level), raised once after each promotion.
    platform::Event<HeroRankEvents*, int32_t> onHeroNewRank;
};

// What achievements read of the world scene's scenario.
class AchievementScenario
{
public:
    virtual ~AchievementScenario() = default;
    virtual HeroRankEvents* playerController() = 0;
};

class Achievement : public platform::Component
{
    PLATFORM_COMPONENT(Achievement)
public:
    // The identity and the stem of the settings key.
    std::string id = "achievement.";

    bool completed() const;
    // Starts watching the play of a world scenario.
    virtual void Init(AchievementScenario* scenario) {}
    virtual void Complete();

private:
    static constexpr const char* COMPLETED_KEY = "{0}.completed";
};

// Completes when the hero reaches maxRank.
class NoviceAchievement final : public Achievement
{
    PLATFORM_COMPONENT(NoviceAchievement)
public:
    int32_t maxRank = 5;

    void Init(AchievementScenario* scenario) override;

private:
    void OnHeroNewRank(HeroRankEvents* controller, int32_t rank);
};

class AchievementsController final : public platform::Component
{
    PLATFORM_COMPONENT(AchievementsController)
public:
    // In the order they are initialised and searched.
    std::vector<platform::Ref<Achievement>> achievements;

    // The resource object's own controller; nullptr without the resource.
    static AchievementsController* Load();
    Achievement* GetAchievementById(const std::string& id) const;
    void Init(AchievementScenario* scenario);
};

} // namespace foundation
