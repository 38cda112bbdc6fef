/*
 * Switches music and ambience between themes and plays short effects on a ring of sources. The
 * menu, sea, forest and battle setters record the stage, start their sources at once, ask the
 * mixer for their snapshot and hand the sources they do not use to a delayed stop, so old and new
 * sound overlap during the fade. The recorded stage tells the music switch which source to start
 * or stop later. The delayed stop passes through one stored action and a callback requested by
 * name.
 */
#include "foundation/SoundManager.h"

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace foundation {

using platform::AudioSource;
using platform::Ref;

SoundManager* SoundManager::Find()
{
    Ref<SoundManager>& cached = *managerReference;
    if (SoundManager* live = cached.get())
        return live;
    // A component already in the scene is preferred, so the resource is instantiated only when
    // this search finds nothing.
    cached = platform::FindFirst<SoundManager>();
    if (SoundManager* found = cached.get())
        return found;
    const platform::Node* resource = platform::Resources::Load("SoundManager");
    if (!resource) {
        platform::LogOnce("SoundManager: no resource \"SoundManager\"; the game stays silent");
        return nullptr;
    }
    platform::Node* instance = platform::Instantiate(resource, nullptr);
    instance->SetName("SoundManager");
    cached = instance->GetComponent<SoundManager>();
    return cached.get();
}

void SoundManager::Awake()
{
    platform::MarkPersistent(node());
    platform::AudioMixer::SetGroups(audioMixer);
}

bool SoundManager::enableMusic()
{
    return platform::Settings().GetInt(MUSIC_KEY, 1) > 0;
}

void SoundManager::SetEnableMusicValue(bool value)
{
    platform::Settings().SetInt(MUSIC_KEY, value ? 1 : 0);
}

void SoundManager::SetEnableMusic(bool value)
{
    // Must come first: enableMusic() below reads the stored setting, not the argument.
    SetEnableMusicValue(value);
    AudioSource* music = nullptr;
    switch (stageValue) {
    case Stage::Battle:
        music = battleSource.get();
        break;
    case Stage::World:
        music = worldSource.get();
        break;
    case Stage::Menu:
        music = menuSource.get();
        break;
    // Before the first theme there is no music to switch; the stored value counts when a theme
    // starts.
    case Stage::None:
        return;
    }
    if (!music)
        return;
    if (enableMusic())
        music->Play();
    else
        music->Stop();
}

void SoundManager::Fade(const platform::AudioMixerSnapshot& snapshot)
{
    snapshot.TransitionTo(TRANSITION_DELAY);
}

void SoundManager::StopLater(std::vector<Ref<AudioSource>> sources)
{
    // The closure owns the list and resolves each reference only when the delay has passed, so a
    // source gone by then is skipped.
    DelayedAction(TRANSITION_DELAY, [sources = std::move(sources)] {
        for (const auto& source : sources)
            if (AudioSource* s = source.get())
                s->Stop();
    });
}

void SoundManager::SetMenuTheme()
{
    stageValue = Stage::Menu;
    if (enableMusic())
        if (AudioSource* music = menuSource.get())
            music->Play();
    Fade(menuSnapshot);
    // The menu's own source is left out, or it would fall silent one fade after it started.
    StopLater({worldSource, battleSource, forestSource, seaSource});
}

void SoundManager::SetWorldTheme(AudioSource* ambience, const platform::AudioMixerSnapshot& snapshot,
                                 std::vector<Ref<AudioSource>> stops)
{
    // Sea and forest share this stage, so the music switch acts on the world source in both.
    stageValue = Stage::World;
    // The world music goes on without a restart when the hero moves between sea and land.
    if (enableMusic())
        if (AudioSource* music = worldSource.get(); music && !music->isPlaying())
            music->Play();
    // Ambience plays whatever the music switch says.
    if (ambience && !ambience->isPlaying())
        ambience->Play();
    Fade(snapshot);
    StopLater(std::move(stops));
}

void SoundManager::SetSeaTheme()
{
    SetWorldTheme(seaSource.get(), seaSnapshot, {menuSource, battleSource, forestSource});
}

void SoundManager::SetForestTheme()
{
    SetWorldTheme(forestSource.get(), forestSnapshot, {menuSource, battleSource, seaSource});
}

void SoundManager::SetBattleTheme()
{
    stageValue = Stage::Battle;
    if (enableMusic())
        if (AudioSource* music = battleSource.get())
            music->Play();
    Fade(battleSnapshot);
    StopLater({menuSource, worldSource, seaSource, forestSource});
}

void SoundManager::SetStatisticsTheme()
{
    Fade(statisticsSnapshot);
}

void SoundManager::SetFinalTheme()
{
    Fade(finalSnapshot);
}

void SoundManager::PlaySound(SoundClip clip)
{
    const auto index = static_cast<int32_t>(clip);
    if (index < 0 || static_cast<size_t>(index) >= effectsClips.size()) {
        // One flag covers all clips, so only the first missing index is logged.
        if (!reportedMissingClip) {
            reportedMissingClip = true;
            platform::Log("SoundManager: no effect clip " + platform::FormatInt(index));
        }
        return;
    }
    PlaySound(effectsClips[static_cast<size_t>(index)], false);
}

void SoundManager::PlaySound(const std::shared_ptr<platform::AudioClip>& clip, bool singletone)
{
    if (singletone)
        for (const auto& source : effectsSources)
            if (AudioSource* s = source.get(); s && s->isPlaying() && s->clip == clip)
                return;
    if (effectsSources.empty())
        return;
    // With three sources and index 2 this picks source 2 and stores (2 + 1) % 3 = 0 for the next
    // call. The index moves on before the null test, so a missing source loses one effect and does
    // not block the ring.
    const size_t i = static_cast<size_t>(effectsSourceIndex) % effectsSources.size();
    effectsSourceIndex = static_cast<int32_t>((i + 1) % effectsSources.size());
    AudioSource* source = effectsSources[i].get();
    if (!source)
        return;
    if (source->isPlaying())
        source->Stop();
    source->clip = clip;
    source->Play();
}

void SoundManager::DelayedAction(float delay, std::function<void()> action)
{
    delayedAction = std::move(action);
    // The string must match the method registered with PLATFORM_METHODS in the class.
    Invoke("DelayedCallback", delay);
}

void SoundManager::DelayedCallback()
{
    platform::InvokeOnce(delayedAction);
}

} // namespace foundation
