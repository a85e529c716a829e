// Graphics memory: block sizes by device, the common-dialog mode, refused and repeated frees,
// and the two heaps.
#include <gtest/gtest.h>
#include <kiv/gxm.h>

#include <cstring>

#include "graphics/graphmem/graph_mem.h"

namespace {

namespace GraphMem = quv::GraphMem;

// Checks the allocator for raw graphics memory blocks and the system and video heaps that Init
// builds. Blocks can be had without Init, but they need the GPU library, which the fixture starts
// before each test. The heaps are handed out as weak references, so they are gone after Exit only
// if no caller still holds one locked.
class GraphMemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(kivGxmInitialize(0x1000000), 0); }
    void TearDown() override {
        // Runs after every test, including one that never called Init and one that has already
        // called Exit, so Exit must cope with having nothing to release. It comes before the GPU
        // library ends.
        GraphMem::Exit();
        kivGxmTerminate();
    }
};

TEST_F(GraphMemTest, BlocksAreRoundedUpByDeviceAndZeroBytesGiveNone) {
    EXPECT_EQ(GraphMem::AllocOSMemory(GraphMem::DeviceType_SystemMemory, 0), nullptr);
    struct Row {
        GraphMem::DeviceType device;
        unsigned size, usable;
    };
    // One byte grows to 4096 in system memory and to 0x40000 in video memory; the last row asks
    // for exactly one video unit.
    for (const Row& row : {Row{GraphMem::DeviceType_SystemMemory, 1, 4096},
                           Row{GraphMem::DeviceType_VideoMemory, 1, 0x40000},
                           Row{GraphMem::DeviceType_VideoMemory, 0x40000, 0x40000}}) {
        SCOPED_TRACE(::testing::Message() << row.device << " " << row.size);
        auto* block =
            static_cast<unsigned char*>(GraphMem::AllocOSMemory(row.device, row.size, "t"));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, row.usable);  // the whole rounded block is there
        // Freed by address whatever device is named; a second free finds nothing.
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, block);
        GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, block);
    }
    // A size whose rounding passes 32 bits is refused, and nothing is recorded for it.
    EXPECT_EQ(GraphMem::AllocOSMemory(GraphMem::DeviceType_VideoMemory, 0xFFFFFFFFu), nullptr);
    // Freeing null is accepted and does nothing.
    GraphMem::FreeOSMemory(GraphMem::DeviceType_VideoMemory, nullptr);
}

TEST_F(GraphMemTest, CommonDialogModeHasNoVideoMemory) {
    // A video size is passed all the same; this mode ignores it, and direct video allocations
    // return null too.
    GraphMem::Init(0x10000, 0x40000, GraphMem::ModeType_CommonDialog);
    EXPECT_FALSE(GraphMem::SystemMemoryHeap().expired());
    EXPECT_TRUE(GraphMem::VideoMemoryHeap().expired());
    EXPECT_EQ(GraphMem::AllocOSMemory(GraphMem::DeviceType_VideoMemory, 16), nullptr);
    void* system = GraphMem::AllocOSMemory(GraphMem::DeviceType_SystemMemory, 16);
    EXPECT_NE(system, nullptr);
    GraphMem::FreeOSMemory(GraphMem::DeviceType_SystemMemory, system);
}

TEST_F(GraphMemTest, HeapsAllocateUntilExitRemovesThem) {
    GraphMem::Init(0x10000, 0x40000);
    auto heap = GraphMem::SystemMemoryHeap().lock();
    ASSERT_TRUE(heap);
    EXPECT_STREQ(heap->GetName(), "KivQuvGraphMemSystem");
    void* p = heap->kiv_quv_malloc(1000);
    EXPECT_NE(p, nullptr);
    heap->kiv_quv_free(p);
    // Gives up the locked reference before Exit; holding it would keep the heap alive and
    // expired() false.
    heap.reset();
    EXPECT_FALSE(GraphMem::VideoMemoryHeap().expired());
    GraphMem::Exit();
    EXPECT_TRUE(GraphMem::SystemMemoryHeap().expired());
    EXPECT_TRUE(GraphMem::VideoMemoryHeap().expired());
}

}  // namespace
