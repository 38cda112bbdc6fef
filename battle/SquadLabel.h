#pragma once
// The plate beside a squad: its number of creatures on a background as wide as the text, in its side's colours, and
// a centred row of buff icons above it that slide, grow and shrink as buffs come and go (on unscaled time).
//
// The squad's view drives it: it sets the side, the amount and the icons. Icons are numbered like the buffs' icons:
// Armor 0, Haste 1, Poison 2, Sleep 3, Slow 4.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/CreatureView.h"
#include "foundation/AObject.h"
#include "foundation/MeshEditor.h"
#include "grid/Map.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"

namespace battle {

class SquadLabel : public foundation::AObject, public CreatureLabel
{
    PLATFORM_COMPONENT(SquadLabel)
public:
    struct Theme
    {
        platform::Ref<platform::Renderer> renderer;
        platform::Ref<foundation::PlaneThreeEditor> editor;

        bool enabled() const { return renderer && renderer->enabled(); }
        void SetEnabled(bool value);
        void SetBackgroundWidth(float width);
    };

    struct BuffIcon
    {
        enum class Animation : int32_t
        {
            None = 0,
            Move = 1,
            Appear = 2,
            Disappear = 3
        };

        platform::Ref<platform::Renderer> renderer;
        // Spelled so: the name the scene data uses.
        platform::Ref<platform::Node> transfrom;

        // Shown and not fading out.
        bool active() const { return isActive; }
        bool visible() const { return renderer && renderer->enabled(); }
        void SetVisible(bool value);
        Animation animation() const { return running; }

        void Move(platform::Vector3 position, float animationTime);
        void Appear(platform::Vector3 position, float animationTime);
        void Disappear(float animationTime, std::function<void(BuffIcon*)> callback);
        void Update(float deltaTime);

    private:
        Animation running = Animation::None;
        platform::Vector3 startPosition{0.0f};
        platform::Vector3 endPosition{0.0f};
        float time = 0.0f;
        float timer = 0.0f;
        bool isActive = false;
        platform::NotCloned<std::function<void(BuffIcon*)>> disappearCallback;
    };

    platform::Ref<platform::TextMesh> textMesh;
    // Its bounds give the text's width.
    platform::Ref<platform::Renderer> textRenderer;
    float scaleRate = 1.0f;
    float backgroundBorder = 0.0f;
    // Indexed by a side's label theme.
    std::vector<Theme> themes;
    // One per buff icon.
    std::vector<BuffIcon> buffIcons;
    platform::Vector3 iconOffset{0.0f};
    float animationTime = 0.25f;

    // Called on the template: a copy named as it, initialised.
    SquadLabel* Instantiate(platform::Vector3 position, platform::Quaternion rotation, platform::Node* parent);
    void Init() override;
    void SetDirection(grid::Map::Direction direction) override;
    void SetTheme(int32_t themeIndex) override;
    void SetAmount(int32_t value) override;
    void ShowBuffIcon(int32_t type) override;
    void HideBuffIcon(int32_t type) override;

    int32_t activeTheme() const { return themeIndex; }
    // The icons shown or still fading out, in the order they were shown.
    const std::vector<int32_t>& activeBuffsIcons() const { return listed; }

protected:
    void Update() override;

private:
    platform::Vector3 Place(size_t k, size_t count) const;
    bool Listed(int32_t type) const;

    int32_t themeIndex = 0;
    std::vector<int32_t> listed;
};

} // namespace battle
