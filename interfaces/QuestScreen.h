#pragma once

// What a visit or a fight yields, modal in the world HUD: a village's quest, a reward, the content of a chest or a
// barrel, and a signpost's directions. The player controller applies the results in its callbacks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "gamedata/PlayerDataProvider.h"
#include "interfaces/ScreenModels.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIIndicator.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace interfaces {

class QuestScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(QuestScreen)
public:
    using Callback = std::function<void(QuestScreen*)>;
    static constexpr const char* QUEST = "Quest";
    static constexpr const char* EMPTY = "";
    static constexpr int32_t UNITS_STATE = 0;
    static constexpr int32_t ITEM_STATE = 1;
    static constexpr int32_t GOLD_STATE = 2;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> doneButton;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> questText;
    platform::Ref<ui::UIText> titleText;
    // One child per content state.
    platform::Ref<ui::UIIndicator> content;
    platform::Ref<ui::UICreaturePreview> creaturePreview;
    platform::Ref<ui::UIText> creatureCountText;
    // With dynamicBackground the panel's width follows the quest's text.
    bool dynamicBackground = false;
    platform::Ref<foundation::MeshEditor> backgroundEditor;
    float backgroundBorder = 0.0f;
    float backgroundMinWidth = 0.0f;
    float backgroundMaxWidth = 0.0f;
    platform::Ref<ui::UIView> itemIcon;
    platform::Ref<ui::UIText> goldTextView;
    platform::Ref<ui::UIView> goldIconView;
    bool dynamicGoldIconPosition = false;
    float iconOffset = 0.0f;
    float charOffset = 0.0f;

    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("doneButton", doneButton);
        v("headerText", headerText);
        v("questText", questText);
        v("titleText", titleText);
        v("content", content);
        v("creaturePreview", creaturePreview);
        v("creatureCountText", creatureCountText);
        v("itemIcon", itemIcon);
        v("goldTextView", goldTextView);
        v("goldIconView", goldIconView);
        v("dynamicGoldIconPosition", dynamicGoldIconPosition);
        v("iconOffset", iconOffset);
        v("charOffset", charOffset);
        v("dynamicBackground", dynamicBackground);
        v("backgroundEditor", backgroundEditor);
        v("backgroundBorder", backgroundBorder);
        v("backgroundMinWidth", backgroundMinWidth);
        v("backgroundMaxWidth", backgroundMaxWidth);
    }

    // The callback runs on Done, which leaves the screen up. Done is enabled only while the player can complete
    // the quest.
    void Show(VillageModel* village, gamedata::PlayerDataProvider* dataProvider, Callback onQuestCompletedCallback);

    VillageModel* village() const { return model; }
    void SetVillage(VillageModel* value) { model = value; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnDone(ui::UIButton*);

    // Outlives the screen's opening: the village is a map element of the running world, which stays while any of the
    // world's screens is up and goes with them when the scene does.
    VillageModel* model = nullptr;
    platform::NotCloned<Callback> onQuestCompletedCallback;
};

// What the reward and the treasure show of a find: a title over a text, and under it one look of the content (gold
// first, then an item or more) shown at a time, closed by Ok.
class FindsScreen : public ui::UIScreen
{
public:
    platform::Ref<ui::UIButton> doneButton;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> textView;
    // One child per content state, in the order of the screen's types.
    platform::Ref<ui::UIIndicator> content;
    platform::Ref<ui::UIText> itemTextView;
    platform::Ref<ui::UIView> itemIconView;
    platform::Ref<ui::UIText> goldTextView;
    platform::Ref<ui::UIView> goldIconView;
    bool dynamicGoldIconPosition = false;
    float iconOffset = 0.0f;
    float charOffset = 0.0f;

    template <class V> void fields(V& v)
    {
        v("doneButton", doneButton);
        v("headerText", headerText);
        v("textView", textView);
        v("content", content);
        v("itemTextView", itemTextView);
        v("itemIconView", itemIconView);
        v("goldTextView", goldTextView);
        v("goldIconView", goldIconView);
        v("dynamicGoldIconPosition", dynamicGoldIconPosition);
        v("iconOffset", iconOffset);
        v("charOffset", charOffset);
    }

protected:
    bool handleEscapeButton() override { return false; }
    // Ok runs OnDone.
    void Start() override;
    virtual void OnDone(ui::UIButton*) = 0;
    void SetGold(int32_t amount);
};

