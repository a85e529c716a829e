// A test fixture with its own engine memory manager that leaves the memory library's
// globals as it found them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Memory/MemManager.h"
#include "memory/memory_master.h"

namespace archive_test {

class EngineMemoryFixture : public ::testing::Test {
protected:
    void TearDown() override {
        manager.reset();
        if (Memory::MemoryMaster* master = Memory::g_pMemoryMaster.Peek()) {
            Memory::g_pMemoryMaster.Set(nullptr);
            master->DecrementReference();
        }
        Memory::g_pDefaultErrorReportingObject = nullptr;
    }
    std::unique_ptr<MemManager> manager = std::make_unique<MemManager>();
};

}  // namespace archive_test
