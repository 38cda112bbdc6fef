#pragma once

// The new-game screen: the hero character, picked with left and right over its preview, and the difficulty, picked
// on three tabs. Start hands (character, difficulty) to the opener's callback; back closes the screen. The backdrop
// covers the whole view keeping its proportions, framed by a border around the visible area, with the tabs on the
// backdrop's top edge.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "gamedata/PlayerHeroesSystem.h"
#include "gamedata/PlayerProgressSystem.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UILayer.h"
#include "ui/UIScreen.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace screens {

class StartScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(StartScreen)
public:
    using Callback = std::function<void(int32_t character, int32_t difficulty)>;
    // Puts the picture of a skill's icon name on a slot; without one the name is read as a texture resource.
    using IconSource = std::function<void(ui::UIView* slot, const std::string& icon)>;

    struct ScreenBorder
    {
        platform::Ref<ui::UIElement> cornerTopLeft;
        platform::Ref<ui::UIElement> cornerTopRight;
        platform::Ref<ui::UIElement> cornerBottomRight;
        platform::Ref<ui::UIElement> cornerBottomLeft;
        platform::Ref<ui::UIElement> borderTop;
        platform::Ref<ui::UIElement> borderBottom;
        platform::Ref<ui::UIElement> borderLeft;
        platform::Ref<ui::UIElement> borderRight;
        platform::Ref<foundation::PlaneEditor> borderTopEditor;
        platform::Ref<foundation::PlaneEditor> borderBottomEditor;
        platform::Ref<foundation::PlaneEditor> borderLeftEditor;
        platform::Ref<foundation::PlaneEditor> borderRightEditor;
        float cornerOffset = 0.0f;
        float borderOffset = 0.0f;

        template <class V> void fields(V& v)
        {
            v("cornerTopLeft", cornerTopLeft);
            v("cornerTopRight", cornerTopRight);
            v("cornerBottomRight", cornerBottomRight);
            v("cornerBottomLeft", cornerBottomLeft);
            v("borderTop", borderTop);
            v("borderBottom", borderBottom);
            v("borderLeft", borderLeft);
            v("borderRight", borderRight);
            v("borderTopEditor", borderTopEditor);
            v("borderBottomEditor", borderBottomEditor);
            v("borderLeftEditor", borderLeftEditor);
            v("borderRightEditor", borderRightEditor);
            v("cornerOffset", cornerOffset);
            v("borderOffset", borderOffset);
        }

        // The visible area's size in interface units; the frame stands around it.
        void SetSize(float width, float height);
    };

    static constexpr std::array<const char*, 3> difficulties = {"Easy", "Normal", "Hard"};

    platform::Ref<ui::UIText> titleLabel;
    platform::Ref<ui::UIButton> backButton;
    platform::Ref<ui::UIButton> startButton;
    platform::Ref<ui::UIButton> leftButton;
    platform::Ref<ui::UIButton> rightButton;
    std::vector<platform::Ref<ui::UITabButton>> difficultyTabs;
    platform::Ref<ui::UICreaturePreview> previewView;
    std::vector<platform::Ref<ui::UIView>> slotIcons;
    std::shared_ptr<const gamedata::PlayerHeroesSystem> heroesSystem;
    std::shared_ptr<const gamedata::PlayerProgressSystem> progressSystem;
    IconSource iconSource;
    platform::Ref<platform::Camera> uiCamera;
    platform::Ref<foundation::PlaneEditor> backgroundEditor;
    ScreenBorder screenBorder;
    platform::Ref<ui::UILayer> difficultyLayer;

    template <class V> void fields(V& v)
    {
        v("titleLabel", titleLabel);
        v("backButton", backButton);
        v("startButton", startButton);
        v("leftButton", leftButton);
        v("rightButton", rightButton);
        v("difficultyTabs", difficultyTabs);
        v("previewView", previewView);
        v("slotIcons", slotIcons);
        v("backgroundEditor", backgroundEditor);
        v("difficultyLayer", difficultyLayer);
        screenBorder.fields(v);
    }

    // Preselects, before the first Show.
    void Init(int32_t character, int32_t difficulty);
    // Start runs callback with the choice; the screen stays up until its owner moves on.
    void Show(Callback callback);
    using ui::UIScreen::Show;

    void SelectCharacter(int32_t value);
    void SelectDifficulty(int32_t value);
    void OnDifficultyTabClicked(ui::UITabButton* tab);

    int32_t selectedCharacter() const { return selectedCharacterValue; }
    int32_t selectedDifficulty() const { return selectedDifficultyValue; }
    // The number of characters the screen offers: 0 when the previews and the characters do not pair up.
    int32_t charactersCount() const;

protected:
    void Start() override;

private:
    void OnBack(ui::UIButton*);
    void OnStart(ui::UIButton*);
    void OnLeft(ui::UIButton*);
    void OnRight(ui::UIButton*);

    int32_t selectedCharacterValue = 0;
    int32_t selectedDifficultyValue = 0;
    platform::NotCloned<Callback> callback;
};

} // namespace screens
