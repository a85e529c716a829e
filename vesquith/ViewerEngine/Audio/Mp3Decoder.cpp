// The MP3 decoder: header parsing, one frame per decode, seeking by fraction of the data.
#include "Audio/Mp3Decoder.h"

#include <cstring>

#include "Fs/AsyncStreamer.h"

Mp3Decoder::Mp3Decoder()
    : StreamedAudioDecoder(
          {0x28000, 2 * kOutputHalfBytes, Mp3::kFirstFrameSearchBytes, kOutputHalfBytes, true}) {}

bool Mp3Decoder::Initialise() {
    if (!m_streamer || !m_streamer->GetStreamer()->IsOpen() || !HasBuffers()) return false;
    ResetState();
    m_dataStart = m_dataEnd = -1;
    m_bitRate = 0;
    m_isVbr = false;
    m_vbrFrames = 0;
    if (!ParseMp3Header()) return false;
    ComputeTrackTime();
    return true;
}

bool Mp3Decoder::Terminate() {
    DropInFlight();
    ReleaseController();
    m_ring.Reset();
    return true;
}

bool Mp3Decoder::AcquireController(unsigned int channels, unsigned int version) {
    ReleaseController();
    std::memset(&m_control, 0, sizeof(m_control));
    std::memset(&m_info, 0, sizeof(m_info));
    m_control.size = sizeof(m_control);
    m_control.wordLength = KIV_AUDIODEC_WORD_LENGTH_16BITS;
    m_control.pInfo = &m_info;
    m_info.size = sizeof(m_info);
    m_info.ch = channels;
    m_info.version = version;
    m_acquired = kivAudiodecCreateDecoder(&m_control, KIV_AUDIODEC_TYPE_MP3) == 0;
    return m_acquired;
}

void Mp3Decoder::ReleaseController() {
    if (m_acquired) kivAudiodecDeleteDecoder(&m_control);
    m_acquired = false;
}

bool Mp3Decoder::ParseMp3Header() {
    IStreamer* streamer = m_streamer->GetStreamer();
    Mp3::Stream stream;
    // The stream is played only when its own first frame is (false headers of the played kind
    // can lie inside the audio data of another).
    if (!Mp3::FindStream(streamer, m_staging, &stream) || stream.firstFrame < 0 ||
        !stream.header.IsPlayed())
        return false;
    const Mp3Header& header = stream.header;
    if (!AcquireController(header.GetNumChannels(), header.GetVersion())) return false;
    // The audio is timed and sought from the first frame, past any bytes before it.
    const int start = stream.firstFrame, end = stream.dataEnd;
    m_dataStart = start;
    m_dataEnd = end;
    m_samplingRate = header.GetSampling();
    m_bitRate = header.GetBitRate();
    if (!Mp3::GetVbrInfo(streamer, unsigned(start), int(header.GetNumChannels()), m_isVbr,
                         m_vbrFrames)) {
        ReleaseController();
        return false;
    }
    m_samplesPerFrame = m_control.maxPcmSize / m_info.ch / 2;
    m_total = m_isVbr ? unsigned(m_vbrFrames)
                      : unsigned(double(end - start) * 8.0 / (double(m_bitRate) * 1000.0) *
                                 double(m_samplingRate) / double(m_samplesPerFrame));
    m_firstFilePosition = m_nextFilePosition = start;
    // The stream reads go on from the first frame.
    return streamer->Seek(start, IStreamer::kSeekBegin) == start;
}

void Mp3Decoder::ComputeTrackTime() {
    m_totalTime = Mp3::ComputeTrackTime(unsigned(m_dataStart), unsigned(m_dataEnd), m_isVbr,
                                        unsigned(m_vbrFrames), m_samplingRate, m_bitRate);
}

int Mp3Decoder::Decode(short*& pcm, bool& finished) {
    pcm = nullptr;
    finished = false;
    unsigned held = m_ring.GetCount();
    if (held >= 4 && m_acquired) {
        unsigned char const* frame = m_ring.Get(4);
        if (!Mp3Header(frame).IsValid()) {
            // Bytes that are no frame (garbage, a damaged header): go on at the next frame
            // held, or report the failure when none is.
            unsigned char const* next = Mp3::SearchNextFrameHeader(frame + 1, held - 1);
            if (!next) return -1;
            m_ring.Drop(unsigned(next - frame));
            held = m_ring.GetCount();
            frame = m_ring.Get(4);
        }
        Mp3Header header(frame);
        unsigned length = header.ComputeFrameLength();
        if (length == 0 || length > KIV_AUDIODEC_MP3_MAX_ES_SIZE) return -1;
        if (length <= held) {
            m_control.pEs = m_ring.Get(length);
            m_control.inputEsSize = length;
            m_control.pPcm = CurrentHalf();
            if (kivAudiodecDecode(&m_control) != 0) {
                int reason = 0;
                kivAudiodecGetInternalError(&m_control, &reason);
                return -1;
            }
            m_ring.Drop(m_control.inputEsSize < held ? m_control.inputEsSize : held);
            unsigned bytes = m_control.outputPcmSize;
            if (m_info.ch == 1 && bytes * 2 <= kOutputHalfBytes) {
                // The port is stereo: each mono sample goes to both channels.
                short* samples = CurrentHalf();
                for (unsigned i = bytes / 2; i-- > 0;)
                    samples[2 * i] = samples[2 * i + 1] = samples[i];
                bytes *= 2;
            }
            pcm = TakeHalf();
            m_decodedSamples += m_samplesPerFrame;
            if (bytes != 0) return int(bytes);
            pcm = nullptr;
        } else if (m_repeatCounter == 0) {
            // A cut last frame: nothing more will arrive to complete it.
            m_ring.Reset();
        }
    } else if (m_repeatCounter == 0) {
        m_ring.Reset();
    }
    // Waiting for the stream: nothing to play rather than the previous half again.
    finished = m_repeatCounter == 0 && m_ring.GetCount() == 0;
    return 0;
}

bool Mp3Decoder::MoveTo(float fraction, bool atWrap) {
    unsigned frame = unsigned(fraction * float(m_total));
    if (frame >= m_total) return false;
    if (!atWrap) DropInFlight();
    int position = Mp3::SeekToPosition(m_streamer->GetStreamer(), m_dataStart, m_dataEnd, fraction);
    if (position < 0) return false;
    if (position != m_nextFilePosition) Restart(position, frame * m_samplesPerFrame, atWrap);
    return true;
}

float Mp3Decoder::GetPlayPosition() const {
    return m_total ? float(m_decodedSamples) / float(m_samplesPerFrame * m_total) : 1.0f;
}
