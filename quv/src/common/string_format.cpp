#include "common/string_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "std/stdc/kiv_quv_math.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::common {

quv::string FormatString(const char* format, ...) {
    char buffer[256] = {};
    va_list args;
    va_start(args, format);
    kiv_quv_vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

quv::string FormatBytesize(unsigned int bytesize, int) {
    int count = static_cast<int>(bytesize);  // counts print with %d, as the system does
    if ((bytesize & 0xFFFFF) == 0) return FormatString("%dM", static_cast<int>(bytesize >> 20));
    if ((bytesize & 0x3FF) == 0) return FormatString("%dK", static_cast<int>(bytesize >> 10));
    if (bytesize > 1048576)
        return FormatString("%.2fM (%d bytes)", static_cast<float>(bytesize) / 1048576.0f, count);
    if (bytesize > 1024)
        return FormatString("%.2fK (%d bytes)", static_cast<float>(bytesize) / 1024.0f, count);
    return FormatString("%d bytes", count);
}

quv::string ToString(float value, bool c_style, bool sane_fraction, bool quv_print_workaround) {
    if (quv_print_workaround) {
        if (value == 0.0f) {
            quv::string zero = std::signbit(value) ? "-0" : "0";
            return c_style ? zero + ".f" : zero;
        }
        if (std::isinf(value)) return value > 0 ? "+INF" : "-INF";
        if (std::isnan(value)) return "NaN";
    }
    char buffer[64] = {};
    kiv_quv_snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    quv::string text = buffer;
    if (sane_fraction && text.size() >= 2 && text.find('e') == quv::string::npos) {
        size_t dot = text.rfind('.');
        if (dot != quv::string::npos) {
            while (text.size() > dot + 1 && text.back() == '0') text.pop_back();
            if (text.size() == dot + 1 && dot != 0) text.pop_back();
        }
    }
    if (c_style) {
        size_t dot = text.find('.');
        if (dot == quv::string::npos) {
            if (text.size() < 62) text += ".f";
        } else if (dot + 1 < text.size() && text.size() < 63) {
            text += 'f';
        }
    }
    return text;
}

quv::string StripFilename(const quv::string& path, const quv::string& opt) {
    if (path.empty() || opt.empty()) return path;
    size_t separator = path.find_last_of("/\\");
    quv::string directory, separator_text, file = path;
    if (separator != quv::string::npos) {
        directory = path.substr(0, separator);
        separator_text = path.substr(separator, 1);
        file = path.substr(separator + 1);
    }
    size_t dot = file.rfind('.');
    quv::string base = file, extension;
    if (dot != quv::string::npos) {
        base = file.substr(0, dot);
        extension = file.substr(dot + 1);
    }
    quv::string dotted_extension = extension.empty() ? "" : "." + extension;
    if (opt == "PFE") return directory + separator_text + base + dotted_extension;
    if (opt == "PF") return base.empty() ? directory : directory + separator_text + base;
    if (opt == "FE") return base + dotted_extension;
    if (opt == "P") return directory;
    if (opt == "F") return base;
    if (opt == "E") return extension;
    return path;
}

bool Rmatch(const quv::string& path, const quv::string& str) {
    if (path.empty()) return false;
    if (str.empty()) return true;
    return str.size() <= path.size() &&
           path.compare(path.size() - str.size(), str.size(), str) == 0;
}

quv::string Subst(const quv::string& text, const quv::string& from, const quv::string& to,
                  unsigned int pos) {
    quv::string result = text;
    // An empty search text would match everywhere and never advance.
    if (from.empty()) return result;
    size_t at = pos;
    while (at < result.size()) {
        at = result.find(from, at);
        if (at == quv::string::npos) break;
        result.replace(at, from.size(), to);
        at += to.size();
    }
    return result;
}

template <>
int FromString<int>(const char* buf, unsigned int size) {
    if (size == 0) return 0;
    unsigned int first = 0;
    uint32_t sign = 1;
    if (buf[0] == '-' || buf[0] == '+') {
        if (buf[0] == '-') sign = static_cast<uint32_t>(-1);
        first = 1;
    }
    // Every character takes a decimal place; a non-digit counts as the digit 0.
    uint32_t sum = 0, place = 1;
    for (unsigned int i = size; i > first; --i) {
        char c = buf[i - 1];
        if (c >= '0' && c <= '9') sum += static_cast<uint32_t>(c - '0') * place;
        place *= 10;
    }
    return static_cast<int>(sign * sum);
}

namespace {

constexpr float kPowersOfTen[] = {1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr float kNegativePowersOfTen[] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f,
                                          1e-6f, 1e-7f, 1e-8f, 1e-9f, 1e-10f};

// 10 to the power n (n >= 1) or its reciprocal, from the tables up to 10.
float power_of_ten(int n, bool negative) {
    if (n <= 10) return negative ? kNegativePowersOfTen[n - 1] : kPowersOfTen[n - 1];
    return kiv_quv_powf(10.0f, negative ? -static_cast<float>(n) : static_cast<float>(n));
}

}  // namespace

template <>
float FromString<float>(const char* buf, unsigned int size) {
    if (size == 0 || !buf || buf[0] == '\0') return 0.0f;
    enum class Mode { Integer, Fraction, Exponent } mode = Mode::Integer;
    float value = 0.0f, fraction = 0.0f;
    bool negative = false, negative_exponent = false;
    int fraction_digits = 0, exponent = 0;
    for (unsigned int i = 0; i < size; ++i) {
        char c = buf[i];
        bool digit = c >= '0' && c <= '9';
        int d = c - '0';
        switch (mode) {
            case Mode::Integer:
                if (c == '+')
                    negative = false;
                else if (c == '-')
                    negative = true;
                else if (c == '.')
                    mode = Mode::Fraction;
                else if (c == 'E' || c == 'e')
                    mode = Mode::Exponent;
                else if (digit)
                    value = value * 10.0f + static_cast<float>(d);
                break;
            case Mode::Fraction:
                if (c == 'E' || c == 'e')
                    mode = Mode::Exponent;
                else if (digit)
                    fraction += static_cast<float>(d) * power_of_ten(++fraction_digits, true);
                break;
            case Mode::Exponent:
                if (c == '-')
                    negative_exponent = true;
                else if (c == '+')
                    negative_exponent = false;
                else if (digit && exponent < 100000)
                    exponent = exponent * 10 + d;
                break;
        }
    }
    float result = value + fraction;
    if (negative) result = -result;
    if (exponent != 0) result *= power_of_ten(exponent, negative_exponent);
    return result;
}

}  // namespace quv::common
