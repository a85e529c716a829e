#include "misc/datetime/datetime.h"

#include <kiv/rtc.h>

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "std/stdc/kiv_quv_stdio.h"

namespace quv::datetime {

static_assert(sizeof(DateTime) == sizeof(KivDateTime));
static_assert(offsetof(DateTime, microsecond) == offsetof(KivDateTime, microsecond));

namespace {

quv::wstring s_date_format;
quv::wstring s_time_format;
quv::wstring s_date_time_format;

// Bits of the stored formats being expanded, so that none expands inside itself.
enum : unsigned int { kDateFormat = 1, kTimeFormat = 2, kDateTimeFormat = 4 };

DateTime from_record(const KivDateTime& record) {
    return DateTime(record.year, record.month, record.day, record.hour, record.minute,
                    record.second, record.microsecond);
}

KivDateTime to_record(const DateTime& value) {
    return KivDateTime{value.year,   value.month,  value.day,        value.hour,
                       value.minute, value.second, value.microsecond};
}

void store_format(quv::wstring& stored, const char16_t* format) {
    stored = format ? format : u"";
}

}  // namespace

DateTime DateTime::UTC() {
    KivDateTime record{};
    kivRtcGetCurrentClock(&record, 0);
    return from_record(record);
}

DateTime DateTime::Now() {
    KivDateTime record{};
    kivRtcGetCurrentClockLocalTime(&record);
    return from_record(record);
}

DateTime DateTime::NetworkUTC() {
    KivRtcTick tick{};
    KivDateTime record{};
    kivRtcGetCurrentNetworkTick(&tick);
    kivRtcSetTick(&record, &tick);
    return from_record(record);
}

void DateTime::SetDateFormat(const char16_t* format) {
    store_format(s_date_format, format);
}
void DateTime::SetTimeFormat(const char16_t* format) {
    store_format(s_time_format, format);
}
void DateTime::SetDateTimeFormat(const char16_t* format) {
    store_format(s_date_time_format, format);
}

DateTime DateTime::operator+(const DateTime& d) const {
    KivDateTime record = to_record(*this);
    KivRtcTick tick;
    // A value the clock cannot represent is returned as it is.
    if (kivRtcGetTick(&record, &tick) != 0) return *this;
    if (d.year) kivRtcTickAddYears(&tick, &tick, d.year);
    if (d.month) kivRtcTickAddMonths(&tick, &tick, d.month);
    if (d.day) kivRtcTickAddDays(&tick, &tick, d.day);
    if (d.hour) kivRtcTickAddHours(&tick, &tick, d.hour);
    if (d.minute) kivRtcTickAddMinutes(&tick, &tick, d.minute);
    if (d.second) kivRtcTickAddSeconds(&tick, &tick, d.second);
    if (d.microsecond) kivRtcTickAddMicroseconds(&tick, &tick, d.microsecond);
    kivRtcSetTick(&record, &tick);
    return from_record(record);
}

bool DateTime::operator<(const DateTime& d) const {
    KivDateTime mine = to_record(*this), theirs = to_record(d);
    KivRtcTick my_tick, their_tick;
    if (kivRtcGetTick(&mine, &my_tick) == 0 && kivRtcGetTick(&theirs, &their_tick) == 0)
        return my_tick.tick < their_tick.tick;
    // Values the clock rejects still order by their fields.
    return std::tie(year, month, day, hour, minute, second, microsecond) <
           std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second, d.microsecond);
}

unsigned int DateTime::Format(char16_t* buf, unsigned int size, const char16_t* format) const {
    if (!buf || size == 0) return 0;
    buf[0] = u'\0';
    if (!format) return 0;
    return FormatNested(buf, size, format, 0);
}

unsigned int DateTime::FormatNested(char16_t* buf, unsigned int size, const char16_t* format,
                                    unsigned int active_formats) const {
    unsigned int count = 0;
    // Writes a number into the room left; advances by what was stored.
    auto number = [&](const char16_t* spec, int value) {
        int produced = kiv_quv_swprintf(buf + count, size - count, spec, value);
        unsigned int room = size - count - 1;
        if (produced > 0) count += std::min(static_cast<unsigned int>(produced), room);
    };
    auto text = [&](const char16_t* s) {
        for (; *s && count + 1 < size; ++s) buf[count++] = *s;
        buf[count] = u'\0';
    };
    auto nested = [&](const quv::wstring& stored, unsigned int bit) {
        if (active_formats & bit) return;
        count += FormatNested(buf + count, size - count, stored.c_str(), active_formats | bit);
    };
    for (const char16_t* p = format; *p && count + 1 < size; ++p) {
        if (*p != u'%') {
            buf[count++] = *p;
            buf[count] = u'\0';
            continue;
        }
        if (!*++p) break;
        switch (*p) {
            case u'%':
                text(u"%");
                break;
            case u'H':
                number(u"%d", hour);
                break;
            case u'I':
                number(u"%d", (hour + 11) % 12 + 1);
                break;
            case u'M':
                number(u"%02d", minute);
                break;
            case u'S':
                number(u"%02d", second);
                break;
            case u'Y':
                number(u"%d", year);
                break;
            case u'y':
                number(u"%02d", year % 100);
                break;
            case u'm':
                number(u"%d", month);
                break;
            case u'd':
                number(u"%d", day);
                break;
            case u'p':
                text(hour > 11 ? u"PM" : u"AM");
                break;
            case u'x':
                nested(s_date_format, kDateFormat);
                break;
            case u'X':
                nested(s_time_format, kTimeFormat);
                break;
            case u'c':
                nested(s_date_time_format, kDateTimeFormat);
                break;
            default:
                break;  // an unknown code writes nothing
        }
    }
    buf[count] = u'\0';
    return count;
}

}  // namespace quv::datetime
