/*
 * Loads the committed models as templates and plays the clips the game depends on, to check that
 * their events come at the declared times. The fixture loads the rules tables first, because the
 * loader and the requirement lookup both take them. Play puts a fresh copy of a template through
 * one clip and returns the events it raised, and ClipEnteredBy finds the clip to compare them
 * with. The last test swaps the asset root for a small folder with a changed event table and
 * expects that model to be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/ModelTemplates.h"
#include "gamedata/RulesTables.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = Engine::kDefaultStep;

class ModelTemplatesTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const LoadResult loaded = gamedata::RulesTables::Load();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // dereference rules without a check of their own.
        ASSERT_TRUE(loaded) << loaded.ToString();
        rules = gamedata::RulesTables::current();
    }
    // Puts the asset root back even when a test that moved it ended early on a failed ASSERT;
    // otherwise later tests would look for assets in a temporary folder.
    void TearDown() override
    {
        Resources::SetAssetRoot(GAME_SOURCE_DIR "/assets");
        Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // Borrowed from RulesTables::current() and set by SetUp before each test.
    const gamedata::RulesTables* rules = nullptr;
};

struct Raised
{
    std::string method;
    float at; // seconds of play since the clip was entered
};

// Enters the clip that enteredBy starts on a fresh copy of model and plays it for seconds, frame by frame, noting
// every event of that clip and when it came.
std::vector<Raised> Play(const std::string& model, const gltf::AnimatorParameter& enteredBy, const std::string& clip,
                         float seconds, float speed = 1.0f)
{
    Node* node = Instantiate(Resources::Load(model));
    auto* animator = node->GetComponent<Animator>();
    if (speed != 1.0f)
        animator->SetFloat("Speed", speed);
    // Gives the new copy one frame before the clip is entered, then empties the log, so that
    // nothing raised by that frame is counted.
    Engine::Step();
    Animator::ClearEventLog();
    if (enteredBy.type == gltf::ParameterType::Trigger)
        animator->SetTrigger(enteredBy.name);
    else
        animator->SetBool(enteredBy.name, true);
    std::vector<Raised> raised;
    // Rounds to the nearest frame, since a division that comes out as 29.9999 would lose a frame
    // if it were simply cut off.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int f = 1; f <= frames; ++f) {
        Engine::Step();
        // The log is read and cleared after every step, so what it holds belongs to frame f, and f
        // * kFrame is the time since the clip was entered. Events of other clips are passed over.
        for (const AnimatorEventRecord& e : Animator::EventLog())
            if (e.clip == clip)
                raised.push_back({e.method, static_cast<float>(f) * kFrame});
        Animator::ClearEventLog();
    }
    Destroy(node);
    Engine::Step();
    return raised;
}

// Gives the first clip that has this name as its trigger or as its bool, or null when there is
// none. The pointer leads into controller.clips, so it is good only as long as that list stays as
// it is.
const AnimationClip* ClipEnteredBy(const AnimatorController& controller, const std::string& by)
{
    for (const AnimationClip& c : controller.clips)
        if (c.trigger == by || c.whileBool == by)
            return &c;
    return nullptr;
}

} // namespace

TEST_F(ModelTemplatesTest, EveryCommittedModelLoadsAsATemplateOfItsName)
{
    const LoadResult loaded = content::LoadModelTemplates(*rules);
    ASSERT_TRUE(loaded) << loaded.ToString();
    const std::vector<std::string> names = content::ModelNames();
    // Keeps the loop below from passing on an empty or much shortened list.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        Node* model = Resources::Load(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->name(), name);
    }
}

// The animated models the game waits on: the 20 battle creatures, the two heroes, the four land gangs, the fallen
// knight and the final villain, the catapult and the sheep. Each clip the game enters raises each event it waits
// for exactly once, at the time the model's table declares, and ends where the game expects it to.
TEST_F(ModelTemplatesTest, EveryDrivenModelRaisesEachEventOnceAtItsDeclaredTime)
{
    const LoadResult loaded = content::LoadModelTemplates(*rules);
    ASSERT_TRUE(loaded) << loaded.ToString();
    std::set<std::string> driven;
    for (const std::string& name : content::ModelNames())
        if (content::ModelRequirement(name, *rules))
            driven.insert(name);
    std::set<std::string> expected = {"Knight",  "Wizard",   "Bandit", "Barbarian", "Brigand",
                                      "Warlock", "Catapult", "Sheep",  "Morthane",  "FallenKnight"};
    for (const gamedata::CreatureRef& c : rules->creatures)
        expected.insert(c->name);
    // Ten names are written out above and the 20 creatures join them. A set drops duplicates, so
    // 30 also shows that no creature shares a name with another or with those ten.
    ASSERT_EQ(expected.size(), 30u);
    EXPECT_EQ(driven, expected);
    // The ship has none: its code moves the board, sails and flag.
    EXPECT_EQ(Resources::Load("Ship")->GetComponent<Animator>(), nullptr);

    for (const std::string& name : driven) {
        SCOPED_TRACE(name);
        const gltf::AnimatorRequirement& needed = *content::ModelRequirement(name, *rules);
        const auto* animator = Resources::Load(name)->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        for (const gltf::AnimatorRequirement::Clip& want : needed.clips) {
            SCOPED_TRACE(want.enteredBy);
            const AnimationClip* clip = ClipEnteredBy(*animator->controller, want.enteredBy);
            ASSERT_NE(clip, nullptr);
            // Taken as a trigger unless the requirement lists a parameter of that name, whose own
            // type then decides whether Play calls SetTrigger or SetBool.
            gltf::AnimatorParameter by{want.enteredBy, gltf::ParameterType::Trigger};
            for (const gltf::AnimatorParameter& p : needed.parameters)
                if (p.name == want.enteredBy)
                    by = p;
            // A loop plays once round; a clip that ends plays on past its end, where nothing more may come.
            const float seconds = clip->loop ? clip->length : clip->length + 0.5f;
            const std::vector<Raised> raised = Play(name, by, clip->name, seconds);
            // Catches a missing event as well as one raised twice, and makes it valid to index
            // want.events with k below.
            ASSERT_EQ(raised.size(), want.events.size());
            for (size_t k = 0; k < raised.size(); ++k) {
                SCOPED_TRACE(raised[k].method);
                EXPECT_EQ(raised[k].method, want.events[k].method);
                // Stays at -1 when the clip declares no such event. The upper bound below then
                // fails, because the earliest possible time is one whole frame.
                float declared = -1.0f;
                for (const AnimationEvent& e : clip->events)
                    if (e.method == raised[k].method)
                        declared = e.time;
                // Raised in the frame that reaches its time.
                EXPECT_GE(raised[k].at, declared - 1e-4f);
                // An event declared at 0.6 may come from 0.6 up to one frame later; the 1e-4
                // absorbs rounding in the multiplied frame times.
                EXPECT_LT(raised[k].at, declared + kFrame + 1e-4f);
                if (want.events[k].atEnd) {
                    EXPECT_NEAR(declared, clip->length, 1e-3f);
                }
            }
        }
    }
}

TEST_F(ModelTemplatesTest, ClipsMoveTheirPartsAndADeathHoldsItsLastPose)
{
    ASSERT_TRUE(content::LoadModelTemplates(*rules));
    for (const gamedata::CreatureRef& creature : rules->creatures) {
        SCOPED_TRACE(creature->name);
        Node* node = Instantiate(Resources::Load(creature->name));
        Node* pose = node->FindChild("Pose");
        ASSERT_NE(pose, nullptr);
        auto* animator = node->GetComponent<Animator>();
        Engine::Step();
        // Taken before the trigger is set, as the pose that the fallen body is compared with.
        const Quaternion standing = pose->localRotation();
        animator->SetTrigger("Die");
        Engine::StepFrames(static_cast<int>(std::lround(2.0f / kFrame)));
        EXPECT_EQ(animator->currentClip(), "die");
        const Quaternion fallen = pose->localRotation();
        const Vector3 fallenAt = pose->localPosition();
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and its sign carries no meaning because q and -q are the same rotation. Below 0.95 means
        // a turn of more than about 36 degrees.
        const float turned = std::abs(glm::dot(standing, fallen));
        // A death may shrink the body instead of turning it: a height scale of 0.4 gives 0.6 here,
        // which passes the 0.5 limit.
        const float sank = std::abs(pose->localScale().y - 1.0f);
        EXPECT_TRUE(turned < 0.95f || sank > 0.5f) << "the body neither fell nor faded away";
        // Another 60 frames must leave the clip, the rotation and the position as they were, which
        // fails if the animator goes back to another clip or starts this one again.
        Engine::StepFrames(60);
        EXPECT_EQ(animator->currentClip(), "die");
        EXPECT_NEAR(glm::dot(pose->localRotation(), fallen), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(pose->localPosition() - fallenAt), 0.0f, 1e-5f);
        Destroy(node);
        Engine::Step();
    }
}

TEST_F(ModelTemplatesTest, SpeedScalesTheEventTimes)
{
    ASSERT_TRUE(content::LoadModelTemplates(*rules));
    const auto* controller = Resources::Load("Peasant")->GetComponent<Animator>()->controller.get();
    const AnimationClip* attack = ClipEnteredBy(*controller, "Attack");
    ASSERT_NE(attack, nullptr);
    for (float speed : {0.5f, 2.0f}) {
        SCOPED_TRACE(speed);
        // Play time is stretched along with the clip: one second of animation at speed 0.5 is
        // played for 2.1 seconds, and at speed 2 for 0.6. An event at 0.6 is then due at 1.2 or at
        // 0.3.
        const auto raised = Play("Peasant", {"Attack", gltf::ParameterType::Trigger}, attack->name,
                                 attack->length / speed + 0.1f, speed);
        ASSERT_EQ(raised.size(), attack->events.size());
        for (size_t k = 0; k < raised.size(); ++k) {
            EXPECT_GE(raised[k].at, attack->events[k].time / speed - 1e-4f) << raised[k].method;
            EXPECT_LT(raised[k].at, attack->events[k].time / speed + kFrame + 1e-4f) << raised[k].method;
        }
    }
}

// A model whose table lacks an event the battle waits for stops the start, naming the table and the field.
TEST_F(ModelTemplatesTest, AMissingEventStopsTheLoadNamingTheTable)
{
    const fs::path root = fs::path(testing::TempDir()) / "model-templates-test";
    // Clears what an earlier run left behind if it stopped before the removal at the end.
    fs::remove_all(root);
    fs::create_directories(root / "models");
    const fs::path models = fs::path(GAME_SOURCE_DIR) / "assets" / "models";
    fs::copy_file(models / "Archer.glb", root / "models" / "Archer.glb");
    fs::copy_file(models / "Ship.glb", root / "models" / "Ship.glb");
    std::ifstream in(models / "Archer.events.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    const std::string fire = R"({"time": 0.6, "method": "OnFireAnimationComplete"})";
    // The replacement needs this exact text in the committed table; without it, replace would
    // throw on npos.
    ASSERT_NE(table.find(fire), std::string::npos);
    table.replace(table.find(fire), fire.size(), R"({"time": 0.6, "method": "OnFire"})");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the loader reads it.
    std::ofstream(root / "models" / "Archer.events.json") << table;

    Resources::SetAssetRoot(root.string());
    const LoadResult loaded = content::LoadModelTemplates(*rules);
    ASSERT_EQ(loaded.errors().size(), 1u) << loaded.ToString();
    EXPECT_EQ(loaded.errors()[0].source, (root / "models" / "Archer.events.json").string());
    // Clips are counted from zero, so this is the third one in the table.
    EXPECT_EQ(loaded.errors()[0].field, "clips[2].events");
    EXPECT_FALSE(Resources::HasTemplate("Archer"));
    EXPECT_TRUE(Resources::HasTemplate("Ship")) << "the other models still load";
    fs::remove_all(root);
}
