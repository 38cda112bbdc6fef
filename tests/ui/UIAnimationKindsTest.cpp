/*
 * Plays each kind of interface animation through the same frame-by-frame check, then tests what
 * belongs to single cases: moving scales, layered animations, replays from inside a finish, and
 * copies. A table pairs a builder, which attaches an animation to a freshly made host node, with a
 * reader that returns the posed value as progress, so one loop can judge unlike kinds. The tests
 * advance time by stepping the engine. Two of them stop the game clock, so movement there must
 * come from unscaled time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Time.h"
#include "tests/ui/UiFixture.h"
#include "ui/UIController.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIFadeScaleAnimation.h"
#include "ui/UIMixedAnimation.h"
#include "ui/UIMultiScaleAnimation.h"
#include "ui/UIScaleAnimation.h"

using namespace ui;
using namespace ui_test;
using platform::AnimationCurve;
using platform::Ref;

namespace {

// An element that keeps the last fade factor it was given.
class AlphaProbe : public UIElement
{
    PLATFORM_COMPONENT(AlphaProbe)
public:
    // Starts at -1, a value no test expects as a pose, so an element that was skipped cannot pass
    // for one faded to 0.
    float alpha = -1.0f;
    void SetAlphaParam(float value) override { alpha = value; }
};

// value = progress over 0..2, so poses past the end show.
AnimationCurve Identity()
{
    return AnimationCurve::Linear({{0.0f, 0.0f}, {2.0f, 2.0f}});
}

// What an animation under test works on: a host node that carries the animation, two children it poses, and an
// element and a node that are already gone (list kinds hold them first, to show that dead entries are skipped).
struct Kit
{
    Node* host = nullptr;
    Node* target = nullptr;
    Node* second = nullptr;
    AlphaProbe* probe = nullptr;
    // Build fills the two dead references; Of leaves them empty.
    Ref<UIElement> goneElement;
    Ref<Node> goneNode;

    static Kit Build(const std::string& name, Node* parent)
    {
        Kit k;
        k.host = Node::Create(name, parent);
        // Of finds the parts of a copied host by the names Target and Second, so a change of name
        // here must be made there too.
        k.target = Node::Create("Target", k.host);
        k.probe = k.target->AddComponent<AlphaProbe>();
        k.second = Node::Create("Second", k.host);
        Node* gone = Node::Create("Gone", k.host);
        // Both references are taken while the node exists. After Destroy they are dead entries
        // rather than ones that were never set.
        k.goneElement = gone->AddComponent<AlphaProbe>();
        k.goneNode = gone;
        platform::Destroy(gone);
        return k;
    }
    // The same parts in a copy of the host.
    static Kit Of(Node* host)
    {
        Kit k;
        k.host = host;
        k.target = host->FindChild("Target");
        k.probe = k.target->GetComponent<AlphaProbe>();
        k.second = host->FindChild("Second");
        return k;
    }
};

// One row of the shared table. Its functions are plain pointers, so the lambdas in the table must
// not capture, and what they need comes in through the kit. An animation that drives two values
// can have a row for each, because read returns a single number.
struct Kind
{
    const char* name;
    // Adds the animation to kit.host, with its curves = Identity() and the given duration.
    UIAnimation* (*build)(Kit& kit, float seconds);
    // The pose value the animation drives.
    float (*read)(const Kit& kit);
    // Moves clamp their progress to 0..1; curves take it as it comes.
    bool clamped;
};

// The fade row has to stay first: other tests take kKinds[0], and one casts the result to
// UIFadeAnimation without a check. The scale readers use different axes, x, y or z, and so cover
// more than one component.
const Kind kKinds[] = {
    {"Fade",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIFadeAnimation>();
         a->elements = {k.goneElement, k.probe};
         a->fadeCurve = Identity();
         a->animationTime = seconds;
         return a;
     },
     [](const Kit& k) { return k.probe->alpha; }, false},
    {"FadeScale fades",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIFadeScaleAnimation>();
         a->fadeElements = {k.goneElement, k.probe};
         a->fadeCurve = Identity();
         a->scaleElement = k.second;
         a->scaleCurve = Identity();
         a->animationTime = seconds;
         return a;
     },
     [](const Kit& k) { return k.probe->alpha; }, false},
    {"FadeScale scales",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIFadeScaleAnimation>();
         a->fadeElements = {k.probe};
         a->fadeCurve = Identity();
         a->scaleElement = k.second;
         a->scaleCurve = Identity();
         a->animationTime = seconds;
         return a;
     },
     [](const Kit& k) { return k.second->localScale().z; }, false},
    {"MultiScale",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIMultiScaleAnimation>();
         // Two live nodes stand behind the dead one. The reader answers NAN when their scales
         // differ, and a comparison with NAN fails, so an animation that stops at the dead entry
         // or poses just one node cannot pass.
         a->elements = {k.goneNode, k.target, k.second};
         a->scaleCurve = Identity();
         a->animationTime = seconds;
         return a;
     },
     [](const Kit& k) {
         // Every node gets the same scale.
         return k.target->localScale() == k.second->localScale() ? k.second->localScale().y : NAN;
     },
     false},
    {"Scale",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIScaleAnimation>();
         a->element = k.second;
         a->scaleCurve = Identity();
         a->animationTime = seconds;
         return a;
     },
     [](const Kit& k) { return k.second->localScale().x; }, false},
    {"Scale moving",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIScaleAnimation>();
         a->element = k.second;
         a->scaleCurve = Identity();
         a->animationTime = seconds;
         // Moving from x = 0 to 10 lets the reader get progress back by dividing by 10: at
         // progress 0.25 the node is at x = 2.5. At 1.2 the scale reads 1.2 but the position stops
         // at x = 10, hence the clamped flag in this row.
         a->movingEffect = true;
         a->startPoint = Vector3(0.0f, 0.0f, 0.0f);
         a->endPoint = Vector3(10.0f, 0.0f, 0.0f);
         return a;
     },
     // The start pose leaves the position alone, so only updates show here; the scale tells the start apart.
     [](const Kit& k) { return k.second->localScale().x > 0.0f ? k.second->localPosition().x / 10.0f : 0.0f; }, true},
    {"Mixed scale layer",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIMixedAnimation>();
         UIMixedAnimation::ScaleLayer layer;
         layer.elements = {k.goneNode, k.target, k.second};
         layer.scaleCurve = Identity();
         layer.animationTime = seconds;
         // With a single layer the whole animation lasts as long as that layer, so the timings
         // shared by the other kinds apply here too.
         a->scaleAnimations = {layer};
         return a;
     },
     [](const Kit& k) { return k.target->localScale() == k.second->localScale() ? k.second->localScale().x : NAN; },
     false},
    {"Mixed move layer",
     [](Kit& k, float seconds) -> UIAnimation* {
         auto* a = k.host->AddComponent<UIMixedAnimation>();
         UIMixedAnimation::MoveLayer layer;
         layer.elements = {k.goneNode, k.target, k.second};
         layer.startPoint = Vector3(0.0f, 0.0f, 0.0f);
         // The movement is along y and is read back as y / 10.
         layer.endPoint = Vector3(0.0f, 10.0f, 0.0f);
         layer.animationTime = seconds;
         a->moveAnimations = {layer};
         return a;
     },
     [](const Kit& k) {
         return k.target->localPosition() == k.second->localPosition() ? k.second->localPosition().y / 10.0f : NAN;
     },
     true},
};

class AnimationKindsTest : public UiTest
{
protected:
    // Counts the onFinished calls of animations made through Build. It keeps adding up within a
    // test, so a loop over several cases has to set it to 0 itself.
    int finishes = 0;
    UIAnimation* Build(const Kind& kind, Kit& kit, float seconds)
    {
        UIAnimation* a = kind.build(kit, seconds);
        a->onFinished.Add([this](UIAnimation*) { ++finishes; });
        return a;
    }
};

TEST_F(AnimationKindsTest, EveryKindPosesEachUnscaledFrameAndFinishesOneFrameAfterItsTimeRanOut)
{
    struct Timing
    {
        float seconds;
        float frame;
        // Progress after each update before the one that finishes.
        std::vector<float> progress;
    };
    // Over 0.5 s, frames of 0.125 s each add 0.25 of progress: four poses, then a fifth frame that
    // finishes. Frames of 0.2 s add 0.4, so the third reaches 1.2 and the fourth finishes. A
    // duration of 0 or less gives no pose besides the start and finishes on the first frame.
    const Timing timings[] = {
        {0.5f, 0.125f, {0.25f, 0.5f, 0.75f, 1.0f}},
        // The frame that crosses zero poses past the end.
        {0.5f, 0.2f, {0.4f, 0.8f, 1.2f}},
        {0.0f, 0.125f, {}},
        {-1.0f, 0.125f, {}},
    };
    // Paused: the game clock stands still, the interface's does not.
    platform::Time::SetTimeScale(0.0f);
    for (const Kind& kind : kKinds) {
        for (const Timing& t : timings) {
            SCOPED_TRACE(std::string(kind.name) + " over " + std::to_string(t.seconds) + " s by " +
                         std::to_string(t.frame));
            Kit kit = Kit::Build(kind.name, rootNode);
            UIAnimation* a = Build(kind, kit, t.seconds);
            finishes = 0;
            a->Play();
            // Play applies the start pose at once, before a frame has run.
            EXPECT_NEAR(kind.read(kit), 0.0f, 1e-5f);
            for (float p : t.progress) {
                platform::Engine::Step(t.frame);
                EXPECT_NEAR(kind.read(kit), kind.clamped ? std::min(p, 1.0f) : p, 1e-5f);
                EXPECT_TRUE(a->isPlaying());
            }
            // Confirms that the pause held, so the poses cannot have come from game time.
            EXPECT_EQ(platform::Time::deltaTime(), 0.0f);
            // Taken before the finishing frame, to show below that neither that frame nor the
            // three after it write another pose. With a duration of 0 the start pose is therefore
            // what remains.
            const float last = kind.read(kit);
            platform::Engine::Step(t.frame);
            EXPECT_FALSE(a->isPlaying());
            EXPECT_EQ(finishes, 1);
            platform::Engine::StepFrames(3, t.frame);
            EXPECT_EQ(finishes, 1);
            EXPECT_EQ(kind.read(kit), last);
            platform::Destroy(kit.host);
        }
    }
}

TEST_F(AnimationKindsTest, AControllerDisappearsOnUnscaledTimeWhileTheGameIsPaused)
{
    Kit kit = Kit::Build("Screen", rootNode);
    auto* fade = static_cast<UIFadeAnimation*>(kKinds[0].build(kit, 0.5f));
    auto* controller = kit.host->AddComponent<UIController>();
    controller->view = kit.probe;
    controller->disappearAnimation = fade;
    controller->SetShow(true);
    platform::Time::SetTimeScale(0.0f);

    controller->Disappear();
    // Four frames of 0.125 s use up the 0.5 s and reach full progress, but the screen stays shown
    // until the fifth frame finishes the fade.
    platform::Engine::StepFrames(4, 0.125f);
    EXPECT_TRUE(controller->show());
    EXPECT_FLOAT_EQ(kit.probe->alpha, 1.0f);
    platform::Engine::Step(0.125f);
    EXPECT_FALSE(controller->show());
    EXPECT_EQ(platform::Time::deltaTime(), 0.0f);
}

TEST_F(AnimationKindsTest, AReplayDuringFinishRunsAnewWithTheCallbackItWasGiven)
{
    // Either way of replaying from inside Finish: the new callback must survive the one that just ran.
    for (bool fromEvent : {false, true}) {
        SCOPED_TRACE(fromEvent ? "from onFinished" : "from the finish callback");
        // The journal outlives a pass of the loop, so it is emptied for each.
        Journal().clear();
        Kit kit = Kit::Build("Chain", rootNode);
        UIAnimation* a = kKinds[0].build(kit, 0.25f);
        auto replay = [a] { a->Play([] { Journal().push_back("second"); }); };
        // The listener stays attached during the replay. Without this flag it would start another
        // run at each finish, and the animation would not come to rest.
        bool replayed = false;
        a->onFinished.Add([&](UIAnimation*) {
            Journal().push_back("event");
            if (fromEvent && !replayed) {
                replayed = true;
                replay();
            }
        });
        a->Play([&] {
            Journal().push_back("first");
            if (!fromEvent)
                replay();
        });
        // Of these three frames two pose, at 0.5 and 1.0, and the third finishes. The finish
        // callback runs before the event, so both ways of replaying give the same journal up to
        // here.
        platform::Engine::StepFrames(3, 0.125f);
        EXPECT_EQ(JournalText(), "first event");
        EXPECT_TRUE(a->isPlaying());
        // The replay posed its start within the finishing frame, so the fade reads 0 and not the 1
        // of the first run's end.
        EXPECT_EQ(kit.probe->alpha, 0.0f);
        platform::Engine::StepFrames(3, 0.125f);
        EXPECT_EQ(JournalText(), "first event second event");
        EXPECT_FALSE(a->isPlaying());
        // The callbacks hold references to local variables of this pass, so the host is destroyed
        // before those go out of scope.
        platform::Destroy(kit.host);
    }
}

TEST_F(AnimationKindsTest, AMovingScaleStartsWhereTheNodeIsAndJumpsOntoItsLineAtTheFirstUpdate)
{
    Kit kit = Kit::Build("Slide", rootNode);
    // A place off the line from startPoint to endPoint, so that the jump onto the line can be
    // seen.
    kit.second->SetLocalPosition(Vector3(-50.0f, 7.0f, 0.5f));
    auto* a = kit.host->AddComponent<UIScaleAnimation>();
    a->element = kit.second;
    a->scaleCurve = Identity();
    a->animationTime = 0.5f;
    a->movingEffect = true;
    a->startPoint = Vector3(0.0f, 10.0f, 0.0f);
    a->endPoint = Vector3(100.0f, 20.0f, 0.0f);

    a->Play();
    EXPECT_EQ(kit.second->localPosition(), Vector3(-50.0f, 7.0f, 0.5f));
    EXPECT_EQ(kit.second->localScale(), Vector3(0.0f));
    platform::Engine::Step(0.125f);
    // 0.125 s of 0.5 s is progress 0.25, so x = 0.25 x 100 = 25 and y = 10 + 0.25 x 10 = 12.5. The
    // z of 0.5 is overwritten as well.
    EXPECT_EQ(kit.second->localPosition(), Vector3(25.0f, 12.5f, 0.0f));

    // Without the effect the position is never written.
    a->movingEffect = false;
    kit.second->SetLocalPosition(Vector3(-50.0f, 7.0f, 0.5f));
    a->Play();
    // The fifth frame finishes; the sixth shows that the last pose, scale 1, stays.
    platform::Engine::StepFrames(6, 0.125f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(kit.second->localPosition(), Vector3(-50.0f, 7.0f, 0.5f));
    EXPECT_EQ(kit.second->localScale(), Vector3(1.0f));
}

TEST_F(AnimationKindsTest, MixedLayersRunSideBySideUntilTheLongestHasRunOut)
{
    Kit kit = Kit::Build("Mixed", rootNode);
    auto* a = kit.host->AddComponent<UIMixedAnimation>();
    UIMixedAnimation::ScaleLayer grow;
    grow.elements = {kit.target};
    // The curve goes on to 5 at progress 2, so a layer that ran past its own 0.25 s would show: on
    // the third frame it would read 4 and not 3.
    grow.scaleCurve = AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 3.0f}, {2.0f, 5.0f}});
    grow.animationTime = 0.25f;
    UIMixedAnimation::MoveLayer slide;
    slide.elements = {kit.second};
    slide.startPoint = Vector3(0.0f, -40.0f, 0.0f);
    slide.endPoint = Vector3(0.0f, 40.0f, 0.0f);
    slide.animationTime = 0.5f;
    a->scaleAnimations = {grow};
    a->moveAnimations = {slide};

    a->Play();
    EXPECT_EQ(kit.target->localScale(), Vector3(1.0f));
    EXPECT_EQ(kit.second->localPosition().y, -40.0f);
    const float scales[] = {2.0f, 3.0f, 3.0f, 3.0f};
    // The slide covers 80 units in 0.5 s, 20 each frame, and keeps the animation playing after the
    // scale layer is done.
    const float ys[] = {-20.0f, 0.0f, 20.0f, 40.0f};
    for (int frame = 0; frame < 4; ++frame) {
        platform::Engine::Step(0.125f);
        EXPECT_FLOAT_EQ(kit.target->localScale().x, scales[frame]) << "frame " << frame;
        EXPECT_FLOAT_EQ(kit.second->localPosition().y, ys[frame]) << "frame " << frame;
        EXPECT_TRUE(a->isPlaying());
    }
    platform::Engine::Step(0.125f);
    EXPECT_FALSE(a->isPlaying());

    // Played again, every layer starts over from its own start pose.
    a->Play();
    EXPECT_EQ(kit.target->localScale(), Vector3(1.0f));
    EXPECT_EQ(kit.second->localPosition().y, -40.0f);
    platform::Engine::Step(0.125f);
    EXPECT_FLOAT_EQ(kit.target->localScale().x, 2.0f);

    a->scaleAnimations.clear();
    a->moveAnimations.clear();
    // With no layers there is no time to wait for, so the first frame finishes.
    a->Play();
    platform::Engine::Step(0.125f);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationKindsTest, ACopiedAnimationPosesTheCopyNotTheOriginal)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Kit original = Kit::Build(kind.name, rootNode);
        kind.build(original, 0.5f);
        Node* copyNode = platform::Instantiate(original.host, rootNode);
        Kit copy = Kit::Of(copyNode);
        // Marker values that the animations do not produce, set after the copying so that the copy
        // does not inherit them. A pose that reached a part of the original would overwrite its
        // marker.
        original.probe->alpha = 7.0f;
        original.target->SetLocalScale(Vector3(7.0f));
        original.second->SetLocalScale(Vector3(7.0f));
        original.target->SetLocalPosition(Vector3(70.0f));
        original.second->SetLocalPosition(Vector3(70.0f));

        // Looked up by the base type, since the rows attach different animation classes.
        copyNode->GetComponent<UIAnimation>()->Play();
        // Two frames of 0.125 s out of 0.5 s make progress 0.5 for each kind, moves included.
        platform::Engine::StepFrames(2, 0.125f);
        EXPECT_NEAR(kind.read(copy), 0.5f, 1e-5f);
        EXPECT_EQ(original.probe->alpha, 7.0f);
        EXPECT_EQ(original.target->localScale(), Vector3(7.0f));
        EXPECT_EQ(original.second->localScale(), Vector3(7.0f));
        EXPECT_EQ(original.target->localPosition(), Vector3(70.0f));
        EXPECT_EQ(original.second->localPosition(), Vector3(70.0f));
        platform::Destroy(original.host);
        platform::Destroy(copyNode);
    }
}

} // namespace
