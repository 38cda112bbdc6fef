#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line per call, to stderr and to every active LogCapture. Safe from any thread.
void Log(std::string_view line);

// Logs line unless the same line was logged through here before, since the start or the last EngineContext::Reset;
// true when it logged.
bool LogOnce(std::string_view line);

// Whether Log also writes to stderr (on by default; tests may silence it).
void SetLogToStderr(bool enabled);

// Collects the lines logged while it lives, for tests.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    friend void Log(std::string_view line);
    std::vector<std::string> lines;
};

} // namespace platform
