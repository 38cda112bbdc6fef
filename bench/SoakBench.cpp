// The long soak of the whole game, each part on fresh data folders, through the autoplay tool as a process:
//   scenarios: whole scenarios (small and medium worlds, every difficulty, the four policies, one seed each), each
//              from the menu to the final screen and back to the menu within a bound of frames and of time;
//   kills:     SIGKILL at a random frame of a running session, then a restart that resumes: the store must read and
//              check clean, nothing committed before the kill may be gone, and the resumed session must show what
//              the last save holds;
//   damaged:   the store damaged between two runs (a malformed row, an unreadable scenario record, or both): the
//              game starts, tells each damage once, and keeps every other saved key;
//   balance:   for each difficulty, template and policy, N whole scenarios on seeds seed .. seed + N - 1, run as
//              parallel processes (JOBS at a time, the number of cores by default) each within a bound of frames and
//              of time, counted from each run's result line: a table per difficulty of victories, the median day of
//              a victory, battles won and lost, hangs and crashes. Not part of "all".
// It prints its figures (runs, crashes, hangs, kills, consistent resumes, lost commits, frames and wall time per
// scenario, the peak resident memory) and every problem it met; the exit status is 1 when there was one.
//
//   SoakBench [--part scenarios|kills|damaged|all] [--scenarios 100] [--kills 200] [--damaged 50] [--seed 1]
//   SoakBench --part balance [--scenarios 20] [--policies careful,explore,rush,cautious,idle]
//             [--difficulties 0,1,2] [--templates small,medium] [--seed 1]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/ScenarioSettings.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SaveChecks.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

using testing_support::GameProcess;
using testing_support::SavedStore;
using testing_support::ScratchFolder;
using Clock = std::chrono::steady_clock;

const char* const kPolicies[] = {"idle", "explore", "rush", "cautious"};
// Far above what the slowest policy needs on the medium world (about 30000 frames): a run that uses them up hung.
constexpr int kScenarioFrames = 120000;
// A run that has not stopped after this long hung, whatever its frames say.
constexpr auto kRunTimeout = std::chrono::seconds(600);
// The latest frame of a session a kill picks: past the end of most scenarios of the faster policies.
constexpr int kKillFrames = 20000;

std::string autoplayBinary;

struct Figures
{
    int runs = 0;
    int crashes = 0;
    int hangs = 0;
    int kills = 0;
    int resumes = 0;
    int resumesConsistent = 0;
    int lostCommits = 0;
    int damaged = 0;
    int damagedTold = 0;
    int damagedKept = 0;
    int killsBeforeDamage = 0;
    int largeSkipped = 0;
    int small = 0;
    int medium = 0;
    std::vector<double> frames;
    std::vector<double> seconds;
    long peakKilobytes = 0;
    std::vector<std::string> problems;

    void Problem(const std::string& what, const std::vector<std::string>& details = {})
    {
        std::string line = what;
        for (const std::string& d : details)
            line += "\n    " + d;
        std::fprintf(stderr, "SoakBench: %s\n", line.c_str());
        problems.push_back(line);
    }
};

std::string Stats(std::vector<double> values, const char* unit)
{
    if (values.empty())
        return "none";
    std::sort(values.begin(), values.end());
    const double median = values.size() % 2 ? values[values.size() / 2]
                                            : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2.0;
    char text[160];
    std::snprintf(text, sizeof text, "min %.1f%s, median %.1f%s, max %.1f%s", values.front(), unit, median, unit,
                  values.back(), unit);
    return text;
}

std::string Tail(const std::string& output, size_t lines = 15)
{
    size_t at = output.size();
    for (size_t n = 0; n <= lines && at > 0; ++n)
        at = output.rfind('\n', at - 1);
    return at == std::string::npos ? output : output.substr(at + 1);
}

// Reads the output until it holds one of the texts; which one, or nullopt when the game ended or time ran out.
std::optional<std::string> WaitForAny(GameProcess& game, const std::vector<std::string>& texts,
                                      std::chrono::seconds timeout)
{
    const auto until = Clock::now() + timeout;
    for (;;) {
        for (const std::string& t : texts)
            if (game.output.find(t) != std::string::npos)
                return t;
        if (Clock::now() >= until)
            return std::nullopt;
        const auto before = Clock::now();
        // Short steps, as a headless game may pass several of the texts within one second. A wait that gives up
        // well before its step is out met the end of the output.
        if (!game.WaitFor(texts.front(), std::chrono::milliseconds(100)) &&
            Clock::now() - before < std::chrono::milliseconds(50)) {
            for (const std::string& t : texts)
                if (game.output.find(t) != std::string::npos)
                    return t;
            return std::nullopt;
        }
    }
}

