#include "platform/SettingsSqlite.h"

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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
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
#include <vector>
namespace platform {

using ValueMap = std::map<std::string, SettingValue, std::less<>>;

namespace settings_sqlite {

// The lines of an opening tried again at a save point are held back and told only if it succeeds, so that a folder
// that stays read-only is told once, at the start.
std::vector<std::string>* heldLines = nullptr;

} // namespace settings_sqlite

namespace {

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
    SaveProblem LastProblem() const override { return problem; }
    SettingsStatus Mode() const override { return SettingsStatus::MemoryOnly; }

    SaveProblem problem = SaveProblem::ReadOnly;
};

// ---------------------------------------------------------------------------------------------------------------
// SQLite file backing.
//
// One table, settings(key TEXT PRIMARY KEY, type INTEGER, value): type 0 is an int32 stored as INTEGER, 1 a float
// stored as REAL (NULL for NaN, which SQLite cannot hold), 2 a string stored as a BLOB so that every byte survives.
// PRAGMA user_version is the format version, PRAGMA application_id the file's mark (SettingsStoreFiles.h), rewritten
// by every transaction. WAL journal with synchronous=FULL: a commit is durable once Save returns, and a kill at any
// instant leaves the last committed transaction. The log is folded into the file and emptied once it holds more
// than kLogLimitBytes after a commit (but the last one before the game exits), and when a store opens, so that it never
// takes more than one save's room.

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
constexpr int64_t kLogLimitBytes = 256 * 1024;
// The opening check names this many problems at most.
constexpr int kCheckLines = 8;
// The table as the store makes it, as SQLite keeps its text: made at once, or renamed into place by a rebuild. The
// writes rely on all of it: a key of another type or collation, another column, a constraint or a trigger would make
// every save fail, or succeed while losing its rows.
constexpr const char* kTableShapes[] = {
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
    "CREATE TABLE \"settings\"(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
};
// The same columns without the primary key, which a rebuild gives back.
constexpr const char* kKeylessShapes[] = {
    "CREATE TABLE settings(key TEXT, type INTEGER, value)",
    "CREATE TABLE \"settings\"(key TEXT, type INTEGER, value)",
};
constexpr const char* kKeyIndex = "sqlite_autoindex_settings_1";
// How a new file gets its table (a peer may have made it meanwhile).
constexpr const char* kMakeTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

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

// What a failed write means for the player.
SaveProblem ProblemOf(int code)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return SaveProblem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return SaveProblem::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_TOOBIG:
        return SaveProblem::Damaged;
    default:
        return SaveProblem::Other;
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

// The bytes of a settings file that holds nothing yet: its header, the table and the format's version.
std::string FreshImage()
{
    sqlite3* db = nullptr;
    std::string image;
    const std::string make = std::string(kMakeTable) + ";PRAGMA user_version=" + std::to_string(kFormatVersion);
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_int64 size = 0;
        if (unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0)) {
            image.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
            sqlite3_free(bytes);
        }
    }
    sqlite3_close(db);
    return image;
}

// Written through SQLite's own file layer, so the new file meets what every later write of the store meets.
bool WriteNewFile(const std::string& name, const std::string& bytes)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return false;
    std::vector<std::max_align_t> space(static_cast<size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    file->pMethods = nullptr;
    int rc =
        vfs->xOpen(vfs, name.c_str(), file,
                   SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc == SQLITE_OK)
        rc = file->pMethods->xWrite(file, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (rc == SQLITE_OK)
        rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    if (file->pMethods)
        file->pMethods->xClose(file);
    return rc == SQLITE_OK;
}

constexpr const char* kMaking = ".making-";

// What a game killed while it made a new file left behind (named after the game's process, which is gone).
void SweepUnfinished(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + kMaking;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove(entry.path(), ec);
    }
}

