/*
 * Shows an icon by pointing the mesh at its sprite's area in the skin, after reducing the icon
 * name to a sprite name.
 */
#include "screens/interfaces/ScreenIcons.h"

#include "foundation/MeshEditor.h"
#include "platform/Log.h"

namespace screens {

std::string SkinIcon::SpriteOf(std::string_view icon)
{
    constexpr std::string_view kPrefix = "textures/";
    // Only a leading prefix is cut: "textures/sword" becomes "sword", while "sword" stays as it
    // is.
    if (icon.substr(0, kPrefix.size()) == kPrefix)
        icon.remove_prefix(kPrefix.size());
    return std::string(icon);
}

void SkinIcon::Set(const std::string& icon)
{
    sprite = SpriteOf(icon);
    const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
    // An unknown icon leaves the previous picture on the mesh, although the sprite name has
    // already changed.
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

} // namespace screens
