/*
 * Answers every read from an in-memory map and keeps the changes not yet saved as a write map, a
 * delete list and a delete-all flag, which a save passes to the backing in one commit. Setters and
 * deletes touch only memory. A save either commits on the calling thread or moves the pending set
 * to the writer as a batch; Land later takes the outcome back, and a failed batch is merged under
 * whatever changed since. Status changes go through one place that raises the event. The end of
 * the file holds the store the game shares through Settings.
 */
#include "platform/SettingsStore.h"

#include "platform/SettingsSqlite.h"
#include "platform/SettingsWriter.h"

#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/SettingsStoreFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <thread>
namespace platform {

using ValueMap = std::map<std::string, SettingValue, std::less<>>;

namespace {

// Same type and same value; floats compare by bits so that -0 replaces 0 and a NaN is not "equal".
bool SameValue(const SettingValue& a, const SettingValue& b)
{
    // Must come first: std::get below throws when b holds no float.
    if (a.index() != b.index())
        return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // By bits, 0.0f and -0.0f differ and so get written, while a NaN set again with the same
        // bits counts as unchanged, where == would write it at each Set.
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// ---------------------------------------------------------------------------------------------------------------
// The "disk" of an in-memory store: survives SimulateKill, not the process.

class MemoryBacking final : public SettingsBacking
{
public:
    bool Load(ValueMap& values) override
    {
        // Replaces the whole map, so values that were never committed vanish from it; SimulateKill
        // relies on that.
        values = disk;
        return true;
    }

    bool Commit(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted) override
    {
        // The delete of everything goes before the writes: with a and b on the disk, deleteAll and
        // a written c leave only c.
        if (deleteAll)
            disk.clear();
        for (const std::string& key : deleted)
            disk.erase(key);
        for (const auto& [key, value] : written)
            disk.insert_or_assign(key, value);
        return true;
    }

private:
    ValueMap disk;
};

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path)
{
    SettingsOpening opening;
    auto store = std::make_unique<SettingsStore>(settings_sqlite::OpenFileBacking(path, opening));
    store->openingNotice = std::move(opening);
    // Only a store that opened unable to write gets a way to open its file again. The lambda
    // outlives this call, hence its own copy of path.
    if (store->backing->Mode() != SettingsStatus::Ok)
        store->reopen = [path]() -> std::unique_ptr<SettingsBacking> {
            // Ends the attempt before any opening while the path still cannot be written, as this
            // may run at each save.
            if (!settings_sqlite::LooksWritable(settings_sqlite::RealPath(path)))
                return nullptr;
            std::vector<std::string> held;
            // An attempt that fails drops its lines, so repeated tries do not fill the log; they
            // are logged below only once the file can be written. The pointer is cleared right
            // after the opening because held is a local.
            settings_sqlite::heldLines = &held;
            SettingsOpening ignored;
            std::unique_ptr<SettingsBacking> fresh = settings_sqlite::OpenFileBacking(path, ignored);
            settings_sqlite::heldLines = nullptr;
            if (fresh->Mode() != SettingsStatus::Ok)
                return nullptr;
            for (const std::string& line : held)
                Log(line);
            Log("Settings: " + path + " can be written again");
            return fresh;
        };
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory()
{
    return std::make_unique<SettingsStore>(std::make_unique<MemoryBacking>());
}

SettingsStore::SettingsStore(std::unique_ptr<SettingsBacking> backingIn) : backing(std::move(backingIn))
{
    if (!backing)
        backing = std::make_unique<MemoryBacking>();
    if (!backing->Load(values))
        values.clear(); // the backing has said why
    // Assigned directly rather than through SetStatus, so the first status raises no event.
    currentStatus = backing->Mode();
    if (currentStatus != SettingsStatus::Ok)
        lastProblem = backing->LastProblem();
}

// Defaulted here, where Writer is a complete type, as unique_ptr needs in order to delete it.
// Pending changes are not saved by it.
SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    // The map's transparent comparison finds a string_view without building a std::string for it.
    auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    // No conversion between types: a key holding the float 2.0 gives the default here, not 2.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values.find(key);
    if (it != values.end())
        if (const std::string* v = std::get_if<std::string>(&it->second))
            return *v;
    return std::string(defaultValue);
}

namespace {

void SetValue(ValueMap& values, ValueMap& written, std::vector<std::string>& deleted, std::string_view key,
              SettingValue value)
{
    auto it = values.find(key);
    if (it != values.end()) {
        // Unchanged: either the backing holds it already or it is pending; nothing to do.
        if (SameValue(it->second, value))
            return;
        // Copied here because the same value is moved into the pending writes at the end.
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    // The pending write replaces a pending delete of the same key (kept disjoint for Commit).
    if (!deleted.empty()) {
        auto d = std::find(deleted.begin(), deleted.end(), key);
        if (d != deleted.end())
            deleted.erase(d);
    }
    // Only the latest value per key is kept: setting a key to 1, then 2, then 3 before a save
    // commits one write of 3.
    auto w = written.find(key);
    if (w != written.end())
        w->second = std::move(value);
    else
        written.emplace(std::string(key), std::move(value));
}

} // namespace

void SettingsStore::SetInt(std::string_view key, int32_t value)
{
    SetValue(values, written, deleted, key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    SetValue(values, written, deleted, key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    SetValue(values, written, deleted, key, std::string(value));
}

void SettingsStore::SetString(std::string_view key, std::string&& value)
{
    SetValue(values, written, deleted, key, std::move(value));
}

bool SettingsStore::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = values.find(key);
    if (it == values.end())
        return; // neither in memory nor in the backing
    // The key leaves the pending writes too, or the next commit would bring it back. It is listed
    // for deletion even if it was never saved, since nothing here tells the two apart.
    values.erase(it);
    auto w = written.find(key);
    if (w != written.end())
        written.erase(w);
    // After a pending DeleteAll the backing will lose the key anyway.
    if (!deleteAll && std::find(deleted.begin(), deleted.end(), key) == deleted.end())
        deleted.emplace_back(key);
}

void SettingsStore::DeleteAll()
{
    // An empty map alone is not enough to return: the last key may have been deleted with that
    // delete still pending, or a commit under way may be writing keys to the disk.
    if (values.empty() && !HasUnsavedChanges())
        return;
    values.clear();
    written.clear();
    deleted.clear();
    deleteAll = true;
}

bool SettingsStore::Save()
{
    // A background commit that failed puts its changes back here, so the commit below tries them
    // again together with the newer ones. The hand-over that was waiting is dropped, as this
    // commit covers its changes.
    Land(true);
    handOverWanted = false;
    if (!HasPending())
        return true;
    // Opening has logged why this store cannot write; the changes live on in memory.
    if (backing->Mode() != SettingsStatus::Ok && !Reopen())
        return false;
    if (!backing->Commit(deleteAll, written, deleted)) {
        Failed(backing->LastError(), backing->LastProblem());
        return false;
    }
    // Cleared only after the commit succeeded; the failure path above leaves all three as they
    // were for the next save.
    written.clear();
    deleted.clear();
    deleteAll = false;
    lastFailure.clear();
    SetStatus(SettingsStatus::Ok);
    return true;
}

bool SettingsStore::SaveBeforeExit()
{
    // The writer is done with the backing before its setting changes.
    Land(true);
    backing->SetTidiesAfterCommit(false);
    const bool saved = Save();
    backing->SetTidiesAfterCommit(true);
    return saved;
}

bool SettingsStore::SaveInBackground()
{
    if (!HasPending())
        return true;
    if (backing->Mode() != SettingsStatus::Ok && !Reopen())
        return false;
    if (!backing->CommitsOffThread())
        return Save();
    // Requests made while the writer is busy merge into one flag: three of them lead to a single
    // later batch, holding what is pending when it is handed over.
    if (writer && writer->busy())
        handOverWanted = true;
    else
        HandOver();
    return true;
}

bool SettingsStore::saving() const
{
    return handOverWanted || (writer && writer->busy());
}

void SettingsStore::WhenSaved(std::function<void()> done)
{
    if (!done)
        return;
    // Runs at once only if nobody is queued, so that a later request cannot overtake an earlier
    // one.
    if (!saving() && afterLanding.empty())
        done();
    else
        afterLanding.push_back(std::move(done));
}

void SettingsStore::Update()
{
    // The order matters: landing frees the writer for the waiting changes, and if those are handed
    // over, saving() is true again and the callbacks go on waiting.
    Land(false);
    HandOverWanted();
    RunAfterLanding();
}

void SettingsStore::WaitForSaves()
{
    WaitForSavesUntil(std::nullopt);
}

bool SettingsStore::WaitForSavesFor(std::chrono::microseconds limit)
{
    return WaitForSavesUntil(std::chrono::steady_clock::now() + limit);
}

bool SettingsStore::WaitForSavesUntil(std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (!saving())
        return true;
    if (onWaiting)
        onWaiting(false);
    // With one commit under way and another wanted, this takes two rounds: the first lands the one
    // and hands over the other, the second lands that.
    while (saving()) {
        // Running out of time leaves the commit with the writer, its outcome still to be taken by
        // a later wait or Update.
        if (deadline && writer && writer->busy() && !writer->WaitUntil(*deadline))
            break;
        // Without a deadline the writer is waited for here.
        Land(!deadline);
        HandOverWanted();
    }
    if (onWaiting)
        onWaiting(true);
    if (saving())
        return false;
    RunAfterLanding();
    return true;
}

void SettingsStore::WaitForWriter()
{
    if (writer)
        writer->Wait();
}

void SettingsStore::HandOverWanted()
{
    if (!handOverWanted || (writer && writer->busy()))
        return;
    // The flag is cleared even when nothing is handed over; otherwise saving() would stay true and
    // WaitForSaves would loop forever.
    handOverWanted = false;
    if (HasPending() && backing->Mode() == SettingsStatus::Ok)
        HandOver();
}

void SettingsStore::RunAfterLanding()
{
    // One at a time from the front: what one of them asks for waits behind the others.
    while (!saving() && !afterLanding.empty()) {
        // Moved out and erased before the call, because the callback may add to this vector
        // through WhenSaved. If it starts a background save, saving() becomes true and the rest
        // wait for that one.
        std::function<void()> done = std::move(afterLanding.front());
        afterLanding.erase(afterLanding.begin());
        done();
    }
}

void SettingsStore::HandOver()
{
    // The writer keeps working on this backing, so it is made only on paths where Mode is Ok;
    // Reopen, which replaces the backing, runs only where it is not.
    if (!writer)
        writer = std::make_unique<Writer>(*backing);
    Batch batch{deleteAll, std::move(written), std::move(deleted)};
    // A moved-from container has an unspecified content, so both are emptied explicitly. The
    // values map is left alone and goes on answering reads.
    written.clear();
    deleted.clear();
    deleteAll = false;
    writer->Start(std::move(batch));
}

void SettingsStore::Land(bool wait)
{
    if (!writer || !writer->busy())
        return;
    if (wait)
        writer->Wait();
    else if (!writer->done())
        return;
    Writer::Outcome outcome = writer->Take();
    if (outcome.committed) {
        lastFailure.clear();
        SetStatus(SettingsStatus::Ok);
        return;
    }
    // Put back before Failed is called, so that the count it logs includes these changes.
    PutBack(std::move(outcome.batch));
    Failed(outcome.error, outcome.problem);
}

// Changes made since the hand-over are newer and stay as they are.
void SettingsStore::PutBack(Batch failed)
{
    if (deleteAll)
        return; // a newer DeleteAll leaves nothing of what the failed commit held
    const auto pendingDelete = [this](const std::string& key) {
        return std::find(deleted.begin(), deleted.end(), key) != deleted.end();
    };
    // If a=1 and b=2 failed, and since then a was set to 3 and b deleted, neither old value
    // returns. This has to run before the deletes are cleared below, or b would be written again.
    for (auto& [key, value] : failed.written)
        if (written.find(key) == written.end() && !pendingDelete(key))
            written.emplace(key, std::move(value));
    if (failed.deleteAll) {
        // Everything goes first, so the deletes made since come to nothing.
        deleteAll = true;
        deleted.clear();
        return;
    }
    for (std::string& key : failed.deleted)
        if (written.find(key) == written.end() && !pendingDelete(key))
            deleted.push_back(std::move(key));
}

void SettingsStore::Failed(const std::string& reason, SaveProblem why)
{
    const std::string text = reason.empty() ? "unknown error" : reason;
    // The game saves after every pause: a disk that stays full is logged once, not every time.
    if (currentStatus != SettingsStatus::SaveFailed || text != lastFailure) {
        // Delete-all counts as one change: three writes, one delete and a delete-all are logged as
        // 5.
        const size_t changes = written.size() + deleted.size() + (deleteAll ? 1 : 0);
        Log("Settings: Save failed (" + text + "); " + std::to_string(changes) + " changes stay pending");
    }
    lastFailure = text;
    // Never None, so that problem() names some cause while the status is SaveFailed.
    lastProblem = why == SaveProblem::None ? SaveProblem::Other : why;
    SetStatus(SettingsStatus::SaveFailed);
}

bool SettingsStore::Reopen()
{
    if (!reopen)
        return false;
    std::unique_ptr<SettingsBacking> fresh = reopen();
    if (!fresh)
        return false;
    // What it reads is what this store read when it opened, or nothing; every change since is pending.
    ValueMap read;
    fresh->Load(read);
    backing = std::move(fresh);
    // Dropped only on success; after a failed attempt it stays, and the next save tries again.
    reopen = nullptr;
    return true;
}

void SettingsStore::SetStatus(SettingsStatus value)
{
    if (value == currentStatus)
        return;
    // Stored before the event is raised, so a handler that asks status() sees the new value.
    currentStatus = value;
    onStatusChanged.Raise(value);
}

bool SettingsStore::HasPending() const
{
    return deleteAll || !written.empty() || !deleted.empty();
}

bool SettingsStore::HasUnsavedChanges() const
{
    return HasPending() || saving();
}

std::vector<std::string> SettingsStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values)
        keys.push_back(entry.first);
    return keys;
}

void SettingsStore::SimulateKill()
{
    // The commit under way ends one way or the other before the disk is read; either is a kill's outcome.
    if (writer && writer->busy()) {
        writer->Wait();
        // The outcome is discarded: a batch that failed is not put back, just as a killed process
        // would have lost it.
        writer->Take();
    }
    handOverWanted = false;
    afterLanding.clear();
    written.clear();
    deleted.clear();
    deleteAll = false;
    if (!backing->Load(values))
        values.clear();
}

// -------------------------------------------------------------------------------------------------------------------

namespace {
struct GlobalStore
{
    // Starts with an in-memory store, so Settings() can be dereferenced before SetSettings is
    // called.
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
};

std::unique_ptr<SettingsStore>& GlobalSettings()
{
    static ContextSlot<GlobalStore> global;
    return global->store;
}
} // namespace

SettingsStore& Settings()
{
    return *GlobalSettings();
}

void SetSettings(std::unique_ptr<SettingsStore> store)
{
    // The former store is destroyed here: references obtained from Settings() stop being valid,
    // and changes it had not been asked to save are gone. Null installs an empty in-memory store.
    GlobalSettings() = store ? std::move(store) : SettingsStore::InMemory();
}

} // namespace platform
