// The background-music port: opening, frame writes, flushing and volume.
#include "Audio/AudioOutput.h"

#include <kiv/audio.h>

#include "Os/Thread.h"

namespace {
// Drives a single background-music port, from opening it through writing frames to releasing it.
// Initialise closes a port that is still open before asking for another, and Terminate flushes
// before the release.
constexpr unsigned kFlushSettleMicroseconds = 10000;
}

bool BgmAudioHandle::Initialise(unsigned int samplesPerFrame, unsigned int rate) {
    Terminate();
    int port = kivAudioOutOpenPort(KIV_AUDIO_OUT_PORT_TYPE_BGM, int(samplesPerFrame), int(rate),
                                   KIV_AUDIO_OUT_MODE_STEREO);
    if (port > 0) {
        m_port = port;
        m_open = true;
        // SetVolume reaches the port only while it is open, so the stored level is sent again
        // here.
        SetVolume(GetVolume());
    }
    return m_open;
}

bool BgmAudioHandle::Terminate() {
    if (m_open) {
        Flush();
        kivAudioOutReleasePort(m_port);
        m_port = -1;
        m_open = false;
    }
    return true;
}

int BgmAudioHandle::WriteBlocking(void* pcm) {
    return kivAudioOutOutput(m_port, pcm);
}

bool BgmAudioHandle::Flush() {
    int result = kivAudioOutOutput(m_port, nullptr);
    Thread::Delay(kFlushSettleMicroseconds);
    return result >= 0;
}

void BgmAudioHandle::SetVolume(float volume) {
    // Full volume 1.0 becomes 32768 and 0.5 becomes 16384, the same for left and right.
    m_volume = int(volume * 32768.0f);
    if (m_open) {
        int both[2] = {m_volume, m_volume};
        kivAudioOutSetVolume(m_port, KIV_AUDIO_VOLUME_FLAG_L | KIV_AUDIO_VOLUME_FLAG_R, both);
    }
}
