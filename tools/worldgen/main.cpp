// worldgen --template NAME --seed N --out FILE: generates a whole world from a map template with the game's own
// driver (heightmaps on the main thread, block layouts on the worker, the headless engine loop pumping the
// generator) and writes the saved world record. worldgen --list prints the template names.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

namespace {

struct Options
{
    bool list = false;
    std::string templateName;
    bool hasSeed = false;
    uint64_t seed = 0;
    std::string out;
};

void Usage()
{
    std::fputs("usage: worldgen --template NAME --seed N --out FILE\n       worldgen --list\n", stderr);
}

// Walks the arguments once. An option that needs a value is matched only when another argument
// follows, so a trailing "--seed" falls through to the final branch and fails. A repeated option
// keeps its last value. With --list the other options may be absent, but an unknown argument still
// fails.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options.list = true;
        } else if (arg == "--template" && hasValue) {
            options.templateName = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            // Decimal digits only, the whole 64-bit range, as the game takes and logs it.
            const std::string_view text = argv[++i];
            // "12x" stops at the x, so end falls short of the text's end; 18446744073709551616 is
            // one past the range and comes back as an error. Both are refused.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size())
                return false;
            options.hasSeed = true;
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else {
            return false;
        }
    }
    return options.list || (!options.templateName.empty() && options.hasSeed && !options.out.empty());
}

// The start is fixed by the first call, which therefore returns about zero; later calls count from
// there and never run backwards.
double SteadySeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (options.list) {
        for (const std::string& name : worldgen::MapTemplate::Names())
            std::printf("%s\n", name.c_str());
        return 0;
    }

    // Devices, settings, clock and random seed are in place before the scene is loaded, so the
    // components it creates start with them.
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::Time::SetRealClock(&SteadySeconds);
    platform::Random::Seed(options.seed);

    // Filled in by the scene callback, which captures them by reference; they stay null until the
    // scene is built.
    worldgen::WorldGenerator* generator = nullptr;
    worldgen::MapTemplate* mapTemplate = nullptr;
    worldgen::LandscapeGenerator* landscape = nullptr;
    platform::SceneManager::Register("Worldgen", [&](platform::Scene&) {
        platform::Node* node = platform::Node::Create("World");
        landscape = node->AddComponent<worldgen::LandscapeGenerator>();
        mapTemplate = node->AddComponent<worldgen::MapTemplate>();
        generator = node->AddComponent<worldgen::WorldGenerator>();
        generator->landscapeGenerator = landscape;
    });
    platform::SceneManager::LoadScene("Worldgen");
    // One step after the load request; the pointers are read only after it.
    platform::Engine::Step(0.0f);
    if (!generator)
        return 1;
    // Both loads run while the list is being built, before either result is looked at; the first
    // failure in list order is the one reported.
    for (const platform::LoadResult& loaded :
         {landscape->Load("data/landscape"), mapTemplate->Load(options.templateName)})
        if (!loaded) {
            std::fprintf(stderr, "worldgen: %s\n", loaded.ToString().c_str());
            return 1;
        }

    generator->seed = options.seed;
    bool finished = false;
    bool failed = false;
    // Added before Generate, so a failure raised inside that call is seen too.
    generator->onGenerationFailed.Add([&](worldgen::WorldGenerator*) { failed = true; });
    const float started = platform::Time::realtimeSinceStartup();
    generator->Generate(*mapTemplate, [&](worldgen::WorldGenerator*) { finished = true; });
    float elapsed = 0.0f;
    // Both flags are set by callbacks. The elapsed time is taken right after each step, so the
    // sleep that follows the last one is not counted.
    while (!finished && !failed) {
        platform::Engine::Step();
        elapsed = platform::Time::realtimeSinceStartup() - started;
        // The worker does the work; the loop only polls it, and must not take its core.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (failed)
        return 1;

    const worldgen::WorldMapData data(*generator);
    std::ofstream out(options.out, std::ios::binary);
    out << data.Save();
    // Closing flushes what is still buffered, so the test below catches a failed open, a failed
    // write and a failed flush alike.
    out.close();
    if (!out) {
        std::fprintf(stderr, "worldgen: cannot write %s\n", options.out.c_str());
        return 1;
    }
    const int32_t size = generator->worldSize();
    // The largest 64-bit seed has 20 digits. to_chars writes no terminator, so one byte is held
    // back for it.
    char seed[24];
    *std::to_chars(seed, seed + sizeof seed - 1, options.seed).ptr = '\0';
    std::printf("generated %s %dx%d in %s ms seed %s\n", options.templateName.c_str(), size, size,
                platform::FormatInt(platform::RoundToEvenInt(elapsed * 1000.0f)).c_str(), seed);
    platform::Engine::Reset();
    return 0;
}
