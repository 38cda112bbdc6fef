#pragma once

// The authored resources of the foundation's services, registered as templates and read from their data assets:
// "Localizator", "SoundManager", "AchievementsController" and "AppStoreController".

#include <memory>
#include <string>

#include "foundation/Localizator.h"

namespace content {

void RegisterFoundationResources();

// The texts of a localisation asset ("localization/LocalizatorData"); nullptr, with a line naming the asset, when it
// is missing or broken. Tags that repeat or texts with a "#" (the text layout's line break) are reported.
std::shared_ptr<const foundation::LocalizatorData> LoadLocalizatorData(const std::string& name);

} // namespace content
