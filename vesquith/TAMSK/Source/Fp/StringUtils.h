// In-place edits of zero-terminated byte texts: lower case, byte replacement, space trimming.
#pragma once

class StringUtils {
public:
    static void StrLower(char* text);
    static void CharReplace(char* text, char from, char to);
    // dst may be src: the copy runs forward. Only the space 0x20 is trimmed.
    static void LTrim(char* dst, char const* src);
    static void RTrim(char* dst, char const* src);
    // Copies like FwStrCpy: at most size - 1 bytes, always terminated, true when all fitted;
    // for a size below 1 nothing is written and the answer is whether src is empty.
    static bool StrCopy(char* dst, char const* src, int size);
};
