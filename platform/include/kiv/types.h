/* Basic types shared by every platform module. */
#ifndef KIV_TYPES_H
#define KIV_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define KIV_EXTERN_C_BEGIN extern "C" {
#define KIV_EXTERN_C_END }
#else
#define KIV_EXTERN_C_BEGIN
#define KIV_EXTERN_C_END
#endif

typedef int32_t KivInt32;
typedef uint32_t KivUInt32;
typedef int64_t KivInt64;
typedef uint64_t KivUInt64;
typedef size_t KivSize;
/* Identifier of a kernel object: positive when valid. */
typedef int32_t KivUID;
/* Offset within a file. */
typedef int64_t KivOff;
/* Microseconds. */
typedef uint32_t KivUsec;

#endif
