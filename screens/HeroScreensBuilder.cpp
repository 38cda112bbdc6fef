// The hero sheet and its creature dialog, the promotion, the settings and the two map screens, read from their layouts
// beside the command bar, and the pieces only they use.

#include <algorithm>
#include <array>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Renderers.h"
#include "screens/ScreensBuilder.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UILabelsBar.h"
#include "ui/UILayer.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UISlider.h"
#include "ui/UISubLayerController.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"

namespace screens {

using L = ScreensLayout;
using platform::Node;
using platform::Vector3;

ui::UIPageIndicator* ScreensBuilder::PageDots(Node* parent, Vector3 at, int count)
{
    Node* dots = MakeNode("Pages", parent, at);
    auto* pages = dots->AddComponent<ui::UIPageIndicator>();
    for (int i = 0; i < count; ++i) {
        Node* dot = MakeNode("Dot", dots, Vector3(0.0f));
        auto* indicator = dot->AddComponent<ui::UIIndicator>();
        indicator->states = {Picture("dots/normal", dot, Vector3(0.0f)),
                             Picture("dots/selected", dot, Vector3(0.0f, 0.0f, -L::kStep))};
        pages->elements.emplace_back(Finish(indicator));
    }
    pages->elementOffset = Vector3(32.0f, 0.0f, 0.0f);
    return Finish(pages);
}

interfaces::HeroScreen* ScreensBuilder::MakeHeroScreen()
{
    auto* s = ReadScreen(Declared<interfaces::HeroScreen>("HeroScreen"));
    if (interfaces::HeroInfoDialog* dialog = s->infoDialog.get())
        dialog->Hide();
    s->creatureDialog = MakeCreatureDialog();
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

// The sheets stand in the area left of the bar, whose centre stays still from 4:3 to 21:9; the layouts place them.
template <class T> static T* Woken(T* s)
{
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

interfaces::CreatureDialog* ScreensBuilder::MakeCreatureDialog()
{
    return Woken(ReadScreen(Declared<interfaces::CreatureDialog>("CreatureDialog")));
}

interfaces::PromotionScreen* ScreensBuilder::MakePromotionScreen()
{
    return Woken(ReadScreen(Declared<interfaces::PromotionScreen>("PromotionScreen")));
}

interfaces::SettingsScreen* ScreensBuilder::MakeSettingsScreen()
{
    return Woken(ReadScreen(Declared<interfaces::SettingsScreen>("SettingsScreen")));
}

interfaces::WorldMapScreen* ScreensBuilder::MakeWorldMapScreen()
{
    return Woken(ReadScreen(Declared<interfaces::WorldMapScreen>("WorldMapScreen")));
}

interfaces::ArtifactMapScreen* ScreensBuilder::MakeArtifactMapScreen()
{
    return Woken(ReadScreen(Declared<interfaces::ArtifactMapScreen>("ArtifactMapScreen")));
}

void ScreensBuilder::MakeHeroScreens(interfaces::HUD* hud)
{
    interfaces::ControlBar* bar = hud ? hud->controlBar.get() : nullptr;
    interfaces::HeroScreen* hero = MakeHeroScreen();
    interfaces::PromotionScreen* promotion = MakePromotionScreen();
    interfaces::SettingsScreen* settings = MakeSettingsScreen();
    interfaces::WorldMapScreen* worldMap = MakeWorldMapScreen();
    interfaces::ArtifactMapScreen* artifactMap = MakeArtifactMapScreen();
    // Each beside the bar; the creature dialog over the sheet.
    auto state = [&](ui::UIController* screen, std::vector<ui::UIController*> list) {
        if (bar)
            list.insert(list.begin(), bar);
        list.push_back(screen);
        AddState(screen->node()->name(), list);
    };
    state(hero, {});
    state(hero->creatureDialog.get(), {hero});
    state(promotion, {});
    state(settings, {});
    state(worldMap, {});
    state(artifactMap, {});
    if (!hud)
        return;
    hud->heroScreen = hero;
    hud->promotionScreen = promotion;
    hud->settingsScreen = settings;
    hud->worldMapScreen = worldMap;
    hud->artifactMapScreen = artifactMap;
    // The HUD woke before these existed; the full screens it registers at its start.
    hud->RegisterModalScreen(promotion);
}

} // namespace screens
