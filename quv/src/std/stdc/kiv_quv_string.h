// The framework's own memory, string and character functions. Each behaves as its standard
// namesake unless its definition says otherwise; wide characters are 16-bit units (char16_t).
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Character classes (7-bit ASCII; -1 is the end-of-file value).
enum : unsigned char {
    KIV_QUV_CTYPE_UPPER = 0x01,
    KIV_QUV_CTYPE_LOWER = 0x02,
    KIV_QUV_CTYPE_DIGIT = 0x04,
    KIV_QUV_CTYPE_SPACE = 0x08,
    KIV_QUV_CTYPE_PUNCT = 0x10,
    KIV_QUV_CTYPE_CNTRL = 0x20,
    KIV_QUV_CTYPE_XLETTER = 0x40,
};

// Class byte of c for c in -1..127; every other value has no class (0).
int kiv_quv_look_ctype_table(int c);
int kiv_quv_toupper(int c);
int kiv_quv_tolower(int c);

// Byte memory. Counts are taken as signed: a count that is negative as a signed size does
// nothing.
void* kiv_quv_memchr(const void* s, int c, size_t n);
// -1, 0 or 1 in unsigned byte order.
int kiv_quv_memcmp(const void* a, const void* b, size_t n);
int kiv_quv_bcmp(const void* a, const void* b, size_t n);
void* kiv_quv_memcpy(void* d, const void* s, size_t n);
void* kiv_quv_memmove(void* d, const void* s, size_t n);
void* kiv_quv_memset(void* d, int c, size_t n);
void kiv_quv_bzero(void* d, size_t n);
// Move with the source first.
void kiv_quv_bcopy(const void* s, void* d, size_t n);
// Fills `count` 32-bit words with `value`.
void* kiv_quv_memset32(void* d, uint32_t value, size_t count);

// Block engines behind the byte functions.
void* kiv_quv_vfpmemcpy(void* d, const void* s, size_t n);
void* kiv_quv_vfpmemmove(void* d, const void* s, size_t n);
void* kiv_quv_vfpmemset(void* d, int c, size_t n);
// Fills `bytes` bytes with the 32-bit pattern; byte i of the destination is byte i % 4 of the
// pattern in memory order, also in the tail.
void* kiv_quv_vfpmemset32(void* d, uint32_t pattern, size_t bytes);

// Wide memory (counts in 16-bit units).
char16_t* kiv_quv_wmemchr(const char16_t* s, char16_t c, size_t n);
int kiv_quv_wmemcmp(const char16_t* a, const char16_t* b, size_t n);
char16_t* kiv_quv_wmemcpy(char16_t* d, const char16_t* s, size_t n);
char16_t* kiv_quv_wmemmove(char16_t* d, const char16_t* s, size_t n);
char16_t* kiv_quv_wmemset(char16_t* d, char16_t c, size_t n);

// Byte strings. Null arguments: strlen gives 0; the compares order null before any string;
// strcpy, strncpy and strncat give null and write nothing.
size_t kiv_quv_strlen(const char* s);
int kiv_quv_strcmp(const char* a, const char* b);
int kiv_quv_strncmp(const char* a, const char* b, size_t n);
int kiv_quv_strcasecmp(const char* a, const char* b);
int kiv_quv_strncasecmp(const char* a, const char* b, size_t n);
char* kiv_quv_strcpy(char* d, const char* s);
char* kiv_quv_strncpy(char* d, const char* s, size_t n);
char* kiv_quv_strcat(char* d, const char* s);
char* kiv_quv_strncat(char* d, const char* s, size_t n);
// Compares each byte, read as a signed char, with c unconverted.
char* kiv_quv_strchr(const char* s, int c);
// These compare with c converted to a signed char; a null s gives null.
char* kiv_quv_index(const char* s, int c);
char* kiv_quv_strrchr(const char* s, int c);
char* kiv_quv_rindex(const char* s, int c);
size_t kiv_quv_strcspn(const char* s, const char* reject);
size_t kiv_quv_strspn(const char* s, const char* accept);
char* kiv_quv_strpbrk(const char* s, const char* accept);
char* kiv_quv_strstr(const char* haystack, const char* needle);
char* kiv_quv_strtok_r(char* s, const char* delims, char** lasts);
char* kiv_quv_strtok(char* s, const char* delims);

// Integer parsing: signs repeat, "0b"/"0x"/leading "o" prefixes, wrap-around accumulation.
long kiv_quv_strtol(const char* s, char** end, int base);
unsigned long kiv_quv_strtoul(const char* s, char** end, int base);
long long kiv_quv_strtoll(const char* s, char** end, int base);
unsigned long long kiv_quv_strtoull(const char* s, char** end, int base);
// *out = kiv_quv_strtol(s, &end, 10); returns end.
char* kiv_quv_atob(const char* s, int* out);

// Wide strings: as their byte twins, null rules included.
size_t kiv_quv_wcslen(const char16_t* s);
char16_t* kiv_quv_wcscat(char16_t* d, const char16_t* s);
char16_t* kiv_quv_wcschr(const char16_t* s, int c);
int kiv_quv_wcscmp(const char16_t* a, const char16_t* b);
int kiv_quv_wcscasecmp(const char16_t* a, const char16_t* b);
char16_t* kiv_quv_wcscpy(char16_t* d, const char16_t* s);
size_t kiv_quv_wcscspn(const char16_t* s, const char16_t* reject);
char16_t* kiv_quv_wcsncat(char16_t* d, const char16_t* s, size_t n);
int kiv_quv_wcsncmp(const char16_t* a, const char16_t* b, size_t n);
int kiv_quv_wcsncasecmp(const char16_t* a, const char16_t* b, size_t n);
char16_t* kiv_quv_wcsncpy(char16_t* d, const char16_t* s, size_t n);
char16_t* kiv_quv_wcspbrk(const char16_t* s, const char16_t* accept);
char16_t* kiv_quv_wcsrchr(const char16_t* s, int c);
size_t kiv_quv_wcsspn(const char16_t* s, const char16_t* accept);
char16_t* kiv_quv_wcsstr(const char16_t* haystack, const char16_t* needle);
char16_t* kiv_quv_wcstok(char16_t* s, const char16_t* delims, char16_t** lasts);

// Other standard functions.
int kiv_quv_atoi(const char* s);
long kiv_quv_atol(const char* s);
// Base chosen from the prefix, unlike kiv_quv_atoi.
long long kiv_quv_atoll(const char* s);
int kiv_quv_abs(int i);
void kiv_quv_srand(unsigned int seed);
// Linear congruential generator; 0..32767.
int kiv_quv_rand(void);
void kiv_quv_qsort(void* base, size_t n, size_t size, int (*compare)(const void*, const void*));
// Calls compare(element, key).
void* kiv_quv_bsearch(const void* key, const void* base, size_t n, size_t size,
                      int (*compare)(const void*, const void*));

// Non-local jump: the registers a call preserves, the stack position and the return address
// (10 words), then 8 double words of floating-point state.
typedef struct kiv_quv_jmp_buf_tag {
    uint64_t words[10];
    double fp[8];
} kiv_quv_jmp_buf[1];

__attribute__((returns_twice)) int kiv_quv_setjmp(kiv_quv_jmp_buf buf);
// A value of 0 makes kiv_quv_setjmp return 1.
[[noreturn]] void kiv_quv_longjmp(kiv_quv_jmp_buf buf, int value);

}  // extern "C"
