// Engine dispatch and cloning costs, and what playing a music theme costs: decoding it and mixing it, streamed from
// its Ogg Vorbis bytes or decoded whole in memory, as WAV clips are.

#include <benchmark/benchmark.h>

#include "platform/Audio.h"
#include "platform/AudioStream.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/VoiceMixer.h"

using namespace platform;

namespace {

struct Ticker : Component
{
    PLATFORM_COMPONENT(Ticker)
    int updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
};

struct Payload : Component
{
    PLATFORM_COMPONENT(Payload)
    int value = 0;
    Ref<Node> link;
};

void FreshScene()
{
    SetLogToStderr(false);
    Engine::Reset();
    SceneManager::ClearRegistrations();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Step(0.0f);
}

void FrameDispatch(benchmark::State& state)
{
    FreshScene();
    const int count = static_cast<int>(state.range(0));
    Node* root = Node::Create("root");
    for (int i = 0; i < count; ++i)
        Node::Create("n", root)->AddComponent<Ticker>();
    Engine::Step();
    for (auto _ : state)
        Engine::Step();
    state.counters["components"] = count;
    Engine::Reset();
}
BENCHMARK(FrameDispatch)->Arg(30000)->Unit(benchmark::kMicrosecond);

void InstantiateTemplate(benchmark::State& state)
{
    FreshScene();
    Node* proto = Engine::BuildDormant([] {
        Node* r = Node::Create("Prefab");
        Node* parent = r;
        for (int i = 0; i < 19; ++i) {
            Node* n = Node::Create("part", i % 4 == 0 ? r : parent);
            auto* p = n->AddComponent<Payload>();
            p->link = r;
            parent = n;
        }
        return r;
    });
    for (auto _ : state) {
        Node* copy = Instantiate(proto, Vector3(1.0f), kIdentity);
        benchmark::DoNotOptimize(copy);
        Destroy(copy);
        Engine::Step(0.0f); // reclaims
    }
    Engine::Reset();
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

const char* const kThemes[] = {"menu", "world", "battle"};

std::shared_ptr<AudioClip> Theme(int64_t index)
{
    std::shared_ptr<AudioClip> clip;
    const LoadResult result = Resources::LoadClip(std::string("sounds/music/") + kThemes[index], clip);
    if (!result)
        Log(result.ToString());
    return clip;
}

// Every frame of a streamed clip, as a PCM clip holds them.
std::shared_ptr<AudioClip> DecodedWhole(const AudioClip& streamed)
{
    auto stream = AudioStream::Open(streamed);
    auto clip = std::make_shared<AudioClip>();
    clip->name = streamed.name;
    clip->frequency = streamed.frequency;
    clip->channels = streamed.channels;
    clip->length = streamed.length;
    clip->samples.reserve(streamed.frameCount() * static_cast<size_t>(streamed.channels));
    for (size_t i = 0; const int16_t* frame = stream->Frame(i); ++i)
        clip->samples.insert(clip->samples.end(), frame, frame + streamed.channels);
    return clip;
}

// One iteration decodes one second of the theme: the time per iteration is the decoding cost per second of music.
void ThemeDecode(benchmark::State& state)
{
    SetLogToStderr(false);
    const auto clip = Theme(state.range(0));
    if (!clip) {
        state.SkipWithError("no theme");
        return;
    }
    auto stream = AudioStream::Open(*clip);
    const auto second = static_cast<size_t>(clip->frequency);
    size_t next = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < second; ++i, ++next) {
            if (next == clip->frameCount()) {
                stream->Rewind();
                next = 0;
            }
            sum += stream->Frame(next)[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel(kThemes[state.range(0)]);
    state.counters["music_s"] = clip->length;
}
BENCHMARK(ThemeDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One iteration mixes one second of output at 48 kHz in the device's blocks, with the theme as one looping voice,
// decoded whole beforehand as WAV clips are (second argument 0) or streamed (1). The counters are what the theme holds
// while it plays: the clip in memory, and the voice's own decoder and chunk.
void ThemeMix(benchmark::State& state)
{
    SetLogToStderr(false);
    const auto streamed = Theme(state.range(0));
    if (!streamed) {
        state.SkipWithError("no theme");
        return;
    }
    const bool streaming = state.range(1) != 0;
    const auto clip = streaming ? streamed : DecodedWhole(*streamed);
    VoiceMixer mixer(48000);
    mixer.Start(clip, 1.0f, true, 0.8f);
    std::vector<float> block(2 * 1024);
    for (auto _ : state)
        for (int done = 0; done < 48000; done += 1024)
            mixer.Mix(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
    const size_t clipBytes = streaming ? streamed->vorbis->bytes.size() : clip->samples.size() * sizeof(int16_t);
    state.SetLabel(std::string(kThemes[state.range(0)]) + (streaming ? ", streamed" : ", decoded whole"));
    state.counters["clip_MB"] = static_cast<double>(clipBytes) / (1024.0 * 1024.0);
    state.counters["voice_KB"] = static_cast<double>(mixer.Voices().front().streamBytes) / 1024.0;
}
BENCHMARK(ThemeMix)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
