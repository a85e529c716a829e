// Guarded initialisation of function-local statics and the pure-virtual trap. One
// recursive lock serves every guard, so an initialiser may start another on its thread.
#include "std/stdc++/kiv_quv_cxxabi.h"
#include "std/stdc++/runtime_manager.h"

namespace {

constexpr unsigned int kInitialised = 1;
constexpr unsigned int kInProgress = 2;

}  // namespace

extern "C" {

int kiv_quv_cxa_guard_acquire(unsigned int* guard) {
    QuvCrtMgr& manager = QuvCrtRequireInstance();
    manager.lock(QuvCrtMgr::CXA_GUARD);
    if ((*guard & kInitialised) != 0) {
        manager.unlock(QuvCrtMgr::CXA_GUARD);
        return 0;
    }
    *guard = kInProgress;
    return 1;
}

void kiv_quv_cxa_guard_release(unsigned int* guard) {
    *guard = kInitialised;
    QuvCrtRequireInstance().unlock(QuvCrtMgr::CXA_GUARD);
}

void kiv_quv_cxa_guard_abort(unsigned int* guard) {
    *guard = 0;
    QuvCrtRequireInstance().unlock(QuvCrtMgr::CXA_GUARD);
}

void kiv_quv_cxa_pure_virtual(void) {
    QuvCrtInternalAssert(__FILE__, __LINE__);
}

}  // extern "C"
