/*
 * Exercises Instantiate on node trees: a dormant template is built, copied at a chosen pose, and
 * the copy is compared with its source in name, layer, fields, references, activity and assets.
 * BuildChest supplies the template for the chest tests. The Recorder on its lid reports lifecycle
 * calls to the journal, and its PoseProbe keeps the position it saw in Awake, so the order of
 * placing and awakening can be checked after the call. The last test checks that writing through a
 * copy leaves the template's mesh and material alone.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;
using testing_support::Recorder;

namespace {

// seenAtAwake starts at -1, a position the tests do not use, so a probe that was not awakened
// differs from one awakened at the origin.
struct PoseProbe : Component
{
    PLATFORM_COMPONENT(PoseProbe)
    Vector3 seenAtAwake{-1.0f};
    int value = 0;
    Ref<Node> inner;
    Ref<Node> outside;

    void Awake() override { seenAtAwake = node()->position(); }
};

class InstantiateTest : public testing_support::EngineTest
{
protected:
    // A dormant template "Chest" with a child "Lid" and a probe pointing at the lid and at an outside node.
    Node* BuildChest(Node* outside)
    {
        // Building inside the callback keeps the lid's Recorder from awakening while the tree is
        // put together.
        return Engine::BuildDormant([&] {
            Node* chest = Node::Create("Chest");
            chest->SetLayer(5);
            Node* lid = Node::Create("Lid", chest);
            auto* probe = chest->AddComponent<PoseProbe>();
            probe->value = 7;
            probe->inner = lid;
            probe->outside = outside;
            lid->AddComponent<Recorder>()->tag = "lid";
            return chest;
        });
    }
};

TEST_F(InstantiateTest, TemplatesStayDormantAndOutOfSearches)
{
    Node* chest = BuildChest(nullptr);
    EXPECT_FALSE(chest->activeInHierarchy());
    EXPECT_EQ(FindFirst<PoseProbe>(), nullptr);
    // Stepping the engine once gives a delayed Awake or OnEnable the chance to show up in the
    // journal.
    Engine::Step();
    EXPECT_EQ(JournalText(), "");
    // Type tests on the template work without instantiating it.
    EXPECT_NE(chest->GetComponent<PoseProbe>(), nullptr);
}

TEST_F(InstantiateTest, CopyKeepsTheExactNameFieldsAndLayerAndHasItsPoseBeforeAwake)
{
    Node* outside = Node::Create("Outside");
    Node* chest = BuildChest(outside);
    Node* copy = Instantiate(chest, Vector3(3.0f, 4.0f, 5.0f), kIdentity);
    EXPECT_EQ(copy->name(), "Chest");
    EXPECT_EQ(copy->layer(), 5);
    auto* probe = copy->GetComponent<PoseProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->seenAtAwake, Vector3(3.0f, 4.0f, 5.0f));
    // Inner references point at the copy's own nodes; outside ones are kept.
    EXPECT_EQ(probe->inner.get(), copy->child(0));
    EXPECT_EQ(probe->outside.get(), outside);
    EXPECT_EQ(JournalText(), "lid.Awake lid.OnEnable");
    // The template carries a PoseProbe too, so this also shows that the search passes over it.
    EXPECT_EQ(FindFirst<PoseProbe>(), probe);
}

TEST_F(InstantiateTest, InactiveTemplateGivesInactiveCopyUnderParent)
{
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition(Vector3(10.0f, 0.0f, 0.0f));
    Node* chest = BuildChest(nullptr);
    chest->SetActive(false);
    Node* copy = Instantiate(chest, Vector3(11.0f, 0.0f, 0.0f), kIdentity, parent);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), parent);
    // The requested position is in world space: under a parent at x = 10, x = 11 becomes a local x
    // of 1.
    EXPECT_EQ(copy->localPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(JournalText(), "");
    copy->SetActive(true);
    // The lid's callbacks were held back until this activation; they did not run when the copy was
    // made.
    EXPECT_EQ(JournalText(), "lid.Awake lid.OnEnable");
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponent)
{
    Node* chest = BuildChest(nullptr);
    auto* original = chest->GetComponent<PoseProbe>();
    PoseProbe* copy = Instantiate(original, Vector3(0.0f), kIdentity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->node()->scene(), SceneManager::activeScene());
}

TEST_F(InstantiateTest, CloningALiveSceneNodeCopiesItsCurrentState)
{
    Node* original = Node::Create("Live");
    auto* probe = original->AddComponent<PoseProbe>();
    probe->value = 3;
    // The enabled flag is state of the component itself, apart from the probe's own fields, and
    // has to be copied as well.
    probe->SetEnabled(false);
    Node* copy = Instantiate(original, Vector3(0.0f), kIdentity);
    auto* copied = copy->GetComponent<PoseProbe>();
    EXPECT_EQ(copied->value, 3);
    EXPECT_FALSE(copied->enabled());
}

} // namespace

namespace {

class InstanceAssetTest : public testing_support::EngineTest
{
};

TEST_F(InstanceAssetTest, ClonesOfATemplateWithItsOwnMeshAndMaterialGetCopiesOfTheirOwn)
{
    Node* proto = Engine::BuildDormant([] {
        Node* n = Node::Create("Quad");
        n->AddComponent<MeshFilter>()->mesh()->SetVertices({Vector3(0.0f)});
        n->AddComponent<MeshRenderer>()->material()->SetColor(Color::Black());
        return n;
    });
    Node* copy = Instantiate(proto, Vector3(0.0f), kIdentity);
    auto* filter = copy->GetComponent<MeshFilter>();
    auto* renderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(filter->sharedMesh(), proto->GetComponent<MeshFilter>()->sharedMesh()); // shared until written
    // The copy gets two vertices, so a template count still at 1 proves that the write did not
    // reach the shared mesh.
    filter->mesh()->SetVertices({Vector3(1.0f), Vector3(2.0f)});
    renderer->material()->SetColor(Color::White());
    EXPECT_EQ(proto->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 1);
    EXPECT_EQ(proto->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::Black());
}

} // namespace
