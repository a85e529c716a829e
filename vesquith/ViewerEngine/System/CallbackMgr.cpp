// CallbackMgr: lists in registration order; delivery only from Update on the main thread.
#include "System/CallbackMgr.h"

#include <kiv/appmgr.h>

#include <cstdlib>
#include <cstring>

#include "Fp/FwMem.h"

// Keeps a growable list of callbacks for each kind of system event and runs them in the order they
// were added. Check turns the host's quit event into a flag, and the Record methods leave card and
// hold-switch news in members; Update, called once per frame, acts on the flag and the card event.
// Suspend and resume callbacks run directly from their own Call methods. The way out goes through
// ExitGame, which asks the registered frame loop to quit, and EndMainLoop then clears the state
// for a later loop.
template <class Function>
bool CallbackMgr::List<Function>::Add(Function function, unsigned int user) {
    if (count == capacity) {
        // Capacity goes 0, 4, 8, 16, so a fifth callback moves the list into a block of eight.
        const int grown = capacity ? capacity * 2 : 4;
        auto* larger = static_cast<Entry*>(
            FwMem::CallAllocCallback(unsigned(grown * sizeof(Entry)), 16, nullptr, 0));
        // The old array is still in place here, so a failed allocation loses no callback already
        // added.
        if (!larger) return false;
        if (count) std::memcpy(larger, entries, size_t(count) * sizeof(Entry));
        if (entries) FwMem::CallFreeCallback(entries);
        entries = larger;
        capacity = grown;
    }
    entries[count++] = {function, user};
    return true;
}

template <class Function>
void CallbackMgr::List<Function>::Free() {
    if (entries) FwMem::CallFreeCallback(entries);
    entries = nullptr;
    count = capacity = 0;
}

CallbackMgr::CallbackMgr() {
    Register();
}

CallbackMgr::~CallbackMgr() {
    Unregister();
    m_exitCbs.Free();
    m_kxCbs.Free();
    m_resumingCbs.Free();
    m_suspendingCbs.Free();
    m_holdSwitchCbs.Free();
}

// Empties the event queue in one call; events other than the quit request are taken out and
// dropped.
void CallbackMgr::Check() {
    KivAppMgrEvent event;
    while (kivAppMgrReceiveEvent(&event) == 0)
        if (event.event == KIV_APP_EVENT_REQUEST_QUIT) m_exitRequested = true;
}

bool CallbackMgr::AddExitUserCb(ExitCb function, unsigned int user) {
    return m_exitCbs.Add(function, user);
}
bool CallbackMgr::AddKxUserCb(KxCb function, unsigned int user) {
    return m_kxCbs.Add(function, user);
}
bool CallbackMgr::AddResumingFromSleepUserCb(SleepCb function, unsigned int user) {
    return m_resumingCbs.Add(function, user);
}
bool CallbackMgr::AddSuspendingUserCb(SleepCb function, unsigned int user) {
    return m_suspendingCbs.Add(function, user);
}
bool CallbackMgr::AddHoldSwitchUserCb(HoldSwitchCb function, unsigned int user) {
    return m_holdSwitchCbs.Add(function, user);
}

void CallbackMgr::Update() {
    // Tested before Check runs, so a quit request received in this Update is acted on in the next
    // one.
    if (m_exitRequested) {
        CallExitUserCbs();
        ExitGame();
    }
    // Taken and cleared before delivery, so an event that a callback records meanwhile is kept for
    // the next Update.
    const int event = m_pendingKxEvent;
    m_pendingKxEvent = 0;
    const bool holdSwitch = m_holdSwitch;
    Check();
    if (m_kxCbs.count == 0) m_pendingKxEvent = 0;
    // The entries are reached through the list on every pass, because a callback that adds another
    // may move the array.
    if (event != 0)
        for (int i = 0; i < m_kxCbs.count; ++i)
            m_kxCbs.entries[i].function(event, m_kxCbs.entries[i].user);
    if (m_holdSwitch != holdSwitch)
        for (int i = 0; i < m_holdSwitchCbs.count; ++i)
            m_holdSwitchCbs.entries[i].function(m_holdSwitch, m_holdSwitchCbs.entries[i].user);
}

void CallbackMgr::ExitGame() {
    m_gameExitAsked = true;
    if (ms_frameLoop) ms_frameLoop->Quit();
}

void CallbackMgr::EndMainLoop() {
    // Left set, this would make the first Update of a later loop run the exit callbacks and quit
    // again.
    m_exitRequested = false;
    m_gameExitAsked = false;
    m_mainLoopStarted = false;
    m_pendingKxEvent = 0;
}

// Ends the process at once: neither the exit callbacks nor the frame loop get a turn.
void CallbackMgr::ExitGameNow() {
    std::exit(0);
}

void CallbackMgr::CallExitUserCbs() {
    for (int i = 0; i < m_exitCbs.count; ++i)
        m_exitCbs.entries[i].function(m_exitCbs.entries[i].user);
}

void CallbackMgr::CallKxUserCbs(int event) {
    if (event == 0) return;
    for (int i = 0; i < m_kxCbs.count; ++i)
        m_kxCbs.entries[i].function(event, m_kxCbs.entries[i].user);
}

void CallbackMgr::CallSleepUserCbs(const List<SleepCb>& list) {
    for (int i = 0; i < list.count; ++i) list.entries[i].function(list.entries[i].user);
}

void CallbackMgr::CallRfsUserCbs() {
    CallSleepUserCbs(m_resumingCbs);
}
void CallbackMgr::CallSuspendingUserCbs() {
    CallSleepUserCbs(m_suspendingCbs);
}

void CallbackMgr::CallHoldSwitchUserCbs(bool state) {
    if (state == m_holdSwitch) return;
    for (int i = 0; i < m_holdSwitchCbs.count; ++i)
        m_holdSwitchCbs.entries[i].function(m_holdSwitch, m_holdSwitchCbs.entries[i].user);
}
