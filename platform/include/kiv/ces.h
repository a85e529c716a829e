/* Unicode conversion between UTF-8 and UTF-16 text.
 *
 * A source length of 0 means "up to the terminating zero"; any other length converts at most
 * that many source units and also stops at a zero. Destination capacities count units and
 * include the room for the terminating zero that every conversion writes; lengths and written
 * counts leave it out. Malformed input (a truncated or overlong UTF-8 sequence, a bad
 * continuation byte, an encoded surrogate or a value above U+10FFFF, an unpaired UTF-16
 * surrogate) stops the call with KIV_CES_ERROR_ILLEGAL_SEQUENCE; *sourceUsed then gives the
 * offset of the bad sequence. Calls return 0 or a negative KIV_CES_ERROR_* code. */
#ifndef KIV_CES_H
#define KIV_CES_H

#include <kiv/types.h>

#ifndef __cplusplus
#include <uchar.h>
#endif

KIV_EXTERN_C_BEGIN

#define KIV_CES_ERROR_INVALID_POINTER ((int32_t)0x802D0001)
#define KIV_CES_ERROR_ILLEGAL_SEQUENCE ((int32_t)0x802D0002)
/* The destination cannot hold the text and its terminator; what fits was written. */
#define KIV_CES_ERROR_NO_ROOM ((int32_t)0x802D0003)

typedef struct KivCesUcsContext {
    KivUInt32 reserved[8];
} KivCesUcsContext;

int kivCesUcsContextInit(KivCesUcsContext* context);

/* The number of UTF-16 units the UTF-8 text converts to. */
int kivCesUtf8StrGetUtf16Len(KivCesUcsContext* context, const uint8_t* source,
                             KivUInt32 sourceLength, KivUInt32* sourceUsed, KivUInt32* utf16Length);
int kivCesUtf8StrToUtf16Str(KivCesUcsContext* context, const uint8_t* source,
                            KivUInt32 sourceLength, KivUInt32* sourceUsed, char16_t* destination,
                            KivUInt32 destinationCapacity, KivUInt32* written);

/* The number of UTF-8 bytes the UTF-16 text converts to. */
int kivCesUtf16StrGetUtf8Len(KivCesUcsContext* context, const char16_t* source,
                             KivUInt32 sourceLength, KivUInt32* sourceUsed, KivUInt32* utf8Length);
int kivCesUtf16StrToUtf8Str(KivCesUcsContext* context, const char16_t* source,
                            KivUInt32 sourceLength, KivUInt32* sourceUsed, uint8_t* destination,
                            KivUInt32 destinationCapacity, KivUInt32* written);

KIV_EXTERN_C_END

#endif
