#pragma once

// The world HUD with every screen the player controller opens, built bare (no skin): real screens under a states
// controller, with the buttons and labels the tests press and read.

#include <string>

#include "interfaces/HUD.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace adventure_testing {

interfaces::HUD* BuildBareHud();

// A label whose text mesh keeps what it is given.
ui::UIText* BareLabel(platform::Node* parent, const std::string& name);
// A press and release on the button, as its click reports it.
void Click(ui::UIButton* button);
std::string TextOf(const platform::Ref<ui::UIText>& label);
// The screen's view is shown.
bool Shown(const ui::UIController* screen);

} // namespace adventure_testing
