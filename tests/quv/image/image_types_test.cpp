// Size rules of the image attribute and the states of the image array.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "misc/allocator/heap_allocator.h"
#include "misc/image/image/image.h"

using namespace quv::image;

namespace {

// These tests pin the size arithmetic that allocation relies on, and then the states of an image
// array. An attribute turns mode, extent, alignments and level into pitch, height and byte size;
// the helper here fills one with the clip set to the full extent. An array goes through Init, then
// SetSize, then Alloc or SetLink, and the later tests check what each step refuses when it comes
// in the wrong state.
ImageAttribute Attribute(ImageMode mode, int32_t w, int32_t h, uint16_t pitchalign = 1,
                         uint16_t heightalign = 1, ImageXType xtype = ImageXType_ConstantSize) {
    ImageAttribute a;
    a.m_mode = mode;
    a.m_extent = {w, h};
    a.m_clip = ImageRect(a.m_extent);
    a.m_pitchalign = pitchalign;
    a.m_heightalign = heightalign;
    a.m_xtype = xtype;
    return a;
}

}  // namespace

TEST(ImageAttributeTest, BitsPerPixelFollowTheModeTable) {
    // A mode without a size, a value outside the enumeration such as 50 included, gives 0 bits and
    // no error, so a caller has to treat 0 as unsupported.
    struct Row {
        ImageMode mode;
        uint32_t bits;
    } rows[] = {{ImageMode_NONE, 0},       {ImageMode_XBGR0565, 16}, {ImageMode_ABGR8888, 32},
                {ImageMode_RGBA8888, 32},  {ImageMode_ARGB8888, 0},  {ImageMode_BGRA8888, 32},
                {ImageMode_A8, 8},         {ImageMode_DXT1, 4},      {ImageMode_DXT2, 0},
                {ImageMode_DXT5, 8},       {ImageMode_index4, 4},    {ImageMode_index32, 32},
                {ImageMode_BGR888, 24},    {ImageMode_RGB888, 0},    {ImageMode_PVRT2BPP, 8},
                {ImageMode_PVRTII4BPP, 8}, {ImageMode(50), 0},       {ImageMode_depth16, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        EXPECT_EQ(ImageAttribute::GetPixelSize(r.mode), r.bits);
    }
    // Four bits divided by 8 truncate to 0 bytes, so a pitch has to be worked out from the bits
    // and not from this value.
    EXPECT_EQ(Attribute(ImageMode_index4, 1, 1).GetPixelSizeInBytes(), 0u);
    EXPECT_EQ(Attribute(ImageMode_BGR888, 1, 1).GetPixelSizeInBytes(), 3u);
}

TEST(ImageAttributeTest, PitchHeightAndSizeFollowTheAlignments) {
    // The bits of a row are rounded up to bytes first and then to the alignment. Three 4-bit
    // pixels are 12 bits, so 2 bytes, and 16 with a pitch alignment of 16. Ten RGBA pixels are 40
    // bytes, raised to 64; their 3 rows are raised to 8, which makes 512 bytes.
    struct Row {
        ImageMode mode;
        int32_t w, h;
        uint16_t pitchalign, heightalign;
        uint64_t pitch, height;
    } rows[] = {
        {ImageMode_index4, 3, 5, 16, 1, 16, 5},
        {ImageMode_RGBA8888, 33, 2, 1, 1, 132, 2},
        {ImageMode_RGBA8888, 10, 3, 64, 8, 64, 8},
        {ImageMode_index4, 3, 3, 1, 1, 2, 3},
        // An alignment of 0 counts as 1.
        {ImageMode_RGBA8888, 5, 3, 0, 0, 20, 3},
        {ImageMode_BGR888, 3, 1, 4, 1, 12, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.mode << " " << r.w << "x" << r.h);
        ImageAttribute a = Attribute(r.mode, r.w, r.h, r.pitchalign, r.heightalign);
        EXPECT_EQ(a.GetMemPitch(0), r.pitch);
        EXPECT_EQ(a.GetMemHeight(0), r.height);
        EXPECT_EQ(a.GetMemSize(0), r.pitch * r.height);
        EXPECT_EQ(ImageAttribute::CalcMemSize(r.w, r.h, r.pitchalign, r.heightalign, r.mode,
                                              ImageFormat_None),
                  r.pitch * r.height);
    }
}

TEST(ImageAttributeTest, HalfSizeLevelsRoundUpAndStopAtOnePixel) {
    ImageAttribute a = Attribute(ImageMode_RGBA8888, 5, 3, 1, 1, ImageXType_HalfSize);
    a.m_clip = ImageRect({1, 1}, {3, 2});
    // Each level is half the one before, rounded up: 5, 3, 2, 1 across and 3, 2, 1, 1 down. The
    // sides reach 1 at different levels and stay there.
    ImageExtent expected[] = {{5, 3}, {3, 2}, {2, 1}, {1, 1}, {1, 1}};
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(a.GetExtent(level), expected[level]);
        EXPECT_EQ(a.GetMemPitch(level), uint64_t(expected[level].w) * 4);
    }
    // The clip is halved with the same rounding: 3 x 2 becomes 2 x 1, and the corner at 1, 1 stays
    // at 1, 1.
    EXPECT_EQ(a.GetClip(1), ImageRect({1, 1}, {2, 1}));
    ImageAttribute constant = Attribute(ImageMode_RGBA8888, 5, 3);
    EXPECT_EQ(constant.GetExtent(3), (ImageExtent{5, 3}));
}

