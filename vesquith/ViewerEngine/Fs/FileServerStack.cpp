// FileServerStack: device prefixes by type and the current type's stack.
#include "Fs/FileServerStack.h"

#include <cstdio>
#include <cstring>

#include "Fp/FwBaseAssert.h"

// Indexed by server type, so the order matters. Several types share a prefix, which means a prefix
// cannot be turned back into its type.
const char* const FileServerStack::kFsString[kTypeCount] = {
    "host0:", "host0:", "host0:", "memory", "host0:", "savedata0:"};

// Slot 0 keeps -1 for good, because pushes write from slot 1 upwards. With a depth of 5, four
// pushes fit.
FileServerStack::FileServerStack() : m_top(0) {
    for (auto& entry : m_entries) entry = -1;
}

// The type is stored before m_top moves, so a reader that sees the new index finds its entry
// filled. m_top is read and written in separate steps, so pushes and pops belong on one thread.
bool FileServerStack::PushFileServerType(FileServerType type) {
    const int top = m_top.load();
    FW_ASSERT(top + 1 < kDepth);
    if (top + 1 >= kDepth) return false;
    m_entries[top + 1] = type;
    m_top = top + 1;
    return true;
}

bool FileServerStack::PopFileServerType() {
    const int top = m_top.load();
    FW_ASSERT(top > 0);
    if (top <= 0) return false;
    m_top = top - 1;
    return true;
}

FileServerStack::FileServerType FileServerStack::GetFileServerType() const {
    return m_entries[m_top.load()].load();
}

const char* FileServerStack::GetString(FileServerType type) {
    const bool known = type >= 0 && type < kTypeCount;
    FW_ASSERT(known);
    return known ? kFsString[type] : nullptr;
}

unsigned FileServerStack::GetFullPathLength(FileServerType type, const char* path) {
    const char* prefix = GetString(type);
    return unsigned((prefix ? std::strlen(prefix) : 0) + (path ? std::strlen(path) : 0));
}

// Even the failing path writes one byte, so out must never be empty.
bool FileServerStack::GetFullPath(char* out, FileServerType type, const char* path) {
    const char* prefix = GetString(type);
    if (!prefix) {
        out[0] = '\0';
        return false;
    }
    std::sprintf(out, "%s%s", prefix, path ? path : "");
    return true;
}
