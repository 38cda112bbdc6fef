/*
 * Wires the close buttons of the two map screens and redraws the world map's picture at each
 * opening.
 */
#include "screens/interfaces/WorldMapScreen.h"

namespace screens {

void WorldMapScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &WorldMapScreen::OnClose);
}

void WorldMapScreen::Show()
{
    // Without a renderer the screen still opens, with its picture unchanged.
    if (const std::function<void()>& render = renderMiniMap)
        render();
    UIScreen::Show();
}

void ArtifactMapScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &ArtifactMapScreen::OnClose);
}

} // namespace screens
