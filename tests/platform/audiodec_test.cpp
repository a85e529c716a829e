// MP3 decoder: one hand-made Layer III frame per call, info frames, bad pointers, instances.
#include <gtest/gtest.h>
#include <kiv/audiodec.h>

#include <cstring>
#include <vector>

namespace {

// A frame of silence: the header, then zeroed side information and main data (every
// granule with no bits decodes to zeros). `xing` writes an info tag where encoders put it.
std::vector<uint8_t> Frame(uint8_t b1, uint8_t b2, uint8_t b3, size_t length, bool xing = false) {
    // `length` counts the four header bytes too and must match what the header implies: 144 *
    // 128000 / 44100 gives 417 for 128 kbit/s at 44.1 kHz, one more with the padding bit, and 72 *
    // 64000 / 22050 gives 208 for the MPEG-2 case.
    std::vector<uint8_t> f(length, 0);
    f[0] = 0xFF;
    f[1] = b1;
    f[2] = b2;
    f[3] = b3;
    if (xing) {
        // The tag follows the header and the side information, which in MPEG-1 takes 17 bytes for
        // mono (top two bits of b3 both set) and 32 otherwise. A stereo frame thus has it at
        // offset 36.
        size_t at = 4 + ((b3 >> 6) == 3 ? 17 : 32);
        // The length is given explicitly because the tag contains zero bytes, at which a string
        // copy would stop.
        std::memcpy(&f[at], "Xing\0\0\0\x03\0\0\x03\xE8\0\x01\x00\x00", 16);  // frames, bytes
    }
    return f;
}

class AudiodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 2 is the number of decoders that may exist at once; the instance test relies on the
        // third being refused.
        KivAudiodecInitParam init{sizeof(KivAudiodecInitParam), 2};
        ASSERT_EQ(kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &init), 0);
    }
    // The result is not checked, since a test may already have ended the library itself.
    void TearDown() override { kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3); }

    // A decoder of `channels` writing into pcm_.
    int Create(KivAudiodecCtrl& ctrl, KivAudiodecInfoMp3& info, unsigned channels) {
        // ctrl keeps pointers to info and to pcm_, so the caller has to keep info alive as long as
        // ctrl is in use. Decoders created in the same test share pcm_ and overwrite each other's
        // output.
        info = {sizeof(KivAudiodecInfoMp3), channels, 3};
        ctrl = {};
        ctrl.size = sizeof(KivAudiodecCtrl);
        ctrl.wordLength = KIV_AUDIODEC_WORD_LENGTH_16BITS;
        ctrl.pInfo = &info;
        ctrl.pPcm = pcm_.data();
        return kivAudiodecCreateDecoder(&ctrl, KIV_AUDIODEC_TYPE_MP3);
    }
    // Four bytes per sample position hold two channels of 16 bits. The 16 extra bytes let a test
    // look just behind a full stereo frame without leaving the vector.
    std::vector<uint8_t> pcm_ =
        std::vector<uint8_t>(KIV_AUDIODEC_MP3_MAX_SAMPLES * 4 + 16, 0xAB);  // and a guard
};

TEST_F(AudiodecTest, RecordSizesAreThoseOfThisHost) {
    EXPECT_EQ(sizeof(KivAudiodecInitParam), 8u);
    EXPECT_EQ(sizeof(KivAudiodecInfoMp3), 12u);
    // Ten 32-bit fields where pointers are 32 bits; 64-bit pointers make it 56.
    EXPECT_EQ(sizeof(KivAudiodecCtrl), sizeof(void*) == 8 ? 56u : 40u);
}