// SQLite makes an absent database as an empty file and writes its header only at the first write, and an empty file
// is also what a save lost on the way leaves: a game killed in between would be told at its next start that its
// settings were lost. So a new file is written whole under a name of its own, then linked into place (link() leaves
// a file a peer made meanwhile as it is). Where that cannot be done, SQLite makes the file as it always did.
void MakeWhole(const std::string& path)
{
    const std::string image = FreshImage();
    if (image.empty())
        return;
    static std::atomic<unsigned> made{0};
    const std::string making = path + kMaking + std::to_string(::getpid()) + "-" + std::to_string(made++);
    // Failing, the link leaves SQLite to make the file.
    if (WriteNewFile(making, image))
        static_cast<void>(::link(making.c_str(), path.c_str()));
    ::unlink(making.c_str());
}

// Nothing at all stands at the path, nor a log beside it (a stray log is judged before the file is made).
bool NothingAt(const std::string& path)
{
    // A name that cannot be looked at (a folder we may not search) counts as taken: SQLite reports that.
    const auto absent = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::symlink_status(name, ec).type() == std::filesystem::file_type::not_found;
    };
    return absent(path) && absent(path + "-wal");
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

// Rows that a rebuild of the table leaves out, and why.
struct Salvage
{
    std::vector<sqlite3_int64> dropped;
    std::vector<std::string> notes;
};

using settings_sqlite::heldLines;

void Note(const std::string& line)
{
    if (heldLines)
        heldLines->push_back(line);
    else
        Log(line);
}

// Whether an opening could write at path now: the file and its folder, or the folder it would be made in.
bool LooksWritable(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && ::access(path.c_str(), W_OK) != 0)
        return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string Joined(const std::vector<std::string>& items, size_t most)
{
    std::string text;
    for (size_t i = 0; i < items.size() && i < most; ++i)
        text += (i ? "; " : "") + items[i];
    if (items.size() > most)
        text += "; and " + std::to_string(items.size() - most) + " more";
    return text;
}

const char* StorageName(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return "integer";
    case SQLITE_FLOAT:
        return "real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "blob";
    default:
        return "null";
    }
}

class SqliteBacking final : public SettingsBacking
{
public:
    SqliteBacking(std::string path, AccessMode access) : path(std::move(path)), access(access) {}
    ~SqliteBacking() override { Close(); }

    // Opens (creating when absent, if writable) and reads the whole database: connects, checks the file without
    // writing it, then, when it may write, takes it, marks it as ours and mends what the check found. On Unreadable we
    // have written nothing to the file (SQLite may have completed its own crash recovery from a journal, as any open
    // would).
    OpenStatus Open(std::string& error)
    {
        Close();
        lastCode = SQLITE_OK;
        skippedRows.clear();
        repairNote.clear();
        Findings found;
        if (const OpenStatus status = Connect(error); status != OpenStatus::Ok)
            return status;
        if (const OpenStatus status = Check(found, error); status != OpenStatus::Ok)
            return status;
        if (access == AccessMode::ReadWrite) {
            for (auto step :
                 {&SqliteBacking::Claim, &SqliteBacking::Mark, &SqliteBacking::Repair, &SqliteBacking::Prepare})
                if (const OpenStatus status = (this->*step)(found, error); status != OpenStatus::Ok)
                    return status;
        } else if (!found.damage.empty()) {
            repairNote = path + " " + found.damage + "; its " + std::to_string(found.values.size()) +
                         " keys are read as they stand" + found.left + ", but it cannot be repaired, as it cannot be " +
                         "written";
        }
        holdsTable = found.hasTable != 0;
        preloaded = std::move(found.values);
        return OpenStatus::Ok;
    }

    // The last open or commit failed only because another connection held a lock.
    bool busy() const { return IsBusy(lastCode); }
    // The opened file has a settings table (a read-only open of a file without one holds nothing to resume).
    bool holdsSettings() const { return holdsTable; }

