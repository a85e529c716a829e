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
    // Frames the platform decoder plays: MPEG 1 Layer III (1,152 samples a frame).
    bool IsPlayed() const { return IsValid() && GetVersion() == 3 && GetLayer() == 1; }
    unsigned ComputeFrameLength() const;  // bytes, 0 without a sampling rate
    void Print() const {}

private:
    uint8_t m_bytes[4] = {};
};

class RIFFHeader;

namespace Mp3 {

// The bytes from the data start in which a stream's first frame is looked for.
constexpr unsigned kFirstFrameSearchBytes = 32768;

// The first MPEG 1 Layer III header followed one frame later by another header of the same
// stream (version, layer and sampling rate): where a played stream goes on after a damage or a
// seek.
unsigned char const* SearchNextFrameHeader(unsigned char const* data, unsigned int size);
int FindMp3Header(unsigned char const* data, unsigned int size);  // offset, or -1
// The offset of the stream's first frame: the first header of any version and layer followed
// one frame later by another of the same stream; -1 when none is. The stream is judged by it
// (IsPlayed), since headers of another version can be made by chance inside its audio data.
int FindFirstFrame(unsigned char const* data, unsigned int size);
int GetMp3DataStart(IStreamer* streamer);  // past an ID3v2 tag, or -1
int GetMp3DataEnd(IStreamer* streamer);    // before an ID3v1 tag, or -1
// Where a file's stream lies: from its first frame, looked for in the first
// kFirstFrameSearchBytes of the data behind an ID3v2 tag (read into `buffer`), to the data's end
// before an ID3v1 tag.
struct Stream {
    int firstFrame = -1;  // -1 when no frame begins the data
    int dataEnd = -1;
    Mp3Header header;  // the first frame's, by which the stream is judged
};
// False when the file holds no audio data (nothing between its tags, or unreadable).
bool FindStream(IStreamer* streamer, unsigned char* buffer, Stream* stream);
// The "Xing" frame count of a VBR stream, read from its first frame at firstFrame.
bool GetVbrInfo(IStreamer* streamer, unsigned int firstFrame, int channels, bool& isVbr,
                int& frames);
int SeekToPosition(IStreamer* streamer, int dataStart, int dataEnd, float fraction);
float ComputeTrackTime(unsigned int dataStart, unsigned int dataEnd, bool isVbr,
                       unsigned int frames, unsigned int rate, unsigned int bitRate);
char const* GetMp3MpegVersion(unsigned int version);

}  // namespace Mp3
