#pragma once

// The key-value settings store: int32, float and string values under text keys.
//
// A Set is visible to Get at once, from memory; nothing reaches the disk until Save, which writes every pending
// change in one transaction, so a kill at any instant leaves each key with its old or its new value. A key holds one
// type: a Set of another type replaces it, a Get of another type returns the default, HasKey ignores the type.
//
// The file is a SQLite database (WAL journal, synchronous=FULL) with one table settings(key, type, value); strings
// are stored as BLOBs, byte for byte. The log is folded into the file once a commit leaves more than 256 KB in it,
// so it never holds more than that beyond one save. Use a store from one thread (the game's main thread); the only
// other thread that touches it is its own writer.
//
// Two ways to save. Save commits on the calling thread and returns once the commit is on the disk. SaveInBackground
// hands the pending changes to the store's writer thread and returns at once, since a commit waits for the disk
// (several milliseconds, far more on a busy machine) and a frame cannot; Update, once a frame, takes the outcome
// back. Both write one transaction per hand-over, so a kill leaves each save whole or absent; Get always answers
// from memory, so a commit under way is never seen half done. One commit runs at a time, in the order handed.
//
// A store never fails silently: when its file cannot be written it still reads what it can, Save reports false
// whenever nothing was committed, and status() with onStatusChanged says why, for a screen to show; a background
// commit that fails puts its changes back among the pending ones and says so in the same way, from Update.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Event.h"

namespace platform {

using SettingValue = std::variant<int32_t, float, std::string>;

enum class SettingsStatus
{
    Ok,         // saves reach the disk
    ReadOnly,   // the saved values were read, but the file cannot be written: nothing is saved
    MemoryOnly, // no file could be read or written: values live in memory until the game ends
    SaveFailed, // the last Save could not commit (full disk, I/O error, a lock that stayed busy)
};

// Why the store cannot save, in the player's terms.
enum class SaveProblem
{
    None,
    DiskFull,
    ReadOnly, // the file or its folder cannot be written
    Damaged,  // the file cannot be read or written as a settings database
    Other,    // a lock that stayed busy, or a cause SQLite does not name
};

// What the opening did with files it could not use as they stood, for the player to be told once: nothing of them is
// lost, but the game does not go on from them.
struct SettingsOpening
{
    enum class Kind
    {
        Clean,
        OutOfStep,  // the file and its log did not belong together: both kept aside, the file read as last folded
        Unreadable, // the file was set aside and the store starts empty
        Empty,      // the file held nothing (0 bytes): whatever it had held is gone
    };
    Kind kind = Kind::Clean;
    std::string keptAs; // the name the files were kept under, for OutOfStep and Unreadable
};

// Where saved values live between runs.
class SettingsBacking
{
public:
    virtual ~SettingsBacking() = default;
    // Reads every stored key; false when the store cannot be read (values is then empty).
    virtual bool Load(std::map<std::string, SettingValue, std::less<>>& values) = 0;
    // Applies the changes atomically: first a delete of everything when deleteAll, then each change
    // (a value to write, or nullopt-like deletion when the key is in deleted). SettingsStore never puts a key in both
    // written and deleted.
    virtual bool Commit(bool deleteAll, const std::map<std::string, SettingValue, std::less<>>& written,
                        const std::vector<std::string>& deleted) = 0;
    // Why the last Load or Commit failed, for the store's log line; empty when unknown.
    virtual std::string LastError() const { return {}; }
    // Why the last Load or Commit failed (or, for a backing that cannot write, why it cannot).
    virtual SaveProblem LastProblem() const { return SaveProblem::Other; }
    // Ok when Commit can reach a disk; ReadOnly or MemoryOnly when it cannot, and the store does not ask it to.
    virtual SettingsStatus Mode() const { return SettingsStatus::Ok; }
    // Whether Commit (and LastError after it) may run on the store's writer thread while the store's own thread goes
    // on; the store calls nothing else meanwhile. A backing that says no commits a background save at once, on the
    // caller's thread.
    virtual bool CommitsOffThread() const { return false; }
    // Whether a commit also tidies the disk after itself (the SQLite file folds a grown log into the file). Set
    // between commits only.
    virtual void SetTidiesAfterCommit(bool) {}
};

class SettingsStore
{
public:
    // A store backed by a SQLite database file (created when absent; the folder of path too; a path that is a
    // symbolic link stands for the file it names). Nothing is written to the file before it is judged, and each of
    // these is logged once:
    // - a write-ahead log beside the file that was written on another database is moved aside before SQLite can
    //   replay it (to the file's name with ".foreign" and a number, and "-wal"), and the file is read without it;
    // - a log that does not continue the file's last save (an older or newer copy of either, restored from a backup)
    //   is kept aside with a byte-for-byte copy of the file (".stale" and a number, and "-wal"), and the file is read
    //   as it was when a log was last folded into it (opening() tells OutOfStep);
    // - a file that is not a settings database we can read, or whose table is not exactly the one the store makes
    //   (another column, key or type, a trigger, a view, an index), is moved aside with its log as it was (its name
    //   gets ".unreadable" and a number) and the store starts empty (Unreadable); a malformed row is only skipped
    //   (one line for all of them, with their count, and left in the file); an empty file is told (Empty);
    // - a file whose index has lost rows or holds a key twice, or whose table lacks its primary key, is copied aside
    //   (".repaired" and a number) and rebuilt in place keeping every row but a key's extra ones (of those the last
    //   that holds a value stays);
    // - a file that cannot be opened for writing (read-only medium or file, full disk) but can be read gives a
    //   ReadOnly store holding its values;
    // - otherwise (nothing can be created, a folder at the path) the store is MemoryOnly and the path left alone.
    // A lock held by another process opening or writing the same file is waited for, within bounds.
    static std::unique_ptr<SettingsStore> OpenFile(const std::string& path);
    // A store with nothing behind it but an in-memory "disk", for tests: SimulateKill drops unsaved changes.
    static std::unique_ptr<SettingsStore> InMemory();

