#pragma once

// Item icons on the screens: scrolls and artifacts name their icon as a texture path ("textures/scrolls/Heal"),
// and the interface skin holds the picture under the path without "textures/" ("scrolls/Heal"). An icon view
// whose node carries a SkinIcon shows that sprite of the skin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/MagicScroll.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/UIButton.h"
#include "ui/UISkin.h"
#include "ui/UIView.h"

namespace interfaces {

class SkinIcon : public platform::Component
{
    PLATFORM_COMPONENT(SkinIcon)
public:
    // May be empty: the sprite name is still kept.
    std::shared_ptr<const ui::UISkin> skin;
    // The sprite last asked for.
    std::string sprite;

    // Puts the sprite's part of the skin on the node's plane; a sprite the skin lacks keeps the last picture.
    void Set(const std::string& icon);

    static std::string SpriteOf(std::string_view icon);
};

// Nothing for an empty reference or a view without a SkinIcon.
void SetIcon(const platform::Ref<ui::UIView>& view, const std::string& icon);

// The texture and rectangle an icon name stands for: the interface skin's sprite of that name's last two parts
// (the path without "textures/"), else the whole texture of that name.
struct IconPicture
{
    std::shared_ptr<platform::Texture> texture;
    platform::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};
IconPicture FindIcon(const std::string& icon);
// The view's texture and rectangle; nothing for an empty view.
void SetIcon(ui::UIView* view, const IconPicture& icon);

// The scroll buttons show the packs of the page (name, count, icon, highlight); a button past the list is disabled.
void ShowScrollsPage(const std::vector<platform::Ref<ui::UIButton>>& buttons,
                     const std::vector<gamedata::MagicScroll::Pack>& scrolls, int32_t page);

} // namespace interfaces
