// AppMain: the callback and memory managers live in static buffers from pre-main to post-main.
#include "Kernel/AppMain.h"

#include <kiv/sysmodule.h>

#include <new>

#include "Memory/MemManager.h"
#include "Os/Fs.h"
#include "Os/Thread.h"
#include "System/CallbackMgr.h"
#include "memory/memory_master.h"

namespace {

alignas(CallbackMgr) unsigned char cbMgrNewBuf[sizeof(CallbackMgr)];
alignas(MemManager) unsigned char bufMemMgr[sizeof(MemManager)];

// The memory library's global master pointer is an ordinary static, so at exit it is
// destroyed before the post-main step; the hooks keep their own reference on the master so
// that it outlives the memory manager's pools.
Memory::MemoryMaster* g_heldMaster = nullptr;

constexpr KivUInt32 kFirstSystemModule = 15;
constexpr KivUInt32 kSecondSystemModule = 1;

}  // namespace

void AppMain::PreMain() {
    new (cbMgrNewBuf) CallbackMgr;
    kivSysmoduleLoadModule(kFirstSystemModule);
    kivSysmoduleLoadModule(kSecondSystemModule);
    new (bufMemMgr) MemManager;
    g_heldMaster = Memory::g_pMemoryMaster.Peek();
    if (g_heldMaster) g_heldMaster->IncrementReference();
    Thread::InitialiseEnvironment();
    Fs::InitialiseEnvironment();
}

void AppMain::PostMain() {
    std::launder(reinterpret_cast<CallbackMgr*>(cbMgrNewBuf))->~CallbackMgr();
    std::launder(reinterpret_cast<MemManager*>(bufMemMgr))->~MemManager();
    if (g_heldMaster) g_heldMaster->DecrementReference();
    g_heldMaster = nullptr;
    kivSysmoduleUnloadModule(kSecondSystemModule);
    kivSysmoduleUnloadModule(kFirstSystemModule);
}
