/*
 * Expands numbered placeholders in one pass from left to right, trying doubled braces, then a
 * placeholder, then a plain character at each position. Arguments bring text their FormatArg
 * constructor already made; a numeric one with a pattern goes to the current culture instead.
 * Inserted text is not scanned again, so braces inside an argument come out unchanged.
 */
#include "engine/platform/TextFormat.h"

#include "engine/platform/Culture.h"

namespace engine {

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Has to be tested before the placeholder case: "{{0}}" gives "{0}" and reads no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = format.substr(i + 1, close - i - 1);
                std::string_view pattern;
                size_t colon = inner.find(':');
                if (colon != std::string_view::npos) {
                    pattern = inner.substr(colon + 1);
                    inner = inner.substr(0, colon);
                }
                int index = -1;
                auto r = std::from_chars(inner.data(), inner.data() + inner.size(), index);
                // The whole inner text must be an index in range: "{1x}" stops at the x and "{2}"
                // with two arguments is too high, so both stay as written.
                if (r.ec == std::errc() && r.ptr == inner.data() + inner.size() && index >= 0 &&
                    static_cast<size_t>(index) < args.size()) {
                    const FormatArg& a = args[index];
                    if (!pattern.empty() && a.isNumber)
                        out += Culture::Current().FormatNumber(a.number, pattern);
                    else
                        out += a.text;
                    i = close + 1;
                    continue;
                }
                // No such argument: keep the placeholder as written.
                out.append(format.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace engine
