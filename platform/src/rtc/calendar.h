// Calendar arithmetic of the clock: the proleptic Gregorian calendar, the 64-bit tick
// (microseconds since 0001-01-01 00:00:00) and POSIX time.
#pragma once

#include <kiv/rtc.h>

#include <cstdint>

namespace kivhost::rtc {

constexpr uint64_t kMicrosPerDay = 86400ull * 1000000ull;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kPosixEpochDay = 719162;
// The first tick after 9999-12-31 23:59:59.999999.
constexpr uint64_t kTickLimit = 3652059ull * kMicrosPerDay;

bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);

// Days since 0001-01-01 of a date (month 1–12, day 1–31, not checked), and back.
int64_t DaysFromDate(int64_t year, int month, int day);
void DateFromDays(int64_t days, int64_t* year, int* month, int* day);

// True when every field is in range (year 1–9999, real day of the month, …).
bool IsValid(const KivDateTime& time);

uint64_t TickOf(const KivDateTime& time);
KivDateTime DateTimeOf(uint64_t tick);

// Microseconds since 1970-01-01 UTC ↔ tick.
uint64_t TickFromPosixMicros(int64_t micros);
int64_t PosixMicrosFromTick(uint64_t tick);

}  // namespace kivhost::rtc
