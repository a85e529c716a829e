// Conversions of XML value text to numbers and booleans, singly and as separated arrays.
#pragma once

// Declares the numeric and boolean readers for value text as static functions, so no object is
// needed and the class keeps no per-instance state. The single-value converters work on a text
// range and can report success and the position behind the value; the array forms write into
// storage the caller owns. The Internal forms take the same four arguments without defaults, so a
// caller has to pass each one, null or not.
class FpXmlString {
public:
    // Each takes the text, an optional end (null: the terminator ends it) and optional outputs:
    // success, and the position after the value (the text passed in on failure).
    static unsigned long long AsciiToU64(const char* text, const char* end = nullptr,
                                         bool* ok = nullptr, const char** after = nullptr);
    // The optional arguments are positional: to receive ok for a terminated text, write
    // AsciiToS64(text, nullptr, &ok).
    static long long AsciiToS64(const char* text, const char* end = nullptr, bool* ok = nullptr,
                                const char** after = nullptr);
    static unsigned int AsciiToU32(const char* text, const char* end = nullptr, bool* ok = nullptr,
                                   const char** after = nullptr);
    // 0 is a valid value too, so a caller that must tell it from a failure asks for ok.
    static int AsciiToS32(const char* text, const char* end = nullptr, bool* ok = nullptr,
                          const char** after = nullptr);
    static unsigned short AsciiToU16(const char* text, const char* end = nullptr,
                                     bool* ok = nullptr, const char** after = nullptr);
    static short AsciiToS16(const char* text, const char* end = nullptr, bool* ok = nullptr,
                            const char** after = nullptr);
    static unsigned char AsciiToU8(const char* text, const char* end = nullptr, bool* ok = nullptr,
                                   const char** after = nullptr);
    static signed char AsciiToS8(const char* text, const char* end = nullptr, bool* ok = nullptr,
                                 const char** after = nullptr);
    // After a failure the position is the start again, so a loop that advances by it must stop on
    // a false ok or it stays in place.
    static float AsciiToFloat(const char* text, const char* end = nullptr, bool* ok = nullptr,
                              const char** after = nullptr);
    static bool AsciiToBool(const char* text, const char* end = nullptr, bool* ok = nullptr,
                            const char** after = nullptr);

    // Steps without blank skipping.
    static unsigned long long AsciiToU64Internal(const char* text, const char* end, bool* ok,
                                                 const char** after);
    static long long AsciiToS64Internal(const char* text, const char* end, bool* ok,
                                        const char** after);
    static unsigned int AsciiToU32Internal(const char* text, const char* end, bool* ok,
                                           const char** after);
    static int AsciiToS32Internal(const char* text, const char* end, bool* ok, const char** after);
    static const char* ParseBasePrefix(int* base, const char* text, const char* end);
    // There is no end argument, so the text has to be terminated.
    static const char* SkipWhitespacesAndSeparator(const char* text, char separator);

    // The number of values converted; a failed value still stores 0 (false) in its slot.
    static int AsciiToArray(unsigned long long* values, const char* text, int count, char sep);
    // The element type follows from the pointer passed; a plain char* matches no overload, since
    // char is distinct from signed char and unsigned char. values needs room for count elements.
    static int AsciiToArray(long long* values, const char* text, int count, char sep);
    static int AsciiToArray(unsigned int* values, const char* text, int count, char sep);
    static int AsciiToArray(int* values, const char* text, int count, char sep);
    static int AsciiToArray(unsigned short* values, const char* text, int count, char sep);
    static int AsciiToArray(short* values, const char* text, int count, char sep);
    static int AsciiToArray(unsigned char* values, const char* text, int count, char sep);
    static int AsciiToArray(signed char* values, const char* text, int count, char sep);
    static int AsciiToArray(float* values, const char* text, int count, char sep);
    static int AsciiToArray(bool* values, const char* text, int count, char sep);

    // Declared without values: a static const float array gets its initialiser at its definition.
    static const float powersOfTenSmall[11];
    static const float powersOfTenBig[5];
};