TEST(ImageAttributeTest, SizesPastThirtyTwoBitsAreCountedInSixtyFour) {
    ImageAttribute a = Attribute(ImageMode_RGBA8888, 70000, 70000);
    // The product is 19,600,000,000. Kept in 32 bits it would wrap to 2,420,130,816, a wrong size
    // that an allocator might even grant.
    EXPECT_EQ(a.GetMemSize(0), 70000ull * 70000ull * 4);
    ImageArray array;
    ASSERT_TRUE(array.Init(1, 1));
    array.SetSize(a);
    EXPECT_FALSE(array.Alloc());
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(ImageArrayTest, InitAcceptsBothOrNeitherDimension) {
    struct Row {
        int32_t x, y;
        bool ok;
        int32_t max;
    } rows[] = {{0, 4, false, 0}, {4, 0, false, 0}, {0, 0, true, 0}, {3, 2, true, 6}};
    // The count is the product, 3 x 2 = 6. A single zero side is refused, while two zeros make a
    // valid array without elements.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "x" << r.y);
        ImageArray a;
        EXPECT_EQ(a.Init(r.x, r.y), r.ok);
        EXPECT_EQ(a.GetMax(), r.max);
    }
    ImageArray a;
    ASSERT_TRUE(a.Init(2, 1));
    // A second Init is refused and the 2 x 1 layout stays, as the bounds checked below show.
    EXPECT_FALSE(a.Init(1, 1));
    EXPECT_EQ(a.GetBuffer(ImagePoint{-1, 0}), nullptr);
    EXPECT_EQ(a.GetBuffer(ImagePoint{2, 0}), nullptr);
    EXPECT_EQ(a.GetBuffer(ImagePoint{0, 1}), nullptr);
    EXPECT_EQ(a.GetBuffer(2), nullptr);
    EXPECT_EQ(a.GetBuffer(ImagePoint{1, 0}), a.GetBuffer(1));
}

TEST(ImageArrayTest, AFailedAllocationLeavesEveryElementNull) {
    // A small heap: the third element does not fit.
    quv::memory::HeapAllocator heap(nullptr, 256 * 1024, "ImageArrayTest");
    // The array is declared after the heap, so it is destroyed first and can still return memory
    // to it.
    ImageArray a(&heap);
    ASSERT_TRUE(a.Init(3, 1));
    a.SetSize(0, 1000);
    a.SetSize(1, 1000);
    a.SetSize(2, 1024 * 1024);
    Image::SetErrorType(0);
    EXPECT_FALSE(a.Alloc());
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
    // The first two elements fit the heap, so the failure on the third has to undo them as well; a
    // half-filled array is not a state callers have to handle.
    EXPECT_TRUE(a.IsEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.GetBuffer(i)->buff, nullptr);
}

TEST(ImageArrayTest, AssignmentCopiesSizesAndADeepCopyOfOwnedMemory) {
    ImageArray source;
    ASSERT_TRUE(source.Init(2, 1));
    source.SetSize(0, 4);
    source.SetSize(1, 8);
    ImageArray empty_copy;
    // Copied before Alloc, the source has sizes but no memory, and the copy is just as empty.
    empty_copy = source;
    EXPECT_EQ(empty_copy.GetArraySize(), (ImagePoint{2, 1}));
    EXPECT_EQ(empty_copy.GetBuffer(1)->size, 8u);
    EXPECT_TRUE(empty_copy.IsEmpty());
    ASSERT_TRUE(source.Alloc());
    std::memset(source.GetBuffer(1)->buff, 0x7E, 8);
    ImageArray owned;
    owned = source;
    ASSERT_FALSE(owned.IsEmpty());
    EXPECT_NE(owned.GetBuffer(1)->buff, source.GetBuffer(1)->buff);
    EXPECT_EQ(std::memcmp(owned.GetBuffer(1)->buff, source.GetBuffer(1)->buff, 8), 0);
    EXPECT_FALSE(owned.Alloc());  // only an empty array allocates
}

TEST(ImageArrayTest, SetLinkMarksOnlyAnEmptyArray) {
    ImageArray a;
    EXPECT_TRUE(a.SetLink());  // no elements: unchanged
    ASSERT_TRUE(a.Init(1, 1));
    ASSERT_TRUE(a.SetLink());
    EXPECT_TRUE(a.IsLinked());
    // This memory does not come from an allocator, so an array that tried to release it would
    // fail. The link mark has to be set while the buffers are still null.
    static uint8_t foreign[4];
    a.GetBuffer(0)->buff = foreign;
    EXPECT_FALSE(a.SetLink());
    EXPECT_TRUE(a.Free());  // unlinks, frees nothing
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetBuffer(0)->buff, nullptr);
}
