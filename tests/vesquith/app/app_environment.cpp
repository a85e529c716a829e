// The engine state every application test stands on: the allocation entry and the thread table.
#include <gtest/gtest.h>
#include <kiv/types.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fp/FwMem.h"
#include "Os/Thread.h"

// The engine's memory manager, linked in through the resources, asks the program's heap size.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

namespace fs = std::filesystem;

// Every test process runs in a run root of its own, so that the save data of one fixed title
// and the network folder are not shared with the tests running beside it. The host layer
// reads the root once, at its first use, which comes after this.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* outer = std::getenv("KIV_ROOT");
        m_root = fs::path(outer ? outer : ".") / ("app_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "savedata0");
        fs::create_directories(m_root / "host0" / "network");
        if (fs::exists(KIV_APP_NETWORK_FIXTURES))
            for (const auto& entry : fs::directory_iterator(KIV_APP_NETWORK_FIXTURES))
                fs::copy_file(entry.path(), m_root / "host0" / "network" / entry.path().filename());
        setenv("KIV_ROOT", m_root.c_str(), 1);
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }
    void TearDown() override {
        FwMem::Shutdown();
        fs::remove_all(m_root);
    }

private:
    fs::path m_root;
};
::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace
