// The framework's internal check: a failed condition prints its source position through
// kiv_quv_printf and stops at a breakpoint.
#pragma once

extern "C" [[noreturn]] void kiv_quv_assert_failed(const char* file, int line, const char* expr);

#define KIV_QUV_ASSERT(cond) ((cond) ? (void)0 : kiv_quv_assert_failed(__FILE__, __LINE__, #cond))
