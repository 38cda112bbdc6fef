#pragma once

// A scene that shows every screen built so far, one page at a time, over the menu's backdrop: the loading and final
// screens, the dialogs, the world HUD with its bar, and the battle screens, each filled with sample contents. The
// arrows at the top left turn the pages. It is where the screens' layouts are looked at in both languages.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Component.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace platform {
class Scene;
}

namespace content {

class ScreensGallery : public platform::Component
{
    PLATFORM_COMPONENT(ScreensGallery)
public:
    struct Page
    {
        std::string name;
        std::function<void()> show;
    };

    std::vector<Page> pages;
    platform::Ref<ui::UIButton> previousButton;
    platform::Ref<ui::UIButton> nextButton;
    platform::Ref<ui::UIText> pageLabel;
    platform::Ref<interfaces::HUD> hud;
    platform::Ref<interfaces::PlayerBattleScreen> command;
    platform::Ref<interfaces::FinalScreen> final;

    // Wraps around at both ends.
    void ShowPage(int32_t index);
    int32_t page() const { return current; }

    // The scene's one build step.
    static void Build(platform::Scene& scene);
    static ScreensGallery* Find();
    // The town, castle, recruit, quest, reward, treasure and signpost pages, over sample buildings and a sample
    // hero made here.
    static void AddBuildingPages(std::vector<Page>& pages, interfaces::HUD* hud);

protected:
    void Start() override;

private:
    void OnPrevious(ui::UIButton*) { ShowPage(current - 1); }
    void OnNext(ui::UIButton*) { ShowPage(current + 1); }

    int32_t current = 0;
};

} // namespace content
