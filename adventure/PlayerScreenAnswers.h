#pragma once

// What the location and hero screens' callbacks do: the town's purchases, recruiting, quests, rewards, the hero
// sheet's squads and artifacts, and the castle's garrison. Made for one callback by the player controller's On...
// methods of the same names, its entry points, through whose accounts, records and screens it works.

#include <cstdint>
#include <memory>

namespace gamedata {
class Artifact;
}
namespace screens {
class HeroScreen;
class QuestScreen;
class RecruitScreen;
class RewardScreen;
class TownScreen;
struct Reward;
} // namespace screens

namespace adventure {

class Barrack;
class Castle;
class PlayerController;
class Town;

class PlayerScreenAnswers
{
public:
    explicit PlayerScreenAnswers(PlayerController& controller) : controller(controller) {}

    void TownPurchaseScroll(screens::TownScreen* screen, Town* town);
    void TownPurchaseCatapult(screens::TownScreen* screen, Town* town);
    void TownRentShip(screens::TownScreen* screen, Town* town);
    void RecruitUnits(screens::RecruitScreen* screen, Barrack* barrack, int32_t count);
    void QuestCompleted(screens::QuestScreen* screen);
    void RewardTaken(screens::RewardScreen* screen, const screens::Reward& reward);
    void HiddenArtifactFound();
    void HeroUnitsReplaced(screens::HeroScreen* screen, int32_t source, int32_t target);
    void HeroUnitDismissed(screens::HeroScreen* screen, int32_t slot);
    void HeroArtifactEquipped(screens::HeroScreen* screen, std::shared_ptr<const gamedata::Artifact> artifact,
                              int32_t slot);
    void HeroArtifactUnequipped(screens::HeroScreen* screen, int32_t slot);
    void CastleSendUnits(Castle* castle, int32_t source, int32_t target);
    void CastleTakeUnits(Castle* castle, int32_t source, int32_t target);

private:
    PlayerController& controller;
};

} // namespace adventure