    // One line for a repair, then one per row that the last read left out.
    void LogNotes() const
    {
        if (!repairNote.empty())
            Note("Settings: " + repairNote);
        LogSkippedRows();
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
        Salvage salvage;
        if (ReadAll(values, lastError, salvage) != OpenStatus::Ok) {
            values.clear();
            Note("Settings: cannot read " + path + " (" + lastError + "); starting empty");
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
        if (tidies && logFrames * (static_cast<int64_t>(pageSize) + 24) > kLogLimitBytes)
            FoldLog();
        return true;
    }

    void SetTidiesAfterCommit(bool value) override { tidies = value; }

    std::string LastError() const override { return lastError; }
    SaveProblem LastProblem() const override
    {
        return access == AccessMode::ReadWrite ? ProblemOf(lastCode) : whyReadOnly;
    }

    // What kept a store that reads this file from writing it.
    SaveProblem whyReadOnly = SaveProblem::ReadOnly;

    SettingsStatus Mode() const override
    {
        return access == AccessMode::ReadWrite ? SettingsStatus::Ok : SettingsStatus::ReadOnly;
    }

    // The connection goes to the writer for the commit and comes back after it; SQLite only forbids two threads
    // using it at once, unless it was built without threads at all.
    bool CommitsOffThread() const override { return access == AccessMode::ReadWrite && sqlite3_threadsafe() != 0; }

private:
    // Rows of no value of ours: one line for all of them, naming the first few.
    void LogSkippedRows() const
    {
        if (skippedRows.empty())
            return;
        if (skippedRows.size() == 1) {
            Note("Settings: " + path + ": " + skippedRows[0] +
                 " is skipped and left in the file; the other keys are read");
            return;
        }
        Note("Settings: " + path + ": " + std::to_string(skippedRows.size()) + " rows hold no value of ours (" +
             Joined(skippedRows, 3) + ") and are skipped and left in the file; the other keys are read");
    }

    int CommitOnce(bool deleteAll, const ValueMap& written, const std::vector<std::string>& deleted)
    {
        failMessage.clear();
        // The first commit of a fresh log keeps the mark the file carries, so that the log shows what it continues.
        uint32_t next = mark;
        while (!freshLog && (next == mark || next == 0))
            sqlite3_randomness(sizeof next, &next);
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
            rc = Exec(MarkPragma(next));
        if (rc == SQLITE_OK)
            rc = Exec("COMMIT");
        if (rc != SQLITE_OK) {
            // Taken before the rollback, which would leave "not an error" in its place.
            failMessage = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db))
                Exec("ROLLBACK");
            return rc;
        }
        mark = next;
        freshLog = false;
        return rc;
    }

    static int OnLogCommit(void* self, sqlite3*, const char*, int frames)
    {
        static_cast<SqliteBacking*>(self)->logFrames = frames;
        return SQLITE_OK;
    }

    // Copies the log into the file and empties it. A checkpoint that cannot finish (a reader in the way, a full
    // disk) loses nothing: the log stays, and the next commit tries again.
    // Either way the next commit may start the log afresh (SQLite restarts a log folded whole), so it keeps the mark.
    void FoldLog()
    {
        if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
            logFrames = 0;
        freshLog = true;
    }

    // The statement every transaction of ours ends with, so that each in the log carries a mark.
    static std::string MarkPragma(uint32_t value)
    {
        return "PRAGMA application_id=" + std::to_string(static_cast<int32_t>(value));
    }
    std::string MarkPragma() const { return MarkPragma(mark); }

    // Gives a file without a mark (a new one, or one made before marks) its own.
    int TakeMark()
    {
        int rc = Exec("BEGIN IMMEDIATE");
        int current = 0;
        if (rc == SQLITE_OK)
            rc = QueryInt("PRAGMA application_id", current);
        mark = static_cast<uint32_t>(current);
        while (rc == SQLITE_OK && mark == 0)
            sqlite3_randomness(sizeof mark, &mark);
        if (rc == SQLITE_OK && current == 0)
            rc = Exec(MarkPragma());
        if (rc == SQLITE_OK)
            rc = Exec("COMMIT");
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
            Exec("ROLLBACK");
        return rc;
    }

    // The table made anew with its primary key, holding every row but the dropped ones, in one transaction.
    int Rebuild(const std::vector<sqlite3_int64>& dropped)
    {
        std::string sql = "BEGIN IMMEDIATE;"
                          "CREATE TABLE settings_rebuilt(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                          "INSERT INTO settings_rebuilt(key, type, value) SELECT key, type, value FROM settings "
                          "NOT INDEXED";
        for (size_t i = 0; i < dropped.size(); ++i)
            sql += (i ? "," : " WHERE rowid NOT IN (") + std::to_string(dropped[i]);
        if (!dropped.empty())
            sql += ")";
        sql += ";DROP TABLE settings;ALTER TABLE settings_rebuilt RENAME TO settings;" + MarkPragma() + ";COMMIT;";
        const int rc = Exec(sql);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
            Exec("ROLLBACK");
        return rc;
    }

    // The problems the check names; empty when it finds none.
    int CheckIntegrity(const char* check, std::vector<std::string>& problems)
    {
        problems.clear();
        Statement stmt;
        const std::string sql = "PRAGMA " + std::string(check) + "(" + std::to_string(kCheckLines) + ")";
        int rc = stmt.Prepare(db, sql.c_str());
        if (rc != SQLITE_OK)
            return rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
            problems.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (problems.size() == 1 && problems[0] == "ok")
            problems.clear();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // SQLITE_NOTFOUND, with error set, when the file holds anything but the store's table and its key's index:
    // another table or column, a key of another type, a trigger, a view. hasTable tells whether the table is there
    // (a file without anything is a new one); keyIsPrimary whether the key alone is its primary key, which the
    // writes rely on and a rebuild gives back.
    int CheckShape(int& hasTable, bool& keyIsPrimary, std::string& error)
    {
        Statement stmt;
        int rc = stmt.Prepare(db, "SELECT type, name, sql FROM sqlite_master");
        if (rc != SQLITE_OK)
            return rc;
        const auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(stmt.get(), column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        const auto among = [](const std::string& sql, const auto& shapes) {
            return std::any_of(std::begin(shapes), std::end(shapes), [&](const char* shape) { return sql == shape; });
        };
        hasTable = 0;
        keyIsPrimary = true;
        bool keyIndex = false;
        std::vector<std::string> foreign;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const std::string type = text(0);
            const std::string name = text(1);
            const std::string sql = text(2);
            if (type == "table" && name == "settings" && among(sql, kTableShapes)) {
                hasTable = 1;
            } else if (type == "table" && name == "settings" && among(sql, kKeylessShapes)) {
                hasTable = 1;
                keyIsPrimary = false;
            } else if (type == "index" && name == kKeyIndex && sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL) {
                keyIndex = true;
            } else {
                foreign.push_back(type + " " + name + (type == "table" && name == "settings" ? " (" + sql + ")" : ""));
            }
        }
        if (rc != SQLITE_DONE)
            return rc;
        if (keyIndex && !keyIsPrimary)
            foreign.push_back(std::string("index ") + kKeyIndex);
        if (foreign.empty())
            return SQLITE_OK;
        error =
            "not a settings database: it holds " + Joined(foreign, 3) + (hasTable ? " beside the settings table" : "");
        return SQLITE_NOTFOUND;
    }

    // What the check found in the file, for the steps that take it.
    struct Findings
    {
        int hasTable = 0;
        bool intact = true;
        ValueMap values;
        Salvage salvage;
        // Why the file is to be rebuilt, empty when it is sound; and the rows a rebuild leaves out, told.
        std::string damage;
        std::string left;
    };

    // SQLite itself would act on journal files beside a file that is not a database at all (it truncates a stray
    // -wal, for one), so such a file is recognised by its header before SQLite sees it.
    OpenStatus Connect(std::string& error)
    {
        if (!HasDatabaseHeader(path)) {
            error = "not a SQLite database";
            return OpenStatus::Unreadable;
        }
        const bool writable = access == AccessMode::ReadWrite;
        if (writable) {
            SweepUnfinished(path);
            if (NothingAt(path))
                MakeWhole(path);
        }
        const std::string name = writable ? path : ReadOnlyUri(path, access == AccessMode::Immutable);
        const int flags =
            writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            lastCode = rc;
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            Close();
            return OpenStatus::CannotOpen;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Closing the last connection folds the log into the file: a file judged unreadable would be moved aside with
        // the log's pages already written into it. Until the file is judged, a close leaves it as it was.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // SQLite quietly opens a file it may not write read-only.
        if (writable && sqlite3_db_readonly(db, "main") == 1) {
            lastCode = SQLITE_READONLY;
            error = "the file is read-only";
            Close();
            return OpenStatus::CannotOpen;
        }
        return OpenStatus::Ok;
    }

    // Read-only checks first, so that a file we then move aside has not been touched.
    OpenStatus Check(Findings& found, std::string& error)
    {
        int rc = SQLITE_OK;
        int version = 0;
        if ((rc = QueryInt("PRAGMA user_version", version)) != SQLITE_OK)
            return Failed(rc, error);
        if (version > kFormatVersion) {
            error = "format version " + std::to_string(version) + " is newer than this game's";
            return Unreadable();
        }
        // The whole check, indexes included: a quick check passes a file whose index has lost rows or holds a key
        // twice (an older file restored beside a newer log), which then reads and writes wrongly.
        std::vector<std::string> problems;
        if ((rc = CheckIntegrity("integrity_check", problems)) != SQLITE_OK)
            return Failed(rc, error);
        found.intact = problems.empty();
        if (!found.intact) {
            // Only damage inside the rows and the index can be mended here: with the pages themselves in disorder
            // (a page used twice, a broken free list) a rebuild could overwrite what it copies.
            std::vector<std::string> pageProblems;
            if ((rc = CheckIntegrity("quick_check", pageProblems)) != SQLITE_OK)
                return Failed(rc, error);
            if (!pageProblems.empty()) {
                error = "integrity check: " + Joined(pageProblems, 3);
                return Unreadable();
            }
        }
        bool keyIsPrimary = true;
        if ((rc = CheckShape(found.hasTable, keyIsPrimary, error)) != SQLITE_OK) {
            if (rc == SQLITE_NOTFOUND)
                return Unreadable();
            return Failed(rc, error);
        }
        if (!found.hasTable && !found.intact) {
            error = "integrity check: " + Joined(problems, 3);
            return Unreadable();
        }
        if (found.hasTable) {
            const OpenStatus status = ReadAll(found.values, error, found.salvage);
            if (status != OpenStatus::Ok) {
                Close();
                return status;
            }
        }
        if (!found.intact)
            found.damage = "fails its integrity check (" + Joined(problems, 3) + ")";
        else if (!keyIsPrimary)
            found.damage = "has a settings table without its primary key";
        else if (!found.salvage.dropped.empty())
            found.damage = "holds rows that cannot all be kept";
        found.left = found.salvage.notes.empty() ? "" : "; " + Joined(found.salvage.notes, 5) + " left out";
        return OpenStatus::Ok;
    }

    // From here on the file is ours to write: a copy goes aside first when it is to be mended, the log is set up, and
    // a new file gets its table.
    OpenStatus Claim(Findings& found, std::string& error)
    {
        int rc = SQLITE_OK;
        if (!found.damage.empty()) {
            std::string copyError;
            repairCopy = settings_files::KeepAside(path, "repaired", settings_files::Aside::CopyAll, copyError);
            if (repairCopy.empty()) {
                error = found.damage + ", and cannot be copied aside before it is rebuilt (" + copyError + ")";
                lastCode = SQLITE_CANTOPEN;
                Close();
                return OpenStatus::CannotOpen;
            }
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
        // The log is folded in by Commit, not by SQLite's own count of pages.
        sqlite3_wal_hook(db, &SqliteBacking::OnLogCommit, this);
        if ((rc = QueryInt("PRAGMA page_size", pageSize)) != SQLITE_OK)
            return Failed(rc, error);
        // Another game may be creating the same fresh file at this moment: whoever comes second finds the table made
        // and takes it as it is.
        if (!found.hasTable) {
            rc = Exec(std::string("BEGIN IMMEDIATE;") + kMakeTable +
                      ";PRAGMA user_version=" + std::to_string(kFormatVersion) + ";COMMIT;");
            if (rc != SQLITE_OK) {
                if (!sqlite3_get_autocommit(db))
                    Exec("ROLLBACK");
                return Failed(rc, error);
            }
            found.hasTable = 1;
            // The peer may have saved into it already.
            const OpenStatus status = ReadAll(found.values, error, found.salvage);
            if (status != OpenStatus::Ok) {
                Close();
                return status;
            }
        }
        return OpenStatus::Ok;
    }

    OpenStatus Mark(Findings&, std::string& error)
    {
        if (const int rc = TakeMark(); rc != SQLITE_OK)
            return Failed(rc, error);
        return OpenStatus::Ok;
    }

    // The table rebuilt from what could be read, and checked again.
    OpenStatus Repair(Findings& found, std::string& error)
    {
        if (found.damage.empty())
            return OpenStatus::Ok;
        int rc = SQLITE_OK;
        if ((rc = Rebuild(found.salvage.dropped)) != SQLITE_OK) {
            error = found.damage + ", and cannot be rebuilt: " + ErrorText(rc);
            lastCode = rc;
            const OpenStatus status = IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
            Close();
            return status;
        }
        std::vector<std::string> after;
        if ((rc = CheckIntegrity("integrity_check", after)) != SQLITE_OK)
            return Failed(rc, error);
        if (!after.empty()) {
            error = found.damage + ", and still fails it once rebuilt (" + Joined(after, 3) + ")";
            return Unreadable();
        }
        repairNote = path + " " + found.damage + "; rebuilt in place, keeping " + std::to_string(found.values.size()) +
                     " keys" + found.left + " (the file as it was is kept as " + repairCopy + ")";
        return OpenStatus::Ok;
    }

    // The writes' statements, and a killed game's log folded in now rather than at the first save.
    OpenStatus Prepare(Findings&, std::string& error)
    {
        int rc = SQLITE_OK;
        if ((rc = upsert.Prepare(db, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key)"
                                     " DO UPDATE SET type = excluded.type, value = excluded.value")) != SQLITE_OK ||
            (rc = remove.Prepare(db, "DELETE FROM settings WHERE key = ?1")) != SQLITE_OK ||
            (rc = removeAll.Prepare(db, "DELETE FROM settings")) != SQLITE_OK)
            return Failed(rc, error);
        FoldLog();
        return OpenStatus::Ok;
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
        // SQLite's words for this one blame the database, when what cannot be written is the folder its log needs.
        if (rc == SQLITE_READONLY_DIRECTORY)
            return "its folder cannot be written (code " + std::to_string(rc) + ")";
        std::string text = !failMessage.empty() ? failMessage : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (text == "not an error" || text.empty())
            text = sqlite3_errstr(rc);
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

    // The value of a row, or nullopt with problem set when it holds none of ours (hand-edited, or written by
    // something else).
    static std::optional<SettingValue> ReadValue(sqlite3_stmt* row, const std::string& key, std::string& problem)
    {
        const int typeStorage = sqlite3_column_type(row, 2);
        if (typeStorage != SQLITE_INTEGER) {
            problem = "the type of \"" + key + "\" is stored as " + StorageName(typeStorage) + ", not as a number";
            return std::nullopt;
        }
        const sqlite3_int64 type = sqlite3_column_int64(row, 2);
        const int storage = sqlite3_column_type(row, 3);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 3);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                problem = "the integer of \"" + key + "\" (" + std::to_string(v) + ") is out of range";
                return std::nullopt;
            }
            return static_cast<int32_t>(v);
        }
        if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
            return static_cast<float>(sqlite3_column_double(row, 3));
        if (type == kTypeFloat && storage == SQLITE_NULL)
            return std::numeric_limits<float>::quiet_NaN();
        if (type == kTypeString && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
            const char* data = static_cast<const char*>(sqlite3_column_blob(row, 3));
            const size_t size = static_cast<size_t>(sqlite3_column_bytes(row, 3));
            return std::string(data ? data : "", data ? size : 0);
        }
        problem = "the value of \"" + key + "\" has type " + std::to_string(type) + " stored as " +
                  StorageName(storage) + ", which is not one of ours";
        return std::nullopt;
    }

    // Reads every row, in the table's own order; a row that holds no value of ours is left out and noted in
    // skippedRows, so that one bad row costs that key only. Rows that cannot stay in a table keyed by key (a key
    // in two rows, a row without a key) are noted in salvage: of a key's rows the last one that holds a value is
    // kept, since an update keeps a key's row and a key written anew after a delete gets a later one.
    OpenStatus ReadAll(ValueMap& values, std::string& error, Salvage& salvage)
    {
        values.clear();
        salvage = {};
        Statement stmt;
        int rc = stmt.Prepare(db, "SELECT rowid, key, type, value FROM settings NOT INDEXED");
        if (rc != SQLITE_OK) {
            lastCode = rc;
            error = ErrorText(rc);
            return IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        }
        struct Kept
        {
            sqlite3_int64 row = 0;
            std::string problem; // empty when the row's value is in values
        };
        std::map<std::string, Kept, std::less<>> kept;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = stmt.get();
            const sqlite3_int64 rowid = sqlite3_column_int64(row, 0);
            if (sqlite3_column_type(row, 1) == SQLITE_NULL) {
                salvage.dropped.push_back(rowid);
                salvage.notes.push_back("a row without a key");
                continue;
            }
            const char* keyText = static_cast<const char*>(sqlite3_column_blob(row, 1));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
            std::string problem;
            std::optional<SettingValue> value = ReadValue(row, key, problem);
            auto it = kept.find(key);
            if (it != kept.end()) {
                const bool replaces = value.has_value() || !it->second.problem.empty();
                salvage.dropped.push_back(replaces ? it->second.row : rowid);
                salvage.notes.push_back("a second row of \"" + key + "\"");
                if (!replaces)
                    continue;
                if (it->second.problem.empty())
                    values.erase(key);
                it->second = {rowid, problem};
            } else {
                kept.emplace(key, Kept{rowid, problem});
            }
            if (value)
                values.insert_or_assign(std::move(key), std::move(*value));
        }
        if (rc != SQLITE_DONE) {
            lastCode = rc;
            error = ErrorText(rc);
            values.clear();
            return IsEnvironmentError(rc) ? OpenStatus::CannotOpen : OpenStatus::Unreadable;
        }
        skippedRows.clear();
        for (const auto& entry : kept)
            if (!entry.second.problem.empty())
                skippedRows.push_back(entry.second.problem);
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
    std::string repairNote; // what Open mended, or could not, for the log
    std::string lastError;
    int lastCode = SQLITE_OK;
    int pageSize = 4096;
    int64_t logFrames = 0;   // frames in the log after the last commit
    uint32_t mark = 0;       // the mark of the last commit
    bool freshLog = true;    // the next commit may be the first of its log
    std::string failMessage; // SQLite's words for the commit that failed, taken before its rollback
    std::string repairCopy;  // where the file went before a rebuild
    bool holdsTable = false;
    bool tidies = true; // a commit folds a grown log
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

