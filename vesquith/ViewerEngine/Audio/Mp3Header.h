// Mp3Header and the Mp3 stream helpers: frame headers, frame search, tags, the "Xing" count,
// seeking and track time.
#pragma once

#include <cstdint>

class IStreamer;

class Mp3Header {
public:
    Mp3Header() = default;
    explicit Mp3Header(void const* bytes);
    Mp3Header(Mp3Header const&) = default;
    Mp3Header& operator=(Mp3Header const&) = default;

    // The header's two version bits: 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5, 1 reserved.
    unsigned GetVersion() const { return (m_bytes[1] >> 3) & 3; }
    // The layer bits: 3 Layer I, 2 Layer II, 1 Layer III, 0 reserved.
    unsigned GetLayer() const { return (m_bytes[1] >> 1) & 3; }
    unsigned GetBitRate() const;   // kbit/s, 0 for a reserved version
    unsigned GetSampling() const;  // Hz, 0 for a reserved version or index
    unsigned GetNumChannels() const { return GetChannelMode() == 3 ? 1 : 2; }
    unsigned GetChannelMode() const { return m_bytes[3] >> 6; }
    unsigned GetPadding() const { return (m_bytes[2] >> 1) & 1; }
    bool IsValid() const;
    unsigned ComputeFrameLength() const;  // bytes, 0 without a sampling rate
    void Print() const {}

private:
    uint8_t m_bytes[4] = {};
};

class RIFFHeader;

namespace Mp3 {

// The first MPEG 1 Layer III header followed one frame later by another valid MPEG 1 Layer III
// header.
unsigned char const* SearchNextFrameHeader(unsigned char const* data, unsigned int size);
int FindMp3Header(unsigned char const* data, unsigned int size);  // offset, or -1
int GetMp3DataStart(IStreamer* streamer);                         // past an ID3v2 tag, or -1
int GetMp3DataEnd(IStreamer* streamer);                           // before an ID3v1 tag, or -1
bool GetVbrInfo(IStreamer* streamer, unsigned int dataStart, int channels, bool& isVbr,
                int& frames);
int SeekToPosition(IStreamer* streamer, int dataStart, int dataEnd, float fraction);
float ComputeTrackTime(unsigned int dataStart, unsigned int dataEnd, bool isVbr,
                       unsigned int frames, unsigned int rate, unsigned int bitRate);
char const* GetMp3MpegVersion(unsigned int version);

}  // namespace Mp3
