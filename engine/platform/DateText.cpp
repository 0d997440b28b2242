/*
 * Writes a local time, given in seconds since 1970, in the order and style of a culture. Whole
 * days go through CivilFromDays to become the date, and the remaining seconds give the clock part.
 * No time zone is applied here, so the caller must have added the offset.
 */
#include "engine/platform/DateText.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/Clock.h"

namespace engine {

std::string FormatGeneralDateTime(double localSeconds, const Culture& culture) {
    // NaN and infinities have no integer value to cast to, so they show as the start of 1970.
    if (!std::isfinite(localSeconds)) localSeconds = 0;
    int64_t total = static_cast<int64_t>(std::floor(localSeconds));
    // Rounds down before 1970 too: -1 gives day -1 and second 86399, so 23:59:59 on 31 December
    // 1969.
    int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    int64_t secOfDay = total - days * 86400;
    int64_t y;
    unsigned mo, d;
    CivilFromDays(days, y, mo, d);
    int h = static_cast<int>(secOfDay / 3600), mi = static_cast<int>(secOfDay / 60 % 60), s = static_cast<int>(secOfDay % 60);
    // Hours 0 and 12 both show as 12, and 13 as 1.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    bool pm = h >= 12;
    long long yy = static_cast<long long>(y);
    char buf[96];
    const std::string& n = culture.name;
    if (n == "ko-KR")
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %s %d:%02d:%02d", yy, mo, d, pm ? "오후" : "오전", h12, mi, s);
    else if (n == "ja-JP")
        std::snprintf(buf, sizeof buf, "%04lld/%02u/%02u %d:%02d:%02d", yy, mo, d, h, mi, s);
    else if (n == "de-DE" || n == "ru-RU")
        std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld %02d:%02d:%02d", d, mo, yy, h, mi, s);
    else if (n == "fr-FR")
        std::snprintf(buf, sizeof buf, "%02u/%02u/%04lld %02d:%02d:%02d", d, mo, yy, h, mi, s);
    else if (n.empty())
        std::snprintf(buf, sizeof buf, "%02u/%02u/%04lld %02d:%02d:%02d", mo, d, yy, h, mi, s);
    else
        std::snprintf(buf, sizeof buf, "%u/%u/%04lld %d:%02d:%02d %s", mo, d, yy, h12, mi, s, pm ? "PM" : "AM");
    return buf;
}

}  // namespace engine
