#pragma once

// The key-value settings store: int32, float and string values under text keys.
//
// A Set is visible to Get at once, from memory; nothing reaches the disk until Save, which writes every pending
// change in one transaction, so a kill at any instant leaves each key with its old or its new value. A key holds one
// type: a Set of another type replaces it, a Get of another type returns the default, HasKey ignores the type.
//
// The file is a SQLite database (WAL journal, synchronous=FULL) with one table settings(key, type, value); strings
// are stored as BLOBs, byte for byte. Not thread-safe: use a store from one thread (the game's main thread).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using SettingValue = std::variant<int32_t, float, std::string>;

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
};

class SettingsStore
{
public:
    // A store backed by a SQLite database file (created when absent). An unreadable file is moved aside (its name
    // gets ".unreadable" and a number) with one log line, and the store starts empty; a file that cannot be created
    // leaves a store that works in memory only and logs once (its Saves then succeed, in memory, silently). The
    // folder of path is created when absent. A file that exists but cannot be opened (a folder, a lock held by
    // another process, no permission) is left alone, with one log line, and the store works in memory only too.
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
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the pending changes in one transaction; false (with one log line) when the write failed, in which case
    // the changes stay pending. With nothing pending it returns true without touching the backing.
    bool Save();

    bool HasUnsavedChanges() const;
    std::vector<std::string> Keys() const;
    // Tests: forget unsaved changes and read the backing again, as a restart after a kill would.
    void SimulateKill();

private:
    std::unique_ptr<SettingsBacking> backing;
    std::map<std::string, SettingValue, std::less<>> values;
    std::map<std::string, SettingValue, std::less<>> written;
    std::vector<std::string> deleted;
    bool deleteAll = false;
};

// The store the game uses. Never null: an in-memory store until SetSettings installs another.
SettingsStore& Settings();
void SetSettings(std::unique_ptr<SettingsStore> store);

// The folder for the game's files: $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>; created when absent.
std::string DefaultDataDirectory(std::string_view folder);

} // namespace platform
