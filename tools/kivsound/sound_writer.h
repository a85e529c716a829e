// Test sounds: tone WAVE files and MP3 files encoded from the same tone.
#pragma once

#include <cstdint>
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

// The MPEG version of an MP3's Layer III frames, which its sampling rate must be one of: 1 at
// 32, 44.1 or 48 kHz, 2 at 16, 22.05 or 24 kHz, 2.5 at 8, 11.025 or 12 kHz.
enum class Mpeg { k1, k2, k2_5 };

struct Mp3Spec {
    int kbps = 128;           // the CBR rate, or the VBR quality's upper bound
    bool vbr = false;         // VBR with an info ("Xing") frame
    Mpeg version = Mpeg::k1;  // written at the tone's rate
};

// One field of the 44-byte WAVE header overwritten after the file is made. Names: riff_size,
// fmt_size, format, channels, rate, byte_rate, block, bits, data_size.
struct WaveField {
    std::string name;
    uint32_t value = 0;
};

// What is done to an encoded file, in this order: a frame's header cleared, the end cut,
// garbage before the data, an ID3v1 tag after it, an ID3v2 tag of the given body size first.
struct Damage {
    int clearFrame = -1;  // the frame (counted from 0) whose four header bytes become 0
    int cutBytes = 0;
    int garbageBytes = 0;
    bool id3v1 = false;
    int id3v2Size = -1;  // -1: none
};

// 16-bit little-endian PCM of the tone, interleaved.
std::vector<short> TonePcm(const ToneSpec& tone);
// A RIFF WAVE file with the plain 44-byte header, the fields given overwritten; empty for an
// unknown field name.
std::string WaveFile(const ToneSpec& tone, const std::vector<WaveField>& fields = {});
// Why an MP3 of the tone cannot be written as asked (a rate or bit rate the version has not, a
// channel count but 1 or 2, a length of nothing), or empty.
std::string Mp3Fault(const ToneSpec& tone, const Mp3Spec& mp3);
// An MP3 of the tone in the version, at the rate and bit rate asked; empty when it cannot be
// written so.
std::string Mp3File(const ToneSpec& tone, const Mp3Spec& mp3);

// A sound bank of our own layout: "VQBK", version 1, the sound count (32-bit little-endian),
// one 40-byte entry per sound (its name, NUL-padded to 32 bytes, then the offset and size of
// its WAVE file from the bank's start), then the WAVE files. Empty when a name does not fit.
struct BankSound {
    std::string name;
    ToneSpec tone;
};
std::string SoundBank(const std::vector<BankSound>& sounds);

// Applies the damage to an MP3 file (frames are found by walking its Layer III headers); empty
// when the frame to clear is not in it or more bytes are cut than it has.
std::string Damaged(std::string mp3, const Damage& damage);

}  // namespace kivsound
