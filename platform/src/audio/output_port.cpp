/*
 * Plays frames of 16-bit samples at the pace of the chosen sink. Output scales a frame and, for
 * the WAV sink, appends it to the file at once; for the others it joins a queue that the null
 * player's thread or the device's callback empties from the front. The frame being played stays at
 * the head of the queue, marked by playing_, until FrameDone removes it. One lock guards the queue
 * and its flags, and one condition variable wakes both the callers waiting for room and the null
 * player waiting for a frame.
 */
#include "audio/output_port.h"

#include <kiv/audio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include "audio/wav_file.h"

namespace kivhost::audio {
namespace {

// Atomic because it is shared by ports that each hold a different lock.
std::atomic<uint64_t> frames_played{0};

// The frame scaled by the per-channel volume (1/32768 units), saturated to 16 bits.
std::vector<int16_t> ScaledFrame(const int16_t* pcm, size_t count, int channels,
                                 const std::array<int32_t, 2>& volume) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Stereo samples alternate, so an even index takes volume[0] and an odd one volume[1];
        // mono uses volume[0]. At volume 16384 a sample of 1000 becomes 16384000 >> 15 = 500.
        int32_t v = (int32_t(pcm[i]) * volume[channels == 2 ? i & 1 : 0]) >> 15;
        out[i] = int16_t(std::clamp<int32_t>(v, -32768, 32767));
    }
    return out;
}

bool OpenDevice(int rate, int channels, int samples, SDL_AudioCallback fill, void* user,
                SDL_AudioDeviceID* device) {
    static std::once_flag once;
    static bool initialised = false;
    // The subsystem is started once for the process. A failure is remembered too, so later ports
    // fail here at once without another try.
    std::call_once(once, [] { initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    if (!initialised) return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    // The device's buffer may thus be smaller than a frame, which is why FillDevice keeps an
    // offset into the head frame.
    want.samples = Uint16(std::min(samples, 4096));
    want.callback = fill;
    want.userdata = user;
    *device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (*device == 0) return false;
    // SDL opens a device paused; the callback starts asking for samples after this call.
    SDL_PauseAudioDevice(*device, 0);
    return true;
}

}  // namespace

OutputPort::OutputPort(int samples_per_frame, int rate, int channels, Sink sink,
                       const std::string& wav_path)
    : samples_per_frame_(samples_per_frame),
      rate_(rate),
      channels_(channels),
      sink_(sink),
      volume_{KIV_AUDIO_VOLUME_0DB, KIV_AUDIO_VOLUME_0DB} {
    if (sink_ == Sink::kDevice &&
        !OpenDevice(rate, channels, samples_per_frame, &OutputPort::FillDevice, this, &device_)) {
        // This happens before the test for the null sink below, so a port that falls back also
        // gets its player thread.
        sink_ = Sink::kNull;
    }
    if (sink_ == Sink::kWavFile) ready_ = OpenWavFile(wav_path, rate, channels);
    if (sink_ == Sink::kNull) player_ = std::thread([this] { RunNullPlayer(); });
}

OutputPort::~OutputPort() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // Frames that have not played are dropped, not drained. A caller that wants to hear them
        // must first call Output with null.
        waiting_.clear();
    }
    changed_.notify_all();
    // The lock has to be free by now: the player needs it to wake and see stopping_, and a
    // callback that is still running needs it before the device can close.
    if (player_.joinable()) player_.join();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

// With a head frame playing, a queue of two still has room (2 - 1 < 2), while a queue of three
// blocks the caller. stopping_ is tested first because the destructor empties the queue while
// playing_ may still be set, and the unsigned subtraction would then wrap. With the WAV sink
// nothing is queued, so null returns at once.
int OutputPort::Output(const int16_t* pcm) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!pcm) {
        changed_.wait(guard, [&] { return stopping_ || (waiting_.empty() && !playing_); });
        return 0;
    }
    size_t count = size_t(samples_per_frame_) * size_t(channels_);
    // The volume is applied when a frame is queued, so a later SetVolume does not alter frames
    // already waiting.
    std::vector<int16_t> frame = ScaledFrame(pcm, count, channels_, volume_);
    if (sink_ == Sink::kWavFile) {
        if (!AppendToWavFile(frame.data(), frame.size())) return KIV_AUDIO_OUT_ERROR_INVALID_PORT;
        frames_played.fetch_add(1);
        return 0;
    }
    // The head frame may be playing; two more may wait behind it.
    changed_.wait(guard, [&] { return stopping_ || waiting_.size() - (playing_ ? 1 : 0) < 2; });
    if (stopping_) return KIV_AUDIO_OUT_ERROR_INVALID_PORT;
    waiting_.push_back(std::move(frame));
    changed_.notify_all();
    return 0;
}

void OutputPort::SetVolume(int flags, const int32_t* volume) {
    std::lock_guard<std::mutex> guard(lock_);
    if (flags & KIV_AUDIO_VOLUME_FLAG_L) volume_[0] = volume[0];
    if (flags & KIV_AUDIO_VOLUME_FLAG_R) volume_[1] = volume[1];
}

// Called under the lock when the head frame has sounded whole.
void OutputPort::FrameDone() {
    waiting_.pop_front();
    playing_ = false;
    head_offset_ = 0;
    frames_played.fetch_add(1);
    changed_.notify_all();
}

// Takes each frame for as long as it would play; a late start does not shorten the next.
void OutputPort::RunNullPlayer() {
    using Clock = std::chrono::steady_clock;
    // 1024 samples at 48000 Hz give 21333333 ns. The product is formed in 64 bits because it would
    // overflow 32.
    const auto frame_time =
        std::chrono::nanoseconds(int64_t(samples_per_frame_) * 1000000000 / rate_);
    Clock::time_point end = Clock::now();
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        playing_ = true;
        changed_.notify_all();  // the head no longer counts as waiting
        // With frames of 20 ms, one taken at 105 ms after the last ended at 100 ms runs until 125
        // ms, not 120.
        end = std::max(end, Clock::now()) + frame_time;
        // Waiting gives up the lock, so Output can queue frames meanwhile. The wait returns true
        // just when the port is stopping, and then the head frame must not be popped, as the queue
        // has been cleared.
        if (changed_.wait_until(guard, end, [&] { return stopping_; })) return;
        FrameDone();
    }
}

// The device's callback: the head frames' samples, silence when none wait.
void OutputPort::FillDevice(void* self, Uint8* stream, int length) {
    auto* port = static_cast<OutputPort*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t wanted = size_t(length) / 2;
    std::lock_guard<std::mutex> guard(port->lock_);
    // One request may span frames: with frames of 1024 samples, a request for 1500 takes 1024 from
    // the first and 476 from the second, and the next call goes on at offset 476.
    while (wanted > 0 && !port->waiting_.empty()) {
        if (!port->playing_) {
            port->playing_ = true;
            port->changed_.notify_all();
        }
        const std::vector<int16_t>& head = port->waiting_.front();
        size_t n = std::min(wanted, head.size() - port->head_offset_);
        std::memcpy(out, head.data() + port->head_offset_, n * 2);
        out += n;
        wanted -= n;
        port->head_offset_ += n;
        // FrameDone destroys the vector that `head` refers to, so nothing may use `head` after it.
        // For a device a frame counts as played once its last sample has been copied out.
        if (port->head_offset_ == head.size()) port->FrameDone();
    }
    std::memset(out, 0, wanted * 2);
}

uint64_t FramesPlayed() {
    return frames_played.load();
}

void ResetFramesPlayed() {
    frames_played.store(0);
}

}  // namespace kivhost::audio