    explicit SettingsStore(std::unique_ptr<SettingsBacking> backing);
    ~SettingsStore();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Takes the text over for the pending write: a saved record's text is copied only into memory, not twice.
    void SetString(std::string_view key, std::string&& value);
    void SetString(std::string_view key, const char* value) { SetString(key, std::string_view(value)); }
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the pending changes in one transaction. False when nothing was committed: the write failed (status
    // SaveFailed; logged when the reason is new) or the store cannot write at all (ReadOnly, MemoryOnly: a file
    // store then opens its file again first, and goes on as Ok once it can write it); the changes then stay
    // pending. With nothing pending it returns true without touching the backing. It first waits
    // for a background commit under way, so that true means everything set so far is on the disk.
    bool Save();
    // Save for a game about to end: the same commit, without the SQLite file's folding of a grown log into itself
    // after it, which the next opening does anyway; a quit is spared that copy and its syncs.
    bool SaveBeforeExit();
    // Hands the pending changes to the writer thread and returns without waiting for the disk; with a commit under
    // way they follow it once it is done. False only when the store cannot write at all (ReadOnly, MemoryOnly):
    // true says the changes are on their way, not that they arrived, which Update tells through status() and
    // onStatusChanged. A backing that cannot commit off its thread commits here, as Save does.
    bool SaveInBackground();
    // A background save has not landed yet (its commit runs, or waits for the one before it).
    bool saving() const;
    // Runs done on this thread once every background save asked for so far has landed, committed or failed (at
    // once when none is under way); from Update or WaitForSaves otherwise, in the order asked. Status tells how they
    // went.
    void WhenSaved(std::function<void()> done);
    // Takes back a finished background commit: a failure puts its changes back under the newer pending ones, is
    // logged and announced as Save's would be; then hands over the changes that waited, and runs what waited for
    // the saves to land. The engine calls it at the start of every frame.
    void Update();
    // Blocks until every background save asked for so far has landed, and does with them what Update would. The
    // engine calls it before a scene switch, so that a kill in the next scene finds the save made before it: the
    // commit has run beside the next scene's building, so little of it is usually left to wait for.
    void WaitForSaves();
    // WaitForSaves for at most limit: true once every save has landed, false while one is still under way, to be
    // waited for again or taken back by Update.
    bool WaitForSavesFor(std::chrono::microseconds limit);
    // Told before (false) and after (true) WaitForSaves or WaitForSavesFor waits for the writer, for timing that
    // wait from a benchmark; nothing in the game sets it.
    static inline std::function<void(bool waited)> onWaiting;
    // Blocks until the commit running on the writer, if any, is done, leaving its outcome to Update (tests).
    void WaitForWriter();

    SettingsStatus status() const { return currentStatus; }
    // Why saves fail, while status() is not Ok.
    SaveProblem problem() const { return currentStatus == SettingsStatus::Ok ? SaveProblem::None : lastProblem; }
    // What the opening set aside; Clean for a store that did not open a file.
    const SettingsOpening& opening() const { return openingNotice; }
    // Raised with the new status whenever status() changes; the first status, set on opening, raises nothing.
    Event<SettingsStatus> onStatusChanged;

    // Pending changes, or a background save that has not landed.
    bool HasUnsavedChanges() const;
    std::vector<std::string> Keys() const;
    // Tests: forget unsaved changes and read the backing again, as a restart after a kill would.
    void SimulateKill();

private:
    // What one commit writes: the changes pending when it was handed over.
    struct Batch
    {
        bool deleteAll = false;
        std::map<std::string, SettingValue, std::less<>> written;
        std::vector<std::string> deleted;
    };
    class Writer;

    void SetStatus(SettingsStatus value);
    bool HasPending() const;
    void HandOver();
    // A background save asked for while the writer was busy, handed over once it is free.
    void HandOverWanted();
    void RunAfterLanding();
    // Waits for the writer when wait is set; otherwise takes its outcome only when it is done.
    void Land(bool wait);
    // WaitForSaves, or WaitForSavesFor with a deadline.
    bool WaitForSavesUntil(std::optional<std::chrono::steady_clock::time_point> deadline);
    void Failed(const std::string& reason, SaveProblem why);
    void PutBack(Batch failed);
    // A store that could not write opens its file again, at a save point: true once it can write.
    bool Reopen();

    std::unique_ptr<SettingsBacking> backing;
    std::map<std::string, SettingValue, std::less<>> values;
    std::map<std::string, SettingValue, std::less<>> written;
    std::vector<std::string> deleted;
    bool deleteAll = false;
    SettingsStatus currentStatus = SettingsStatus::Ok;
    SaveProblem lastProblem = SaveProblem::None;
    SettingsOpening openingNotice;
    std::string lastFailure; // the reason last logged for a failed Save
    // Made with the first background save; destroyed (after its last commit) before the backing.
    std::unique_ptr<Writer> writer;
    bool handOverWanted = false; // a background save asked for while the writer was busy
    std::vector<std::function<void()>> afterLanding;
    // Set for a file store that could not write when it opened.
    std::function<std::unique_ptr<SettingsBacking>()> reopen;
};

// The store the game uses. Never null: an in-memory store until SetSettings installs another.
SettingsStore& Settings();
void SetSettings(std::unique_ptr<SettingsStore> store);

// The folder for the game's files: $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>; created when absent.
std::string DefaultDataDirectory(std::string_view folder);

enum class FolderLockStatus
{
    Taken,
    HeldByAnotherGame,
    Unavailable, // the folder cannot be made, opened or locked: another game on it would go unnoticed
};

struct FolderLock
{
    FolderLockStatus status = FolderLockStatus::Unavailable;
    std::string reason; // for Unavailable: what failed, and why
};

// One game per data folder: two would interleave their saves (a world from one beside a scenario from the other).
// The lock is an advisory lock on the folder itself, held on a descriptor that stays open for the rest of the
// process, so it goes with the process however that ends, and no file in the folder can be deleted to break it.
// With storeFile (a name in the folder), the folder that holds the file's real path is locked as well when the name
// is a symbolic link out of the folder, so that two folders linking one store are not two games on it. Creates the
// folder when absent. A second call in the same process finds the folder held.
FolderLock LockDataFolder(const std::string& folder, std::string_view storeFile = {});

} // namespace platform
