#pragma once

// The bubble beside a squad on the battlefield after a long tap: its creature's name, hit points, damage, speed,
// morale and ability, each coloured by how the squad stands against the creature's own values, placed on the side
// of the squad that faces the middle of the screen.

#include <array>
#include <cstdint>

#include "foundation/MeshEditor.h"
#include "gamedata/Creature.h"
#include "platform/Maths.h"
#include "platform/Renderers.h"
#include "ui/UIIndicator.h"
#include "ui/UIInfoView.h"
#include "ui/UIParamField.h"
#include "ui/UIText.h"

namespace interfaces {

class SquadInfoView : public ui::UIInfoView
{
    PLATFORM_COMPONENT(SquadInfoView)
public:
    static constexpr int32_t NO_ABILITY_TYPE = 0;
    static constexpr int32_t ABILITY_TYPE = 1;

    struct Layout
    {
        float width = 240.0f;
        float height = 160.0f;
        platform::Vector3 headerPosition{0.0f};
        platform::Vector3 paramsPosition{0.0f};
        platform::Vector3 abilityPosition{0.0f};

        template <class V> void fields(V& v)
        {
            v("width", width);
            v("height", height);
            v("header", headerPosition);
            v("params", paramsPosition);
            v("ability", abilityPosition);
        }
    };

    // What the bubble reads of a battle squad.
    struct Squad
    {
        // Required.
        const gamedata::Creature* creature = nullptr;
        // Hit points of the top creature.
        float health = 0.0f;
        gamedata::Creature::Morale morale = gamedata::Creature::Morale::Med;
        float attack = 0.0f;
        int32_t speed = 0;
        platform::Vector3 position{0.0f};
    };

    platform::Ref<ui::UIElement> headerView;
    platform::Ref<ui::UIElement> paramsView;
    platform::Ref<ui::UIIndicator> abilityView;
    platform::Ref<ui::UIElement> pointerView;
    platform::Ref<foundation::PlaneNineEditor> backgroundEditor;
    // Indexed by the ability state.
    std::array<Layout, 2> layouts{};
    platform::Vector2 pointerOffset{0.0f};
    platform::Vector2 offset{0.0f};
    platform::Ref<ui::UIText> titleText;
    platform::Ref<ui::UIParamField> hitpointsParam;
    platform::Ref<ui::UIParamField> damageParam;
    platform::Ref<ui::UIParamField> speedParam;
    platform::Ref<ui::UIParamField> moraleParam;
    platform::Ref<ui::UIText> abilitiesText;
    platform::Color defaultColor = platform::Color::White();
    platform::Color positiveColor = platform::Color{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color negativeColor = platform::Color{1.0f, 0.0f, 0.0f, 1.0f};

    template <class V> void fields(V& v)
    {
        v("view", view);
        v("backgroundEditor", backgroundEditor);
        v("pointerView", pointerView);
        v("headerView", headerView);
        v("titleText", titleText);
        v("paramsView", paramsView);
        v("hitpointsParam", hitpointsParam);
        v("damageParam", damageParam);
        v("speedParam", speedParam);
        v("moraleParam", moraleParam);
        v("abilityView", abilityView);
        v("abilitiesText", abilitiesText);
        v("layouts", layouts);
        v("offset", offset);
        v("pointerOffset", pointerOffset);
        v("defaultColor", defaultColor);
        v("positiveColor", positiveColor);
        v("negativeColor", negativeColor);
    }

    void Show(const Squad& squad);
    void SetLayout(int32_t value);
    platform::Vector2 backgroundSize() const;
    // Whole interface units; no transform of the bubble's own is applied.
    platform::Vector3 WorldToUIPoint(platform::Vector3 point) const;
    void SetLocation(platform::Vector3 point);

    using ui::UIInfoView::Show;

protected:
    void Start() override;

private:
    int32_t layout = 0;
    platform::Ref<platform::Camera> gameCamera;
    platform::Ref<platform::Camera> uiCamera;
};

} // namespace interfaces
