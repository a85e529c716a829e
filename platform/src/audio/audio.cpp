// Audio output calls: the port table and the choice of sink from KIV_AUDIO.
#include <kiv/audio.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "audio/output_port.h"
#include "core/run_settings.h"

using namespace kivhost::audio;

namespace {

// The lock guards the slots, not the ports in them, which have their own lock. Shared ownership
// lets a call that is still using a port finish after its slot has been emptied.
struct Ports {
    std::mutex lock;
    std::array<std::shared_ptr<OutputPort>, KIV_AUDIO_OUT_MAX_PORTS> open;  // index = id - 1
};

// Never freed, so calls made by other threads during exit still find the table.
Ports& ThePorts() {
    static Ports* ports = new Ports;
    return *ports;
}

// Returns a share of the port and drops the table lock, because Output may block for whole frames
// and must not hold up calls on other ports. An id out of range and a free slot both give null.
std::shared_ptr<OutputPort> FindPort(KivInt32 id) {
    if (id < 1 || id > KIV_AUDIO_OUT_MAX_PORTS) return nullptr;
    Ports& p = ThePorts();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.open[size_t(id - 1)];
}

bool IsRate(KivInt32 rate) {
    for (int r : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
        if (rate == r) return true;
    }
    return false;
}

// The output's sink: "null", "window", else the .wav file it names.
Sink ChosenSink(const std::string& output) {
    if (output == "null") return Sink::kNull;
    if (output == "window") return Sink::kDevice;
    return Sink::kWavFile;
}

}  // namespace

extern "C" {

KivInt32 kivAudioOutOpenPort(KivInt32 type, KivInt32 samplesPerFrame, KivInt32 rate,
                             KivInt32 mode) {
    if (type < KIV_AUDIO_OUT_PORT_TYPE_MAIN || type > KIV_AUDIO_OUT_PORT_TYPE_VOICE ||
        samplesPerFrame < KIV_AUDIO_OUT_MIN_SAMPLES ||
        samplesPerFrame > KIV_AUDIO_OUT_MAX_SAMPLES || samplesPerFrame % 64 != 0 || !IsRate(rate) ||
        (mode != KIV_AUDIO_OUT_MODE_MONO && mode != KIV_AUDIO_OUT_MODE_STEREO)) {
        return KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER;
    }
    Ports& p = ThePorts();
    std::lock_guard<std::mutex> guard(p.lock);
    // The lowest free slot is taken, so ids are reused: with ports 1 and 3 open, the next one is
    // 2. The table stays locked while the port is built, so two threads cannot claim the same
    // slot.
    for (size_t i = 0; i < p.open.size(); ++i) {
        if (p.open[i]) continue;
        const std::string output = kivhost::settings::AudioOutput();
        auto port = std::make_shared<OutputPort>(samplesPerFrame, rate, mode == 1 ? 2 : 1,
                                                 ChosenSink(output), output);
        // A port that is not ready is destroyed here without entering the table, and its slot
        // stays free.
        if (!port->Ready()) return KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER;
        p.open[i] = std::move(port);
        return KivInt32(i + 1);
    }
    return KIV_AUDIO_OUT_ERROR_PORT_FULL;
}

KivInt32 kivAudioOutReleasePort(KivInt32 port) {
    // Declared outside the locked block, so that if this is the last share, the port's destructor,
    // which joins a thread or closes the device, runs after the table is unlocked. Releasing a
    // port twice finds an empty slot and returns the error.
    std::shared_ptr<OutputPort> released;
    if (port >= 1 && port <= KIV_AUDIO_OUT_MAX_PORTS) {
        Ports& p = ThePorts();
        std::lock_guard<std::mutex> guard(p.lock);
        released = std::move(p.open[size_t(port - 1)]);
    }
    return released ? 0 : KIV_AUDIO_OUT_ERROR_INVALID_PORT;
}

KivInt32 kivAudioOutOutput(KivInt32 port, const void* pcm) {
    std::shared_ptr<OutputPort> p = FindPort(port);
    if (!p) return KIV_AUDIO_OUT_ERROR_INVALID_PORT;
    return p->Output(static_cast<const int16_t*>(pcm));
}

KivInt32 kivAudioOutSetVolume(KivInt32 port, KivInt32 flags, const KivInt32* vol) {
    std::shared_ptr<OutputPort> p = FindPort(port);
    if (!p) return KIV_AUDIO_OUT_ERROR_INVALID_PORT;
    if (!vol) return KIV_AUDIO_OUT_ERROR_INVALID_POINTER;
    if (flags < 1 || flags > 3) return KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER;
    for (int ch = 0; ch < 2; ++ch) {
        // Bit 0 selects vol[0] and bit 1 vol[1]: flags 2 checks and later sets just vol[1]. Both
        // values are checked before SetVolume is called, so a bad one leaves both channels
        // unchanged.
        if ((flags & (1 << ch)) && (vol[ch] < 0 || vol[ch] > KIV_AUDIO_VOLUME_0DB)) {
            return KIV_AUDIO_OUT_ERROR_INVALID_VOLUME;
        }
    }
    p->SetVolume(flags, vol);
    return 0;
}

}  // extern "C"
