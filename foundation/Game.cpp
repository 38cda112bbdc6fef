/*
 * Gathers start-up, player settings, scene loading, display set-up and timing logs. Settings live
 * in the store, so the getters read it at each call and hold no copy. Sound also has a live side,
 * the listener's volume, which SetSound changes together with the flag and the two init methods
 * restore from it. The static LogTimer calls work through the instance that woke last and do
 * nothing without one.
 */
#include "foundation/Game.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

namespace foundation {

using platform::Settings;

void Boot::Start()
{
    // Stored before the load, so the new scene already finds this value.
    Game::SetDebugMode(debugMode);
    LoadScene(sceneName);
}

void Boot::LoadScene(const std::string& name)
{
    platform::SceneManager::LoadScene(name);
}

bool Game::debugMode()
{
    return Settings().HasKey(DEBUG_KEY) && Settings().GetInt(DEBUG_KEY, 0) > 0;
}

void Game::SetDebugMode(bool on)
{
    Settings().SetInt(DEBUG_KEY, on ? 1 : 0);
}

bool Game::sound()
{
    // Sound counts as on until a choice is stored.
    return Settings().GetInt(SOUND_KEY, 1) > 0;
}

void Game::SetSound(bool on)
{
    platform::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    Settings().SetInt(SOUND_KEY, on ? 1 : 0);
}

float Game::time()
{
    return Settings().GetFloat(TIME_KEY, 0.0f);
}

void Game::SetTime(float value)
{
    Settings().SetFloat(TIME_KEY, value);
}

bool Game::InitSound()
{
    const bool on = Settings().GetInt(SOUND_KEY, 1) > 0;
    platform::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    return on;
}

void Game::InitAudioListaner()
{
    platform::AudioListener::SetVolume(sound() ? 1.0f : 0.0f);
}

void Game::SetPause(bool paused)
{
    // Resuming sets the scale to 1, whatever it was before the pause.
    platform::Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

std::shared_ptr<platform::AsyncOperation> Game::LoadScene(const std::string& name)
{
    return platform::SceneManager::LoadSceneAsync(name);
}

std::shared_ptr<platform::AsyncOperation> Game::LoadScene(int index)
{
    return platform::SceneManager::LoadSceneAsync(index);
}

std::shared_ptr<platform::AsyncOperation> Game::Restart()
{
    return platform::SceneManager::LoadSceneAsync(platform::SceneManager::activeSceneName());
}

void Game::ResetData()
{
    // Empties the whole store, sound and debug flags included; the listener keeps its current
    // volume until it is set again.
    Settings().DeleteAll();
}

// With three speeds, a stored 7 reads as 2 and a stored -1 as 0.
int GameplaySetting::speed()
{
    // A stored value from an older or damaged store must still index the three-entry speed tables.
    return std::clamp(Settings().GetInt(SPEED_KEY, 0), 0, SPEED_COUNT - 1);
}

void GameplaySetting::SetSpeedValue(int value)
{
    Settings().SetInt(SPEED_KEY, value);
}

void GameplaySetting::SetSpeed(int value)
{
    // Stored before the event, so a subscriber that calls speed() reads the new setting.
    // SetSpeedValue alone stores without telling anyone.
    SetSpeedValue(value);
    if (onSpeedUpdated.HasSubscribers())
        onSpeedUpdated.Raise(this, value);
}

// Returns 0 when sound is off, whatever the music flag says, 1 for sound without music and 2 for
// both.
int GameplaySetting::sound()
{
    if (!Game::sound())
        return 0;
    return Settings().GetInt("game.music.enable", 1) > 0 ? 2 : 1;
}

void QualityConfigure::Awake()
{
    platform::Application::SetTargetFrameRate(targetFrameRate);
    platform::Application::SetQualityLevel(qualityLevel, true);
}

// A view wider than maxWidth is scaled down in proportion: with maxWidth 1000, 2000 by 1200
// becomes a height of 600. An orthographic size is half the height, so this gives 300 before the
// clamp.
float PlatformUIConfigure::SizeFor(float w, float h) const
{
    // In float on purpose: h = 0 gives maxWidth / inf = 0, which clamps to minHeight.
    if (w > static_cast<float>(maxWidth))
        h = static_cast<float>(maxWidth) / (w / h);
    return std::clamp(h * 0.5f, static_cast<float>(minHeight), static_cast<float>(maxHeight));
}

void PlatformUIConfigure::Awake()
{
    // Applied once by hand, because the event reports only later changes.
    Configure(platform::Screen::width(), platform::Screen::height());
    platform::Screen::onSizeChanged().Add(this, &PlatformUIConfigure::Configure);
}

void PlatformUIConfigure::OnDestroy()
{
    platform::Screen::onSizeChanged().Remove(this, &PlatformUIConfigure::Configure);
}

void PlatformUIConfigure::Configure(int width, int height)
{
    const float size = SizeFor(static_cast<float>(width), static_cast<float>(height));
    for (auto& camera : cameras)
        if (camera)
            camera->orthographicSize = size;
}

void LogTimer::Awake()
{
    *timer = this;
}

LogTimer::Mark* LogTimer::Find(const platform::Component* component)
{
    for (Mark& m : elements)
        if (m.component.get() == component)
            return &m;
    return nullptr;
}

void LogTimer::Init(const platform::Component* component)
{
    LogTimer* t = timer->get();
    if (!*enable || !t || !component)
        return;
    const float now = platform::Time::realtimeSinceStartup();
    // A second Init for the same component restarts its mark, so it has at most one entry.
    if (Mark* m = t->Find(component))
        m->time = now;
    else
        t->elements.push_back(Mark{component, now});
}

void LogTimer::Log(const platform::Component* component, const std::string& tag, bool reinit)
{
    LogTimer* t = timer->get();
    if (!*enable || !t || !component)
        return;
    Mark* m = t->Find(component);
    // Without an earlier Init there is no start time to measure from.
    if (!m)
        return;
    const float now = platform::Time::realtimeSinceStartup();
    platform::Log(tag + " : " + platform::FormatFloat(now - m->time));
    // With a mark at 10 s, a log at 12.5 s prints 2.5; a further one at 13 s prints 0.5 after a
    // reinit, otherwise 3.
    if (reinit)
        m->time = now;
}

} // namespace foundation
