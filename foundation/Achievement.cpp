/*
 * Keeps each achievement's completion in the settings store. The controller, found on a loaded
 * resource, passes the scenario to its achievements; an unfinished novice one then listens for
 * hero ranks until maxRank is reached, when it unsubscribes and records itself.
 */
#include "foundation/Achievement.h"

#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace foundation {

bool Achievement::completed() const
{
    // The id is part of the key, so renaming an achievement loses its stored completion.
    return platform::Settings().GetInt(platform::Format(COMPLETED_KEY, {id}), 0) > 0;
}

void Achievement::Complete()
{
    platform::Settings().SetInt(platform::Format(COMPLETED_KEY, {id}), 1);
}

void NoviceAchievement::Init(AchievementScenario* scenario)
{
    if (completed() || !scenario)
        return;
    if (HeroRankEvents* controller = scenario->playerController())
        controller->onHeroNewRank.Add(this, &NoviceAchievement::OnHeroNewRank);
}

void NoviceAchievement::OnHeroNewRank(HeroRankEvents* controller, int32_t rank)
{
    // With maxRank 3, rank 2 is ignored but 4 completes, so a skipped rank does no harm.
    if (rank < maxRank)
        return;
    // Unsubscribing inside the event is safe: an event calls a snapshot of its handlers.
    controller->onHeroNewRank.Remove(this, &NoviceAchievement::OnHeroNewRank);
    Complete();
}

AchievementsController* AchievementsController::Load()
{
    const platform::Node* resource = platform::Resources::Load("AchievementsController");
    return resource ? resource->GetComponent<AchievementsController>() : nullptr;
}

Achievement* AchievementsController::GetAchievementById(const std::string& achievementId) const
{
    // Empty slots are passed over; the first of duplicate ids wins.
    for (const auto& a : achievements)
        if (Achievement* achievement = a.get(); achievement && achievement->id == achievementId)
            return achievement;
    return nullptr;
}

void AchievementsController::Init(AchievementScenario* scenario)
{
    for (const auto& a : achievements)
        if (Achievement* achievement = a.get())
            achievement->Init(scenario);
}

} // namespace foundation
