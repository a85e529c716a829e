#include "thread/mutex.h"

namespace quv::thread {
namespace {

KivUInt32 MutexAttr(int option) {
    return (option & Mutex::Option_FIFO) ? KIV_KERNEL_MUTEX_ATTR_FIFO
                                         : KIV_KERNEL_MUTEX_ATTR_PRIORITY;
}

}  // namespace

namespace detail {

LwMutex::LwMutex(const char* name, KivUInt32 attr) {
    kivKernelCreateLwMutex(&mutex, name, attr, 0, nullptr);
}

LwMutex::~LwMutex() {
    kivKernelDeleteLwMutex(&mutex);
}

}  // namespace detail

Mutex::Mutex(const char* name, int option) : LwMutex(name, MutexAttr(option)) {}

RMutex::RMutex(const char* name, int option)
    : LwMutex(name, MutexAttr(option) | KIV_KERNEL_MUTEX_ATTR_RECURSIVE) {}

RMutex RMutex::main_thread_mutex("KivQuvMainThread", RMutex::Option_Default);

}  // namespace quv::thread
