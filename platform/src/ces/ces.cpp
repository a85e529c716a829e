// UTF-8 and UTF-16 conversion. UTF-8 input is checked whole first; well-formed text then takes
// the fast conversion, and malformed text the checked one, which finds where it goes wrong.
#include <kiv/ces.h>

#include <cstring>
#include <string>

#include "ces/utf8_scan.h"
#include "ces/utf8_transcode.h"
#include "ces/utf_codec.h"

namespace {

using kiv::ces::decode_utf16;
using kiv::ces::decode_utf8;

// The number of source units to convert: the given length cut at the first zero unit.
uint32_t source_extent(const uint8_t* source, uint32_t length) {
    const char* text = reinterpret_cast<const char*>(source);
    // A length of 0 stands for a zero-terminated string, not an empty one, so the terminator must
    // exist. With a length given, no byte beyond it is read.
    if (length == 0) return static_cast<uint32_t>(std::strlen(text));
    const void* end = std::memchr(text, 0, length);
    return end ? static_cast<uint32_t>(static_cast<const char*>(end) - text) : length;
}

// The same rule for UTF-16, with lengths in units instead of bytes.
uint32_t source_extent(const char16_t* source, uint32_t length) {
    using traits = std::char_traits<char16_t>;
    if (length == 0) return static_cast<uint32_t>(traits::length(source));
    const char16_t* end = traits::find(source, length, u'\0');
    return end ? static_cast<uint32_t>(end - source) : length;
}

// On failure `result` holds the error, and the two counts cover just the whole sequences converted
// before it, so source_used is where the offending sequence starts.
struct Outcome {
    int result;
    uint32_t source_used;
    uint32_t produced;
};

// Converts UTF-8 to UTF-16 with every sequence checked, or only counts the units when Write is
// false. `room` excludes the terminator. Starts at `at` with `produced` units already written.
template <bool Write>
Outcome utf8_to_utf16(const uint8_t* source, uint32_t length, char16_t* destination, uint32_t room,
                      uint32_t at = 0, uint32_t produced = 0) {
    // With Write false, destination and room are not used, so the caller may pass null and 0.
    while (at < length) {
        auto decoded = decode_utf8(source + at, length - at);
        if (decoded.units == 0) return {KIV_CES_ERROR_ILLEGAL_SEQUENCE, at, produced};
        const uint32_t units = kiv::ces::utf16_units(decoded.code_point);
        if (Write) {
            // `produced` does not exceed `room`, so the subtraction cannot wrap. A surrogate pair
            // is written whole or not at all: with one unit left, a code point above U+FFFF stops
            // here.
            if (room - produced < units) return {KIV_CES_ERROR_NO_ROOM, at, produced};
            kiv::ces::encode_utf16(decoded.code_point, destination + produced);
        }
        at += decoded.units;
        produced += units;
    }
    return {0, at, produced};
}

// Converts UTF-16 to UTF-8; with a null destination only counts. `room` excludes the
// terminator.
Outcome utf16_to_utf8(const char16_t* source, uint32_t length, uint8_t* destination,
                      uint32_t room) {
    uint32_t at = 0, produced = 0;
    const bool counting = destination == nullptr;
    while (at < length) {
        // ASCII is one unit in and one byte out, so it skips the decoder.
        if (source[at] < 0x80) {
            if (!counting) {
                if (room == produced) return {KIV_CES_ERROR_NO_ROOM, at, produced};
                destination[produced] = static_cast<uint8_t>(source[at]);
            }
            ++at;
            ++produced;
            continue;
        }
        auto decoded = decode_utf16(source + at, length - at);
        // An unpaired surrogate, including a high one cut off by the end of the text, stops the
        // conversion here.
        if (decoded.units == 0) return {KIV_CES_ERROR_ILLEGAL_SEQUENCE, at, produced};
        uint32_t bytes = kiv::ces::utf8_bytes(decoded.code_point);
        if (!counting) {
            if (room - produced < bytes) return {KIV_CES_ERROR_NO_ROOM, at, produced};
            kiv::ces::encode_utf8(decoded.code_point, destination + produced);
        }
        at += decoded.units;
        produced += bytes;
    }
    return {0, at, produced};
}

// Stores the outcome of a call and terminates the destination.
template <typename Unit>
int finish(const Outcome& outcome, KivUInt32* source_used, KivUInt32* count, Unit* destination) {
    // Both counts are optional. Writers pass a room of capacity - 1, so the terminator fits at
    // index `produced` even when the room is full. It is written after errors too, leaving the
    // converted part as a valid string.
    if (source_used) *source_used = outcome.source_used;
    if (count) *count = outcome.produced;
    if (destination) destination[outcome.produced] = Unit(0);
    return outcome.result;
}

}  // namespace

