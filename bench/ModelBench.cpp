// The models at the game's scale, at 1280 x 720. Run it on the software renderer with SDL_VIDEODRIVER=offscreen.
//
// LoadModelTemplates: every committed model and its events table read, checked and registered, as at start-up.
// Battle: a battle field (165 hex cells on its ground, three props) with ten creature squads, each playing its
// clips in turn. World: 200 animated actors (creatures, heroes and gangs, walking) and 5,000 swaying trees on a map.
// For both, "Cpu" is the CPU side of a frame (the animators posing every model, then the camera's draw list:
// gathering, culling, sorting and batching) and "Frame" a whole frame (engine step, draw, present) waited out with
// glFinish; "fps" is frames per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/ModelTemplates.h"
#include "gamedata/RulesTables.h"
#include "platform/Animator.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"

using namespace platform;

namespace {

// Borrowed pointer: main's unique_ptr owns the window. It is set before the benchmarks run, and
// Frame uses it without a null check.
GameWindow* window = nullptr;

// The names are collected on the first call and kept for the rest of the process, so the rules
// tables must be loaded before any scene is built, and a later reload would not show here.
const std::vector<std::string>& Creatures()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const gamedata::CreatureRef& c : gamedata::RulesTables::current()->creatures)
            out.push_back(c->name);
        return out;
    }();
    return names;
}

// Needs the model's template registered already, since the loaded result is instantiated and used
// at once. The scale is the same on all three axes; a caller that wants a mirrored model sets the
// scale again.
Node* Place(const std::string& model, Vector3 at, float scale = 1.0f)
{
    Node* n = Instantiate(Resources::Load(model));
    n->SetLocalPosition(at);
    n->SetLocalScale(Vector3(scale));
    return n;
}

Camera* MakeCamera(float size, Vector3 at)
{
    Node* n = Node::Create("Camera");
    n->SetLocalPosition(at);
    auto* c = n->AddComponent<Camera>();
    c->orthographicSize = size;
    // Cpu and Culling find their camera through Camera::main(), so each scene needs this mark.
    c->isMain = true;
    return c;
}

// Cycles a squad through its clips as a battle would: a walk, an attack, a hit taken.
class Squad final : public Component
{
    // The cycle is driven from two sides: Update ends the walk and starts the attack, then the
    // completion handlers lead from attack to damage and from damage back to the walk. The empty
    // handlers take no part in it.
    PLATFORM_COMPONENT(Squad)
    PLATFORM_METHODS(Component,
                     PLATFORM_METHOD(OnStepAnimation) PLATFORM_METHOD(OnAttackAnimation)
                         PLATFORM_METHOD(OnHitAnimationComplete) PLATFORM_METHOD(OnAttackAnimationComplete)
                             PLATFORM_METHOD(OnFireAnimationComplete) PLATFORM_METHOD(OnDamageAnimationComplete)
                                 PLATFORM_METHOD(OnActionComplete))
public:
    void OnStepAnimation() {}
    void OnAttackAnimation() {}
    void OnHitAnimationComplete() {}
    void OnAttackAnimationComplete() { GetComponent<Animator>()->SetTrigger("Damage"); }
    void OnFireAnimationComplete() {}
    // Closes the loop: with Move set again, Update can find the walk clip and start the next
    // round.
    void OnDamageAnimationComplete() { GetComponent<Animator>()->SetBool("Move", true); }
    void OnActionComplete() {}

protected:
    void Update() override
    {
        auto* animator = GetComponent<Animator>();
        // "move" is the clip, "Move" the animator's parameter. Half a second of walking is enough
        // before the attack.
        if (animator->currentClip() == "move" && animator->clipTime() > 0.5f) {
            animator->SetBool("Move", false);
            animator->SetTrigger("Attack");
        }
    }
};

