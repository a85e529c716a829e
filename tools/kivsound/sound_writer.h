// Test sounds: tone WAVE files and MP3 files encoded from the same tone.
#pragma once

#include <string>
#include <vector>

namespace kivsound {

struct ToneSpec {
    int rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency = 440.0;  // the right channel plays 1.5 times higher
    int bits = 16;             // WAVE only
};

struct Mp3Spec {
    int kbps = 128;    // the CBR rate, or the VBR quality's upper bound
    bool vbr = false;  // VBR with an info ("Xing") frame
};

// 16-bit little-endian PCM of the tone, interleaved.
std::vector<short> TonePcm(const ToneSpec& tone);
// A RIFF WAVE file with the plain 44-byte header.
std::string WaveFile(const ToneSpec& tone);
// An MP3 of the tone; empty when the encoder refuses the settings.
std::string Mp3File(const ToneSpec& tone, const Mp3Spec& mp3);

}  // namespace kivsound
