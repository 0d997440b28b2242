#pragma once
// Number formats of the cultures the game speaks, from a table of our own so that the result
// never depends on which locales a machine has installed.
#include <string>
#include <string_view>

namespace engine {

class Culture {
public:
    std::string name;         // "en-US", "ko-KR", ...
    std::string decimalSep;   // "." or ","
    std::string groupSep;     // "," "." or a (narrow) no-break space

    // "N0", "N1", "N2"...: grouped, fixed decimals; "F2": fixed without groups; "D": integer;
    // "G7" (any "Gn"): n significant digits, no grouping, this culture's decimal separator.
    // Rounding is half away from zero on the exact value, as the original formatter does.
    std::string FormatNumber(double value, std::string_view pattern) const;
    // Decimal number in this culture (group separators allowed, leading sign, no exponent).
    bool TryParseDecimal(std::string_view text, double& out) const;

    static const Culture& Current();
    static const Culture& Invariant();
    // Known names, or a language code ("de"); unknown names fall back to invariant.
    static const Culture& Get(std::string_view name);
    static void SetCurrent(std::string_view name);
};

// Fixed decimals, half away from zero on the exact binary value, no group separators.
std::string FormatFixed(double value, int decimals, std::string_view decimalSep = ".",
                        std::string_view groupSep = "");

}  // namespace engine
