// Tone PCM, WAVE files and MP3 encoding through the encoder library.
#include "sound_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kivsound {

namespace {

// Appends the low bytes of value, lowest first: 0x1234 in 2 bytes is 34 12. Higher bytes are
// dropped, and bytes must be at most 4.
void Le(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
}

// A version's sampling rates (by header index) and Layer III bit rates (by header index, 0 and
// 15 none), the most the encoder writes, and its number for the version (which tells 2.5 from 2
// by the rate alone).
struct Version {
    const char* name;
    // In the order of the header's index, which is not ascending; Mp3Fault prints entries 2, 0, 1
    // for that reason. Index 3 has no entry and must be refused before a lookup.
    int rates[3];
    int kbps[16];
    // Can be lower than the table's highest rate: for MPEG-2.5 the table goes to 160, which
    // FrameLength needs, but only rates up to 64 are accepted for encoding.
    int mostKbps;
    int encoderVersion;
};

const Version& VersionOf(Mpeg version) {
    static const Version kMpeg1 = {
        "1",
        {44100, 48000, 32000},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        320,
        1};
    static const Version kMpeg2 = {
        "2",
        {22050, 24000, 16000},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        160,
        0};
    static const Version kMpeg2_5 = {
        "2.5",
        {11025, 12000, 8000},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        64,
        0};
    return version == Mpeg::k1 ? kMpeg1 : version == Mpeg::k2 ? kMpeg2 : kMpeg2_5;
}

// The length of the Layer III frame whose header is at h, or 0 when none is there.
size_t FrameLength(const unsigned char* h) {
    const int bits = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 none
    // The mask keeps the last three sync bits and the two layer bits, and ignores version and
    // checksum bits. For FF FB, FB & E6 is E2, so it is a Layer III header, and its version bits
    // are 3.
    if (h[0] != 0xFF || (h[1] & 0xE6) != 0xE2 || bits == 1) return 0;
    const Version& version = VersionOf(bits == 3 ? Mpeg::k1 : bits == 2 ? Mpeg::k2 : Mpeg::k2_5);
    const int rateIndex = (h[2] >> 2) & 3, kbps = version.kbps[h[2] >> 4];
    // Guards the division below against a rate that is not in the table, and refuses bit rate
    // indexes 0 and 15. With a third byte of 0x90 the rates are 128 kbit/s and 44100 Hz: 144 * 128
    // * 1000 / 44100 is 417 bytes, or 418 when the padding bit is set.
    if (rateIndex == 3 || kbps == 0) return 0;
    // 1,152 samples a frame in MPEG-1, 576 in the others.
    return size_t((bits == 3 ? 144 : 72) * kbps * 1000 / version.rates[rateIndex] +
                  ((h[2] >> 1) & 1));
}

}  // namespace

