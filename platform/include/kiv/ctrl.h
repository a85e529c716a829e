/* Buttons and analogue sticks. */
#ifndef KIV_CTRL_H
#define KIV_CTRL_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_CTRL_ERROR_INVALID_ARG ((KivInt32)0x80340001)
#define KIV_CTRL_ERROR_NO_DEVICE ((KivInt32)0x80340020)

#define KIV_CTRL_MODE_DIGITAL 0
#define KIV_CTRL_MODE_ANALOG 1

#define KIV_CTRL_SELECT 0x00000001u
#define KIV_CTRL_START 0x00000008u
#define KIV_CTRL_UP 0x00000010u
#define KIV_CTRL_RIGHT 0x00000020u
#define KIV_CTRL_DOWN 0x00000040u
#define KIV_CTRL_LEFT 0x00000080u
#define KIV_CTRL_L 0x00000100u
#define KIV_CTRL_R 0x00000200u
#define KIV_CTRL_TRIANGLE 0x00001000u
#define KIV_CTRL_CIRCLE 0x00002000u
#define KIV_CTRL_CROSS 0x00004000u
#define KIV_CTRL_SQUARE 0x00008000u
#define KIV_CTRL_VOLUP 0x00100000u
#define KIV_CTRL_VOLDOWN 0x00200000u
#define KIV_CTRL_KEY_OPEN 0x20000000u

/* Stick bytes: 0 left or up, 128 centre, 255 right or down. */
typedef struct KivCtrlData {
    KivUInt32 TimeStamp; /* microseconds of the sample */
    KivUInt32 Buttons;
    uint8_t Lx;
    uint8_t Ly;
    uint8_t Rx;
    uint8_t Ry;
    uint8_t Rsrv[16];
} KivCtrlData;

/* 0, or a negative code for an unknown mode. */
KivInt32 kivCtrlSetSamplingMode(KivInt32 mode);
KivInt32 kivCtrlSetSamplingModeExt(KivInt32 mode);

/* Samples not read before (oldest first, at most `count`); when none is new, the latest
   sample again. Returns the number of records written. */
KivInt32 kivCtrlReadBufferPositive(KivInt32 port, KivCtrlData* data, KivInt32 count);
KivInt32 kivCtrlReadBufferPositiveExt(KivInt32 port, KivCtrlData* data, KivInt32 count);
/* The latest `count` samples (oldest first) without consuming them. */
KivInt32 kivCtrlPeekBufferPositive(KivInt32 port, KivCtrlData* data, KivInt32 count);

/* While on, the application sees no buttons (a system overlay has them). */
KivInt32 kivCtrlSetButtonIntercept(KivInt32 intercept);

KIV_EXTERN_C_END

#endif
