/*
 * Checks that EngineContext::Reset brings process-wide engine state back to its start, so that one
 * run cannot leak into the next. A table pairs a change with a probe for the starting state, and
 * one loop runs each pair through reset, change, reset. The remaining tests cover the finer rules:
 * slots with their own rebuild function, the order in which objects and state are torn down, how
 * handle slots are given out again, and messages logged once per context. New process-wide state
 * belongs in the table as another case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Without a rebuild function, a reset puts the value back to zero, which the last case of the
// table relies on.
ContextSlot<int> layerCounter;

int rebuilds = 0;
// Receives the slot's current text and edits it in place, so the old content survives a reset with
// a mark added: "a" becomes "a+". The counter shows how often a reset called it.
void CountRebuild(std::string& text)
{
    ++rebuilds;
    text += "+";
}
ContextSlot<std::string> keptText(&CountRebuild);

// A clock that stands still: it gives the same reading however many frames are stepped.
double FakeClock()
{
    return 42.0;
}

// Draws nothing and counts nothing. Only its type matters, because the devices case uses a
// dynamic_cast to see whether it is still installed.
class CountingRenderer final : public RenderDevice
{
public:
    void RenderCamera(Camera&) override {}
};

// Counts into an integer owned by the test, so the total can still be read after the opener has
// been replaced. That integer must outlive the opener.
class CountingOpener final : public UrlOpener
{
public:
    explicit CountingOpener(int& opened) : count(opened) {}
    void Open(const std::string&) override { ++count; }
    int& count;
};

// Gives Invoke a method it can find by name. The body is empty because the test looks only at
// whether the call is still pending.
struct Caller : Component
{
    PLATFORM_COMPONENT(Caller)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(Ping))
    void Ping() {}
};

// Its method carries the name used by the clip event in Walker, which makes it the receiver of
// that event.
struct View : Component
{
    PLATFORM_COMPONENT(View)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(OnStepAnimation))
    void OnStepAnimation() {}
};

// A looping clip with an event a quarter of the way in; with a View beside it the event is received.
Animator* Walker(bool withView)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "walker";
    controller->defaultClip = "Move";
    // A pass takes half a second and the event sits at a quarter of it, so it comes at about 0.125
    // s and again at 0.625 s. Twenty frames are enough to pass it once, fifty to pass it twice.
    controller->clips = {{"Move", 0.5f, true, {{0.25f, "OnStepAnimation"}}, "", "", {}}};
    Node* n = Node::Create("walker");
    if (withView)
        n->AddComponent<View>();
    auto* a = n->AddComponent<Animator>();
    // The controller has to be in place before Play, which refers to one of its clips by name.
    a->controller = controller;
    a->Play("Move");
    return a;
}

// Reads the settings while it is destroyed.
struct Witness : Component
{
    PLATFORM_COMPONENT(Witness)
    std::string* seen = nullptr;
    // Joins a stored setting and a slot value into one string, so a single comparison shows
    // whether both were still intact during destruction. The seen pointer must be set before the
    // object dies, and its target must outlive it.
    void OnDestroy() override { *seen = Settings().GetString("witness") + "/" + std::to_string(*layerCounter); }
};

using EngineContextTest = testing_support::EngineTest;

// Each case moves one piece of process-wide state away from its start; a reset must bring it back.
TEST_F(EngineContextTest, ResetReturnsEveryPieceOfStateToTheStart)
{
    int opened = 0;
    int resized = 0;
    AudioMixerSnapshot quiet{"Quiet", {{"Music", 0.0f}}};
    // The change moves a piece of state away from its start, and atStart tells whether that state
    // is back. Some probes act on the engine themselves, by stepping a frame, opening a link or
    // drawing a number, so they are not free of side effects.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<bool()> atStart;
    };
    const Case cases[] = {
        {"clocks",
         [] {
             Time::SetTimeScale(0.5f);
             Time::SetFixedDeltaTime(0.1f);
             Time::SetRealClock(&FakeClock);
             Engine::StepFrames(3);
         },
         [] {
             return Time::frameCount() == 0 && Time::time() == 0.0f && Time::timeScale() == 1.0f &&
                    Time::fixedDeltaTime() == 0.02f && Time::realtimeSinceStartup() == 0.0f;
         }},
        {"scene registrations and requests",
         [] {
             SceneManager::Register("Extra", [](Scene&) {});
             SceneManager::SetStubMode(true);
             SceneManager::LoadScene("Extra");
             Engine::RequestQuit();
         },
         [] {
             return SceneManager::sceneCountInBuild() == 0 && SceneManager::RecordedRequests().empty() &&
                    !Engine::quitRequested() && SceneManager::activeSceneName().empty();
         }},
        {"objects of every kind",
         [] {
             // Covers three places an object can live: the loaded scene, the persistent scene and
             // the template scene that holds dormant objects. The live handle count in the probe
             // spans them all.
             Node::Create("loaded");
             MarkPersistent(Node::Create("kept"));
             Engine::BuildDormant([] { return Node::Create("dormant"); });
         },
         [] {
             return Handles::LiveCount() == 0 && Engine::PersistentScene().rootCount() == 0 &&
                    Engine::TemplateScene().rootCount() == 0 && !FindActiveNode("loaded");
         }},
        {"timed calls", [] { Node::Create("caller")->AddComponent<Caller>()->Invoke("Ping", 5.0f); },
         [] { return Engine::PendingCalls().empty(); }},
        {"renderer entries",
         [] {
             Node* n = Node::Create("drawn");
             n->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>());
             n->AddComponent<MeshRenderer>();
         },
         [] {
             // Entries are kept per layer, so the probe walks through all the layers instead of
             // assuming where the renderer was registered.
             for (int layer = 0; layer < Renderer::kLayers; ++layer)
                 if (!Renderer::Entries(layer).empty())
                     return false;
             return true;
         }},
        {"input and its queue",
         [] {
             InputInjection::ScreenSize(800, 600);
             Engine::Step();
             // The press is deliberately left in the queue with no step after it, so the reset has
             // to drop pending input as well as the current state.
             InputInjection::MouseDown(0, Vector2(5.0f, 5.0f));
         },
         [] {
             // The size is read before the step and the mouse after it: only a step would turn a
             // press left in the queue into a visible one.
             const bool fresh = Screen::width() == 1136 && Screen::height() == 640;
             Engine::Step();
             return fresh && !Input::GetMouseButtonDown(0) && Input::mousePosition() == Vector3(0.0f);
         }},
        {"screen-size handlers",
         [&resized] { Screen::onSizeChanged().Add([&resized](int, int) { ++resized; }); },
         [&resized] {
             // Handlers are not inspected directly. The probe causes a size change and sees
             // whether the counter moves; a handler that survived would raise it.
             const int before = resized;
             InputInjection::ScreenSize(900, 500);
             Engine::Step();
             return resized == before;
         }},
        {"application",
         [] {
             Application::SetPlatform(PlatformKind::Android);
             Application::SetQualityLevel(1);
             Application::SetTargetFrameRate(30);
             Application::OpenURL("https://example.invalid/");
         },
         [] {
             return Application::platform() == PlatformKind::Desktop && Application::qualityLevel() == 6 &&
                    Application::targetFrameRate() == -1 && Application::lastOpenedURL().empty();
         }},
        {"resources",
         [] {
             Resources::RegisterTemplate("Extra", [] { return Node::Create("extra"); });
             Resources::SetAssetRoot("/nowhere");
         },
         [] { return !Resources::HasTemplate("Extra") && Resources::assetRoot() != "/nowhere"; }},
        {"settings",
         [] {
             SetSettings(SettingsStore::InMemory());
             Settings().SetInt("changed", 1);
         },
         [] { return !Settings().HasKey("changed") && Settings().Keys().empty(); }},
        {"random",
         [] {
             // Static because SetSource is given a bare pointer, and the source must still exist
             // after this lambda has returned.
             static ScriptedRandom scripted;
             Random::Seed(77);
             Random::value();
             Random::SetSource(&scripted);
         },
         [] {
             Pcg32 fresh;
             // The count is taken before value() is called, since that call is itself a draw. The
             // value must then equal the first draw of a newly built generator, which shows that
             // the seed of 77 is gone too.
             const bool counted = Random::DrawCount() == 0;
             return counted && Random::value() == Random::UnitFromDraw(fresh.NextUInt());
         }},
        {"devices",
         [&opened] {
             Devices::SetRenderer(std::make_unique<CountingRenderer>());
             Devices::SetAudio(std::make_unique<HeadlessAudio>());
             // A stray event is planted in the record, so the probe can tell a fresh audio device
             // from the one used here.
             HeadlessAudioDevice()->events.push_back(AudioEvent{});
             Devices::SetUrlOpener(std::make_unique<CountingOpener>(opened));
         },
         [&opened] {
             // Opening a link must leave the counter alone, which proves that the counting opener
             // is no longer installed.
             const int before = opened;
             Application::OpenURL("https://example.invalid/");
             return opened == before && !dynamic_cast<CountingRenderer*>(&Devices::renderer()) &&
                    HeadlessAudioDevice() && HeadlessAudioDevice()->events.empty() && InputInjection::device();
         }},
        {"animator event log",
         [] {
             Walker(true);
             Engine::StepFrames(20);
         },
         [] { return Animator::EventLog().empty(); }},
        {"audio mixer and listener",
         [&quiet] {
             AudioMixer::SetGroups({"Extra"});
             // A fade of zero seconds takes effect without any frame being stepped.
             quiet.TransitionTo(0.0f);
             AudioListener::SetVolume(0.25f);
         },
         [] {
             return AudioMixer::currentSnapshot().empty() && AudioMixer::Gain("Music") == 1.0f &&
                    AudioListener::volume() == 1.0f;
         }},
        {"once-only lines", [] { LogOnce("context test line"); }, [] { return LogOnce("context test line"); }},
        {"after-lifecycle hook", [] { Engine::afterLifecycle = [](Engine::Lifecycle) {}; },
         [] { return !Engine::afterLifecycle; }},
        {"a layer's own slot", [] { *layerCounter = 5; }, [] { return *layerCounter == 0; }},
    };
    // The reset before the change isolates a case from the one before it. The probe also runs
    // between the change and the second reset, so whatever it uses up or alters there has to be
    // undone by that reset as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineContext::Reset();
        c.change();
        // The change must show, or the case proves nothing.
        ASSERT_FALSE(c.atStart());
        EngineContext::Reset();
        EXPECT_TRUE(c.atStart());
    }
}

TEST_F(EngineContextTest, ASlotWithItsOwnRebuildKeepsWhatItChoosesAndItsAddress)
{
    *keptText = "a";
    std::string* before = &*keptText;
    // Compared as a difference, because the counter is shared by the whole process and resets in
    // other tests raise it too.
    const int rebuiltBefore = rebuilds;
    EngineContext::Reset();
    EXPECT_EQ(rebuilds, rebuiltBefore + 1);
    EXPECT_EQ(*keptText, "a+");
    // The rebuild edits the string in place, so pointers to the slot's value stay valid across a
    // reset.
    EXPECT_EQ(&*keptText, before);
}

TEST_F(EngineContextTest, ObjectsAreDestroyedWhileTheRestOfTheStateIsStillInPlace)
{
    std::string seen;
    Settings().SetString("witness", "stored");
    *layerCounter = 3;
    Node* kept = Node::Create("kept");
    kept->AddComponent<Witness>()->seen = &seen;
    MarkPersistent(kept);
    EngineContext::Reset();
    // Both values were readable in OnDestroy, so objects go first and the settings and slots after
    // them. The other order would give an empty setting or a zero here.
    EXPECT_EQ(seen, "stored/3");
    EXPECT_FALSE(Settings().HasKey("witness"));
}

TEST_F(EngineContextTest, HandlesStartFromTheLowestSlotAndAnOldRefNeverReadsANewObject)
{
    Ref<Node> old(Node::Create("old"));
    // Kept only for the failure message, as the old node cannot be asked once the restart has
    // destroyed it.
    const uint32_t oldSlot = old->instanceId();
    Restart();
    Node* first = Node::Create("first");
    EXPECT_EQ(first->instanceId(), 0u);
    // Eight more nodes make nine in all, so the low slots are handed out again, probably including
    // the old one. The old reference must still read as empty instead of finding the new tenant.
    for (int i = 0; i < 8; ++i)
        Node::Create("more");
    EXPECT_FALSE(old) << "slot " << oldSlot << " was reused";
    EXPECT_EQ(Handles::LiveCount(), 9u);
}

TEST_F(EngineContextTest, AnObjectStillInMemoryKeepsItsSlotThroughAReset)
{
    auto loose = std::make_unique<Caller>(); // on no node: the engine does not know it
    Restart();
    // The loose component is owned by the test and outlives the restart. Its slot must be passed
    // over, or two live objects would share one id.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(Node::Create("n")->instanceId(), loose->instanceId());
    EXPECT_TRUE(loose->alive());
    // Eight nodes and the loose component make nine; deleting the component frees its handle and
    // leaves eight.
    EXPECT_EQ(Handles::LiveCount(), 9u);
    loose.reset();
    EXPECT_EQ(Handles::LiveCount(), 8u);
}

// Lines that are logged once: a second occurrence logs nothing, and a reset makes the next one log again.
TEST_F(EngineContextTest, OnceOnlyLinesAreLoggedOncePerContext)
{
    struct Case
    {
        const char* name;
        std::function<void()> occur;
        const char* line;
    };
    const Case cases[] = {
        {"unknown material property",
         [] {
             Material m("Unlit/Texture");
             m.SetFloat("_Nope", 1.0f);
         },
         "Material: shader Unlit/Texture has no property _Nope"},
        {"clip event nobody receives",
         [] {
             Walker(false);
             Engine::StepFrames(50); // the looping clip passes its event twice
         },
         "Animator: no component of walker has the event method OnStepAnimation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LogCapture log;
        // For the clip case one occurrence already passes the event twice, so the line is held
        // back within a run as well as between two runs.
        c.occur();
        c.occur();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
        Restart();
        c.occur();
        // The capture spans the restart: one line from before it and one from after it make two.
        EXPECT_EQ(log.Count(c.line), 2);
    }
}

} // namespace
