/*
 * Allocates memory blocks of several types, writes through them and frees them, then tries
 * requests the allocator must refuse. Each good case runs the whole path from allocation through
 * base lookup to free, because the base address can only be had from a live id. The refusals each
 * check for one particular error code, so they also show which check answers for which bad input.
 */
#include <gtest/gtest.h>
#include <kiv/kernel.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(KernelMemBlock, BlocksAreAlignedWritableAndFreed) {
    struct Case {
        KivUInt32 type;
        KivSize size;
        KivSize alignment;  // 0: default
        uintptr_t expected_alignment;
    };
    // The last row asks for 0x800 but expects 0x1000, so a request below the page size must still
    // give a page-aligned base. The CDRAM row passes no options and expects 0x40000, the default
    // for its type.
    const Case cases[] = {
        {KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 0x1000, 0, 0x1000},
        {KIV_KERNEL_MEMBLOCK_TYPE_USER_RW_UNCACHE, 0x3000, 0x100000, 0x100000},
        {KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW, 0x40000, 0, 0x40000},
        {KIV_KERNEL_MEMBLOCK_TYPE_USER_MAIN_PHYCONT_NC_RW, 0x2000, 0x800, 0x1000},
    };
    for (const Case& c : cases) {
        KivKernelAllocMemBlockOpt opt{sizeof(opt), KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT,
                                      c.alignment};
        // Options are passed only when the row has an alignment; a zero takes the null path, so
        // the default is tested rather than an explicit zero.
        KivUID id = kivKernelAllocMemBlock("block", c.type, c.size, c.alignment ? &opt : nullptr);
        ASSERT_GT(id, 0) << std::hex << c.type;
        void* base = nullptr;
        ASSERT_EQ(kivKernelGetMemBlockBase(id, &base), 0);
        EXPECT_EQ(uintptr_t(base) % c.expected_alignment, 0u) << std::hex << c.type;
        std::memset(base, 0xAB, c.size);
        EXPECT_EQ(static_cast<unsigned char*>(base)[c.size - 1], 0xAB);
        EXPECT_EQ(kivKernelFreeMemBlock(id), 0);
        EXPECT_EQ(kivKernelGetMemBlockBase(id, &base), KIV_KERNEL_ERROR_UNKNOWN_UID);
    }
}

TEST(KernelMemBlock, RefusesBadSizesTypesAndAlignments) {
    KivKernelAllocMemBlockOpt odd{sizeof(odd), KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT, 3000};
    EXPECT_EQ(kivKernelAllocMemBlock("b", KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 0, nullptr),
              KIV_KERNEL_ERROR_ILLEGAL_SIZE);
    EXPECT_EQ(kivKernelAllocMemBlock("b", KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 100, nullptr),
              KIV_KERNEL_ERROR_ILLEGAL_SIZE);
    // The same 0x1000 bytes are accepted for USER_RW above, so the size granularity depends on the
    // block type.
    EXPECT_EQ(kivKernelAllocMemBlock("b", KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW, 0x1000, nullptr),
              KIV_KERNEL_ERROR_ILLEGAL_SIZE);
    EXPECT_EQ(kivKernelAllocMemBlock("b", 0x1234, 0x1000, nullptr),
              KIV_KERNEL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kivKernelAllocMemBlock("b", KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, 0x1000, &odd),
              KIV_KERNEL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kivKernelGetMemBlockBase(1, nullptr), KIV_KERNEL_ERROR_ILLEGAL_ADDR);

    // A size whose span with the alignment passes the top of the address space.
    KivKernelAllocMemBlockOpt huge{sizeof(huge), KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT,
                                   KivSize(1) << 32};
    // The largest multiple of 0x1000, so it passes the size check that refuses 100. Adding the 4
    // GiB alignment to it would wrap round, and the expected answer is lack of memory.
    const KivSize top = ~KivSize(0) & ~KivSize(0xFFF);
    EXPECT_EQ(kivKernelAllocMemBlock("b", KIV_KERNEL_MEMBLOCK_TYPE_USER_RW, top, &huge),
              KIV_KERNEL_ERROR_NO_MEMORY);
}

}  // namespace
