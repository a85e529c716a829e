// The synchronous loader: whole files, missing and empty ones, a failed allocation.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Fp/FwBaseAssert.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Memory/MemManager.h"
#include "Resources/SyncLoader.h"
#include "common/device_folder.h"
#include "engine_memory_fixture.h"

namespace {

// Counts its blocks; refuses every allocation when asked to.
class CountingAllocator : public Allocator {
public:
    // Whether to refuse is fixed at construction, so one allocator either serves a whole case or
    // fails it from the first request.
    explicit CountingAllocator(bool refuse) : Allocator("Counting"), m_refuse(refuse) {}
    // The refusal comes before the count, so a refused request leaves live at 0 and the balance
    // check holds for that case too.
    void* Alloc(int size, int alignment) override {
        if (m_refuse) return nullptr;
        ++live;
        return Allocator::Alloc(size, alignment);
    }
    void Free(void* pointer) override {
        --live;
        Allocator::Free(pointer);
    }
    // Blocks handed out and not yet returned; 0 at the end of a case means nothing was leaked.
    int live = 0;

private:
    bool m_refuse;
};

class SyncLoaderTest : public archive_test::EngineMemoryFixture {};

TEST_F(SyncLoaderTest, WholeFilesAndTheirFailures) {
    FileServerStack servers;
    servers.PushFileServerType(0);  // host0:
    FileManager files;
    kivtest::DeviceFolder folder("syncloader");
    std::string content(5000, 'q');
    // A last byte unlike the rest makes a copy that is shifted or stops short fail the comparison.
    content[4999] = 'z';
    // Drops the device prefix up to the first colon: "host0:dir/data.bin" becomes "dir/data.bin".
    // Without a colon, npos + 1 wraps to 0 and the whole string comes back.
    auto relative = [&](const std::string& device) { return device.substr(device.find(':') + 1); };
    std::string full = relative(folder.Write("data.bin", content));
    std::string empty = relative(folder.Write("empty.bin", ""));
    SyncLoader loader;
    EXPECT_STREQ(loader.GetDefaultAllocator()->GetName(), "DefaultLoadAllocator");
    struct Case {
        const char* what;
        std::string path;
        bool refuse;
        unsigned size;
    } cases[] = {{"file", full, false, 5000},
                 {"missing", relative(folder.Path("missing.bin")), false, 0},
                 {"empty", empty, false, 0},
                 {"no buffer", full, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingAllocator allocator(c.refuse);
        // No case expects 77, so a load that fails without writing the size is caught.
        unsigned size = 77;
        void* data = loader.LoadFs(0, c.path.c_str(), &size, &allocator);
        EXPECT_EQ(size, c.size);
        // An empty file counts as a failed load here: null and size 0, just like a missing one.
        EXPECT_EQ(data != nullptr, c.size != 0);
        if (data) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
            EXPECT_EQ(0, std::memcmp(data, content.data(), size));
            allocator.Free(data);
        }
        // On the failing paths nothing in this loop frees a buffer, so the loader must have
        // returned any it took.
        EXPECT_EQ(allocator.live, 0);
    }
    // Load reads from the current server with the default allocator.
    unsigned size = 0;
    void* data = loader.Load(full.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5000u);
    // Load took no allocator argument, so the block goes back to the loader's own default one.
    loader.GetDefaultAllocator()->Free(data);
}

std::string g_printed;
int RecordPrint(const char* format, va_list arguments) {
    char text[512];
    // At most 511 characters are kept, while the returned length is that of the uncut text.
    int length = std::vsnprintf(text, sizeof(text), format, arguments);
    g_printed += text;
    return length;
}

// Without the file manager nothing can be sized: every load fails, and the first says why.
TEST_F(SyncLoaderTest, LoadsWithoutAFileManagerFailAndSaySoOnce) {
    // The test depends on no FileManager being alive, so it must not create one as the test above
    // does.
    ASSERT_EQ(FileManager::ms_pSingleton, nullptr);
    auto const previous = FwBasePrintfCtrl::ms_pHandler;
    FwBasePrintfCtrl::ms_pHandler = RecordPrint;
    g_printed.clear();
    SyncLoader loader;
    for (const char* path : {"first.bin", "second.bin"}) {
        SCOPED_TRACE(path);
        unsigned size = 77;
        EXPECT_EQ(loader.LoadFs(0, path, &size, nullptr), nullptr);
        EXPECT_EQ(size, 0u);
    }
    // The checks above do not return early, so the old handler is put back on a failed check as
    // well.
    FwBasePrintfCtrl::ms_pHandler = previous;
    // The exact match also proves that the second load printed nothing.
    EXPECT_EQ(g_printed, "SyncLoader: no file manager; \"first.bin\" and every later load fail\n");
}

}  // namespace
