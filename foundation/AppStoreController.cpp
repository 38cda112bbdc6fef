/*
 * Opens the store page that fits the running platform. An open call gets its link from a getter,
 * which picks the iOS or the Android field, and hands it to a helper that logs and stops on an
 * empty link, so the desktop and an unfilled field end the same way.
 */
#include "foundation/AppStoreController.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace foundation {

namespace {
void Open(const std::string& url)
{
    if (url.empty()) {
        platform::Log("AppStoreController: no store link for this platform");
        return;
    }
    platform::Application::OpenURL(url);
}

const std::string& ForPlatform(const std::string& iOS, const std::string& android)
{
    // Static because the function returns a reference: a local string would be gone before the
    // caller reads it.
    static const std::string none;
    switch (platform::Application::platform()) {
    case platform::PlatformKind::iOS:
        return iOS;
    case platform::PlatformKind::Android:
        return android;
    case platform::PlatformKind::Desktop:
        break;
    }
    return none;
}
} // namespace

AppStoreController* AppStoreController::Load()
{
    const platform::Node* resource = platform::Resources::Load("AppStoreController");
    return resource ? resource->GetComponent<AppStoreController>() : nullptr;
}

const std::string& AppStoreController::appURL() const
{
    return ForPlatform(iOSAppUrl, androidAppUrl);
}

const std::string& AppStoreController::moreGamesURL() const
{
    return ForPlatform(iOSMoreGamesUrl, androidMoreGamesUrl);
}

void AppStoreController::OpenApp() const
{
    Open(appURL());
}

void AppStoreController::OpenMoreGames() const
{
    Open(moreGamesURL());
}

} // namespace foundation