TEST_F(AudiodecTest, DecodesOneFrameAtTheInputPointer) {
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        unsigned channels;  // of the decoder
        uint32_t pcm_bytes;
    };
    // The output size follows from the decoder's channels, not the stream's: an MPEG-1 frame has
    // 1152 samples per channel, so 1152 * 2 * 2 = 4608 bytes for two channels and 2304 for one. An
    // MPEG-2 frame has 576, hence 2304 bytes in stereo.
    const Case cases[] = {
        {"128 kbit/s stereo", Frame(0xFB, 0x90, 0x00, 417), 2, 4608},
        {"padded", Frame(0xFB, 0x92, 0x00, 418), 2, 4608},
        {"Xing info frame", Frame(0xFB, 0x90, 0x00, 417, true), 2, 4608},
        {"mono", Frame(0xFB, 0x90, 0xC0, 417), 1, 2304},
        {"mono widened", Frame(0xFB, 0x90, 0xC0, 417), 2, 4608},
        {"stereo mixed down", Frame(0xFB, 0x90, 0x00, 417), 1, 2304},
        {"MPEG-2 64 kbit/s 22.05 kHz", Frame(0xF3, 0x80, 0x00, 208), 2, 2304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KivAudiodecCtrl ctrl;
        KivAudiodecInfoMp3 info;
        ASSERT_EQ(Create(ctrl, info, c.channels), 0);
        // Creating the decoder fills in both limits. maxPcmSize is always based on 1152 samples,
        // even in the MPEG-2 case, where a frame yields only half of that.
        EXPECT_EQ(ctrl.inputEsSize, uint32_t(KIV_AUDIODEC_MP3_MAX_ES_SIZE));
        EXPECT_EQ(ctrl.maxPcmSize, 1152u * c.channels * 2);
        // Two frames back to back: each call takes just the first one there.
        std::vector<uint8_t> two = c.frame;
        two.insert(two.end(), c.frame.begin(), c.frame.end());
        for (int i = 0; i < 2; ++i) {
            ctrl.pEs = two.data() + i * c.frame.size();
            // The field works both ways: before the call it holds the bytes available, afterwards
            // the bytes consumed, so it has to be set again each time. With 417-byte frames it
            // goes in as 834, comes back as 417, and goes in as 417 for the second frame.
            ctrl.inputEsSize = uint32_t(two.size() - i * c.frame.size());
            // Without the refill, the second pass could find the zeros left by the first and pass
            // without any output being written.
            std::fill(pcm_.begin(), pcm_.end(), 0xAB);
            ASSERT_EQ(kivAudiodecDecode(&ctrl), 0) << "frame " << i;
            EXPECT_EQ(ctrl.inputEsSize, c.frame.size());
            EXPECT_EQ(ctrl.outputPcmSize, c.pcm_bytes);
            for (uint32_t b = 0; b < c.pcm_bytes; ++b) ASSERT_EQ(pcm_[b], 0) << b;
            EXPECT_EQ(pcm_[c.pcm_bytes], 0xAB) << "nothing past the PCM";
        }
        // Only two decoders may exist at a time, so keeping them would make Create fail in the
        // third case.
        EXPECT_EQ(kivAudiodecDeleteDecoder(&ctrl), 0);
    }
}

