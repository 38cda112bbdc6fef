#pragma once

// The authored resources of the foundation's services, registered as templates and read from their data assets:
// "Localizator", "SoundManager", "AchievementsController" and "AppStoreController".

#include <memory>
#include <string>

#include "foundation/Localizator.h"
#include "platform/LoadResult.h"

namespace content {

void RegisterFoundationResources();

// The texts of a localisation asset ("localization/LocalizatorData") read from the resources; out is left alone
// unless the asset is sound (foundation::LocalizatorData::FromJson).
platform::LoadResult LoadLocalizatorData(const std::string& name,
                                         std::shared_ptr<const foundation::LocalizatorData>& out);

} // namespace content
