// One audio output port: its queue of at most two waiting frames and whatever plays them
// (a real-time null player, the WAV file, or the host's sound device).
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivhost::audio {

enum class Sink { kNull, kWavFile, kDevice };

class OutputPort {
public:
    // `wav_path` is used by the WAV sink only. A device sink that cannot open falls back
    // to null.
    OutputPort(int samples_per_frame, int rate, int channels, Sink sink,
               const std::string& wav_path);
    ~OutputPort();
    OutputPort(const OutputPort&) = delete;
    OutputPort& operator=(const OutputPort&) = delete;

    // False when the WAV file could not be started.
    bool Ready() const { return ready_; }

    // Queues one frame (blocking while two wait); null waits until all have played.
    int Output(const int16_t* pcm);
    void SetVolume(int flags, const int32_t* volume);

private:
    void RunNullPlayer();
    static void FillDevice(void* self, Uint8* stream, int length);
    void FrameDone();

    const int samples_per_frame_;
    const int rate_;
    const int channels_;
    Sink sink_;
    bool ready_ = true;
    std::array<int32_t, 2> volume_;

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<int16_t>> waiting_;
    bool playing_ = false;    // the null player or the device holds the head frame
    size_t head_offset_ = 0;  // samples of the head frame the device has taken
    bool stopping_ = false;
    std::thread player_;
    SDL_AudioDeviceID device_ = 0;
};

// Frames played by all ports, and its reset for tests.
uint64_t FramesPlayed();
void ResetFramesPlayed();

}  // namespace kivhost::audio
