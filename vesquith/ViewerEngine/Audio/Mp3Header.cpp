// MPEG audio frame headers and the stream helpers around them.
#include "Audio/Mp3Header.h"

#include <cstring>

#include "Fs/Streamer.h"

namespace {

// kbit/s by bit-rate index.
constexpr unsigned short kMpeg1Layer1[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                             256, 288, 320, 352, 384, 416, 448, 0};
constexpr unsigned short kMpeg1Layer2[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                             128, 160, 192, 224, 256, 320, 384, 0};
constexpr unsigned short kMpeg1Layer3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                             112, 128, 160, 192, 224, 256, 320, 0};
constexpr unsigned short kMpeg2Layer1[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                             128, 144, 160, 176, 192, 224, 256, 0};
// MPEG 2 and 2.5 share one table for Layers II and III. As in the other tables, indexes 0 and 15
// give 0, and IsValid refuses both.
constexpr unsigned short kMpeg2Layer23[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                              64, 80, 96, 112, 128, 144, 160, 0};
// Hz by sampling index, per version bits 0 (2.5), 2 (2) and 3 (1).
constexpr unsigned kSampling25[4] = {11025, 12000, 8000, 0};
// The 0 for the reserved index 3 makes ComputeFrameLength return 0 instead of dividing by it.
constexpr unsigned kSampling2[4] = {22050, 24000, 16000, 0};
constexpr unsigned kSampling1[4] = {44100, 48000, 32000, 0};

// Holds more than two of the longest MPEG 1 Layer III frames (144 * 320000 / 32000 + 1 = 1,441
// bytes), so a chunk that begins inside a frame still has room for the next header and the one
// that confirms it.
constexpr unsigned kSearchChunk = 4096;

// A short read counts as a failure. On success the streamer stands just behind the bytes read,
// which GetVbrInfo relies on for its further reads.
bool ReadAt(IStreamer* streamer, int position, IStreamer::SeekMode mode, void* out, int count) {
    return streamer->Seek(position, mode) >= 0 && streamer->Read(out, count) == count;
}

// The casts come before the shifts because a byte would otherwise be promoted to int, and a top
// byte of 0x80 or more would be shifted into the sign bit.
unsigned BigEndian32(unsigned char const* p) {
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
}

}  // namespace

// Copies exactly 4 bytes, so they must be readable, but the source buffer may change afterwards.
Mp3Header::Mp3Header(void const* bytes) {
    std::memcpy(m_bytes, bytes, 4);
}

// The version picks the group of tables and the layer the table. For example, a third byte of 0x90
// has index 9, which is 128 for MPEG 1 Layer III but 80 for MPEG 2 Layer III.
unsigned Mp3Header::GetBitRate() const {
    unsigned index = m_bytes[2] >> 4;
    switch (GetVersion()) {
        case 3:
            return GetLayer() == 3   ? kMpeg1Layer1[index]
                   : GetLayer() == 2 ? kMpeg1Layer2[index]
                                     : kMpeg1Layer3[index];
        case 2:
        case 0:
            return GetLayer() == 3 ? kMpeg2Layer1[index] : kMpeg2Layer23[index];
        default:
            return 0;
    }
}

unsigned Mp3Header::GetSampling() const {
    unsigned index = (m_bytes[2] >> 2) & 3;
    switch (GetVersion()) {
        case 3:
            return kSampling1[index];
        case 2:
            return kSampling2[index];
        case 0:
            return kSampling25[index];
        default:
            return 0;
    }
}

// Refuses reserved versions, layers and sampling indexes, and the bit-rate indexes that have no
// rate, so a valid header has non-zero rates to compute a length from. The mode extension has a
// meaning only in joint stereo (mode 1); bits set there in another mode are taken as a sign of a
// false sync.
bool Mp3Header::IsValid() const {
    unsigned bitRateIndex = m_bytes[2] >> 4;
    unsigned modeExtension = (m_bytes[3] >> 4) & 3;
    return m_bytes[0] == 0xFF && (m_bytes[1] & 0xE0) == 0xE0 && GetVersion() != 1 &&
           GetLayer() != 0 && bitRateIndex != 0 && bitRateIndex != 15 &&
           ((m_bytes[2] >> 2) & 3) != 3 && (modeExtension == 0 || GetChannelMode() == 1);
}

