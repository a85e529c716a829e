/*
 * Writes 16-bit PCM to the process's one WAV file, whose state all callers share under its lock.
 * OpenWavFile must succeed before AppendToWavFile can write; each append adds samples at the end
 * and then brings the header's two sizes up to date, so the file can be read without a closing
 * step.
 */
#include "audio/wav_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace kivhost::audio {
namespace {

struct WavFile {
    std::mutex lock;
    std::string path;
    int fd = -1;
    uint32_t data_bytes = 0;
};

WavFile& TheFile() {
    static WavFile* file = new WavFile;
    return *file;
}

void Put32(uint8_t* p, uint32_t v) {
    // WAV numbers are little-endian; shifting gives that order on any host.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

bool WriteAll(int fd, const void* data, size_t size, off_t offset) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = pwrite(fd, p, size, offset);
        // pwrite may write less than asked, so the loop goes on from where it stopped. A result of
        // 0 counts as failure, which keeps the loop from spinning.
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

}  // namespace

bool OpenWavFile(const std::string& path, int rate, int channels) {
    WavFile& f = TheFile();
    std::lock_guard<std::mutex> guard(f.lock);
    // Opening the current path again keeps the samples written so far; a different path closes the
    // old file and starts the new one empty.
    if (f.fd >= 0 && f.path == path) return true;
    if (f.fd >= 0) ::close(f.fd);
    f.path = path;
    f.data_bytes = 0;
    f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f.fd < 0) return false;
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own 8 bytes, so a 44-byte header without samples gives 36.
    Put32(header + 4, 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Put32(header + 16, 16);
    Put16(header + 20, 1);  // PCM
    Put16(header + 22, uint16_t(channels));
    Put32(header + 24, uint32_t(rate));
    // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    Put32(header + 28, uint32_t(rate * channels * 2));
    Put16(header + 32, uint16_t(channels * 2));
    Put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    Put32(header + 40, 0);
    return WriteAll(f.fd, header, sizeof header, 0);
}

bool AppendToWavFile(const int16_t* samples, size_t count) {
    WavFile& f = TheFile();
    std::lock_guard<std::mutex> guard(f.lock);
    if (f.fd < 0) return false;
    size_t bytes = count * 2;
    if (!WriteAll(f.fd, samples, bytes, off_t(44) + f.data_bytes)) return false;
    // Advances only after a whole write, so samples from a failed append are overwritten by the
    // next. After a first append of 2048 samples, 4096 bytes, the sizes become 4132 at offset 4
    // and 4096 at offset 40.
    f.data_bytes += uint32_t(bytes);
    uint8_t size[4];
    Put32(size, 36 + f.data_bytes);
    bool ok = WriteAll(f.fd, size, 4, 4);
    Put32(size, f.data_bytes);
    return WriteAll(f.fd, size, 4, 40) && ok;
}

void CloseWavFile() {
    WavFile& f = TheFile();
    std::lock_guard<std::mutex> guard(f.lock);
    if (f.fd >= 0) ::close(f.fd);
    // Resetting the descriptor and path makes later appends fail, and makes opening the same path
    // start a fresh file.
    f.fd = -1;
    f.path.clear();
    f.data_bytes = 0;
}

}  // namespace kivhost::audio