std::vector<short> TonePcm(const ToneSpec& tone) {
    // A part of a sample is dropped, so a very short tone can have no frames at all.
    size_t frames = size_t(tone.seconds * tone.rate);
    std::vector<short> pcm(frames * size_t(tone.channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < tone.channels; ++c) {
            // The second channel sounds at one and a half times the frequency, 660 Hz beside 440,
            // so the two channels can be told apart.
            double f = tone.frequency * (c ? 1.5 : 1.0);
            // Samples are interleaved by channel. The peak of 12000 is well inside the range of a
            // short, so the rounded value fits.
            pcm[i * size_t(tone.channels) + size_t(c)] =
                short(std::lround(12000.0 * std::sin(2.0 * M_PI * f * double(i) / tone.rate)));
        }
    return pcm;
}

std::string WaveFile(const ToneSpec& tone, const std::vector<WaveField>& fields) {
    std::vector<short> pcm = TonePcm(tone);
    int bytesPerSample = tone.bits / 8;
    // The sample count already covers all channels, so only the sample width is multiplied in.
    uint32_t dataBytes = uint32_t(pcm.size()) * uint32_t(bytesPerSample);
    std::string out = "RIFF";
    // The RIFF size leaves out the 8 bytes of the tag and the size itself: 44 bytes of header less
    // 8 is 36.
    Le(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Le(out, 16, 4);
    Le(out, 1, 2);
    Le(out, uint32_t(tone.channels), 2);
    Le(out, uint32_t(tone.rate), 4);
    Le(out, uint32_t(tone.rate * tone.channels * bytesPerSample), 4);
    Le(out, uint32_t(tone.channels * bytesPerSample), 2);
    Le(out, uint32_t(tone.bits), 2);
    out += "data";
    Le(out, dataBytes, 4);
    for (short s : pcm) {
        // 8-bit WAVE samples are unsigned with silence at 128, so the high byte is shifted up: 0
        // becomes 128, 12000 becomes 174 and -12000 becomes 81.
        if (bytesPerSample == 1)
            out += char((s >> 8) + 128);
        else
            Le(out, uint16_t(s), 2);
    }
    struct Place {
        const char* name;
        // Byte offset from the start of the file. These follow the order of the writes above and
        // must move with them.
        size_t at;
        int bytes;
    };
    static const Place kPlaces[] = {{"riff_size", 4, 4}, {"fmt_size", 16, 4}, {"format", 20, 2},
                                    {"channels", 22, 2}, {"rate", 24, 4},     {"byte_rate", 28, 4},
                                    {"block", 32, 2},    {"bits", 34, 2},     {"data_size", 40, 4}};
    // Fields change after the samples are written, so only the header's claim changes, not the
    // sound. A value is cut to the field's width: 65537 in the 2-byte channels field is stored as
    // 1.
    for (const WaveField& field : fields) {
        const Place* place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                          [&](const Place& p) { return field.name == p.name; });
        if (place == std::end(kPlaces)) return {};
        std::string bytes;
        Le(bytes, field.value, place->bytes);
        // Replaces as many bytes as it writes, so the other offsets stay valid; a field named
        // twice keeps the last value.
        out.replace(place->at, size_t(place->bytes), bytes);
    }
    return out;
}

// Returns an empty string when the settings can be encoded, otherwise the text that main prints.
std::string Mp3Fault(const ToneSpec& tone, const Mp3Spec& mp3) {
    const Version& version = VersionOf(mp3.version);
    const std::string name = std::string("MPEG ") + version.name;
    if (std::find(std::begin(version.rates), std::end(version.rates), tone.rate) ==
        std::end(version.rates))
        return name + " is written at " + std::to_string(version.rates[2]) + ", " +
               std::to_string(version.rates[0]) + " or " + std::to_string(version.rates[1]) +
               " Hz, not " + std::to_string(tone.rate);
    // The zeros that fill the table's unused indexes would be found by the search, so 0 has to be
    // refused separately.
    if (mp3.kbps <= 0 || mp3.kbps > version.mostKbps ||
        std::find(std::begin(version.kbps), std::end(version.kbps), mp3.kbps) ==
            std::end(version.kbps)) {
        std::string rates;
        for (int kbps : version.kbps)
            if (kbps != 0 && kbps <= version.mostKbps)
                rates += (rates.empty() ? "" : " ") + std::to_string(kbps);
        return name + " Layer III bit rates are " + rates + " kbit/s, not " +
               std::to_string(mp3.kbps);
    }
    if (tone.channels != 1 && tone.channels != 2) return "an MP3 has 1 or 2 channels";
    return {};
}

std::string Mp3File(const ToneSpec& tone, const Mp3Spec& mp3) {
    if (!Mp3Fault(tone, mp3).empty()) return {};
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, tone.rate);
    // The output rate is set as well, because the encoder may otherwise resample to one of its own
    // choice.
    lame_set_out_samplerate(lame, tone.rate);
    lame_set_num_channels(lame, tone.channels);
    lame_set_mode(lame, tone.channels == 1 ? MONO : JOINT_STEREO);
    // With a variable bit rate, kbps is the ceiling, and the info tag holds the place of the first
    // frame until the end. With a constant one, kbps is the rate itself and the first frame is
    // sound.
    if (mp3.vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_max_bitrate_kbps(lame, mp3.kbps);
        lame_set_bWriteVbrTag(lame, 1);
    } else {
        lame_set_brate(lame, mp3.kbps);
        lame_set_bWriteVbrTag(lame, 0);
    }
    std::string out;
    // The encoder would otherwise pick another rate, bit rate or version than the one asked.
    if (lame_init_params(lame) < 0 || lame_get_out_samplerate(lame) != tone.rate ||
        lame_get_version(lame) != VersionOf(mp3.version).encoderVersion ||
        (mp3.vbr ? lame_get_VBR_max_bitrate_kbps(lame) : lame_get_brate(lame)) != mp3.kbps) {
        lame_close(lame);
        return out;
    }
    std::vector<short> pcm = TonePcm(tone);
    int frames = int(pcm.size() / size_t(tone.channels));
    // The encoder's documented worst case is 1.25 bytes a sample plus 7200, with extra room on
    // top: one second at 44100 Hz gives 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<unsigned char> buffer(size_t(frames) * 5 / 4 + 7200 + 16384);
    int written = tone.channels == 1
                      ? lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, buffer.data(),
                                           int(buffer.size()))
                      : lame_encode_buffer_interleaved(lame, pcm.data(), frames, buffer.data(),
                                                       int(buffer.size()));
    if (written >= 0) out.append(reinterpret_cast<char*>(buffer.data()), size_t(written));
    // The encoder holds back samples until a frame is full; without the flush the end of the tone
    // would be missing. The buffer can be reused because its bytes are already in out.
    written = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (written >= 0) out.append(reinterpret_cast<char*>(buffer.data()), size_t(written));
    if (mp3.vbr) {
        // The info frame is written last, over the first frame's place.
        std::vector<unsigned char> info(2880);
        // Has to come after the flush, when the totals are known, and before the encoder is
        // closed.
        size_t size = lame_get_lametag_frame(lame, info.data(), info.size());
        if (size > 0 && size <= out.size())
            out.replace(0, size, reinterpret_cast<char*>(info.data()), size);
    }
    lame_close(lame);
    return out;
}

