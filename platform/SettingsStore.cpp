#include "platform/SettingsStore.h"

#include "platform/EngineContext.h"
#include "platform/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <pwd.h>
#include <system_error>

namespace platform {

using ValueMap = std::map<std::string, SettingValue, std::less<>>;

namespace {

// Same type and same value; floats compare by bits so that -0 replaces 0 and a NaN is not "equal".
bool SameValue(const SettingValue& a, const SettingValue& b)
{
    if (a.index() != b.index())
        return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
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
        values = disk;
        return true;
    }

    bool Commit(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted) override
    {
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

// ---------------------------------------------------------------------------------------------------------------
// SQLite file backing.
//
// One table, settings(key TEXT PRIMARY KEY, type INTEGER, value): type 0 is an int32 stored as INTEGER, 1 a float
// stored as REAL (NULL for NaN, which SQLite cannot hold), 2 a string stored as a BLOB so that every byte survives.
// PRAGMA user_version is the format version. WAL journal with synchronous=FULL: a commit is durable once Save
// returns, and a kill at any instant leaves the last committed transaction.

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;
constexpr int kFormatVersion = 1;

enum class OpenStatus
{
    Ok,
    Unreadable, // the file is there but is not (or no longer) a settings database we can read: move it aside
    CannotOpen, // the file cannot be opened or created at all (permissions, locks, I/O): leave it alone
};

// Errors that say something about the environment rather than the file's content.
bool IsEnvironmentError(int code)
{
    switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

class Statement
{
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Finalize(); }

    int Prepare(sqlite3* db, const char* sql)
    {
        Finalize();
        return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    void Finalize()
    {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
};

// True for a missing or empty file (SQLite creates the database there) and for one that starts like a database.
bool HasDatabaseHeader(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return true; // absent, or something SQLite will refuse to open (a folder): not ours to judge here
    if (std::filesystem::file_size(path, ec) == 0 && !ec)
        return true;
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[16] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true; // cannot read it (permissions): let SQLite report that
    file.read(header, sizeof header);
    return file.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

class SqliteBacking final : public SettingsBacking
{
public:
    explicit SqliteBacking(std::string path) : path(std::move(path)) {}
    ~SqliteBacking() override { Close(); }

    // Opens (creating when absent) and reads the whole database. On Unreadable we have written nothing to the file
    // (SQLite may have completed its own crash recovery from a journal, as any open would).
    OpenStatus Open(std::string& error)
    {
        // SQLite itself would act on journal files beside a file that is not a database at all (it truncates a
        // stray -wal, for one), so such a file is recognised by its header before SQLite sees it.
        if (!HasDatabaseHeader(path)) {
            error = "not a SQLite database";
            return OpenStatus::Unreadable;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            Close();
            return OpenStatus::CannotOpen;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // Read-only checks first, so that a file we then move aside has not been touched.
        int version = 0;
        if ((rc = QueryInt("PRAGMA user_version", version)) != SQLITE_OK)
            return Failed(rc, error);
        if (version > kFormatVersion) {
            error = "format version " + std::to_string(version) + " is newer than this game's";
            return Unreadable();
        }
        std::string check;
        if ((rc = QueryText("PRAGMA quick_check", check)) != SQLITE_OK)
            return Failed(rc, error);
        if (check != "ok") {
            error = "integrity check: " + check;
            return Unreadable();
        }
        int hasTable = 0;
        int objects = 0;
        if ((rc = QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                           hasTable)) != SQLITE_OK ||
            (rc = QueryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
            return Failed(rc, error);
        if (!hasTable && objects > 0) {
            error = "not a settings database";
            return Unreadable();
        }
        if (hasTable) {
            ValueMap values;
            OpenStatus status = ReadAll(values, error);
            if (status != OpenStatus::Ok) {
                Close();
                return status;
            }
            preloaded = std::move(values);
        } else {
            preloaded.emplace();
        }

        // From here on the file is ours to write.
        std::string mode;
        if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK ||
            (rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
            return Failed(rc, error);
        if (!hasTable) {
            rc = Exec("BEGIN IMMEDIATE;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                      "PRAGMA user_version=" +
                      std::to_string(kFormatVersion) + ";COMMIT;");
            if (rc != SQLITE_OK) {
                Exec("ROLLBACK");
                return Failed(rc, error);
            }
        }
        if ((rc = upsert.Prepare(db, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")) !=
                SQLITE_OK ||
            (rc = remove.Prepare(db, "DELETE FROM settings WHERE key = ?1")) != SQLITE_OK ||
            (rc = removeAll.Prepare(db, "DELETE FROM settings")) != SQLITE_OK)
            return Failed(rc, error);
        return OpenStatus::Ok;
    }

    bool Load(ValueMap& values) override
    {
        values.clear();
        if (preloaded) {
            values = std::move(*preloaded);
            preloaded.reset();
            return true;
        }
        if (!db) {
            lastError = "the database is closed";
            return false;
        }
        if (ReadAll(values, lastError) != OpenStatus::Ok) {
            values.clear();
            Log("Settings: cannot read " + path + " (" + lastError + "); starting empty");
            return false;
        }
        return true;
    }

    bool Commit(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted) override
    {
        lastError.clear();
        preloaded.reset();
        if (!db) {
            lastError = "the database is closed";
            return false;
        }
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && deleteAll)
            rc = Step(removeAll.get());
        for (size_t i = 0; rc == SQLITE_OK && i < deleted.size(); ++i) {
            sqlite3_bind_text(remove.get(), 1, deleted[i].data(), static_cast<int>(deleted[i].size()), SQLITE_STATIC);
            rc = Step(remove.get());
        }
        for (auto it = written.begin(); rc == SQLITE_OK && it != written.end(); ++it) {
            rc = BindValue(it->first, it->second);
            if (rc == SQLITE_OK)
                rc = Step(upsert.get());
        }
        if (rc == SQLITE_OK)
            rc = Exec("COMMIT");
        if (rc != SQLITE_OK) {
            lastError = ErrorText(rc);
            if (!sqlite3_get_autocommit(db))
                Exec("ROLLBACK");
            return false;
        }
        return true;
    }

    std::string LastError() const override { return lastError; }

private:
    void Close()
    {
        upsert.Finalize();
        remove.Finalize();
        removeAll.Finalize();
        sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string ErrorText(int rc) const
    {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return text + " (code " + std::to_string(rc) + ")";
    }

    OpenStatus Failed(int rc, std::string& error)
    {
        error = ErrorText(rc);
        const OpenStatus status = IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        Close();
        return status;
    }

    OpenStatus Unreadable()
    {
        Close();
        return OpenStatus::Unreadable;
    }

    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

    // Steps a statement that returns no rows, then resets it (clearing the bindings, which may point at the caller's
    // strings).
    static int Step(sqlite3_stmt* stmt)
    {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int QueryInt(const char* sql, int& out)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int(stmt.get(), 0);
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int QueryText(const char* sql, std::string& out)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int BindValue(const std::string& key, const SettingValue& value)
    {
        sqlite3_stmt* stmt = upsert.get();
        int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            return rc;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(stmt, 2, kTypeInt);
            return sqlite3_bind_int(stmt, 3, *i);
        }
        if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(stmt, 2, kTypeFloat);
            return sqlite3_bind_double(stmt, 3, *f); // NaN becomes NULL
        }
        const std::string& s = std::get<std::string>(value);
        if (s.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            return SQLITE_TOOBIG;
        sqlite3_bind_int(stmt, 2, kTypeString);
        // A zero-length blob must not be bound from a null pointer, which SQLite would store as NULL.
        static const char empty = 0;
        return sqlite3_bind_blob(stmt, 3, s.empty() ? &empty : s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }

    OpenStatus ReadAll(ValueMap& values, std::string& error)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, "SELECT key, type, value FROM settings");
        if (rc != SQLITE_OK) {
            error = ErrorText(rc);
            return IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        }
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = stmt.get();
            const char* keyText = static_cast<const char*>(sqlite3_column_blob(row, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            const int type = sqlite3_column_int(row, 1);
            const int storage = sqlite3_column_type(row, 2);
            if (type == kTypeInt && storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(row, 2);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    error = "the integer of \"" + key + "\" is out of range";
                    return OpenStatus::Unreadable;
                }
                values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
            } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
            } else if (type == kTypeFloat && storage == SQLITE_NULL) {
                values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
            } else if (type == kTypeString && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
                const char* data = static_cast<const char*>(sqlite3_column_blob(row, 2));
                const size_t size = static_cast<size_t>(sqlite3_column_bytes(row, 2));
                values.insert_or_assign(std::move(key), std::string(data ? data : "", data ? size : 0));
            } else {
                error = "the value of \"" + key + "\" has an unknown type";
                return OpenStatus::Unreadable;
            }
        }
        if (rc != SQLITE_DONE) {
            error = ErrorText(rc);
            return IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        }
        return OpenStatus::Ok;
    }

    std::string path;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::optional<ValueMap> preloaded; // what Open read, handed to the first Load
    std::string lastError;
};

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames path to path + ".unreadable.<n>" with the first n for which no such file (or its journal files) exists,
// never replacing anything. SQLite's journal files go along under the new name, so that the moved file opens as it
// was and a stale journal cannot be replayed into the fresh database. Returns the new name, or empty with error set.
std::string MoveAside(const std::string& path, std::string& error)
{
    static const char* const kSidecars[] = {"-wal", "-shm", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".unreadable." + std::to_string(n);
        bool taken = Exists(target);
        for (const char* suffix : kSidecars)
            taken = taken || Exists(target + suffix);
        if (taken)
            continue;
        for (const char* suffix : kSidecars) {
            const std::string from = path + suffix;
            if (Exists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
                error = "cannot rename " + from + ": " + std::strerror(errno);
                return {};
            }
        }
        // link() fails rather than replacing an existing target; fall back to rename where links are unsupported.
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0)
                return target;
            error = "cannot remove " + path + ": " + std::strerror(errno);
            ::unlink(target.c_str());
            return {};
        }
        if (errno == EEXIST)
            continue;
        if (std::rename(path.c_str(), target.c_str()) == 0)
            return target;
        error = "cannot rename " + path + ": " + std::strerror(errno);
        return {};
    }
    error = "no free name for " + path;
    return {};
}

std::unique_ptr<SettingsBacking> OpenFileBacking(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);

    auto backing = std::make_unique<SqliteBacking>(path);
    std::string error;
    OpenStatus status = backing->Open(error);
    if (status == OpenStatus::Ok)
        return backing;
    if (status == OpenStatus::CannotOpen) {
        Log("Settings: cannot open " + path + " (" + error + "); settings are kept in memory only");
        return std::make_unique<MemoryBacking>();
    }

    std::string moveError;
    const std::string target = MoveAside(path, moveError);
    if (target.empty()) {
        Log("Settings: the database " + path + " is unreadable (" + error + ") and cannot be moved aside (" +
            moveError + "); it is left as it is and settings are kept in memory only");
        return std::make_unique<MemoryBacking>();
    }
    backing = std::make_unique<SqliteBacking>(path);
    std::string freshError;
    if (backing->Open(freshError) != OpenStatus::Ok) {
        Log("Settings: the database " + path + " is unreadable (" + error + "); moved aside to " + target +
            ", but a new one cannot be created (" + freshError + "); settings are kept in memory only");
        return std::make_unique<MemoryBacking>();
    }
    Log("Settings: the database " + path + " is unreadable (" + error + "); moved aside to " + target +
        ", starting empty");
    return backing;
}

} // namespace

// -------------------------------------------------------------------------------------------------------------------

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path)
{
    return std::make_unique<SettingsStore>(OpenFileBacking(path));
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
}

SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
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

bool SettingsStore::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = values.find(key);
    if (it == values.end())
        return; // neither in memory nor in the backing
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
    if (values.empty() && !HasUnsavedChanges())
        return;
    values.clear();
    written.clear();
    deleted.clear();
    deleteAll = true;
}

bool SettingsStore::Save()
{
    if (!HasUnsavedChanges())
        return true;
    if (!backing->Commit(deleteAll, written, deleted)) {
        const size_t changes = written.size() + deleted.size() + (deleteAll ? 1 : 0);
        std::string why = backing->LastError();
        Log("Settings: Save failed (" + (why.empty() ? std::string("unknown error") : why) + "); " +
            std::to_string(changes) + " changes stay pending");
        return false;
    }
    written.clear();
    deleted.clear();
    deleteAll = false;
    return true;
}

bool SettingsStore::HasUnsavedChanges() const
{
    return deleteAll || !written.empty() || !deleted.empty();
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
    GlobalSettings() = store ? std::move(store) : SettingsStore::InMemory();
}

std::string DefaultDataDirectory(std::string_view folder)
{
    namespace fs = std::filesystem;
    fs::path base;
    // The XDG base directory rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    const fs::path dir = base / fs::path(folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        Log("Settings: cannot create the data directory " + dir.string() + " (" + ec.message() + ")");
    return dir.string();
}

} // namespace platform
