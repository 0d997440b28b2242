/*
 * Turns the text of a stage range into one flag per minor stage. ParseRange splits the text at
 * commas and each element at its dash, reads the numbers and sets flags. appearanceStages runs
 * that parse once and keeps the result for later calls.
 */
#include "battle/stage/StageEnemy.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "foundation/LuDebugLog.h"

namespace {

// Empty pieces are kept, so the caller can judge by the count: "1-10" gives two parts, "15" one,
// and an empty text one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// A decimal integer with white space around it; anything else is a design-data error.
int ParseNumber(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) throw std::invalid_argument("empty stage number in a range: '" + text + "'");
    int value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // from_chars stops at the first character it can't read, so "12x" leaves ptr short of last and
    // is rejected, as is a number too large for int.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) throw std::invalid_argument("not a stage number in a range: '" + text + "'");
    return value;
}

}  // namespace

// "1-3,7" sets flags 1, 2, 3 and 7. A pair needs its start below its end and both within
// MAX_STAGE, else the whole element is logged and leaves no flag. Text that is no number leaves
// through ParseNumber's exception.
std::array<bool, StageEnemy::MAX_STAGE + 1> StageEnemy::ParseRange(const std::string& range) {
    std::array<bool, MAX_STAGE + 1> flags{};
    for (const std::string& element : Split(range, ',')) {
        std::vector<std::string> parts = Split(element, '-');
        if (parts.size() == 2) {
            int a = ParseNumber(parts[0]);
            int b = ParseNumber(parts[1]);
            if (a <= MAX_STAGE && b <= MAX_STAGE) {
                if (a < b) {
                    for (int i = a; i <= b; ++i)
                        if (i >= 0) flags[static_cast<size_t>(i)] = true;
                } else {
                    LuDebugLog::LogErrorFormat("잘못 된 범위값이 입력 됨. startIdx({0}), endIdx({1})", a, b);
                }
            } else {
                LuDebugLog::LogErrorFormat("리스트 크기를 초과하는 인덱스가 입력 됨. startIdx({0}), endIdx({1})", a, b);
            }
        } else if (parts.size() == 1) {
            int a = ParseNumber(parts[0]);
            if (a <= MAX_STAGE) {
                if (a >= 0) flags[static_cast<size_t>(a)] = true;
            } else {
                LuDebugLog::LogError("리스트 크기를 초과하는 인덱스가 입력 됨 : " + std::to_string(a));
            }
        } else {
            LuDebugLog::LogError("잘못 된 값이 입력 됨 : " + element);
        }
    }
    return flags;
}

const std::array<bool, StageEnemy::MAX_STAGE + 1>& StageEnemy::appearanceStages() {
    if (!m_Parsed) {
        m_AppearanceStages = ParseRange(m_StageRange);
        // Set after the parse, so a throwing range isn't remembered as parsed.
        m_Parsed = true;
    }
    return m_AppearanceStages;
}
