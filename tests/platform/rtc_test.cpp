/*
 * Checks the kiv calendar calls, which convert between date fields and ticks, a count of
 * microseconds from the start of year 1. Small helpers turn dates into ticks and ticks into lists
 * of fields, so cases are written as dates and compared whole. The tests go through conversion,
 * arithmetic and its limits, readings of the current time, and POSIX seconds. One of them switches
 * the host clock to virtual through the environment, and skips itself if the clock was already
 * started real in the process.
 */
#include <gtest/gtest.h>
#include <kiv/rtc.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/clock.h"

namespace {

// A refused date marks the test as failed but does not stop it; the caller goes on with whatever
// tick holds.
KivRtcTick TickOf(KivDateTime t) {
    KivRtcTick tick{0};
    EXPECT_EQ(kivRtcGetTick(&t, &tick), 0);
    return tick;
}

// A vector lets one comparison cover all seven fields and print them on failure. The cast is
// needed because braces do not allow narrowing to int.
std::vector<int> Fields(const KivDateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, int(t.microsecond)};
}

std::vector<int> FieldsOf(KivRtcTick tick) {
    KivDateTime t{};
    EXPECT_EQ(kivRtcSetTick(&t, &tick), 0);
    return Fields(t);
}

TEST(Rtc, TickCountsMicrosecondsFromYearOne) {
    EXPECT_EQ(TickOf({1, 1, 1, 0, 0, 0, 0}).tick, 0u);
    // One day is 86400000000 microseconds, and the last field adds 1.
    EXPECT_EQ(TickOf({1, 1, 2, 0, 0, 0, 1}).tick, 86400000001ull);
    // 719162 days lie between 1 January of year 1 and 1 January 1970.
    EXPECT_EQ(TickOf({1970, 1, 1, 0, 0, 0, 0}).tick, 719162ull * 86400000000ull);
    // Round trips at awkward places: a leap day in a century year divisible by 400, the day after
    // a February without one, the last supported year and day 366 of a leap year.
    for (KivDateTime t :
         {KivDateTime{2000, 2, 29, 23, 59, 59, 999999}, KivDateTime{1900, 3, 1, 12, 0, 0, 0},
          KivDateTime{9999, 12, 31, 1, 2, 3, 4}, KivDateTime{2024, 12, 31, 0, 0, 0, 0}})
        EXPECT_EQ(FieldsOf(TickOf(t)), Fields(t));
}

TEST(Rtc, InvalidDatesAndTicksAreRefused) {
    KivRtcTick tick{0};
    // Each date has one field just outside its range. 1900 has no 29 February, as century years
    // are leap years only when divisible by 400; hours end at 23 and microseconds at 999999.
    for (KivDateTime t :
         {KivDateTime{1900, 2, 29, 0, 0, 0, 0}, KivDateTime{2023, 2, 29, 0, 0, 0, 0},
          KivDateTime{2024, 4, 31, 0, 0, 0, 0}, KivDateTime{2024, 13, 1, 0, 0, 0, 0},
          KivDateTime{0, 1, 1, 0, 0, 0, 0}, KivDateTime{2024, 1, 1, 24, 0, 0, 0},
          KivDateTime{2024, 1, 1, 0, 0, 0, 1000000}})
        EXPECT_EQ(kivRtcGetTick(&t, &tick), KIV_RTC_ERROR_INVALID_VALUE)
            << t.year << "-" << t.month;
    EXPECT_EQ(kivRtcGetTick(nullptr, &tick), KIV_RTC_ERROR_INVALID_POINTER);
    KivDateTime t;
    // Years 1 to 9999 hold 9999 * 365 + 2424 leap days = 3652059 days, so this tick is the first
    // one past the calendar.
    KivRtcTick beyond{3652059ull * 86400000000ull};
    EXPECT_EQ(kivRtcSetTick(&t, &beyond), KIV_RTC_ERROR_OUT_OF_RANGE);
}