// How a run ended, as the figures count it: a kill of ours is expected, any other signal is a crash.
enum class End
{
    Exited,
    Failed,
    Crashed,
    Killed,
};

End Classify(int status)
{
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGKILL ? End::Killed : End::Crashed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Exited : End::Failed;
}

int WorldSize(const std::string& output)
{
    const auto shown = testing_support::ParseShownWorld(output);
    return shown ? shown->size : -1;
}

// (a) Whole scenarios, each on a fresh folder. The game picks the world template by its seed: a run that makes the
// large world is stopped at once and the next seed tried, since only the small and the medium ones count here.
void PlayScenarios(int count, uint64_t firstSeed, Figures& f)
{
    uint64_t seed = firstSeed;
    for (int i = 0; i < count; ++seed) {
        const char* policy = kPolicies[i % 4];
        const int difficulty = (i / 4) % 3;
        ScratchFolder data("soakbench-scenario-" + std::to_string(seed));
        const auto start = Clock::now();
        GameProcess game(autoplayBinary,
                         {"--headless", "--new-game", "--policy", policy, "--seed", std::to_string(seed),
                          "--difficulty", std::to_string(difficulty), "--scenarios", "1", "--frames",
                          std::to_string(kScenarioFrames), "--data-dir", data.path().string()});
        const auto shown = WaitForAny(game, {testing_support::kWorldReadyLine}, kRunTimeout);
        if (shown && WorldSize(game.output) == 256) {
            game.Signal(SIGKILL);
            game.Wait();
            ++f.largeSkipped;
            continue;
        }
        ++i;
        ++f.runs;
        const std::string what =
            std::string(policy) + " seed " + std::to_string(seed) + " difficulty " + std::to_string(difficulty);
        const bool stopped =
            shown && game.WaitFor("Autoplay: stopped after", std::chrono::duration_cast<std::chrono::seconds>(
                                                                 kRunTimeout - (Clock::now() - start)));
        if (!stopped)
            game.Signal(SIGKILL);
        const End end = Classify(game.Wait());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        f.peakKilobytes = std::max(f.peakKilobytes, game.peakKilobytes);
        if (end == End::Crashed ||
            (end == End::Failed && game.output.find(" scenarios played within ") == std::string::npos)) {
            ++f.crashes;
            f.Problem(what + ": crashed or exited unclean", {Tail(game.output)});
            continue;
        }
        if (!stopped || end == End::Failed) {
            ++f.hangs;
            f.Problem(what + ": not over within its bound", {Tail(game.output)});
            continue;
        }
        const int size = WorldSize(game.output);
        (size == 100 ? f.small : f.medium) += 1;
        const size_t over = game.output.find("Autoplay: scenario over, back at the menu after ");
        int frames = -1;
        if (over != std::string::npos)
            std::sscanf(game.output.c_str() + over, "Autoplay: scenario over, back at the menu after %d", &frames);
        f.frames.push_back(frames);
        f.seconds.push_back(seconds);
        const SavedStore saved = testing_support::ReadSavedStore(data / "settings.db");
        if (!saved.problems.empty() || !saved.completed || game.output.find("Scene loaded: Final") == std::string::npos)
            f.Problem(what + ": the played scenario is not saved as played", saved.problems);
        std::printf("scenario %d: %s, world %d, %d frames, %.1f s\n", f.runs, what.c_str(), size, frames, seconds);
        std::fflush(stdout);
    }
}

// The lines that tell what a resumed session shows; the check waits for the first of them.
const std::vector<std::string> kResumedLines = {testing_support::kWorldReadyLine, "Scene loaded: Battle",
                                                "Scene loaded: Final", "Autoplay: tap NewGame"};

