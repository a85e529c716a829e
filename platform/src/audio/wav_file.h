// The WAV file of KIV_AUDIO=<path>.wav: a 44-byte header and 16-bit PCM, its size fields
// brought up to date after every frame so that the file is whole whenever the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kivhost::audio {

// Makes `path` the file that frames go to; a new path (or the first) starts an empty file
// with this rate and channel count. False when the file cannot be written.
bool OpenWavFile(const std::string& path, int rate, int channels);

// Appends interleaved samples; false when they could not be written.
bool AppendToWavFile(const int16_t* samples, size_t count);

// Closes the file; the next OpenWavFile starts it afresh.
void CloseWavFile();

}  // namespace kivhost::audio
