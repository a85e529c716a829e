/* Application utility: save data. Each save is a folder "savedata0/<product>/<user>/" under
 * the run root; while one is mounted, the device "savedata0:" is that folder, and while none
 * is, "savedata0:" finds nothing (KIV_IO_ERROR_NO_DEVICE).
 *
 * Product codes and user ids may hold any bytes: in folder names every byte outside A-Z,
 * a-z, 0-9, '-' and '_' is written as %XX (upper-case hex) and the empty name as "%", so no
 * name is ".", ".." or leaves the store. A save's "PARAM.SFO" holds its system-file
 * parameters as text lines and the SHA-256 of its secure file id (never the id itself); a
 * mount with another id is refused. It also keeps a seal of each file written in the save
 * (an HMAC-SHA-256 of its bytes keyed with the secure id): a file whose bytes no longer match
 * opens, but every read of it fails with KIV_IO_ERROR_IO; a file without a seal reads as it
 * is and is sealed when next written. A file larger than 8 MiB fails every read as a changed
 * one does. A PARAM.SFO that is not a regular file (a link, a FIFO) or is larger than 256 KiB
 * is broken save data. Calls return 0 or a negative code. */
#ifndef KIV_APPUTIL_H
#define KIV_APPUTIL_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
/* The save (or its PARAM.SFO) does not exist. */
#define KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND ((KivInt32)0x80100641)
#define KIV_APPUTIL_ERROR_PARAMETER ((KivInt32)0x80100610)
#define KIV_APPUTIL_ERROR_NOT_INITIALIZED ((KivInt32)0x80100611)
#define KIV_APPUTIL_ERROR_BUSY ((KivInt32)0x80100612)
#define KIV_APPUTIL_ERROR_NOT_MOUNTED ((KivInt32)0x80100613)
#define KIV_APPUTIL_ERROR_WRONG_SECURE_ID ((KivInt32)0x80100614)
/* The store could not be read or written (the host's error is not kept). */
#define KIV_APPUTIL_ERROR_IO ((KivInt32)0x80100615)
/* A PARAM.SFO that cannot be read as ours. */
#define KIV_APPUTIL_ERROR_BROKEN_SAVEDATA ((KivInt32)0x80100616)

#define KIV_APPUTIL_MOUNT_POINT "savedata0:"
#define KIV_APPUTIL_SECURE_ID_SIZE 16

/* Both records are passed zeroed; their contents are not looked at. */
typedef struct KivAppUtilInitParam {
    KivSize workBufSize;
    uint8_t reserved[64];
} KivAppUtilInitParam;

typedef struct KivAppUtilBootParam {
    KivUInt32 attr;
    uint8_t reserved[64];
} KivAppUtilBootParam;

/* What a save shows of itself, stored in its PARAM.SFO when it is created. */
typedef struct KivAppUtilSaveDataParam {
    char title[128];
    char subtitle[128];
    char detail[1024];
    KivInt32 attribute;
} KivAppUtilSaveDataParam;

/* ---- Calls ----
 * `mountPoint` is KIV_APPUTIL_MOUNT_POINT (the colon may be left out). */
KivInt32 kivAppUtilInit(const KivAppUtilInitParam* initParam, KivAppUtilBootParam* bootParam);
/* Unmounts what is mounted. */
KivInt32 kivAppUtilShutdown(void);

/* Mounts an existing save: KIV_APPUTIL_ERROR_SAVEDATA_NOT_FOUND when it is not there,
 * KIV_APPUTIL_ERROR_WRONG_SECURE_ID for another id, KIV_APPUTIL_ERROR_BUSY while a save is
 * mounted. */
KivInt32 kivAppUtilSaveDataMount(const char* productCode, const char* userId,
                                 const char* mountPoint,
                                 const uint8_t secureId[KIV_APPUTIL_SECURE_ID_SIZE]);
/* Creates the save with its PARAM.SFO and mounts it. A save that is already there is
 * mounted as it is (its id checked, its parameters kept). */
KivInt32 kivAppUtilSaveDataCreateAndMount(const char* productCode, const char* userId,
                                          const char* mountPoint,
                                          const uint8_t secureId[KIV_APPUTIL_SECURE_ID_SIZE],
                                          const KivAppUtilSaveDataParam* param);
KivInt32 kivAppUtilSaveDataUnmount(const char* mountPoint);
/* 1 when the save exists (it has a PARAM.SFO), 0 when not, or a negative code. Works
 * without a mount and whatever is mounted. */
KivInt32 kivAppUtilSaveDataExists(const char* productCode, const char* userId);
/* The room left, in KiB, on the file system that holds the saves (what an unprivileged
 * writer may still use there). 0 or KIV_APPUTIL_ERROR_IO. */
KivInt32 kivAppUtilSaveDataGetFreeSpace(KivUInt64* freeKiB);
/* The bytes that a save's files take (0 for a save that is not there). 0 or a negative
 * code. Works without a mount. */
KivInt32 kivAppUtilSaveDataGetSize(const char* productCode, const char* userId,
                                   KivUInt64* bytes);

KIV_EXTERN_C_END

#endif
