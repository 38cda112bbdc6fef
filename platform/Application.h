#pragma once

// What kind of machine the game runs on, links, frame pacing and quality, and quitting.

#include <string>

namespace platform {

enum class PlatformKind
{
    Desktop,
    Android,
    iOS
};

class Application
{
public:
    static PlatformKind platform();
    static void SetPlatform(PlatformKind kind);
    // Touches are read on phones, and on a desktop whose touch screen is in use (the input snapshot's touchMode);
    // elsewhere the mouse stands in for them.
    static bool isTouchMode();
    static bool isMobilePlatform() { return platform() != PlatformKind::Desktop; }

    static void OpenURL(const std::string& url);
    // The last URL opened (headless record).
    static const std::string& lastOpenedURL();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int qualityLevel();
    // Quality presets: vsync and multisampling per level, clamped to the table.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool vsync();
    static int msaaSamples();

    static void Quit();
    static const std::string& productName();
};

} // namespace platform
