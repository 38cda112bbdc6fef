#pragma once

// The authored resources of the foundation's services, registered as templates and read from their data assets:
// "Localizator", "SoundManager", "AchievementsController" and "AppStoreController".

#include <memory>
#include <string>
#include <vector>

#include "foundation/Localizator.h"
#include "platform/LoadResult.h"

namespace content {

void RegisterFoundationResources();

// The localiser's resource ("localization/Localizator"): the languages offered and the asset of their texts.
struct LocalizatorAsset
{
    std::string data;
    std::vector<foundation::Localizator::Language> languages;

    template <class V> void fields(V& v)
    {
        v("data", data);
        v("languages", languages);
    }
};
platform::LoadResult LocalizatorFromJson(const platform::json::Value& root, const std::string& source,
                                         LocalizatorAsset& out);

// The texts of a localisation asset ("localization/LocalizatorData"), read from the resources or from a parsed
// asset named source; out is left alone unless the asset is sound.
platform::LoadResult LoadLocalizatorData(const std::string& name,
                                         std::shared_ptr<const foundation::LocalizatorData>& out);
platform::LoadResult LocalizatorDataFromJson(const platform::json::Value& root, const std::string& source,
                                             foundation::LocalizatorData& out);

} // namespace content
