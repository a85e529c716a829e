// AudioDecoder: the interface the music player drives, and the stream feeding both decoders
// share (ring buffer, output halves, repeats, positions and times).
#pragma once

#include "Audio/RingBuffer.h"

class AsyncStreamer;

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual bool SetIOBuffers(unsigned char* in, unsigned int inSize, unsigned char* out,
                              unsigned int outSize) = 0;
    virtual void SetStreamer(AsyncStreamer* streamer) = 0;
    virtual bool Initialise() = 0;
    virtual bool Terminate() = 0;
    // Bytes of PCM placed at pcm (0 when none); -1 when the data there does not decode.
    virtual int Decode(short*& pcm, bool& finished) = 0;
    virtual bool ResetPlayPosition() = 0;
    virtual bool SetPlayPosition(float fraction) = 0;
    virtual float GetPlayPosition() const = 0;
    virtual bool SetRepeatCounter(int repeats) = 0;
    virtual int GetRepeatCounter() const = 0;
    virtual bool AddStreamData() = 0;
    virtual unsigned GetOutputSamplePerAudioFrame() const = 0;
    virtual bool UpdateElapsedTime() = 0;
    virtual float GetTotalTrackTimeInSecs() const = 0;
    virtual float GetElapsedTrackTimeInSecs() const = 0;
    virtual unsigned GetSamplingRate() const = 0;
    virtual void PrintInfo() const = 0;
};

// What the MP3 and WAVE decoders share; the layout numbers are each format's.
class StreamedAudioDecoder : public AudioDecoder {
public:
    struct Layout {
        unsigned minimumInput;
        unsigned minimumOutput;
        unsigned stagingSize;  // the largest stream read, at the start of the input buffer
        unsigned halfBytes;    // one output half
        bool compactRing;
    };
    static constexpr unsigned kRingSize = 131072;

    bool SetIOBuffers(unsigned char* in, unsigned int inSize, unsigned char* out,
                      unsigned int outSize) override;
    // A replaced streamer finished its operation when it closed: nothing is in flight then.
    void SetStreamer(AsyncStreamer* streamer) override {
        if (streamer != m_streamer) m_inFlight = 0;
        m_streamer = streamer;
    }
    bool ResetPlayPosition() override { return SetPlayPosition(0.0f); }
    bool SetPlayPosition(float fraction) override { return MoveTo(fraction, false); }
    bool SetRepeatCounter(int repeats) override;
    int GetRepeatCounter() const override;
    bool AddStreamData() override;
    unsigned GetOutputSamplePerAudioFrame() const override { return m_samplesPerFrame; }
    bool UpdateElapsedTime() override;
    float GetTotalTrackTimeInSecs() const override { return m_totalTime; }
    float GetElapsedTrackTimeInSecs() const override { return m_elapsedTime; }
    unsigned GetSamplingRate() const override { return m_samplingRate; }
    void PrintInfo() const override {}
    bool IsLooping() const { return m_repeatCounter != 0; }
    unsigned GetMinimumInputBufferSize() const { return m_layout.minimumInput; }
    unsigned GetMinimumOutputBufferSize() const { return m_layout.minimumOutput; }

protected:
    explicit StreamedAudioDecoder(Layout const& layout) : m_layout(layout) {}
    // `atWrap` is the restart of a repeat: the ring keeps the end of the track playing.
    virtual bool MoveTo(float fraction, bool atWrap) = 0;
    void ResetState();
    bool HasBuffers() const { return m_in && m_out && m_ring.IsSet(); }
    // Waits for the operation in flight and forgets it: its bytes belong to the old place,
    // and the streamer is free for a synchronous search.
    void DropInFlight();
    // After a move the ring's bytes belong to the old place (not at a repeat's wrap, where
    // the ring still plays the end), and the track's end is ahead again.
    void Restart(int position, unsigned sampleOffset, bool atWrap);
    short* CurrentHalf() const {
        return reinterpret_cast<short*>(m_out + m_halfIndex * m_layout.halfBytes);
    }
    short* TakeHalf() {
        short* half = CurrentHalf();
        m_halfIndex ^= 1;
        return half;
    }

    Layout m_layout;
    AsyncStreamer* m_streamer = nullptr;
    unsigned char* m_in = nullptr;
    unsigned char* m_out = nullptr;
    unsigned char* m_staging = nullptr;
    RingBuffer<unsigned char> m_ring;
    unsigned m_halfIndex = 0;
    int m_repeatCounter = 1;
    unsigned m_samplingRate = 0;
    unsigned m_samplesPerFrame = 0;
    unsigned m_total = 0;  // frames (MP3) or samples (WAVE)
    unsigned m_decodedSamples = 0;
    unsigned m_bytesToRequest = 0;
    int m_firstFilePosition = -1;
    int m_nextFilePosition = -1;
    bool m_seekPending = false;
    int m_inFlight = 0;  // 0 nothing, 2 a seek, 3 a read
    // Set when the stream starts the track again for a repeat, taken by the next
    // UpdateElapsedTime: the decoded count alone misses a wrap read one frame after the last
    // update (the count is then back where it was).
    bool m_restartToReport = false;
    float m_totalTime = 0.0f;
    float m_elapsedTime = 0.0f;
    unsigned m_sampleOffset = 0;
};
