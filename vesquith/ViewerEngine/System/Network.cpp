// Network: the singleton over the stand-alone implementation; the capture thread sleeps each round.
#include "System/Network.h"

#include <new>

#include "Fp/FwMem.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"

// Puts a null-checked front before NetworkImpl, which exists from Initialise to Terminate, and
// runs the capture on a separate thread. TcpDumpStart hands the streamer to that thread, which
// reads until m_captureStop is set or a read fails; TcpDumpStop sets the flag and waits for the
// end. Destruction goes through Terminate.
Network::~Network() {
    Terminate();
}

bool Network::Initialise() {
    if (m_impl) return true;
    void* block = FwMem::CallAllocCallback(sizeof(NetworkImpl), 16, nullptr, 0);
    if (!block) return false;
    m_impl = new (block) NetworkImpl;
    return m_impl->Initialise();
}

void Network::Terminate() {
    // Comes first because the capture thread works on its own copy of m_impl, which is freed
    // below.
    TcpDumpStop();
    if (!m_impl) return;
    if (m_impl->IsIfUp()) m_impl->IfDown();
    m_impl->Terminate();
    // The object was built by placement new in an FwMem block, so it is destroyed by hand and the
    // block returned separately.
    m_impl->~NetworkImpl();
    FwMem::CallFreeCallback(m_impl);
    m_impl = nullptr;
}

bool Network::IfUp() {
    return m_impl && (m_impl->IsIfUp() || m_impl->IfUp());
}

bool Network::IfDown() {
    return m_impl && (!m_impl->IsIfUp() || m_impl->IfDown());
}

bool Network::WaitForConnection() {
    if (!IfUp()) return false;
    for (;;) {
        const int state = GetState();
        if (state == 3) return true;
        // NetworkImpl reports -1, so with it the wait ends here on the first pass.
        if (state < 1 || state > 3) return false;
        Thread::Delay(100);
    }
}

bool Network::GetEtherAddr(EtherAddr& address) {
    return m_impl && m_impl->GetEtherAddr(address);
}

bool Network::TcpDumpStart(IStreamer* streamer, bool closeWhenDone) {
    if (m_captureRunning || !streamer || !streamer->IsOpen()) return false;
    m_captureStreamer = streamer;
    m_closeStreamerWhenDone = closeWhenDone;
    // Cleared before the thread starts; a stop left from the last capture would end the new one at
    // once.
    m_captureStop = false;
    m_captureThread =
        Thread::Spawn("TcpDumpThr", ThreadEntry, Thread::GetUserLowestPriority(), 16384, this, 0);
    m_captureRunning = Thread::IsValidHandle(m_captureThread);
    return m_captureRunning;
}

bool Network::TcpDumpStop() {
    // The flag falls only in this method, so a capture that ended by itself still needs this call
    // before another can start.
    if (!m_captureRunning) return true;
    m_captureStop = true;
    Thread::WaitEnd(m_captureThread, 0);
    Thread::Destroy(m_captureThread);
    m_captureStreamer = nullptr;
    m_captureRunning = false;
    return true;
}

int Network::ThreadEntry(void* network) {
    static_cast<Network*>(network)->ThreadRun();
    return 0;
}

void Network::ThreadRun() {
    NetworkImpl* impl = m_impl;
    if (!impl || !impl->OpenTcpDump()) return;
    while (!m_captureStop && impl->ReadTcpDump(m_captureStreamer))
        Thread::Delay(1000);  // no spinning
    impl->CloseTcpDump();
    if (m_closeStreamerWhenDone && m_captureStreamer) m_captureStreamer->Close();
}
