/* The frame buffer shared with the system shell. */
#ifndef KIV_SHAREDFB_H
#define KIV_SHAREDFB_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* kivSharedFbBegin while a frame is already begun: the info is still valid. */
#define KIV_SHAREDFB_ERROR_BUSY ((KivInt32)0x80200001)
#define KIV_SHAREDFB_ERROR_INVALID_VALUE ((KivInt32)0x80200002)
#define KIV_SHAREDFB_ERROR_NOT_OPEN ((KivInt32)0x80200003)
#define KIV_SHAREDFB_ERROR_NOT_BEGUN ((KivInt32)0x80200004)
#define KIV_SHAREDFB_ERROR_NO_MEMORY ((KivInt32)0x80200005)

typedef struct KivSharedFbRenderSetting {
    void* addr_render; /* page to draw this frame */
    void* addr_refer;  /* page shown now */
    void* addr_depth;
    void* addr_user[4]; /* addr_user[0]: the off-screen page */
    KivUInt32 pitch;    /* pixels */
    KivUInt32 width;
    KivUInt32 height;
    KivUInt32 format;
    KivUInt32 sync_obj_key; /* shared sync object of addr_render: 1 or 2 */
    uint8_t reserved[16];
} KivSharedFbRenderSetting;

typedef struct KivSharedFbInfo {
    void* addr; /* the whole shared block */
    KivSize size;
    KivSharedFbRenderSetting setting;
} KivSharedFbInfo;

typedef struct KivSharedFbCreateParam {
    KivSize size;
    KivUInt32 option;
    KivUInt32 reserved[4];
} KivSharedFbCreateParam;

/* Application side: opens the shell's buffer; returns an id > 0. */
KivInt32 kivSharedFbOpen(KivInt32 index);
KivInt32 kivSharedFbClose(KivInt32 id);
/* Names the page to draw; 0 when the frame may be drawn. */
KivInt32 kivSharedFbBegin(KivInt32 id, KivSharedFbInfo* info);
/* Shows the page drawn since kivSharedFbBegin. */
KivInt32 kivSharedFbEnd(KivInt32 id);

/* Shell side. */
KivInt32 kivSharedFbCreate(KivInt32 index, const KivSharedFbCreateParam* param);
KivInt32 kivSharedFbGetInfo(KivInt32 id, KivSharedFbInfo* info);
KivInt32 kivSharedFbDelete(KivInt32 id);
/* Reports the number of pending application updates in *count. */
KivInt32 kivSharedFbUpdateProcessBegin(KivInt32 id, const KivSharedFbRenderSetting* setting,
                                       KivUInt32* count);
KivInt32 kivSharedFbUpdateProcess(void);
KivInt32 kivSharedFbUpdateProcessEnd(void);
/* The output port the shell renders to. */
KivInt32 kivSharedFbGetShellRenderPort(void);

KIV_EXTERN_C_END

#endif
