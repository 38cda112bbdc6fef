/*
 * Checks that cloned world generation components work on their own and leave the original
 * untouched. Each case supplies three functions: one builds the original node, one changes the
 * clone, and one compares the two. The comparison relies on the change having been made first,
 * since it expects new values in the clone and the initial ones in the original. CLONE_CASE_SUITE
 * receives the table through Cases.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"

using platform::Node;
using testing_support::CloneCase;
using testing_support::CloneOrigin;
using worldgen::LandscapeGenerator;
using worldgen::MapTemplate;
using worldgen::WorldGenerator;

namespace {

// Looks up a component and records a failure if the node or the component is missing. EXPECT is
// used because ASSERT can't appear in a function that returns a value.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// A 16-cell block at the origin, which fits in the plans of size 20 used below.
MapTemplate::Block OneBlock()
{
    MapTemplate::Block b;
    b.x = 0;
    b.y = 0;
    b.size = 16;
    b.border = 2;
    return b;
}

const std::vector<CloneCase>& Cases()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<CloneCase> cases = {
        {"WorldGenerator",
         [] {
             Node* n = Node::Create("World");
             auto* generator = n->AddComponent<WorldGenerator>();
             // The landscape is a child of the generator's node, so cloning the node has a
             // reference inside the copied tree to redirect.
             auto* landscape = Node::Create("Landscape", n)->AddComponent<LandscapeGenerator>();
             EXPECT_TRUE(landscape->Load("data/landscape"));
             generator->landscapeGenerator = landscape;
             generator->seed = 7;
             return n;
         },
         [](Node* clone) {
             // The plan sits on a separate node, so generation gets its input from outside the
             // cloned tree.
             auto* plan = Node::Create("Plan")->AddComponent<MapTemplate>();
             plan->size = 20;
             plan->blocks = {OneBlock()};
             Get<WorldGenerator>(clone)->Generate(*plan, [](WorldGenerator*) {});
         },
         [](Node* original, Node* clone) {
             // Had the clone kept the original's pointer, the parent here would be the original
             // node.
             EXPECT_EQ(Get<WorldGenerator>(clone)->landscapeGenerator->node()->parent(), clone);
             EXPECT_EQ(Get<WorldGenerator>(clone)->worldSize(), 20);
             // Still 0 because only the clone generated; 20 would mean the two share state.
             EXPECT_EQ(Get<WorldGenerator>(original)->worldSize(), 0);
         }},
        {"LandscapeGenerator",
         [] {
             Node* n = Node::Create("Landscape");
             EXPECT_TRUE(n->AddComponent<LandscapeGenerator>()->Load("data/landscape"));
             return n;
         },
         [](Node* clone) {
             platform::Pcg32 random{7};
             // A 4-cell island yields a heightmap 5 wide, one sample more than cells, while the
             // original's stays empty at 0.
             Get<LandscapeGenerator>(clone)->GenerateIsland(4, 2, random);
         },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<LandscapeGenerator>(clone)->heightmap().width(), 5);
             EXPECT_EQ(Get<LandscapeGenerator>(original)->heightmap().width(), 0);
         }},
        {"MapTemplate",
         [] {
             Node* n = Node::Create("Plan");
             auto* plan = n->AddComponent<MapTemplate>();
             plan->size = 20;
             plan->blocks = {OneBlock()};
             // The block list starts with one entry. Adding another to the clone must give 2 there
             // and leave 1 here, which shows the vector was copied.
             return n;
         },
         [](Node* clone) { Get<MapTemplate>(clone)->blocks.push_back(OneBlock()); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<MapTemplate>(clone)->blocks.size(), 2u);
             EXPECT_EQ(Get<MapTemplate>(original)->blocks.size(), 1u);
         }},
    };
    return cases;
}

CLONE_CASE_SUITE(WorldgenCloneTest, WorldgenKinds, Cases);

} // namespace