TEST_F(AudiodecTest, AnythingButAWholeFrameFails) {
    KivAudiodecCtrl ctrl;
    KivAudiodecInfoMp3 info;
    // One decoder serves all the cases, so that the good frame at the end shows that failures
    // leave it usable.
    ASSERT_EQ(Create(ctrl, info, 2), 0);
    std::vector<uint8_t> frame = Frame(0xFB, 0x90, 0x00, 417);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // exactly the bytes given
        KivInt32 result;
    };
    // The first three cases offer a start without the sync byte, 416 of 417 bytes, and less than a
    // header. The others are 417 bytes long with one header byte changed: the layer bits, a bit
    // rate index of 0, and sample rate bits that are both set.
    const Case cases[] = {
        {"inside a frame", std::vector<uint8_t>(frame.begin() + 1, frame.end()),
         KIV_AUDIODEC_ERROR_BAD_FRAME},
        {"cut short", std::vector<uint8_t>(frame.begin(), frame.begin() + 416),
         KIV_AUDIODEC_ERROR_BAD_FRAME},
        {"three bytes", std::vector<uint8_t>(frame.begin(), frame.begin() + 3),
         KIV_AUDIODEC_ERROR_BAD_FRAME},
        {"layer II", Frame(0xFD, 0x90, 0x00, 417), KIV_AUDIODEC_ERROR_BAD_FRAME},
        {"free format", Frame(0xFB, 0x00, 0x00, 417), KIV_AUDIODEC_ERROR_BAD_FRAME},
        {"reserved rate", Frame(0xFB, 0x9C, 0x00, 417), KIV_AUDIODEC_ERROR_BAD_FRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl.pEs = c.bytes.data();
        ctrl.inputEsSize = uint32_t(c.bytes.size());
        EXPECT_EQ(kivAudiodecDecode(&ctrl), c.result);
        EXPECT_EQ(ctrl.outputPcmSize, 0u);
    }
    ctrl.pEs = nullptr;
    EXPECT_EQ(kivAudiodecDecode(&ctrl), KIV_AUDIODEC_ERROR_INVALID_POINTER);
    // After all that, a whole frame still decodes.
    ctrl.pEs = frame.data();
    // Pointer and size still describe the failed input, so both are set again.
    ctrl.inputEsSize = uint32_t(frame.size());
    EXPECT_EQ(kivAudiodecDecode(&ctrl), 0);
    // Starts at -1 so that the 0 expected below has to come from the call.
    KivInt32 internal = -1;
    EXPECT_EQ(kivAudiodecGetInternalError(&ctrl, &internal), 0);
    EXPECT_EQ(internal, 0);
    EXPECT_EQ(kivAudiodecDecode(nullptr), KIV_AUDIODEC_ERROR_INVALID_POINTER);
}

TEST_F(AudiodecTest, InstancesCodecsAndLibraryState) {
    KivAudiodecCtrl a, b, c;
    KivAudiodecInfoMp3 ia, ib, ic;
    ASSERT_EQ(Create(a, ia, 2), 0);
    ASSERT_EQ(Create(b, ib, 1), 0);
    // a and b take up both places allowed by SetUp.
    EXPECT_EQ(Create(c, ic, 2), KIV_AUDIODEC_ERROR_NO_INSTANCE);
    ASSERT_EQ(kivAudiodecDeleteDecoder(&a), 0);
    EXPECT_EQ(kivAudiodecDeleteDecoder(&a), KIV_AUDIODEC_ERROR_INVALID_HANDLE);
    EXPECT_EQ(Create(c, ic, 2), 0) << "a deleted decoder frees its place";

    // b and c hold both places here, so the expected error also shows that the type is checked
    // before the lack of a free place. The same goes for the three channels below.
    EXPECT_EQ(kivAudiodecCreateDecoder(&c, 0x1003), KIV_AUDIODEC_ERROR_INVALID_TYPE);
    KivAudiodecInitParam init{sizeof(KivAudiodecInitParam), 1};
    EXPECT_EQ(kivAudiodecInitLibrary(0x1003, &init), KIV_AUDIODEC_ERROR_INVALID_TYPE);
    EXPECT_EQ(kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &init),
              KIV_AUDIODEC_ERROR_ALREADY_INITIALIZED);
    KivAudiodecInfoMp3 three = {sizeof(KivAudiodecInfoMp3), 3, 3};
    // A copy, so that the refused creation can't disturb c, whose handle is still needed further
    // down.
    KivAudiodecCtrl bad = c;
    bad.pInfo = &three;
    EXPECT_EQ(kivAudiodecCreateDecoder(&bad, KIV_AUDIODEC_TYPE_MP3),
              KIV_AUDIODEC_ERROR_INVALID_PARAMETER);

    // Ending the library deletes its decoders.
    ASSERT_EQ(kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3), 0);
    // c was a live decoder until the library ended, so its handle became invalid through that call
    // alone.
    EXPECT_EQ(kivAudiodecDecode(&c), KIV_AUDIODEC_ERROR_INVALID_HANDLE);
    EXPECT_EQ(Create(c, ic, 2), KIV_AUDIODEC_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3), KIV_AUDIODEC_ERROR_NOT_INITIALIZED);
}

}  // namespace