// A restart that resumes: played until it shows where it stands, then killed, and compared with the last save.
// The store as it is afterwards.
SavedStore CheckResume(const ScratchFolder& data, uint64_t seed, const SavedStore& last, const std::string& what,
                       Figures& f)
{
    GameProcess game(autoplayBinary, {"--headless", "--policy", "idle", "--seed", std::to_string(seed), "--frames",
                                      std::to_string(kScenarioFrames), "--data-dir", data.path().string()});
    const auto shown = WaitForAny(game, kResumedLines, std::chrono::seconds(240));
    ++f.resumes;
    if (shown && *shown == "Scene loaded: Battle")
        game.WaitFor("Autoplay: battle begins", std::chrono::seconds(10));
    game.Signal(SIGKILL);
    const End end = Classify(game.Wait());
    f.peakKilobytes = std::max(f.peakKilobytes, game.peakKilobytes);
    std::vector<std::string> wrong;
    if (!shown)
        wrong.push_back("the restarted game showed nothing of a resumed session");
    if (end == End::Crashed || end == End::Failed) {
        ++f.crashes;
        wrong.push_back("the restarted game ended by itself");
    }
    if (shown) {
        const std::vector<std::string> resumed = testing_support::ResumedAsSaved(game.output, last);
        wrong.insert(wrong.end(), resumed.begin(), resumed.end());
    }
    SavedStore now = testing_support::ReadSavedStore(data / "settings.db");
    wrong.insert(wrong.end(), now.problems.begin(), now.problems.end());
    const std::vector<std::string> lost = testing_support::LostSince(last, now);
    f.lostCommits += static_cast<int>(lost.size());
    wrong.insert(wrong.end(), lost.begin(), lost.end());
    if (wrong.empty())
        ++f.resumesConsistent;
    else {
        wrong.push_back(Tail(game.output));
        f.Problem(what + ": the resume is not what was saved", wrong);
    }
    return now;
}

// One session on the folder, resuming what is there, killed at a random frame (or over by itself before it).
SavedStore KilledSession(const ScratchFolder& data, uint64_t seed, int killFrame, const SavedStore& last,
                         const std::string& what, Figures& f)
{
    const char* policy = kPolicies[seed % 4];
    GameProcess game(autoplayBinary, {"--headless", "--policy", policy, "--seed", std::to_string(seed), "--difficulty",
                                      std::to_string(seed % 3), "--frames", std::to_string(kScenarioFrames),
                                      "--data-dir", data.path().string(), "--kill-after", "Scene loaded: Boot",
                                      "--kill-frames", std::to_string(killFrame)});
    ++f.runs;
    const bool ended = game.WaitFor("Autoplay: stopped after", kRunTimeout);
    const End end = Classify(game.Wait());
    f.peakKilobytes = std::max(f.peakKilobytes, game.peakKilobytes);
    if (end == End::Killed) {
        ++f.kills;
    } else if (end == End::Crashed || (end == End::Failed && ended)) {
        ++f.crashes;
        f.Problem(what + ": crashed or exited unclean", {Tail(game.output)});
    } else if (!ended) {
        ++f.hangs;
        f.Problem(what + ": neither killed nor over", {Tail(game.output)});
    }
    SavedStore now = testing_support::ReadSavedStore(data / "settings.db");
    std::vector<std::string> wrong = now.problems;
    const std::vector<std::string> lost = testing_support::LostSince(last, now);
    f.lostCommits += static_cast<int>(lost.size());
    wrong.insert(wrong.end(), lost.begin(), lost.end());
    if (!wrong.empty())
        f.Problem(what + ": the store after the kill", wrong);
    return now;
}

// (b) Kills at random frames on one folder, the world carried on from run to run, each followed by a checked resume.
void KillRuns(int count, uint64_t firstSeed, Figures& f)
{
    ScratchFolder data("soakbench-kills");
    platform::Prng instants(firstSeed * 7919 + 17);
    SavedStore last;
    for (int i = 0; i < count; ++i) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        const int killFrame = instants.Next(0, kKillFrames + 1);
        const std::string what = "kill " + std::to_string(i + 1) + " (seed " + std::to_string(seed) + ", frame " +
                                 std::to_string(killFrame) + ")";
        last = KilledSession(data, seed, killFrame, last, what, f);
        last = CheckResume(data, seed + 100000, last, what, f);
        if ((i + 1) % 10 == 0) {
            std::printf("kills: %d done, %d resumes consistent of %d\n", i + 1, f.resumesConsistent, f.resumes);
            std::fflush(stdout);
        }
    }
}

