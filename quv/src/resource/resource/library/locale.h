// The framework-wide language enumeration that resources select their strings by.
#pragma once

#include <cstdint>

namespace quv {

enum Locale : uint32_t {
    Locale_JP = 0,
    Locale_EN = 1,
    Locale_FR = 2,
    Locale_ES = 3,
    Locale_DE = 4,
    Locale_IT = 5,
    Locale_NL = 6,
    Locale_PT = 7,
    Locale_RU = 8,
    Locale_KO = 9,
    Locale_ZH_T = 10,
    Locale_ZH_S = 11,
    Locale_FI = 12,
    Locale_SV = 13,
    Locale_DA = 14,
    Locale_NO = 15,
    Locale_PL = 16,
    Locale_Default = 0xFFFFFFFF,
};

}  // namespace quv
