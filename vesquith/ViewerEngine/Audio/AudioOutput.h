// AudioOutput and BgmAudioHandle: 16-bit stereo PCM frames to a platform audio-out port.
#pragma once

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool Initialise(unsigned int samplesPerFrame, unsigned int rate) = 0;
    virtual bool Terminate() = 0;
    virtual int WriteBlocking(void* pcm) = 0;
    virtual bool Flush() = 0;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
};

class BgmAudioHandle : public AudioOutput {
public:
    ~BgmAudioHandle() override { Terminate(); }
    bool Initialise(unsigned int samplesPerFrame, unsigned int rate) override;
    bool Terminate() override;
    int WriteBlocking(void* pcm) override;
    bool Flush() override;
    float GetVolume() const override { return float(m_volume) / 32768.0f; }
    void SetVolume(float volume) override;
    bool IsOpen() const { return m_open; }

private:
    int m_port = -1;
    bool m_open = false;
    int m_volume = 8192;  // a quarter of full volume at start
};
