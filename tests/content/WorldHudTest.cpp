// The World scene's interface as its builder lays it out: the details bubble, shown as the player controller shows
// it (bounds in the HUD's frame, after the bar's Init), stays in the map's part of the display at every width, its
// five slots clear of its title and rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/WorldHud.h"
#include "gamedata/Squad.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIDetailsDialog.h"

namespace {

using platform::Bounds;
using platform::Vector2;
using platform::Vector3;

bool Overlap(const Bounds& a, const Bounds& b)
{
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

class WorldHudTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        built = content::BuildWorldHud(*platform::SceneManager::activeScene());
        ASSERT_TRUE(built.hud && built.hud->detailsView && built.hud->controlBar);
        platform::Engine::Step(0.0f);
    }

    // As the player controller starts: the bar fitted to the display, then the bubble's area taken from it.
    void FitTo(int width, int height)
    {
        platform::InputInjection::ScreenSize(width, height);
        platform::Engine::Step(0.0f);
        built.hud->controlBar->Init();
        built.hud->detailsView->Init();
    }

    // The element's box as the HUD maps it, from a point of the interface root.
    Bounds ElementAt(Vector2 root) const
    {
        Bounds b;
        b.center =
            built.hud->node()->InverseTransformPoint(built.hud->node()->parent()->TransformPoint(Vector3(root, 0.0f)));
        b.center.z = 0.0f;
        b.extents = Vector3(24.0f, 24.0f, 0.0f);
        return b;
    }

    // Drawn bounds, x and y in the interface root's frame.
    Bounds InRoot(const Bounds& world) const
    {
        platform::Node* root = built.hud->node()->parent();
        const Vector3 a = root->InverseTransformPoint(world.min());
        const Vector3 b = root->InverseTransformPoint(world.max());
        return Bounds::FromMinMax(glm::min(a, b), glm::max(a, b));
    }

    content::WorldHud built;
};

TEST_F(WorldHudTest, TheDetailsBubbleStaysLeftOfTheBarAtEveryWidthWithItsSlotsClearOfItsTitle)
{
    struct Display
    {
        const char* name;
        int width, height;
    };
    // 4:3, 16:9 and 21:9: 853, 1136 and 1493 interface units across.
    const Display displays[] = {{"4:3", 1024, 768}, {"16:9", 1136, 640}, {"21:9", 2240, 960}};
    std::vector<gamedata::Squad> squads(5);
    for (size_t i = 0; i < squads.size(); ++i) {
        squads[i].kind = static_cast<gamedata::Creature::Kind>(i);
        squads[i].amount = 3 + 50 * static_cast<int32_t>(i);
    }
    ui::UIDetailsDialog* details = built.hud->detailsView.get();
    const float bar = built.hud->controlBar->size;
    for (const Display& d : displays) {
        FitTo(d.width, d.height);
        const float half = 320.0f * static_cast<float>(d.width) / static_cast<float>(d.height);
        // The map's part of the display, left of the bar, less the bubble's margin.
        const float left = -half + details->borderOffset;
        const float right = half - bar - details->borderOffset;
        const Vector2 spots[] = {
            {right - 10.0f, -100.0f}, {left + 10.0f, -100.0f}, {(left + right) * 0.5f, 0.0f}, {right - 10.0f, 290.0f}};
        for (const Vector2 spot : spots) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
            details->Show(ElementAt(spot), "Castle Dorston", squads);
            const Bounds frame =
                InRoot(details->backgroundEditor->node()->GetComponent<platform::Renderer>()->bounds());
            EXPECT_GE(frame.min().x, left - 0.01f);
            EXPECT_LE(frame.max().x, right + 0.01f) << "the bubble reaches under the bar";
            const Bounds title = details->header->node()->GetComponent<platform::TextMesh>()->bounds();
            const Bounds rule = details->separatorRenderer->bounds();
            for (const auto& slot : details->unitsSlots) {
                ASSERT_FALSE(slot->textView->text().empty());
                for (platform::Renderer* piece : slot->node()->GetComponentsInChildren<platform::Renderer>(false)) {
                    EXPECT_FALSE(Overlap(piece->bounds(), title)) << piece->node()->name() << " over the title";
                    EXPECT_FALSE(Overlap(piece->bounds(), rule)) << piece->node()->name() << " over the rule";
                    const Bounds drawn = InRoot(piece->bounds());
                    EXPECT_TRUE(drawn.min().x >= frame.min().x && drawn.max().x <= frame.max().x &&
                                drawn.min().y >= frame.min().y && drawn.max().y <= frame.max().y)
                        << piece->node()->name() << " out of the frame";
                }
            }
        }
    }
}

} // namespace
