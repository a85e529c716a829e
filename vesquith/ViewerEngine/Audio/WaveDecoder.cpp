// The WAVE decoder: header checks, and PCM copied from the ring into the output halves.
#include "Audio/WaveDecoder.h"

#include <cstring>

#include "Fs/AsyncStreamer.h"

namespace {

// Accepts one narrow WAVE format and plays its samples without conversion. Initialise needs an
// open streamer and buffers; it reads the header into the staging block, checks it and passes the
// bytes behind it to the ring. Decode then copies up to 1024 bytes per call from the ring into an
// output half. MoveTo turns a fraction of the track into a file position and restarts the stream
// there.
constexpr unsigned kSamplingRates[] = {8000,  11025, 12000, 16000, 22050,
                                       24000, 32000, 44100, 48000};

unsigned Le32(unsigned char const* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}
unsigned Le16(unsigned char const* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

bool IsSupportedRate(unsigned rate) {
    for (unsigned known : kSamplingRates)
        if (known == rate) return true;
    return false;
}

}  // namespace

bool Mp3::ValidateRiffHeader(RIFFHeader* header, unsigned int fileSize) {
    // The test for 8 comes before the subtraction, which would wrap for a smaller unsigned size. A
    // 1044-byte file must store 1036.
    return std::memcmp(header->riff, "RIFF", 4) == 0 && fileSize >= 8 &&
           Le32(header->size) == fileSize - 8 && std::memcmp(header->wave, "WAVE", 4) == 0;
}

WaveDecoder::WaveDecoder()
    : StreamedAudioDecoder({0x30000, 2 * kWaveOutputBytesPerAudioFrame, 65536,
                            kWaveOutputBytesPerAudioFrame, false}) {}

bool WaveDecoder::Initialise() {
    if (!m_streamer || !m_streamer->GetStreamer()->IsOpen() || !HasBuffers()) return false;
    ResetState();
    if (!ParseWaveHeader()) return false;
    ComputeTrackTime();
    return true;
}

bool WaveDecoder::Terminate() {
    DropInFlight();
    m_ring.Reset();
    return true;
}

bool WaveDecoder::ParseWaveHeader() {
    IStreamer* streamer = m_streamer->GetStreamer();
    if (streamer->Seek(0, IStreamer::kSeekBegin) != 0) return false;
    unsigned fileSize = streamer->GetFileSize();
    int got = streamer->Read(m_staging, int(m_layout.stagingSize));
    if (got < 36) return false;
    unsigned char const* h = m_staging;
    if (!Mp3::ValidateRiffHeader(reinterpret_cast<RIFFHeader*>(m_staging), fileSize)) return false;
    unsigned rate = Le32(h + 24);
    unsigned fmtSize = Le32(h + 16);
    // The rates must agree with each other: at 44100 Hz the byte rate has to be 176400, four bytes
    // per stereo sample. With fmtSize 16 the last test demands 44 bytes read, and as a failed
    // format ends the next condition early, the reads at 36 and 40 stay inside what was read.
    bool format = std::memcmp(h + 12, "fmt ", 4) == 0 && fmtSize == 16 && Le16(h + 20) == 1 &&
                  Le16(h + 22) == 2 && IsSupportedRate(rate) && Le32(h + 28) == rate * 4 &&
                  Le16(h + 32) == 4 && Le16(h + 34) == 16 && fmtSize + 28 <= unsigned(got);
    if (!format || std::memcmp(h + 36, "data", 4) != 0 || Le32(h + 40) != fileSize - kHeaderSize)
        return false;
    m_samplingRate = rate;
    m_samplesPerFrame = 256;
    m_total = Le32(h + 40) / 2 / 2;
    m_firstFilePosition = m_nextFilePosition = int(kHeaderSize);
    unsigned rest = unsigned(got) - kHeaderSize;
    // If the ring takes less than the rest, the header counts as failed, since the bytes cut off
    // would be missing from the track.
    return m_ring.Put(m_staging + kHeaderSize, rest) == rest;
}

void WaveDecoder::ComputeTrackTime() {
    // The division is between integers, so the time is in whole seconds: 450000 samples at 44100
    // Hz give 10.0.
    m_totalTime = m_samplingRate ? float(m_total / m_samplingRate) : 0.0f;
}

int WaveDecoder::Decode(short*& pcm, bool& finished) {
    pcm = nullptr;
    finished = false;
    unsigned k = m_ring.GetCount() < kWaveOutputBytesPerAudioFrame ? m_ring.GetCount()
                                                                   : kWaveOutputBytesPerAudioFrame;
    // A part frame while the stream still delivers would put a gap into the track: wait for
    // the rest; only the track's very end plays short.
    if (k < kWaveOutputBytesPerAudioFrame && m_repeatCounter != 0) k = 0;
    if (k > 0) {
        short* half = CurrentHalf();
        m_ring.Consume(reinterpret_cast<unsigned char*>(half), k);
        // A short last frame plays silence after its samples, not the previous frame's.
        std::memset(reinterpret_cast<unsigned char*>(half) + k, 0,
                    kWaveOutputBytesPerAudioFrame - k);
        // Four bytes make one stereo sample, so a full frame of 1024 bytes counts 256.
        m_decodedSamples += k / 4;
        pcm = TakeHalf();
        return int(k);
    }
    // Waiting for the stream: nothing to play rather than the previous half again.
    finished = m_repeatCounter == 0 && m_ring.GetCount() == 0;
    return 0;
}

bool WaveDecoder::MoveTo(float fraction, bool atWrap) {
    // A fraction of 1.0 gives m_total itself and is refused below, as no sample lies there.
    unsigned sample = unsigned(fraction * float(m_total));
    if (sample >= m_total) return false;
    if (!atWrap) DropInFlight();
    int position = m_firstFilePosition + int(sample * 4);
    // Sample 1000 lies at 44 + 4000 = 4044. When the stream would read that position next anyway,
    // it simply carries on.
    if (position != m_nextFilePosition) Restart(position, sample, atWrap);
    return true;
}

float WaveDecoder::GetPlayPosition() const {
    return m_total ? float(m_decodedSamples) / float(m_total) : 1.0f;
}