std::unique_ptr<SettingsBacking> InMemoryOnly(const std::string& why, SaveProblem problem = SaveProblem::ReadOnly)
{
    Note("Settings: " + why + "; settings are kept in memory only and nothing is saved");
    auto backing = std::make_unique<NoDiskBacking>();
    backing->problem = problem;
    return backing;
}

// The file cannot be written: read what it holds, so that the saved games can still be resumed. Without its log
// (a log that belongs to another database), only an immutable open reads the file alone.
std::unique_ptr<SettingsBacking> OpenForReading(const std::string& path, const std::string& whyNotWritable,
                                                bool withoutLog, SaveProblem problem)
{
    const std::string cannotWrite = "cannot open " + path + " for writing (" + whyNotWritable + ")";
    if (!IsRegularFile(path))
        return InMemoryOnly(cannotWrite, problem);
    // Plain read-only first: it shares the file correctly with a writer. A read-only medium allows no lock files,
    // and then only an immutable open can read it.
    std::string error;
    for (AccessMode mode : {AccessMode::ReadOnly, AccessMode::Immutable}) {
        if (withoutLog && mode != AccessMode::Immutable)
            continue;
        auto reader = std::make_unique<SqliteBacking>(path, mode);
        const OpenStatus status = OpenPatiently(*reader, error);
        if (status == OpenStatus::Unreadable)
            return InMemoryOnly(cannotWrite + ", and it is unreadable (" + error + ") but cannot be moved aside",
                                SaveProblem::Damaged);
        if (status == OpenStatus::Ok) {
            if (!reader->holdsSettings())
                return InMemoryOnly(cannotWrite + ", and it holds no settings", problem);
            reader->LogNotes();
            reader->whyReadOnly = problem;
            Note("Settings: " + cannotWrite + "; its saved values are read, but nothing is saved");
            return reader;
        }
    }
    return InMemoryOnly(cannotWrite + ", nor for reading (" + error + ")", problem);
}

