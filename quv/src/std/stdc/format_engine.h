// The formatting engine behind prnt and wprnt, for 8-bit (char) and 16-bit (char16_t) text.
// It hands every produced character to a sink; the sink is a template argument so that the
// framework's own entries get it inlined, while prnt and wprnt pass any sink function.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

namespace quv::stdc::detail {

// What one conversion asks for. A fresh one is filled for each '%', so no flag carries over to the
// next.
struct Conversion {
    bool left = false;
    bool zero_fill = false;
    bool alternate = false;
    char sign = 0;  // '+' or ' ' when asked for
    bool wide64 = false;
    bool is_long = false;
    bool is_short = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: a zero integer at precision 0 prints
    // no digits.
    int precision = -1;
};

// A laid-out field: sign character, prefix, body and trailing fraction zeros.
template <typename Char>
struct Field {
    char sign = 0;
    const char* prefix = "";
    int prefix_length = 0;
    // Borrowed, often from a local array of the function that fills the field, so put() must run
    // before that function returns.
    const Char* body = nullptr;
    int body_length = 0;
    int trailing_zeros = 0;
    int precision_zeros = 0;
};

// Literal text goes straight to the sink. At a '%', convert() parses the specification,
// conversion() fetches the argument, and the type's function builds a Field that put() pads and
// emits.
template <typename Char, typename Sink>
class Engine {
public:
    explicit Engine(Sink& sink) : sink_(sink) {}

    // The format must not be null. The end marker is sent even when the format stops inside a
    // conversion, so a sink can rely on both markers. The count is not reset here, so a second run
    // on the same engine would add to it.
    int run(const Char* format, va_list args) {
        sink_(Sink::kBegin);
        va_list ap;
        // Arguments are taken from a copy, leaving the caller's list where it was. Where va_list
        // is an array type, the parameter is only a pointer and could not bind to the va_list& of
        // the helpers.
        va_copy(ap, args);
        for (const Char* p = format; *p;) {
            if (*p != '%') {
                emit(unit(*p++));
                ++count_;
                continue;
            }
            p = convert(p + 1, ap);
            if (!p) break;
        }
        va_end(ap);
        sink_(Sink::kEnd);
        return count_ < INT32_MAX ? static_cast<int>(count_) : INT32_MAX;
    }

private:
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";

    // Does not count: whoever calls it, directly or through repeat(), must add to count_.
    void emit(unsigned c) { sink_(static_cast<int>(c)); }

    void repeat(unsigned c, int64_t n) {
        for (int64_t i = 0; i < n; ++i) emit(c);
    }

    // Widths and precisions saturate instead of overflowing.
    static int read_number(const Char*& p) {
        // Once n reaches the limit, further digits are consumed but not added, so n stays well
        // inside 64 bits: 99999999999 stops growing at 9999999999 and returns INT32_MAX.
        int64_t n = 0;
        for (; *p >= '0' && *p <= '9'; ++p) n = n < INT32_MAX ? n * 10 + (*p - '0') : n;
        return n < INT32_MAX ? static_cast<int>(n) : INT32_MAX;
    }

    // Reads flags, width, precision and size up to the conversion character and carries it
    // out. Returns where the format goes on, or null at the end of the format.
    const Char* convert(const Char* p, va_list& ap) {
        Conversion c;
        // Inside the switch, continue moves on to the next character, while break falls through to
        // the break below the switch and ends the specification.
        for (;; ++p) {
            switch (*p) {
                case 0:
                    return nullptr;
                case ' ':
                    // '+' wins over ' ' in whichever order they appear.
                    if (c.sign != '+') c.sign = ' ';
                    continue;
                case '+':
                    c.sign = '+';
                    continue;
                case '-':
                    c.left = true;
                    continue;
                // Only a zero outside a number arrives here: in "%08d" it sets the fill and 8
                // starts the width, while the 0 of "%10d" is consumed by read_number().
                case '0':
                    c.zero_fill = true;
                    continue;
                case '#':
                    c.alternate = true;
                    continue;
                case '*': {
                    int w = va_arg(ap, int);
                    if (w < 0) {
                        c.left = true;
                        // INT32_MIN has no positive counterpart in an int, so negating it would
                        // overflow.
                        w = w == INT32_MIN ? INT32_MAX : -w;
                    }
                    c.width = w;
                    continue;
                }
                case '.':
                    if (p[1] == '*') {
                        ++p;
                        int precision = va_arg(ap, int);
                        // A negative precision argument counts as none given.
                        c.precision = precision < 0 ? -1 : precision;
                    } else {
                        ++p;
                        c.precision = read_number(p);
                        // read_number() stops after the last digit and the loop advances again, so
                        // step back one or the next character would be skipped. A '.' without
                        // digits gives precision 0.
                        --p;
                    }
                    continue;
                case 'l':
                    // The second l of "ll" finds is_long already set and selects 64 bits.
                    if (c.is_long) c.wide64 = true;
                    c.is_long = true;
                    continue;
                case 'L':
                    c.wide64 = true;
                    continue;
                case 'h':
                    c.is_short = true;
                    continue;
                default:
                    if (*p >= '1' && *p <= '9') {
                        c.width = read_number(p);
                        --p;
                        continue;
                    }
                    break;
            }
            break;
        }
        conversion(unit(*p), c, ap);
        return p + 1;
    }

