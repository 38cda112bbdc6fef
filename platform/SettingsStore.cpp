#include "platform/SettingsStore.h"

#include "platform/EngineContext.h"
#include "platform/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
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

// What is left when no file can be read or written: values live in memory, and no Save reaches anything.
class NoDiskBacking final : public SettingsBacking
{
public:
    bool Load(ValueMap& values) override
    {
        values.clear();
        return true;
    }
    bool Commit(bool, const ValueMap&, const std::vector<std::string>&) override { return false; }
    std::string LastError() const override { return "the settings are kept in memory only"; }
    SettingsStatus Mode() const override { return SettingsStatus::MemoryOnly; }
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
constexpr int kBusyTimeoutMs = 2000;
// SQLite reports some lock conflicts (a peer switching the journal mode or recovering its log) at once, without
// waiting: an open that meets one is tried again, a few times.
constexpr int kOpenAttempts = 12;
constexpr auto kOpenRetryBudget = std::chrono::seconds(4);
constexpr int kCommitAttempts = 3;

enum class OpenStatus
{
    Ok,
    Unreadable, // the file is there but is not (or no longer) a settings database we can read: move it aside
    CannotOpen, // the file cannot be opened or written (permissions, locks, I/O, a full disk): leave it alone
};

enum class AccessMode
{
    ReadWrite,
    ReadOnly,  // with the usual locks, beside writers we cannot join
    Immutable, // no locks and no journal files: a medium where not even those can be made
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

bool IsBusy(int code)
{
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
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

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// True for a missing or empty file (SQLite creates the database there) and for one that starts like a database.
bool HasDatabaseHeader(const std::string& path)
{
    std::error_code ec;
    if (!IsRegularFile(path))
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

// A "file:" URI for a read-only open; every byte that could end the path or start a parameter is escaped.
std::string ReadOnlyUri(const std::string& path, bool immutable)
{
    static const char kHex[] = "0123456789ABCDEF";
    // An absolute path gets an empty authority, so that one starting with "//" is not read as a host name.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

class SqliteBacking final : public SettingsBacking
{
public:
    SqliteBacking(std::string path, AccessMode access) : path(std::move(path)), access(access) {}
    ~SqliteBacking() override { Close(); }

    // Opens (creating when absent, if writable) and reads the whole database. On Unreadable we have written
    // nothing to the file (SQLite may have completed its own crash recovery from a journal, as any open would).
    OpenStatus Open(std::string& error)
    {
        Close();
        lastCode = SQLITE_OK;
        skippedRows.clear();
        // SQLite itself would act on journal files beside a file that is not a database at all (it truncates a
        // stray -wal, for one), so such a file is recognised by its header before SQLite sees it.
        if (!HasDatabaseHeader(path)) {
            error = "not a SQLite database";
            return OpenStatus::Unreadable;
        }
        const bool writable = access == AccessMode::ReadWrite;
        const std::string name = writable ? path : ReadOnlyUri(path, access == AccessMode::Immutable);
        const int flags =
            writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            lastCode = rc;
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            Close();
            return OpenStatus::CannotOpen;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite quietly opens a file it may not write read-only.
        if (writable && sqlite3_db_readonly(db, "main") == 1) {
            lastCode = SQLITE_READONLY;
            error = "the file is read-only";
            Close();
            return OpenStatus::CannotOpen;
        }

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
        // One statement, so that a peer creating the table in between cannot make it look foreign.
        int hasTable = 0;
        int objects = 0;
        if ((rc = QueryInts("SELECT count(*) FILTER (WHERE type = 'table' AND name = 'settings'), count(*) "
                            "FROM sqlite_master",
                            hasTable, objects)) != SQLITE_OK)
            return Failed(rc, error);
        if (!hasTable && objects > 0) {
            error = "not a settings database";
            return Unreadable();
        }
        ValueMap values;
        if (hasTable) {
            const OpenStatus status = ReadAll(values, error);
            if (status != OpenStatus::Ok) {
                Close();
                return status;
            }
        }

        if (writable) {
            // From here on the file is ours to write.
            std::string mode;
            if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK ||
                (rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
                return Failed(rc, error);
            if (mode != "wal") {
                error = "the journal stays in mode " + mode;
                lastCode = SQLITE_CANTOPEN;
                Close();
                return OpenStatus::CannotOpen;
            }
            // Another game may be creating the same fresh file at this moment: whoever comes second finds the
            // table made and takes it as it is.
            if (!hasTable) {
                rc = Exec("BEGIN IMMEDIATE;"
                          "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                          " value);"
                          "PRAGMA user_version=" +
                          std::to_string(kFormatVersion) + ";COMMIT;");
                if (rc != SQLITE_OK) {
                    if (!sqlite3_get_autocommit(db))
                        Exec("ROLLBACK");
                    return Failed(rc, error);
                }
                hasTable = 1;
                // The peer may have saved into it already.
                const OpenStatus status = ReadAll(values, error);
                if (status != OpenStatus::Ok) {
                    Close();
                    return status;
                }
            }
            if ((rc = upsert.Prepare(db, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key)"
                                         " DO UPDATE SET type = excluded.type, value = excluded.value")) != SQLITE_OK ||
                (rc = remove.Prepare(db, "DELETE FROM settings WHERE key = ?1")) != SQLITE_OK ||
                (rc = removeAll.Prepare(db, "DELETE FROM settings")) != SQLITE_OK)
                return Failed(rc, error);
        }

        holdsTable = hasTable != 0;
        preloaded = std::move(values);
        return OpenStatus::Ok;
    }

    // The last open or commit failed only because another connection held a lock.
    bool busy() const { return IsBusy(lastCode); }
    // The opened file has a settings table (a read-only open of a file without one holds nothing to resume).
    bool holdsSettings() const { return holdsTable; }

    // One line per row that the last read left out.
    void LogSkippedRows() const
    {
        for (const std::string& row : skippedRows)
            Log("Settings: " + path + ": " + row + " is skipped and left in the file; the other keys are read");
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
        skippedRows.clear();
        if (ReadAll(values, lastError) != OpenStatus::Ok) {
            values.clear();
            Log("Settings: cannot read " + path + " (" + lastError + "); starting empty");
            return false;
        }
        LogSkippedRows();
        return true;
    }

    bool Commit(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted) override
    {
        lastError.clear();
        preloaded.reset();
        if (!db || access != AccessMode::ReadWrite) {
            lastError = db ? "the file is open for reading only" : "the database is closed";
            return false;
        }
        int rc = SQLITE_OK;
        // A lock that outlasted the busy timeout may be free a moment later; anything else will not mend itself.
        for (int attempt = 0; attempt < kCommitAttempts; ++attempt) {
            rc = CommitOnce(deleteAll, written, deleted);
            if (rc == SQLITE_OK || !IsBusy(rc))
                break;
        }
        lastCode = rc;
        if (rc != SQLITE_OK) {
            lastError = ErrorText(rc);
            return false;
        }
        return true;
    }

    std::string LastError() const override { return lastError; }

    SettingsStatus Mode() const override
    {
        return access == AccessMode::ReadWrite ? SettingsStatus::Ok : SettingsStatus::ReadOnly;
    }

private:
    int CommitOnce(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted)
    {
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
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
            Exec("ROLLBACK");
        return rc;
    }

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
        lastCode = rc;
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
        int unused = 0;
        return QueryInts(sql, out, unused);
    }

    // The first one or two columns of the first row.
    int QueryInts(const char* sql, int& first, int& second)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            first = sqlite3_column_int(stmt.get(), 0);
            if (sqlite3_column_count(stmt.get()) > 1)
                second = sqlite3_column_int(stmt.get(), 1);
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

    // Reads every row; a row that holds no value of ours (hand-edited, or written by something else) is left out
    // and noted in skippedRows, so that one bad row costs that key only.
    OpenStatus ReadAll(ValueMap& values, std::string& error)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, "SELECT key, type, value FROM settings");
        if (rc != SQLITE_OK) {
            lastCode = rc;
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
                    skippedRows.push_back("the integer of \"" + key + "\" (" + std::to_string(v) + ") is out of range");
                    continue;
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
                skippedRows.push_back("the value of \"" + key + "\" has type " + std::to_string(type) + " stored as " +
                                      std::to_string(storage) + ", which is not one of ours");
            }
        }
        if (rc != SQLITE_DONE) {
            lastCode = rc;
            error = ErrorText(rc);
            return IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        }
        return OpenStatus::Ok;
    }

