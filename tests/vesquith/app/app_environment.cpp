// The engine state every application test stands on: the allocation entry and the thread table.
#include <gtest/gtest.h>
#include <kiv/types.h>

#include "Fp/FwMem.h"
#include "Os/Thread.h"

// The engine's memory manager, linked in through the resources, asks the program's heap size.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }
    void TearDown() override { FwMem::Shutdown(); }
};
::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace
