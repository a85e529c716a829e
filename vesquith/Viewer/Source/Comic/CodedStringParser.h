// CodedStringParser: splits a comic's launch text ("comic:" or "manga:", outer archive, "/",
// binary name, "?"-separated page, anim and frame) into its parts.
#pragma once

#include <cstdint>

class CodedStringParser {
public:
    static constexpr unsigned kTextSize = 80;

    struct LaunchParams {
        char const* outerArchive = nullptr;
        char const* innerArchive = nullptr;  // reserved: no parse fills it
        char const* binaryName = nullptr;
        uint32_t page = 0;
        int32_t anim = -1;
        int32_t frame = -1;

        void Clear();
    };

    CodedStringParser();

    // On success out points at this parser's params (valid while it lives and until the next
    // parse); on failure out is null.
    bool ParseLaunchData(char const* launchData, LaunchParams*& out);

    // True when the text at position starts with "comic:" or "manga:"; position then moves past.
    static bool IsValidType(char const* text, int& position);
    // The name up to the next "/" (which becomes a terminator); false when there is none.
    static bool ExtractOuterArc(char* text, int& position, char const*& name);
    // The name up to the next "?" (which becomes a terminator) or the end; always true.
    static bool ExtractInnerArc(char* text, int& position, char const*& name);
    static bool ExtractBinaryName(char* text, int& position, char const*& name);
    // The address just behind the first "?" of the text, or null.
    static char const* FindParam(char const* text);
    // Reads one "key=value" parameter; returns the next parameter or null after the last.
    char const* ProcessParam(char const* param);

    // The launch texts' number rule: leading blanks and a sign, base-10 digits up to the first
    // other character (no digits: 0), values beyond 32 bits saturated, "-n" as -n in 32 bits.
    static uint32_t ReadNumber(char const* begin, char const* end);

private:
    LaunchParams m_params;
    char m_text[kTextSize] = {};
};
