// The network interface: up and down, connection state, hardware address and a background
// capture into a streamer. The implementation here touches no network and reports fixed results.
#pragma once

#include <kiv/types.h>

#include <atomic>
#include <cstdint>

#include "Fp/FwSingleton.h"

class IStreamer;

// The stand-alone half: an initialised flag and an interface-up flag.
class NetworkImpl {
public:
    bool Initialise() { return m_initialised = true; }
    void Terminate() { m_initialised = false; }
    bool IfUp() { return m_up = true; }
    bool IfDown() {
        m_up = false;
        return true;
    }
    bool IsIfUp() const { return m_up; }
    int GetState() const { return -1; }
    bool GetEtherAddr(uint8_t (&)[8]) { return IfUp(); }  // the address is left as it was
    bool OpenTcpDump() { return true; }
    bool ReadTcpDump(IStreamer*) { return true; }  // captures nothing
    void CloseTcpDump() {}

private:
    bool m_initialised = false;
    bool m_up = false;
};

class Network : public FwSingleton<Network> {
public:
    using EtherAddr = uint8_t[8];  // six address bytes and two spare

    virtual ~Network();
    bool Initialise();
    void Terminate();
    bool IfUp();
    bool IfDown();
    bool IsIfUp() const { return m_impl && m_impl->IsIfUp(); }
    int GetState() const { return m_impl ? m_impl->GetState() : -1; }
    // Polls every 100 microseconds while the state is 1 or 2; true at 3.
    bool WaitForConnection();
    bool IfConfig() { return true; }
    bool Route() { return true; }
    bool NetStat() { return true; }
    bool GetEtherAddr(EtherAddr& address);
    bool TcpDumpStart(IStreamer* streamer, bool closeWhenDone);
    bool TcpDumpStop();
    bool IsCaptureRunning() const { return m_captureRunning; }

private:
    static int ThreadEntry(void* network);
    void ThreadRun();

    NetworkImpl* m_impl = nullptr;
    bool m_captureRunning = false;
    KivUID m_captureThread = -1;
    std::atomic<bool> m_captureStop{false};
    IStreamer* m_captureStreamer = nullptr;
    bool m_closeStreamerWhenDone = false;
};