TEST(Rtc, CalendarArithmetic) {
    using Add = int (*)(KivRtcTick*, const KivRtcTick*, int);
    struct Case {
        KivDateTime from;
        Add add;
        int n;
        KivDateTime to;
    };
    // Month and year steps keep the time of day and pull the day back to the target month's last:
    // 31 January 2024 plus one month is 29 February. Months carry into years both ways: November
    // 2024 plus 14 is January 2026, and January 2024 minus 13 is December 2022.
    const Case cases[] = {
        {{2024, 2, 28, 10, 0, 0, 0}, kivRtcTickAddDays, 1, {2024, 2, 29, 10, 0, 0, 0}},
        {{2023, 2, 28, 10, 0, 0, 0}, kivRtcTickAddDays, 1, {2023, 3, 1, 10, 0, 0, 0}},
        {{1900, 2, 28, 0, 0, 0, 0}, kivRtcTickAddDays, 1, {1900, 3, 1, 0, 0, 0, 0}},
        {{2000, 2, 28, 0, 0, 0, 0}, kivRtcTickAddDays, 1, {2000, 2, 29, 0, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 0, 0}, kivRtcTickAddDays, -1, {2024, 2, 29, 0, 0, 0, 0}},
        {{2023, 12, 31, 23, 0, 0, 0}, kivRtcTickAddHours, 1, {2024, 1, 1, 0, 0, 0, 0}},
        {{2024, 1, 31, 8, 30, 0, 5}, kivRtcTickAddMonths, 1, {2024, 2, 29, 8, 30, 0, 5}},
        {{2023, 1, 31, 0, 0, 0, 0}, kivRtcTickAddMonths, 1, {2023, 2, 28, 0, 0, 0, 0}},
        {{2024, 3, 31, 0, 0, 0, 0}, kivRtcTickAddMonths, -1, {2024, 2, 29, 0, 0, 0, 0}},
        {{2024, 11, 15, 0, 0, 0, 0}, kivRtcTickAddMonths, 14, {2026, 1, 15, 0, 0, 0, 0}},
        {{2024, 1, 15, 0, 0, 0, 0}, kivRtcTickAddMonths, -13, {2022, 12, 15, 0, 0, 0, 0}},
        {{2024, 2, 29, 0, 0, 0, 0}, kivRtcTickAddYears, 1, {2025, 2, 28, 0, 0, 0, 0}},
        {{2024, 2, 29, 0, 0, 0, 0}, kivRtcTickAddYears, 4, {2028, 2, 29, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        KivRtcTick from = TickOf(c.from), out{0};
        ASSERT_EQ(c.add(&out, &from, c.n), 0);
        EXPECT_EQ(FieldsOf(out), Fields(c.to))
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.n;
    }
    // One microsecond before a full minute, so that adding 1 must carry through seconds into
    // minutes.
    KivRtcTick t = TickOf({2024, 1, 1, 0, 0, 59, 999999}), out{0};
    ASSERT_EQ(kivRtcTickAddMicroseconds(&out, &t, 1), 0);
    EXPECT_EQ(FieldsOf(out), Fields({2024, 1, 1, 0, 1, 0, 0}));
    // Goes back across midnight, month and year at once.
    ASSERT_EQ(kivRtcTickAddSeconds(&out, &t, -60), 0);
    EXPECT_EQ(FieldsOf(out), Fields({2023, 12, 31, 23, 59, 59, 999999}));
    ASSERT_EQ(kivRtcTickAddMinutes(&out, &t, 60 * 24), 0);
    EXPECT_EQ(FieldsOf(out), Fields({2024, 1, 2, 0, 0, 59, 999999}));
    // Output and input are the same tick here, so the source must be read before the result is
    // stored.
    ASSERT_EQ(kivRtcTickAddMinutes(&t, &t, 1), 0);  // in place
    EXPECT_EQ(FieldsOf(t), Fields({2024, 1, 1, 0, 1, 59, 999999}));
}

TEST(Rtc, ArithmeticStaysWithinTheCalendar) {
    KivRtcTick first = TickOf({1, 1, 1, 0, 0, 0, 0});
    KivRtcTick last = TickOf({9999, 12, 31, 23, 59, 59, 999999});
    KivRtcTick out{0};
    // The first tick is 0 and unsigned, so going below it would wrap to a huge value unless it is
    // caught.
    EXPECT_EQ(kivRtcTickAddMicroseconds(&out, &first, -1), KIV_RTC_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(kivRtcTickAddMicroseconds(&out, &last, 1), KIV_RTC_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(kivRtcTickAddYears(&out, &last, 1), KIV_RTC_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(kivRtcTickAddMonths(&out, &first, -1), KIV_RTC_ERROR_OUT_OF_RANGE);
    // 2147483647 days in microseconds is about 1.9e20, more than 64 bits hold. The limit must be
    // enforced without trusting a wrapped product; the same goes for INT64_MAX seconds below.
    EXPECT_EQ(kivRtcTickAddDays(&out, &first, 0x7FFFFFFF), KIV_RTC_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(kivRtcTickAddSeconds(&out, &first, INT64_MAX), KIV_RTC_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(kivRtcTickAddDays(nullptr, &first, 1), KIV_RTC_ERROR_INVALID_POINTER);
}

TEST(Rtc, ClockReadingsAgreeWithTheHostClock) {
    KivDateTime utc{}, shifted{};
    ASSERT_EQ(kivRtcGetCurrentClock(&utc, 0), 0);
    time_t now = time(nullptr);
    tm host;
    gmtime_r(&now, &host);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    EXPECT_EQ(utc.year, host.tm_year + 1900);
    EXPECT_EQ(utc.month, host.tm_mon + 1);

    KivRtcTick network{0};
    ASSERT_EQ(kivRtcGetCurrentNetworkTick(&network), 0);
    KivRtcTick utc_tick = TickOf(utc);
    // The difference is unsigned, so a network time earlier than the clock read before it would
    // wrap and fail too. Allowed is a lead of under 60 s.
    EXPECT_LT(network.tick - utc_tick.tick, 60000000u);

    ASSERT_EQ(kivRtcGetCurrentClock(&shifted, 90), 0);
    KivRtcTick shifted_tick = TickOf(shifted);
    // The shift is given in minutes: 90 of them are 5.4e9 microseconds, with one minute of
    // tolerance for the time between the readings.
    EXPECT_NEAR(double(shifted_tick.tick - utc_tick.tick), 90 * 60e6, 60e6);

    KivDateTime local{};
    ASSERT_EQ(kivRtcGetCurrentClockLocalTime(&local), 0);
    KivRtcTick local_tick{0};
    // The host's time zone is unknown to the test, so it only asks for a valid date.
    EXPECT_EQ(kivRtcGetTick(&local, &local_tick), 0);
}

// A scripted run on the virtual clock shows the same date and time on every run: they stand
// still with the clock and move as it moves, from its fixed start.
TEST(Rtc, UnderTheVirtualClockTheDateMovesOnlyWithIt) {
    // Has to precede the question below; a clock already running real in this process is not
    // switched, and the test is then skipped.
    setenv("KIV_CLOCK", "virtual", 1);
    if (!kivhost::clock::IsVirtual()) GTEST_SKIP() << "the clock was started real in this process";
    KivDateTime start{}, still{}, later{};
    ASSERT_EQ(kivRtcGetCurrentClock(&start, 0), 0);
    std::vector<int> startHour = Fields(start);
    startHour.resize(4);  // the clock may have moved a few frames in this process
    EXPECT_EQ(startHour, (std::vector<int>{2026, 1, 1, 12}));
    ASSERT_EQ(kivRtcGetCurrentClock(&still, 0), 0);
    // Equal to the microsecond, since nothing advanced the clock between the two readings.
    EXPECT_EQ(Fields(still), Fields(start));
    // 61 s, so the minute has to move as well as the second.
    kivTestAdvanceClock(61 * 1000000ull);
    ASSERT_EQ(kivRtcGetCurrentClock(&later, 0), 0);
    EXPECT_EQ(TickOf(later).tick - TickOf(start).tick, 61 * 1000000ull);
    KivRtcTick network{0};
    ASSERT_EQ(kivRtcGetCurrentNetworkTick(&network), 0);
    // Under the virtual clock network time is the same instant, where the real clock test allows a
    // gap.
    EXPECT_EQ(network.tick, TickOf(later).tick);
    KivDateTime local{};
    ASSERT_EQ(kivRtcGetCurrentClockLocalTime(&local), 0);
    KivDateTime localAgain{};
    ASSERT_EQ(kivRtcGetCurrentClockLocalTime(&localAgain), 0);
    EXPECT_EQ(Fields(localAgain), Fields(local));
}

TEST(Rtc, PosixSecondsConvertBothWays) {
    KivDateTime t{};
    ASSERT_EQ(kivRtcSetPosixTime(&t, 1279189230), 0);
    EXPECT_EQ(Fields(t), Fields({2010, 7, 15, 10, 20, 30, 0}));
    KivInt64 seconds = 0;
    ASSERT_EQ(kivRtcGetPosixTime(&t, &seconds), 0);
    EXPECT_EQ(seconds, 1279189230);
    // The second before the epoch: negative counts must go back into the previous day, not be
    // refused or cut to 0.
    ASSERT_EQ(kivRtcSetPosixTime(&t, -1), 0);
    EXPECT_EQ(Fields(t), Fields({1969, 12, 31, 23, 59, 59, 0}));
    ASSERT_EQ(kivRtcGetPosixTime(&t, &seconds), 0);
    EXPECT_EQ(seconds, -1);
    KivDateTime bad{2010, 13, 1, 0, 0, 0, 0};
    EXPECT_EQ(kivRtcGetPosixTime(&bad, &seconds), KIV_RTC_ERROR_INVALID_VALUE);
}

}  // namespace
