// Fuzz target of the engine's DateTime text form: dates come from downloaded XML, so any text
// must set all six fields or none, never read past its end.
#include <kiv/rtc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Os/DateTime.h"

// The clock library is not part of this target: the text form does not use it.
int kivRtcGetCurrentClockLocalTime(KivDateTime*) {
    return -1;
}
int kivRtcSetPosixTime(KivDateTime*, KivInt64) {
    return -1;
}
int kivRtcGetPosixTime(const KivDateTime*, KivInt64*) {
    return -1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    DateTime d;
    d.Set(int16_t(1), int16_t(2), int16_t(3));
    const DateTime before = d;
    d.Set(text.data());
    const bool changed = d.m_year != before.m_year || d.m_month != before.m_month ||
                         d.m_day != before.m_day || d.m_hour != before.m_hour ||
                         d.m_minute != before.m_minute || d.m_second != before.m_second;
    if (changed && std::strlen(text.data()) < 19) std::abort();
    d.IsPriorTo(before);
    return 0;
}
