/*
 * Converts between calendar dates, day counts from 0001-01-01 and microsecond ticks, in integer
 * arithmetic with no shared state. TickOf and DateTimeOf treat a tick as whole days plus a time of
 * day, and leave the date to DaysFromDate and DateFromDays, which undo each other. Only IsValid
 * checks ranges, so fields must be known to be good before the other functions get them.
 */
#include "rtc/calendar.h"

namespace kivhost::rtc {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero; this rounds down, so that y = -1 falls in era -1 as year
    // 399, not as a negative year of era 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counts in years that start on March 1st, so that the leap day ends a year.
int64_t DaysFromDate(int64_t year, int month, int day) {
    int64_t y = month <= 2 ? year - 1 : year;
    int64_t era = FloorDiv(y, 400);
    int64_t year_of_era = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // Day 0 of era 0 is 0000-03-01, which is 306 days before 0001-01-01.
    return era * 146097 + day_of_era - 306;
}

void DateFromDays(int64_t days, int64_t* year, int* month, int* day) {
    int64_t z = days + 306;
    int64_t era = FloorDiv(z, 146097);
    int64_t day_of_era = z - era * 146097;
    // Takes out the leap days before dividing by 365: the era's last day, 146096, becomes 145999
    // and so year 399, not 400.
    int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t mp = (5 * day_of_year + 2) / 153;
    *day = int(day_of_year - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = year_of_era + era * 400 + (*month <= 2 ? 1 : 0);
}

bool IsValid(const KivDateTime& t) {
    // The month is checked before DaysInMonth, which indexes its table with it.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour < 24 && t.minute < 60 && t.second < 60 &&
           t.microsecond < 1000000;
}

uint64_t TickOf(const KivDateTime& t) {
    uint64_t days = uint64_t(DaysFromDate(t.year, t.month, t.day));
    uint64_t seconds = uint64_t(t.hour) * 3600 + uint64_t(t.minute) * 60 + t.second;
    return days * kMicrosPerDay + seconds * 1000000ull + t.microsecond;
}

KivDateTime DateTimeOf(uint64_t tick) {
    int64_t year;
    int month, day;
    DateFromDays(int64_t(tick / kMicrosPerDay), &year, &month, &day);
    uint64_t in_day = tick % kMicrosPerDay;
    uint64_t seconds = in_day / 1000000ull;
    KivDateTime t;
    t.year = uint16_t(year);
    t.month = uint16_t(month);
    t.day = uint16_t(day);
    t.hour = uint16_t(seconds / 3600);
    t.minute = uint16_t(seconds / 60 % 60);
    t.second = uint16_t(seconds % 60);
    t.microsecond = uint32_t(in_day % 1000000ull);
    return t;
}

uint64_t TickFromPosixMicros(int64_t micros) {
    // Negative micros wrap as unsigned, and the sum wraps back: -1 gives the last microsecond of
    // 1969-12-31.
    return uint64_t(kPosixEpochDay) * kMicrosPerDay + uint64_t(micros);
}

int64_t PosixMicrosFromTick(uint64_t tick) {
    return int64_t(tick) - kPosixEpochDay * int64_t(kMicrosPerDay);
}

}  // namespace kivhost::rtc
