/* The platform's C library services that the system calls by name. */
#ifndef KIV_CLIB_H
#define KIV_CLIB_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* Formatted print to the debug console ("tty0:"). Returns the characters written. */
int kivClibPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
/* Bounded formatter: at most size-1 characters and a terminator; returns the length the
 * full text would have. */
int kivClibSnprintf(char* buf, KivSize size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/* Size of the C heap a program asks for; a program defines it, this host does not use it. */
extern KivUInt32 kivLibcHeapSize;

KIV_EXTERN_C_END

#endif
