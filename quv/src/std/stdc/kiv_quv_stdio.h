// The framework's formatted output engines, its debug console and a minimal unbuffered
// stdio layer over the platform's file calls.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Output sink of a formatting engine: c below 256 (wide: below 0x10000) is a character, the
// control values below frame every run.
typedef void (*kiv_quv_sink_t)(void* context, int c);
enum : int {
    KIV_QUV_SINK_BEGIN = 512,
    KIV_QUV_SINK_END = 513,
    KIV_QUV_WSINK_BEGIN = 0x20200,
    KIV_QUV_WSINK_END = 0x20201,
};

// Formatted output. Floating point always prints in fixed-point form, computed in single
// precision. All return the number of characters produced, counting those a bounded buffer
// dropped, so a result of `size` or more means the text was cut.
int kiv_quv_sprintf(char* buf, const char* format, ...) __attribute__((format(printf, 2, 3)));
int kiv_quv_vsprintf(char* buf, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
int kiv_quv_snprintf(char* buf, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int kiv_quv_vsnprintf(char* buf, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
int kiv_quv_swprintf(char16_t* buf, size_t size, const char16_t* format, ...);
int kiv_quv_vswprintf(char16_t* buf, size_t size, const char16_t* format, va_list args);

// Debug console "tty0:". Output is cut at 1023 characters; returns the formatter's result.
int kiv_quv_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int kiv_quv_vprintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
int kiv_quv_wprintf(const char16_t* format, ...);

// Stream record; all fields 32-bit.
typedef struct kiv_quv_FILE {
    int32_t type_;        // 0 free; bit 0 in use; 0x8000 read; 0x4000 write; 0x2000 append
    int32_t fd;           // platform file id, negative after a failed open
    int32_t status;       // bit 0 error, bit 1 end of file
    int32_t unget_char;   // pushed-back character, -1 when none
    int32_t seek_offset;  // position recorded at the last open, seek or read
    int32_t buff_attr;    // reserved for buffering
    int32_t buff_off;
    int32_t buff_len;
} kiv_quv_FILE;

enum : int32_t {
    KIV_QUV_FILE_IN_USE = 0x0001,
    KIV_QUV_FILE_READ = 0x8000,
    KIV_QUV_FILE_WRITE = 0x4000,
    KIV_QUV_FILE_APPEND = 0x2000,
    KIV_QUV_FILE_STATUS_ERROR = 0x1,
    KIV_QUV_FILE_STATUS_EOF = 0x2,
    KIV_QUV_FOPEN_MAX = 20,
};

// Streams over the platform's file calls; no buffering.
kiv_quv_FILE* kiv_quv_fopen(const char* path, const char* mode);
int kiv_quv_fclose(kiv_quv_FILE* stream);
size_t kiv_quv_fread(void* p, size_t size, size_t count, kiv_quv_FILE* stream);
size_t kiv_quv_fwrite(const void* p, size_t size, size_t count, kiv_quv_FILE* stream);
int kiv_quv_fgetc(kiv_quv_FILE* stream);
int kiv_quv_ungetc(int c, kiv_quv_FILE* stream);
int kiv_quv_fputc(int c, kiv_quv_FILE* stream);
int kiv_quv_fseek(kiv_quv_FILE* stream, long offset, int whence);
long kiv_quv_ftell(kiv_quv_FILE* stream);
int kiv_quv_fflush(kiv_quv_FILE* stream);
int kiv_quv_feof(kiv_quv_FILE* stream);
int kiv_quv_ferror(kiv_quv_FILE* stream);
void kiv_quv_clearerr(kiv_quv_FILE* stream);
int kiv_quv_fileno(kiv_quv_FILE* stream);

}  // extern "C"

// The engines themselves: run the format through a sink with its context and return the
// number of characters produced. A null format returns 0 without calling the sink.
int prnt(kiv_quv_sink_t sink, void* context, const char* format, va_list args);
int wprnt(kiv_quv_sink_t sink, void* context, const char16_t* format, va_list args);

// The buffer sinks of the sprintf family. A control value (and, for the limited sinks, a
// character past the limit) stores a NUL at the position without advancing.
// sprintf_char: the context is the output position (a char*), moved on by each character.
void sprintf_char(void* context, int c);
struct SprintfCharLimit {
    int32_t limit;
    int32_t count;
    char* position;
};
struct SwprintfCharLimit {
    int32_t limit;
    int32_t count;
    char16_t* position;
};
// Stores and counts characters while the count is below the limit.
void sprintf_char_limit(void* context, int c);   // context: SprintfCharLimit
void swprintf_char_limit(void* context, int c);  // context: SwprintfCharLimit
// Counts characters and writes nothing (context: SprintfCharLimit, only its count used).
void sprintf_char_null_buffer(void* context, int c);

namespace quv {

// The debug console: the platform id of "tty0:" (0 while not open).
class TTY {
public:
    TTY();
    ~TTY();
    TTY(const TTY&) = delete;
    TTY& operator=(const TTY&) = delete;

    int fd;
};

// The one console instance, opened during static initialisation.
TTY& console();

// Writes to the console; with no console returns len and writes nothing.
int write_to_stdout(const char* s, unsigned len);
// One byte from the console (a line feed comes back as 13); -1 with no console or on failure.
int read_char_from_stdin();

}  // namespace quv

namespace quv::stdc {
// Start-up entry of the stream table: clears its first record.
void _stdinit_stdio();
// Read-buffer flush; nothing is buffered.
int _fflush_readbuff(kiv_quv_FILE* stream);
}  // namespace quv::stdc
