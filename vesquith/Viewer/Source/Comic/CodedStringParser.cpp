// CodedStringParser: launch texts into outer archive, binary name and page, anim and frame.
#include "Comic/CodedStringParser.h"

#include <cstring>

namespace {

// The range from tab to carriage return is the five control characters 9 to 13. Plain comparisons
// keep the result free of the locale and of negative char values.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

void CodedStringParser::LaunchParams::Clear() {
    outerArchive = nullptr;
    innerArchive = nullptr;
    page = 0;
    // -1 lets a text that names no animation be told from one that asks for number 0.
    anim = -1;
    frame = -1;
}

CodedStringParser::CodedStringParser() {
    m_params.Clear();
}

// strncmp stops at the terminator, so a text shorter than the prefix is not overrun. On failure
// the position stays as it was.
bool CodedStringParser::IsValidType(char const* text, int& position) {
    char const* at = text + position;
    if (std::strncmp(at, "comic:", 6) != 0 && std::strncmp(at, "manga:", 6) != 0) return false;
    position += 6;
    return true;
}

bool CodedStringParser::ExtractOuterArc(char* text, int& position, char const*& name) {
    char* slash = std::strchr(text + position, '/');
    if (!slash) return false;
    *slash = '\0';
    // The name points into the text buffer and lives as long as that does. With "comic:abc/def"
    // and position 6, the name is "abc" and the position becomes 10, at "def".
    name = text + position;
    position = int(slash - text) + 1;
    return true;
}

bool CodedStringParser::ExtractInnerArc(char* text, int& position, char const*& name) {
    return ExtractBinaryName(text, position, name);
}

bool CodedStringParser::ExtractBinaryName(char* text, int& position, char const*& name) {
    // Cuts in place and leaves the position alone, so the caller has to find the parameters from
    // the shortened length.
    if (char* question = std::strchr(text + position, '?')) *question = '\0';
    name = text + position;
    return true;
}

char const* CodedStringParser::FindParam(char const* text) {
    char const* question = std::strchr(text, '?');
    return question ? question + 1 : nullptr;
}

uint32_t CodedStringParser::ReadNumber(char const* begin, char const* end) {
    char const* at = begin;
    while (at < end && IsBlank(*at)) ++at;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    uint64_t value = 0;
    bool saturated = false;
    for (; at < end && *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + uint64_t(*at - '0');
        // Capping at every digit keeps the 64-bit value from overflowing on long digit runs, while
        // the loop still consumes the rest.
        if (value > UINT32_MAX) saturated = true, value = UINT32_MAX;
    }
    if (saturated) return UINT32_MAX;
    // "-5" gives 0xFFFFFFFB, which ProcessParam turns back into -5 for anim and frame. A saturated
    // number ignores its sign.
    return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

char const* CodedStringParser::ProcessParam(char const* param) {
    char const* next = FindParam(param);
    // The last value ends at a "#" fragment mark; the others run to their "?".
    char const* end = next ? next - 1 : param + std::strcspn(param, "#");
    // The search stops at this parameter's end; otherwise "page?anim=2" would take the "=" of anim
    // for page.
    char const* equals = static_cast<char const*>(std::memchr(param, '=', size_t(end - param)));
    if (!equals) return next;  // no key: skipped
    // Comparing the length as well makes the match exact: "pages=3" is ignored. A repeated key
    // overwrites the earlier value.
    size_t keyLength = size_t(equals - param);
    uint32_t value = ReadNumber(equals + 1, end);
    if (keyLength == 4 && std::memcmp(param, "page", 4) == 0) {
        m_params.page = value;
    } else if (keyLength == 4 && std::memcmp(param, "anim", 4) == 0) {
        m_params.anim = int32_t(value);
    } else if (keyLength == 5 && std::memcmp(param, "frame", 5) == 0) {
        m_params.frame = int32_t(value);
    }
    return next;
}

bool CodedStringParser::ParseLaunchData(char const* launchData, LaunchParams*& out) {
    out = nullptr;
    // Copies at most 79 characters, so a longer text is cut without an error. Null is read as an
    // empty text, which then fails the type check.
    std::strncpy(m_text, launchData ? launchData : "", kTextSize - 1);
    m_text[kTextSize - 1] = '\0';
    m_params.Clear();
    int position = 0;
    if (!IsValidType(m_text, position)) return false;
    if (!ExtractOuterArc(m_text, position, m_params.outerArchive)) return false;
    // Measured before the cut. For "comic:a/b?page=3" this is 8 and the name length afterwards is
    // 1, so the parameters start two characters behind the name's start.
    size_t length = std::strlen(m_text + position);
    ExtractBinaryName(m_text, position, m_params.binaryName);
    size_t nameLength = std::strlen(m_params.binaryName);
    // A shorter name was cut at a "?": the parameters follow it.
    if (nameLength < length) {
        for (char const* param = m_params.binaryName + nameLength + 1; param;)
            param = ProcessParam(param);
    }
    out = &m_params;
    return true;
}
