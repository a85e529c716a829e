/* Application manager: application events and starting other applications. */
#ifndef KIV_APPMGR_H
#define KIV_APPMGR_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_APPMGR_ERROR_INVALID ((KivInt32)0x80800001)
#define KIV_APPMGR_ERROR_NO_EVENT ((KivInt32)0x80800002)
#define KIV_APPMGR_ERROR_NOT_FOUND ((KivInt32)0x80800003)
#define KIV_APPMGR_ERROR_BUSY ((KivInt32)0x80800004)
#define KIV_APPMGR_ERROR_LAUNCH ((KivInt32)0x80800005)

#define KIV_APP_EVENT_REQUEST_QUIT 0x20000001
#define KIV_APP_EVENT_ON_ACTIVATE 0x10000001
#define KIV_APP_EVENT_ON_DEACTIVATE 0x10000002
#define KIV_APP_EVENT_ON_VEXMO_A 0x10000101
#define KIV_APP_EVENT_ON_VEXMO_B 0x10000102

#define KIV_APP_ID_THIS 0

typedef struct KivAppMgrEvent {
    KivInt32 event; /* a KIV_APP_EVENT_ code */
    KivInt32 appId;
    uint8_t param[56];
} KivAppMgrEvent;

/* Number of waiting events. */
KivInt32 kivAppMgrReceiveEventNum(KivInt32* count);
/* Takes the oldest waiting event; KIV_APPMGR_ERROR_NO_EVENT when there is none. */
KivInt32 kivAppMgrReceiveEvent(KivAppMgrEvent* event);

/* Starts the application of that name; the flags are handed to it. At most one instance
   of a name runs at a time. */
KivInt32 kivAppMgrLaunchAppByName(KivInt32 flags, const char* name, const void* param);
KivInt32 kivAppMgrDestroyApp(KivInt32 appId);
KivInt32 kivAppMgrSendVexmoMode(KivInt32 mode);
KivInt32 kivAppMgrInfoBarClose(KivInt32 animate);

KIV_EXTERN_C_END

#endif
