// The exit registry: a list of destructor records, latest first. Eight records live in a
// static pool; further ones come from the global heap.
#include <kiv/kernel.h>

#include "std/stdc++/kiv_quv_cxxabi.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc++/runtime_manager.h"

namespace {

struct ExitRecord {
    ExitRecord* next;
    kiv_quv_destructor_t destructor;
    void* object;
    void* module_tag;
};

constexpr int kStaticRecords = 8;
ExitRecord static_records[kStaticRecords];
ExitRecord* head = nullptr;
void* main_handle = nullptr;

bool IsStaticRecord(const ExitRecord* r) {
    return r >= static_records && r < static_records + kStaticRecords;
}

ExitRecord* TakeRecord() {
    for (ExitRecord& r : static_records) {
        if (r.destructor == nullptr) return &r;
    }
    return static_cast<ExitRecord*>(kiv_quv_malloc(sizeof(ExitRecord)));
}

void ReleaseRecord(ExitRecord* r) {
    if (IsStaticRecord(r)) {
        r->destructor = nullptr;
    } else {
        kiv_quv_free(r);
    }
}

void* TagOf(void* handle) {
    return handle == nullptr ? nullptr : *static_cast<void**>(handle);
}

}  // namespace

extern "C" {

int kiv_quv_cxa_atexit(kiv_quv_destructor_t destructor, void* object, void* handle) {
    QuvCrtMgr& manager = QuvCrtRequireInstance();
    manager.lock(QuvCrtMgr::CXA_ATEXIT);
    ExitRecord* r = TakeRecord();
    if (r == nullptr) {
        manager.unlock(QuvCrtMgr::CXA_ATEXIT);
        return 1;
    }
    r->destructor = destructor;
    r->object = object;
    r->module_tag = TagOf(handle);
    r->next = head;
    head = r;
    manager.unlock(QuvCrtMgr::CXA_ATEXIT);
    return 0;
}

int kiv_quv_aeabi_atexit(void* object, kiv_quv_destructor_t destructor, void* handle) {
    return kiv_quv_cxa_atexit(destructor, object, handle);
}

void kiv_quv_cxa_finalize(void* handle) {
    QuvCrtMgr& manager = QuvCrtRequireInstance();
    manager.lock(QuvCrtMgr::CXA_ATEXIT);
    if (handle == nullptr) {
        manager.unlock(QuvCrtMgr::CXA_ATEXIT);
        return;
    }
    void* const tag = TagOf(handle);
    ExitRecord* prev = nullptr;
    ExitRecord* r = head;
    while (r != nullptr) {
        if (r->module_tag != tag) {
            prev = r;
            r = r->next;
            continue;
        }
        (prev == nullptr ? head : prev->next) = r->next;
        const kiv_quv_destructor_t destructor = r->destructor;
        void* const object = r->object;
        ReleaseRecord(r);
        if (destructor == &QuvCrtMgr::Destroy) {
            // The manager is registered before anything else, so its record is the last.
            manager.unlock(QuvCrtMgr::CXA_ATEXIT);
            destructor(object);
            return;
        }
        ExitRecord* const head_before = head;
        destructor(object);  // may register further records; the lock is recursive
        if (head != head_before) prev = nullptr;
        r = prev == nullptr ? head : prev->next;
    }
    manager.unlock(QuvCrtMgr::CXA_ATEXIT);
}

void kiv_quv_cxa_set_dso_handle_main(void* handle) {
    main_handle = handle;
}

void* kiv_quv_cxa_main_dso_handle(void) {
    return main_handle != nullptr ? main_handle : &__dso_handle;
}

void kiv_quv_exit(int status) {
    kivKernelCallModuleExit(1);
    kiv_quv_cxa_finalize(kiv_quv_cxa_main_dso_handle());
    kivKernelExitProcess(status);
    __builtin_unreachable();
}

}  // extern "C"