    std::string path;
    AccessMode access;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::optional<ValueMap> preloaded; // what Open read, handed to the first Load
    std::vector<std::string> skippedRows;
    std::string lastError;
    int lastCode = SQLITE_OK;
    bool holdsTable = false;
};

// Opens, trying again for a while when another process held a lock the busy timeout did not wait for.
OpenStatus OpenPatiently(SqliteBacking& backing, std::string& error)
{
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 1;; ++attempt) {
        const OpenStatus status = backing.Open(error);
        if (status != OpenStatus::CannotOpen || !backing.busy() || attempt == kOpenAttempts ||
            std::chrono::steady_clock::now() - start > kOpenRetryBudget)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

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

std::unique_ptr<SettingsBacking> InMemoryOnly(const std::string& why)
{
    Log("Settings: " + why + "; settings are kept in memory only and nothing is saved");
    return std::make_unique<NoDiskBacking>();
}

// The file cannot be written: read what it holds, so that the saved games can still be resumed.
std::unique_ptr<SettingsBacking> OpenForReading(const std::string& path, const std::string& whyNotWritable)
{
    const std::string cannotWrite = "cannot open " + path + " for writing (" + whyNotWritable + ")";
    if (!IsRegularFile(path))
        return InMemoryOnly(cannotWrite);
    // Plain read-only first: it shares the file correctly with a writer. A read-only medium allows no lock files,
    // and then only an immutable open can read it.
    std::string error;
    for (AccessMode mode : {AccessMode::ReadOnly, AccessMode::Immutable}) {
        auto reader = std::make_unique<SqliteBacking>(path, mode);
        const OpenStatus status = OpenPatiently(*reader, error);
        if (status == OpenStatus::Unreadable)
            return InMemoryOnly(cannotWrite + ", and it is unreadable (" + error + ") but cannot be moved aside");
        if (status == OpenStatus::Ok) {
            if (!reader->holdsSettings())
                return InMemoryOnly(cannotWrite + ", and it holds no settings");
            reader->LogSkippedRows();
            Log("Settings: " + cannotWrite + "; its saved values are read, but nothing is saved");
            return reader;
        }
    }
    return InMemoryOnly(cannotWrite + ", nor for reading (" + error + ")");
}

std::unique_ptr<SettingsBacking> OpenFileBacking(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);

    auto backing = std::make_unique<SqliteBacking>(path, AccessMode::ReadWrite);
    std::string error;
    OpenStatus status = OpenPatiently(*backing, error);
    if (status == OpenStatus::Ok) {
        backing->LogSkippedRows();
        return backing;
    }
    if (status == OpenStatus::CannotOpen)
        return OpenForReading(path, error);

    std::string moveError;
    const std::string target = MoveAside(path, moveError);
    if (target.empty())
        return InMemoryOnly("the database " + path + " is unreadable (" + error + ") and cannot be moved aside (" +
                            moveError + "); it is left as it is");
    backing = std::make_unique<SqliteBacking>(path, AccessMode::ReadWrite);
    std::string freshError;
    if (OpenPatiently(*backing, freshError) != OpenStatus::Ok)
        return InMemoryOnly("the database " + path + " is unreadable (" + error + "); moved aside to " + target +
                            ", but a new one cannot be created (" + freshError + ")");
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
    currentStatus = backing->Mode();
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
    // Opening has logged why this store cannot write; the changes live on in memory.
    if (backing->Mode() != SettingsStatus::Ok)
        return false;
    if (!backing->Commit(deleteAll, written, deleted)) {
        std::string why = backing->LastError();
        if (why.empty())
            why = "unknown error";
        // The game saves after every pause: a disk that stays full is logged once, not every time.
        if (currentStatus != SettingsStatus::SaveFailed || why != lastFailure) {
            const size_t changes = written.size() + deleted.size() + (deleteAll ? 1 : 0);
            Log("Settings: Save failed (" + why + "); " + std::to_string(changes) + " changes stay pending");
        }
        lastFailure = why;
        SetStatus(SettingsStatus::SaveFailed);
        return false;
    }
    written.clear();
    deleted.clear();
    deleteAll = false;
    lastFailure.clear();
    SetStatus(SettingsStatus::Ok);
    return true;
}

void SettingsStore::SetStatus(SettingsStatus value)
{
    if (value == currentStatus)
        return;
    currentStatus = value;
    onStatusChanged.Raise(value);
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