    void conversion(unsigned kind, Conversion& c, va_list& ap) {
        switch (kind) {
            case 'd':
            case 'i':
                return integer(signed_argument(c, ap), true, 10, kLower, c);
            // A negative value travels as its 64-bit two's complement pattern; integer() casts it
            // back to find the sign.
            case 'D':
                c.is_long = true;
                return integer(signed_argument(c, ap), true, 10, kLower, c);
            case 'u':
                return integer(unsigned_argument(c, ap), false, 10, kLower, c);
            case 'U':
                c.is_long = true;
                return integer(unsigned_argument(c, ap), false, 10, kLower, c);
            case 'o':
                return integer(unsigned_argument(c, ap), false, 8, kLower, c);
            case 'O':
                c.is_long = true;
                return integer(unsigned_argument(c, ap), false, 8, kLower, c);
            case 'x':
                return integer(unsigned_argument(c, ap), false, 16, kLower, c);
            case 'X':
                return integer(unsigned_argument(c, ap), false, 16, kUpper, c);
            case 'p':
                // Pointers never get a 0x prefix, even with '#'.
                c.alternate = false;
                return integer(reinterpret_cast<uintptr_t>(va_arg(ap, void*)), false, 16, kLower,
                               c);
            case 'c':
                return character(va_arg(ap, int), c);
            case 's':
                return string(va_arg(ap, const Char*), c);
            case 'e':
            case 'f':
            case 'g':
                // The type read must match the one passed, or later arguments would be misread. A
                // single l still reads a double.
                return fixed_point(c.wide64 ? static_cast<float>(va_arg(ap, long double))
                                            : static_cast<float>(va_arg(ap, double)),
                                   c);
            case 'n':
                if (c.is_short)
                    *va_arg(ap, short*) = static_cast<short>(count_);
                else
                    *va_arg(ap, int*) = static_cast<int>(count_);
                return;
            // "%%" ends up here, as does any unknown conversion character: it prints itself and
            // takes no argument.
            default:
                emit(kind);
                ++count_;
                return;
        }
    }

    // wide64 is tested first because "ll" sets both flags. A short is passed as an int, so it is
    // narrowed after reading: 65535 under "%hd" becomes -1.
    static int64_t signed_argument(const Conversion& c, va_list& ap) {
        if (c.wide64) return va_arg(ap, long long);
        if (c.is_long) return va_arg(ap, long);
        int v = va_arg(ap, int);
        return c.is_short ? static_cast<short>(v) : v;
    }

    static uint64_t unsigned_argument(const Conversion& c, va_list& ap) {
        if (c.wide64) return va_arg(ap, unsigned long long);
        if (c.is_long) return va_arg(ap, unsigned long);
        unsigned v = va_arg(ap, unsigned);
        return c.is_short ? static_cast<unsigned short>(v) : v;
    }

    void integer(uint64_t value, bool is_signed, unsigned base, const char* table,
                 const Conversion& c) {
        Field<Char> f;
        bool nonzero = value != 0;
        if (is_signed) {
            if (static_cast<int64_t>(value) < 0) {
                f.sign = '-';
                // Unsigned negation also works for the most negative 64-bit value, whose magnitude
                // does not fit in int64_t.
                value = 0 - value;
            } else {
                f.sign = c.sign;
            }
        }
        // Digits are written from the end backwards. The longest case, 64 bits in octal, needs 22
        // digits plus the alternate form's leading zero.
        Char digits[32];
        Char* end = digits + sizeof digits / sizeof digits[0];
        Char* start = end;
        if (value != 0 || c.precision != 0) {
            do {
                *--start = table[value % base];
                value /= base;
            } while (value);
        }
        // With '#', octal gets a leading 0 unless one is there; the empty test covers zero at
        // precision 0.
        if (c.alternate && base == 8 && (start == end || *start != '0')) *--start = '0';
        // The digit loop has reduced value to 0 by now, hence the flag saved earlier.
        if (c.alternate && base == 16 && nonzero) {
            f.prefix = table == kUpper ? "0X" : "0x";
            f.prefix_length = 2;
        }
        f.body = start;
        f.body_length = static_cast<int>(end - start);
        int length = (f.sign ? 1 : 0) + f.prefix_length + f.body_length;
        if (c.precision > length) f.precision_zeros = c.precision - length;
        Conversion layout = c;
        // An explicit precision turns zero fill off: 5 under "%08.3d" gives five spaces and 005.
        if (c.precision >= 0) layout.zero_fill = false;
        put(f, layout);
    }

