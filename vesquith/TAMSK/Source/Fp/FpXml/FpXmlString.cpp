// FpXmlString: one pass per value, no allocation, never reading at or past a given end.
#include "Fp/FpXml/FpXmlString.h"

#include <climits>
#include <cstdint>

const float FpXmlString::powersOfTenSmall[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// Entry i is 10 to the power 8 * i, so an exponent splits into e / 8 here and e % 8 in
// powersOfTenSmall: 38 gives 1e32 and 1e6.
const float FpXmlString::powersOfTenBig[5] = {1e0f, 1e8f, 1e16f, 1e24f, 1e32f};

namespace {

// A null `end` means that the text runs up to its NUL. With an `end`, the pointer is compared
// first, so the byte at `end` is not read; a NUL before it still stops.
bool Before(const char* p, const char* end) {
    return end ? p < end && *p : *p != '\0';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// 99 is above every base, so one comparison with the base rejects both foreign characters and
// digits that are too large.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// Both out pointers may be null. On failure the callers pass the start of their text as
// `position`, so `after` shows that nothing was consumed.
template <class T>
T Report(T value, bool success, const char* position, bool* ok, const char** after) {
    if (ok) *ok = success;
    if (after) *after = position;
    return value;
}

// Digits in any base, wrapping in T's unsigned arithmetic.
template <class T>
T UnsignedDigits(const char* text, const char* end, bool* ok, const char** after) {
    // The `end` test comes before the first read. A '-' is refused because SignedDigits has
    // already taken its sign, which makes "--5" fail as an integer.
    if (!text || (end && text >= end) || *text == '-') return Report<T>(0, false, text, ok, after);
    const char* p = text;
    if (*p == '+') ++p;
    int base;
    p = FpXmlString::ParseBasePrefix(&base, p, end);
    // Leading zeros count as digits, so "0" succeeds with value 0, while "0x" with nothing behind
    // the prefix fails.
    int digits = 0;
    T value = 0;
    while (Before(p, end) && *p == '0') ++p, ++digits;
    while (Before(p, end) && DigitValue(*p) < base) {
        // Leaving the range is not a failure: in 32 bits "4294967297" wraps to 1 and reports
        // success.
        value = T(value * T(base) + T(DigitValue(*p)));
        ++p, ++digits;
    }
    if (digits == 0) return Report<T>(0, false, text, ok, after);
    return Report<T>(value, true, p, ok, after);
}

// A sign, then the unsigned digits and the range of the signed type.
template <class S, class U>
S SignedDigits(const char* text, const char* end, bool* ok, const char** after) {
    if (!text || (end && text >= end)) return Report<S>(0, false, text, ok, after);
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    bool converted;
    const char* next;
    U magnitude = UnsignedDigits<U>(p, end, &converted, &next);
    // The limit is 2^31 for int. A negative number may reach it and a positive one may not:
    // "-2147483648" converts, "2147483648" fails.
    const U limit = U(1) << (sizeof(U) * 8 - 1);
    if (!converted || (negative ? magnitude > limit : magnitude >= limit))
        return Report<S>(0, false, text, ok, after);
    // The negation is done in the unsigned type, because the lowest value has no positive
    // counterpart in S.
    S value = negative ? S(U(0) - magnitude) : S(magnitude);
    return Report<S>(value, true, next, ok, after);
}

// Leading blanks, then the conversion; an empty or blank text fails.
template <class T, class Convert>
T Public(const char* text, const char* end, bool* ok, const char** after, Convert convert) {
    if (!text) return Report<T>(0, false, text, ok, after);
    const char* p = text;
    while (Before(p, end) && IsBlank(*p)) ++p;
    // Guarantees `convert` at least one readable character, which is why the converters may look
    // at `*p` at once.
    if (!Before(p, end)) return Report<T>(0, false, text, ok, after);
    bool converted;
    const char* next;
    T value = convert(p, end, &converted, &next);
    // `after` goes back to `text`, in front of the skipped blanks.
    if (!converted) return Report<T>(0, false, text, ok, after);
    return Report<T>(value, true, next, ok, after);
}

// A 32-bit conversion narrowed to a smaller type's range.
template <class T, class Wide>
T Narrowed(Wide value, bool converted, const char* text, const char* next, bool* ok,
           const char** after) {
    // T(~0) is negative only for a signed T and so selects the bounds: -128 to 127 for signed
    // char, 0 to 255 for unsigned char. The shifts are done in int, so T has to be narrower than
    // int.
    if (!converted || value < Wide(T(~0) < 0 ? -(1 << (sizeof(T) * 8 - 1)) : 0) ||
        value > Wide(T(~0) < 0 ? (1 << (sizeof(T) * 8 - 1)) - 1 : (1 << (sizeof(T) * 8)) - 1))
        return Report<T>(0, false, text, ok, after);
    return Report<T>(T(value), true, next, ok, after);
}

// Returns how many values were converted before the first failure, the end of the text or `count`.
// No end is passed to `convert`, so `text` must be NUL-terminated.
template <class T, class Convert>
int ToArray(T* values, const char* text, int count, char separator, Convert convert) {
    if (!values || !text || count <= 0) return 0;
    int converted = 0;
    const char* p = text;
    while (converted < count) {
        while (IsBlank(*p)) ++p;
        bool ok;
        const char* after;
        // The slot is written before `ok` is tested: "1 2 x" with count 4 returns 2, and values[2]
        // holds 0. Callers must go by the returned count.
        values[converted] = convert(p, nullptr, &ok, &after);
        if (!ok) break;
        ++converted;
        // Leaves before the separator step, so what follows the last wanted value does not matter.
        if (converted == count) break;
        p = FpXmlString::SkipWhitespacesAndSeparator(after, separator);
        if (!p) break;
    }
    return converted;
}

}  // namespace

const char* FpXmlString::ParseBasePrefix(int* base, const char* text, const char* end) {
    *base = 10;
    // Both characters must lie before the end. A zero without a prefix letter stays decimal, so
    // "010" is ten, and only lower-case letters count: "0X10" gives 0 and stops at the 'X'.
    if (!Before(text, end) || !Before(text + 1, end) || text[0] != '0') return text;
    switch (text[1]) {
        case 'x':
            *base = 16;
            return text + 2;
        case 'd':
            *base = 10;
            return text + 2;
        case 'o':
            *base = 8;
            return text + 2;
        case 'b':
            *base = 2;
            return text + 2;
        default:
            return text;
    }
}

// The Internal forms do not skip blanks. AsciiToFloat relies on this for the exponent: "1e 5"
// reads as 1 and stops at the 'e'.
unsigned long long FpXmlString::AsciiToU64Internal(const char* text, const char* end, bool* ok,
                                                   const char** after) {
    return UnsignedDigits<unsigned long long>(text, end, ok, after);
}
long long FpXmlString::AsciiToS64Internal(const char* text, const char* end, bool* ok,
                                          const char** after) {
    return SignedDigits<long long, unsigned long long>(text, end, ok, after);
}
unsigned int FpXmlString::AsciiToU32Internal(const char* text, const char* end, bool* ok,
                                             const char** after) {
    return UnsignedDigits<unsigned int>(text, end, ok, after);
}
int FpXmlString::AsciiToS32Internal(const char* text, const char* end, bool* ok,
                                    const char** after) {
    return SignedDigits<int, unsigned int>(text, end, ok, after);
}

unsigned long long FpXmlString::AsciiToU64(const char* text, const char* end, bool* ok,
                                           const char** after) {
    return Public<unsigned long long>(text, end, ok, after, AsciiToU64Internal);
}
long long FpXmlString::AsciiToS64(const char* text, const char* end, bool* ok, const char** after) {
    return Public<long long>(text, end, ok, after, AsciiToS64Internal);
}
unsigned int FpXmlString::AsciiToU32(const char* text, const char* end, bool* ok,
                                     const char** after) {
    return Public<unsigned int>(text, end, ok, after, AsciiToU32Internal);
}
int FpXmlString::AsciiToS32(const char* text, const char* end, bool* ok, const char** after) {
    return Public<int>(text, end, ok, after, AsciiToS32Internal);
}

unsigned short FpXmlString::AsciiToU16(const char* text, const char* end, bool* ok,
                                       const char** after) {
    bool converted;
    const char* next;
    // A long long holds every unsigned and signed 32-bit result unchanged, so Narrowed can compare
    // it with bounds of either sign.
    long long value = AsciiToU32(text, end, &converted, &next);
    return Narrowed<unsigned short>(value, converted, text, next, ok, after);
}
short FpXmlString::AsciiToS16(const char* text, const char* end, bool* ok, const char** after) {
    bool converted;
    const char* next;
    long long value = AsciiToS32(text, end, &converted, &next);
    return Narrowed<short>(value, converted, text, next, ok, after);
}
unsigned char FpXmlString::AsciiToU8(const char* text, const char* end, bool* ok,
                                     const char** after) {
    bool converted;
    const char* next;
    long long value = AsciiToU32(text, end, &converted, &next);
    return Narrowed<unsigned char>(value, converted, text, next, ok, after);
}
signed char FpXmlString::AsciiToS8(const char* text, const char* end, bool* ok,
                                   const char** after) {
    bool converted;
    const char* next;
    long long value = AsciiToS32(text, end, &converted, &next);
    return Narrowed<signed char>(value, converted, text, next, ok, after);
}

bool FpXmlString::AsciiToBool(const char* text, const char* end, bool* ok, const char** after) {
    auto convert = [](const char* p, const char* end, bool* ok, const char** after) {
        auto starts = [&](const char* word, int length) {
            // Each character is checked against the end first, so a word cut short, such as "tru",
            // does not match.
            for (int i = 0; i < length; ++i)
                if (!Before(p + i, end) || p[i] != word[i]) return false;
            return true;
        };
        // Only the beginning is compared: "trueish" gives true with `after` on the 'i'.
        if (starts("true", 4)) return Report(true, true, p + 4, ok, after);
        if (starts("false", 5)) return Report(false, true, p + 5, ok, after);
        bool converted;
        const char* next;
        unsigned value = AsciiToU32Internal(p, end, &converted, &next);
        // Without a word only the numbers 0 and 1 are accepted, in any base the prefix allows; "2"
        // fails.
        if (!converted || value > 1) return Report(false, false, p, ok, after);
        return Report(value == 1, true, next, ok, after);
    };
    return Public<bool>(text, end, ok, after, convert);
}

float FpXmlString::AsciiToFloat(const char* text, const char* end, bool* ok, const char** after) {
    auto convert = [](const char* p, const char* end, bool* ok, const char** after) {
        const char* start = p;
        // The sign is kept apart because the integer part of "-0.5" is 0 and could not carry it.
        bool minus = false;
        if (*p == '+' || *p == '-') minus = *p++ == '-';
        bool converted;
        // An integer part is required, so ".5" fails. A base prefix works here too: "0x10" gives
        // 16.
        long long integer = AsciiToS64Internal(p, end, &converted, &p);
        if (!converted) return Report(0.0f, false, start, ok, after);
        if (integer < 0) minus = !minus;
        // The magnitude gathers the fraction digits while they fit; later ones are dropped, so
        // a long digit run cannot overflow.
        uint64_t magnitude = integer < 0 ? uint64_t(0) - uint64_t(integer) : uint64_t(integer);
        // The wide type lets an int exponent be added to the count of fraction digits without
        // overflow.
        long long exponent = 0;
        if (Before(p, end) && *p == '.') {
            ++p;
            // Each digit taken moves the point by one: "3.25" goes from 3 to 32 to 325 with
            // exponent -2, and 325 / 100 gives 3.25.
            while (Before(p, end) && *p >= '0' && *p <= '9') {
                unsigned digit = unsigned(*p++ - '0');
                // A dropped digit is still consumed but leaves the exponent alone, since the
                // magnitude did not grow.
                if (magnitude > (uint64_t(INT64_MAX) - digit) / 10) continue;
                magnitude = magnitude * 10 + digit;
                --exponent;
            }
        }
        if (Before(p, end) && (*p == 'e' || *p == 'E')) {
            const char* next;
            int power = AsciiToS32Internal(p + 1, end, &converted, &next);
            // An 'e' without digits is not consumed: "2em" gives 2 with `after` on the 'e'.
            // Otherwise both exponents add up: "1.5e3" is 15 with -1 + 3 = 2, so 1500.
            if (converted) exponent += power, p = next;
        }
        if (Before(p, end) && *p == 'f') ++p;
        // The combined exponent is tested, fraction digits included. The upper bound also keeps
        // the table index valid: 38 / 8 is 4, the last entry of powersOfTenBig.
        if (exponent > 38 || exponent < -36) return Report(0.0f, false, start, ok, after);
        // Each 32-bit half is exact in a double, so only their sum can round.
        double wide =
            double(uint32_t(magnitude >> 32)) * 4294967296.0 + double(uint32_t(magnitude));
        float value = float(wide);
        int e = int(exponent);
        // Negative exponents divide, because 10 to a positive power is exact in a float up to 1e10
        // while 0.1 is not. Larger ones take two factors: 13 gives 1e5 and 1e8, and -20 divides by
        // 1e4 * 1e16.
        if (e >= 1 && e <= 10)
            value *= powersOfTenSmall[e];
        else if (e > 10)
            value = value * powersOfTenSmall[e % 8] * powersOfTenBig[e / 8];
        else if (e <= -1 && e >= -10)
            value /= powersOfTenSmall[-e];
        else if (e < -10)
            value /= powersOfTenSmall[-e % 8] * powersOfTenBig[-e / 8];
        return Report(minus ? -value : value, true, p, ok, after);
    };
    return Public<float>(text, end, ok, after, convert);
}

// Returns the start of the next value, or nullptr when the text ends or the separator is missing:
// with ',' the text " , 7" leads to the '7', while " 7" gives nullptr.
const char* FpXmlString::SkipWhitespacesAndSeparator(const char* text, char separator) {
    while (IsBlank(*text)) ++text;
    if (*text == '\0') return nullptr;
    // For '\0' or a blank as separator, the blanks skipped above are separation enough.
    if (separator != '\0' && !IsBlank(separator)) {
        if (*text != separator) return nullptr;
        ++text;
    }
    while (IsBlank(*text)) ++text;
    return text;
}

// Uses the public converters, so blanks before each value are skipped and the range of the element
// type is checked for every value.
#define FPXML_ARRAY(T, Convert)                                                         \
    int FpXmlString::AsciiToArray(T* values, const char* text, int count, char sep) {   \
        return ToArray(values, text, count, sep,                                        \
                       [](const char* p, const char* e, bool* ok, const char** after) { \
                           return Convert(p, e, ok, after);                             \
                       });                                                              \
    }
// The type of `values` selects the overload, which is how SingleValue finds its converter; a new
// getter type needs a line here as well.
FPXML_ARRAY(unsigned long long, AsciiToU64)
FPXML_ARRAY(long long, AsciiToS64)
FPXML_ARRAY(unsigned int, AsciiToU32)
FPXML_ARRAY(int, AsciiToS32)
FPXML_ARRAY(unsigned short, AsciiToU16)
FPXML_ARRAY(short, AsciiToS16)
FPXML_ARRAY(unsigned char, AsciiToU8)
FPXML_ARRAY(signed char, AsciiToS8)
FPXML_ARRAY(float, AsciiToFloat)
FPXML_ARRAY(bool, AsciiToBool)
#undef FPXML_ARRAY
