#pragma once

// The one music and sound-effect service of the game, made from the authored resource "SoundManager" when first
// needed and kept across scene loads, so music can cross-fade from one scene into the next. Themes start their music
// and ambience, fade the mixer to their snapshot and stop the old sources one fade later.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"

namespace foundation {

class SoundManager final : public platform::Component
{
    PLATFORM_COMPONENT(SoundManager)
public:
    enum class Stage : int32_t
    {
        None = 0,
        Menu = 1,
        World = 2,
        Battle = 3
    };

    // The value is the index into effectsClips.
    enum class SoundClip : int32_t
    {
        Battle = 0,
        Equip = 1,
        Unequip = 2,
        Replace = 3,
        Payment = 4,
        SetPath = 5,
        Report = 6,
        Shipping = 7,
        Landing = 8,
        Victory = 9,
        Defeat = 10,
        Notification = 11,
        Congrats = 12,
        Quest = 13,
        TimeOut = 14,
        GameOver = 15,
        TheEnd = 16
    };
    static constexpr int32_t SOUND_CLIP_COUNT = 17;

    // The engine's mixer is global; these are the groups it gets when the service is created.
    std::vector<std::string> audioMixer;
    platform::AudioMixerSnapshot menuSnapshot;
    platform::AudioMixerSnapshot forestSnapshot;
    platform::AudioMixerSnapshot seaSnapshot;
    platform::AudioMixerSnapshot battleSnapshot;
    platform::AudioMixerSnapshot statisticsSnapshot;
    platform::AudioMixerSnapshot finalSnapshot;
    platform::Ref<platform::AudioSource> battleSource;
    platform::Ref<platform::AudioSource> menuSource;
    platform::Ref<platform::AudioSource> worldSource;
    platform::Ref<platform::AudioSource> forestSource;
    platform::Ref<platform::AudioSource> seaSource;
    // Used in turn; the oldest effect is cut off when more overlap than there are sources.
    std::vector<platform::Ref<platform::AudioSource>> effectsSources;
    std::vector<std::shared_ptr<platform::AudioClip>> effectsClips;

    static constexpr const char* MUSIC_KEY = "game.music.enable";
    static constexpr float TRANSITION_DELAY = 1.0f;

    // The live service, made from the resource on first use; nullptr when there is no such resource.
    static SoundManager* Find();

    static bool enableMusic();
    // Stores the switch only.
    static void SetEnableMusicValue(bool value);
    // Stores the switch, then starts or stops the current stage's music.
    void SetEnableMusic(bool value);

    void SetMenuTheme();
    void SetSeaTheme();
    void SetForestTheme();
    void SetBattleTheme();
    // Mixer only: the stage and the sources stay.
    void SetStatisticsTheme();
    void SetFinalTheme();

    void PlaySound(SoundClip clip);
    // With singletone set, nothing plays while an effect source still plays the same clip.
    void PlaySound(const std::shared_ptr<platform::AudioClip>& clip, bool singletone);

    Stage stage() const { return stageValue; }

    PLATFORM_METHODS(platform::Component, PLATFORM_METHOD(DelayedCallback))

protected:
    void Awake() override;

private:
    void SetWorldTheme(platform::AudioSource* ambience, const platform::AudioMixerSnapshot& snapshot,
                       std::vector<platform::Ref<platform::AudioSource>> stops);
    void Fade(const platform::AudioMixerSnapshot& snapshot);
    void StopLater(std::vector<platform::Ref<platform::AudioSource>> sources);
    // One slot: a new action replaces the stored one but does not cancel calls already requested, and each call runs
    // whatever is stored when it falls due. Two themes less than a fade apart thus stop the second theme's sources
    // at the first theme's time; this is kept, as it keeps the sound state consistent.
    void DelayedAction(float delay, std::function<void()> action);
    void DelayedCallback();

    Stage stageValue = Stage::None;
    // Kept modulo the number of sources: it only ever picks the next source.
    int32_t effectsSourceIndex = 0;
    // A clone has no timed call pending for it.
    platform::NotCloned<std::function<void()>> delayedAction;
    bool reportedMissingClip = false;
    static inline platform::ContextSlot<platform::Ref<SoundManager>> managerReference;
};

} // namespace foundation
