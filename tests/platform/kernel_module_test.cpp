/*
 * Takes a real shared module through load, start, stop and unload, calling the steps out of order
 * on the way to see them refused by state. The module reports back through an integer in the test,
 * whose address is handed over at start. A second test covers paths that cannot be loaded.
 */
#include <gtest/gtest.h>
#include <kiv/io.h>
#include <kiv/kernel.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/settings.h"

namespace {

TEST(KernelModule, LoadStartStopUnloadThroughADevicePath) {
    // The module is copied into the run root so that it is reached through the device map.
    std::string folder = "module_test_" + std::to_string(getpid());
    // The process id in the folder name keeps test processes running at the same time apart.
    std::filesystem::path dir = std::filesystem::path(kivhost::RunRoot()) / "host0" / folder;
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(KIV_TEST_MODULE, dir / "test_module.so",
                               std::filesystem::copy_options::overwrite_existing);

    KivKernelLoadModuleOpt load_opt{sizeof(load_opt)};
    KivUID mod = kivKernelLoadModule(("host0:" + folder + "/test_module.so").c_str(), 0, &load_opt);
    ASSERT_GT(mod, 0);

    KivKernelStartModuleOpt opt{sizeof(opt), 0, {0, 0}};
    int status = -1;
    // A loaded module that has not started cannot be stopped.
    EXPECT_EQ(kivKernelStopModule(mod, 0, nullptr, 0, &opt, &status),
              KIV_KERNEL_ERROR_MODULE_STATE);
    // The start entry refuses an argument block of the wrong size.
    EXPECT_EQ(kivKernelStartModule(mod, 0, nullptr, 0, &opt, &status),
              KIV_KERNEL_ERROR_MODULE_START_FAILED);
    EXPECT_EQ(status, KIV_KERNEL_MODULE_FAILED);

    int value = 0;
    int* target = &value;
    // The argument block is the pointer itself, so its size is that of a pointer and its content
    // is the address of value. This start also shows that a refused one leaves the module loaded
    // and startable.
    ASSERT_EQ(kivKernelStartModule(mod, sizeof(target), &target, 0, &opt, &status), 0);
    EXPECT_EQ(status, KIV_KERNEL_MODULE_SUCCESS);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(kivKernelUnloadModule(mod, 0, nullptr), KIV_KERNEL_ERROR_MODULE_STATE);
    EXPECT_EQ(kivKernelStopModule(mod, 0, nullptr, 0, &opt, &status), 0);
    // Stop gets no arguments, so the module writes 7 through the pointer it kept from start; value
    // must outlive the stop.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(kivKernelUnloadModule(mod, 0, nullptr), 0);
    EXPECT_EQ(kivKernelStartModule(mod, 0, nullptr, 0, &opt, &status),
              KIV_KERNEL_ERROR_UNKNOWN_UID);
    std::filesystem::remove_all(dir);
}

TEST(KernelModule, MissingFilesAndDevicesFailToLoad) {
    EXPECT_EQ(kivKernelLoadModule("host0:no/such/module.so", 0, nullptr),
              KIV_KERNEL_ERROR_MODULE_LOAD);
    // An unknown device gives an I/O error code, unlike a missing file on a known device, which
    // gives the module load error.
    EXPECT_EQ(kivKernelLoadModule("nodev0:module.so", 0, nullptr), KIV_IO_ERRNO(19));
    EXPECT_EQ(kivKernelLoadModule(nullptr, 0, nullptr), KIV_KERNEL_ERROR_ILLEGAL_ADDR);
}

}  // namespace
