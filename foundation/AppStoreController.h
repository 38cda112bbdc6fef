#pragma once

// The two store links, the game's page and the maker's page, per store. The links are fields of the authored
// resource "AppStoreController", read in place.

#include <string>

#include "platform/Component.h"

namespace foundation {

class AppStoreController final : public platform::Component
{
    PLATFORM_COMPONENT(AppStoreController)
public:
    std::string iOSAppUrl;
    std::string iOSMoreGamesUrl;
    std::string androidAppUrl;
    std::string androidMoreGamesUrl;

    // The resource object's own controller; nullptr without the resource.
    static AppStoreController* Load();

    // The pages of the store of the phone the game runs on; empty on the desktop, which has no store, so that the
    // links open nothing there.
    const std::string& appURL() const;
    const std::string& moreGamesURL() const;
    void OpenApp() const;
    void OpenMoreGames() const;
};

} // namespace foundation