unsigned Mp3Header::ComputeFrameLength() const {
    unsigned rate = GetSampling();
    if (rate == 0) return 0;
    unsigned bits = GetBitRate() * 1000;
    if (GetLayer() == 3) return (12 * bits / rate + GetPadding()) * 4;
    if (GetVersion() == 2 && GetLayer() == 1) return 72 * bits / rate + GetPadding();
    // For 128 kbit/s at 44,100 Hz this is 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    return 144 * bits / rate + GetPadding();
}

namespace Mp3 {

namespace {

// The first valid header whose second byte `takes` and whose frame is followed by a header of
// the same stream.
template <typename Takes>
unsigned char const* SearchConfirmedHeader(unsigned char const* data, unsigned int size,
                                           Takes takes) {
    // Four bytes must remain, since the header constructor reads that many.
    for (unsigned start = 0; start + 4 <= size; ++start) {
        if (data[start] != 0xFF || !takes(data[start + 1])) continue;
        Mp3Header header(data + start);
        if (!header.IsValid()) continue;
        // A false sync inside the audio data is otherwise confirmed by a real header one false
        // frame length later.
        unsigned next = start + header.ComputeFrameLength();
        // A candidate whose follower lies beyond the data can't be confirmed. The search goes on
        // rather than stopping, since a later candidate may have a shorter frame.
        if (next + 4 > size) continue;
        Mp3Header following(data + next);
        if (following.IsValid() && following.GetVersion() == header.GetVersion() &&
            following.GetLayer() == header.GetLayer() &&
            following.GetSampling() == header.GetSampling())
            return data + start;
    }
    return nullptr;
}

}  // namespace

unsigned char const* SearchNextFrameHeader(unsigned char const* data, unsigned int size) {
    // 0xFA and 0xFB are MPEG 1 Layer III with and without a CRC; the mask ignores that lowest bit.
    return SearchConfirmedHeader(data, size, [](unsigned char b) { return (b & 0xFE) == 0xFA; });
}

int FindMp3Header(unsigned char const* data, unsigned int size) {
    unsigned char const* found = SearchNextFrameHeader(data, size);
    return found ? int(found - data) : -1;
}

int FindFirstFrame(unsigned char const* data, unsigned int size) {
    unsigned char const* found =
        SearchConfirmedHeader(data, size, [](unsigned char b) { return (b & 0xE0) == 0xE0; });
    return found ? int(found - data) : -1;
}

// Returns 0 when there is no tag and -1 only when the bytes can't be read.
int GetMp3DataStart(IStreamer* streamer) {
    unsigned char bytes[4];
    if (!ReadAt(streamer, 0, IStreamer::kSeekBegin, bytes, 3)) return -1;
    if (std::memcmp(bytes, "ID3", 3) != 0) return 0;
    if (!ReadAt(streamer, 6, IStreamer::kSeekBegin, bytes, 4)) return -1;
    // The tag size is stored as four 7-bit groups, highest first, and leaves out the tag's own
    // 10-byte header. Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the data starts at 267.
    return int((bytes[0] & 0x7F) << 21 | (bytes[1] & 0x7F) << 14 | (bytes[2] & 0x7F) << 7 |
               (bytes[3] & 0x7F)) +
           10;
}

// An ID3v1 tag fills the last 128 bytes and begins with "TAG". A file of 1,000 bytes ends its data
// at 872 with the tag and at 1,000 without; one under 128 bytes gives -1.
int GetMp3DataEnd(IStreamer* streamer) {
    unsigned size = streamer->GetFileSize();
    if (size < 128) return -1;
    int position = int(size - 128);
    unsigned char bytes[3];
    if (!ReadAt(streamer, position, IStreamer::kSeekBegin, bytes, 3)) return -1;
    return std::memcmp(bytes, "TAG", 3) == 0 ? position : position + 128;
}

// The buffer must hold kFirstFrameSearchBytes. True doesn't mean that a frame was found: the
// caller must also check firstFrame, as the header is set only when it isn't -1.
bool FindStream(IStreamer* streamer, unsigned char* buffer, Stream* stream) {
    const int start = GetMp3DataStart(streamer), end = GetMp3DataEnd(streamer);
    if (start < 0 || end < 0 || start >= end) return false;
    // The first frame lies in the audio data, before any ID3v1 tag.
    const int wanted =
        end - start < int(kFirstFrameSearchBytes) ? end - start : int(kFirstFrameSearchBytes);
    if (streamer->Seek(start, IStreamer::kSeekBegin) != start) return false;
    // Fewer bytes than wanted are accepted, and only those read are searched.
    const int got = streamer->Read(buffer, wanted);
    if (got <= 0) return false;
    stream->dataEnd = end;
    const int found = FindFirstFrame(buffer, unsigned(got));
    stream->firstFrame = found < 0 ? -1 : start + found;
    if (found >= 0) stream->header = Mp3Header(buffer + found);
    return true;
}

// True with isVbr false means a stream without a usable count, not an error. The frames argument
// is written only together with isVbr, so the caller sets it beforehand. The reads move the
// streamer, which ParseMp3Header then puts back on the first frame.
bool GetVbrInfo(IStreamer* streamer, unsigned int firstFrame, int channels, bool& isVbr,
                int& frames) {
    isVbr = false;
    if (channels != 1 && channels != 2) return false;
    unsigned char bytes[4];
    // Behind the header and the MPEG 1 side information.
    int position = int(firstFrame) + 4 + (channels == 1 ? 17 : 32);
    if (!ReadAt(streamer, position, IStreamer::kSeekBegin, bytes, 4)) return false;
    if (std::memcmp(bytes, "Xing", 4) != 0) return true;
    if (streamer->Read(bytes, 4) != 4) return false;
    // Bit 0 of the flags says that the frame count follows them directly.
    if (BigEndian32(bytes) & 1) {
        if (streamer->Read(bytes, 4) != 4) return false;
        frames = int(BigEndian32(bytes));
        isVbr = true;
    }
    return true;
}

// Falls back to dataStart whenever no frame can be reached, so the caller must go by the returned
// position. With data from 1,000 to 101,000 and a fraction of 0.5 the search begins at 51,000; a
// header 200 bytes on gives 51,200.
int SeekToPosition(IStreamer* streamer, int dataStart, int dataEnd, float fraction) {
    // Written as a negation so that a NaN fraction also goes to the start.
    if (!(fraction > 0.0f && fraction < 1.0f)) return dataStart;
    int target = dataStart + int(float(dataEnd - dataStart) * fraction);
    if (target < dataStart || target >= dataEnd) return dataStart;
    unsigned char chunk[kSearchChunk];
    for (;;) {
        if (streamer->Seek(target, IStreamer::kSeekBegin) < 0) return dataStart;
        int got = streamer->Read(chunk, int(kSearchChunk));
        if (got <= 0) return dataStart;
        int found = FindMp3Header(chunk, unsigned(got));
        if (found >= 0) {
            int position = target + found;
            return streamer->Seek(position, IStreamer::kSeekBegin) == position ? position
                                                                               : dataStart;
        }
        target += got;
    }
}

// With a frame count, 1,000 frames at 44,100 Hz last 1152000 / 44100, about 26.1 seconds.
// Otherwise the size decides: 1,600,000 bytes at 128 kbit/s last 100 seconds. A zero rate gives 0.
float ComputeTrackTime(unsigned int dataStart, unsigned int dataEnd, bool isVbr,
                       unsigned int frames, unsigned int rate, unsigned int bitRate) {
    if (isVbr) return rate ? float(frames) * 1152.0f / float(rate) : 0.0f;
    return bitRate ? float(dataEnd - dataStart) * 8.0f / (float(bitRate) * 1000.0f) : 0.0f;
}

char const* GetMp3MpegVersion(unsigned int version) {
    switch (version) {
        case 0:
            return "2.5";
        case 2:
            return "2";
        case 3:
            return "1";
        default:
            return "???";
    }
}

}  // namespace Mp3
