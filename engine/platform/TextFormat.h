#pragma once
// "{0}"-style composite formatting, as the game's messages are written. Placeholders without a
// matching argument stay as they are; "{0:N2}" formats a number with the current culture.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct FormatArg {
    std::string text;
    double number = 0;
    bool isNumber = false;

    FormatArg(std::string s) : text(std::move(s)) {}
    FormatArg(std::string_view s) : text(s) {}
    FormatArg(const char* s) : text(s ? s : "") {}
    FormatArg(bool b) : text(b ? "True" : "False") {}
    FormatArg(char c) : text(1, c) {}
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                                 !std::is_same_v<T, char>>>
    FormatArg(T v) : number(static_cast<double>(v)), isNumber(true) {
        text = ToShortestText(v);
    }
    template <class T, class = std::enable_if_t<std::is_enum_v<T>>, class = void>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}

    // Shortest text that reads back to the same value ("0.1", "3", "1E+20" stays "1e+20").
    template <class T>
    static std::string ToShortestText(T v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
};

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

// `s` with A-Z made a-z and every other byte as it was (keys and names are compared this way,
// whatever the process locale).
inline std::string ToLowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

template <class... A>
std::string Format(std::string_view format, A&&... args) {
    if constexpr (sizeof...(A) == 0) {
        return std::string(format);
    } else {
        std::vector<FormatArg> list{FormatArg(std::forward<A>(args))...};
        return FormatText(format, list);
    }
}

}  // namespace engine
