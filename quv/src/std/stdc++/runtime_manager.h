// The runtime manager: the two process-wide recursive locks behind exit registration and
// guarded initialisation of function-local statics. It is the first static object of all.
#pragma once

#include <kiv/kernel.h>

class QuvCrtMgr {
public:
    enum { CXA_GUARD = 0, CXA_ATEXIT = 1, NUM_MUTEX = 2 };

    // Null before the manager's initialiser and after its destructor.
    static QuvCrtMgr* getInstance();
    void lock(unsigned int index);
    void unlock(unsigned int index);

    // Exit-registry destructor of the manager; finalisation runs it after releasing the
    // registry lock, since it deletes that lock.
    static void Destroy(void* manager);

    QuvCrtMgr();
    ~QuvCrtMgr();
    QuvCrtMgr(const QuvCrtMgr&) = delete;
    QuvCrtMgr& operator=(const QuvCrtMgr&) = delete;

private:
    KivKernelLwMutexWork m_mutex[NUM_MUTEX];
};

// Prints "[QUV C/C++ Runtime Mgr] <file>:<line>: INTERNAL ASSERION FAILURE" and traps.
[[noreturn]] void QuvCrtInternalAssert(const char* file, unsigned int line);

#define QUV_CRT_ASSERT(cond) ((cond) ? (void)0 : QuvCrtInternalAssert(__FILE__, __LINE__))

// The running manager; traps when there is none.
QuvCrtMgr& QuvCrtRequireInstance();

// The handle word of this program's own module.
extern "C" void* __dso_handle __attribute__((visibility("hidden")));
