// The game clock in whole seconds over an injected clock: the 2015 epoch, halves to even, the
// offset shift, the day number.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Clock.h"
#include "foundation/TimeUtil.h"

namespace {

constexpr double kDay = 86400.0;
const double kEpoch = static_cast<double>(TimeUtil::kEpoch2015);

// A device whose offset from UTC differs between 1 January 2015 and now (summer time).
class ShiftingClock : public engine::IClock {
public:
    ShiftingClock(double now, int64_t offsetThen, int64_t offsetNow) : m_Now(now), m_Then(offsetThen), m_NowOffset(offsetNow) {}
    double UtcNow() const override { return m_Now; }
    int64_t LocalOffset(double utc) const override { return utc < m_Now - 1 ? m_Then : m_NowOffset; }

private:
    double m_Now;
    int64_t m_Then, m_NowOffset;
};

class TimeUtilTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Clock::Set(nullptr); }
    void At(double utc, int64_t offset = 0) { engine::Clock::Set(std::make_shared<engine::FakeClock>(utc, offset)); }
};

TEST_F(TimeUtilTest, CurrentSecondsCountsFrom2015InUtc) {
    At(kEpoch + kDay + 0.5);  // 2015-01-02 00:00:00.5 UTC on a UTC device
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 86400);
    At(kEpoch + kDay + 1.5);
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 86402);
    At(kEpoch + kDay + 0.75);
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 86401);
    At(kEpoch + kDay, 9 * 3600);  // a constant offset cancels out
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 86400);
}

TEST_F(TimeUtilTest, CurrentSecondsReadsAnHourMoreInSummerTime) {
    engine::Clock::Set(std::make_shared<ShiftingClock>(kEpoch + 100 * kDay, 3600, 7200));
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 100 * 86400 + 3600);
}

TEST_F(TimeUtilTest, RoundsHalvesToEven) {
    struct Case {
        double in;
        int32_t out;
    };
    for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.4999, 0}, Case{1.5001, 2},
                   Case{7.0, 7}, Case{1e12, 2147483647}, Case{-1e12, -2147483647 - 1}})
        EXPECT_EQ(TimeUtil::RoundToInt32(c.in), c.out) << c.in;
}

TEST_F(TimeUtilTest, CurrentUtcSecondsTakesTheLocalClockAsIs) {
    At(kEpoch, 9 * 3600);  // 09:00 on the clock of a device nine hours ahead
    EXPECT_EQ(TimeUtil::CurrentUTCSeconds(), 9 * 3600);
    At(kEpoch + 10.5, 0);
    EXPECT_EQ(TimeUtil::CurrentUTCSeconds(), 10);
}

TEST_F(TimeUtilTest, TodayIsTheLocalDate) {
    const double march5 = static_cast<double>(engine::DaysFromCivil(2024, 3, 5)) * kDay;
    At(march5 + 12 * 3600);
    EXPECT_EQ(TimeUtil::Today(), 2024 * 10000 + 305);
    At(march5 - 4 * 3600, 9 * 3600);  // 20:00 UTC on the 4th is the 5th in Seoul
    EXPECT_EQ(TimeUtil::Today(), 20240305);
    At(march5 + 2 * 3600, -5 * 3600);  // and still the 4th in New York
    EXPECT_EQ(TimeUtil::Today(), 20240304);
}

}  // namespace
