// The framework's calendar value over the platform's real-time clock, with a wide-text
// formatter and three process-wide default formats.
#pragma once

#include <cstdint>

#include "common/string_types.h"

namespace quv::datetime {

// Laid out as the platform's date-time record, so it passes to the clock calls unchanged.
class DateTime {
public:
    DateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
             uint16_t second, uint32_t microsecond)
        : year(year),
          month(month),
          day(day),
          hour(hour),
          minute(minute),
          second(second),
          microsecond(microsecond) {}
    ~DateTime() {}

    static DateTime UTC();
    static DateTime Now();
    static DateTime NetworkUTC();

    // A null or empty text empties the format.
    static void SetDateFormat(const char16_t* format);
    static void SetTimeFormat(const char16_t* format);
    static void SetDateTimeFormat(const char16_t* format);

    // This value moved forward by the fields of `d`, read as amounts (years first).
    DateTime operator+(const DateTime& d) const;
    bool operator<(const DateTime& d) const;

    // Writes the text for `format` into `buf` (`size` units, always terminated when size > 0)
    // and returns the number of units stored. %x, %X and %c expand the stored formats; a stored
    // format that refers to itself, directly or through another, expands as nothing there.
    unsigned int Format(char16_t* buf, unsigned int size, const char16_t* format) const;

    uint16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t microsecond;

private:
    unsigned int FormatNested(char16_t* buf, unsigned int size, const char16_t* format,
                              unsigned int active_formats) const;
};

}  // namespace quv::datetime
