// System events for the application (exit request, memory card, hold switch, suspend and
// resume), delivered once per frame on the main thread, and the way the application ends.
#pragma once

#include "Fp/FwSingleton.h"

// The frame loop that ExitGame ends: the kernel, which stands above this library, implements it
// and registers itself for as long as it exists.
class FrameLoop {
public:
    // Ends the loop once the current frame has completed.
    virtual void Quit() = 0;

protected:
    ~FrameLoop() = default;
};

class CallbackMgr : public FwSingleton<CallbackMgr> {
public:
    using ExitCb = void (*)(unsigned int user);
    using KxCb = void (*)(int event, unsigned int user);
    using SleepCb = void (*)(unsigned int user);
    using HoldSwitchCb = void (*)(bool state, unsigned int user);

    CallbackMgr();
    ~CallbackMgr();
    CallbackMgr(const CallbackMgr&) = delete;
    CallbackMgr& operator=(const CallbackMgr&) = delete;

    void Register() {}
    void Unregister() {}
    // Takes the host's quit request (signal, window close, frame limit) into the exit request.
    void Check();

    // False when the list could not grow (the callback is not kept).
    bool AddExitUserCb(ExitCb function, unsigned int user);
    bool AddKxUserCb(KxCb function, unsigned int user);
    bool AddResumingFromSleepUserCb(SleepCb function, unsigned int user);
    bool AddSuspendingUserCb(SleepCb function, unsigned int user);
    bool AddHoldSwitchUserCb(HoldSwitchCb function, unsigned int user);

    void Update();
    // Asks the kernel to leave its frame loop after the current frame.
    void ExitGame();
    // The loop ExitGame ends; null while there is none.
    static void SetFrameLoop(FrameLoop* loop) { ms_frameLoop = loop; }
    bool IsGameExitAsked() const { return m_gameExitAsked; }
    [[noreturn]] static void ExitGameNow();

    void CallExitUserCbs();
    void CallKxUserCbs(int event);
    void CallRfsUserCbs();
    void CallSuspendingUserCbs();
    void CallHoldSwitchUserCbs(bool state);

    bool IsExitRequested() const { return m_exitRequested; }
    bool GetHoldSwitchState() const { return m_holdSwitch; }
    void SetMainLoopStarted() { m_mainLoopStarted = true; }
    // The kernel's frame loop is over: its exit request and its pending events are served,
    // so a loop started later begins without them.
    void EndMainLoop();
    // What a platform notification source records for the next Update.
    void RecordKxEvent(int event) { m_pendingKxEvent = event; }
    void RecordHoldSwitch(bool state) { m_holdSwitch = state; }

private:
    // A growable list of (function, user value); 4 entries at first, doubling, from FwMem.
    template <class Function>
    struct List {
        struct Entry {
            Function function;
            unsigned int user;
        };
        Entry* entries = nullptr;
        int count = 0;
        int capacity = 0;
        bool Add(Function function, unsigned int user);
        void Free();
    };
    void CallSleepUserCbs(const List<SleepCb>& list);

    bool m_exitRequested = false;
    bool m_mainLoopStarted = false;
    bool m_holdSwitch = false;
    int m_pendingKxEvent = 0;
    List<ExitCb> m_exitCbs;
    List<KxCb> m_kxCbs;
    List<SleepCb> m_resumingCbs;
    List<SleepCb> m_suspendingCbs;
    List<HoldSwitchCb> m_holdSwitchCbs;
    bool m_gameExitAsked = false;
    static inline FrameLoop* ms_frameLoop = nullptr;
};
