#include "common/utf_conversion.h"

#include <kiv/ces.h>

namespace quv::common {

namespace {

// Sizes the destination from the length query, then converts into its own storage.
template <typename SourceUnit, typename DestinationString, typename GetLength, typename Convert>
int convert_whole_text(SourceUnit const* source, DestinationString* out, GetLength get_length,
                       Convert convert) {
    KivCesUcsContext context;
    kivCesUcsContextInit(&context);
    if (!source || !out) return -1;
    KivUInt32 used = 0, length = 0;
    if (get_length(&context, source, 0, &used, &length) != 0) length = 0;
    out->resize(length);
    if (length == 0) return 0;
    KivUInt32 written = 0;
    // The string's storage always holds one unit beyond its length for the terminator.
    if (convert(&context, source, 0, &used, out->data(), length + 1, &written) != 0) return 0;
    return static_cast<int>(written);
}

}  // namespace

int Utf8ToUtf16(char const* utf8, quv::wstring* out) {
    return convert_whole_text(reinterpret_cast<uint8_t const*>(utf8), out, kivCesUtf8StrGetUtf16Len,
                              kivCesUtf8StrToUtf16Str);
}

int Utf8ToUtf16(quv::string const& utf8, quv::wstring* out) {
    return Utf8ToUtf16(utf8.c_str(), out);
}

int Utf16ToUtf8(char16_t const* utf16, quv::string* out) {
    return convert_whole_text(
        utf16, out, kivCesUtf16StrGetUtf8Len,
        [](KivCesUcsContext* context, char16_t const* source, KivUInt32 length, KivUInt32* used,
           char* destination, KivUInt32 capacity, KivUInt32* written) {
            return kivCesUtf16StrToUtf8Str(context, source, length, used,
                                           reinterpret_cast<uint8_t*>(destination), capacity,
                                           written);
        });
}

int Utf16ToUtf8(quv::wstring const& utf16, quv::string* out) {
    return Utf16ToUtf8(utf16.c_str(), out);
}

}  // namespace quv::common
