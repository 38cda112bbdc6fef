#pragma once

// Clone checks: a component kind is built once live and once as a dormant template, cloned, and the clone is used as
// a game would use it. The original must read the same afterwards, and the clone must show what was done to it.

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/Node.h"

namespace testing_support {

// Everything of a subtree that a clone could change by sharing: names, activity and poses, and the state of the
// engine's own components (meshes, materials, texts, cameras, sounds, animators, particles, colliders).
std::string Describe(platform::Node* root);

enum class CloneOrigin
{
    Live,
    Template
};

struct CloneCase
{
    std::string kind;
    // Creates the original's subtree and returns its root; runs in the loaded scene or inside a template build.
    std::function<platform::Node*()> build;
    // Uses the clone (the frame after it was made; it must still live); the engine then runs a few frames.
    std::function<void(platform::Node* clone)> change;
    // What the clone must show (nullptr once the clone removed itself); the original is passed for checks that compare
    // the two.
    std::function<void(platform::Node* original, platform::Node* clone)> check = {};
};

// Builds, clones and changes as the case says, checking the original (frozen right after the clone, so that only the
// clone runs) is described the same before and after. Call inside a test.
void RunCloneCase(const CloneCase& c, CloneOrigin origin);

std::string CloneCaseName(const CloneCase& c, CloneOrigin origin);

} // namespace testing_support

// A test suite that runs every case of cases() (a function returning the case list) cloned from a live object and
// from a template. Needs gtest and tests/support/EngineFixture.h.
#define CLONE_CASE_SUITE(Suite, Kinds, cases)                                                                          \
    class Suite : public testing_support::EngineTest,                                                                  \
                  public ::testing::WithParamInterface<std::tuple<size_t, testing_support::CloneOrigin>>               \
    {                                                                                                                  \
    };                                                                                                                 \
    TEST_P(Suite, ChangingTheCloneLeavesTheOriginalAsItWas)                                                            \
    {                                                                                                                  \
        const auto [index, origin] = GetParam();                                                                       \
        testing_support::RunCloneCase(cases()[index], origin);                                                         \
    }                                                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite,                                                                             \
                             ::testing::Combine(::testing::Range<size_t>(0, cases().size()),                           \
                                                ::testing::Values(testing_support::CloneOrigin::Live,                  \
                                                                  testing_support::CloneOrigin::Template)),            \
                             [](const ::testing::TestParamInfo<Suite::ParamType>& param) {                             \
                                 return testing_support::CloneCaseName(cases()[std::get<0>(param.param)],              \
                                                                       std::get<1>(param.param));                      \
                             })
