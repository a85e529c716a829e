// Shared pieces of the memory library tests: a recording error callback with scripted
// answers, a fixture that resets the library's globals, and low-address arenas.
#pragma once

#include <gtest/gtest.h>
#include <kiv/clib.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "memory/memory_master.h"
#include "memory/memory_pager_default.h"
#include "memory/memory_pool_bootstrap.h"
#include "memory/memory_pool_template.h"
#include "memory/memory_system.h"

namespace memory_test {

struct Message {
    Memory::MemorySeverity severity;
    Memory::MemoryErrorReason reason;
    Memory::MemoryInformation info;
    int attempt;
    std::string text;
};

// Records every message; answers from a script, then with the default answer.
struct Recorder {
    static std::vector<Message>& Messages() {
        static std::vector<Message> messages;
        return messages;
    }
    static std::deque<Memory::MemoryErrorResponse>& Answers() {
        static std::deque<Memory::MemoryErrorResponse> answers;
        return answers;
    }
    static Memory::MemoryErrorResponse& DefaultAnswer() {
        static Memory::MemoryErrorResponse answer = Memory::kMemoryErrorResponseNone;
        return answer;
    }
    static Memory::MemoryErrorResponse Callback(Memory::MemorySeverity severity,
                                                Memory::MemoryErrorReason reason,
                                                const Memory::MemoryInformation& info, int attempt,
                                                const char* text) {
        Messages().push_back({severity, reason, info, attempt, text ? text : ""});
        if (Answers().empty()) return DefaultAnswer();
        Memory::MemoryErrorResponse answer = Answers().front();
        Answers().pop_front();
        return answer;
    }
    static void Reset() {
        Messages().clear();
        Answers().clear();
        DefaultAnswer() = Memory::kMemoryErrorResponseNone;
    }
    // Every recorded text, one after the other.
    static std::string Texts() {
        std::string all;
        for (const Message& m : Messages()) all += m.text;
        return all;
    }
    // The recorded texts that start with `prefix`.
    static std::vector<std::string> TextsStarting(const char* prefix) {
        std::vector<std::string> found;
        for (const Message& m : Messages())
            if (m.text.rfind(prefix, 0) == 0) found.push_back(m.text);
        return found;
    }
};

// An address as the library's messages print it.
inline std::string Hex(const void* pointer) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", Memory::MemoryAddressWord(pointer));
    return text;
}

// A block of the low-address heap, given back at the end of the test.
class LowArena {
public:
    explicit LowArena(unsigned size) : m_size(size), m_base(kivClibLowAlloc(size, 0)) {}
    ~LowArena() { kivClibLowFree(m_base); }
    void* Base() const { return m_base; }
    unsigned Size() const { return m_size; }

private:
    unsigned m_size;
    void* m_base;
};

// Resets the library's globals before and after each test.
class MemoryLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }

    static void ResetGlobals() {
        if (Memory::MemoryMaster* master = Memory::g_pMemoryMaster.Peek()) {
            Memory::g_pMemoryMaster.Set(nullptr);
            master->DecrementReference();
        }
        Memory::g_pDefaultErrorReportingObject = nullptr;
        Memory::g_pDefaultPager = nullptr;
        Memory::g_pMemorySystemCallback = nullptr;
        MemorySetAllocationCallbacks(nullptr, nullptr, nullptr, nullptr);
        MemorySetBootstrapCallbacks(nullptr, nullptr, nullptr);
        Memory::g_memorySystem.m_debugError = false;
        Memory::g_memorySystem.m_pageSize = 0x1000;
        Recorder::Reset();
    }

    // A default pool over one caller arena, activated, reporting to the recorder.
    static Memory::MemoryPoolDefault* NewPool(const LowArena& arena, unsigned index = 1) {
        auto* pool = new Memory::MemoryPoolDefault;
        pool->SetName("Test");
        pool->SetObjectID(7);
        pool->SetObjectIndex(index);
        pool->SetMemoryErrorCallback(Recorder::Callback);
        pool->AddArena(arena.Base(), arena.Size(), 0);
        pool->Activate();
        return pool;
    }
};

// Threads that take and give back blocks of 8 to 7 + `spread` bytes from one pool in a
// random order, each checking that no other wrote into its blocks; the pool ends up empty.
inline void ShareAmongThreads(Memory::MemoryPool* pool, unsigned count, unsigned spread) {
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back([pool, spread, t] {
            std::mt19937 rng(t);
            std::vector<std::pair<unsigned char*, unsigned char>> mine;
            for (int i = 0; i < 1000; ++i) {
                if (mine.size() < 50 && rng() % 3) {
                    const unsigned size = 8 + rng() % spread;
                    auto* p = static_cast<unsigned char*>(pool->MemoryAllocate(size));
                    ASSERT_NE(p, nullptr);
                    const unsigned char fill = static_cast<unsigned char>(t * 31 + i);
                    std::memset(p, fill, size);
                    mine.push_back({p, fill});
                } else if (!mine.empty()) {
                    auto [p, fill] = mine.back();
                    mine.pop_back();
                    ASSERT_EQ(p[0], fill);
                    ASSERT_TRUE(pool->MemoryDeallocate(p));
                }
            }
            for (auto& [p, fill] : mine) pool->MemoryDeallocate(p);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(pool->GetNetAllocatedCount(), 0u);
    EXPECT_EQ(pool->GetNetAllocatedSize(), 0u);
}

}  // namespace memory_test
