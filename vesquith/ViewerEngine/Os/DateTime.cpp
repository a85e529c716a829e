// DateTime over the platform clock library.
#include "Os/DateTime.h"

#include <cstdio>
#include <cstring>

// Fills the six fields from the local clock, a platform record, POSIX seconds, a plain date or
// text, and converts them back or compares them. Clock and POSIX conversions pass through a
// KivDateTime, and when the platform call behind a setter fails, the fields keep their old values.
void DateTime::Set() {
    KivDateTime now;
    if (kivRtcGetCurrentClockLocalTime(&now) == 0) Set(now);
}

void DateTime::Set(const KivDateTime& platform) {
    m_year = int16_t(platform.year);
    m_month = int16_t(platform.month);
    m_day = int16_t(platform.day);
    m_hour = int16_t(platform.hour);
    m_minute = int16_t(platform.minute);
    m_second = int16_t(platform.second);
}

void DateTime::Set(int64_t posixSeconds) {
    KivDateTime platform{};
    if (kivRtcSetPosixTime(&platform, posixSeconds) == 0) Set(platform);
}

void DateTime::Set(int16_t day, int16_t month, int16_t year) {
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = m_minute = m_second = 0;
}

void DateTime::Set(const char* text) {
    if (!text || std::strlen(text) < 19) return;
    int year, month, day, hour, minute, second;
    // All six numbers go to locals first, so text that fails partway changes no field.
    if (std::sscanf(text, "%d-%d-%dT%d:%d:%dZ", &year, &month, &day, &hour, &minute, &second) != 6)
        return;
    m_year = int16_t(year);
    m_month = int16_t(month);
    m_day = int16_t(day);
    m_hour = int16_t(hour);
    m_minute = int16_t(minute);
    m_second = int16_t(second);
}

int64_t DateTime::GetPosixTime() const {
    // Month 13 or second 60 becomes 0 and is not clamped to the nearest limit.
    auto field = [](int value, int low, int high) {
        return uint16_t(value >= low && value <= high ? value : 0);
    };
    KivDateTime platform{};
    platform.year = field(m_year, 1, 9999);
    platform.month = field(m_month, 1, 12);
    platform.day = field(m_day, 1, 31);
    platform.hour = field(m_hour, 0, 23);
    platform.minute = field(m_minute, 0, 59);
    platform.second = field(m_second, 0, 59);
    KivInt64 seconds = 0;
    kivRtcGetPosixTime(&platform, &seconds);
    return seconds;
}

bool DateTime::IsPriorTo(const DateTime& other) const {
    const int16_t mine[] = {m_year, m_month, m_day, m_hour, m_minute, m_second};
    const int16_t theirs[] = {other.m_year, other.m_month,  other.m_day,
                              other.m_hour, other.m_minute, other.m_second};
    // The first field that differs decides: 31 March is before 1 April by the month, and the day
    // is not looked at. Equal times are not prior.
    for (int i = 0; i < 6; ++i)
        if (mine[i] != theirs[i]) return mine[i] < theirs[i];
    return false;
}
