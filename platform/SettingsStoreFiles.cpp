#include "platform/SettingsStoreFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform::settings_files {

namespace {

// The write-ahead log's layout, as SQLite writes and recovers it: a 32-byte header (magic, format version, page
// size, checkpoint number, two salts, a checksum of the first 24 bytes), then frames of a 24-byte header (page
// number, the database size in pages on a commit frame and 0 on the others, the two salts, a running checksum)
// followed by the page. SQLite replays the frames up to the last commit frame before the first frame that is torn,
// carries other salts or breaks the running checksum.
constexpr size_t kLogHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kLogMagic = 0x377f0682; // the low bit set: the checksums read the words big-endian
constexpr uint32_t kLogVersion = 3007000;
constexpr size_t kDatabaseHeaderSize = 100;
constexpr size_t kMarkOffset = 68; // the header's application id
constexpr size_t kPageSizeOffset = 16;

uint32_t Be32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t Le32(const unsigned char* p)
{
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// SQLite's log checksum: the bytes as pairs of 32-bit words feeding two running sums (size is a multiple of 8).
void Checksum(bool bigEndian, const unsigned char* data, size_t size, uint32_t sums[2])
{
    for (size_t i = 0; i + 8 <= size; i += 8) {
        sums[0] += (bigEndian ? Be32(data + i) : Le32(data + i)) + sums[1];
        sums[1] += (bigEndian ? Be32(data + i + 4) : Le32(data + i + 4)) + sums[0];
    }
}

struct DatabaseHeader
{
    bool present = false; // a whole header of a SQLite database
    uint32_t pageSize = 0;
    uint32_t mark = 0;
};

DatabaseHeader ReadHeader(const std::string& path)
{
    static const char kMagic[] = "SQLite format 3";
    unsigned char bytes[kDatabaseHeaderSize];
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes) || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return {};
    const uint32_t size = uint32_t{bytes[kPageSizeOffset]} << 8 | bytes[kPageSizeOffset + 1];
    return {true, size == 1 ? 65536u : size, Be32(bytes + kMarkOffset)};
}

// What the log's committed transactions say of its first pages, as SQLite would replay them.
struct ReplayedLog
{
    bool committed = false; // it holds at least one committed transaction
    uint32_t pageSize = 0;
    bool ours = false;        // a committed first page carries a mark
    bool carriesMark = false; // a committed first page carries the mark asked about
};

ReplayedLog ReadLog(const std::string& logPath, uint32_t fileMark)
{
    ReplayedLog log;
    std::ifstream file(logPath, std::ios::binary);
    unsigned char header[kLogHeaderSize];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return log;
    const uint32_t magic = Be32(header);
    const uint32_t pageSize = Be32(header + 8);
    if ((magic & ~1u) != (kLogMagic & ~1u) || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return log;
    const bool bigEndian = (magic & 1u) != 0;
    uint32_t sums[2] = {0, 0};
    Checksum(bigEndian, header, 24, sums);
    if (sums[0] != Be32(header + 24) || sums[1] != Be32(header + 28))
        return log;
    if (Be32(header + 4) != kLogVersion)
        return log; // SQLite refuses to open it at all, and says so
    log.pageSize = pageSize;
    std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
    bool pendingFirstPage = false;
    uint32_t pendingMark = 0;
    while (file.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        const uint32_t page = Be32(frame.data());
        if (page == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0)
            break;
        Checksum(bigEndian, frame.data(), 8, sums);
        Checksum(bigEndian, frame.data() + kFrameHeaderSize, pageSize, sums);
        if (sums[0] != Be32(frame.data() + 16) || sums[1] != Be32(frame.data() + 20))
            break;
        if (page == 1) {
            const unsigned char* image = frame.data() + kFrameHeaderSize;
            static const char kMagic[] = "SQLite format 3";
            pendingMark = std::memcmp(image, kMagic, sizeof kMagic) == 0 ? Be32(image + kMarkOffset) : 0;
            pendingFirstPage = true;
        }
        if (Be32(frame.data() + 4) != 0) {
            log.committed = true;
            if (pendingFirstPage && pendingMark != 0) {
                log.ours = true;
                log.carriesMark = log.carriesMark || pendingMark == fileMark;
            }
            pendingFirstPage = false;
        }
    }
    return log;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string Hex(uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

uint32_t FileMark(const std::string& databasePath)
{
    return ReadHeader(databasePath).mark;
}

LogVerdict JudgeLog(const std::string& databasePath)
{
    const DatabaseHeader database = ReadHeader(databasePath);
    const ReplayedLog log = ReadLog(databasePath + "-wal", database.mark);
    if (!log.committed)
        return {};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(databasePath, ec);
    if (ec == std::errc::no_such_file_or_directory || (!ec && size == 0))
        return {LogVerdict::Kind::OutOfStep, "there is no database beside it to continue"};
    // A file that cannot be read, or is no database, is SQLite's to judge (and moved aside with its log if need be).
    if (!database.present)
        return {LogVerdict::Kind::Continues, {}};
    if (log.pageSize != database.pageSize)
        return {LogVerdict::Kind::Foreign, "its pages are of another size"};
    if (database.mark == 0)
        return {LogVerdict::Kind::Continues, {}};
    if (!log.ours)
        return {LogVerdict::Kind::Foreign, "it carries no mark of this store's"};
    if (!log.carriesMark)
        return {LogVerdict::Kind::OutOfStep,
                "none of its saves follows the last one in the file, which carries the mark " + Hex(database.mark)};
    return {LogVerdict::Kind::Continues, {}};
}

std::string KeepAside(const std::string& path, std::string_view tag, Aside how, std::string& error)
{
    static const char* const kSidecars[] = {"-wal", "-shm", "-journal"};
    const bool copyFile = how == Aside::CopyFileMoveLog || how == Aside::CopyAll;
    // The journal of a rollback is no part of the write-ahead log.
    const size_t sidecars = how == Aside::MoveAll ? 3 : 2;
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + "." + std::string(tag) + "." + std::to_string(n);
        bool taken = Exists(target);
        for (const char* suffix : kSidecars)
            taken = taken || Exists(target + suffix);
        if (taken)
            continue;
        if (copyFile && Exists(path)) {
            // copy_file refuses to replace a name taken meanwhile.
            std::error_code ec;
            if (!std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, ec)) {
                if (ec == std::errc::file_exists)
                    continue;
                error = "cannot copy " + path + ": " + ec.message();
                return {};
            }
        }
        // The journal files go first and under the same new name, so that a moved database opens as it was and a
        // stale journal cannot be replayed into the fresh one.
        for (size_t i = 0; i < sidecars; ++i) {
            const std::string from = path + kSidecars[i];
            if (!Exists(from))
                continue;
            if (how == Aside::CopyAll) {
                std::error_code ec;
                if (i == 0 && !std::filesystem::copy_file(from, target + kSidecars[i], ec)) {
                    error = "cannot copy " + from + ": " + ec.message();
                    return {};
                }
                continue;
            }
            if (std::rename(from.c_str(), (target + kSidecars[i]).c_str()) != 0) {
                error = "cannot rename " + from + ": " + std::strerror(errno);
                return {};
            }
        }
        if (how != Aside::MoveAll)
            return target;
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

} // namespace platform::settings_files
