// Calendar date and time of the engine: six 16-bit fields, no sub-second part.
#pragma once

#include <kiv/rtc.h>

#include <cstdint>

class DateTime {
public:
    void Set();                             // now, local time
    void Set(const KivDateTime& platform);  // year to second
    void Set(int64_t posixSeconds);
    void Set(int16_t day, int16_t month, int16_t year);  // at 00:00:00
    // ISO 8601 "%d-%d-%dT%d:%d:%dZ": at least 19 characters and all six numbers, else unchanged.
    void Set(const char* text);
    // Fields outside their ranges count as 0.
    int64_t GetPosixTime() const;
    bool IsPriorTo(const DateTime& other) const;

    int16_t m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_second = 0;
};
