/* Debug font: text queued for the frame at pixel positions, written into the frame buffer when
 * the frame is shown, in 8 x 8 glyphs. Calls return 0 or a negative KIV_DBGFONT_ERROR_* code. */
#ifndef KIV_DBGFONT_H
#define KIV_DBGFONT_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_DBGFONT_ERROR_INVALID_POINTER ((int32_t)0x80A91001)
#define KIV_DBGFONT_ERROR_QUEUE_FULL ((int32_t)0x80A91002)
#define KIV_DBGFONT_ERROR_INVALID_VALUE ((int32_t)0x80A91003)

/* At most this many prints wait for one frame; a text keeps its first 127 bytes. */
#define KIV_DBGFONT_QUEUE_SIZE 256
#define KIV_DBGFONT_TEXT_SIZE 128

/* Queues `text` in ABGR `colour` with its top-left corner at pixel (x, y). */
int kivDbgFontPrint(KivInt32 x, KivInt32 y, KivUInt32 colour, const char* text);

typedef struct KivDbgFontConfig {
    KivUInt32 fontSize; /* 0: the 8 x 8 glyphs, the only size there is */
} KivDbgFontConfig;

/* A frame buffer to draw into: 32-bit pixels, bytes R, G, B, A; `pitch` pixels a row. */
typedef struct KivDbgFontFrameBuf {
    void* base;
    KivUInt32 pitch;
    KivUInt32 width;
    KivUInt32 height;
    KivUInt32 pixelFormat; /* 0 only */
} KivDbgFontFrameBuf;

int kivDbgFontInit(const KivDbgFontConfig* config);
/* Draws the queued prints into the buffer, oldest first, clipped to its width and height, and
 * empties the queue. Callable from any thread; the queue has its own lock. */
int kivDbgFontFlush(const KivDbgFontFrameBuf* frameBuffer);
int kivDbgFontExit(void);

KIV_EXTERN_C_END

#endif
