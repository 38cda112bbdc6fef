/*
 * Turns icon names into pictures on views. A name is first reduced to a sprite name and sought in
 * a skin. SkinIcon then only moves the UVs of its own node, while FindIcon returns a texture with
 * its UVs and falls back to loading the icon as a texture of its own. ShowScrollsPage uses the
 * second way to fill a page of scroll buttons.
 */
#include "interfaces/ScreenIcons.h"

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "ui/UIScrollButtonView.h"

namespace interfaces {

std::string SkinIcon::SpriteOf(std::string_view icon)
{
    // "textures/sword" becomes "sword"; a name without the prefix, or shorter than it, comes back
    // unchanged.
    constexpr std::string_view kPrefix = "textures/";
    if (icon.substr(0, kPrefix.size()) == kPrefix)
        icon.remove_prefix(kPrefix.size());
    return std::string(icon);
}

void SkinIcon::Set(const std::string& icon)
{
    sprite = SpriteOf(icon);
    const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
    // The old UVs stay when the sprite is not found, though sprite already holds the new name.
    // Only a missing sprite is logged, not a missing skin.
    if (!s) {
        if (skin)
            platform::Log("Screens: the skin has no icon " + sprite);
        return;
    }
    if (auto* editor = node()->GetComponent<foundation::MeshEditor>())
        editor->SetUV(s->uv);
}

void SetIcon(const platform::Ref<ui::UIView>& view, const std::string& icon)
{
    if (ui::UIView* v = view.get())
        if (SkinIcon* skinIcon = v->node()->GetComponent<SkinIcon>())
            skinIcon->Set(icon);
}

IconPicture FindIcon(const std::string& icon)
{
    IconPicture picture;
    if (icon.empty())
        return picture;
    // Loaded on first use and shared by later calls. A failed load leaves an empty skin here, so
    // it is not tried again and icons load as separate textures.
    static std::shared_ptr<const ui::UISkin> skin;
    if (!skin)
        if (const platform::LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
            skin = std::make_shared<const ui::UISkin>();
    const std::string name = SkinIcon::SpriteOf(icon);
    if (const ui::UISkinSprite* s = skin ? skin->Find(name) : nullptr) {
        picture.texture = platform::Resources::LoadTexture(s->texture);
        picture.uv = s->uv;
        return picture;
    }
    picture.texture = platform::Resources::LoadTexture(icon);
    return picture;
}

void SetIcon(ui::UIView* view, const IconPicture& icon)
{
    if (!view)
        return;
    // Texture and UVs go together: a sprite's UVs are meant for the skin's texture.
    view->SetTexture(icon.texture);
    if (auto* editor = view->node()->GetComponent<foundation::MeshEditor>())
        editor->SetUV(icon.uv);
}

void ShowScrollsPage(const std::vector<platform::Ref<ui::UIButton>>& buttons,
                     const std::vector<gamedata::MagicScroll::Pack>& scrolls, int32_t page)
{
    const auto perPage = static_cast<int32_t>(buttons.size());
    for (int32_t b = 0; b < perPage; ++b) {
        ui::UIButton* button = buttons[static_cast<size_t>(b)].get();
        if (!button)
            continue;
        // With 6 buttons, button 2 on page 1 shows scroll 2 + 1 * 6 = 8. Buttons past the end of
        // the list, or whose entry has no scroll, are disabled.
        const size_t i = static_cast<size_t>(b + page * perPage);
        const bool shown = i < scrolls.size() && scrolls[i].magicScroll;
        if (shown && button->view) {
            const gamedata::MagicScroll& scroll = *scrolls[i].magicScroll;
            const IconPicture icon = FindIcon(scroll.icon);
            button->view->SetParams(Text(scroll.tag()), scrolls[i].count, icon.texture);
            button->view->SetParams(scroll.highlight);
            // SetParams took the texture alone, so the icon is set again here with its UVs.
            if (auto* look = dynamic_cast<ui::UIScrollButtonView*>(button->view.get()))
                SetIcon(look->iconView.get(), icon);
        }
        button->SetDisable(!shown);
    }
}

} // namespace interfaces
