// An MPEG-2.5 track whose audio data holds false MPEG-1 headers, for the checks of what the
// reader plays.
#pragma once

#include <string>

#include "sound_writer.h"

namespace kivtest {

// Three seconds of an MPEG-2.5 stereo tone at 8 kHz and 32 kbit/s (frames of 288 bytes) whose
// first frame's audio data holds two MPEG-1 Layer III headers one MPEG-1 frame apart (40 kbit/s
// at 48 kHz, padded: 121 bytes), as speech can hold them by chance.
inline std::string Mpeg2_5WithFalseMpeg1Headers() {
    std::string mp3 = kivsound::Mp3File({8000, 2, 3.0, 440.0}, {32, false, kivsound::Mpeg::k2_5});
    const std::string mpeg1 = "\xFF\xFB\x26\x44";
    for (size_t at : {40, 40 + 121})
        if (at + 4 <= mp3.size()) mp3.replace(at, 4, mpeg1);
    return mp3;
}

}  // namespace kivtest
