/*
 * Checks what a cloned node shares with its original and what it gets for itself. Cases()
 * describes each component kind as a builder, a change made to the clone and a check of the
 * outcome, and the suite macro takes that table. Holder and the tests that use it look at
 * references: those into the copied subtree must move to the copy, while outside ones stay and
 * dead ones remain empty. The rest covers members that clones drop or copy deeply, playing audio
 * sources and camera order. Some tests run twice, once for a live original and once for a dormant
 * template.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/ImageBlur.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::CloneCase;
using testing_support::CloneOrigin;

namespace {

// A new mesh on each call, with one vertex, so that a clone's edit to three vertices shows in the
// count.
std::shared_ptr<Mesh> OneVertex()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({Vector3(1.0f, 2.0f, 3.0f)});
    return mesh;
}

std::shared_ptr<AnimatorController> DoorController()
{
    auto c = std::make_shared<AnimatorController>();
    c->name = "door";
    c->defaultClip = "Idle";
    c->clips.resize(2);
    c->clips[0].name = "Idle";
    c->clips[0].loop = true;
    // The clip and its trigger share one name, so setting the trigger "Open" should make "Open"
    // the current clip.
    c->clips[1].name = c->clips[1].trigger = "Open";
    return c;
}

template <class T> T* Get(Node* n)
{
    // The function returns a value, so it cannot use ASSERT. A missing component is recorded as a
    // failure and the null pointer still goes back to the caller.
    T* c = n->GetComponent<T>();
    EXPECT_NE(c, nullptr);
    return c;
}

const std::vector<CloneCase>& Cases()
{
    // Each entry holds a name, a builder for the original, a change applied to the clone, and a
    // check that receives both nodes. The table is a static local, so it is built once and the
    // returned reference stays valid.
    static const std::vector<CloneCase> cases = {
        {"MeshFilter",
         [] {
             Node* n = Node::Create("Quad");
             n->AddComponent<MeshFilter>()->SetSharedMesh(OneVertex());
             return n;
         },
         [](Node* clone) {
             // The edit goes through mesh() and the check reads sharedMesh(), so whatever mesh()
             // hands out must also be what the filter holds afterwards.
             Get<MeshFilter>(clone)->mesh()->SetVertices({Vector3(0.0f), Vector3(1.0f), Vector3(2.0f)});
         },
         [](Node*, Node* clone) { EXPECT_EQ(Get<MeshFilter>(clone)->sharedMesh()->vertexCount(), 3); }},
        {"MeshRenderer",
         [] {
             Node* n = Node::Create("Quad");
             n->AddComponent<MeshFilter>()->mesh()->SetVertices({Vector3(0.0f)});
             n->AddComponent<MeshRenderer>()->material()->SetColor(Color::Black());
             return n;
         },
         [](Node* clone) {
             // The original's material is black, so red read back through sharedMaterial() can
             // only come from this edit to the clone.
             Get<MeshRenderer>(clone)->material()->SetColor(Color{1, 0, 0, 1});
         },
         [](Node*, Node* clone) {
             EXPECT_EQ(Get<MeshRenderer>(clone)->sharedMaterial()->color(), (Color{1, 0, 0, 1}));
         }},
        {"TextMesh",
         [] {
             Node* n = Node::Create("Label");
             n->AddComponent<TextMesh>()->SetText("ab");
             return n;
         },
         [](Node* clone) {
             Get<TextMesh>(clone)->SetColor(Color{1, 0, 0, 0.5f});
         },
         [](Node*, Node* clone) {
             // The colour is read from the generated mesh and not from the component's setting, so
             // the change must have reached the vertices of the text "ab", which was set on the
             // original only.
             const auto& colors = Get<TextMesh>(clone)->mesh()->colorData();
             ASSERT_FALSE(colors.empty());
             EXPECT_EQ(colors[0], (Color{1, 0, 0, 0.5f}));
         }},
        {"Camera",
         [] {
             Node* n = Node::Create("Eye");
             n->AddComponent<Camera>()->orthographicSize = 5.0f;
             return n;
         },
         [](Node* clone) {
             // The check looks at renderCount alone, so the clone has to be drawn as a camera in
             // its own right after these edits.
             Get<Camera>(clone)->orthographicSize = 2.0f;
             Get<Camera>(clone)->backgroundColor = Color::Black();
         },
         [](Node*, Node* clone) { EXPECT_GT(Get<Camera>(clone)->renderCount, 0); }},
        {"AudioSource",
         [] {
             Node* n = Node::Create("Speaker");
             auto* source = n->AddComponent<AudioSource>();
             // The clip carries no samples. Its length of 10 seconds gives the clone something to
             // be playing when the check runs.
             source->clip = std::make_shared<AudioClip>();
             source->clip->name = "bell";
             source->clip->length = 10.0f;
             return n;
         },
         [](Node* clone) {
             Get<AudioSource>(clone)->volume = 0.5f;
             Get<AudioSource>(clone)->Play();
         },
         [](Node*, Node* clone) { EXPECT_TRUE(Get<AudioSource>(clone)->isPlaying()); }},
        {"Animator",
         [] {
             Node* n = Node::Create("Door");
             auto* animator = n->AddComponent<Animator>();
             animator->controller = DoorController();
             // The original is already in the looping "Idle" clip when it is cloned, so the
             // trigger has to take the clone out of a running state.
             animator->Play("Idle");
             return n;
         },
         [](Node* clone) { Get<Animator>(clone)->SetTrigger("Open"); },
         [](Node*, Node* clone) { EXPECT_EQ(Get<Animator>(clone)->currentClip(), "Open"); }},
        {"ParticleSystem",
         [] {
             Node* n = Node::Create("Sparks");
             n->AddComponent<ParticleSystem>()->burstCount = 5;
             return n;
         },
         [](Node* clone) { Get<ParticleSystem>(clone)->Clear(); },
         [](Node*, Node* clone) { EXPECT_EQ(Get<ParticleSystem>(clone)->particleCount(), 0); }},
        {"BoxCollider",
         [] {
             Node* n = Node::Create("Box");
             n->AddComponent<BoxCollider>();
             return n;
         },
         [](Node* clone) { Get<BoxCollider>(clone)->size = Vector3(4.0f); },
         [](Node*, Node* clone) {
             RaycastHit hit;
             // With a size of 4 the clone's box reaches 2 units to either side of its centre, so a
             // ray at x = 1.5 enters it, while the original keeps its default size. A hit on the
             // clone shows that raycasts use the new size.
             EXPECT_TRUE(Physics::Raycast(Ray{Vector3(1.5f, 0.0f, -10.0f), Vector3(0, 0, 1)}, hit));
             EXPECT_EQ(hit.node, clone);
         }},
        {"RectCollider",
         [] {
             Node* n = Node::Create("Rect");
             n->AddComponent<RectCollider>();
             return n;
         },
         [](Node* clone) { Get<RectCollider>(clone)->size = Vector2(4.0f); },
         [](Node*, Node* clone) { EXPECT_EQ(Get<RectCollider>(clone)->size, Vector2(4.0f)); }},
        {"ImageBlur",
         [] {
             Node* n = Node::Create("Blur");
             n->AddComponent<Camera>();
             n->AddComponent<ImageBlur>()->radius = 4.0f;
             return n;
         },
         [](Node* clone) { Get<ImageBlur>(clone)->radius = 1.0f; },
         [](Node* original, Node* clone) {
             // Both radii are read: the clone must take its new value and the original must not
             // follow it.
             EXPECT_EQ(Get<ImageBlur>(clone)->radius, 1.0f);
             EXPECT_EQ(Get<ImageBlur>(original)->radius, 4.0f);
         }},
    };
    return cases;
}

CLONE_CASE_SUITE(CloneKindTest, EngineKinds, Cases);

// Holds references in every shape a component keeps them in; its copy constructor makes and drops temporaries, as
// copy constructors may.
struct Holder : Component
{
    PLATFORM_COMPONENT(Holder)
    Ref<Node> self;
    Ref<Node> child;
    Ref<Node> outside;
    Ref<Node> cached;
    std::vector<Ref<Component>> parts;
    std::map<std::string, Ref<Node>> byName;
    // The reference is hidden in a closure, so it can be found only when copying the function
    // copies the captured Ref.
    std::function<Node*()> lookup;

    Holder() = default;
    // With a hand-written copy constructor, a member left out of this list would start empty in
    // the clone, so a new field must be added here too.
    Holder(const Holder& other)
        : Component(other), self(other.self), child(other.child), outside(other.outside), cached(other.cached),
          parts(other.parts), byName(other.byName), lookup(other.lookup)
    {
        std::vector<Ref<Node>> scratch;
        for (int i = 0; i < 20; ++i)
            scratch.push_back(other.child); // grows and reallocates: the moved-from copies die in the scope
        Ref<Node> temporary = other.self;
        // Reserving room for more entries moves the copied parts to new storage, so references
        // must still be followed after they have changed address.
        parts.reserve(parts.size() + 8);
    }
};

class CloneReferenceTest : public testing_support::EngineTest
{
};

TEST_F(CloneReferenceTest, ReferencesIntoTheSubtreeFollowTheCopyWhereverTheyAreHeld)
{
    Node* outside = Node::Create("Outside");
    // A live original is built directly and a template through Engine::BuildDormant. Both must
    // give the same references, and both point to the one outside node made before the loop.
    for (CloneOrigin origin : {CloneOrigin::Live, CloneOrigin::Template}) {
        SCOPED_TRACE(origin == CloneOrigin::Live ? "live" : "template");
        auto build = [&] {
            Node* root = Node::Create("Root");
            Node* child = Node::Create("Child", root);
            auto* collider = child->AddComponent<BoxCollider>();
            auto* holder = root->AddComponent<Holder>();
            holder->self = root;
            holder->child = child;
            holder->outside = outside;
            // One entry refers to the component that holds the list and the other to a component
            // on the child, so references to components are covered at both levels.
            holder->parts = {holder, collider};
            holder->byName["child"] = child;
            holder->byName["outside"] = outside;
            Ref<Node> captured(child);
            holder->lookup = [captured] { return captured.get(); };
            return root;
        };
        Node* original = origin == CloneOrigin::Template ? Engine::BuildDormant(build) : build();
        // Set after the build, as a cached lookup is.
        original->GetComponent<Holder>()->cached = original->child(0);

        Node* copy = Instantiate(original, nullptr);
        auto* h = copy->GetComponent<Holder>();
        Node* copiedChild = copy->child(0);
        // Each reference must lead to the counterpart in the copy: the root becomes copy and the
        // child becomes copy's first child.
        EXPECT_EQ(h->self.get(), copy);
        EXPECT_EQ(h->child.get(), copiedChild);
        EXPECT_EQ(h->cached.get(), copiedChild);
        // The outside node is not part of the cloned subtree and has no counterpart, so this
        // reference keeps its target.
        EXPECT_EQ(h->outside.get(), outside);
        ASSERT_EQ(h->parts.size(), 2u);
        EXPECT_EQ(h->parts[0].get(), h);
        EXPECT_EQ(h->parts[1].get(), copiedChild->GetComponent<BoxCollider>());
        EXPECT_EQ(h->byName["child"].get(), copiedChild);
        EXPECT_EQ(h->byName["outside"].get(), outside);
        EXPECT_EQ(h->lookup(), copiedChild);
        // The original keeps its own.
        EXPECT_EQ(original->GetComponent<Holder>()->child.get(), original->child(0));
    }
}

TEST_F(CloneReferenceTest, DeadAndOutsideReferencesAreLeftAsTheyAre)
{
    Node* root = Node::Create("Root");
    Node* doomed = Node::Create("Doomed", root);
    auto* holder = root->AddComponent<Holder>();
    holder->child = doomed;
    // No engine step runs between this and the Instantiate below, so the clone must leave out the
    // destroyed child even then, along with the reference to it.
    Destroy(doomed);
    Node* copy = Instantiate(root, nullptr);
    EXPECT_FALSE(copy->GetComponent<Holder>()->child);
    EXPECT_EQ(copy->childCount(), 0);
}

TEST_F(CloneReferenceTest, RefsCopiedBetweenClonesKeepTheirTarget)
{
    Node* a = Node::Create("A");
    Ref<Node> kept(a);
    Instantiate(a, nullptr);
    // These copies are made between two clones, not during one. Neither the finished clone nor the
    // next may redirect them, although they point at the very node being cloned.
    std::vector<Ref<Node>> later(4, kept);
    Instantiate(a, nullptr);
    for (const auto& r : later)
        EXPECT_EQ(r.get(), a);
}

TEST(CloneMemberTest, MembersKeptFromClonesCopyAsPlainValuesElsewhere)
{
    NotCloned<std::shared_ptr<int>> single(std::make_shared<int>(3));
    // Outside a clone both wrappers copy like a plain shared pointer: the copy points at the same
    // object.
    NotCloned<std::shared_ptr<int>> copy = single;
    EXPECT_EQ(copy.get(), single.get());

    ClonedDeep<std::vector<int>> list(std::make_shared<std::vector<int>>(std::vector<int>{1, 2}));
    ClonedDeep<std::vector<int>> shared = list;
    EXPECT_EQ(shared.get(), list.get());

    // From here copies count as part of a clone. The same sources that shared their pointers above
    // now give null for NotCloned and a separate vector, again {1, 2}, for ClonedDeep.
    CloneScope scope;
    NotCloned<std::shared_ptr<int>> cloned = single;
    ClonedDeep<std::vector<int>> deep = list;
    scope.Finish();
    EXPECT_EQ(cloned, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_NE(deep.get(), list.get());
    EXPECT_EQ(*deep, *list);
}

class CloneBehaviourTest : public testing_support::EngineTest
{
};

TEST_F(CloneBehaviourTest, ACloneOfAPlayingSourceIsSilentUntilItPlays)
{
    Node* n = Node::Create("Speaker");
    auto* source = n->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>();
    source->clip->name = "bell";
    source->clip->length = 10.0f;
    source->Play();
    Node* copy = Instantiate(n, nullptr);
    EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(source->isPlaying());
    // The device never played the clone, so it hears no stop for it.
    const size_t heard = HeadlessAudioDevice()->events.size();
    Destroy(copy);
    // Comparing counts catches an added event of any kind, not just a stop.
    EXPECT_EQ(HeadlessAudioDevice()->events.size(), heard);
}

TEST_F(CloneBehaviourTest, AClonedCameraRendersAfterTheCamerasMadeBeforeIt)
{
    for (CloneOrigin origin : {CloneOrigin::Live, CloneOrigin::Template}) {
        SCOPED_TRACE(origin == CloneOrigin::Live ? "live" : "template");
        auto build = [] {
            Node* n = Node::Create("First");
            n->AddComponent<Camera>();
            return n;
        };
        Node* first = origin == CloneOrigin::Template ? Engine::BuildDormant(build) : build();
        auto* second = Node::Create("Second")->AddComponent<Camera>();
        // The copy's source was made before second, so an order inherited from the source would
        // place the copy too early.
        auto* copy = Instantiate(first, nullptr)->GetComponent<Camera>();
        const std::vector<Camera*> order = Camera::RenderOrder();
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order.back(), copy);
        // This also fails when second is missing from the list, since find would then return the
        // end.
        EXPECT_LT(std::find(order.begin(), order.end(), second), std::find(order.begin(), order.end(), copy));
        Destroy(second->node());
        Destroy(copy->node());
        // A live original is an ordinary node whose camera would otherwise carry over into the
        // template round.
        if (origin == CloneOrigin::Live)
            Destroy(first);
        Engine::Step();
    }
}

} // namespace
