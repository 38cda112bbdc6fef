/*
 * Puts up a message dialog with localised title and text, and passes control on through a callback
 * that records the tutorial as seen.
 */
#include "battle/TutorialBattleController.h"

#include "foundation/Localizator.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/SettingsStore.h"

namespace battle {

void TutorialBattleController::Init(std::function<void()> closed)
{
    interfaces::PlayerBattleScreen* screen = battleScreen.get();
    interfaces::MessageDialog* dialog = screen ? screen->tutorialScreen.get() : nullptr;
    if (!dialog) {
        if (closed)
            closed();
        return;
    }
    dialog->Show(foundation::Localizator::GetTextByTag(TITLE), foundation::Localizator::GetTextByTag(TEXT),
                 [closed](interfaces::MessageDialog* shown) {
                     // Written only when the dialog calls back: the early return above leaves the
                     // key alone, so a battle without the dialog doesn't mark it.
                     platform::Settings().SetInt(BattleScenario::TUTORIAL_KEY, 1);
                     shown->Close();
                     if (closed)
                         closed();
                 });
}

} // namespace battle
