#pragma once
// Developer log: UTF-8 lines to the console, to a log file in the data folder and to any
// extra sinks (tests capture lines through LogCapture).
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TextFormat.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
public:
    template <class... A>
    static void Info(std::string_view format, A&&... args) {
        Write(LogLevel::Info, Format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(std::string_view format, A&&... args) {
        Write(LogLevel::Warning, Format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(std::string_view format, A&&... args) {
        Write(LogLevel::Error, Format(format, std::forward<A>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Opens (appending) the log file; an empty path closes it.
    static void SetFile(const std::string& path);
    static void SetConsole(bool enabled);
    static void SetConsoleMinimum(LogLevel level);
};

// Captures every line written while it lives.
class LogCapture : public LogSink {
public:
    LogCapture() { Log::AddSink(this); }
    ~LogCapture() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines.clear(); }
    std::vector<LogLine> lines;
};

}  // namespace engine
