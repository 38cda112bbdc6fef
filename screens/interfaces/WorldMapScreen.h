#pragma once

// The whole-world map and the treasure map: full screens of the world HUD opened from the command bar, closed by
// their close button or the back key.

#include <functional>

#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class WorldMapScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(WorldMapScreen)
public:
    platform::Ref<ui::UIButton> closeButton;
    // One render of the mini map into its picture, so the picture is current as of each opening. Set by the world
    // scene, which owns the mini map.
    platform::NotCloned<std::function<void()>> renderMiniMap;

    // Renders the mini map, then shows the screen.
    void Show() override;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
};

class ArtifactMapScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(ArtifactMapScreen)
public:
    platform::Ref<ui::UIButton> closeButton;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
};

} // namespace screens
