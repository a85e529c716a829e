// Non-local jumps for x86-64. The buffer keeps the registers a call preserves (rbx, rbp,
// r12 to r15), the caller's stack position, the return address and the floating-point
// control words; this calling convention preserves no floating-point registers, so the
// double words stay unused.
#include <stddef.h>

#include "std/stdc/kiv_quv_string.h"

static_assert(offsetof(kiv_quv_jmp_buf_tag, words) == 0);

extern "C" [[noreturn]] void kiv_quv_longjmp_to(kiv_quv_jmp_buf buf, int value);

asm(R"(
    .text
    .globl kiv_quv_setjmp
    .type kiv_quv_setjmp, @function
kiv_quv_setjmp:
    movq %rbx, 0(%rdi)
    movq %rbp, 8(%rdi)
    movq %r12, 16(%rdi)
    movq %r13, 24(%rdi)
    movq %r14, 32(%rdi)
    movq %r15, 40(%rdi)
    leaq 8(%rsp), %rdx
    movq %rdx, 48(%rdi)
    movq (%rsp), %rdx
    movq %rdx, 56(%rdi)
    stmxcsr 64(%rdi)
    fnstcw 68(%rdi)
    xorl %eax, %eax
    ret
    .size kiv_quv_setjmp, .-kiv_quv_setjmp

    .globl kiv_quv_longjmp_to
    .type kiv_quv_longjmp_to, @function
kiv_quv_longjmp_to:
    movl %esi, %eax
    testl %eax, %eax
    jnz 1f
    movl $1, %eax
1:
    ldmxcsr 64(%rdi)
    fldcw 68(%rdi)
    movq 0(%rdi), %rbx
    movq 8(%rdi), %rbp
    movq 16(%rdi), %r12
    movq 24(%rdi), %r13
    movq 32(%rdi), %r14
    movq 40(%rdi), %r15
    movq 48(%rdi), %rsp
    jmpq *56(%rdi)
    .size kiv_quv_longjmp_to, .-kiv_quv_longjmp_to
)");

#ifdef __SANITIZE_ADDRESS__
extern "C" void __asan_handle_no_return(void);
#endif

extern "C" void kiv_quv_longjmp(kiv_quv_jmp_buf buf, int value) {
#ifdef __SANITIZE_ADDRESS__
    // The frames jumped over keep their poisoned guard zones unless the sanitizer is told.
    __asan_handle_no_return();
#endif
    kiv_quv_longjmp_to(buf, value);
}
