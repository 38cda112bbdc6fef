/*
 * Lays out one island block at a time on a background thread. GenerateBlock joins the previous
 * worker, resets the state and starts Processing, which runs the phases and raises the done flag
 * whether they finished, threw or were stopped. The random source lives as long as the object, so
 * its draws carry on from block to block.
 */
#include "worldgen/ProjectVarnek.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace worldgen {

ProjectVarnek::ProjectVarnek() : random(platform::Prng::FromClock()) {}

ProjectVarnek::ProjectVarnek(uint64_t seed) : random(seed) {}

ProjectVarnek::~ProjectVarnek()
{
    // Must come before Join, which would otherwise wait for all the remaining phases.
    stopRequested.store(true, std::memory_order_relaxed);
    Join();
}

void ProjectVarnek::Join()
{
    // False before the first block. Assigning to or destroying a thread that is still joinable
    // ends the program, so both paths come through here.
    if (thread.joinable())
        thread.join();
}

void ProjectVarnek::GenerateBlock(int32_t x, int32_t y, int32_t size, Array2D<float> map)
{
    // The previous worker has set its done flag; it only has to leave its function.
    Join();
    heightmap = std::move(map);
    current.emplace(x, y, size);
    phase.store(0, std::memory_order_relaxed);
    isDone.store(false, std::memory_order_relaxed);
    isFailed.store(false, std::memory_order_relaxed);
    // Starting the thread publishes the block and the heightmap to it.
    thread = std::thread(&ProjectVarnek::Processing, this);
}

float ProjectVarnek::progress() const
{
    return static_cast<float>(phase.load(std::memory_order_relaxed)) / static_cast<float>(PHASES_COUNT);
}

float ProjectVarnek::randomValue()
{
    return static_cast<float>(random.NextDouble());
}

int32_t ProjectVarnek::RandomRange(int32_t a, int32_t b)
{
    return random.Next(a, b);
}

float ProjectVarnek::RandomRange(float a, float b)
{
    // Narrowing a double just below 1 can give exactly 1.0f, so b itself can be returned.
    const float t = std::clamp(randomValue(), 0.0f, 1.0f);
    return a + (b - a) * t;
}

void ProjectVarnek::OnPhaseCompleted(std::string_view)
{
    phase.fetch_add(1, std::memory_order_relaxed);
}

void ProjectVarnek::Processing()
{
    try {
        // An exception leaving a thread's function would end the program, so it is logged and
        // turned into a flag.
        RunPhases(*current, heightmap);
    } catch (const std::exception& e) {
        platform::Log(std::string("World generator: block layout failed: ") + e.what());
        isFailed.store(true, std::memory_order_relaxed);
    } catch (...) {
        platform::Log("World generator: block layout failed");
        isFailed.store(true, std::memory_order_relaxed);
    }
    // Last act: everything the worker wrote happens before the main thread sees the flag.
    isDone.store(true, std::memory_order_release);
}

bool ProjectVarnek::RunPhases(Block& b, const Array2D<float>& map)
{
    auto finished = [this]() {
        phase.fetch_add(1, std::memory_order_relaxed);
        return !stopRequested.load(std::memory_order_relaxed);
    };
    CalculateLandscape(b, map);
    if (!finished())
        return false;
    GridPathfinder pathfinder = GeneratePathfinder(b, map);
    if (!finished())
        return false;
    // Each list is stored in the block before the next phase begins, and one pathfinder is handed
    // from phase to phase, so the order must stay.
    b.SetTowns(GenerateTowns(b, pathfinder));
    if (!finished())
        return false;
    b.SetTaverns(GenerateTaverns(b, pathfinder));
    if (!finished())
        return false;
    b.SetVillages(GenerateVillages(b, pathfinder));
    if (!finished())
        return false;
    b.SetCastles(GenerateCastles(b, pathfinder));
    if (!finished())
        return false;
    b.SetRoads(GenerateRoads(b, pathfinder));
    if (!finished())
        return false;
    b.SetDungeons(GenerateDungeons(b, pathfinder));
    if (!finished())
        return false;
    GenerateProps(b);
    if (!finished())
        return false;
    GenerateReefs(b);
    if (!finished())
        return false;
    b.SetTreasure(GenerateSpots(b, pathfinder));
    if (!finished())
        return false;
    GenerateRocks(b);
    // Counts the twelfth phase; the answer is dropped because a stop request has nothing left to
    // skip.
    finished();
    return true;
}

} // namespace worldgen
