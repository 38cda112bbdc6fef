/*
 * Shows a list of scrolls in pages as long as the row of buttons. Show stores the list and
 * callbacks, SelectedScrollsPage works out the pages and fills the buttons, and OnScroll turns a
 * pressed button back into a list index.
 */
#include "interfaces/MagicScreen.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "interfaces/ScreenIcons.h"
#include "ui/UIScrollButtonView.h"

namespace interfaces {

void MagicScreen::Start()
{
    SetText(headerText, Localizator::GetTextByTag("Magic"));
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &MagicScreen::OnClose);
    if (ui::UIButton* b = leftButton.get())
        b->onClicked.Add(this, &MagicScreen::OnLeft);
    if (ui::UIButton* b = rightButton.get())
        b->onClicked.Add(this, &MagicScreen::OnRight);
    for (const auto& b : scrollsButtons)
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &MagicScreen::OnScroll);
}

void MagicScreen::Show(std::vector<gamedata::MagicScroll::Pack> list, SelectedCallback onSelected,
                       ClosedCallback onClosedByButton)
{
    ScreenCalls::Note("MagicScreen::Show");
    scrolls = std::move(list);
    selectedCallback = std::move(onSelected);
    closedCallback = std::move(onClosedByButton);
    // Reopens at the page kept from last time; the clamp matters when the new list is shorter and
    // that page no longer exists.
    SelectedScrollsPage(selected);
    Show();
}

void MagicScreen::SelectedScrollsPage(int32_t page)
{
    const auto perPage = static_cast<int32_t>(scrollsButtons.size());
    const Pages p = Pages::Of(static_cast<int32_t>(scrolls.size()), perPage);
    pages = p.count;
    selected = p.Clamp(page);
    ShowScrollsPage(scrollsButtons, scrolls, selected);
    p.ShowControls(selected, leftButton.get(), rightButton.get(), pageIndicator.get());
}

void MagicScreen::OnClose(ui::UIButton*)
{
    // The button reports; the back key closes by the inherited rule without this callback.
    if (ClosedCallback run = static_cast<const ClosedCallback&>(closedCallback))
        run(this);
}

void MagicScreen::OnScroll(ui::UIButton* button)
{
    const auto perPage = static_cast<int32_t>(scrollsButtons.size());
    for (int32_t b = 0; b < perPage; ++b) {
        if (scrollsButtons[static_cast<size_t>(b)].get() != button)
            continue;
        // The button's place plus the scrolls on earlier pages: with 6 buttons, button 1 on page 2
        // gives 1 + 2 * 6 = 13.
        const size_t i = static_cast<size_t>(b + selected * perPage);
        // The last page may be only partly filled, so a button can point past the list. The
        // callback is copied before the run, since it may call Show and replace the stored one.
        if (i < scrolls.size())
            if (SelectedCallback run = static_cast<const SelectedCallback&>(selectedCallback))
                run(this, scrolls[i].magicScroll);
        return;
    }
}

} // namespace interfaces