// (c) A session killed at a random frame, the store damaged, and a restart that must start, tell each damage once
// and keep every other key.
void DamagedRuns(int count, uint64_t firstSeed, Figures& f)
{
    ScratchFolder data("soakbench-damaged");
    const std::string file = data / "settings.db";
    platform::Prng instants(firstSeed * 104729 + 3);
    SavedStore last;
    for (int i = 0; i < count; ++i) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        const std::string what = "damage " + std::to_string(i + 1) + " (seed " + std::to_string(seed) + ")";
        const int killsBefore = f.kills;
        last = KilledSession(data, seed, 600 + instants.Next(0, kKillFrames + 1), last, what, f);
        f.killsBeforeDamage += f.kills - killsBefore;
        const std::string scenarioKey = gamedata::ScenarioSettings::Key("scenario.{0}.data", last.id);
        // Named so that no other one's name holds it: each run must tell its own once.
        const std::string badRow = "bad.row." + std::to_string(i + 1) + ".x";
        // Rows of a finished scenario are not read again, so its record's damage would go unseen: rows only then.
        const int kind = last.hasScenario && !last.completed ? i % 3 : 0;
        std::vector<std::string> statements;
        if (kind != 1)
            statements.push_back("INSERT INTO settings(key, type, value) VALUES('" + badRow + "', 99, 'x')");
        if (kind != 0)
            statements.push_back(
                "UPDATE settings SET value = CAST('{\"turn\": 3, \"player\": {' AS BLOB) WHERE key = '" + scenarioKey +
                "'");
        if (const auto failed = testing_support::DamageRows(file, statements); !failed.empty()) {
            f.Problem(what + ": the damage could not be written", failed);
            continue;
        }
        ++f.damaged;

        GameProcess game(autoplayBinary, {"--headless", "--policy", "idle", "--seed", std::to_string(seed), "--frames",
                                          std::to_string(kScenarioFrames), "--data-dir", data.path().string()});
        ++f.runs;
        const auto shown = WaitForAny(game, kResumedLines, std::chrono::seconds(240));
        game.Signal(SIGKILL);
        const End end = Classify(game.Wait());
        f.peakKilobytes = std::max(f.peakKilobytes, game.peakKilobytes);
        std::vector<std::string> wrong;
        if (!shown)
            wrong.push_back("the game did not start into a session");
        if (end != End::Killed) {
            ++f.crashes;
            wrong.push_back("the game ended by itself");
        }
        const bool toldRow = kind == 1 || testing_support::Occurrences(game.output, badRow) == 1;
        const bool toldRecord =
            kind == 0 || testing_support::Occurrences(game.output, scenarioKey + ": parse error") == 1;
        if (toldRow && toldRecord)
            ++f.damagedTold;
        else
            wrong.push_back(std::string("not told exactly once:") + (toldRow ? "" : " the malformed row") +
                            (toldRecord ? "" : " the unreadable record"));
        const SavedStore now = testing_support::ReadSavedStore(file);
        wrong.insert(wrong.end(), now.problems.begin(), now.problems.end());
        // The damaged scenario's records may be written anew (a new world in place of the unreadable one).
        std::vector<std::string> mayChange = {gamedata::ScenarioSettings::Key("scenario.{0}.map.data", last.id),
                                              scenarioKey,
                                              gamedata::ScenarioSettings::Key("scenario.{0}.battle.data", last.id)};
        // With no scenario to resume (none saved yet, or the last one played out) the menu's way on is a new game;
        // Also when the resumed world went on to the final scene, which marks its scenario played.
        if (!last.hasScenario || last.completed || game.output.find("Scene loaded: Final") != std::string::npos)
            mayChange.push_back("scenario.id");
        const std::vector<std::string> changed = testing_support::ChangedBesides(last, now, mayChange);
        if (changed.empty())
            ++f.damagedKept;
        wrong.insert(wrong.end(), changed.begin(), changed.end());
        if (!wrong.empty()) {
            wrong.push_back(Tail(game.output));
            f.Problem(what + ": the damaged store", wrong);
        }
        last = now;
        if ((i + 1) % 10 == 0) {
            std::printf("damaged: %d done, %d told once, %d kept every other key\n", i + 1, f.damagedTold,
                        f.damagedKept);
            std::fflush(stdout);
        }
    }
}

