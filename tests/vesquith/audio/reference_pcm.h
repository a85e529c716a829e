// The reference decoder's PCM of a whole MP3 file, decoded with the host decoder's flags, and
// the WAV sink's samples to compare it with.
#pragma once

#include <mpg123.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The whole file through one feed-mode handle with the host decoder's flags.
inline std::vector<short> ReferencePcm(const std::string& mp3, int channels) {
    mpg123_init();
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_NO_READAHEAD | MPG123_IGNORE_INFOFRAME | MPG123_QUIET,
                 0);
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(mh);
    mpg123_feed(mh, reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size());
    std::vector<short> pcm;
    for (;;) {
        off_t frame;
        unsigned char* audio;
        size_t size;
        int rc = mpg123_decode_frame(mh, &frame, &audio, &size);
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) break;
        const short* s = reinterpret_cast<const short*>(audio);
        pcm.insert(pcm.end(), s, s + size / 2);
    }
    mpg123_delete(mh);
    return pcm;
}

// The reference PCM as the player writes it at its starting volume of 0.25.
inline std::vector<short> ReferencePcmAtStartVolume(const std::string& mp3) {
    std::vector<short> pcm = ReferencePcm(mp3, 2);
    for (short& s : pcm) s = short((int(s) * 8192) >> 15);
    return pcm;
}

// The samples after the WAV sink's 44-byte header; empty for a shorter file.
inline std::vector<short> SinkPcm(const std::filesystem::path& sink) {
    std::ifstream in(sink, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    if (written.size() < 44) return {};
    std::vector<short> pcm((written.size() - 44) / 2);
    std::memcpy(pcm.data(), written.data() + 44, pcm.size() * 2);
    return pcm;
}
