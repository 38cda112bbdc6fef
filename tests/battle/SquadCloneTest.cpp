/*
 * Checks that a copied battle node acts on its own state and leaves its original's alone. Each
 * case pairs a name with three steps: build the original, drive the clone, then compare the two.
 * The original has already attacked or been launched when its builder returns, so a copy that
 * still held the original's callback or material would show it. The strike counter is the one
 * piece of state the steps share outside the nodes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/CreatureView.h"
#include "battle/Mount.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "tests/support/BattleSquadFixture.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"

using battle::CreatureView;
using battle::Mount;
using platform::Node;
using platform::Vector3;
using testing_support::CloneCase;

namespace {

// A null node and a missing component both give null and a recorded failure. EXPECT is used
// because ASSERT cannot return from a function that has a result.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// Strikes that ran; a clone must never run its original's.
int& Strikes()
{
    static int count = 0;
    return count;
}

const std::vector<CloneCase>& Cases()
{
    static const std::vector<CloneCase> cases = {
        // A view waiting for its strike: the clone plays the attack, but the strike stays its original's.
        {"CreatureView",
         [] {
             // The counter is static and outlives a case, so it starts again from zero here.
             Strikes() = 0;
             Node* n = Node::Create("View");
             auto* animator = n->AddComponent<platform::Animator>();
             animator->controller = battle_testing::StandInController(false);
             auto* view = n->AddComponent<CreatureView>();
             view->creatureAnimator = animator;
             view->Attack(
                 Vector3(1.0f, 0.0f, 0.0f), [](CreatureView*) { ++Strikes(); }, nullptr);
             return n;
         },
         [](Node* clone) {
             // Signals the end of the hit animation by hand, the moment at which a pending strike
             // would run, then steps on to catch a late one.
             Get<CreatureView>(clone)->OnHitAnimationComplete();
             for (int i = 0; i < 60; ++i)
                 platform::Engine::Step();
         },
         [](Node*, Node* clone) {
             EXPECT_EQ(Strikes(), 0) << "the clone ran its original's strike";
             EXPECT_FALSE(Get<CreatureView>(clone)->isCorpse());
         }},
        // An arrow in flight: the copy flies its own arc.
        {"Arrow",
         [] {
             Node* n = Node::Create("Arrow");
             auto* arrow = n->AddComponent<battle::Arrow>();
             arrow->speed = 4.0f;
             arrow->heightCurve = platform::AnimationCurve::Constant(1.0f);
             arrow->Launch(Vector3(4.0f, 0.0f, 0.0f), nullptr);
             return n;
         },
         [](Node* clone) { Get<battle::Arrow>(clone)->Launch(Vector3(0.0f, 4.0f, 0.0f), nullptr); },
         [](Node*, Node* clone) {
             // The clone may be gone by the time of the check, so null is accepted. The original
             // flew along x and the clone along y, so a positive y can only come from the clone's
             // own launch.
             if (clone) {
                 EXPECT_GT(clone->position().y, 0.0f);
             }
         }},
        // A ray that has faded: its copy fades a material of its own.
        {"MagicRay",
         [] {
             Node* n = Node::Create("Ray");
             Node* view = Node::Create("View", n);
             auto* renderer = view->AddComponent<platform::MeshRenderer>();
             auto* ray = n->AddComponent<battle::MagicRay>();
             ray->viewTransform = view;
             ray->renderers.push_back(renderer);
             ray->defaultMaterial = std::make_shared<platform::Material>("Unlit/Texture");
             ray->alphaAnimationCurve = platform::AnimationCurve::Constant(0.5f);
             ray->Launch(Vector3(3.0f, 0.0f, 0.0f), nullptr);
             return n;
         },
         [](Node* clone) {
             auto* ray = Get<battle::MagicRay>(clone);
             // A different alpha from the original's 0.5, so the two rays need different materials
             // at the same time.
             ray->alphaAnimationCurve = platform::AnimationCurve::Constant(0.1f);
             ray->Launch(Vector3(0.0f, 3.0f, 0.0f), nullptr);
         },
         [](Node* original, Node* clone) {
             if (!clone)
                 return;
             auto* mine = Get<platform::MeshRenderer>(clone->FindChild("View"));
             auto* theirs = Get<platform::MeshRenderer>(original->FindChild("View"));
             EXPECT_NE(mine->sharedMaterial(), theirs->sharedMaterial());
         }},
    };
    return cases;
}

CLONE_CASE_SUITE(SquadCloneTest, SquadKinds, Cases);

} // namespace
