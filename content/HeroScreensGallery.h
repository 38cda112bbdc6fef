#pragma once

// The gallery's pages of the hero sheet, its creature dialog, the promotion, the settings and the two maps, filled
// from a sample hero read through the game's own tables.

#include <vector>

#include "content/ScreensGallery.h"
#include "interfaces/HUD.h"

namespace content {

void AddHeroScreensPages(interfaces::HUD* hud, std::vector<ScreensGallery::Page>& pages);

} // namespace content
