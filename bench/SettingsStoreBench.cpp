// What the settings store costs on a store shaped like a game on the largest map: the world's record (about
// 580 KB), the scenario's (about 90 KB), the battle's and a dozen small settings. The opening checks SQLite offers,
// a whole open, and the saves of a game, with the log's size after each, committed on the calling thread and on
// the store's writer.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr size_t kWorldBytes = 584300;
constexpr size_t kScenarioBytes = 92441;

// A text as varied as a record, so that pages do not compress into sameness anywhere.
std::string Record(size_t size, unsigned salt)
{
    std::string text(size, ' ');
    uint32_t x = salt * 2654435761u + 1;
    for (char& c : text) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>('0' + (x >> 26));
    }
    return text;
}

class Folder
{
public:
    Folder()
    {
        char pattern[] = "/tmp/settings-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File() const { return path + "/settings.db"; }
    std::string path;
};

void WriteGame(SettingsStore& store, unsigned salt)
{
    store.SetString("scenario.1.map.data", Record(kWorldBytes, salt));
    store.SetString("scenario.1.data", Record(kScenarioBytes, salt + 1));
    store.SetString("scenario.1.battle.data", Record(199, salt + 2));
    for (const char* key : {"scenario.id", "scenario.1.character", "scenario.1.difficulty", "game.debug", "game.sound",
                            "gameplay.speed", "localizator.language", "tutorial.stage", "tutorial.completed"})
        store.SetInt(key, static_cast<int32_t>(salt % 3));
    store.SetFloat("game.zoom", 0.5f);
}

// The saved game the opening benchmarks read, made once.
const std::string& SavedGame()
{
    static const Folder folder;
    static const std::string file = [] {
        auto store = SettingsStore::OpenFile(folder.File());
        WriteGame(*store, 1);
        store->Save();
        return folder.File();
    }();
    return file;
}

// The pragma alone, on a fresh connection each time, as at a start.
void BM_OpeningCheck(benchmark::State& state, const char* check)
{
    const std::string& file = SavedGame();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, check, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}
BENCHMARK_CAPTURE(BM_OpeningCheck, quick_check, "PRAGMA quick_check")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpeningCheck, integrity_check, "PRAGMA integrity_check")->Unit(benchmark::kMillisecond);

// The store's whole open: the log judged, the check, the read, the mark and the fold.
void BM_OpenStore(benchmark::State& state)
{
    const std::string& file = SavedGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsStore::OpenFile(file));
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

// A save as the game makes them: the scenario's record every time, the world's with it every fourth time (a
// battle's start or end, a quit), with the log's size in the file after each save.
void BM_Save(benchmark::State& state)
{
    Folder folder;
    const std::string file = folder.File();
    auto store = SettingsStore::OpenFile(file);
    WriteGame(*store, 1);
    store->Save();
    unsigned salt = 10;
    double largestLog = 0;
    for (auto _ : state) {
        ++salt;
        store->SetString("scenario.1.data", Record(kScenarioBytes, salt));
        if (salt % 4 == 0)
            store->SetString("scenario.1.map.data", Record(kWorldBytes, salt));
        store->Save();
        std::error_code ec;
        const auto size = fs::file_size(file + "-wal", ec);
        if (!ec && static_cast<double>(size) > largestLog)
            largestLog = static_cast<double>(size);
    }
    state.counters["log_kb_after_save_max"] = largestLog / 1024;
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The same saves handed to the store's writer, as the game makes them while it plays: the time is the calling
// thread's hold (the texts set and handed over); the commit itself is waited for outside it, as the frames after a
// save would go on, and its wall time is the counter commit_ms.
void BM_SaveInBackground(benchmark::State& state)
{
    Folder folder;
    auto store = SettingsStore::OpenFile(folder.File());
    WriteGame(*store, 1);
    store->Save();
    unsigned salt = 10;
    double commitMs = 0;
    for (auto _ : state) {
        ++salt;
        store->SetString("scenario.1.data", Record(kScenarioBytes, salt));
        if (salt % 4 == 0)
            store->SetString("scenario.1.map.data", Record(kWorldBytes, salt));
        store->SaveInBackground();
        state.PauseTiming();
        const auto handed = std::chrono::steady_clock::now();
        store->WaitForWriter();
        commitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handed).count();
        store->Update();
        state.ResumeTiming();
    }
    state.counters["commit_ms"] = benchmark::Counter(commitMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveInBackground)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
