#pragma once

// One creature picture out of a set indexed by creature kind (the start screen indexes it by playable character).
// A picture's node is active only while the preview is shown and the picture is the selected one. While its slot is
// dragged (the squad slot look moves it) the picture can be moved away; a faded copy stays behind until it is put
// back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "ui/UIElement.h"
#include "ui/UIUnitSlotButtonView.h"

namespace ui {

class UICreaturePreview : public UIElement, public UIUnitSlotButtonView::Preview
{
    PLATFORM_COMPONENT(UICreaturePreview)
public:
    struct PreviewElement
    {
        // Kept for the editor.
        std::string name;
        // Its activity is the picture's visibility.
        platform::Ref<platform::Node> pictureNode;
        // The picture node itself.
        platform::Ref<platform::Node> fadeTransform;
        // The picture node's first child: the part that moves.
        platform::Ref<platform::Node> viewTransform;
        // The picture node's own renderer: the faded copy left in place.
        platform::Ref<platform::Renderer> fadeRenderer;
    };

    std::vector<PreviewElement> elements;

    // Own layer; the selected picture's node active only when shown.
    void SetShow(bool value) override;
    // The pictures are authored meshes, never cleared.
    void ClearMesh() override {}
    // -1 shows none.
    void SetElement(int32_t index) override;
    int32_t selectedElement() const { return selected; }
    // The selected picture to a world point; the faded copy shows while it is away. An index outside elements (a
    // kind without a picture, or none) does nothing.
    void Move(Vector3 point) override;
    // The selected picture back in place.
    void Reset() override;

private:
    void SetPictures(bool shown);
    PreviewElement* selectedPreview();
    static void UpdateFade(PreviewElement& element);

    int32_t selected = 0;
};

} // namespace ui
