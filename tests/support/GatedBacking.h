#pragma once

// A settings backing whose commits run on the store's writer thread and wait at a gate until the test lets them
// through, one by one, so that a test can look at the store, the game and the disk while a commit is under way.
// It remembers what each commit held and how many ran at once, and can fail a commit on request.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace testing_support {

class GatedBacking final : public platform::SettingsBacking
{
public:
    using Values = std::map<std::string, platform::SettingValue, std::less<>>;

    // What one commit held: the keys written and deleted, and whether it began with a delete of everything.
    struct Transaction
    {
        std::vector<std::string> written;
        std::vector<std::string> deleted;
        bool deleteAll = false;
    };

    bool Load(Values& values) override
    {
        std::lock_guard lock(mutex);
        values = disk;
        return true;
    }

    bool Commit(bool deleteAll, const Values& written, const std::vector<std::string>& deleted) override
    {
        std::unique_lock lock(mutex);
        ++arrived;
        ++inside;
        mostAtOnce = std::max(mostAtOnce, inside);
        changed.notify_all();
        changed.wait(lock, [this] { return passes > 0; });
        --passes;
        --inside;
        ++finished;
        changed.notify_all();
        if (fail)
            return false;
        if (deleteAll)
            disk.clear();
        for (const std::string& key : deleted)
            disk.erase(key);
        Transaction record{{}, deleted, deleteAll};
        for (const auto& [key, value] : written) {
            disk.insert_or_assign(key, value);
            record.written.push_back(key);
        }
        commits.push_back(record);
        return true;
    }

    std::string LastError() const override
    {
        std::lock_guard lock(mutex);
        return fail ? "disk full" : "";
    }

    bool CommitsOffThread() const override { return true; }

    // Lets n more commits through the gate.
    void Let(int n = 1)
    {
        std::lock_guard lock(mutex);
        passes += n;
        changed.notify_all();
    }
    // Waits until the count-th commit since the start has reached the gate.
    void WaitForArrival(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return arrived >= count; });
    }
    // Waits until the count-th commit has passed the gate and written (or failed).
    void WaitForFinish(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return finished >= count; });
    }
    void SetFailing(bool value)
    {
        std::lock_guard lock(mutex);
        fail = value;
    }
    Values Disk() const
    {
        std::lock_guard lock(mutex);
        return disk;
    }
    std::vector<Transaction> Commits() const
    {
        std::lock_guard lock(mutex);
        return commits;
    }
    int Arrived() const
    {
        std::lock_guard lock(mutex);
        return arrived;
    }
    int MostAtOnce() const
    {
        std::lock_guard lock(mutex);
        return mostAtOnce;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    Values disk;
    std::vector<Transaction> commits;
    int passes = 0;
    int arrived = 0;
    int finished = 0;
    int inside = 0;
    int mostAtOnce = 0;
    bool fail = false;
};

// Sets SettingsStore::onWaiting for its lifetime, so that a gate can be opened the moment the game's thread waits
// for the writer.
class WaitHook
{
public:
    explicit WaitHook(std::function<void(bool waited)> hook) { platform::SettingsStore::onWaiting = std::move(hook); }
    ~WaitHook() { platform::SettingsStore::onWaiting = nullptr; }
    WaitHook(const WaitHook&) = delete;
    WaitHook& operator=(const WaitHook&) = delete;
};

// Installs a store on a gated backing as the game's for its lifetime; at the end it opens the gate for good before
// the store goes, so that a failed check leaves no commit for the store's writer to wait on for ever.
class GatedSettings
{
public:
    GatedSettings()
    {
        auto owned = std::make_unique<GatedBacking>();
        gate = owned.get();
        platform::SetSettings(std::make_unique<platform::SettingsStore>(std::move(owned)));
    }
    ~GatedSettings()
    {
        gate->Let(1000);
        platform::SetSettings(nullptr);
    }
    GatedSettings(const GatedSettings&) = delete;
    GatedSettings& operator=(const GatedSettings&) = delete;

    GatedBacking* gate = nullptr;
};

} // namespace testing_support
