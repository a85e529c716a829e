#include "ces/utf8_transcode.h"

#include "ces/utf_codec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kiv::ces {

namespace {

// Sequence length by the lead byte's top five bits; 0 for a continuation byte.
constexpr uint8_t kLength[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 4, 0};

// Decodes the sequence starting at `source` (four bytes readable) into destination[0] and, for
// a surrogate pair, destination[1]; returns the units produced, 0 for a continuation byte.
inline uint32_t decode_byte(const uint8_t* source, char16_t* destination) {
    const uint32_t b0 = source[0], b1 = source[1], b2 = source[2], b3 = source[3];
    const uint32_t sequence = kLength[b0 >> 3];
    const char32_t two = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
    const char32_t three = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    const char32_t four =
        ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
    const char32_t single = sequence <= 1 ? b0 : sequence == 2 ? two : three;
    const char16_t high = char16_t(0xD800 + ((four - 0x10000) >> 10));
    const char16_t low = char16_t(0xDC00 + (four & 0x3FF));
    destination[0] = sequence == 4 ? high : char16_t(single);
    destination[1] = low;
    return uint32_t(sequence != 0) + uint32_t(sequence == 4);
}

#if defined(__SSE2__)
// Widens sixteen bytes into units (right for the ASCII ones) and returns the mask of the bytes
// that are not ASCII.
inline uint32_t widen_block(const uint8_t* source, char16_t* destination) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 8), _mm_unpackhi_epi8(block, zero));
    return uint32_t(_mm_movemask_epi8(block));
}
#else
inline uint32_t widen_block(const uint8_t* source, char16_t* destination) {
    uint32_t non_ascii = 0;
    for (int i = 0; i < 16; ++i) {
        destination[i] = source[i];
        non_ascii |= uint32_t(source[i] >> 7) << i;
    }
    return non_ascii;
}
#endif

}  // namespace

TranscodeProgress transcode_valid_utf8(const uint8_t* source, uint32_t length,
                                       char16_t* destination, uint32_t room) {
    constexpr uint32_t kBlock = 16;
    uint32_t at = 0, produced = 0;
    // Each step widens the ASCII run ahead at once, then decodes the other sequences that follow
    // it. Widening writes sixteen units and reads sixteen bytes; a decoded sequence reads four
    // bytes and writes two units, the second one kept only for a surrogate pair. Every step
    // ends on a sequence boundary.
    while (length - at >= kBlock + 3 && room - produced >= kBlock + 1) {
        const uint32_t non_ascii = widen_block(source + at, destination + produced);
        if (non_ascii == 0) {
            at += kBlock;
            produced += kBlock;
            continue;
        }
        const uint32_t run = uint32_t(__builtin_ctz(non_ascii));
        at += run;
        produced += run;
        do {
            const uint32_t sequence = kLength[source[at] >> 3];
            produced += decode_byte(source + at, destination + produced);
            at += sequence;
        } while (length - at >= 4 && room - produced >= 2 && source[at] >= 0x80);
    }
    return {at, produced};
}

}  // namespace kiv::ces
