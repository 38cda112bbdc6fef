#pragma once

// The store's writer thread, for SettingsStore.cpp alone.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace platform {

// The store's writer thread: commits one batch at a time on the backing, which the store's own thread leaves alone
// from the hand-over until the outcome is taken back.
class SettingsStore::Writer
{
public:
    struct Outcome
    {
        bool committed = false;
        std::string error;
        SaveProblem problem = SaveProblem::None;
        Batch batch; // kept only when the commit failed, to be put back
    };

    explicit Writer(SettingsBacking& backing) : backing(backing), thread([this] { Run(); }) {}

    // A batch handed over is committed before the thread ends.
    ~Writer()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // With the writer idle.
    void Start(Batch batch)
    {
        {
            std::lock_guard lock(mutex);
            job = std::move(batch);
            state = State::Handed;
        }
        wake.notify_all();
    }
    // Handed and not taken back.
    bool busy() const
    {
        std::lock_guard lock(mutex);
        return state != State::Idle;
    }
    bool done() const
    {
        std::lock_guard lock(mutex);
        return state == State::Done;
    }
    void Wait() const
    {
        std::unique_lock lock(mutex);
        landed.wait(lock, [this] { return state != State::Handed; });
    }
    // False when the commit is still running at the deadline.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const
    {
        std::unique_lock lock(mutex);
        return landed.wait_until(lock, deadline, [this] { return state != State::Handed; });
    }
    // When done.
    Outcome Take()
    {
        std::lock_guard lock(mutex);
        state = State::Idle;
        return std::move(outcome);
    }

private:
    enum class State
    {
        Idle,
        Handed,
        Done,
    };

    void Run()
    {
        // Woken by a save, a thread of equal standing takes the game's core at once for the commit's own work; as a
        // batch thread it waits for the next free moment instead.
        sched_param none{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || state == State::Handed; });
            if (state != State::Handed)
                return;
            Batch batch = std::move(job);
            lock.unlock();
            Outcome result;
            result.committed = backing.Commit(batch.deleteAll, batch.written, batch.deleted);
            if (result.committed)
                batch = {}; // the texts are freed here, not on the game's thread
            else {
                result.error = backing.LastError();
                result.problem = backing.LastProblem();
            }
            result.batch = std::move(batch);
            lock.lock();
            outcome = std::move(result);
            state = State::Done;
            landed.notify_all();
        }
    }

    SettingsBacking& backing;
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable landed;
    State state = State::Idle;
    bool stopping = false;
    Batch job;
    Outcome outcome;
    std::thread thread; // last, so that it starts once the members it reads are made
};

} // namespace platform
