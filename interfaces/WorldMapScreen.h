#pragma once

// The whole-world map and the treasure map: full screens of the world HUD opened from the command bar, closed by
// their close button or the back key. Each shows a picture the world scene films (the world mini map, the treasure
// map cut by the pieces found); the screens only frame it.

#include <functional>
#include <memory>

#include "platform/Render.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace interfaces {

class WorldMapScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(WorldMapScreen)
public:
    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIText> headerText;
    // The picture of the world; its material is the mini map's.
    platform::Ref<ui::UIView> mapView;

    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("headerText", headerText);
        v("mapView", mapView);
    }

    // One render of the mini map into its picture, so the picture is current as of each opening. Set by the world
    // scene, which owns the mini map.
    platform::NotCloned<std::function<void()>> renderMiniMap;

    // Renders the mini map, then shows the screen.
    void Show() override;
    // The material the picture is drawn with (the mini map's, which samples its render texture).
    void SetMapMaterial(std::shared_ptr<platform::Material> material);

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
    platform::Ref<ui::UIText> headerText;
    // The treasure map's picture; its material masks the pieces not yet found.
    platform::Ref<ui::UIView> mapView;

    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("headerText", headerText);
        v("mapView", mapView);
    }

    void SetMapMaterial(std::shared_ptr<platform::Material> material);

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
};

} // namespace interfaces
