// Bounded string helpers and plain memory helpers of the framework base.
#pragma once

#include <cstdarg>

// Each helper writes at most `size` bytes and reports a cut text with false; a size of 0
// writes nothing and answers false.
bool FwStrCpy(char* destination, const char* source, unsigned size);
bool FwStrCat(char* destination, const char* source, unsigned size);
bool FwStrFormat(char* buffer, unsigned size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool FwStrFormatArgs(char* buffer, unsigned size, const char* format, va_list arguments);
void FwStrReplace(char* text, char from, char to);

void FwMemset(void* destination, unsigned char value, unsigned count);
void FwMemsetAligned(void* destination, unsigned char value, unsigned count);
void FwMemcpy(void* destination, const void* source, unsigned count);
void FwMemcpyAligned(void* destination, const void* source, unsigned count);
void FwMemcpyAlignedBackwards(void* destination, const void* source, unsigned count);
