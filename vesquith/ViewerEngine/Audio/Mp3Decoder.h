// Mp3Decoder: MPEG 1 Layer III frames from the ring through the platform audio decoder.
#pragma once

#include <kiv/audiodec.h>

#include "Audio/AudioDecoder.h"
#include "Audio/Mp3Header.h"

// Decodes the frames held in the inherited ring one at a time into an output half and turns seeks
// into file positions. Initialise parses the first frame's header and thereby acquires the
// platform decoder that Decode needs; Terminate or the destructor gives it back.
class Mp3Decoder : public StreamedAudioDecoder {
public:
    // One frame as 16-bit stereo: 1,152 samples * 2 channels * 2 bytes.
    static constexpr unsigned kOutputHalfBytes = 4608;

    Mp3Decoder();
    ~Mp3Decoder() override { ReleaseController(); }
    bool Initialise() override;
    bool Terminate() override;
    int Decode(short*& pcm, bool& finished) override;
    float GetPlayPosition() const override;
    bool ParseMp3Header();
    void ComputeTrackTime();
    bool AcquireController(unsigned int channels, unsigned int version);
    void ReleaseController();
    unsigned GetNumChannels() const { return m_info.ch; }

private:
    bool MoveTo(float fraction, bool atWrap) override;

    KivAudiodecCtrl m_control = {};
    KivAudiodecInfoMp3 m_info = {};
    bool m_acquired = false;
    int m_dataStart = -1;
    int m_dataEnd = -1;
    unsigned m_bitRate = 0;
    bool m_isVbr = false;
    int m_vbrFrames = 0;
};
