// Fuzz target of the host's picture and audio decoders: any bytes given to the JPEG, PNG or
// MP3 frame decoder must give a result code, never a crash, a read past the input or a write
// past the output. The first byte picks the decoder.
#include <kiv/audiodec.h>
#include <kiv/jpeg.h>
#include <kiv/png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kMaxOutput = 4 << 20;

void FuzzJpeg(const uint8_t* data, size_t size) {
    static bool started = kivJpegInitMJpeg() == 0;
    if (!started) __builtin_trap();
    KivJpegOutputInfo info;
    if (kivJpegGetOutputInfo(data, size, KIV_JPEG_FORMAT_JPEG, KIV_JPEG_MODE_RGBA, &info) < 0)
        return;
    if (info.outputBufferSize > kMaxOutput) return;
    std::vector<uint8_t> out(info.outputBufferSize);
    int rc = kivJpegDecodeMJpeg(data, size, out.data(), out.size(), KIV_JPEG_MODE_RGBA, nullptr, 0,
                                nullptr, 0);
    if (rc > 0 && uint32_t(rc) != info.outputBufferSize) __builtin_trap();
}

void FuzzPng(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(64 * 1024);
    KivUInt32 w, h, pitch;
    int rc = kivPngDec(out.data(), out.size(), data, size, &w, &h, &pitch);
    if (rc > 0 && uint64_t(w) * h * 4 != uint64_t(rc)) __builtin_trap();
}

void FuzzMp3Frame(const uint8_t* data, size_t size) {
    static KivAudiodecInfoMp3 info = {sizeof(KivAudiodecInfoMp3), 2, 3};
    static KivAudiodecCtrl ctrl = [] {
        KivAudiodecInitParam init = {sizeof(KivAudiodecInitParam), 1};
        KivAudiodecCtrl c{};
        c.size = sizeof c;
        c.wordLength = KIV_AUDIODEC_WORD_LENGTH_16BITS;
        c.pInfo = &info;
        if (kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &init) != 0 ||
            kivAudiodecCreateDecoder(&c, KIV_AUDIODEC_TYPE_MP3) != 0) {
            __builtin_trap();
        }
        return c;
    }();
    std::vector<uint8_t> pcm(ctrl.maxPcmSize);
    // Every frame found in the bytes, one after the other, as a player feeds them.
    size_t at = 0;
    while (at < size) {
        ctrl.pEs = data + at;
        ctrl.inputEsSize = uint32_t(size - at);
        ctrl.pPcm = pcm.data();
        if (kivAudiodecDecode(&ctrl) == 0) {
            if (ctrl.outputPcmSize > pcm.size() || ctrl.inputEsSize == 0) __builtin_trap();
            at += ctrl.inputEsSize;
        } else {
            ++at;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Copies, so that a read one past the given bytes is caught.
    std::vector<uint8_t> rest(data + 1, data + size);
    const uint8_t* bytes = rest.empty() ? nullptr : rest.data();
    switch (data[0] % 3) {
        case 0:
            if (bytes) FuzzJpeg(bytes, rest.size());
            break;
        case 1:
            if (bytes) FuzzPng(bytes, rest.size());
            break;
        default:
            FuzzMp3Frame(bytes ? bytes : data, rest.size());
            break;
    }
    return 0;
}
