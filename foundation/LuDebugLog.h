#pragma once
// The game's logging wrapper over the engine log (the device log). Lines are not kept in
// memory; an error line stops nothing.
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/platform/Log.h"

class LuDebugLog {
public:
    static void Log(std::string_view str) { engine::Log::Write(engine::LogLevel::Info, str); }
    template <class... A>
    static void LogFormat(std::string_view format, A&&... args) {
        engine::Log::Info(format, std::forward<A>(args)...);
    }
    static void LogWarning(std::string_view str) { engine::Log::Write(engine::LogLevel::Warning, str); }
    template <class... A>
    static void LogWarningFormat(std::string_view format, A&&... args) {
        engine::Log::Warning(format, std::forward<A>(args)...);
    }
    static void LogError(std::string_view str) { engine::Log::Write(engine::LogLevel::Error, str); }
    template <class... A>
    static void LogErrorFormat(std::string_view format, A&&... args) {
        engine::Log::Error(format, std::forward<A>(args)...);
    }

    // Only when the run-time type of `target` is exactly `T` (a type derived from `T` does not
    // match); a null target writes nothing.
    template <class T, class U>
    static void LogIfMatchType(const U* target, std::string_view str) {
        if (MatchesExactly<T>(target)) Log(str);
    }
    template <class T, class U, class... A>
    static void LogFormatIfMatchType(const U* target, std::string_view format, A&&... args) {
        if (MatchesExactly<T>(target)) LogFormat(format, std::forward<A>(args)...);
    }

private:
    template <class T, class U>
    static bool MatchesExactly(const U* target) {
        return target && typeid(*target) == typeid(T);
    }
};
