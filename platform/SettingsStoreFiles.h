#pragma once

// The files round the settings store's database, judged and moved before SQLite opens it (internal to the store).
//
// SQLite replays a write-ahead log ("<database>-wal") into whatever database stands beside it: a log left there by
// another database would replace every key without a word. So each store database carries a mark, a random number
// in its header's application id (never 0), and every commit rewrites the header, so that each transaction in the
// log carries the mark of the database it was written on. A log whose newest committed header carries another mark,
// or none, does not belong, nor does a log with no database beside it. A database made before marks (0) cannot tell,
// and takes its log as it is. The log's index ("-shm") goes with its log: SQLite rebuilds it whenever it is the first
// to open the database, so alone it can do no harm.

#include <string>
#include <string_view>

namespace platform::settings_files {

struct LogVerdict
{
    enum class Kind
    {
        NothingToReplay, // absent, or holding no committed transaction SQLite would read: it is reset at the next write
        Belongs,
        Foreign,
    };
    Kind kind = Kind::NothingToReplay;
    std::string why; // for Foreign: what gave it away, for the log line
};

// What SQLite would replay from databasePath + "-wal", and whether it belongs to the database at databasePath.
LogVerdict JudgeLog(const std::string& databasePath);

// Renames path and its journal files ("-wal", "-shm", "-journal") to path + "." + tag + ".<n>" and the same suffixes,
// with the first n for which none of those names exists, never replacing anything; with logOnly, only the log and
// its index ("-wal", "-shm"). Returns the new name of path, or empty with error set.
std::string MoveAside(const std::string& path, std::string_view tag, bool logOnly, std::string& error);

} // namespace platform::settings_files
