#pragma once

// The spell picker of the player's turn: a page of scroll buttons over the scrolls the hero carries. A pick runs
// the selection callback and leaves the picker up; the commander closes it. The page opened last is kept.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gamedata/MagicScroll.h"
#include "ui/UIButton.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

class MagicScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(MagicScreen)
public:
    using ClosedCallback = std::function<void(MagicScreen*)>;
    using SelectedCallback = std::function<void(MagicScreen*, std::shared_ptr<const gamedata::MagicScroll>)>;

    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIButton> closeButton;
    std::vector<platform::Ref<ui::UIButton>> scrollsButtons;
    platform::Ref<ui::UIButton> leftButton;
    platform::Ref<ui::UIButton> rightButton;
    platform::Ref<ui::UIPageIndicator> pageIndicator;

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("closeButton", closeButton);
        v("scrollsButtons", scrollsButtons);
        v("leftButton", leftButton);
        v("rightButton", rightButton);
        v("pageIndicator", pageIndicator);
    }

    void Show(std::vector<gamedata::MagicScroll::Pack> scrolls, SelectedCallback selectedCallback,
              ClosedCallback closedCallback);
    // Clamped to the pages there are.
    void SelectedScrollsPage(int32_t page);
    int32_t selectedPage() const { return selected; }
    int32_t pagesCount() const { return pages; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*);
    void OnLeft(ui::UIButton*) { SelectedScrollsPage(selected - 1); }
    void OnRight(ui::UIButton*) { SelectedScrollsPage(selected + 1); }
    void OnScroll(ui::UIButton* button);

    std::vector<gamedata::MagicScroll::Pack> scrolls;
    platform::NotCloned<SelectedCallback> selectedCallback;
    platform::NotCloned<ClosedCallback> closedCallback;
    int32_t selected = 0;
    int32_t pages = 1;
};

} // namespace interfaces