extern "C" {

int kivCesUcsContextInit(KivCesUcsContext* context) {
    if (!context) return KIV_CES_ERROR_INVALID_POINTER;
    // The conversions below require a context but read nothing from it and keep no state between
    // calls.
    std::memset(context, 0, sizeof *context);
    return 0;
}

int kivCesUtf8StrGetUtf16Len(KivCesUcsContext* context, const uint8_t* source,
                             KivUInt32 sourceLength, KivUInt32* sourceUsed,
                             KivUInt32* utf16Length) {
    if (!context || !source || !utf16Length) return KIV_CES_ERROR_INVALID_POINTER;
    uint32_t length = source_extent(source, sourceLength);
    uint32_t units = 0;
    // A clean scan already has the unit count. Otherwise the checked pass runs again from the
    // start to find the position of the bad sequence and the units before it.
    Outcome outcome = kiv::ces::scan_utf8(source, length, &units)
                          ? Outcome{0, length, units}
                          : utf8_to_utf16<false>(source, length, nullptr, 0);
    return finish<char16_t>(outcome, sourceUsed, utf16Length, nullptr);
}

int kivCesUtf8StrToUtf16Str(KivCesUcsContext* context, const uint8_t* source,
                            KivUInt32 sourceLength, KivUInt32* sourceUsed, char16_t* destination,
                            KivUInt32 destinationCapacity, KivUInt32* written) {
    if (!context || !source || !destination) return KIV_CES_ERROR_INVALID_POINTER;
    // Without room for even the terminator nothing is written. This test also keeps the `- 1`
    // below from wrapping to a huge room.
    if (destinationCapacity == 0) return KIV_CES_ERROR_NO_ROOM;
    uint32_t length = source_extent(source, sourceLength);
    uint32_t room = destinationCapacity - 1, units = 0;
    // Stays at zero for malformed text, so the checked conversion then starts from the first byte.
    kiv::ces::TranscodeProgress fast = {0, 0};
    if (kiv::ces::scan_utf8(source, length, &units))
        fast = kiv::ces::transcode_valid_utf8(source, length, destination, room);
    // The checked conversion runs in both cases, resuming at the sequence boundary where the fast
    // one stopped. It converts the tail and is what reports a lack of room. The fast loop needs at
    // least 19 bytes ahead, so a 10-byte text is converted entirely here.
    return finish(
        utf8_to_utf16<true>(source, length, destination, room, fast.consumed, fast.produced),
        sourceUsed, written, destination);
}

int kivCesUtf16StrGetUtf8Len(KivCesUcsContext* context, const char16_t* source,
                             KivUInt32 sourceLength, KivUInt32* sourceUsed, KivUInt32* utf8Length) {
    if (!context || !source || !utf8Length) return KIV_CES_ERROR_INVALID_POINTER;
    uint32_t length = source_extent(source, sourceLength);
    // The null destination selects counting, which makes the room of 0 irrelevant. The unit type
    // is spelled out because it cannot be deduced from nullptr.
    return finish<uint8_t>(utf16_to_utf8(source, length, nullptr, 0), sourceUsed, utf8Length,
                           nullptr);
}

int kivCesUtf16StrToUtf8Str(KivCesUcsContext* context, const char16_t* source,
                            KivUInt32 sourceLength, KivUInt32* sourceUsed, uint8_t* destination,
                            KivUInt32 destinationCapacity, KivUInt32* written) {
    if (!context || !source || !destination) return KIV_CES_ERROR_INVALID_POINTER;
    if (destinationCapacity == 0) return KIV_CES_ERROR_NO_ROOM;
    uint32_t length = source_extent(source, sourceLength);
    // One unit is kept for the terminator: U+20AC needs 3 bytes, so a capacity of 3 leaves room
    // for 2 and gives KIV_CES_ERROR_NO_ROOM with an empty string, while 4 is enough.
    return finish(utf16_to_utf8(source, length, destination, destinationCapacity - 1), sourceUsed,
                  written, destination);
}

}  // extern "C"
