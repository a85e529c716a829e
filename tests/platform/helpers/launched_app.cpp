// A program for the application manager's tests: exits with its launch flags as status,
// after waiting for the file KIV_TEST_RELEASE names (when set) to appear.
#include <unistd.h>

#include <cstdlib>

int main() {
    const char* flags = std::getenv("KIV_LAUNCH_FLAGS");
    const char* release = std::getenv("KIV_TEST_RELEASE");
    for (int i = 0; release && i < 2000 && access(release, F_OK) != 0; ++i) usleep(5000);
    return flags ? int(std::strtol(flags, nullptr, 0) & 0xFF) : 255;
}
