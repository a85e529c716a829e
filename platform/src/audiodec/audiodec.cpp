// Audio decoder calls over libmpg123: the library's decoder table and one feed-mode mpg123
// handle per decoder, given exactly one frame at a time.
#include <kiv/audiodec.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "audiodec/frame_header.h"

using namespace kivhost::audiodec;

namespace {

// The table and each call working on a decoder share ownership through shared_ptr. A delete during
// a decode therefore just removes the table's reference, and the mpg123 handle is freed when the
// last reference goes.
struct Decoder {
    mpg123_handle* mh = nullptr;
    int channels = 0;
    int32_t internal_error = 0;
    std::mutex lock;  // one decode at a time
    ~Decoder() {
        if (mh) mpg123_delete(mh);
    }
};

// `lock` guards the other fields. FindDecoder releases it before a decoder's own lock is taken, so
// a long decode does not hold up work on other decoders.
struct Library {
    std::mutex lock;
    bool started = false;
    uint32_t max_decoders = 0;
    // Starts at 1 so that 0, which kivAudiodecDeleteDecoder writes back to the caller, does not
    // name a live decoder.
    int32_t next_handle = 1;
    std::map<int32_t, std::shared_ptr<Decoder>> decoders;
};

// The object is allocated once and not deleted, so a call made while the process runs its static
// destructors still finds a live lock and table.
Library& TheLibrary() {
    static Library* library = new Library;
    return *library;
}

// A feed-mode handle that decodes the frames it is given at once (no look-ahead), info
// frames included, without gapless trimming, to 16-bit PCM of `channels` at every rate.
mpg123_handle* NewHandle(int channels) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return nullptr;
    // mpg123_format_none clears the accepted output formats, so the loop below leaves 16-bit
    // output in the one chosen channel count. The first call that fails clears `ok` and the rest
    // are skipped.
    bool ok = mpg123_param(mh, MPG123_ADD_FLAGS,
                           MPG123_NO_READAHEAD | MPG123_IGNORE_INFOFRAME | MPG123_QUIET,
                           0) == MPG123_OK &&
              mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) == MPG123_OK &&
              mpg123_format_none(mh) == MPG123_OK;
    const long* rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (size_t i = 0; ok && i < rate_count; ++i) {
        ok = mpg123_format(mh, rates[i], channels == 1 ? MPG123_MONO : MPG123_STEREO,
                           MPG123_ENC_SIGNED_16) == MPG123_OK;
    }
    // No Decoder owns the handle yet, so a failure has to delete it here.
    if (!ok || mpg123_open_feed(mh) != MPG123_OK) {
        mpg123_delete(mh);
        return nullptr;
    }
    return mh;
}

// Returns its own reference, taken under the table lock. The caller can go on using the decoder
// after the lock is released, even if another thread deletes it meanwhile.
std::shared_ptr<Decoder> FindDecoder(const KivAudiodecCtrl* ctrl) {
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    auto it = lib.decoders.find(ctrl->handle);
    return it == lib.decoders.end() ? nullptr : it->second;
}

// Decodes the frame now fed; MPG123_OK with its PCM, or the reason it gave none.
int DecodeFedFrame(mpg123_handle* mh, uint8_t* out, size_t room, size_t* bytes) {
    for (;;) {
        off_t frame_number;
        unsigned char* audio = nullptr;
        size_t size = 0;
        int rc = mpg123_decode_frame(mh, &frame_number, &audio, &size);
        // This code announces the output format and brings no PCM, so the same fed frame is asked
        // for again.
        if (rc == MPG123_NEW_FORMAT) continue;
        // MPG123_NEED_MORE leaves here too: a frame that gives no PCM from the bytes already fed
        // counts as failed.
        if (rc != MPG123_OK) return rc;
        // The size is checked before the copy, so a frame too large for the room is refused whole
        // and nothing is written past the buffer.
        if (size > room) return MPG123_ERR;
        std::memcpy(out, audio, size);
        *bytes = size;
        return MPG123_OK;
    }
}

}  // namespace

extern "C" {

KivInt32 kivAudiodecInitLibrary(KivUInt32 codecType, const KivAudiodecInitParam* param) {
    if (codecType != KIV_AUDIODEC_TYPE_MP3) return KIV_AUDIODEC_ERROR_INVALID_TYPE;
    if (!param) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    if (param->size != sizeof(KivAudiodecInitParam) || param->totalStreams == 0) {
        return KIV_AUDIODEC_ERROR_INVALID_PARAMETER;
    }
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    // A second start without a kivAudiodecTermLibrary between is refused, so the limit cannot
    // change while decoders exist.
    if (lib.started) return KIV_AUDIODEC_ERROR_ALREADY_INITIALIZED;
    lib.started = true;
    lib.max_decoders = param->totalStreams;
    return 0;
}

KivInt32 kivAudiodecTermLibrary(KivUInt32 codecType) {
    if (codecType != KIV_AUDIODEC_TYPE_MP3) return KIV_AUDIODEC_ERROR_INVALID_TYPE;
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.started) return KIV_AUDIODEC_ERROR_NOT_INITIALIZED;
    // A decode already running finishes on its own reference. next_handle is not reset, so handles
    // from before do not match new decoders straight after a restart.
    lib.decoders.clear();
    lib.started = false;
    return 0;
}