// The file a path names, through any symbolic links: its log and its copies go beside the file itself.
std::string RealPath(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : real.string();
}

std::unique_ptr<SettingsBacking> OpenFileBacking(const std::string& givenPath, SettingsOpening& opening)
{
    const std::string path = RealPath(givenPath);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);

    // Before SQLite sees the files: it would replay whatever log stands beside the database. (Beside a file that is
    // no database at all, the log goes along with it below.)
    bool logSetAside = false;
    if (HasDatabaseHeader(path)) {
        const settings_files::LogVerdict log = settings_files::JudgeLog(path);
        using Kind = settings_files::LogVerdict::Kind;
        if (log.kind == Kind::Foreign || log.kind == Kind::OutOfStep) {
            const bool foreign = log.kind == Kind::Foreign;
            std::string moveError;
            const std::string target = settings_files::KeepAside(
                path, foreign ? "foreign" : "stale",
                foreign ? settings_files::Aside::MoveLog : settings_files::Aside::CopyFileMoveLog, moveError);
            const std::string what = foreign
                                         ? path + "-wal belongs to another database (" + log.why + ")"
                                         : path + "-wal does not continue the saves in " + path + " (" + log.why + ")";
            if (!foreign)
                opening = {SettingsOpening::Kind::OutOfStep, target.empty() ? path + "-wal" : target};
            if (target.empty()) {
                Note("Settings: " + what + " and cannot be kept aside (" + moveError +
                     "); the settings are read without it");
                return OpenForReading(path, "its log does not belong to it", true, SaveProblem::Damaged);
            }
            Note("Settings: " + what +
                 (foreign ? "; moved aside to " + target + "-wal, and the settings are read without it"
                          : "; the file and its log are kept as " + target + " and " + target +
                                "-wal, and the settings are read from the file as it was when a log was last folded "
                                "into it"));
            logSetAside = true;
        }
    }
    // SQLite makes a database of an empty file; a new file is made whole, so only a save lost on the way leaves one.
    if (!logSetAside && IsRegularFile(path) && std::filesystem::file_size(path, ec) == 0 && !ec &&
        !std::filesystem::exists(path + "-wal", ec)) {
        Note("Settings: " + path + " is empty (0 bytes): whatever it held is lost; starting empty");
        opening = {SettingsOpening::Kind::Empty, {}};
    }

    auto backing = std::make_unique<SqliteBacking>(path, AccessMode::ReadWrite);
    std::string error;
    OpenStatus status = OpenPatiently(*backing, error);
    if (status == OpenStatus::Ok) {
        backing->LogNotes();
        return backing;
    }
    if (status == OpenStatus::CannotOpen)
        return OpenForReading(path, error, false, backing->LastProblem());

    std::string moveError;
    const std::string target = settings_files::KeepAside(path, "unreadable", settings_files::Aside::MoveAll, moveError);
    if (target.empty())
        return InMemoryOnly("the database " + path + " is unreadable (" + error + ") and cannot be moved aside (" +
                                moveError + "); it is left as it is",
                            SaveProblem::Damaged);
    opening = {SettingsOpening::Kind::Unreadable, target};
    backing = std::make_unique<SqliteBacking>(path, AccessMode::ReadWrite);
    std::string freshError;
    if (OpenPatiently(*backing, freshError) != OpenStatus::Ok)
        return InMemoryOnly("the database " + path + " is unreadable (" + error + "); moved aside to " + target +
                            ", but a new one cannot be created (" + freshError + ")");
    Note("Settings: the database " + path + " is unreadable (" + error + "); moved aside to " + target +
         ", starting empty");
    return backing;
}

} // namespace

namespace settings_sqlite {

std::unique_ptr<SettingsBacking> OpenFileBacking(const std::string& path, SettingsOpening& opening)
{
    return platform::OpenFileBacking(path, opening);
}

bool LooksWritable(const std::string& path)
{
    return platform::LooksWritable(path);
}

std::string RealPath(const std::string& path)
{
    return platform::RealPath(path);
}

} // namespace settings_sqlite

} // namespace platform
