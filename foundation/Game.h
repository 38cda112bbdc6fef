#pragma once

// Application start, scene loading and the game-wide settings.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"

namespace foundation {

// The boot scene's object: stores the debug flag and loads the first real scene.
class Boot final : public platform::Component
{
    PLATFORM_COMPONENT(Boot)
public:
    std::string sceneName;
    bool debugMode = false;

    // Loads the named scene synchronously.
    void LoadScene(const std::string& name);

protected:
    void Start() override;
};

// Game-wide settings and scene loading. No state of its own: everything lives in the settings store.
class Game
{
public:
    static bool debugMode();
    static void SetDebugMode(bool on);
    static bool sound();
    // Sets the listener volume first, then stores the switch.
    static void SetSound(bool on);
    static float time();
    static void SetTime(float value);
    static bool InitSound();
    // Spelled so: the name the menu calls.
    static void InitAudioListaner();
    static void SetPause(bool paused);
    static std::shared_ptr<platform::AsyncOperation> LoadScene(const std::string& name);
    static std::shared_ptr<platform::AsyncOperation> LoadScene(int index);
    static std::shared_ptr<platform::AsyncOperation> Restart();
    // Deletes every key of the settings store.
    static void ResetData();

private:
    static constexpr const char* SOUND_KEY = "game.sound";
    static constexpr const char* DEBUG_KEY = "game.debug";
    static constexpr const char* TIME_KEY = "game.time";
};

// The animation-speed setting (0 normal, 1 fast, 2 very fast) and who wants to hear about changes.
class GameplaySetting final : public platform::Component
{
    PLATFORM_COMPONENT(GameplaySetting)
public:
    static int speed();
    static void SetSpeedValue(int value);
    // Stores the value, then tells the subscribers (who then read the new value).
    void SetSpeed(int value);
    // 0 sound off, 1 effects only, 2 effects and music.
    static int sound();

    template <class Owner>
    void AddSpeedListener(Owner* owner, void (Owner::*method)(GameplaySetting*, int))
    {
        onSpeedUpdated.Add(owner, method);
    }
    template <class Owner>
    void RemoveSpeedListener(Owner* owner, void (Owner::*method)(GameplaySetting*, int))
    {
        onSpeedUpdated.Remove(owner, method);
    }

    static constexpr int SPEED_COUNT = 3;

private:
    platform::Event<GameplaySetting*, int> onSpeedUpdated;
    static constexpr const char* SPEED_KEY = "gameplay.speed";
};

// Frame rate and quality preset, set when its scene is created.
class QualityConfigure final : public platform::Component
{
    PLATFORM_COMPONENT(QualityConfigure)
public:
    int32_t targetFrameRate = 30;
    int32_t qualityLevel = 6;

protected:
    void Awake() override;
};

// Sizes the interface cameras for the screen when its scene is created, and again whenever the screen changes size
// (the window was resized), so the interface reflows instead of being cropped.
class PlatformUIConfigure final : public platform::Component
{
    PLATFORM_COMPONENT(PlatformUIConfigure)
public:
    std::vector<platform::Ref<platform::Camera>> cameras;
    int32_t minHeight = 320;
    int32_t maxHeight = 384;
    int32_t maxWidth = 1136;

    // The orthographic size for a screen of w x h pixels.
    float SizeFor(float w, float h) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Configure(int width, int height);
};

// Logs how long named steps of a scene's set-up take, when enabled.
class LogTimer final : public platform::Component
{
    PLATFORM_COMPONENT(LogTimer)
public:
    static inline platform::ContextSlot<bool> enable;

    static void Init(const platform::Component* component);
    static void Log(const platform::Component* component, const std::string& tag, bool reinit);

protected:
    void Awake() override;

private:
    struct Mark
    {
        platform::Ref<const platform::Component> component;
        float time;
    };
    Mark* Find(const platform::Component* component);
    std::vector<Mark> elements;
    static inline platform::ContextSlot<platform::Ref<LogTimer>> timer;
};

} // namespace foundation
