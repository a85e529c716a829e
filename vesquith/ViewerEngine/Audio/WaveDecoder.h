// WaveDecoder: 16-bit stereo PCM from RIFF WAVE files with the plain 44-byte header.
#pragma once

#include "Audio/AudioDecoder.h"

class IStreamer;

// The first 12 bytes of a RIFF file.
class RIFFHeader {
public:
    char riff[4];
    unsigned char size[4];  // little-endian: file size - 8
    char wave[4];
};

namespace Mp3 {
bool ValidateRiffHeader(RIFFHeader* header, unsigned int fileSize);
}

class WaveDecoder : public StreamedAudioDecoder {
public:
    static constexpr unsigned kWaveOutputBytesPerAudioFrame = 1024;
    static constexpr unsigned kHeaderSize = 44;

    WaveDecoder();
    bool Initialise() override;
    bool Terminate() override;
    int Decode(short*& pcm, bool& finished) override;
    float GetPlayPosition() const override;
    bool ParseWaveHeader();
    void ComputeTrackTime();

private:
    bool MoveTo(float fraction, bool atWrap) override;
};