// Gold, an artifact or a piece of the map.
class RewardScreen : public FindsScreen
{
    PLATFORM_COMPONENT(RewardScreen)
public:
    using Callback = std::function<void(RewardScreen*, const Reward&)>;
    static constexpr int32_t GOLD_TYPE = 0;
    static constexpr int32_t ARTIFACT_TYPE = 1;
    static constexpr int32_t MAP_TYPE = 2;
    static constexpr const char* REWARD = "Reward";
    static constexpr const char* SUCCESS = "Success";
    static constexpr const char* GOLD_DIALOG = "RewardGold";
    static constexpr const char* DUNGEON_GOLD_DIALOG = "RewardDungeonGold";
    static constexpr const char* ARTIFACT_DIALOG = "RewardArtifact";
    static constexpr const char* MAP_DIALOG = "RewardMap";
    static constexpr const char* HIDDEN_ARTIFACT_DIALOG = "RewardHiddenArtifact";

    // A scroll's name and icon in the item part.
    void SetItem(const gamedata::MagicScroll& scroll);

    // Ok runs the callback with the same reward and leaves the screen up.
    void Show(const Reward& reward, gamedata::PlayerDataProvider* dataProvider, Callback callback);

    const Reward& reward() const { return stored; }

    using ui::UIScreen::Show;

protected:
    void OnDone(ui::UIButton*) override;

private:
    void SetItem(const std::string& tag, const std::string& icon);

    Reward stored;
    platform::NotCloned<Callback> callback;
};

// Gold or a scroll, from a chest or a barrel.
class TreasureScreen : public FindsScreen
{
    PLATFORM_COMPONENT(TreasureScreen)
public:
    using Callback = std::function<void(TreasureScreen*, const Reward&)>;
    static constexpr int32_t GOLD_TYPE = 0;
    static constexpr int32_t SCROLL_TYPE = 1;
    static constexpr int32_t ARTIFACT_TYPE = 2;
    static constexpr const char* CHEST = "Chest";
    static constexpr const char* BARREL = "Barrel";
    static constexpr const char* SCROLL_FORMAT = "Scroll{0}";
    static constexpr const char* GOLD_FORMAT = "Gold{0}";

    // A scroll's name and icon in the item part.
    void SetItem(const gamedata::MagicScroll& scroll);

    // treasureTag is "Chest" or "Barrel"; the callback runs when the screen closes.
    void Show(const std::string& treasureTag, const Reward& reward, gamedata::PlayerDataProvider* dataProvider,
              Callback callback);
    // Runs the callback with the stored reward, then reports the close. Only Ok gets here: the back key is ignored,
    // so the reward cannot be lost.
    void Close() override;

    const Reward& reward() const { return stored; }

    using ui::UIScreen::Show;

protected:
    void OnDone(ui::UIButton*) override { Close(); }

private:
    Reward stored;
    platform::NotCloned<Callback> callback;
};

class PointerScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(PointerScreen)
public:
    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIText> headerText;
    // Where the first line stands; the others follow one label height below each other.
    platform::Vector3 startLabelLocation{0.0f};
    // Top, right, left, down; at least four.
    std::vector<platform::Ref<ui::UIPointerLabel>> pointerLabels;

    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("headerText", headerText);
        v("startLabelLocation", startLabelLocation);
        v("pointerLabels", pointerLabels);
    }

    // One line per direction the signpost names, in direction order, with no gap for a missing one.
    void Show(PointerModel* pointer);
    // Below the labels already shown.
    void AddActiveLabel(ui::UIPointerLabel* label);
    const std::vector<platform::Ref<ui::UIPointerLabel>>& active() const { return activeLabels; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }

    std::vector<platform::Ref<ui::UIPointerLabel>> activeLabels;
};

} // namespace interfaces
