// Locale texts that carry one number or text: a comic's own locale may supply them, so only the
// first conversion of the expected kind is filled in and every other '%' is kept literally.
#pragma once

// Writes `format` into `out` (at most size - 1 bytes, always terminated) with its first
// `conversion` ("%d" or "%s") replaced by `value`. Returns false when the text was cut.
bool FormatLocaleText(char* out, unsigned size, const char* format, const char* conversion,
                      const char* value);
