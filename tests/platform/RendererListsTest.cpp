#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/Random.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class RendererListsTest : public testing_support::EngineTest
{
protected:
    // Every entry sits in the list of its node's layer, and every drawn renderer (enabled, on an effectively active
    // node) has exactly one entry; nothing else has any.
    static void ExpectListsMatch(const std::vector<MeshRenderer*>& all)
    {
        std::map<const Renderer*, int> seen;
        for (int layer = 0; layer < Renderer::kLayers; ++layer) {
            for (const RenderEntry& e : Renderer::Entries(layer)) {
                EXPECT_EQ(e.node->layer(), layer) << e.node->name();
                EXPECT_EQ(e.node, e.renderer->node());
                ++seen[e.renderer];
            }
        }
        for (const MeshRenderer* r : all) {
            const bool drawn = r->isActiveAndEnabled();
            EXPECT_EQ(seen[r], drawn ? 1 : 0) << r->node()->name();
        }
    }
};

TEST_F(RendererListsTest, EachRendererIsListedOnceUnderItsLayerWhateverHappensToIt)
{
    std::vector<Node*> parents{Node::Create("a"), Node::Create("b")};
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 24; ++i) {
        Node* n = Node::Create("r" + std::to_string(i), parents[static_cast<size_t>(i % 2)]);
        n->SetLayer(i % 4);
        all.push_back(n->AddComponent<MeshRenderer>());
    }
    ExpectListsMatch(all);
    // Layer changes while listed, while disabled and while inactive, mixed with leaving and joining, so that removals
    // from the middle of a list move other entries about.
    Random::Seed(7);
    for (int step = 0; step < 400; ++step) {
        MeshRenderer* r = all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))];
        switch (Random::Range(0, 4)) {
        case 0:
            r->node()->SetLayer(Random::Range(0, 32));
            break;
        case 1:
            r->SetEnabled(!r->enabled());
            break;
        case 2:
            r->node()->SetActive(!r->node()->activeSelf());
            break;
        default:
            parents[static_cast<size_t>(Random::Range(0, 2))]->SetActive(Random::Range(0, 2) == 0);
            break;
        }
        ExpectListsMatch(all);
        if (HasFailure())
            FAIL() << "at step " << step;
    }
    for (Node* p : parents)
        Destroy(p);
    for (int layer = 0; layer < Renderer::kLayers; ++layer)
        EXPECT_TRUE(Renderer::Entries(layer).empty()) << layer;
}

TEST_F(RendererListsTest, AnEntryKeepsWhatTheDeviceCachedWhenItsLayerChanges)
{
    Node* n = Node::Create("r");
    auto* r = n->AddComponent<MeshRenderer>();
    ASSERT_EQ(Renderer::Entries(0).size(), 1u);
    Renderer::Entries(0)[0].stale = false;
    Renderer::Entries(0)[0].meshVersion = 42;
    n->SetLayer(30);
    EXPECT_TRUE(Renderer::Entries(0).empty());
    ASSERT_EQ(Renderer::Entries(30).size(), 1u);
    EXPECT_EQ(Renderer::Entries(30)[0].renderer, r);
    EXPECT_EQ(Renderer::Entries(30)[0].meshVersion, 42u);
    r->MarkStale();
    EXPECT_TRUE(Renderer::Entries(30)[0].stale) << "the moved entry is still the renderer's own";
}

} // namespace
