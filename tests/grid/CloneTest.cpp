/*
 * Checks that a cloned node's grid components work on their own state and not on the original's.
 * Each case in the table gives three steps: build the node to clone, act on the clone, then
 * compare original and clone. The steps capture nothing, so a later one reaches earlier objects
 * through the nodes passed to it or by node name.
 */
#include <gtest/gtest.h>

#include "grid/Movement.h"
#include "grid/PathfinderTest.h"
#include "platform/Engine.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMaps.h"

using grid::Movement;
using grid::MovementManager;
using platform::Node;
using platform::Vector3;
using testing_support::CloneCase;
using testing_support::CloneOrigin;

namespace {

template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    // A non-fatal check, since gtest's fatal ASSERT macros need a function returning void; a null
    // result is recorded as a failure and still returned to the caller.
    EXPECT_NE(c, nullptr);
    return c;
}

const std::vector<CloneCase>& Cases()
{
    static const std::vector<CloneCase> cases = {
        // A mover on its way: a live one has taken its first cell off the queue when it is cloned.
        {"Movement",
         [] {
             Node* n = Node::Create("Walker");
             auto* mover = n->AddComponent<Movement>();
             mover->speed = 60.0f;
             auto path = std::make_shared<Movement::Path>();
             for (int x = 1; x <= 10; ++x)
                 path->push_back(Vector3(static_cast<float>(x), 0.0f, 0.0f));
             mover->Move(path);
             return n;
         },
         [](Node*) {},
         [](Node* original, Node* clone) {
             const auto& mine = Get<Movement>(original)->path();
             EXPECT_NE(Get<Movement>(clone)->path(), mine);
             // The first cell is at x = 1, so a greater x shows that the clone has gone on past it
             // along the path.
             EXPECT_GT(clone->localPosition().x, 1.0f);
             EXPECT_EQ(mine->size(), original->activeInHierarchy() ? 9u : 10u)
                 << "the clone walked its original's path";
         }},
        {"MovementManager",
         [] {
             auto* map = Node::Create("Map")->AddComponent<testing_support::TestWorldMap>();
             Node* n = Node::Create("Movers");
             // The node stays inactive while the component is added, so the map is already set
             // when the node becomes active.
             n->SetActive(false);
             n->AddComponent<MovementManager>()->map = map;
             n->SetActive(true);
             map->Build(4, 4);
             return n;
         },
         [](Node* clone) {
             auto* mover = Node::Create("Walker")->AddComponent<Movement>();
             mover->SetPosition(Vector3(1.0f, -1.0f, 0.0f));
             Get<MovementManager>(clone)->AddMovement(mover);
         },
         [](Node* original, Node* clone) {
             // The walker was added to the clone's manager alone, so only that manager may know
             // its location.
             Movement* walker = platform::FindActiveNode("Walker")->GetComponent<Movement>();
             grid::Pathfinder::Point cell;
             EXPECT_TRUE(Get<MovementManager>(clone)->GetLocation(walker, cell));
             EXPECT_FALSE(Get<MovementManager>(original)->GetLocation(walker, cell));
         }},
        {"PathfinderTest",
         [] {
             Node* n = Node::Create("Probe");
             n->AddComponent<grid::PathfinderTest>()->width = 3;
             return n;
         },
         [](Node* clone) { Get<grid::PathfinderTest>(clone)->height = 4; },
         [](Node* original, Node* clone) {
             // Two null pathfinders would compare equal below, so this check first makes sure the
             // clone has one at all.
             ASSERT_NE(Get<grid::PathfinderTest>(clone)->pathfinder(), nullptr);
             EXPECT_NE(Get<grid::PathfinderTest>(clone)->pathfinder(),
                       Get<grid::PathfinderTest>(original)->pathfinder());
         }},
    };
    return cases;
}

CLONE_CASE_SUITE(GridCloneTest, GridKinds, Cases);

} // namespace
