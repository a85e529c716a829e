// TextureDecoderImpl: the JPEG decoder's reserved buffers and the JPEG and PNG decodes.
#pragma once

#include <mutex>

#include <kiv/kernel.h>

class JpegTexture;
class PngTexture;

class TextureDecoderImpl {
public:
    static constexpr unsigned kStreamSize = 345600;
    static constexpr unsigned kOutputSize = 1382400;  // 720 x 480 pixels x 4
    static constexpr unsigned kTempSize = 522240;     // 720 x 480 plus two 368 x 240 planes
    static constexpr unsigned kSecondSize = 691200;
    static constexpr unsigned kBlockSize = 0x300000;
    static constexpr int kMaxWidth = 720;   // after rounding to 16 and then to 64
    static constexpr int kMaxHeight = 480;  // after rounding to 16
    static constexpr int kMaxPngSide = 4096;

    bool Initialise();
    void Terminate();
    bool DecodeJpeg(JpegTexture* texture);
    bool DecodePng(PngTexture* texture);

    // A further "jpegdec" block of the size rounded up to 256 KiB.
    void* AllocCdram(unsigned int size, int& id);
    void FreeCdram(int& id);

    char* GetStreamBuffer() const { return m_stream; }

private:
    unsigned m_streamSize = 0;
    unsigned m_outputSize = 0;
    unsigned m_tempSize = 0;
    unsigned m_secondSize = 0;
    unsigned m_totalSize = 0;
    KivUID m_blockId = -1;
    char* m_base = nullptr;
    char* m_stream = nullptr;
    char* m_output = nullptr;
    char* m_temp = nullptr;
    char* m_second = nullptr;
    // The buffers are shared, and loads complete on more than one thread.
    std::mutex m_jpegLock;
};
