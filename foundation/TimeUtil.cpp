/*
 * Turns the injectable clock into whole seconds since 2015 and a calendar number. Both second
 * counts pass through RoundToInt32, so they share its rounding and limits.
 */
#include "foundation/TimeUtil.h"

#include <cmath>
#include <limits>

#include "engine/platform/Clock.h"

int32_t TimeUtil::RoundToInt32(double seconds) {
    double whole = std::floor(seconds);
    const double fraction = seconds - whole;
    // This holds below zero too: -2.5 floors to -3, which is odd, and becomes -2, while -1.5 stays
    // at -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // Clamped before the cast, because converting an out-of-range double is undefined.
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

int32_t TimeUtil::CurrentSeconds() {
    const engine::IClock& clock = engine::Clock::Get();
    const double epoch = static_cast<double>(kEpoch2015);
    const double epochLocal = epoch + static_cast<double>(clock.LocalOffset(epoch));
    const double utc = clock.UtcNow();
    const double localNow = utc + static_cast<double>(clock.LocalOffset(utc));
    // With offsets of 3600 then and 7200 now, the result is 3600 above the plain UTC difference.
    return RoundToInt32(localNow - epochLocal);
}

int32_t TimeUtil::CurrentUTCSeconds() {
    const double localNow = engine::Clock::LocalNow();
    return RoundToInt32(localNow - static_cast<double>(kEpoch2015));
}

int32_t TimeUtil::Today() {
    const double localNow = engine::Clock::LocalNow();
    const int64_t days = static_cast<int64_t>(std::floor(localNow / 86400.0));
    int64_t y;
    unsigned m, d;
    engine::CivilFromDays(days, y, m, d);
    return static_cast<int32_t>(y * 10000 + m * 100 + d);
}
