#include "std/stdc++/runtime_manager.h"

#include <kiv/clib.h>

#include <new>

#include "std/stdc++/kiv_quv_cxxabi.h"

namespace {

constexpr KivUInt32 kMutexAttr = KIV_KERNEL_MUTEX_ATTR_RECURSIVE | KIV_KERNEL_MUTEX_ATTR_PRIORITY;

QuvCrtMgr* instance = nullptr;
alignas(QuvCrtMgr) unsigned char instance_storage[sizeof(QuvCrtMgr)];

struct RuntimeManagerStartup {
    RuntimeManagerStartup() {
        QUV_CRT_ASSERT(instance == nullptr);
        QuvCrtMgr* manager = new (instance_storage) QuvCrtMgr();
        instance = manager;
        // The host's C runtime ends a program that returns from main without the
        // framework's finalisation: only kiv_quv_exit runs these records.
        kiv_quv_aeabi_atexit(manager, &QuvCrtMgr::Destroy, &__dso_handle);
    }
};

RuntimeManagerStartup runtime_manager_startup __attribute__((init_priority(101)));

}  // namespace

void QuvCrtInternalAssert(const char* file, unsigned int line) {
    kivClibPrintf("[QUV C/C++ Runtime Mgr] %s:%u: INTERNAL ASSERION FAILURE\n", file, line);
    __builtin_trap();
}

QuvCrtMgr& QuvCrtRequireInstance() {
    if (instance == nullptr) __builtin_trap();
    return *instance;
}

QuvCrtMgr* QuvCrtMgr::getInstance() {
    return instance;
}

QuvCrtMgr::QuvCrtMgr() {
    char name[] = "KivQuvCrtMutex0";
    for (unsigned int i = 0; i < NUM_MUTEX; ++i) {
        QUV_CRT_ASSERT(kivKernelCreateLwMutex(&m_mutex[i], name, kMutexAttr, 0, nullptr) >= 0);
        ++name[sizeof(name) - 2];
    }
}

QuvCrtMgr::~QuvCrtMgr() {
    instance = nullptr;
    for (unsigned int i = 0; i < NUM_MUTEX; ++i) {
        QUV_CRT_ASSERT(kivKernelDeleteLwMutex(&m_mutex[i]) >= 0);
    }
}

void QuvCrtMgr::Destroy(void* manager) {
    static_cast<QuvCrtMgr*>(manager)->~QuvCrtMgr();
}

void QuvCrtMgr::lock(unsigned int index) {
    QUV_CRT_ASSERT(index < NUM_MUTEX);
    kivKernelLockLwMutex(&m_mutex[index], 1, nullptr);
}

void QuvCrtMgr::unlock(unsigned int index) {
    QUV_CRT_ASSERT(index < NUM_MUTEX);
    kivKernelUnlockLwMutex(&m_mutex[index], 1);
}
