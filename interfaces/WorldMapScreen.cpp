/*
 * Wires up the close buttons and localized headings of two map screens and puts the materials they
 * are handed on their picture views. Both go through one helper for the material; only the world
 * map redraws its picture on opening.
 */
#include "interfaces/WorldMapScreen.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Renderers.h"

namespace interfaces {

namespace {

void SetPictureMaterial(ui::UIView* view, std::shared_ptr<platform::Material> material)
{
    // A null material leaves the picture with the one it had instead of clearing it.
    if (!view || !material)
        return;
    if (auto* renderer = view->node()->GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterial(std::move(material));
}

} // namespace

void WorldMapScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &WorldMapScreen::OnClose);
    SetText(headerText, Localizator::GetTextByTag("WorldMap"));
}

void WorldMapScreen::Show()
{
    ScreenCalls::Note("WorldMapScreen::Show");
    // Runs before the base Show, so the redraw is requested before the screen opens; with no
    // function set, the screen still opens.
    if (const std::function<void()>& render = renderMiniMap)
        render();
    UIScreen::Show();
}

void WorldMapScreen::SetMapMaterial(std::shared_ptr<platform::Material> material)
{
    ScreenCalls::Note("WorldMapScreen::SetMapMaterial");
    SetPictureMaterial(mapView.get(), std::move(material));
}

void ArtifactMapScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &ArtifactMapScreen::OnClose);
    SetText(headerText, Localizator::GetTextByTag("ArtifactMap"));
}

void ArtifactMapScreen::SetMapMaterial(std::shared_ptr<platform::Material> material)
{
    ScreenCalls::Note("ArtifactMapScreen::SetMapMaterial");
    SetPictureMaterial(mapView.get(), std::move(material));
}

} // namespace interfaces