// Depth runs from the backdrop at z 3 through field, hexes and props to the squads at 0, towards
// the camera at -20.
void BuildBattle(Scene&)
{
    // The size is half the visible height: 4.2 around y 2.2 shows y from -2.0 to 6.4.
    MakeCamera(4.2f, Vector3(0.0f, 2.2f, -20.0f))->backgroundColor = Color{0.3f, 0.5f, 0.7f, 1.0f};
    Node* field = Place("BattleTileForest", Vector3(0.0f, 1.5f, 2.0f), 14.0f);
    (void)field;
    Place("BattleBackdropForest", Vector3(0.0f, 4.5f, 3.0f), 1.1f);
    // Odd rows shift by half a cell to interlock: column 0 stands at x -7 * 0.98 = -6.86 in row 0
    // and at -6.5 * 0.98 = -6.37 in row 1.
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 15; ++column)
            Place("HexNone",
                  Vector3((static_cast<float>(column) - 7.0f + (row % 2) * 0.5f) * 0.98f,
                          static_cast<float>(row) * 0.42f - 0.4f, 1.0f),
                  0.95f);
    for (int i = 0; i < 3; ++i)
        Place("BattlePropForest" + std::to_string(i), Vector3(-5.0f + 5.0f * static_cast<float>(i), 3.0f, 0.5f));
    for (int i = 0; i < 10; ++i) {
        const bool left = i < 5;
        // Takes every second creature, indices 0 to 18, so the rules must hold at least 19. Five
        // squads stand on each side, at heights 0 to 3.4.
        Node* squad = Place(Creatures()[static_cast<size_t>(i * 2)],
                            Vector3(left ? -5.5f : 5.5f, static_cast<float>(i % 5) * 0.85f, 0.0f), 1.2f);
        if (!left)
            squad->SetLocalScale(Vector3(-1.2f, 1.2f, 1.2f)); // faces left
        squad->AddComponent<Squad>();
        // Starts the cycle, as Update acts only once the walk clip is playing.
        squad->GetComponent<Animator>()->SetBool("Move", true);
    }
}

// Walks in place, so that every actor plays its longest-running clip.
class Walker final : public Component
{
    PLATFORM_COMPONENT(Walker)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(OnStepAnimation))
public:
    void OnStepAnimation() {}
};

void BuildWorld(Scene&)
{
    // A world cell is 1 unit; at the default zoom a cell is about 14 pixels tall: 720 / 14 / 2 = 25.7.
    MakeCamera(25.7f, Vector3(0.0f, 0.0f, -20.0f))->backgroundColor = Color{0.25f, 0.5f, 0.3f, 1.0f};
    const char* trees[] = {"Tree0", "Tree1", "Tree2", "Tree3"};
    Node* forest = Node::Create("Forest");
    // Fifty rows of a hundred trees. Tree 250 is a Tree2 at x 50 - 50 = 0 and y 2 - 25 + 0.3 =
    // -22.7. At 16:9 the camera sees about 45.7 units to either side, so the outermost columns,
    // centred at x -50 to -46 and 46 to 49, give the culling something to do.
    for (int i = 0; i < 5000; ++i) {
        Node* tree =
            Place(trees[i % 4], Vector3(static_cast<float>(i % 100) - 50.0f,
                                        static_cast<float>(i / 100) - 25.0f + 0.3f * static_cast<float>(i % 3), 0.0f));
        tree->SetParent(forest);
    }
    // A copy, so that the names added below stay out of the shared list BuildBattle indexes.
    std::vector<std::string> actors = Creatures();
    for (const char* n : {"Knight", "Wizard", "Bandit", "Barbarian", "Brigand", "Warlock", "FallenKnight", "Morthane"})
        actors.push_back(n);
    // The strides scatter the actors without overlap: 37 shares no factor with 90 nor 53 with 48,
    // so a cell repeats only after 720 actors. Actor 1 stands at (-7.5, -18.5). All the positions
    // lie within the camera's view, and z -0.5 puts them in front of the trees.
    for (int i = 0; i < 200; ++i) {
        Node* actor = Place(actors[static_cast<size_t>(i) % actors.size()],
                            Vector3(static_cast<float>((i * 37) % 90) - 45.0f + 0.5f,
                                    static_cast<float>((i * 53) % 48) - 24.0f + 0.5f, -0.5f));
        actor->AddComponent<Walker>();
        actor->GetComponent<Animator>()->SetBool("Move", true);
    }
}

// The scene must be registered under this name. The library may call a benchmark several times
// while it settles the iteration count, and each call loads the scene afresh; the three steps stay
// outside the timing.
void Enter(const char* scene)
{
    SceneManager::LoadScene(scene);
    Engine::StepFrames(3);
}

