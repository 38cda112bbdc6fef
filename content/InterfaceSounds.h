#pragma once

// The interface sounds of a scene: one binder under the scene's interface root that makes every screen and pop-up
// view built there sound as it appears and goes, and every tab, button, draggable slot and slider as it is touched.
// The bars that stand through the whole scene (the world HUD and its control bar, the battle's command bars) and the
// loading screens stay silent, since they come and go on their own and not at the player's touch.

#include "platform/Node.h"
#include "ui/UISoundManager.h"

namespace content {

// Call last in a scene's builder, once every element of the interface under root is in place: elements made later
// (clones at run time) are not bound. nullptr without a root.
ui::UISoundManager* AddInterfaceSounds(platform::Node* root);

} // namespace content
