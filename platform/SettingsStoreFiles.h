#pragma once

// The files round the settings store's database, judged and moved before SQLite opens it (internal to the store).
//
// SQLite replays a write-ahead log ("<database>-wal") into whatever database stands beside it: a log left there by
// another database, or by an older or newer copy of the same one, would splice its pages into the file without a
// word. So every commit of the store writes a mark into the header's application id (never 0): a new one at every
// commit but the first of a fresh log, which keeps the mark the file already carries. A checkpoint copies the newest
// header into the file, so the file carries the mark of the last commit folded into it, and a log continues the file
// only when one of its committed transactions carries that mark: its first when the file was last folded before the
// log began, a later one when a checkpoint was cut short. A log that carries no mark of ours, or pages of another
// size, was written on another database; one that carries marks but not the file's was written on another copy of
// this file (an older backup of either, or the log of a later save beside an older file). A file made before marks
// (0) cannot tell, and takes its log as it is. The log's index ("-shm") goes with its log: SQLite rebuilds it whenever
// it is the first to open the database, so alone it can do no harm.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::settings_files {

struct LogVerdict
{
    enum class Kind
    {
        NothingToReplay, // absent, or holding no committed transaction SQLite would read: it is reset at the next write
        Continues,
        Foreign,   // written on another database: it can be set aside alone
        OutOfStep, // written on another copy of this file (or with no file left beside it): keep both aside
    };
    Kind kind = Kind::NothingToReplay;
    std::string why; // for Foreign and OutOfStep: what gave it away, for the log line
};

// What SQLite would replay from databasePath + "-wal", and whether it continues the database at databasePath.
LogVerdict JudgeLog(const std::string& databasePath);

// The mark the file's header carries (0 when it has none, or is no database).
uint32_t FileMark(const std::string& databasePath);

enum class Aside
{
    MoveAll,         // the file and its journal files ("-wal", "-shm", "-journal") are renamed
    MoveLog,         // only the log and its index ("-wal", "-shm")
    CopyFileMoveLog, // the file is copied byte for byte and stays; its log and index are renamed
    CopyAll,         // the file and its log are copied; nothing beside them changes
};

// Keeps path and its journal files aside under path + "." + tag + ".<n>" and the same suffixes, with the first n for
// which none of those names exists, never replacing anything. Returns the new name of path, or empty with error set.
std::string KeepAside(const std::string& path, std::string_view tag, Aside how, std::string& error);

} // namespace platform::settings_files
