// File access of the font library by internal mode: platform files, the caller's callbacks,
// whole files in memory and the caller's memory block.
#include <cstring>

#include <kiv/io.h>

#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

// Hides four ways of reaching font data behind open, read, seek and close. OpenFile follows the
// access mode set in the record and leaves either a MemoryFile, a platform descriptor or a
// caller's handle there. The later calls test for the MemoryFile first, because three of the modes
// share it, and then choose between the callbacks and the platform file. Memory comes from the
// caller's allocator through Alloc and Free, which need libID set in the record beforehand.
void* Alloc(LibInstance* lib, uint64_t size) {
    if (size > UINT32_MAX) return nullptr;
    return lib->initRec.allocFunc(lib->initRec.userData, static_cast<uint32_t>(size));
}

// Null is filtered out here, so the caller's freeFunc is never handed one.
void Free(LibInstance* lib, const void* block) {
    if (block) lib->initRec.freeFunc(lib->initRec.userData, const_cast<void*>(block));
}

namespace {

// Reads a platform file whole into a memory record followed by its bytes.
KivFont_t_error LoadWholeFile(FontAccessInfo* rec, const char* path) {
    KivIoStat st;
    if (kivIoGetstat(path, &st) < 0 || st.st_size < 0) return KIV_FONT_ERROR_FILEOPEN;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    // One block holds the record and the file's bytes, so a single Free in CloseFile releases
    // both.
    auto* block = static_cast<uint8_t*>(Alloc(rec->libID, sizeof(MemoryFile) + size));
    if (!block) return KIV_FONT_ERROR_FILEOPEN;
    int fd = kivIoOpen(path, KIV_O_RDONLY, 0);
    uint64_t done = 0;
    if (fd >= 0) {
        // Asks for at most 1 GiB at a time, as kivIoRead reports its count in an int. Short reads
        // continue where they stopped, and an empty file needs no read.
        while (done < size) {
            int got = kivIoRead(
                fd, block + sizeof(MemoryFile) + done,
                static_cast<KivSize>(size - done > 0x40000000 ? 0x40000000 : size - done));
            if (got <= 0) break;
            done += static_cast<uint64_t>(got);
        }
        kivIoClose(fd);
    }
    // A file that ends before its reported size is refused as a whole, so no partly filled block
    // reaches the record.
    if (fd < 0 || done != size) {
        Free(rec->libID, block);
        return KIV_FONT_ERROR_FILEOPEN;
    }
    auto* memory = reinterpret_cast<MemoryFile*>(block);
    memory->size = size;
    memory->position = 0;
    memory->data = block + sizeof(MemoryFile);
    rec->memory = memory;
    rec->fileSize = size;
    return 0;
}

}  // namespace

KivFont_t_error OpenFile(FontAccessInfo* rec, const char* path, const void* data, uint32_t size) {
    LibInstance* lib = rec->libID;
    rec->fd = -1;
    rec->userHandle = nullptr;
    rec->memory = nullptr;
    // Means the size is unknown. The bounds tests in the format code then let any offset through,
    // and a bad one shows up as a failed seek or read.
    rec->fileSize = UINT64_MAX;
    switch (rec->accessMode) {
        case kSystemStream: {
            int fd = kivIoOpen(path, KIV_O_RDONLY, 0);
            if (fd < 0) return KIV_FONT_ERROR_FILEOPEN;
            rec->fd = fd;
            KivIoStat st;
            // The size is optional here: if the query fails, the file still opens with its size
            // unknown.
            if (kivIoGetstat(path, &st) >= 0 && st.st_size >= 0)
                rec->fileSize = static_cast<uint64_t>(st.st_size);
            return 0;
        }
        case kSystemMemory:
        case kUserFileMemory:
            return LoadWholeFile(rec, path);
        case kUserStream: {
            KivFont_t_error err = 0;
            KivFont_t_handle handle = lib->initRec.openFunc(lib->initRec.userData, path, &err);
            if (err) return KIV_FONT_ERROR_FILEOPEN;
            rec->userHandle = handle;
            return 0;
        }
        // Allocates only the bookkeeping record. The caller's bytes are not copied, so they must
        // stay valid until CloseFile.
        case kUserMemory: {
            auto* memory = static_cast<MemoryFile*>(Alloc(lib, sizeof(MemoryFile)));
            if (!memory) return KIV_FONT_ERROR_FILEOPEN;
            memory->size = size;
            memory->position = 0;
            memory->data = static_cast<const uint8_t*>(data);
            rec->memory = memory;
            rec->fileSize = size;
            return 0;
        }
    }
    return KIV_FONT_ERROR_FILEOPEN;
}

// Run ReleaseTables first: it looks at rec->memory, cleared here, to tell whether the tables are
// copies of their own.
void CloseFile(FontAccessInfo* rec) {
    LibInstance* lib = rec->libID;
    if (rec->memory) {
        Free(lib, rec->memory);  // modes 1 and 3 free the file bytes with it
        rec->memory = nullptr;
    } else if (rec->accessMode == kUserStream) {
        lib->initRec.closeFunc(lib->initRec.userData, rec->userHandle);
    } else if (rec->fd >= 0) {
        kivIoClose(rec->fd);
    }
    rec->fd = -1;
    rec->userHandle = nullptr;
}

// All or nothing: fewer bytes than asked for is an error, whichever way the file is reached.
KivFont_t_error ReadFile(FontAccessInfo* rec, void* buffer, uint64_t size) {
    if (size == 0) return 0;
    if (rec->memory) {
        MemoryFile* m = rec->memory;
        // Compares with the bytes left instead of adding, so a huge size cannot wrap round and
        // pass.
        if (m->position > m->size || size > m->size - m->position) return KIV_FONT_ERROR_FILEREAD;
        std::memcpy(buffer, m->data + m->position, size);
        m->position += size;
        return 0;
    }
    if (size > UINT32_MAX) return KIV_FONT_ERROR_FILEREAD;
    if (rec->accessMode == kUserStream) {
        LibInstance* lib = rec->libID;
        KivFont_t_error err = 0;
        uint32_t got = lib->initRec.readFunc(lib->initRec.userData, rec->userHandle, buffer, 1,
                                             static_cast<uint32_t>(size), &err);
        return err || got != size ? KIV_FONT_ERROR_FILEREAD : 0;
    }
    int got = kivIoRead(rec->fd, buffer, static_cast<KivSize>(size));
    return got < 0 || static_cast<uint64_t>(got) != size ? KIV_FONT_ERROR_FILEREAD : 0;
}

KivFont_t_error SeekFile(FontAccessInfo* rec, uint64_t offset) {
    if (rec->memory) {
        // An offset equal to the size is accepted; the next read of one byte or more then fails.
        if (offset > rec->memory->size) return KIV_FONT_ERROR_FILESEEK;
        rec->memory->position = offset;
        return 0;
    }
    if (rec->accessMode == kUserStream) {
        // The callback takes a 32-bit offset, so a larger one is refused rather than cut down to a
        // wrong place.
        if (offset > UINT32_MAX) return KIV_FONT_ERROR_FILESEEK;
        LibInstance* lib = rec->libID;
        return lib->initRec.seekFunc(lib->initRec.userData, rec->userHandle,
                                     static_cast<uint32_t>(offset));
    }
    return kivIoLseek(rec->fd, static_cast<KivOff>(offset), KIV_SEEK_SET) < 0
               ? KIV_FONT_ERROR_FILESEEK
               : 0;
}

}  // namespace kivfont
