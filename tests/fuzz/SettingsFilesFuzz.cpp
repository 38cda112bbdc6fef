// Fuzz target: the settings store's opening of a database file and the write-ahead log beside it, as a backup, a
// crash or a hostile hand leaves them. The input's first four bytes (little-endian) give the length of the file;
// the rest is its log. Whatever the bytes, the opening must not crash, must keep what it sets aside byte for byte,
// and must leave a store that saves and reads its save back.
//
// Seeds: real store files written by the store itself, taken at moments of a run (see tools/fuzz.sh).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/SettingsStoreFiles.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const fs::path& Folder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/settings-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        Require(made != nullptr);
        return fs::path(made);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetLogToStderr(false);
    // Made first, so that it is still there when the exit removes it.
    Folder();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const uint32_t declared =
        uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
    const size_t fileSize = std::min<size_t>(declared, size - 4);
    const std::string file(reinterpret_cast<const char*>(data) + 4, fileSize);
    const std::string log(reinterpret_cast<const char*>(data) + 4 + fileSize, size - 4 - fileSize);

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        fs::remove_all(entry.path(), ec);
    const fs::path path = Folder() / "settings.db";
    WriteBytes(path, file);
    if (!log.empty())
        WriteBytes(fs::path(path.string() + "-wal"), log);

    // The judge reads both files and changes neither.
    (void)platform::settings_files::JudgeLog(path.string());
    Require(ReadBytes(path) == file);

    auto store = platform::SettingsStore::OpenFile(path.string());
    const platform::SettingsOpening& opening = store->opening();
    using Kind = platform::SettingsOpening::Kind;
    if (opening.kind == Kind::OutOfStep) {
        // Both kept as they were found.
        Require(ReadBytes(opening.keptAs) == file);
        Require(ReadBytes(opening.keptAs + "-wal") == log);
    } else if (opening.kind == Kind::Unreadable && !fs::exists(Folder() / "settings.db.stale.1") &&
               !fs::exists(Folder() / "settings.db.foreign.1-wal")) {
        Require(ReadBytes(opening.keptAs) == file);
        if (!log.empty())
            Require(!fs::exists(opening.keptAs + "-wal") || ReadBytes(opening.keptAs + "-wal") == log);
    }
    (void)store->Keys();
    if (store->status() == platform::SettingsStatus::Ok) {
        store->SetString("scenario.1.data", "after");
        Require(store->Save());
        store.reset();
        auto again = platform::SettingsStore::OpenFile(path.string());
        Require(again->GetString("scenario.1.data") == "after");
    }
    return 0;
}
