// The run-time hooks compiled code needs for static objects and exit, under the
// framework's own names: the exit registry, guarded initialisation of function-local
// statics, the pure-virtual trap and program exit.
#pragma once

extern "C" {

typedef void (*kiv_quv_destructor_t)(void* object);

// Registers destructor(object) to run when the module of `handle` is finalised.
// 0 on success, 1 when no record could be had.
int kiv_quv_cxa_atexit(kiv_quv_destructor_t destructor, void* object, void* handle);
int kiv_quv_aeabi_atexit(void* object, kiv_quv_destructor_t destructor, void* handle);
// Runs and removes the records of that module, the latest first. Null runs nothing.
void kiv_quv_cxa_finalize(void* handle);
void kiv_quv_cxa_set_dso_handle_main(void* handle);
// The announced main module handle, or this program's own module handle.
void* kiv_quv_cxa_main_dso_handle(void);
// Runs the platform's module-exit hook, finalises the main module and ends the process.
[[noreturn]] void kiv_quv_exit(int status);

// 1: the caller initialises (the guard lock stays held); 0: already initialised.
int kiv_quv_cxa_guard_acquire(unsigned int* guard);
void kiv_quv_cxa_guard_release(unsigned int* guard);
void kiv_quv_cxa_guard_abort(unsigned int* guard);
// A call of a pure virtual function: reports where and stops the program.
[[noreturn]] void kiv_quv_cxa_pure_virtual(void);
}
