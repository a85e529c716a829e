// Fuzz target of the host's UTF-8 and UTF-16 conversion: any bytes as UTF-8 text and as UTF-16
// units, each measured, converted into exactly the room measured and into too little, and a
// text that converts converts back to itself.
#include <kiv/ces.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void FromUtf8(const std::vector<uint8_t>& text) {
    KivCesUcsContext context;
    kivCesUcsContextInit(&context);
    const uint32_t size = uint32_t(text.size());
    KivUInt32 used = 0, length = 0;
    if (kivCesUtf8StrGetUtf16Len(&context, text.data(), size, &used, &length) != 0) return;
    if (used > size) __builtin_trap();
    std::vector<char16_t> wide(length + 1);
    KivUInt32 written = 0;
    if (kivCesUtf8StrToUtf16Str(&context, text.data(), size, &used, wide.data(), length + 1,
                                &written) != 0 ||
        written != length || wide[length] != 0) {
        __builtin_trap();
    }
    if (length > 0) {
        std::vector<char16_t> short_of(length);
        if (kivCesUtf8StrToUtf16Str(&context, text.data(), size, &used, short_of.data(), length,
                                    &written) != KIV_CES_ERROR_NO_ROOM) {
            __builtin_trap();
        }
    }
    // Back to UTF-8: the bytes up to the first zero, unchanged.
    KivUInt32 back_length = 0;
    if (kivCesUtf16StrGetUtf8Len(&context, wide.data(), length, &used, &back_length) != 0)
        __builtin_trap();
    std::vector<uint8_t> back(back_length + 1);
    if (kivCesUtf16StrToUtf8Str(&context, wide.data(), length, &used, back.data(), back_length + 1,
                                &written) != 0) {
        __builtin_trap();
    }
    const size_t original = strnlen(reinterpret_cast<const char*>(text.data()), text.size());
    if (written != original || std::memcmp(back.data(), text.data(), original) != 0)
        __builtin_trap();
}

void FromUtf16(const uint8_t* data, size_t size) {
    if (size < 2) return;
    std::vector<char16_t> units(size / 2);
    std::memcpy(units.data(), data, units.size() * 2);
    KivCesUcsContext context;
    kivCesUcsContextInit(&context);
    const uint32_t count = uint32_t(units.size());
    KivUInt32 used = 0, length = 0;
    if (kivCesUtf16StrGetUtf8Len(&context, units.data(), count, &used, &length) != 0) return;
    std::vector<uint8_t> narrow(length + 1);
    KivUInt32 written = 0;
    if (kivCesUtf16StrToUtf8Str(&context, units.data(), count, &used, narrow.data(), length + 1,
                                &written) != 0 ||
        written != length || narrow[length] != 0) {
        __builtin_trap();
    }
    if (length > 0) {
        std::vector<uint8_t> short_of(length);
        if (kivCesUtf16StrToUtf8Str(&context, units.data(), count, &used, short_of.data(), length,
                                    &written) != KIV_CES_ERROR_NO_ROOM) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copies of exactly the bytes, so that a read past them is caught.
    FromUtf8(std::vector<uint8_t>(data, data + size));
    FromUtf16(data, size);
    return 0;
}
