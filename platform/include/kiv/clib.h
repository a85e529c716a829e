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

/* Low-address heap: page-granular blocks that lie below 4 GiB, for code that keeps addresses
 * in 32-bit words. Sizes are rounded up to whole pages; `alignment` is a power of two (0 or
 * anything up to a page gives page alignment). Null when the heap has no such run. */
void* kivClibLowAlloc(KivSize size, KivSize alignment);
/* Grows or shrinks a low block, in place when it can, else by moving its contents; null
 * (the block kept) when there is no room; a null block allocates, a size of 0 frees. */
void* kivClibLowRealloc(void* block, KivSize size);
/* Frees a low block; null and addresses the heap did not hand out are ignored. */
void kivClibLowFree(void* block);
/* 1 when the address lies in the low heap's region, else 0. */
int kivClibLowOwns(const void* address);

/* Size of the C heap a program asks for; a program defines it, this host does not use it. */
extern KivUInt32 kivLibcHeapSize;

KIV_EXTERN_C_END

#endif
