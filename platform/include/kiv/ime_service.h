/* The on-screen keyboard service stand-in "IME": a thread of this process that answers the
   keyboard client over the named IPC objects. The session starts it unless KIV_IME=off;
   text comes from the input script ("ime type \"...\"", "ime enter", and one keyboard event
   each from "ime preedit|commit|insert \"...\"", "ime backspace", "ime left|right|up|down",
   "ime return", "ime close" and "ime show"), the window's keyboard or these calls. Not part
   of the platform the programs see. */
#ifndef KIV_IME_SERVICE_H
#define KIV_IME_SERVICE_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

#define KIV_IME_SERVICE_ERROR_INVALID ((KivInt32)0x80FF0101)
/* Text typed while no client has the keyboard open, or a full event queue. */
#define KIV_IME_SERVICE_ERROR_CLOSED ((KivInt32)0x80FF0102)
#define KIV_IME_SERVICE_ERROR_FULL ((KivInt32)0x80FF0103)

/* Starts the service (0 also when it runs already) or returns the kernel's code. Its
   keyboard starts closed, with no events and an empty configuration. */
KivInt32 kivImeServiceStart(void);
/* Stops it; its objects are gone afterwards. */
void kivImeServiceStop(void);

/* Typed UTF-8 text: a pre-edit event and a confirmed event for each run of at most 30
   UTF-16 characters. */
KivInt32 kivImeServiceType(const char* utf8);
/* The Enter key: a confirmed-and-done event. */
KivInt32 kivImeServiceEnter(void);
/* Queues one event record exactly as the service delivers it (72 bytes: the id, 64 bytes
   of data, the pre-edit caret index), whatever its content. */
KivInt32 kivImeServiceQueueRecord(const void* record, KivSize size);

/* 1 while a client has the keyboard open at the service. */
KivInt32 kivImeServiceIsOpen(void);
/* Calls of a method number since the service started. */
KivUInt32 kivImeServiceMethodCalls(KivUInt32 method);
/* Open requests from now on are refused with `code` (0 accepts them again). */
void kivImeServiceRefuseOpen(KivInt32 code);
/* Close requests from now on are refused with `code`, the keyboard staying open at the
   service (0 accepts them again). */
void kivImeServiceRefuseClose(KivInt32 code);

KIV_EXTERN_C_END

#endif
