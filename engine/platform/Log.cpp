/*
 * Sends each line to stderr, the log file and the registered sinks, in that order. All of them
 * live in one shared LogState, and the console switch and minimum level affect stderr only. Sinks
 * are plain pointers that the log does not own, so a sink must be removed before it is destroyed,
 * as LogCapture does in its destructor.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    std::FILE* file = nullptr;
    bool console = true;
    LogLevel consoleMinimum = LogLevel::Info;
};
// Built on first use, so static objects in other source files can log before main.
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // The comparison relies on LogLevel being declared from least to most severe.
    if (s.console && level >= s.consoleMinimum) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        // A string_view need not end in a null character, so the length is passed along. Flushing
        // after each line keeps it if the program crashes.
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    // Copy: a sink may remove itself while being written to.
    auto sinks = s.sinks;
    for (LogSink* sink : sinks) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }
void Log::RemoveSink(LogSink* sink) { std::erase(State().sinks, sink); }

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // A failed open leaves null, and Write then skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetConsole(bool enabled) { State().console = enabled; }
void Log::SetConsoleMinimum(LogLevel level) { State().consoleMinimum = level; }

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}
size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
