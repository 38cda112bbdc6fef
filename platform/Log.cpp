/*
 * Sends each line to stderr, when that is enabled, and to each registered LogCapture. One mutex
 * guards the stderr switch, the capture list, the once-only set and the captured lines, so a
 * capture can be read while other threads log.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/EngineContext.h"

namespace platform {

namespace {
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> captures;
    return captures;
}
bool toStderr = true;

std::set<std::string, std::less<>>& Logged()
{
    static ContextSlot<std::set<std::string, std::less<>>> once;
    return *once;
}
} // namespace

void Log(std::string_view line)
{
    std::lock_guard lock(LogMutex());
    if (toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (LogCapture* capture : Captures())
        capture->lines.emplace_back(line);
}

bool LogOnce(std::string_view line)
{
    {
        // The inner scope releases the mutex before Log takes it again; std::mutex is not
        // recursive, so it must not be held across that call.
        std::lock_guard lock(LogMutex());
        if (!Logged().emplace(line).second)
            return false;
    }
    Log(line);
    return true;
}

void SetLogToStderr(bool enabled)
{
    std::lock_guard lock(LogMutex());
    toStderr = enabled;
}

LogCapture::LogCapture()
{
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture()
{
    // Unregisters under the lock before lines is destroyed, so a concurrent Log cannot append to a
    // dead capture.
    std::lock_guard lock(LogMutex());
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard lock(LogMutex());
    return lines;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    // Takes no lock itself because Count does.
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const
{
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(LogMutex());
    lines.clear();
}

} // namespace platform
