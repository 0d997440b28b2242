#pragma once
// The game's clock in whole seconds and its day number, over the engine's injectable clock.
#include <cstdint>

class TimeUtil {
public:
    // Seconds since 2015-01-01 00:00 UTC, shifted by how much the device's offset from UTC now
    // differs from its offset on that date (local now minus that instant in local time),
    // rounded to the nearest whole second, halves to the even neighbour.
    static int32_t CurrentSeconds();
    // Seconds from 2015-01-01 00:00 read as a local clock time to the local clock now, without
    // any zone conversion; rounded the same way.
    static int32_t CurrentUTCSeconds();
    // The local date now as yyyyMMdd.
    static int32_t Today();

    // Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), saturated to the 32-bit range.
    static int32_t RoundToInt32(double seconds);

    // 2015-01-01 00:00:00 UTC in seconds since 1970.
    static constexpr int64_t kEpoch2015 = 1420070400;
};
