/*
 * Checks the path from a glTF model built in memory and a JSON animator table to a playing node
 * tree. Fixture writes the model, reads it back, parses the table and builds a controller from
 * both; Build then turns these parts into a live tree. The playback tests advance the engine by
 * whole frames and compare the nodes with values sampled straight from the clip's channels. Two
 * parameterised suites cover failure: one feeds tables that cannot be read or built against the
 * model, the other makes a fitting table and a requirement disagree. The event log is shared by
 * all animators, so tests that count events clear it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "tests/platform/GltfDoc.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using gltf_doc::Hierarchy;
using gltf_doc::Json;

namespace {

// The hand-made hierarchy (Body with a child Arm; "swing" turns the arm about y over 2 s, linear, while its position
// jumps by steps) with a second animation that lifts the body, and its table.
struct Fixture
{
    // Both the model and the table stay available beside the controller, so tests can sample
    // channels directly or rebuild and check against the same data.
    gltf::Model model;
    gltf::AnimatorTable table;
    std::shared_ptr<const AnimatorController> controller;

    // Runs the whole load chain: write, read, parse the table, build. A test can swap the table
    // text or change the glTF document through edit.
    explicit Fixture(const std::string& tableText = DefaultTable(), std::function<void(gltf_doc::Doc&)> edit = {})
    {
        gltf_doc::Doc d = Hierarchy();
        const int times = d.Accessor({0, 0.5f}, "SCALAR", 1);
        // Two keys of three floats each: (0, 1, 2) at 0 s and (0, 4, 2) at 0.5 s. The clip is
        // therefore 0.5 s long, which the table's "fall" entry has to match.
        const int lifts = d.Accessor({0, 1, 2, 0, 4, 2}, "VEC3", 3);
        d.j["animations"].push_back(
            {{"name", "fall"},
             {"samplers", {{{"input", times}, {"output", lifts}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}});
        // The edit comes after "fall" is added and before the document is turned into bytes, so it
        // sees both animations and its changes reach the reader.
        if (edit)
            edit(d);
        const LoadResult read = gltf::Read(d.Glb(), "Thing.glb", model);
        // These checks are non-fatal because a constructor cannot use the ASSERT macros; after a
        // failed step the later ones still run and report their own errors.
        EXPECT_TRUE(read) << read.ToString();
        const LoadResult t = gltf::ReadAnimatorTable(tableText, "Thing.events.json", table);
        EXPECT_TRUE(t) << t.ToString();
        const LoadResult c = gltf::BuildController(model, table, "Thing.events.json", controller);
        EXPECT_TRUE(c) << c.ToString();
    }

    // The clip order matters: "swing" is clips[0] and "fall" is clips[1], and the requirement
    // cases further down index the table and its error texts that way. OnFallen sits at 0.5 s,
    // exactly the end of its clip.
    static std::string DefaultTable()
    {
        return R"({"name": "Thing", "defaultClip": "swing",
                   "parameters": [{"name": "Fall", "type": "trigger"}, {"name": "Speed", "type": "float"}],
                   "clips": [{"name": "swing", "length": 2, "loop": true, "events": [{"time": 1, "method": "OnSwing"}]},
                             {"name": "fall", "length": 0.5, "loop": false, "trigger": "Fall", "hold": true,
                              "events": [{"time": 0.5, "method": "OnFallen"}]}]})";
    }
};

// Compares axis by axis with an absolute tolerance, so a failure shows which coordinate is off.
void ExpectNear(Vector3 a, Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ModelAnimationTest : public testing_support::EngineTest
{
protected:
    // The tree with its animator, live in the test scene.
    Node* Build(const Fixture& f)
    {
        // The animated model is put together by hand from the fixture's parts, so the tree plays
        // the same clips that the test samples.
        gltf::AnimatedModel animated;
        animated.model = f.model;
        animated.table = f.table;
        animated.controller = f.controller;
        return gltf::BuildAnimatedTree(animated, "Thing");
    }
};

} // namespace

TEST(ModelAnimation, TracksAddressNodesFromTheBuiltRoot)
{
    struct Case
    {
        const char* name;
        bool secondRoot; // with two scene roots the tree's root is a new node above them
        const char* armPath;
        const char* bodyPath;
    };
    for (const Case& c : {Case{"OneRoot", false, "Arm", ""}, Case{"TwoRoots", true, "Body/Arm", "Body"}}) {
        SCOPED_TRACE(c.name);
        Fixture f(Fixture::DefaultTable(), [&](gltf_doc::Doc& d) {
            // The hierarchy has nodes 0 and 1, so the pushed node gets index 2, and the scene then
            // lists Body and Other as roots.
            if (c.secondRoot) {
                d.j["nodes"].push_back({{"name", "Other"}});
                d.j["scenes"][0]["nodes"] = {0, 2};
            }
        });
        const auto swing = gltf::Tracks(f.model, *f.model.FindClip("swing"));
        // Fatal, because the lines below index both tracks.
        ASSERT_EQ(swing.size(), 2u);
        // Paths start below the built root. With one root Body is that root, so the arm is "Arm"
        // and Body itself is the empty path; with an extra root above, they become "Body/Arm" and
        // "Body".
        EXPECT_EQ(swing[0].path, c.armPath);
        EXPECT_EQ(swing[0].property, AnimatedProperty::LocalRotation);
        EXPECT_EQ(swing[0].interpolation, platform::Interpolation::Linear);
        EXPECT_EQ(swing[1].property, AnimatedProperty::LocalPosition);
        EXPECT_EQ(swing[1].interpolation, platform::Interpolation::Step);
        EXPECT_EQ(gltf::Tracks(f.model, *f.model.FindClip("fall"))[0].path, c.bodyPath);
    }
}

TEST_F(ModelAnimationTest, AnimatorPosesTheTreeAsTheChannelsSampleLoopingAtTheEnd)
{
    Fixture f;
    Node* root = Build(f);
    Node* arm = root->FindChild("Arm");
    ASSERT_NE(arm, nullptr);
    auto* animator = root->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const gltf::Clip& swing = *f.model.FindClip("swing");
    // Each step is a whole number of frames; the clip loops at 2 s.
    struct Case
    {
        int frames;
        float clipTime;
    };
    // At 60 frames a second the running totals are 30, 75, 105 and 135 frames, that is 0.5, 1.25,
    // 1.75 and 2.25 s. The last one passes the 2 s end and wraps to 0.25 s.
    for (const Case& c : {Case{30, 0.5f}, {45, 1.25f}, {30, 1.75f}, {30, 0.25f}}) {
        SCOPED_TRACE(c.clipTime);
        Engine::StepFrames(c.frames); // frames since the last case
        EXPECT_NEAR(animator->clipTime(), c.clipTime, 1e-3f);
        // Channel 0 is the arm's rotation and channel 1 its position, the same order in which
        // Tracks lists them.
        const Vector4 q = swing.channels[0].Sample(c.clipTime);
        // The sample holds x, y, z, w, but the quaternion constructor takes w first.
        const Quaternion want(q.w, q.x, q.y, q.z);
        // Rotated vectors are compared rather than quaternions, since q and -q are the same turn.
        // The x axis is at right angles to the y axis of the swing, so the full angle shows.
        ExpectNear(arm->localRotation() * Vector3(1, 0, 0), want * Vector3(1, 0, 0));
        ExpectNear(arm->localPosition(), Vector3(swing.channels[1].Sample(c.clipTime)));
    }
}

TEST_F(ModelAnimationTest, AHoldingClipStaysOnItsLastPoseAndRaisesItsEventOnce)
{
    Fixture f;
    Node* root = Build(f);
    auto* animator = root->GetComponent<Animator>();
    Engine::Step();
    Animator::ClearEventLog();
    animator->SetTrigger("Fall");
    // 120 frames are 2 s, four times the length of "fall". A clip that looped or raised its event
    // again would have had time to show it.
    Engine::StepFrames(120);
    EXPECT_EQ(animator->currentClip(), "fall");
    // The lift moves node 0, which is the root of this tree. Reading the model negates z, so the
    // expected z is -2.
    ExpectNear(root->localPosition(), {0, 4, -2}); // the last key, glTF (0, 4, 2)
    int fallen = 0;
    // Each comparison adds 0 or 1, so events with other names do not affect the count.
    for (const AnimatorEventRecord& e : Animator::EventLog())
        fallen += e.method == "OnFallen";
    EXPECT_EQ(fallen, 1);
    // A clip that does not hold goes back to rest.
    Fixture loose(R"({"name": "Thing", "defaultClip": "swing",
                      "parameters": [{"name": "Fall", "type": "trigger"}],
                      "clips": [{"name": "swing", "length": 2, "loop": true, "events": []},
                                {"name": "fall", "length": 0.5, "loop": false, "trigger": "Fall", "events": []}]})");
    Node* other = Build(loose);
    other->GetComponent<Animator>()->SetTrigger("Fall");
    // 60 frames are 1 s: "fall" ends after 0.5 s, and without "hold" the animator is back in its
    // default clip by then.
    Engine::StepFrames(60);
    EXPECT_EQ(other->GetComponent<Animator>()->currentClip(), "swing");
}

TEST_F(ModelAnimationTest, ACopyOfAPlayingModelPosesItsOwnNodes)
{
    Fixture f;
    Node* original = Build(f);
    Engine::StepFrames(30); // the original's animator has found its nodes
    // The copy is made after the original has bound its tracks to nodes. If the copy kept those
    // bindings, it would move the original's arm instead of its own.
    Node* copy = Instantiate(original);
    copy->GetComponent<Animator>()->Play("swing");
    // With the original frozen, any later change of its arm could come only from the copy.
    original->GetComponent<Animator>()->speed = 0.0f; // the original stands still from here
    const Quaternion held = original->FindChild("Arm")->localRotation();
    Engine::StepFrames(45);
    const gltf::Clip& swing = *f.model.FindClip("swing");
    // Play starts the copy's clip from the beginning, so 45 frames put it at 0.75 s, whatever time
    // the original had reached.
    const Vector4 q = swing.channels[0].Sample(0.75f);
    ExpectNear(copy->FindChild("Arm")->localRotation() * Vector3(1, 0, 0),
               Quaternion(q.w, q.x, q.y, q.z) * Vector3(1, 0, 0));
    // For unit quaternions a dot product of 1 means the same rotation, so the original's arm has
    // not moved.
    EXPECT_NEAR(glm::dot(original->FindChild("Arm")->localRotation(), held), 1.0f, 1e-6f);
}

TEST_F(ModelAnimationTest, SpeedScalesPlayback)
{
    for (float speed : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        Fixture f;
        Node* root = Build(f);
        auto* animator = root->GetComponent<Animator>();
        animator->SetFloat("Speed", speed);
        // The log outlives the animators, so events from the previous speed must not be counted
        // here.
        Animator::ClearEventLog();
        // OnSwing lies 1 s into the clip: it comes after 1 / speed seconds of play.
        const int due = static_cast<int>(std::lround(60.0f / speed));
        // For speeds 1, 2 and 0.5 the event is due at frame 60, 30 and 120. One frame short of
        // that the log must be empty; two more frames allow for rounding at the boundary while
        // staying far from the next loop.
        Engine::StepFrames(due - 1);
        EXPECT_TRUE(Animator::EventLog().empty()) << "before its time";
        Engine::StepFrames(2);
        ASSERT_EQ(Animator::EventLog().size(), 1u);
        EXPECT_EQ(Animator::EventLog()[0].method, "OnSwing");
        // The old tree has to be gone before the next speed is tried, because its animator would
        // go on writing to the shared log.
        Destroy(root);
        Engine::Step();
    }
}

// ----- tables that are broken or do not fit

namespace {

// One faulty table and the place its error must name. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct BrokenTable
{
    const char* name;
    const char* text;
    const char* field; // "Thing.events.json: <field>" must be in the error
};

class ModelTableBroken : public ::testing::TestWithParam<BrokenTable>
{
};

} // namespace

TEST_P(ModelTableBroken, FailsNamingTheFileAndField)
{
    Fixture f;
    gltf::AnimatorTable table;
    LoadResult result = gltf::ReadAnimatorTable(GetParam().text, "Thing.events.json", table);
    // A table can be well formed and still not fit the model, so one that reads without error goes
    // on to BuildController. The case passes whichever of the two steps reports the fault.
    if (result) {
        std::shared_ptr<const AnimatorController> controller;
        result = gltf::BuildController(f.model, table, "Thing.events.json", controller);
        // A failed build must leave the caller's controller null.
        EXPECT_EQ(controller, nullptr);
    }
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.Mentions(std::string("Thing.events.json: ") + GetParam().field)) << result.ToString();
}

// Indices in the expected fields count from zero: the event at 2.5 s in a 2 s clip is the second
// of the first clip, hence clips[0].events[1].time. The last two cases are sound as tables and
// fail against the model, which has no "jump" and whose "swing" lasts 2 s, not 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelTableBroken,
    ::testing::Values(
        BrokenTable{"NotJson", R"({"name": )", "parse error"},
        BrokenTable{"MissingClips", R"({"name": "Thing", "defaultClip": "swing", "parameters": []})", "clips: missing"},
        BrokenTable{"UnknownParameterType",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [{"name": "Fall", "type": "int"}],
                        "clips": [{"name": "swing", "length": 2, "loop": true, "events": []}]})",
                    "parameters[0].type"},
        BrokenTable{"DefaultIsNoClip",
                    R"({"name": "T", "defaultClip": "idle", "parameters": [],
                        "clips": [{"name": "swing", "length": 2, "loop": true, "events": []}]})",
                    "defaultClip"},
        BrokenTable{"TriggerNotDeclared",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [{"name": "Fall", "type": "bool"}],
                        "clips": [{"name": "swing", "length": 2, "loop": true, "events": []},
                                  {"name": "fall", "length": 0.5, "loop": false, "trigger": "Fall", "events": []}]})",
                    "clips[1].trigger"},
        BrokenTable{"EventPastTheEnd",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [],
                        "clips": [{"name": "swing", "length": 2, "loop": true,
                                   "events": [{"time": 0.5, "method": "A"}, {"time": 2.5, "method": "B"}]}]})",
                    "clips[0].events[1].time"},
        BrokenTable{"LoopThatHolds",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [],
                        "clips": [{"name": "swing", "length": 2, "loop": true, "hold": true, "events": []}]})",
                    "clips[0].hold"},
        BrokenTable{"ClipTheModelLacks",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [],
                        "clips": [{"name": "swing", "length": 2, "loop": true, "events": []},
                                  {"name": "jump", "length": 1, "loop": false, "events": []}]})",
                    "clips[1].name: \"jump\" is not an animation of Thing.glb"},
        BrokenTable{"LengthDisagreesWithTheModel",
                    R"({"name": "T", "defaultClip": "swing", "parameters": [],
                        "clips": [{"name": "swing", "length": 1.5, "loop": true, "events": []}]})",
                    "clips[0].length"}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

struct Unmet
{
    const char* name;
    // Receives both sides, so a case can spoil the table or raise the demand.
    std::function<void(gltf::AnimatorTable&, gltf::AnimatorRequirement&)> change;
    const char* field;
};

class ModelRequirementUnmet : public ::testing::TestWithParam<Unmet>
{
};

// What the fixture's table meets exactly.
gltf::AnimatorRequirement Met()
{
    // Asks for a trigger "Fall" and for a clip entered by it that does not loop, raises OnFallen
    // at its end and holds its last pose.
    return {{{"Fall", gltf::ParameterType::Trigger}}, {{"Fall", false, {{"OnFallen", true}}, true}}};
}

} // namespace

// The baseline for the suite below: since the unchanged pair passes, a failure there comes from
// the one change a case makes.
TEST(ModelRequirement, TheFixtureMeetsItsRequirement)
{
    Fixture f;
    const LoadResult result = gltf::CheckRequirement(f.table, Met(), "Thing.events.json");
    EXPECT_TRUE(result) << result.ToString();
}

TEST_P(ModelRequirementUnmet, FailsNamingTheFileAndField)
{
    Fixture f;
    gltf::AnimatorRequirement needed = Met();
    // The fixture and the requirement are built anew for each case, so changes do not carry over.
    GetParam().change(f.table, needed);
    const LoadResult result = gltf::CheckRequirement(f.table, needed, "Thing.events.json");
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.Mentions(std::string("Thing.events.json: ") + GetParam().field)) << result.ToString();
}

// Requirement and table number their clips differently: r.clips[0] is matched through its trigger
// "Fall" to clips[1] of the table, which is the index the errors give. Event lists are compared as
// a whole and in order, so an event raised twice fails just as a missing one does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelRequirementUnmet,
    ::testing::Values(Unmet{"ParameterMissing",
                            [](auto&, auto& r) {
                                r.parameters.push_back({"Move", gltf::ParameterType::Bool});
                            },
                            "parameters: the game sets the bool \"Move\""},
                      Unmet{"ParameterOfAnotherType",
                            [](auto&, auto& r) { r.parameters[0].type = gltf::ParameterType::Bool; },
                            "parameters: \"Fall\" must be a bool"},
                      Unmet{"NoClipEnteredBy",
                            [](auto&, auto& r) {
                                r.clips.push_back({"Die", false, {}});
                            },
                            "clips: no clip is entered by \"Die\""},
                      Unmet{"EventMissing",
                            [](auto&, auto& r) { r.clips[0].events.insert(r.clips[0].events.begin(), {"OnFall"}); },
                            "clips[1].events: raises [OnFallen], but the game waits for [OnFall, OnFallen]"},
                      Unmet{"EventRaisedTwice",
                            [](auto& table, auto&) {
                                table.clips[1].events.push_back({0.25f, "OnFallen"});
                            },
                            "clips[1].events: raises [OnFallen, OnFallen]"},
                      Unmet{"EndingBeforeTheEnd", [](auto& table, auto&) { table.clips[1].events[0].time = 0.25f; },
                            "clips[1].events[0].time: OnFallen at 0.25 s must come at the clip's end"},
                      Unmet{"MustLoop", [](auto&, auto& r) { r.clips[0].loop = true; }, "clips[1].loop"},
                      Unmet{"MustHold", [](auto& table, auto&) { table.clips[1].hold = false; }, "clips[1].hold"}),
    [](const auto& p) { return std::string(p.param.name); });