void LoadModelTemplates(benchmark::State& state)
{
    size_t models = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, so that each pass registers into an empty registry. The last pass leaves the
        // models registered for the scenes of the benchmarks after it.
        Resources::ClearRegistrations();
        state.ResumeTiming();
        const LoadResult loaded = content::LoadModelTemplates(*gamedata::RulesTables::current());
        if (!loaded)
            state.SkipWithError(loaded.ToString().c_str());
        models = content::ModelNames().size();
    }
    state.counters["models"] = static_cast<double>(models);
}
BENCHMARK(LoadModelTemplates)->Unit(benchmark::kMillisecond)->Iterations(10);

void Cpu(benchmark::State& state, const char* scene)
{
    Enter(scene);
    Camera* camera = Camera::main();
    DrawList list;
    for (auto _ : state) {
        Animator::AdvanceAll(Engine::kDefaultStep);
        list.Build(*camera);
        // Keeps the compiler from discarding a list that nothing here draws.
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["animators"] = static_cast<double>(FindAll<Animator>().size());
    // These figures describe the last list built, not a sum over the iterations.
    state.counters["considered"] = list.stats().considered;
    state.counters["batches"] = list.stats().batches;
}

// The two halves of Cpu apart.
void Animators(benchmark::State& state, const char* scene)
{
    Enter(scene);
    for (auto _ : state)
        Animator::AdvanceAll(Engine::kDefaultStep);
}

// No animator advances in the loop, so the poses stay as Enter left them and only the list's cost
// is measured.
void Culling(benchmark::State& state, const char* scene)
{
    Enter(scene);
    Camera* camera = Camera::main();
    DrawList list;
    for (auto _ : state) {
        list.Build(*camera);
        benchmark::DoNotOptimize(list.batches().data());
    }
}

void Frame(benchmark::State& state, const char* scene)
{
    Enter(scene);
    for (auto _ : state) {
        Engine::Step();
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        // Without this wait the time could cover only the handing over of GL commands, not their
        // drawing.
        window->renderer().Finish();
    }
    // A rate divides by the measured time: 100 frames in 2 seconds give 50.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = window->renderer().lastFrame().batches;
}

void BattleCpu(benchmark::State& state)
{
    Cpu(state, "ModelBenchBattle");
}
void BattleFrame(benchmark::State& state)
{
    Frame(state, "ModelBenchBattle");
}
void WorldCpu(benchmark::State& state)
{
    Cpu(state, "ModelBenchWorld");
}
void WorldFrame(benchmark::State& state)
{
    Frame(state, "ModelBenchWorld");
}
BENCHMARK(BattleCpu)->Unit(benchmark::kMillisecond);
// Real time, because waiting for the renderer need not show up as CPU time of this thread; it is
// also the time the fps rate divides by.
BENCHMARK(BattleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WorldCpu)->Unit(benchmark::kMillisecond);
void WorldAnimators(benchmark::State& state)
{
    Animators(state, "ModelBenchWorld");
}
void WorldCulling(benchmark::State& state)
{
    Culling(state, "ModelBenchWorld");
}
BENCHMARK(WorldAnimators)->Unit(benchmark::kMillisecond);
BENCHMARK(WorldCulling)->Unit(benchmark::kMillisecond);
BENCHMARK(WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SetLogToStderr(false);
    SetSettings(SettingsStore::InMemory());
    // Comes before the models and the scenes, which both read the current rules.
    if (const LoadResult rules = gamedata::RulesTables::Load(); !rules) {
        std::fprintf(stderr, "ModelBench: %s\n", rules.ToString().c_str());
        return 1;
    }
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::unique_ptr<GameWindow> opened = GameWindow::Open(settings);
    if (!opened) {
        std::fputs("ModelBench: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        return 1;
    }
    window = opened.get();
    // Otherwise a frame in which nothing changed could go undrawn and flatter the frame times.
    Devices::SetSkipUnchangedFrames(false);
    // Loaded here as well, so that the scenes find their models when a filter leaves the loading
    // benchmark out.
    if (const LoadResult models = content::LoadModelTemplates(*gamedata::RulesTables::current()); !models) {
        std::fprintf(stderr, "ModelBench: %s\n", models.ToString().c_str());
        return 1;
    }
    // Only registers the builders; a scene is built when Enter loads it.
    SceneManager::Register("ModelBenchBattle", BuildBattle);
    SceneManager::Register("ModelBenchWorld", BuildWorld);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while the window and its GL context still exist, since they are destroyed only when
    // main returns.
    Engine::Reset();
    return 0;
}