KivInt32 kivAudiodecCreateDecoder(KivAudiodecCtrl* ctrl, KivUInt32 codecType) {
    if (codecType != KIV_AUDIODEC_TYPE_MP3) return KIV_AUDIODEC_ERROR_INVALID_TYPE;
    if (!ctrl || !ctrl->pInfo) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    const KivAudiodecInfoMp3& info = *ctrl->pInfo;
    // Version 1 is refused here just as ParseFrameHeader refuses it in a frame.
    if (ctrl->size != sizeof(KivAudiodecCtrl) || info.size != sizeof(KivAudiodecInfoMp3) ||
        (info.ch != 1 && info.ch != 2) || info.version == 1 ||
        ctrl->wordLength != KIV_AUDIODEC_WORD_LENGTH_16BITS) {
        return KIV_AUDIODEC_ERROR_INVALID_PARAMETER;
    }
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.started) return KIV_AUDIODEC_ERROR_NOT_INITIALIZED;
    if (lib.decoders.size() >= lib.max_decoders) return KIV_AUDIODEC_ERROR_NO_INSTANCE;
    auto decoder = std::make_shared<Decoder>();
    decoder->channels = int(info.ch);
    decoder->mh = NewHandle(decoder->channels);
    // Nothing has been entered in the table yet and no handle number is used up, so a failure
    // leaves library and ctrl as they were.
    if (!decoder->mh) return KIV_AUDIODEC_ERROR_NO_INSTANCE;
    int32_t handle = lib.next_handle;
    // Wraps from INT32_MAX to 1, which avoids signed overflow and keeps handles positive.
    lib.next_handle = lib.next_handle == INT32_MAX ? 1 : lib.next_handle + 1;
    lib.decoders[handle] = std::move(decoder);
    ctrl->handle = handle;
    ctrl->inputEsSize = KIV_AUDIODEC_MP3_MAX_ES_SIZE;
    ctrl->maxEsSize = KIV_AUDIODEC_MP3_MAX_ES_SIZE;
    ctrl->outputPcmSize = 0;
    // Two bytes for each 16-bit sample of each channel: 1152 stereo samples would take 1152 * 2 *
    // 2 = 4608 bytes.
    ctrl->maxPcmSize = KIV_AUDIODEC_MP3_MAX_SAMPLES * info.ch * 2;
    return 0;
}

KivInt32 kivAudiodecDeleteDecoder(KivAudiodecCtrl* ctrl) {
    if (!ctrl) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> guard(lib.lock);
    // Zero erased means an unknown handle. A second delete through the same ctrl ends here,
    // because the first one set its handle to 0.
    if (lib.decoders.erase(ctrl->handle) == 0) return KIV_AUDIODEC_ERROR_INVALID_HANDLE;
    ctrl->handle = 0;
    return 0;
}

KivInt32 kivAudiodecDecode(KivAudiodecCtrl* ctrl) {
    if (!ctrl) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    std::shared_ptr<Decoder> decoder = FindDecoder(ctrl);
    if (!decoder) return KIV_AUDIODEC_ERROR_INVALID_HANDLE;
    if (!ctrl->pEs || !ctrl->pPcm) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    std::lock_guard<std::mutex> guard(decoder->lock);
    // Cleared before the frame is looked at, so the failures below report no PCM.
    ctrl->outputPcmSize = 0;
    FrameHeader header;
    // The size test comes first because ParseFrameHeader reads four bytes. A frame that is not
    // wholly in the input is refused before mpg123 sees any of it.
    if (ctrl->inputEsSize < 4 || !ParseFrameHeader(ctrl->pEs, &header) ||
        uint32_t(header.length) > ctrl->inputEsSize) {
        return KIV_AUDIODEC_ERROR_BAD_FRAME;
    }
    size_t room =
        std::min<size_t>(ctrl->maxPcmSize, KIV_AUDIODEC_MP3_MAX_SAMPLES * decoder->channels * 2);
    size_t bytes = 0;
    // Feeds the one frame even when the input holds more; the bytes after it are left to the
    // caller.
    int rc = mpg123_feed(decoder->mh, ctrl->pEs, size_t(header.length));
    if (rc == MPG123_OK) {
        rc = DecodeFedFrame(decoder->mh, static_cast<uint8_t*>(ctrl->pPcm), room, &bytes);
    }
    if (rc != MPG123_OK) {
        // MPG123_ERR is only a general failure, with the precise code kept in the handle. It is
        // read before the reopen below, which works on that same handle.
        decoder->internal_error = rc == MPG123_ERR ? mpg123_errcode(decoder->mh) : rc;
        // Start the next frame clean: nothing of this one stays buffered.
        mpg123_open_feed(decoder->mh);
        return KIV_AUDIODEC_ERROR_DECODE;
    }
    decoder->internal_error = 0;
    // On entry this field is the bytes available, on success the bytes used: 2000 bytes starting
    // with a 417-byte frame come back as 417, which tells the caller how far to advance.
    ctrl->inputEsSize = uint32_t(header.length);
    ctrl->outputPcmSize = uint32_t(bytes);
    return 0;
}

KivInt32 kivAudiodecGetInternalError(KivAudiodecCtrl* ctrl, KivInt32* internalError) {
    if (!ctrl || !internalError) return KIV_AUDIODEC_ERROR_INVALID_POINTER;
    std::shared_ptr<Decoder> decoder = FindDecoder(ctrl);
    if (!decoder) return KIV_AUDIODEC_ERROR_INVALID_HANDLE;
    // Waits for a decode in progress, so the value belongs to a finished one. A frame refused for
    // its header leaves the earlier value in place.
    std::lock_guard<std::mutex> guard(decoder->lock);
    *internalError = decoder->internal_error;
    return 0;
}

}  // extern "C"
