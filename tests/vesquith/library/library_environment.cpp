// The engine state the library tests stand on: the program's heap size and a run root of this
// process's own, so that parallel test processes share no database folder.
#include <gtest/gtest.h>
#include <kiv/types.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The engine's memory manager asks the program's heap size.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

namespace fs = std::filesystem;

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* outer = std::getenv("KIV_ROOT");
        m_root = fs::path(outer ? outer : ".") / ("library_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "host0");
        fs::create_directories(m_root / "savedata0");
        setenv("KIV_ROOT", m_root.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_root); }

private:
    fs::path m_root;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

}  // namespace
