/* PNG decoder: any PNG picture to R, G, B, A pixels, 8 bits each. */
#ifndef KIV_PNG_H
#define KIV_PNG_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_PNG_ERROR_INVALID_POINTER ((KivInt32)0x80660001)
/* Not a PNG, damaged, or larger than 2 GiB decoded. */
#define KIV_PNG_ERROR_BAD_DATA ((KivInt32)0x80660002)
#define KIV_PNG_ERROR_OUTPUT_TOO_SMALL ((KivInt32)0x80660003)

/* Decodes `source` into `output` as rows of width x 4 bytes, top row first; sets the
 * picture's width and height and `pitch` (the row pitch in pixels, the width). The byte
 * count written (width x height x 4) on success; KIV_PNG_ERROR_OUTPUT_TOO_SMALL, before
 * anything is decoded, when `outputSize` cannot hold it. */
KivInt32 kivPngDec(void* output, KivSize outputSize, const void* source, KivSize sourceSize,
                   KivUInt32* width, KivUInt32* height, KivUInt32* pitch);

KIV_EXTERN_C_END

#endif
