/* JPEG decoder: baseline and progressive JPEG pictures to R, G, B, A pixels.
 *
 * The output is W x H pixels of 4 bytes, W and H the picture's width and height rounded
 * up to multiples of 16; the pixels beyond the picture repeat its last column and row.
 * Grey and colour (YCbCr) pictures decode; CMYK, damaged or cut data give a negative
 * code. No call writes past the sizes given. This decoder needs no work buffers: the
 * sizes it reports for them are 0, and what the caller passes is not used. Calls return 0
 * (the decode a positive byte count) or a negative code. */
#ifndef KIV_JPEG_H
#define KIV_JPEG_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_JPEG_ERROR_NOT_INITIALIZED ((KivInt32)0x80650001)
#define KIV_JPEG_ERROR_ALREADY_INITIALIZED ((KivInt32)0x80650002)
#define KIV_JPEG_ERROR_INVALID_POINTER ((KivInt32)0x80650003)
#define KIV_JPEG_ERROR_INVALID_PARAMETER ((KivInt32)0x80650004)
/* Not a JPEG this decoder reads, or damaged. */
#define KIV_JPEG_ERROR_BAD_DATA ((KivInt32)0x80650005)
#define KIV_JPEG_ERROR_UNSUPPORTED_COLORSPACE ((KivInt32)0x80650006)
#define KIV_JPEG_ERROR_OUTPUT_TOO_SMALL ((KivInt32)0x80650007)

/* The stream format and decode mode the calls take. */
#define KIV_JPEG_FORMAT_JPEG 0
#define KIV_JPEG_MODE_RGBA 1

#define KIV_JPEG_COLORSPACE_GRAYSCALE 1
#define KIV_JPEG_COLORSPACE_YCBCR 3

typedef struct KivJpegPitch {
    KivUInt32 x;
    KivUInt32 y;
} KivJpegPitch;

/* 52 bytes. */
typedef struct KivJpegOutputInfo {
    KivInt32 colorSpace; /* KIV_JPEG_COLORSPACE_ */
    uint16_t imageWidth; /* the picture */
    uint16_t imageHeight;
    KivUInt32 outputBufferSize; /* W x H x 4 */
    KivUInt32 tempBufferSize;   /* 0 */
    KivUInt32 coefBufferSize;   /* 0 */
    KivJpegPitch pitch[4];      /* [0]: W and H; the others 0 */
} KivJpegOutputInfo;

KivInt32 kivJpegInitMJpeg(void);
KivInt32 kivJpegFinishMJpeg(void);
/* Reads the stream's headers: the picture's size and the buffer sizes a decode needs. */
KivInt32 kivJpegGetOutputInfo(const void* stream, KivSize streamSize, KivInt32 format,
                              KivInt32 mode, KivJpegOutputInfo* info);
/* Decodes into `output`; W x H x 4 (the bytes written) on success. */
KivInt32 kivJpegDecodeMJpeg(const void* stream, KivSize streamSize, void* output,
                            KivSize outputSize, KivInt32 mode, void* temp, KivSize tempSize,
                            void* coef, KivSize coefSize);

KIV_EXTERN_C_END

#endif
