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

typedef struct KivNpMailDialogResult {
    KivInt32 result; /* 0: the dialog ended normally */
    KivInt32 words[8];
} KivNpMailDialogResult;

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
