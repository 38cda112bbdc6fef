/*
 * Drives the label beside a squad: its row of buff icons, its theme plates and its amount text.
 * The fixture builds a label by hand from nodes, meshes and renderers, and Init comes last because
 * it works on the finished wiring. Icon changes are animated, so the tests request a change, step
 * frames until it is over and then read positions, scales and visibility. Theme, amount and
 * direction take effect at once and are checked without stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/SquadLabel.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using battle::SquadLabel;
using platform::Engine;
using platform::Node;
using platform::Vector3;

namespace {

// These numbers are also indexes into buffIcons, so they must stay below the five icons the
// fixture creates.
constexpr int32_t kArmor = 0;
constexpr int32_t kHaste = 1;
constexpr int32_t kPoison = 2;

class SquadLabelTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node* n = Node::Create("Label");
        // The negative x matters to the direction test, which expects it mirrored to 0.6 for a
        // squad facing left.
        n->SetLocalPosition({-0.6f, 0.4f, -0.2f});
        label = n->AddComponent<SquadLabel>();
        label->textMesh = Node::Create("Text", n)->AddComponent<platform::TextMesh>();
        // A text one and a half units wide.
        Node* width = Node::Create("Width", n);
        auto quad = std::make_shared<platform::Mesh>();
        quad->SetVertices({{-0.75f, 0, 0}, {0.75f, 0.2f, 0}, {0.75f, 0, 0}});
        quad->SetTriangles({0, 1, 2});
        // The bounds have to follow the new vertices, because the label's width is measured from
        // this mesh and not from the digits shown.
        quad->RecalculateBounds();
        width->AddComponent<platform::MeshFilter>()->SetSharedMesh(quad);
        label->textRenderer = width->AddComponent<platform::MeshRenderer>();
        for (int i = 0; i < 2; ++i) {
            Node* plate = Node::Create("Theme", n);
            auto* editor = plate->AddComponent<foundation::PlaneThreeEditor>();
            label->themes.push_back({plate->AddComponent<platform::MeshRenderer>(), editor});
        }
        for (int i = 0; i < 5; ++i) {
            Node* icon = Node::Create("Icon", n);
            SquadLabel::BuffIcon b;
            b.renderer = icon->AddComponent<platform::MeshRenderer>();
            b.transfrom = icon;
            label->buffIcons.push_back(b);
        }
        label->iconOffset = {0.4f, 0.0f, 0.0f};
        label->animationTime = 0.25f;
        label->Init();
    }

    SquadLabel::BuffIcon& Icon(int32_t type) { return label->buffIcons[static_cast<size_t>(type)]; }
    float X(int32_t type) { return Icon(type).transfrom->localPosition().x; }
    // Eight frames are about half of the 0.25 s animation, so twenty run past its end.
    static void Settle() { Engine::StepFrames(20); }

    SquadLabel* label = nullptr;
};

// Icons are placed by order of arrival, not by type, 0.4 apart around x = 0: one stands at 0, two
// at -0.2 and 0.2, three at -0.4, 0 and 0.4. Asking twice for the same icon must not add a fourth
// place.
TEST_F(SquadLabelTest, IconRowStaysCentredOnTheAnchorAsIconsArrive)
{
    label->ShowBuffIcon(kArmor);
    Settle();
    EXPECT_NEAR(X(kArmor), 0.0f, 1e-5f);
    label->ShowBuffIcon(kPoison);
    Settle();
    EXPECT_NEAR(X(kArmor), -0.2f, 1e-5f);
    EXPECT_NEAR(X(kPoison), 0.2f, 1e-5f);
    label->ShowBuffIcon(kHaste);
    label->ShowBuffIcon(kHaste);
    Settle();
    EXPECT_NEAR(X(kArmor), -0.4f, 1e-5f);
    EXPECT_NEAR(X(kPoison), 0.0f, 1e-5f);
    EXPECT_NEAR(X(kHaste), 0.4f, 1e-5f);
    EXPECT_EQ(label->activeBuffsIcons(), (std::vector<int32_t>{kArmor, kPoison, kHaste})) << "shown once";
    for (int32_t type : {kArmor, kPoison, kHaste}) {
        EXPECT_TRUE(Icon(type).visible());
        EXPECT_FLOAT_EQ(Icon(type).transfrom->localScale().x, 1.0f);
    }
    EXPECT_FALSE(Icon(3).visible());
}

// No frame passes between the calls, so each new icon arrives while the others are still growing.
// None may be left at a partial scale or short of its place.
TEST_F(SquadLabelTest, IconsShownTogetherAllEndWhole)
{
    label->ShowBuffIcon(kArmor);
    label->ShowBuffIcon(kPoison);
    label->ShowBuffIcon(kHaste);
    Settle();
    for (int32_t type : {kArmor, kPoison, kHaste})
        EXPECT_FLOAT_EQ(Icon(type).transfrom->localScale().x, 1.0f) << type;
    EXPECT_NEAR(X(kArmor), -0.4f, 1e-5f);
}

TEST_F(SquadLabelTest, IconsGrowAndShrinkOnUnscaledTime)
{
    // With game time stopped, only an animation on unscaled time can make progress.
    platform::Time::SetTimeScale(0.0f);
    label->ShowBuffIcon(kHaste);
    EXPECT_FLOAT_EQ(Icon(kHaste).transfrom->localScale().x, 0.0f);
    Engine::StepFrames(8); // about half of 0.25 s
    const float half = Icon(kHaste).transfrom->localScale().x;
    // The band is wide because eight frames only come close to the middle of the animation.
    EXPECT_GT(half, 0.35f);
    EXPECT_LT(half, 0.65f);
    Settle();
    EXPECT_FLOAT_EQ(Icon(kHaste).transfrom->localScale().x, 1.0f);
    label->HideBuffIcon(kHaste);
    // Hiding clears the active flag at once, while the renderer stays visible until the fade is
    // over.
    EXPECT_FALSE(Icon(kHaste).active());
    EXPECT_TRUE(Icon(kHaste).visible()) << "still fading";
    Settle();
    EXPECT_FALSE(Icon(kHaste).visible());
    EXPECT_TRUE(label->activeBuffsIcons().empty());
    // The time scale is global and would otherwise stay at zero after this test.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(SquadLabelTest, HidingAnIconClosesTheRowOfTheOthers)
{
    for (int32_t type : {kArmor, kPoison, kHaste})
        label->ShowBuffIcon(type);
    Settle();
    label->HideBuffIcon(kPoison);
    Settle();
    EXPECT_NEAR(X(kArmor), -0.2f, 1e-5f);
    EXPECT_NEAR(X(kHaste), 0.2f, 1e-5f);
    EXPECT_EQ(label->activeBuffsIcons(), (std::vector<int32_t>{kArmor, kHaste}));

    // The only icon left fades where it stands.
    label->HideBuffIcon(kArmor);
    // Called before any frame has passed, so the icon has not begun to move towards the centre.
    // With no icon left to line up it stays at 0.2 while it fades.
    label->HideBuffIcon(kHaste);
    Settle();
    EXPECT_NEAR(X(kHaste), 0.2f, 1e-5f);
    EXPECT_TRUE(label->activeBuffsIcons().empty());
    label->HideBuffIcon(kHaste); // not listed: nothing
}

// The fading icon is still first in a row of three when the new one arrives, which puts the others
// at 0 and 0.4. They keep those places after it has gone; a row of two would stand at -0.2 and
// 0.2.
TEST_F(SquadLabelTest, AFadingIconStillCountsWhenAnotherArrivesAndLeavesAfterItsFade)
{
    label->ShowBuffIcon(kArmor);
    label->ShowBuffIcon(kPoison);
    Settle();
    label->HideBuffIcon(kArmor);
    label->ShowBuffIcon(kHaste);
    Settle();
    // Placed in a row of three: the fading icon kept its place in the count.
    EXPECT_NEAR(X(kPoison), 0.0f, 1e-5f);
    EXPECT_NEAR(X(kHaste), 0.4f, 1e-5f);
    EXPECT_EQ(label->activeBuffsIcons(), (std::vector<int32_t>{kPoison, kHaste}));
    EXPECT_FALSE(Icon(kArmor).visible());
}

TEST_F(SquadLabelTest, ThemeIndexIsClampedAndShowsOnlyItsPlate)
{
    const struct
    {
        int32_t index;
        // There are two themes, so 7 is brought down to 1 and -3 up to 0.
        int32_t chosen;
    } cases[] = {{1, 1}, {7, 1}, {-3, 0}, {0, 0}};
    for (const auto& c : cases) {
        label->SetTheme(c.index);
        EXPECT_EQ(label->activeTheme(), c.chosen) << c.index;
        EXPECT_EQ(label->themes[0].enabled(), c.chosen == 0) << c.index;
        EXPECT_EQ(label->themes[1].enabled(), c.chosen == 1) << c.index;
    }
}

// The text is 1.5 wide. A rate of 3 gives 4.5, which rounds to 4, and a rate of 5 gives 7.5, which
// rounds to 8; rounding halves up would give 5 for the first.
TEST_F(SquadLabelTest, AmountSizesTheBackgroundRoundingHalvesToEven)
{
    const struct
    {
        float scaleRate;
        float border;
        float width;
    } cases[] = {{3.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 8.0f}, {1.0f, 0.25f, 2.0f}, {2.0f, 0.1f, 3.0f}};
    // The width is read from plate 1, so that theme is chosen first.
    label->SetTheme(1);
    for (const auto& c : cases) {
        label->scaleRate = c.scaleRate;
        label->backgroundBorder = c.border;
        // Has to follow the two assignments, as the size is worked out in this call. The amount is
        // the same in every row, so an unchanged number must still resize the plate.
        label->SetAmount(125);
        EXPECT_EQ(label->textMesh->text(), "125");
        EXPECT_FLOAT_EQ(label->themes[1].editor->size().x, c.width) << c.scaleRate << " " << c.border;
    }
}

TEST_F(SquadLabelTest, LeftFacingSquadsCarryThePlateOnThePositiveSide)
{
    // Left comes first, so that the next direction has to undo the mirroring and not merely keep
    // the starting side.
    label->SetDirection(grid::Map::Direction::Left);
    EXPECT_FLOAT_EQ(label->localPosition().x, 0.6f);
    EXPECT_FLOAT_EQ(label->localPosition().y, 0.4f);
    for (auto d : {grid::Map::Direction::Right, grid::Map::Direction::Up, grid::Map::Direction::Down}) {
        label->SetDirection(d);
        EXPECT_FLOAT_EQ(label->localPosition().x, -0.6f);
    }
    EXPECT_FLOAT_EQ(label->localPosition().z, -0.2f);
}

} // namespace
