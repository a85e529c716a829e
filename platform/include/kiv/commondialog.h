/* System common dialogs: the network mail dialog and the per-frame dialog drawing. */
#ifndef KIV_COMMONDIALOG_H
#define KIV_COMMONDIALOG_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

struct KivGxmSyncObject;

#define KIV_COMMON_DIALOG_ERROR_BUSY ((KivInt32)0x80020401)
#define KIV_COMMON_DIALOG_ERROR_NULL ((KivInt32)0x80020402)
#define KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT ((KivInt32)0x80020403)
#define KIV_COMMON_DIALOG_ERROR_NOT_RUNNING ((KivInt32)0x80020404)
#define KIV_COMMON_DIALOG_ERROR_NOT_FINISHED ((KivInt32)0x80020405)
#define KIV_COMMON_DIALOG_ERROR_VERSION ((KivInt32)0x80020406)

#define KIV_COMMON_DIALOG_STATUS_NONE 0
#define KIV_COMMON_DIALOG_STATUS_RUNNING 1
#define KIV_COMMON_DIALOG_STATUS_FINISHED 2

#define KIV_NP_MAIL_DIALOG_VERSION 0x00930000u

typedef struct KivNpMailDialogParam {
    KivUInt32 version; /* KIV_NP_MAIL_DIALOG_VERSION */
    KivInt32 mode;     /* 1 or 2 */
    uint8_t reserved[56];
} KivNpMailDialogParam;

/* The result block's first word: the button that ended the dialog. */
#define KIV_NP_MAIL_DIALOG_BUTTON_NONE 0   /* ended by the system (the script's "dialog finish") */
#define KIV_NP_MAIL_DIALOG_BUTTON_OK 1     /* Send (mode 1) or Open (mode 2) */
#define KIV_NP_MAIL_DIALOG_BUTTON_CANCEL 2 /* Cancel (mode 1) or Close (mode 2) */

typedef struct KivNpMailDialogResult {
    KivInt32 button; /* a KIV_NP_MAIL_DIALOG_BUTTON_ value */
    KivInt32 mode;   /* the mode it was started with */
    KivInt32 detail; /* mode 1: characters in the Body line; mode 2: the chosen message, from 0 */
    KivInt32 reserved[6];
} KivNpMailDialogResult;

/* Opens the dialog; from then on it takes the pad (the program's reads see no buttons, and
   buttons held when it ends stay hidden until released), front-panel taps and, while its
   Body line is written, the keyboard's text. The confirm button is cross, or circle when
   the setting KIV_ENTER_BUTTON is "circle"; the other of the two cancels. */
KivInt32 kivNpMailDialogInit(const KivNpMailDialogParam* param);
/* A KIV_COMMON_DIALOG_STATUS_ value. */
KivInt32 kivNpMailDialogGetStatus(void);
KivInt32 kivNpMailDialogGetResult(KivNpMailDialogResult* result);
KivInt32 kivNpMailDialogTerm(void);

typedef struct KivCommonDialogUpdateParam {
    void* depthSurfaceData;
    void* colorSurfaceData;
    KivUInt32 surfaceType; /* 0: linear */
    KivUInt32 colorFormat; /* 0: bytes R, G, B, A */
    KivUInt32 width;
    KivUInt32 height;
    KivUInt32 strideInPixels;
    uint8_t reserved0[32];
    struct KivGxmSyncObject* displaySyncObject;
    uint8_t reserved1[32];
} KivCommonDialogUpdateParam;

/* Draws the open dialog, if any, into the given colour buffer. */
KivInt32 kivCommonDialogUpdate(const KivCommonDialogUpdateParam* param);

KIV_EXTERN_C_END

#endif
