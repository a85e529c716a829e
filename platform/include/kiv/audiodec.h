/* Audio decoder: MPEG audio Layer III, one frame per call, to 16-bit PCM.
 *
 * The library is started per codec with the number of decoders it may hold. A decoder is
 * made from a control record and an MP3 information record (channels, MPEG version);
 * each decode takes the one frame at the input pointer, reading no byte past the input
 * size given, and writes its PCM (always the information record's channel count,
 * interleaved) to the output pointer. Info ("Xing") frames decode as PCM like any frame.
 * Calls return 0 or a negative code.
 *
 * The control record holds pointers, so its size is that of the host's KivAudiodecCtrl. */
#ifndef KIV_AUDIODEC_H
#define KIV_AUDIODEC_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_AUDIODEC_ERROR_INVALID_TYPE ((KivInt32)0x807F0001)
#define KIV_AUDIODEC_ERROR_INVALID_PARAMETER ((KivInt32)0x807F0002)
#define KIV_AUDIODEC_ERROR_INVALID_POINTER ((KivInt32)0x807F0003)
#define KIV_AUDIODEC_ERROR_NOT_INITIALIZED ((KivInt32)0x807F0004)
#define KIV_AUDIODEC_ERROR_ALREADY_INITIALIZED ((KivInt32)0x807F0005)
#define KIV_AUDIODEC_ERROR_NO_INSTANCE ((KivInt32)0x807F0006)
#define KIV_AUDIODEC_ERROR_INVALID_HANDLE ((KivInt32)0x807F0007)
/* The bytes at the input pointer are no Layer III frame header, or the frame is longer
 * than the input size. */
#define KIV_AUDIODEC_ERROR_BAD_FRAME ((KivInt32)0x807F0008)
/* The frame did not decode; kivAudiodecGetInternalError gives the decoder's reason. */
#define KIV_AUDIODEC_ERROR_DECODE ((KivInt32)0x807F0009)

#define KIV_AUDIODEC_TYPE_MP3 0x1004
/* The longest Layer III frame (320 kbit/s at 32 kHz, padded) and the most samples of one. */
#define KIV_AUDIODEC_MP3_MAX_ES_SIZE 1441
#define KIV_AUDIODEC_MP3_MAX_SAMPLES 1152
#define KIV_AUDIODEC_WORD_LENGTH_16BITS 16

typedef struct KivAudiodecInitParam {
    KivUInt32 size;         /* sizeof(KivAudiodecInitParam), 8 */
    KivUInt32 totalStreams; /* decoders that may exist at once, at least 1 */
} KivAudiodecInitParam;

typedef struct KivAudiodecInfoMp3 {
    KivUInt32 size;    /* sizeof(KivAudiodecInfoMp3), 12 */
    KivUInt32 ch;      /* 1 or 2: the channels of the PCM */
    KivUInt32 version; /* the header's two version bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5 */
} KivAudiodecInfoMp3;

typedef struct KivAudiodecCtrl {
    KivUInt32 size;     /* sizeof(KivAudiodecCtrl) */
    KivInt32 handle;    /* kept by the decoder */
    const uint8_t* pEs; /* the frame to decode */
    /* In: bytes that may be read at pEs. Out: the length of the frame decoded. Set to the
     * largest frame at creation. */
    KivUInt32 inputEsSize;
    KivUInt32 maxEsSize;     /* kept by the decoder: the largest frame */
    void* pPcm;              /* room for maxPcmSize bytes */
    KivUInt32 outputPcmSize; /* PCM bytes of the last decode */
    KivUInt32 maxPcmSize;    /* set at creation: 1152 samples x channels x 2 bytes */
    KivUInt32 wordLength;    /* KIV_AUDIODEC_WORD_LENGTH_16BITS */
    KivAudiodecInfoMp3* pInfo;
} KivAudiodecCtrl;

KivInt32 kivAudiodecInitLibrary(KivUInt32 codecType, const KivAudiodecInitParam* param);
/* Deletes the decoders still there. */
KivInt32 kivAudiodecTermLibrary(KivUInt32 codecType);
KivInt32 kivAudiodecCreateDecoder(KivAudiodecCtrl* ctrl, KivUInt32 codecType);
KivInt32 kivAudiodecDeleteDecoder(KivAudiodecCtrl* ctrl);
KivInt32 kivAudiodecDecode(KivAudiodecCtrl* ctrl);
/* The reason of the decoder's last failed decode (0 when none). */
KivInt32 kivAudiodecGetInternalError(KivAudiodecCtrl* ctrl, KivInt32* internalError);

KIV_EXTERN_C_END

#endif
