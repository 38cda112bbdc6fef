#pragma once

// Interface sounds: the elements do not play them. One binder per scene lists which screens, info views, tabs,
// buttons, draggable panels and sliders make which sound, and on creation subscribes a handler to each listed
// element's event. A handler reads its clip from its record when the event fires; nothing is ever unsubscribed.

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace foundation {
class SoundManager;
}

namespace ui {

class UIScreen;
class UIInfoView;
class UITabButton;
class UIButton;
class UIDraggablePanel;
class UISlider;

class UISoundManager : public platform::Component
{
    PLATFORM_COMPONENT(UISoundManager)
public:
    using Clip = std::shared_ptr<platform::AudioClip>;

    // name is only a label for whoever authors the lists.
    struct ScreensMap
    {
        std::string name;
        std::vector<platform::Ref<UIScreen>> screens;
        Clip appearClip;
        Clip disappearClip;
    };
    struct ViewsMap
    {
        std::string name;
        std::vector<platform::Ref<UIInfoView>> views;
        Clip appearClip;
        Clip disappearClip;
    };
    struct TabsMap
    {
        std::string name;
        std::vector<platform::Ref<UITabButton>> tabs;
        Clip clickClip;
    };
    struct ButtonsMap
    {
        std::string name;
        std::vector<platform::Ref<UIButton>> buttons;
        Clip focusClip;
    };
    struct PanelsMap
    {
        std::string name;
        std::vector<platform::Ref<UIDraggablePanel>> panels;
        Clip focusClip;
    };
    struct SlidersMap
    {
        std::string name;
        std::vector<platform::Ref<UISlider>> sliders;
        Clip clickClip;
    };

    // Handlers keep pointers to these records: fill them before the node is created, and do not resize them after.
    std::vector<ButtonsMap> buttonsMaps;
    std::vector<TabsMap> tabsMaps;
    std::vector<ScreensMap> screensMaps;
    std::vector<ViewsMap> viewsMaps;
    std::vector<PanelsMap> panelsMaps;
    std::vector<SlidersMap> slidersMaps;

    // An authoring aid, never run by the game: each button map keeps every button once, at its first place.
    void RemoveDuplicates();

protected:
    void Awake() override;

private:
    void Play(const Clip& clip, bool singleInstance);

    platform::Ref<foundation::SoundManager> soundManager;
};

} // namespace ui
