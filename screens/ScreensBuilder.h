#pragma once

// Builds the screens in the interface skin: the pieces they are made of (pictures, labels, captioned and icon
// buttons, parameter rows, unit slots), each screen read from its layout (LayoutReader), and the screens wired as
// their scene holds them. Every screen is made hidden, listed in a state of its own name under the interface root's
// states controller, and found through the returned pointers; scenes add the states that show several together.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "screens/LayoutReader.h"
#include "screens/ScreenRegistry.h"
#include "screens/ScreensLayout.h"
#include "ui/UIButton.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UILayer.h"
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
    // Builds under an interface root made elsewhere, with its own camera and states controller; the problems of the
    // layouts read under it are kept on it as on one of ours.
    void UseInterface(Node* root);
    ui::UIStatesController* states() const { return statesController; }
    Node* root() const { return rootNode; }

    // A state listing the given screens (the interface root's controllers are added as needed).
    void AddState(const std::string& name, const std::vector<ui::UIController*>& screens);

    interfaces::LoadingScreen* MakeLoadingScreen(
        const ScreenDecl<interfaces::LoadingScreen>& screen = Declared<interfaces::LoadingScreen>("LoadingScreen",
                                                                                                  "LoadingScreen"));
    interfaces::FinalScreen* MakeFinalScreen();
    interfaces::MessageDialog* MakeMessageDialog(const ScreenDecl<interfaces::MessageDialog>& screen,
                                                 float depth = ScreensLayout::kModalDepth);
    interfaces::ConfirmDialog* MakeConfirmDialog(const ScreenDecl<interfaces::ConfirmDialog>& screen,
                                                 float depth = ScreensLayout::kModalDepth);
    interfaces::ControlBar* MakeControlBar();
    // The HUD with its bar and its dialogs: every state that shows a dialog shows the bar beside it.
    interfaces::HUD* MakeHud();
    // The passive state, the command bar with its spell picker, surrender question, squad bubble and tutorial
    // message, and the statistics.
    interfaces::PlayerBattleScreen* MakeBattleScreens();
    interfaces::StatisticsScreen* MakeStatisticsScreen();
    // The building and finds screens, each in a state beside the command bar; the HUD's references to them set.
    void MakeBuildingScreens(interfaces::HUD* hud);
    interfaces::TownScreen* MakeTownScreen();
    interfaces::CastleScreen* MakeCastleScreen();
    interfaces::RecruitScreen* MakeRecruitScreen();
    interfaces::QuestScreen* MakeQuestScreen();
    interfaces::RewardScreen* MakeRewardScreen();
    interfaces::TreasureScreen* MakeTreasureScreen();
    interfaces::PointerScreen* MakePointerScreen();
    // The hero sheet with its creature dialog, the promotion, the settings and the two maps, each in a state beside
    // the HUD's bar (the creature dialog over the sheet too), and referenced by the HUD.
    void MakeHeroScreens(interfaces::HUD* hud);
    interfaces::HeroScreen* MakeHeroScreen();
    interfaces::CreatureDialog* MakeCreatureDialog();
    interfaces::PromotionScreen* MakePromotionScreen();
    interfaces::SettingsScreen* MakeSettingsScreen();
    interfaces::WorldMapScreen* MakeWorldMapScreen();
    interfaces::ArtifactMapScreen* MakeArtifactMapScreen();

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

    ui::UICreaturePreview* CreaturePreview(Node* parent, Vector3 at, Vector2 size);
    // A squad slot of a drag panel whose picture follows the drag.
    ui::UIDraggableSlot* SquadSlot(Node* parent, Vector3 at);
    ui::UIPageIndicator* PageDots(Node* parent, Vector3 at, int count);
    std::shared_ptr<platform::Material> MaterialOf(const std::string& texture);
    const std::shared_ptr<const ui::UISkin>& skinOf() const { return skin; }

    // A screen read from its layout, as its declaration (ScreenRegistry.h) names it (LayoutReader): its frame (the
    // layout's "depth", "size", "clear" and "at", depth given here first), its nodes, and the fields its class lists
    // (S::fields). It is left inactive, for the caller to hide or show. A problem is logged and kept in problems().
    template <class S> S* ReadScreen(const ScreenDecl<S>& screen, std::optional<float> depth = std::nullopt)
    {
        return ScreenFrom<S>(ReadFrame(std::string(screen.layout)), std::string(screen.name), depth);
    }
    // The same from a layout's text, under the source's name (for a layout made on the spot).
    template <class S> S* ReadScreenText(std::string_view text, const std::string& source, const std::string& name)
    {
        return ScreenFrom<S>(ParseFrame(text, source), name, std::nullopt);
    }
    // A part read from its layout, whose root is one node, made under parent and woken once its references are
    // resolved (after beforeWaking, when given); nullptr when the layout cannot be read.
    Node* ReadPart(const std::string& layout, Node* parent, const std::function<void(Node*)>& beforeWaking = {});
    // Every problem of the layouts read so far.
    const platform::LoadResult& problems() const { return layoutProblems; }

    // A kind of piece of the caller's own, tried before the reader's: a scene drawn in a style of its own gives its
    // pieces under the names its layouts use.
    using Kind = std::function<Node*(LayoutReader&, const platform::json::Value&, Node* parent)>;
    void AddKind(std::string name, Kind kind) { kinds[std::move(name)] = std::move(kind); }
    const Kind* KindOf(std::string_view name) const
    {
        const auto it = kinds.find(name);
        return it == kinds.end() ? nullptr : &it->second;
    }

