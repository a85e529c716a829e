// Placeholder bodies until the module is written.
#include <kiv/rtc.h>

extern "C" {
// Fails before either argument is used: `time` is not written, so the caller's struct keeps what
// it held, and a null pointer gets the same code as a valid one.
int kivRtcGetCurrentClock(KivDateTime* time, int timeZoneMinutes) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcGetCurrentClockLocalTime(KivDateTime* time) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcGetCurrentNetworkTick(KivRtcTick* tick) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcGetTick(const KivDateTime* time, KivRtcTick* tick) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcSetTick(KivDateTime* time, const KivRtcTick* tick) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
// Neither tick is read or written, so `out` keeps its old value whatever `in` and `n` are,
// including when both pointers name the same tick.
int kivRtcTickAddYears(KivRtcTick* out, const KivRtcTick* in, int n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcTickAddMonths(KivRtcTick* out, const KivRtcTick* in, int n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcTickAddDays(KivRtcTick* out, const KivRtcTick* in, int n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcTickAddHours(KivRtcTick* out, const KivRtcTick* in, int n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcTickAddMinutes(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcTickAddSeconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
// A 64-bit count matters most at this unit: 2^31 microseconds is only about 2,147 seconds, roughly
// 35 minutes.
int kivRtcTickAddMicroseconds(KivRtcTick* out, const KivRtcTick* in, KivInt64 n) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcSetPosixTime(KivDateTime* time, KivInt64 posixSeconds) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
int kivRtcGetPosixTime(const KivDateTime* time, KivInt64* posixSeconds) {
    return KIV_RTC_ERROR_INVALID_VALUE;
}
}
