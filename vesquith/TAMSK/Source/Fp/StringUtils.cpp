// StringUtils: byte-wise text edits that leave multi-byte UTF-8 untouched.
#include "Fp/StringUtils.h"

#include "Fp/FwString.h"

void StringUtils::StrLower(char* text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = char(*text - 'A' + 'a');
}

void StringUtils::CharReplace(char* text, char from, char to) {
    for (; *text; ++text)
        if (*text == from) *text = to;
}

void StringUtils::LTrim(char* dst, char const* src) {
    while (*src == ' ') ++src;
    while ((*dst++ = *src++) != '\0') {
    }
}

void StringUtils::RTrim(char* dst, char const* src) {
    unsigned kept = 0;
    for (unsigned i = 0; src[i]; ++i) {
        dst[i] = src[i];
        if (src[i] != ' ') kept = i + 1;
    }
    dst[kept] = '\0';
}

bool StringUtils::StrCopy(char* dst, char const* src, int size) {
    if (size < 1) return *src == '\0';
    return FwStrCpy(dst, src, unsigned(size));
}
