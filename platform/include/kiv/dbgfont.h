/* Debug font: text queued for the frame at pixel positions, written into the frame buffer when
 * the frame is shown. Calls return 0 or a negative KIV_DBGFONT_ERROR_* code. */
#ifndef KIV_DBGFONT_H
#define KIV_DBGFONT_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_DBGFONT_ERROR_INVALID_POINTER ((int32_t)0x80A91001)
#define KIV_DBGFONT_ERROR_QUEUE_FULL ((int32_t)0x80A91002)

/* At most this many prints wait for one frame; a text keeps its first 127 bytes. */
#define KIV_DBGFONT_QUEUE_SIZE 256
#define KIV_DBGFONT_TEXT_SIZE 128

/* Queues `text` in ABGR `colour` with its top-left corner at pixel (x, y). */
int kivDbgFontPrint(KivInt32 x, KivInt32 y, KivUInt32 colour, const char* text);

KIV_EXTERN_C_END

#endif