// (d) The balance: every policy's scenarios per difficulty and template, each a process of its own writing its log to
// a file in its folder (so no pipe fills while the others run), JOBS of them at a time.
constexpr const char* kDifficultyNames[] = {"Easy", "Normal", "Hard"};
// Far above what the slowest policy needs for a whole scenario on the medium world: a run that uses them up hung.
constexpr int kBalanceFrames = 600000;
constexpr auto kBalanceTimeout = std::chrono::seconds(900);

struct BalanceRun
{
    std::string policy;
    int difficulty = 0;
    std::string mapTemplate;
    uint64_t seed = 0;
    // What came of it.
    bool done = false;
    bool hung = false;
    bool crashed = false;
    bool victory = false;
    int day = -1;
    int battlesWon = 0;
    int battlesLost = 0;
    // The careful player's own faults: voyages that landed where they boarded, days with 9,999 gold or more
    // unspent, days on the home island with pieces of the map missing.
    int sameShore = 0;
    int richDays = 0;
    int homeDays = 0;
    double seconds = 0.0;
    std::string tail;
};

// The value of key=N in a result line; fallback when absent.
int ResultValue(const std::string& line, const std::string& key, int fallback)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return fallback;
    return std::atoi(line.c_str() + at + key.size() + 2);
}

class RunningGame
{
public:
    RunningGame(BalanceRun& run, uint64_t index) : run(run), folder("soakbench-balance-" + std::to_string(index))
    {
        const std::string logPath = folder / "log.txt";
        std::vector<std::string> args = {autoplayBinary,
                                         "--headless",
                                         "--new-game",
                                         "--policy",
                                         run.policy,
                                         "--seed",
                                         std::to_string(run.seed),
                                         "--difficulty",
                                         std::to_string(run.difficulty),
                                         "--template",
                                         run.mapTemplate,
                                         "--scenarios",
                                         "1",
                                         "--frames",
                                         std::to_string(kBalanceFrames),
                                         "--data-dir",
                                         (folder / "data")};
        std::vector<char*> raw;
        for (std::string& a : args)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid, autoplayBinary.c_str(), &actions, nullptr, raw.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        start = Clock::now();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // True once the run is over and counted; a run past its time is killed and counted a hang.
    bool Poll()
    {
        if (pid <= 0) {
            run.crashed = true;
            run.done = true;
            return true;
        }
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        const bool late = Clock::now() - start > kBalanceTimeout;
        if (ended == 0 && !late)
            return false;
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        const std::string output = text.str();
        run.tail = Tail(output, 8);
        const size_t at = output.rfind("Autoplay: result ");
        if (ended == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 3)) {
            run.hung = true;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
            run.crashed = true;
        } else {
            const std::string line = output.substr(at, output.find('\n', at) - at);
            run.victory = ResultValue(line, "victory", 0) == 1;
            run.day = ResultValue(line, "day", -1);
            run.battlesWon = ResultValue(line, "battlesWon", 0);
            run.battlesLost = ResultValue(line, "battlesLost", 0);
            run.sameShore = ResultValue(line, "sameShore", 0);
            run.richDays = ResultValue(line, "richDays", 0);
            run.homeDays = ResultValue(line, "homeDays", 0);
        }
        run.done = true;
        return true;
    }

private:
    BalanceRun& run;
    ScratchFolder folder;
    pid_t pid = -1;
    Clock::time_point start;
};

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

