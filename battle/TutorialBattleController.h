#pragma once
// The dialog shown before the player's first battle; once closed it is never shown again.
#include <functional>

#include "battle/BattleScenario.h"
#include "platform/Component.h"

namespace interfaces {
class PlayerBattleScreen;
}

namespace battle {

class TutorialBattleController : public platform::Component, public BattleTutorial
{
    PLATFORM_COMPONENT(TutorialBattleController)
public:
    static constexpr const char* TITLE = "Battle";
    static constexpr const char* TEXT = "TutorialBattle";

    // Its tutorialScreen is the dialog.
    platform::Ref<interfaces::PlayerBattleScreen> battleScreen;

    // closed runs once the player closed the dialog; at once when there is no dialog to show.
    void Init(std::function<void()> closed) override;
};

} // namespace battle
