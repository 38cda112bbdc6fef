#pragma once

// What a visit or a fight yields, modal in the world HUD: a village's quest, a reward, the content of a chest or a
// barrel, and a signpost's directions. The player controller applies the results in its callbacks.

#include <cstdint>
#include <functional>
#include <string>

#include "gamedata/PlayerDataProvider.h"
#include "screens/interfaces/ScreenModels.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class QuestScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(QuestScreen)
public:
    using Callback = std::function<void(QuestScreen*)>;
    static constexpr const char* QUEST = "Quest";
    static constexpr int32_t UNITS_STATE = 0;
    static constexpr int32_t ITEM_STATE = 1;
    static constexpr int32_t GOLD_STATE = 2;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> doneButton;

    // The callback runs on Done, which leaves the screen up.
    void Show(VillageModel* village, gamedata::PlayerDataProvider* dataProvider, Callback onQuestCompletedCallback);

    VillageModel* village() const { return model; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnDone(ui::UIButton*);

    VillageModel* model = nullptr;
    platform::NotCloned<Callback> onQuestCompletedCallback;
};

class RewardScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(RewardScreen)
public:
    using Callback = std::function<void(RewardScreen*, const Reward&)>;
    static constexpr int32_t GOLD_TYPE = 0;
    static constexpr int32_t ARTIFACT_TYPE = 1;
    static constexpr int32_t MAP_TYPE = 2;

    platform::Ref<ui::UIButton> doneButton;

    // Ok runs the callback with the same reward and leaves the screen up.
    void Show(const Reward& reward, gamedata::PlayerDataProvider* dataProvider, Callback callback);

    const Reward& reward() const { return stored; }

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*);

    Reward stored;
    platform::NotCloned<Callback> callback;
};

class TreasureScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(TreasureScreen)
public:
    using Callback = std::function<void(TreasureScreen*, const Reward&)>;
    static constexpr int32_t GOLD_TYPE = 0;
    static constexpr int32_t SCROLL_TYPE = 1;
    static constexpr int32_t ARTIFACT_TYPE = 2;
    static constexpr const char* CHEST = "Chest";
    static constexpr const char* BARREL = "Barrel";

    platform::Ref<ui::UIButton> doneButton;

    // treasureTag is "Chest" or "Barrel"; the callback runs when the screen closes.
    void Show(const std::string& treasureTag, const Reward& reward, gamedata::PlayerDataProvider* dataProvider,
              Callback callback);
    // Runs the callback with the stored reward, then reports the close. Only Ok gets here: the back key is ignored,
    // so the reward cannot be lost.
    void Close() override;

    const Reward& reward() const { return stored; }

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*) { Close(); }

    Reward stored;
    platform::NotCloned<Callback> callback;
};

class PointerScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(PointerScreen)
public:
    platform::Ref<ui::UIButton> closeButton;

    void Show(PointerModel* pointer);

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
};

} // namespace screens