void PlayBalance(int perCell, uint64_t firstSeed, const std::vector<std::string>& policies,
                 const std::vector<int>& difficulties, const std::vector<std::string>& templates, int jobs, Figures& f)
{
    std::vector<BalanceRun> runs;
    for (int difficulty : difficulties)
        for (const std::string& name : templates)
            for (const std::string& policy : policies)
                for (int i = 0; i < perCell; ++i) {
                    BalanceRun run;
                    run.policy = policy;
                    run.difficulty = difficulty;
                    run.mapTemplate = name;
                    run.seed = firstSeed + static_cast<uint64_t>(i);
                    runs.push_back(run);
                }
    const auto start = Clock::now();
    std::vector<std::unique_ptr<RunningGame>> running;
    size_t next = 0;
    size_t finished = 0;
    while (finished < runs.size()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            running.push_back(std::make_unique<RunningGame>(runs[next], next));
            ++next;
        }
        for (size_t i = 0; i < running.size();) {
            if (!running[i]->Poll()) {
                ++i;
                continue;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++finished;
            if (finished % 10 == 0 || finished == runs.size()) {
                std::printf("balance: %zu of %zu scenarios done, %.0f s\n", finished, runs.size(),
                            std::chrono::duration<double>(Clock::now() - start).count());
                std::fflush(stdout);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const BalanceRun& r : runs) {
        const std::string what = r.policy + " seed " + std::to_string(r.seed) + " difficulty " +
                                 std::to_string(r.difficulty) + " " + r.mapTemplate;
        ++f.runs;
        if (r.hung) {
            ++f.hangs;
            f.Problem(what + ": not over within its bound", {r.tail});
        } else if (r.crashed) {
            ++f.crashes;
            f.Problem(what + ": crashed or exited unclean", {r.tail});
        }
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    for (int difficulty : difficulties) {
        std::printf("\nBalance, %s (difficulty %d): %d scenarios a cell on seeds %llu to %llu\n",
                    difficulty >= 0 && difficulty < 3 ? kDifficultyNames[difficulty] : "?", difficulty, perCell,
                    static_cast<unsigned long long>(firstSeed),
                    static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(perCell) - 1));
        std::printf("  %-9s %-9s %9s %9s %11s %11s %12s %6s %8s %12s %11s %10s %10s\n", "template", "policy",
                    "scenarios", "victories", "median day", "battles won", "battles lost", "hangs", "crashes",
                    "wall s/run", "same shore", "rich days", "home days");
        for (const std::string& name : templates)
            for (const std::string& policy : policies) {
                int count = 0;
                int victories = 0;
                int won = 0;
                int lost = 0;
                int hangs = 0;
                int crashes = 0;
                std::vector<double> days;
                std::vector<double> seconds;
                std::vector<double> sameShore;
                std::vector<double> richDays;
                std::vector<double> homeDays;
                for (const BalanceRun& r : runs) {
                    if (r.difficulty != difficulty || r.mapTemplate != name || r.policy != policy)
                        continue;
                    ++count;
                    hangs += r.hung;
                    crashes += r.crashed;
                    victories += r.victory;
                    won += r.battlesWon;
                    lost += r.battlesLost;
                    if (r.victory)
                        days.push_back(r.day);
                    seconds.push_back(r.seconds);
                    sameShore.push_back(r.sameShore);
                    richDays.push_back(r.richDays);
                    homeDays.push_back(r.homeDays);
                }
                std::sort(days.begin(), days.end());
                std::sort(seconds.begin(), seconds.end());
                char median[16] = "-";
                if (!days.empty())
                    std::snprintf(median, sizeof median, "%.0f", days[days.size() / 2]);
                // A game's faults: the median and the worst game's, "median/most".
                const auto faults = [](std::vector<double> perGame) {
                    std::sort(perGame.begin(), perGame.end());
                    char text[24] = "-";
                    if (!perGame.empty())
                        std::snprintf(text, sizeof text, "%.0f/%.0f", perGame[perGame.size() / 2], perGame.back());
                    return std::string(text);
                };
                std::printf("  %-9s %-9s %9d %9d %11s %11d %12d %6d %8d %12.1f %11s %10s %10s\n", name.c_str(),
                            policy.c_str(), count, victories, median, won, lost, hangs, crashes,
                            seconds.empty() ? 0.0 : seconds[seconds.size() / 2], faults(sameShore).c_str(),
                            faults(richDays).c_str(), faults(homeDays).c_str());
            }
    }
    std::printf("\nbalance: %zu scenarios in %.0f s of wall time, %d at a time\n", runs.size(), total, jobs);
}

bool ParseCount(const char* text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string part = "all";
    int scenarios = 100;
    int kills = 200;
    int damaged = 50;
    int seed = 1;
    bool scenariosGiven = false;
    std::vector<std::string> policies = {"careful", "explore", "rush", "cautious", "idle"};
    std::vector<int> difficulties = {0, 1, 2};
    std::vector<std::string> templates = {"small", "medium"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--part" && hasValue) {
            part = argv[++i];
        } else if (arg == "--scenarios" && hasValue && ParseCount(argv[i + 1], scenarios)) {
            scenariosGiven = true;
            ++i;
        } else if (arg == "--policies" && hasValue) {
            policies = SplitList(argv[++i]);
        } else if (arg == "--templates" && hasValue) {
            templates = SplitList(argv[++i]);
        } else if (arg == "--difficulties" && hasValue) {
            difficulties.clear();
            for (const std::string& d : SplitList(argv[++i]))
                difficulties.push_back(d == "0" ? 0 : d == "1" ? 1 : d == "2" ? 2 : -1);
        } else if (arg == "--kills" && hasValue && ParseCount(argv[i + 1], kills)) {
            ++i;
        } else if (arg == "--damaged" && hasValue && ParseCount(argv[i + 1], damaged)) {
            ++i;
        } else if (arg == "--seed" && hasValue && ParseCount(argv[i + 1], seed)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: SoakBench [--part scenarios|kills|damaged|balance|all] [--scenarios N] "
                                 "[--kills N] [--damaged N] [--seed N] [--policies a,b] [--difficulties 0,1,2] "
                                 "[--templates small,medium]\n");
            return 2;
        }
    }
    if (part != "all" && part != "scenarios" && part != "kills" && part != "damaged" && part != "balance") {
        std::fprintf(stderr, "SoakBench: --part takes scenarios, kills, damaged, balance or all, not '%s'\n",
                     part.c_str());
        return 2;
    }
    for (int d : difficulties)
        if (d < 0) {
            std::fprintf(stderr, "SoakBench: --difficulties takes 0, 1 and 2\n");
            return 2;
        }
    for (const std::string& p : policies)
        if (!testing_support::ParseAutoplayPolicy(p)) {
            std::fprintf(stderr, "SoakBench: no policy '%s'\n", p.c_str());
            return 2;
        }
    std::error_code ec;
    autoplayBinary = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "autoplay").string();
    if (ec || !std::filesystem::exists(autoplayBinary)) {
        std::fprintf(stderr, "SoakBench: no autoplay beside this executable (build the autoplay target)\n");
        return 2;
    }

    // The store's own lines, as the checks open it here, would bury the figures; the games' logs are read apart.
    platform::SetLogToStderr(false);
    const auto start = Clock::now();
    Figures f;
    const uint64_t first = static_cast<uint64_t>(seed);
    if (part == "all" || part == "scenarios")
        PlayScenarios(scenarios, first, f);
    if (part == "all" || part == "kills")
        KillRuns(kills, first, f);
    if (part == "all" || part == "damaged")
        DamagedRuns(damaged, first, f);
    if (part == "balance") {
        const char* jobsText = std::getenv("JOBS");
        const int jobs = jobsText && std::atoi(jobsText) > 0
                             ? std::atoi(jobsText)
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        PlayBalance(scenariosGiven ? scenarios : 20, first, policies, difficulties, templates, jobs, f);
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("SoakBench %s, seed %d: %.0f s in all\n", part.c_str(), seed, total);
    std::printf("  runs %d, crashes %d, hangs %d\n", f.runs, f.crashes, f.hangs);
    if (part == "all" || part == "scenarios") {
        std::printf("  whole scenarios %zu (small %d, medium %d; %d large worlds skipped)\n", f.frames.size(), f.small,
                    f.medium, f.largeSkipped);
        std::printf("  frames per scenario: %s\n", Stats(f.frames, "").c_str());
        std::printf("  wall time per scenario: %s\n", Stats(f.seconds, " s").c_str());
    }
    if (part == "all" || part == "kills")
        std::printf("  kills %d, resumes %d, consistent %d, lost commits %d\n", f.kills - f.killsBeforeDamage,
                    f.resumes, f.resumesConsistent, f.lostCommits);
    if (part == "all" || part == "damaged")
        std::printf("  damaged stores %d (each after a session killed at a random frame: %d kills), told once %d, "
                    "kept every other key %d, lost commits %d\n",
                    f.damaged, f.killsBeforeDamage, f.damagedTold, f.damagedKept, f.lostCommits);
    if (part != "balance")
        std::printf("  peak resident memory of a game: %.1f MB\n", static_cast<double>(f.peakKilobytes) / 1024.0);
    std::printf("  problems %zu\n", f.problems.size());
    return f.problems.empty() ? 0 : 1;
}
