// Text helpers shared by the renderers: views over C texts, cuts that keep UTF-8 characters
// whole, and string-table lookups.
#pragma once

#include <cstddef>

#include "Fp/String.h"

// A String over a zero-terminated text (not copied).
String TextView(char const* text);
// Length of text cut to at most `limit` bytes without splitting a UTF-8 character.
size_t CutLength(char const* text, size_t limit);
// Copies text into a buffer of `size` bytes, cut at a character boundary, always terminated.
void CopyText(char* dst, size_t size, char const* text);
// The string-table text of a key into a buffer of `size` bytes; false (buffer unchanged) when
// there is no locale manager or the key is not found.
bool LookUpText(char const* key, char* dst, size_t size);
