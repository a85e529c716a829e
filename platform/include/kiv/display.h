/* Display: the frame buffer shown on the screen and the vertical blank. */
#ifndef KIV_DISPLAY_H
#define KIV_DISPLAY_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_DISPLAY_ERROR_INVALID_VALUE ((KivInt32)0x80290001)
#define KIV_DISPLAY_ERROR_INVALID_ADDR ((KivInt32)0x80290002)
#define KIV_DISPLAY_ERROR_INVALID_PIXELFORMAT ((KivInt32)0x80290003)
#define KIV_DISPLAY_ERROR_INVALID_PITCH ((KivInt32)0x80290004)
#define KIV_DISPLAY_ERROR_INVALID_UPDATETIMING ((KivInt32)0x80290005)
#define KIV_DISPLAY_ERROR_INVALID_HEAD ((KivInt32)0x80290006)

/* Bytes R, G, B, A in memory order. */
#define KIV_DISPLAY_PIXELFORMAT_A8B8G8R8 0u

/* When a new frame buffer takes effect. */
#define KIV_DISPLAY_SETBUF_IMMEDIATE 0
#define KIV_DISPLAY_SETBUF_NEXTFRAME 1

typedef struct KivDisplayFrameBuf {
    KivSize size; /* sizeof(KivDisplayFrameBuf) */
    void* base;
    KivUInt32 pitch; /* pixels */
    KivUInt32 pixelformat;
    KivUInt32 width;
    KivUInt32 height;
} KivDisplayFrameBuf;

/* Shows `base`: 960x544 when pitch >= 960, otherwise 480x272. */
KivInt32 kivDisplaySetFrameBuf(const void* base, KivUInt32 pitch, KivUInt32 pixelformat,
                               KivInt32 updatetiming);

/* Shows the described frame buffer on head 0 (the screen) or 1 (the second output). */
KivInt32 kivDisplaySetFrameBufInternal(KivInt32 head, KivInt32 port, const KivDisplayFrameBuf* fb,
                                       KivInt32 updatetiming);

/* Blocks until the next vertical blank starts. */
KivInt32 kivDisplayWaitVblankStart(void);

/* Of the host: 1 when the vertical blank is virtual (KIV_VBLANK=virtual: one blank per wait, the
   frames unpaced, as in a scripted run), 0 when the blanks come at 60 Hz. A program whose worker
   threads run in real time waits for them at each frame of a virtual run, so that what its frames
   show does not depend on how busy the machine is. */
KivInt32 kivDisplayIsVblankVirtual(void);

KIV_EXTERN_C_END

#endif
