/* Real-time clock: the calendar date-time record, the 64-bit tick (microseconds since
 * 0001-01-01 00:00:00) and calendar arithmetic on ticks (proleptic Gregorian calendar).
 * Calls return 0 or a negative KIV_RTC_ERROR_* code. Under KIV_CLOCK=virtual the current time
 * starts at 2026-01-01 12:00:00 UTC and moves with the virtual clock. */
#ifndef KIV_RTC_H
#define KIV_RTC_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_RTC_ERROR_INVALID_POINTER ((int32_t)0x80251001)
/* A date-time field out of its range (year 1–9999, month 1–12, day within the month,
 * hour 0–23, minute and second 0–59, microsecond below 1000000). */
#define KIV_RTC_ERROR_INVALID_VALUE ((int32_t)0x80251002)
/* A result before 0001-01-01 or after 9999-12-31. */
#define KIV_RTC_ERROR_OUT_OF_RANGE ((int32_t)0x80251003)

typedef struct KivDateTime {
    uint16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    KivUInt32 microsecond;
} KivDateTime;

typedef struct KivRtcTick {
    KivUInt64 tick;
} KivRtcTick;

/* The current time in UTC shifted by timeZoneMinutes (0 for UTC itself). */
int kivRtcGetCurrentClock(KivDateTime* time, int timeZoneMinutes);
/* The current local time of the host's time zone. */
int kivRtcGetCurrentClockLocalTime(KivDateTime* time);
/* The network-synchronised UTC tick; on this host the UTC tick of the system clock. */
int kivRtcGetCurrentNetworkTick(KivRtcTick* tick);

/* Date-time to tick; the fields are checked. */
int kivRtcGetTick(const KivDateTime* time, KivRtcTick* tick);
/* Tick to date-time. */
int kivRtcSetTick(KivDateTime* time, const KivRtcTick* tick);

/* out = in moved by n units (n may be negative). Years and months keep the day of the
 * month where it exists and clamp it to the month's last day otherwise (01-31 + 1 month
 * = 02-28 or 02-29). out and in may be the same record. */
int kivRtcTickAddYears(KivRtcTick* out, const KivRtcTick* in, int n);
int kivRtcTickAddMonths(KivRtcTick* out, const KivRtcTick* in, int n);
int kivRtcTickAddDays(KivRtcTick* out, const KivRtcTick* in, int n);
int kivRtcTickAddHours(KivRtcTick* out, const KivRtcTick* in, int n);
int kivRtcTickAddMinutes(KivRtcTick* out, const KivRtcTick* in, KivInt64 n);
int kivRtcTickAddSeconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n);
int kivRtcTickAddMicroseconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n);

/* Conversions between a date-time (UTC) and POSIX seconds since 1970-01-01 (host-named). */
int kivRtcSetPosixTime(KivDateTime* time, KivInt64 posixSeconds);
int kivRtcGetPosixTime(const KivDateTime* time, KivInt64* posixSeconds);

KIV_EXTERN_C_END

#endif
