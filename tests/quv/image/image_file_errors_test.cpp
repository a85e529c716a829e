// Files whose reads fail part way: every adapter that reads through a framework file refuses
// or fails the decode cleanly, and never takes an error word for a byte count.
#include <gtest/gtest.h>

#include "image_test_util.h"
#include "misc/file/mem_file.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// A memory file whose reads fail with an error word after the first `good` reads.
class FailingFile : public quv::MemFile {
public:
    explicit FailingFile(int good) : m_good(good) {}
    int32_t Read(void* buf, size_t count) override {
        if (m_reads++ >= m_good) return static_cast<int32_t>(0x80010005);
        return MemFile::Read(buf, count);
    }

private:
    int m_good;
    int m_reads = 0;
};

quv::FilePtr Failing(const std::vector<uint8_t>& bytes, int good) {
    auto* file = new FailingFile(good);
    quv::MemFile::OpenArg arg(
        quv::UnmanagedConstBuffer::Create(bytes.data(), unsigned(bytes.size())));
    file->Open(&arg);
    return quv::FilePtr(file);
}

}  // namespace

TEST(ImageFileErrorsTest, ReadsThatFailPartWayEndTheDecodeCleanly) {
    for (const char* d : {"png 64x64 color=rgb", "jpeg 64x64", "bmp 64x64 bits=24",
                          "bmp 64x64 bits=8", "gif 64x64 colors=16", "tiff 64x64 rowsperstrip=4"}) {
        auto g = Make(d);
        for (int good : {1, 2, 3, 5, 8}) {
            SCOPED_TRACE(testing::Message() << d << " after " << good << " reads");
            ImagePtr image =
                Image::Open(Failing(g.bytes, good), nullptr, ImageFormat_None, 0, g.bytes.size());
            if (!image) continue;  // the header already failed
            ImageBuffer b = image->ToBuffer();
            if (!b.buff) {
                EXPECT_TRUE(image->GetImage()->IsEmpty());
            }
        }
        ImagePtr intact =
            Image::Open(Failing(g.bytes, 1 << 20), nullptr, ImageFormat_None, 0, g.bytes.size());
        ASSERT_TRUE(intact) << d;
        EXPECT_NE(intact->ToBuffer().buff, nullptr) << d;
    }
}
