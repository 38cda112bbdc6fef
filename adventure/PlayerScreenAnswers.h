#pragma once

// What the location and hero screens' callbacks do: the town's purchases, recruiting, quests, rewards, the hero
// sheet's squads and artifacts, and the castle's garrison. Made for one callback by the player controller's On...
// methods of the same names, its entry points, through whose accounts, records and screens it works.

#include <cstdint>
#include <memory>

namespace gamedata {
class Artifact;
}
namespace interfaces {
class HeroScreen;
class QuestScreen;
class RecruitScreen;
class RewardScreen;
class TownScreen;
struct Reward;
} // namespace interfaces

namespace adventure {

class Barrack;
class Castle;
class PlayerController;
class Town;

class PlayerScreenAnswers
{
public:
    explicit PlayerScreenAnswers(PlayerController& controller) : controller(controller) {}

    void TownPurchaseScroll(interfaces::TownScreen* screen, Town* town);
    void TownPurchaseCatapult(interfaces::TownScreen* screen, Town* town);
    void TownRentShip(interfaces::TownScreen* screen, Town* town);
    void RecruitUnits(interfaces::RecruitScreen* screen, Barrack* barrack, int32_t count);
    void QuestCompleted(interfaces::QuestScreen* screen);
    void RewardTaken(interfaces::RewardScreen* screen, const interfaces::Reward& reward);
    void HiddenArtifactFound();
    void HeroUnitsReplaced(interfaces::HeroScreen* screen, int32_t source, int32_t target);
    void HeroUnitDismissed(interfaces::HeroScreen* screen, int32_t slot);
    void HeroArtifactEquipped(interfaces::HeroScreen* screen, std::shared_ptr<const gamedata::Artifact> artifact,
                              int32_t slot);
    void HeroArtifactUnequipped(interfaces::HeroScreen* screen, int32_t slot);
    void CastleSendUnits(Castle* castle, int32_t source, int32_t target);
    void CastleTakeUnits(Castle* castle, int32_t source, int32_t target);

private:
    PlayerController& controller;
};

} // namespace adventure
