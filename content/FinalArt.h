#pragma once

// The art of the final act and the final scene, drawn in code: the villain's portal (two glowing rings that open,
// turn and close again) and the fireworks over a won scenario (rockets with a spark trail that burst into one of
// three coloured showers).

#include <cstdint>

#include "foundation/Effect.h"
#include "foundation/Firework.h"
#include "platform/Node.h"

namespace content {

// The portal's template, registered once as "FinalArt/Portal".
foundation::PortalEffect* PortalTemplate();
// A firework display under parent on the given render layer, off until its node is activated; unit is the size of a
// world cell in parent's space.
foundation::FireworkSystem* MakeFireworks(platform::Node* parent, platform::Vector3 at, float unit, int32_t layer);

} // namespace content
