// The clock calls: readings of the host's real-time clock and tick arithmetic.
#include <kiv/rtc.h>

#include <ctime>

#include "core/clock.h"
#include "rtc/calendar.h"

using namespace kivhost::rtc;

namespace {

// Where the calendar stands when the virtual clock starts: 2026-01-01 12:00:00 UTC.
constexpr int64_t kVirtualStartPosixMicros = 1767268800ll * 1000000;

// Under the virtual clock the date and time move with it from a fixed start, so that a scripted
// run shows and keeps the same times (a bookmark's, a reading position's) on every run.
int64_t NowPosixMicros() {
    // Both branches give microseconds since 1970 in UTC, so callers need not know which clock is
    // in use.
    if (kivhost::clock::IsVirtual())
        return kVirtualStartPosixMicros + int64_t(kivhost::clock::NowMicros());
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Stores tick + delta (µs) when the result stays within 0001-01-01 … 9999-12-31.
int StoreMoved(KivRtcTick* out, const KivRtcTick* in, __int128 delta) {
    if (!out || !in) return KIV_RTC_ERROR_INVALID_POINTER;
    // 128 bits hold any 64-bit tick plus any delta the callers build, so the range check sees the
    // true sum, not a wrapped one. `out` is written only on success and may be the same object as
    // `in`.
    __int128 moved = __int128(in->tick) + delta;
    if (moved < 0 || moved >= __int128(kTickLimit)) return KIV_RTC_ERROR_OUT_OF_RANGE;
    out->tick = uint64_t(moved);
    return 0;
}

// Moves the date by whole months, keeping the time of day and clamping the day.
int AddMonths(KivRtcTick* out, const KivRtcTick* in, int64_t months) {
    if (!out || !in) return KIV_RTC_ERROR_INVALID_POINTER;
    if (in->tick >= kTickLimit) return KIV_RTC_ERROR_OUT_OF_RANGE;
    KivDateTime t = DateTimeOf(in->tick);
    // Months counted from January of year 0: 2024-01-31 plus one month is 2024 * 12 + 0 + 1 =
    // 24289, which splits into year 2024 and month 2, and the day is then clamped to 29.
    int64_t index = int64_t(t.year) * 12 + (t.month - 1) + months;
    // A negative index is turned away by the next check, so index % 12 below is never negative.
    int64_t year = index >= 0 ? index / 12 : -1;
    if (year < 1 || year > 9999) return KIV_RTC_ERROR_OUT_OF_RANGE;
    int month = int(index % 12) + 1;
    int last = DaysInMonth(year, month);
    t.year = uint16_t(year);
    t.month = uint16_t(month);
    if (t.day > last) t.day = uint16_t(last);
    out->tick = TickOf(t);
    return 0;
}

}  // namespace

extern "C" {

int kivRtcGetCurrentClock(KivDateTime* time, int timeZoneMinutes) {
    // The offset is added before the split into fields, so a shift past midnight carries into the
    // day, month and year.
    if (!time) return KIV_RTC_ERROR_INVALID_POINTER;
    *time = DateTimeOf(TickFromPosixMicros(NowPosixMicros() + int64_t(timeZoneMinutes) * 60000000));
    return 0;
}

int kivRtcGetCurrentClockLocalTime(KivDateTime* time) {
    if (!time) return KIV_RTC_ERROR_INVALID_POINTER;
    int64_t micros = NowPosixMicros();
    time_t seconds = time_t(micros / 1000000);
    tm local;
    // localtime_r applies the host's time zone and returns null when the year does not fit its
    // field.
    if (!localtime_r(&seconds, &local)) return KIV_RTC_ERROR_OUT_OF_RANGE;
    time->year = uint16_t(local.tm_year + 1900);
    time->month = uint16_t(local.tm_mon + 1);
    time->day = uint16_t(local.tm_mday);
    time->hour = uint16_t(local.tm_hour);
    time->minute = uint16_t(local.tm_min);
    // tm_sec may be 60 in a leap second, which IsValid would refuse.
    time->second = uint16_t(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->microsecond = uint32_t(micros % 1000000);
    return 0;
}

int kivRtcGetCurrentNetworkTick(KivRtcTick* tick) {
    if (!tick) return KIV_RTC_ERROR_INVALID_POINTER;
    // Reads the same clock as the calls above, in UTC; no network is asked.
    tick->tick = TickFromPosixMicros(NowPosixMicros());
    return 0;
}

int kivRtcGetTick(const KivDateTime* time, KivRtcTick* tick) {
    if (!time || !tick) return KIV_RTC_ERROR_INVALID_POINTER;
    // TickOf does not check its fields, and a month outside 1–12 would make no sensible day count.
    if (!IsValid(*time)) return KIV_RTC_ERROR_INVALID_VALUE;
    tick->tick = TickOf(*time);
    return 0;
}

int kivRtcSetTick(KivDateTime* time, const KivRtcTick* tick) {
    if (!time || !tick) return KIV_RTC_ERROR_INVALID_POINTER;
    // Keeps the year within 9999, the last one that IsValid accepts.
    if (tick->tick >= kTickLimit) return KIV_RTC_ERROR_OUT_OF_RANGE;
    *time = DateTimeOf(tick->tick);
    return 0;
}

int kivRtcTickAddYears(KivRtcTick* out, const KivRtcTick* in, int n) {
    // Goes through months so that the day is clamped: 2024-02-29 plus one year is 2025-02-28.
    // Widening n first keeps the product from overflowing an int.
    return AddMonths(out, in, int64_t(n) * 12);
}

int kivRtcTickAddMonths(KivRtcTick* out, const KivRtcTick* in, int n) {
    return AddMonths(out, in, n);
}

int kivRtcTickAddDays(KivRtcTick* out, const KivRtcTick* in, int n) {
    // n is widened before the multiplication because kMicrosPerDay is unsigned: in 64 bits a
    // negative n would turn into a huge positive delta.
    return StoreMoved(out, in, __int128(n) * kMicrosPerDay);
}

int kivRtcTickAddHours(KivRtcTick* out, const KivRtcTick* in, int n) {
    return StoreMoved(out, in, __int128(n) * 3600000000ll);
}

int kivRtcTickAddMinutes(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return StoreMoved(out, in, __int128(n) * 60000000ll);
}

int kivRtcTickAddSeconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return StoreMoved(out, in, __int128(n) * 1000000ll);
}

int kivRtcTickAddMicroseconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return StoreMoved(out, in, n);
}

int kivRtcSetPosixTime(KivDateTime* time, KivInt64 posixSeconds) {
    if (!time) return KIV_RTC_ERROR_INVALID_POINTER;
    // Computed in 128 bits so that extreme seconds reach the range check unwrapped. The lowest
    // value accepted is -62135596800, which is tick 0.
    __int128 tick = __int128(kPosixEpochDay) * kMicrosPerDay + __int128(posixSeconds) * 1000000;
    if (tick < 0 || tick >= __int128(kTickLimit)) return KIV_RTC_ERROR_OUT_OF_RANGE;
    *time = DateTimeOf(uint64_t(tick));
    return 0;
}

int kivRtcGetPosixTime(const KivDateTime* time, KivInt64* posixSeconds) {
    if (!time || !posixSeconds) return KIV_RTC_ERROR_INVALID_POINTER;
    if (!IsValid(*time)) return KIV_RTC_ERROR_INVALID_VALUE;
    // Rounds down to whole seconds before 1970 too: -1 microsecond gives second -1, where plain
    // division would give 0, and exactly -1000000 also gives -1.
    int64_t micros = PosixMicrosFromTick(TickOf(*time));
    *posixSeconds = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    return 0;
}

}  // extern "C"
