/*
 * Formats and parses numbers with separators from a fixed table of cultures. Names from callers or
 * the environment are reduced to a two-letter language and matched to a row, and the current
 * culture is a pointer into that table. FormatNumber picks a style from the pattern's first letter
 * and leaves fixed decimals to FormatFixed, which rounds on the decimal digits as text.
 * TryParseDecimal goes the other way, rewriting the text to plain digits with a point before
 * converting.
 */
#include "engine/platform/Culture.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace engine {
namespace {
const std::vector<Culture>& Table() {
    // Row 0 must stay the nameless one, since Invariant returns it by index. References to rows
    // are handed out and kept, so the table must not change after it is built.
    static const std::vector<Culture> table = {
        {"", ".", ","},
        {"en-US", ".", ","},
        {"ko-KR", ".", ","},
        {"ja-JP", ".", ","},
        {"de-DE", ",", "."},
        {"fr-FR", ",", "\u202F"},
        {"ru-RU", ",", "\u00A0"},
    };
    return table;
}

const Culture* g_Current = nullptr;

const Culture& FromEnvironment() {
    const char* lang = std::getenv("LC_ALL");
    // An empty variable counts as unset, so the next one is asked.
    if (!lang || !*lang) lang = std::getenv("LC_NUMERIC");
    if (!lang || !*lang) lang = std::getenv("LANG");
    return Culture::Get(lang ? lang : "");
}
}  // namespace

const Culture& Culture::Invariant() { return Table()[0]; }

const Culture& Culture::Get(std::string_view name) {
    if (name.size() < 2) return Invariant();
    std::string lang(name.substr(0, 2));
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lang == "kr") lang = "ko";
    if (lang == "jp") lang = "ja";
    // LANG=de_AT.UTF-8 is cut to de and finds de-DE. The size test skips the nameless row.
    for (const auto& c : Table())
        if (c.name.size() >= 2 && c.name.compare(0, 2, lang) == 0) return c;
    return Invariant();
}

const Culture& Culture::Current() {
    if (!g_Current) g_Current = &FromEnvironment();
    return *g_Current;
}

void Culture::SetCurrent(std::string_view name) { g_Current = &Get(name); }

std::string FormatFixed(double value, int decimals, std::string_view decimalSep, std::string_view groupSep) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    bool negative = std::signbit(value);
    double mag = std::fabs(value);
    // The exact decimal expansion of the double, then a manual half-up rounding on it.
    char buf[512];
    // The largest double has 309 integer digits, so with 80 decimals it still fits.
    int n = std::snprintf(buf, sizeof buf, "%.80f", mag);
    std::string digits(buf, n > 0 ? static_cast<size_t>(n) : 0);
    size_t dot = digits.find('.');
    std::string ip = digits.substr(0, dot);
    std::string fp = dot == std::string::npos ? "" : digits.substr(dot + 1);
    // Only the first dropped digit decides: 0.125 to two decimals gives 0.13, but 2.675 is stored
    // just below that value and gives 2.67. A negative decimals is not allowed, as the resize
    // below would throw.
    bool roundUp = static_cast<size_t>(decimals) < fp.size() && fp[decimals] >= '5';
    fp.resize(decimals, '0');
    std::string all = ip + fp;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        // The carry ran through every digit: 9.96875 to one decimal goes from 99 to 00 and then
        // 100, printed as 10.0. Taking the decimals from the right keeps the split correct after
        // this.
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string intPart = all.substr(0, all.size() - decimals);
    std::string fracPart = all.substr(all.size() - decimals);
    if (intPart.empty()) intPart = "0";
    std::string grouped;
    if (!groupSep.empty()) {
        int count = 0;
        for (int i = static_cast<int>(intPart.size()) - 1; i >= 0; --i) {
            grouped.insert(grouped.begin(), intPart[i]);
            if (++count % 3 == 0 && i > 0) grouped.insert(0, groupSep);
        }
    } else {
        grouped = intPart;
    }
    // A value of -0.001 to two decimals prints 0.00, without a sign.
    bool allZero = all.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !allZero) ? "-" : "";
    out += grouped;
    if (decimals > 0) {
        out += decimalSep;
        out += fracPart;
    }
    return out;
}

std::string Culture::FormatNumber(double value, std::string_view pattern) const {
    char kind = pattern.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
    int decimals = -1;
    if (pattern.size() > 1) decimals = std::atoi(std::string(pattern.substr(1)).c_str());
    switch (kind) {
        case 'N':
            return FormatFixed(value, decimals < 0 ? 2 : decimals, decimalSep, groupSep);
        case 'F':
            return FormatFixed(value, decimals < 0 ? 2 : decimals, decimalSep, "");
        case 'D':
            // Cuts towards zero, so 2.7 gives 2; digits after the D are ignored.
            return FormatFixed(std::trunc(value), 0, decimalSep, "");
        default: {
            // "G" alone: round-trip-ish 15 digits; "G7" and the like: that many significant
            // digits, trailing zeros dropped, never grouped.
            int digits = decimals > 0 ? std::min(decimals, 17) : 15;
            if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
            char buf[64];
            // Large or tiny values come out with an exponent, 1e20 as 1e+20, which TryParseDecimal
            // rejects.
            std::snprintf(buf, sizeof buf, "%.*g", digits, value);
            std::string s(buf);
            if (decimalSep != ".")
                if (auto p = s.find('.'); p != std::string::npos) s.replace(p, 1, decimalSep);
            return s;
        }
    }
}

bool Culture::TryParseDecimal(std::string_view text, double& out) const {
    std::string clean;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    text = text.substr(i, end - i);
    if (text.empty()) return false;
    bool sawDigit = false, sawDecimal = false;
    for (size_t k = 0; k < text.size();) {
        if (k == 0 && (text[k] == '-' || text[k] == '+')) {
            clean += text[k++];
            continue;
        }
        // Group positions are not checked, only that a digit came before and no decimal separator:
        // 12,5 is 125 in en-US but 12.5 in de-DE.
        if (!groupSep.empty() && !sawDecimal && text.compare(k, groupSep.size(), groupSep) == 0 && sawDigit) {
            k += groupSep.size();
            continue;
        }
        if (text.compare(k, decimalSep.size(), decimalSep) == 0 && !sawDecimal) {
            clean += '.';
            sawDecimal = true;
            k += decimalSep.size();
            continue;
        }
        char c = text[k];
        if (c < '0' || c > '9') return false;
        clean += c;
        sawDigit = true;
        ++k;
    }
    if (!sawDigit) return false;
    // from_chars ignores the C locale, unlike strtod.
    const char* b = clean.c_str();
    // from_chars takes a leading minus but not a plus.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, clean.c_str() + clean.size(), out);
    return r.ec == std::errc() && r.ptr == clean.c_str() + clean.size();
}

}  // namespace engine
