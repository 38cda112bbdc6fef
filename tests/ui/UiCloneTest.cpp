/*
 * Checks that changing a clone of a UI object leaves its original as it was. Each entry of Cases
 * has three steps: build the original, change the clone, then check the two. The parameterized
 * test passes one entry and one origin at a time to RunCloneCase, which runs the steps. State left
 * outside the nodes, such as the callback counter, has to be reset by the build step because each
 * entry runs once per origin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Font.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIAnimation.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

using platform::Color;
using platform::Node;
using testing_support::CloneCase;
using testing_support::CloneOrigin;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Records a failure if the node or the component is missing. EXPECT is needed here, as ASSERT
// cannot be used in a function that returns a value.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// Counts the finish callbacks of every Play in this file.
int finishes = 0;

// Adds nothing to UIAnimation, so the case tests the playing state and callback of the base class.
class Countdown : public ui::UIAnimation
{
    PLATFORM_COMPONENT(Countdown)
};

// Appends a child node with a camera, so the calls decide the child indices that are read later.
platform::Camera* CameraUnder(Node* parent, const std::string& name)
{
    return Node::Create(name, parent)->AddComponent<platform::Camera>();
}

// Each original caches what it looks up before it is cloned, so a clone that kept the cached reference would write
// into the original.
const std::vector<CloneCase>& Cases()
{
    // Built on the first call and kept, so generator, names and tests all index the same list.
    static const std::vector<CloneCase> cases = {
        {"ViewWithCachedEditor",
         [] {
             Node* n = Node::Create("View");
             n->AddComponent<platform::MeshFilter>();
             n->AddComponent<platform::MeshRenderer>();
             n->AddComponent<foundation::PlaneEditor>()->SetSize(platform::Vector2(40.0f, 20.0f));
             auto* view = n->AddComponent<ui::UIView>();
             // Besides filling the cache, this gives the original an alpha that the check can
             // recognise afterwards.
             view->SetAlpha(0.5f);
             return n;
         },
         [](Node* clone) { Get<ui::UIView>(clone)->SetColor(kRed); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<ui::UIView>(clone)->color(), kRed);
             // The colour is read from the clone's mesh too: the view could report red while its
             // editor had coloured the original's mesh.
             const auto mesh = clone->GetComponent<platform::MeshFilter>()->sharedMesh();
             ASSERT_NE(mesh, nullptr);
             EXPECT_EQ(mesh->colorData().front(), kRed) << "the clone's editor drew into another mesh";
             EXPECT_FLOAT_EQ(Get<ui::UIView>(original)->alpha(), 0.5f);
         }},
        {"TextWithCachedMesh",
         [] {
             Node* n = Node::Create("Label");
             n->AddComponent<platform::TextMesh>()->SetFont(platform::Font::Fallback());
             n->AddComponent<ui::UIText>()->SetText("one");
             return n;
         },
         [](Node* clone) { Get<ui::UIText>(clone)->SetText("two"); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<platform::TextMesh>(clone)->text(), "two");
             EXPECT_EQ(Get<ui::UIText>(original)->text(), "one");
         }},
        // The original's callback belongs to whoever played it: the clone finishing must not call it, and a Play
        // of the clone's own still calls back.
        {"AnimationPlayedWithCallback",
         [] {
             // The case runs for both origins, and a count left from the first run would spoil the
             // second.
             finishes = 0;
             Node* n = Node::Create("Animation");
             // Adds 100 where the clone's callback adds 1, so a wrong total shows which one ran.
             // The expected total is 1.
             n->AddComponent<Countdown>()->Play([] { finishes += 100; });
             return n;
         },
         [](Node* clone) {
             auto* animation = Get<Countdown>(clone);
             // The clone is still playing, so Finish has something to end and would reach a copied
             // callback.
             EXPECT_TRUE(animation->isPlaying());
             animation->Finish();
             EXPECT_EQ(finishes, 0) << "the clone called the original's callback";
             animation->Play([] { ++finishes; });
             animation->Finish();
         },
         [](Node*, Node*) { EXPECT_EQ(finishes, 1); }},
        // A clone sharing the texture would clear and redraw the original's backdrop.
        {"BackgroundEffectAfterInit",
         [] {
             Node* n = Node::Create("Backdrop");
             auto* effect = n->AddComponent<ui::UIBackgroundEffect>();
             // Created first, so it is child 0. The two cameras given to Init become children 1
             // and 2, where the change step finds them in the clone.
             effect->blurCamera = CameraUnder(n, "Blur");
             effect->Init(CameraUnder(n, "Main"), CameraUnder(n, "Interface"));
             EXPECT_NE(effect->texture, nullptr);
             return n;
         },
         [](Node* clone) {
             auto* effect = Get<ui::UIBackgroundEffect>(clone);
             // The texture is left behind when cloning, and the clone makes its own on Init.
             EXPECT_EQ(effect->texture, nullptr) << "the clone shares the original's texture";
             effect->Init(clone->child(1)->GetComponent<platform::Camera>(),
                          clone->child(2)->GetComponent<platform::Camera>());
         },
         [](Node* original, Node* clone) {
             auto* mine = Get<ui::UIBackgroundEffect>(clone);
             ASSERT_NE(mine->texture, nullptr);
             EXPECT_NE(mine->texture, Get<ui::UIBackgroundEffect>(original)->texture);
             // The clone's blur camera must draw into the clone's texture; a target kept from the
             // original would still pass the checks above.
             EXPECT_EQ(mine->blurCamera->targetTexture, mine->texture);
         }},
    };
    return cases;
}

// The parameter is an index into Cases together with the kind of origin to clone from.
class UiCloneTest : public testing_support::EngineTest,
                    public ::testing::WithParamInterface<std::tuple<size_t, CloneOrigin>>
{
};

TEST_P(UiCloneTest, ChangingTheCloneLeavesTheOriginalAsItWas)
{
    const auto [index, origin] = GetParam();
    testing_support::RunCloneCase(Cases()[index], origin);
}

std::string CaseName(const ::testing::TestParamInfo<UiCloneTest::ParamType>& param)
{
    return testing_support::CloneCaseName(Cases()[std::get<0>(param.param)], std::get<1>(param.param));
}

// Pairs every case with both origins: four cases give eight tests.
INSTANTIATE_TEST_SUITE_P(UiKinds, UiCloneTest,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()),
                                            ::testing::Values(CloneOrigin::Live, CloneOrigin::Template)),
                         CaseName);

} // namespace