    void character(int value, const Conversion& c) {
        Char ch = static_cast<Char>(sizeof(Char) == 1 ? static_cast<unsigned char>(value)
                                                      : static_cast<char16_t>(value));
        Field<Char> f;
        f.body = &ch;
        // The length is fixed, so a zero character is emitted and counted too.
        f.body_length = 1;
        put(f, c);
    }

    void string(const Char* s, const Conversion& c) {
        static constexpr Char kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
        // The replacement text obeys the precision as well: "%.3s" with null prints "(nu".
        if (!s) s = kNull;
        int n = 0;
        // The precision bounds the read: the text need not be terminated within it.
        while ((c.precision < 0 || n < c.precision) && s[n]) ++n;
        Field<Char> f;
        f.body = s;
        f.body_length = n;
        put(f, c);
    }

    // Fixed-point form in single precision; the last digit is cut, not rounded.
    void fixed_point(float v, const Conversion& c) {
        constexpr float kTwo31 = 2147483648.0f;
        constexpr int kComputedDigits = 12;
        Field<Char> f;
        if (v < 0.0f) {
            f.sign = '-';
            v = -v;
        } else {
            f.sign = c.sign;
        }
        uint32_t whole = 0;
        float fraction = 0.0f;
        // Larger values, infinity included, print as 2147483647 with a zero fraction. NaN fails
        // both comparisons and prints as 0.
        if (v > kTwo31) {
            whole = 2147483647u;
        } else if (v == v) {
            whole = static_cast<uint32_t>(v);
            fraction = v - static_cast<float>(whole);
        }
        int precision = c.precision < 0 ? 6 : c.precision;
        // Sixteen places before the split hold the at most ten whole digits; the 32 after it hold
        // the point and up to 12 decimals.
        Char text[48];
        Char* end = text + 16;
        Char* start = end;
        do {
            *--start = kLower[whole % 10];
            whole /= 10;
        } while (whole);
        if (precision > 0 || c.alternate) *end++ = '.';
        int computed = precision < kComputedDigits ? precision : kComputedDigits;
        // The fraction is scaled up without removing digits already printed; the remainder by 10
        // picks the new one. 0.75 becomes 7.5, then 75, giving 7 and 5. Past 2^31 zeros are
        // printed, which keeps the conversion to uint32_t in range.
        for (int i = 0; i < computed; ++i) {
            fraction *= 10.0f;
            *end++ = fraction > kTwo31 ? '0' : kLower[static_cast<uint32_t>(fraction) % 10];
        }
        f.body = start;
        f.body_length = static_cast<int>(end - start);
        // Decimals beyond the computed 12 are emitted by put() as zeros, so a large precision
        // cannot overrun the text array.
        f.trailing_zeros = precision - computed;
        put(f, c);
    }

    void put(const Field<Char>& f, const Conversion& c) {
        // Summed in 64 bits, since a precision alone can reach INT32_MAX.
        int64_t content = (f.sign ? 1 : 0) + f.prefix_length + f.body_length +
                          int64_t{f.trailing_zeros} + f.precision_zeros;
        int64_t gap = c.width > content ? c.width - content : 0;
        if (!c.left && !c.zero_fill) repeat(' ', gap);
        if (f.sign) emit(static_cast<unsigned char>(f.sign));
        for (int i = 0; i < f.prefix_length; ++i) emit(static_cast<unsigned char>(f.prefix[i]));
        // Zero fill goes after the sign and prefix, so -42 under "%06d" gives -00042. Left
        // alignment overrides it.
        if (c.zero_fill && !c.left) repeat('0', gap);
        repeat('0', f.precision_zeros);
        for (int i = 0; i < f.body_length; ++i) emit(unit(f.body[i]));
        repeat('0', f.trailing_zeros);
        if (c.left) repeat(' ', gap);
        count_ += content + gap;
    }

    // Converts without sign extension: a char holding 0xE9 reaches the sink as 233, not as a
    // negative number.
    static unsigned unit(Char ch) {
        if constexpr (sizeof(Char) == 1)
            return static_cast<unsigned char>(ch);
        else
            return static_cast<char16_t>(ch);
    }

    Sink& sink_;
    int64_t count_ = 0;
};

}  // namespace quv::stdc::detail