// Clears, then cuts, then adds around the sound, giving ID3v2 tag, garbage, frames, ID3v1 tag. The
// order matters: the frame walk must start at a real frame, and the cut must take encoded bytes
// and not the tag at the end. A negative clearFrame or id3v2Size turns that step off.
std::string Damaged(std::string mp3, const Damage& damage) {
    if (damage.clearFrame >= 0) {
        size_t at = 0;
        for (int frame = 0;; ++frame) {
            // A frame is looked for only where a whole 4-byte header fits, so a frame number past
            // the end gives 0 and an empty result.
            const size_t length =
                at + 4 <= mp3.size() ? FrameLength(reinterpret_cast<const unsigned char*>(&mp3[at]))
                                     : 0;
            if (length == 0) return {};
            if (frame == damage.clearFrame) {
                // Only the header is zeroed and the length stays the same, so the frames after it
                // keep their places.
                mp3.replace(at, 4, 4, '\0');
                break;
            }
            at += length;
        }
    }
    if (size_t(damage.cutBytes) > mp3.size()) return {};
    mp3.resize(mp3.size() - size_t(damage.cutBytes));
    if (damage.garbageBytes > 0) {
        std::string garbage;
        // The mask keeps each byte below 0x80, so none can be the 0xFF that begins a frame. The
        // first three are 11, 48 and 85.
        for (int i = 0; i < damage.garbageBytes; ++i) garbage += char((i * 37 + 11) & 0x7F);
        mp3.insert(0, garbage);
    }
    if (damage.id3v1) {
        std::string tag(128, '\0');
        tag.replace(0, 3, "TAG");
        mp3 += tag;
    }
    if (damage.id3v2Size >= 0) {
        std::string tag = "ID3";
        tag += char(4);
        tag += char(0);
        tag += char(0);
        // The tag stores its size as four bytes of 7 bits each, high part first: 300 is 0, 0, 2,
        // 44, as 2 * 128 + 44. That limits it to 28 bits. The size counts the body only, not the
        // 10 bytes of header.
        for (int shift : {21, 14, 7, 0}) tag += char((damage.id3v2Size >> shift) & 0x7F);
        tag.append(size_t(damage.id3v2Size), '\0');
        mp3.insert(0, tag);
    }
    return mp3;
}

// Lays out a 12-byte header, one 40-byte entry for each sound, then the WAVE files in the same
// order. One bad name makes the whole result empty.
std::string SoundBank(const std::vector<BankSound>& sounds) {
    constexpr size_t kNameSize = 32, kEntrySize = kNameSize + 8, kHeaderSize = 12;
    std::string header = "VQBK", entries, waves;
    Le(header, 1, 4);
    Le(header, uint32_t(sounds.size()), 4);
    // Where the first WAVE file begins, counted from the start of the bank: 12 + 40 * 10 = 412 for
    // ten sounds.
    const size_t first = kHeaderSize + kEntrySize * sounds.size();
    for (const BankSound& sound : sounds) {
        // A name has to be shorter than its 32-byte field, so at least one zero byte follows it.
        if (sound.name.empty() || sound.name.size() >= kNameSize) return {};
        const std::string wave = WaveFile(sound.tone);
        entries += sound.name;
        entries.append(kNameSize - sound.name.size(), '\0');
        // The offset must be taken before this sound is added to waves, while their size is still
        // the sum of the earlier sounds.
        Le(entries, uint32_t(first + waves.size()), 4);
        Le(entries, uint32_t(wave.size()), 4);
        waves += wave;
    }
    return header + entries + waves;
}

}  // namespace kivsound
