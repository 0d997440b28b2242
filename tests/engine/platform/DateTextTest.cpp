/*
 * Checks the exact text FormatGeneralDateTime gives for seconds counted from 1970, across several
 * cultures and for a negative and a NaN input.
 */
#include "engine/platform/DateText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Clock.h"

using namespace engine;

TEST(DateTextTest, EachCultureWritesItsGeneralForm) {
    // 2026-12-26 18:05:09 and 2026-03-07 00:30:00 local time.
    double evening = DaysFromCivil(2026, 12, 26) * 86400.0 + 18 * 3600 + 5 * 60 + 9.75;
    // Half past midnight is hour 0, which the 12-hour forms must write as 12 and the others as 0
    // or 00.
    double night = DaysFromCivil(2026, 3, 7) * 86400.0 + 30 * 60;
    struct Case {
        const char* culture;
        const char* evening;
        const char* night;
    } cases[] = {
        {"en-US", "12/26/2026 6:05:09 PM", "3/7/2026 12:30:00 AM"},
        {"", "12/26/2026 18:05:09", "03/07/2026 00:30:00"},
        {"ko-KR", "2026-12-26 오후 6:05:09", "2026-03-07 오전 12:30:00"},
        {"ja-JP", "2026/12/26 18:05:09", "2026/03/07 0:30:00"},
        {"de-DE", "26.12.2026 18:05:09", "07.03.2026 00:30:00"},
        {"fr-FR", "26/12/2026 18:05:09", "07/03/2026 00:30:00"},
        {"ru-RU", "26.12.2026 18:05:09", "07.03.2026 00:30:00"},
    };
    for (const auto& c : cases) {
        const Culture& culture = Culture::Get(c.culture);
        // The input has 9.75 seconds and every expected text ends its seconds at 09, so the
        // fraction must be dropped, not rounded up to 10.
        EXPECT_EQ(FormatGeneralDateTime(evening, culture), c.evening) << c.culture;
        EXPECT_EQ(FormatGeneralDateTime(night, culture), c.night) << c.culture;
    }
}

TEST(DateTextTest, BeforeTheEpochAndNonsenseStayReadable) {
    // Splitting -1 must round down, to day -1 with 86399 seconds left.
    EXPECT_EQ(FormatGeneralDateTime(-1, Culture::Get("de-DE")), "31.12.1969 23:59:59");
    // NaN must read the same as 0 seconds.
    EXPECT_EQ(FormatGeneralDateTime(std::nan(""), Culture::Get("de-DE")), "01.01.1970 00:00:00");
}
