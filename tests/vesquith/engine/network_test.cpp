// The network wrapper over the stand-alone implementation.
#include <gtest/gtest.h>

#include <cstring>

#include "Fp/FwMem.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"
#include "System/Network.h"

namespace {

TEST(NetworkTest, StandsAloneWithFixedResultsAndAQuietCapture) {
    FwMem::Initialise(nullptr, true);
    ASSERT_TRUE(Thread::InitialiseEnvironment());
    {
        Network network;
        EXPECT_EQ(Network::ms_pSingleton, &network);
        EXPECT_FALSE(network.IfUp());  // no implementation yet
        ASSERT_TRUE(network.Initialise());
        EXPECT_FALSE(network.WaitForConnection());  // state -1: at once
        EXPECT_EQ(network.GetState(), -1);
        EXPECT_TRUE(network.IfDown());
        EXPECT_FALSE(network.IsIfUp());
        Network::EtherAddr address = {};
        EXPECT_TRUE(network.GetEtherAddr(address));
        const Network::EtherAddr zero = {};
        EXPECT_EQ(std::memcmp(address, zero, sizeof address), 0);
        EXPECT_TRUE(network.IsIfUp());

        MemoryStreamer closed;
        EXPECT_FALSE(network.TcpDumpStart(&closed, false));
        EXPECT_FALSE(network.TcpDumpStart(nullptr, false));
        char buffer[16];
        MemoryStreamer open;
        open.Open(buffer, sizeof buffer);
        ASSERT_TRUE(network.TcpDumpStart(&open, true));
        EXPECT_FALSE(network.TcpDumpStart(&open, true));  // one capture at a time
        Thread::Delay(3000);
        EXPECT_TRUE(network.TcpDumpStop());
        EXPECT_FALSE(open.IsOpen());  // closed when done, as asked
        EXPECT_FALSE(network.IsCaptureRunning());
        network.Terminate();
        EXPECT_FALSE(network.IsIfUp());
        EXPECT_TRUE(network.IfConfig() && network.Route() && network.NetStat());
    }
    FwMem::Shutdown();
}

}  // namespace
