/*
 * Picks the bit fields out of a four-byte Layer III header, turns them into rates and sizes
 * through small tables, and leaves the output untouched when it refuses the header.
 */
#include "audiodec/frame_header.h"

namespace kivhost::audiodec {

bool ParseFrameHeader(const uint8_t* b, FrameHeader* h) {
    static const int kMpeg1Kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                       112, 128, 160, 192, 224, 256, 320, 0};
    static const int kMpeg2Kbps[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                       64, 80, 96, 112, 128, 144, 160, 0};
    static const int kMpeg1Rates[3] = {44100, 48000, 32000};
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
    int version = (b[1] >> 3) & 3;
    int layer = (b[1] >> 1) & 3;
    int bitrate_index = b[2] >> 4;
    int rate_index = (b[2] >> 2) & 3;
    // These refusals also keep rate_index inside its three-entry table and the bit rate above
    // zero.
    if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 ||
        rate_index == 3) {
        return false;
    }
    bool mpeg1 = version == 3;
    h->version_bits = version;
    // MPEG-2 halves the rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
    h->rate = kMpeg1Rates[rate_index] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    h->bitrate = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrate_index] * 1000;
    h->channels = (b[3] >> 6) == 3 ? 1 : 2;
    h->samples = mpeg1 ? 1152 : 576;
    int padding = (b[2] >> 1) & 1;
    // For 128000 bit/s at 44100 Hz, 144 * 128000 / 44100 rounds down to 417, or 418 with padding.
    h->length = (mpeg1 ? 144 : 72) * h->bitrate / h->rate + padding;
    return true;
}

}  // namespace kivhost::audiodec