private:
    template <class T> T* MakeScreen(const std::string& name, float depth, Vector2 size, bool clear = false)
    {
        Node* n = MakeNode(name, rootNode, Vector3(0.0f, 0.0f, depth));
        auto* layer = n->AddComponent<ui::UILayer>();
        layer->size = size;
        layer->clear = clear;
        T* screen = n->AddComponent<T>();
        screen->view = layer;
        screen->rootControler = statesController;
        return screen;
    }
    struct ScreenFrame
    {
        std::string source;
        std::shared_ptr<const platform::json::Document> document;
        float depth = ScreensLayout::kModalDepth;
        Vector2 size = ScreensLayout::kFullScreen;
        bool clear = false;
        Vector2 at = Vector2(0.0f);
    };
    template <class S> S* ScreenFrom(const ScreenFrame& frame, const std::string& name, std::optional<float> depth)
    {
        S* screen = MakeScreen<S>(name, depth.value_or(frame.depth), frame.size, frame.clear);
        screen->node()->SetLocalPosition(Vector3(frame.at, depth.value_or(frame.depth)));
        ReadContent(frame, screen->node(), [screen](LayoutReader& r, const platform::json::Value& root) {
            r.Fill(root, *screen, screen->node()->name());
        });
        return screen;
    }
    ScreenFrame ReadFrame(const std::string& layout);
    ScreenFrame ParseFrame(std::string_view text, const std::string& source);
    ScreenFrame FrameOf(ScreenFrame frame);
    void ReadContent(const ScreenFrame& frame, Node* screen,
                     const std::function<void(LayoutReader&, const platform::json::Value&)>& fill);
    // Logs the problems and keeps them, here and in the interface root's LayoutReport.
    void Report(const platform::LoadResult& found);
    void Hide(ui::UIController* screen);

    std::shared_ptr<const ui::UISkin> skin;
    std::shared_ptr<const platform::Font> font;
    std::map<std::string, std::shared_ptr<platform::Material>> materials;
    std::shared_ptr<platform::Material> shadeMaterial;
    std::map<std::string, Kind, std::less<>> kinds;
    Node* rootNode = nullptr;
    ui::UIManager* manager = nullptr;
    ui::UIStatesController* statesController = nullptr;
    platform::LoadResult layoutProblems;
};

} // namespace screens
