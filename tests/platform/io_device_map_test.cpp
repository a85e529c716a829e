/*
 * Turns device paths such as "host0:a.txt" into host paths and checks the limits of that step: how
 * a path may be spelled, where symbolic links may lead, and how a device bound at run time
 * behaves. The tests call ResolvePath directly, and the link test also goes through kivIoOpen to
 * show that a real open keeps the same limit. Folders come from DeviceFolder, so expected host
 * strings are built from the run root, the device and the folder's name.
 */
#include <gtest/gtest.h>
#include <kiv/io.h>

#include <filesystem>
#include <string>

#include "../common/device_folder.h"
#include "core/settings.h"
#include "io/device_map.h"

namespace {

TEST(IoDeviceMap, PathsResolveInsideTheirDeviceFolder) {
    kivtest::DeviceFolder folder{"io_test"};
    const std::string n = folder.Name();
    const std::string root = kivhost::RunRoot();
    struct Case {
        std::string path;
        std::string host;  // empty: refused with `error`
        int error;
    };
    // The name n is one level deep: n + "/x/../a.txt" only drops x, which need not exist, while n
    // + "/../../app0/a.txt" climbs two levels and would leave host0.
    const Case cases[] = {
        {"host0:" + n + "/a.txt", root + "/host0/" + n + "/a.txt", 0},
        {"host0:" + n + "/sub\\a.txt", root + "/host0/" + n + "/sub\\a.txt", 0},
        {"host0:/" + n + "//./a.txt", root + "/host0/" + n + "/a.txt", 0},
        {"host0:" + n + "/x/../a.txt", root + "/host0/" + n + "/a.txt", 0},
        {"app0:", root + "/app0", 0},
        {"host0:..", "", KIV_IO_ERROR_NOT_FOUND},
        {"host0:" + n + "/../../app0/a.txt", "", KIV_IO_ERROR_NOT_FOUND},
        {"host0:..\\app0\\a.txt", root + "/host0/..\\app0\\a.txt", 0},  // one name
        {"nodev0:a.txt", "", int(0x80010013)},
        {"..:host0/a.txt", "", int(0x80010013)},
        {".:host0/a.txt", "", int(0x80010013)},
        {"host0/..:a.txt", "", int(0x80010013)},
        {"no device at all", "", int(0x80010013)},
    };
    for (const Case& c : cases) {
        std::string host;
        int rc = kivhost::io::ResolvePath(c.path.c_str(), &host);
        if (c.host.empty()) {
            EXPECT_EQ(rc, c.error) << c.path;
        } else {
            EXPECT_EQ(rc, 0) << c.path;
            EXPECT_EQ(host, c.host) << c.path;
        }
    }
}

TEST(IoDeviceMap, SymbolicLinksMayNotLeaveTheDevice) {
    kivtest::DeviceFolder folder{"io_test"};
    // This target lies in the same run root but under app0, so a link to it must be refused for
    // leaving host0, not for leaving the run root.
    kivtest::DeviceFolder elsewhere{"io_test", "app0"};
    namespace fs = std::filesystem;
    fs::create_directory(folder.Host() / "inside");
    fs::create_directory_symlink(folder.Host() / "inside", folder.Host() / "to_inside");
    fs::create_directory_symlink(elsewhere.Host(), folder.Host() / "to_other_device");
    fs::create_symlink("/etc/hostname", folder.Host() / "to_system_file");
    fs::create_symlink(elsewhere.Host() / "not_there", folder.Host() / "dangling_out");

    std::string host;
    // Here new.txt does not exist yet; it must resolve all the same, or no file could be created
    // behind an inner link.
    EXPECT_EQ(kivhost::io::ResolvePath(folder.Path("to_inside/new.txt").c_str(), &host), 0);
    for (const char* name :
         {"to_other_device", "to_other_device/new.txt", "to_system_file", "dangling_out"}) {
        EXPECT_EQ(kivhost::io::ResolvePath(folder.Path(name).c_str(), &host),
                  KIV_IO_ERROR_NOT_FOUND)
            << name;
    }
    EXPECT_EQ(kivIoOpen(folder.Path("to_system_file").c_str(), KIV_O_RDONLY, 0),
              KIV_IO_ERROR_NOT_FOUND);
    EXPECT_EQ(kivIoOpen(folder.Path("dangling_out").c_str(), KIV_O_WRONLY | KIV_O_CREAT, 0),
              KIV_IO_ERROR_NOT_FOUND);
    // Following the dangling link with KIV_O_CREAT would have made this file in the other device.
    EXPECT_FALSE(fs::exists(elsewhere.Host() / "not_there"));
}

TEST(IoDeviceMap, BoundDevicesUseTheirFolder) {
    kivtest::DeviceFolder folder{"io_test"};
    std::string host;
    EXPECT_EQ(kivhost::io::ResolvePath("mounted0:x", &host), KIV_IO_ERROR_NO_DEVICE);
    kivhost::io::BindDevice("mounted0", folder.Host().string());
    EXPECT_EQ(kivhost::io::ResolvePath("mounted0:x", &host), 0);
    EXPECT_EQ(host, folder.Host().string() + "/x");
    // The limit is the bound folder itself: "../x" would still lie under host0, yet it is refused.
    EXPECT_EQ(kivhost::io::ResolvePath("mounted0:../x", &host), KIV_IO_ERROR_NOT_FOUND);
    kivhost::io::UnbindDevice("mounted0");
    EXPECT_EQ(kivhost::io::ResolvePath("mounted0:x", &host), KIV_IO_ERROR_NO_DEVICE);
}

}  // namespace
