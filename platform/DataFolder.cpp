#include "platform/SettingsStore.h"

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

namespace {

FolderLock LockFolder(const std::string& folder)
{
    // Reading is all a lock needs, so a folder the game may not write is still guarded. The descriptor is never
    // closed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {FolderLockStatus::Unavailable,
                std::string("the folder cannot be opened (") + std::strerror(errno) + ")"};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return {FolderLockStatus::Taken, {}};
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return {FolderLockStatus::HeldByAnotherGame, {}};
    return {FolderLockStatus::Unavailable, std::string("the folder cannot be locked (") + std::strerror(error) + ")"};
}

} // namespace

FolderLock LockDataFolder(const std::string& folder, std::string_view storeFile)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return {FolderLockStatus::Unavailable, "the folder cannot be made (" + ec.message() + ")"};
    FolderLock lock = LockFolder(folder);
    if (lock.status != FolderLockStatus::Taken || storeFile.empty())
        return lock;
    // A store linked from elsewhere is guarded where it really lies, as the game of that folder guards it.
    const fs::path store = fs::path(folder) / fs::path(storeFile);
    if (!fs::is_symlink(store, ec))
        return lock;
    const fs::path real = fs::weakly_canonical(store, ec);
    const fs::path own = fs::weakly_canonical(folder, ec);
    if (ec || real.parent_path() == own)
        return lock;
    FolderLock other = LockFolder(real.parent_path().string());
    if (other.status == FolderLockStatus::Unavailable)
        other.reason = "the store " + store.string() + " links to " + real.string() + ", whose folder: " + other.reason;
    return other;
}

} // namespace platform
