#pragma once

// Builds the screens in the interface skin: the pieces they are made of (pictures, labels, captioned and icon
// buttons, parameter rows, unit slots) and each screen wired as its scene holds it, laid out by ScreensLayout. Every
// screen is made hidden, listed in a state of its own name under the interface root's states controller, and found
// through the returned pointers; scenes add the states that show several together.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/TownScreen.h"
#include "platform/Font.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "screens/ScreensLayout.h"
#include "ui/UIButton.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIManager.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UISkin.h"
#include "ui/UIStatesController.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "ui/UIUnitSlotView.h"
#include "ui/UIView.h"

namespace screens {

class ScreensBuilder
{
public:
    using Vector2 = platform::Vector2;
    using Vector3 = platform::Vector3;
    using Color = platform::Color;
    using Node = platform::Node;

    // Loads the skin and the font; a missing one is logged and its pieces are drawn blank.
    ScreensBuilder();

    // The interface root under a new interface camera, with its states controller, and the main camera the
    // screens' backdrops copy, when there is none yet.
    ui::UIManager* MakeInterface();
    ui::UIStatesController* states() const { return statesController; }
    Node* root() const { return rootNode; }

    // A state listing the given screens (the interface root's controllers are added as needed).
    void AddState(const std::string& name, const std::vector<ui::UIController*>& screens);

    LoadingScreen* MakeLoadingScreen(const std::string& name = "LoadingScreen");
    FinalScreen* MakeFinalScreen();
    MessageDialog* MakeMessageDialog(const std::string& name, float depth = ScreensLayout::kModalDepth);
    ConfirmDialog* MakeConfirmDialog(const std::string& name, float depth = ScreensLayout::kModalDepth);
    ControlBar* MakeControlBar();
    // The HUD with its bar and its dialogs: every state that shows a dialog shows the bar beside it.
    HUD* MakeHud();
    // The passive state, the command bar with its spell picker, surrender question, squad bubble and tutorial
    // message, and the statistics.
    PlayerBattleScreen* MakeBattleScreens();
    StatisticsScreen* MakeStatisticsScreen();
    // The building and finds screens, each in a state beside the command bar; the HUD's references to them set.
    void MakeBuildingScreens(HUD* hud);
    TownScreen* MakeTownScreen();
    CastleScreen* MakeCastleScreen();
    RecruitScreen* MakeRecruitScreen();
    QuestScreen* MakeQuestScreen();
    RewardScreen* MakeRewardScreen();
    TreasureScreen* MakeTreasureScreen();
    PointerScreen* MakePointerScreen();
    // The hero sheet with its creature dialog, the promotion, the settings and the two maps, each in a state beside
    // the HUD's bar (the creature dialog over the sheet too), and referenced by the HUD.
    void MakeHeroScreens(HUD* hud);
    HeroScreen* MakeHeroScreen();
    CreatureDialog* MakeCreatureDialog();
    PromotionScreen* MakePromotionScreen();
    SettingsScreen* MakeSettingsScreen();
    WorldMapScreen* MakeWorldMapScreen();
    ArtifactMapScreen* MakeArtifactMapScreen();

    // Pieces are made inactive, filled, then activated: under a screen still being built they wake with it.
    static Node* MakeNode(const std::string& name, Node* parent, Vector3 at);
    template <class T> static T* Finish(T* component)
    {
        component->node()->SetActive(true);
        return component;
    }

    // The pieces.
    ui::UIView* Picture(const std::string& sprite, Node* parent, Vector3 at, Vector2 size = Vector2(0.0f));
    // A picture of a whole texture from assets/pictures or elsewhere.
    ui::UIView* TexturePicture(const std::string& texture, Node* parent, Vector3 at, Vector2 size);
    // The shade a modal screen lays over everything behind it: 35 % black past every edge of the widest screen.
    ui::UIView* Shade(Node* parent, Vector3 at = Vector3(0.0f));
    ui::UIText* Label(Node* parent, Vector3 at, float height, Color color,
                      platform::TextAnchor anchor = platform::TextAnchor::MiddleCenter, float wrapWidth = 0.0f);
    ui::UIButton* TextButton(Node* parent, const std::string& name, Vector3 at, Vector2 size = Vector2(0.0f));
    // A square button with the four looks (the Selected one too) and an icon over it.
    ui::UIButton* IconButton(Node* parent, const std::string& name, Vector3 at, Vector2 size, const std::string& icon);
    ui::UIParamField* Param(Node* parent, const std::string& name, Vector3 at, float titleX, float valueX,
                            float height);
    ui::UIUnitSlotView* UnitSlot(Node* parent, Vector3 at);
    // A unit slot whose amount is a word ("a pack"): the word is the slot's caption, under its frame, where a word
    // wider than the frame's face still clears the next slot's.
    ui::UIUnitSlotView* WordSlot(Node* parent, Vector3 at, Vector2 size);
    // An empty element that passes its show and hide on to its children.
    ui::UIContainer* Group(Node* parent, const std::string& name, Vector3 at);
    // A price button: the gold coin left of the price, a grey look while the player cannot pay.
    ui::UIButton* PurchaseButton(Node* parent, const std::string& name, Vector3 at);
    ui::UITabButton* TabButton(Node* parent, const std::string& name, Vector3 at, Vector2 size);

private:
    template <class T> T* MakeScreen(const std::string& name, float depth, Vector2 size, bool clear = false);
    std::shared_ptr<platform::Material> MaterialOf(const std::string& texture);
    ui::UICreaturePreview* CreaturePreview(Node* parent, Vector3 at, Vector2 size);
    void Hide(ui::UIController* screen);
    // A squad slot of a drag panel whose picture follows the drag.
    ui::UIDraggableSlot* SquadSlot(Node* parent, Vector3 at);

    // The hero screens' pieces.
    enum class SlotLook
    {
        Unit,
        Inventory,
        Item
    };
    template <class T> T* MakeHeroLayer(const std::string& name, float depth);
    // The two map sheets: a picture of the map under a title, closed by its button.
    template <class T> T* MakeMapSheet(const std::string& name);
    Node* SheetPanel(Node* screen, Vector2 size, bool shade);
    ui::UIText* SheetHeader(Node* sheet, float y, float width);
    ui::UIButton* SheetClose(Node* sheet, Vector2 at);
    ui::UIPageIndicator* PageDots(Node* parent, Vector3 at, int count);
    ui::UIDraggableSlot* DragSlot(Node* parent, Vector3 at, Vector2 size, SlotLook look, const std::string& background);
    ui::UIDraggablePanel* DragPanel(Node* parent, const std::string& name, Vector2 at, Vector2 size, Vector2 area,
                                    Vector2 areaCentre);

    std::shared_ptr<const ui::UISkin> skin;
    std::shared_ptr<const platform::Font> font;
    std::map<std::string, std::shared_ptr<platform::Material>> materials;
    std::shared_ptr<platform::Material> shadeMaterial;
    Node* rootNode = nullptr;
    ui::UIManager* manager = nullptr;
    ui::UIStatesController* statesController = nullptr;
};

} // namespace screens
