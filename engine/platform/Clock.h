#pragma once
// The one clock of the game: UTC now and the local offset, injectable for tests.
#include <cstdint>
#include <memory>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since 1970-01-01 00:00 UTC, with fractions.
    virtual double UtcNow() const = 0;
    // Offset of local time from UTC at the instant `utcSeconds`, in seconds (POSIX local time).
    virtual int64_t LocalOffset(double utcSeconds) const = 0;
};

class SystemClock : public IClock {
public:
    double UtcNow() const override;
    int64_t LocalOffset(double utcSeconds) const override;
};

// A clock that stands still until a test moves it.
class FakeClock : public IClock {
public:
    explicit FakeClock(double utcNow = 0, int64_t offset = 0) : m_Now(utcNow), m_Offset(offset) {}
    double UtcNow() const override { return m_Now; }
    int64_t LocalOffset(double) const override { return m_Offset; }
    void Set(double utcNow) { m_Now = utcNow; }
    void Advance(double seconds) { m_Now += seconds; }
    void SetOffset(int64_t offset) { m_Offset = offset; }

private:
    double m_Now;
    int64_t m_Offset;
};

class Clock {
public:
    static const IClock& Get();
    // Replaces the clock (none restores the system clock).
    static void Set(std::shared_ptr<IClock> clock);
    static double UtcNow() { return Get().UtcNow(); }
    static double LocalNow() {
        double utc = Get().UtcNow();
        return utc + static_cast<double>(Get().LocalOffset(utc));
    }
};

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d);
void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d);

}  // namespace engine
