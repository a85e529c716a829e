// Fuzz target of the reader's directory listings: any bytes as the entries a folder of the host
// gives (names of any bytes and length, kinds, sizes and dates of any values), read through the
// file-system wrapper by the listing helper in every way the library checks use it, and each
// name asked whether it is media. Entries come out terminated and in order, the dots filtered.
#include <kiv/io.h>
#include <kiv/kernel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "App/MediaFileHelpers.h"
#include "Fs/DirParser.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"

namespace {

// One entry: a kind byte (bit 0 a folder, bit 1 readable), a name length, the name, then the
// size and the three dates as the host's stat record holds them, each as far as bytes remain.
std::vector<KivIoDirent> g_entries;
size_t g_next = 0;
bool g_open = false;

void TakeEntries(const uint8_t* data, size_t size) {
    g_entries.clear();
    size_t at = 0;
    while (at + 2 <= size && g_entries.size() < 64) {
        KivIoDirent entry{};
        const uint8_t kind = data[at], length = data[at + 1];
        at += 2;
        entry.d_stat.st_mode =
            uint16_t((kind & 1 ? KIV_S_IFDIR : KIV_S_IFREG) | (kind & 2 ? KIV_S_IRUSR : 0));
        const size_t name = std::min<size_t>(length, size - at);
        std::memcpy(entry.d_name, data + at, std::min<size_t>(name, sizeof entry.d_name));
        at += name;
        const size_t record = sizeof entry.d_stat.st_size + 3 * sizeof(KivDateTime);
        const size_t taken = std::min(record, size - at);
        auto* stat = reinterpret_cast<uint8_t*>(&entry.d_stat.st_size);
        std::memcpy(stat, data + at, std::min(taken, sizeof entry.d_stat.st_size));
        if (taken > sizeof entry.d_stat.st_size)
            std::memcpy(&entry.d_stat.st_create_time, data + at + sizeof entry.d_stat.st_size,
                        taken - sizeof entry.d_stat.st_size);
        at += taken;
        g_entries.push_back(entry);
    }
}

}  // namespace

extern "C" {

int kivIoDopen(const char*) {
    if (g_open) return -1;
    g_open = true;
    g_next = 0;
    return 3;
}
int kivIoDread(int fd, KivIoDirent* entry) {
    if (fd != 3 || !g_open || g_next >= g_entries.size()) return 0;
    *entry = g_entries[g_next++];
    return 1;
}
int kivIoDclose(int fd) {
    if (fd != 3 || !g_open) return -1;
    g_open = false;
    return 0;
}
// The folder holds entries only: no file of it opens.
int kivIoOpen(const char*, int, KivIoMode) {
    return -1;
}
int kivIoClose(int) {
    return -1;
}
int kivIoRead(int, void*, KivSize) {
    return -1;
}
int kivIoWrite(int, const void*, KivSize) {
    return -1;
}
KivOff kivIoLseek(int, KivOff, int) {
    return -1;
}
int kivIoGetstat(const char*, KivIoStat*) {
    return -1;
}
int kivIoMkdir(const char*, KivIoMode) {
    return -1;
}
int kivIoRemove(const char*) {
    return -1;
}
int kivIoRename(const char*, const char*) {
    return -1;
}
KivUInt64 kivKernelGetSystemTimeWide(void) {
    return 0;
}

}  // extern "C"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FileServerStack* servers = [] {
        auto* made = new FileServerStack;
        made->PushFileServerType(0);
        return made;
    }();
    (void)servers;
    TakeEntries(data, size);
    DirParser dirs;
    const int counted = dirs.CountDirEntries("comics", DirParser::kSkipDots);
    if (counted > int(g_entries.size())) __builtin_trap();
    int folder = dirs.OpenDir("comics", 0);
    EntryStat entry;
    int listed = 0;
    while (folder >= 0 && dirs.GetNextEntryInDir(folder, &entry, DirParser::kSkipDots)) {
        if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) __builtin_trap();
        MediaFileHelpers::IsSupportedMediaFile(entry.name);
        ++listed;
    }
    if (folder >= 0) dirs.CloseDir(folder);
    if (listed != counted) __builtin_trap();
    for (int index : {0, 1, counted / 2, counted - 1, counted})
        if (dirs.GetDirEntryAtIdx("comics", index, &entry, 0) &&
            std::memchr(entry.name, 0, sizeof entry.name) == nullptr)
            __builtin_trap();
    for (int flags : {0, DirParser::kSkipDots | DirParser::kKeepDotFiles,
                      DirParser::kSkipDots | DirParser::kKeepDotDirectories})
        dirs.CountDirEntries("comics", flags);
    return 0;
}
