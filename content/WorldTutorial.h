#pragma once

// The World scene's tutorial: the controller with the authored stages, showing its hints in the HUD's message
// pop-up. The player controller starts it through TutorialController::Start.

#include "adventure/TutorialController.h"
#include "interfaces/HUD.h"

namespace content {

// None, with the table's errors logged, when the authored stages are broken: the world then plays without it.
adventure::TutorialController* AddWorldTutorial(interfaces::HUD* hud);

} // namespace content
