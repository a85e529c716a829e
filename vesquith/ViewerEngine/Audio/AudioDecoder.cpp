// The stream feeding, repeats and times that the MP3 and WAVE decoders share.
#include "Audio/AudioDecoder.h"

#include <algorithm>

#include "Fs/AsyncStreamer.h"

// Feeds the ring buffer from an asynchronous streamer and keeps the repeat count and the times.
// Each AddStreamData call polls the operation in flight, moves finished bytes from the staging
// block to the ring, or starts the next seek or read. Only one operation runs at a time, as all
// reads share the staging block. Restart merely marks a seek as pending, and it goes out before
// the next read.
bool StreamedAudioDecoder::SetIOBuffers(unsigned char* in, unsigned int inSize, unsigned char* out,
                                        unsigned int outSize) {
    if (!in || !out || inSize < m_layout.minimumInput || outSize < m_layout.minimumOutput)
        return false;
    if (m_ring.IsSet()) return false;
    m_in = in;
    m_staging = in;
    m_out = out;
    m_ring.Set(in + m_layout.stagingSize, kRingSize);
    m_ring.SetCompact(m_layout.compactRing);
    return true;
}

void StreamedAudioDecoder::ResetState() {
    // The stream thread may still be filling the staging block the header parse reads into.
    DropInFlight();
    m_ring.Reset();
    m_halfIndex = 0;
    m_samplingRate = 0;
    m_total = 0;
    m_decodedSamples = 0;
    m_bytesToRequest = 0;
    m_firstFilePosition = -1;
    m_nextFilePosition = -1;
    m_seekPending = false;
    m_inFlight = 0;
    m_restartToReport = false;
    m_totalTime = 0.0f;
    m_elapsedTime = 0.0f;
    m_sampleOffset = 0;
}

bool StreamedAudioDecoder::SetRepeatCounter(int repeats) {
    // Stores plays rather than repeats: 2 repeats become 3 plays, and 0 becomes 1. A negative
    // count is kept as it is and loops without end.
    m_repeatCounter = repeats < 0 ? repeats : repeats + 1;
    return true;
}

int StreamedAudioDecoder::GetRepeatCounter() const {
    return m_repeatCounter >= 1 ? m_repeatCounter - 1 : m_repeatCounter;
}

void StreamedAudioDecoder::Restart(int position, unsigned sampleOffset, bool atWrap) {
    m_nextFilePosition = position;
    m_seekPending = true;
    m_sampleOffset = sampleOffset;
    if (!atWrap) {
        m_ring.Reset();
        m_bytesToRequest = 0;
        // The end of the last play may have been read already: it is to be read again.
        if (m_repeatCounter == 0) m_repeatCounter = 1;
    }
}

void StreamedAudioDecoder::DropInFlight() {
    if (m_inFlight == 0 || !m_streamer) return;
    int result = 0;
    m_streamer->WaitForAsyncResult(&result, 100);
    m_inFlight = 0;
}

bool StreamedAudioDecoder::AddStreamData() {
    if (!m_streamer) return false;
    if (m_inFlight != 0) {
        int result = 0;
        int answer = m_streamer->PollForAsyncResult(&result);
        // Still running: the staging block belongs to the stream, so nothing new is started.
        if (answer == 0) return true;
        int operation = m_inFlight;
        m_inFlight = 0;
        if (answer == 2 || result < 0) return false;
        if (operation == AsyncStreamer::kSeek) {
            m_seekPending = false;
        } else if (result > 0) {
            m_ring.Put(m_staging, unsigned(result));
        } else {
            // A read of zero bytes marks the end of the track. A count of 3 drops to 2 and the
            // track starts again, 1 drops to 0 and it stops, and a negative count never changes.
            if (m_repeatCounter > 0) --m_repeatCounter;
            if (m_repeatCounter != 0) {
                m_decodedSamples = 0;
                m_restartToReport = true;
                MoveTo(0.0f, true);
            }
        }
        return true;
    }
    // A refill waits until more than half the ring is free, then asks for all the free room,
    // spread over several calls.
    if (m_bytesToRequest == 0 && m_ring.GetFree() > m_ring.GetSize() / 2)
        m_bytesToRequest = m_ring.GetFree();
    if (m_bytesToRequest != 0) {
        if (m_seekPending) {
            if (!m_streamer->RequestAsyncSeek(m_nextFilePosition, IStreamer::kSeekBegin))
                return false;
            m_inFlight = AsyncStreamer::kSeek;
        } else {
            // With a staging size of 4096, 10000 wanted bytes go out as reads of 4096, 4096 and
            // 1808.
            unsigned count = std::min(m_bytesToRequest, m_layout.stagingSize);
            if (!m_streamer->RequestAsyncRead(m_staging, int(count))) return false;
            m_inFlight = AsyncStreamer::kRead;
            m_bytesToRequest -= count;
            m_nextFilePosition += int(count);
        }
    }
    return true;
}

bool StreamedAudioDecoder::UpdateElapsedTime() {
    // The division is between integers, so the time moves in whole seconds: 66150 samples at 44100
    // give 1.0.
    m_elapsedTime =
        m_samplingRate ? float((m_decodedSamples + m_sampleOffset) / m_samplingRate) : 0.0f;
    const bool restarted = m_restartToReport;
    m_restartToReport = false;
    return restarted;
}
