// A minimal unbuffered stdio layer over the platform's file calls, with a fixed table of
// streams.
#include <kiv/io.h>

#include "std/stdc/kiv_quv_stdio.h"

namespace {

// A slot is free while its type_ is 0; kiv_quv_fopen hands out the first such slot.
kiv_quv_FILE g_streams[KIV_QUV_FOPEN_MAX];

// Created files are readable by everyone and writable by the owner only.
constexpr KivIoMode kCreatePermission = 0644;

// The low byte of a standard stream's type; such streams are never closed.
constexpr int32_t kStandardStream = 2;

// Weaker than valid(): a stream with a negative descriptor still counts as in use, which lets
// kiv_quv_fclose free its slot.
bool in_use(const kiv_quv_FILE* f) {
    return f && f->type_ != 0;
}

bool valid(const kiv_quv_FILE* f) {
    return in_use(f) && f->fd >= 0;
}

void release(kiv_quv_FILE* f) {
    *f = kiv_quv_FILE{};
}

// Records a position the platform reported; a failed call leaves the record alone.
bool record_position(kiv_quv_FILE* f, KivOff position) {
    if (position < 0) return false;
    f->seek_offset = static_cast<int32_t>(position);
    return true;
}

// The type holds the stream's own KIV_QUV_FILE_ bits, checked on each read or write; the flags go
// to kivIoOpen.
struct OpenMode {
    int32_t type;
    int flags;
};

// Leading and inner 'b' characters are skipped; r, w or a (either case) decides, a '+'
// after it adds the other direction.
bool parse_mode(const char* mode, OpenMode* out) {
    while (*mode == 'b') ++mode;
    int access;
    // Setting bit 0x20 folds ASCII capitals, so 'R' (0x52) becomes 'r' (0x72). An empty mode turns
    // into a space and is refused by the default case.
    switch (*mode | 0x20) {
        case 'r':
            *out = {KIV_QUV_FILE_READ, 0};
            access = KIV_O_RDONLY;
            break;
        case 'w':
            *out = {KIV_QUV_FILE_WRITE, KIV_O_CREAT | KIV_O_TRUNC};
            access = KIV_O_WRONLY;
            break;
        case 'a':
            *out = {KIV_QUV_FILE_WRITE | KIV_QUV_FILE_APPEND, KIV_O_CREAT | KIV_O_APPEND};
            access = KIV_O_WRONLY;
            break;
        default:
            return false;
    }
    // The first step passes the mode letter. Skipping 'b' here makes "rb+" equal to "r+b";
    // whatever follows the '+' is ignored.
    for (++mode; *mode == 'b'; ++mode) {
    }
    if (*mode == '+') {
        // The type bits are added but the access is replaced, so "a+" keeps its append and create
        // flags while opening for both directions.
        out->type |= KIV_QUV_FILE_READ | KIV_QUV_FILE_WRITE;
        access = KIV_O_RDWR;
    }
    out->flags |= access;
    return true;
}

}  // namespace

namespace quv::stdc {

void _stdinit_stdio() {
    release(&g_streams[0]);
}

int _fflush_readbuff(kiv_quv_FILE*) {
    return 0;
}

}  // namespace quv::stdc

extern "C" {

kiv_quv_FILE* kiv_quv_fopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    kiv_quv_FILE* f = nullptr;
    for (auto& slot : g_streams) {
        if (slot.type_ == 0) {
            f = &slot;
            break;
        }
    }
    OpenMode parsed;
    // Checked before the slot is written or the platform called, so a full table or a bad mode has
    // no effect on either.
    if (!f || !parse_mode(mode, &parsed)) return nullptr;
    *f = kiv_quv_FILE{};
    f->type_ = parsed.type | KIV_QUV_FILE_IN_USE;
    // -1 means that no byte is pushed back; 0 could not serve, being a byte that can be.
    f->unget_char = -1;
    f->fd = kivIoOpen(path, parsed.flags, kCreatePermission);
    if (f->fd < 0) {
        kiv_quv_printf("fopen failed : %s - 0x%x\n", path, static_cast<unsigned>(f->fd));
        // Without this the failed open would keep its slot occupied.
        release(f);
        return nullptr;
    }
    bool append = parsed.type & KIV_QUV_FILE_APPEND;
    // An append stream starts at the end of the file, so kiv_quv_ftell gives the file's length
    // right after opening. A failed seek does not fail the open.
    if (record_position(f, kivIoLseek(f->fd, 0, append ? KIV_SEEK_END : KIV_SEEK_SET)))
        f->status &= ~KIV_QUV_FILE_STATUS_EOF;
    return f;
}

int kiv_quv_fclose(kiv_quv_FILE* stream) {
    if (!in_use(stream)) return -1;
    if ((stream->type_ & 0xFF) == kStandardStream) return 0;
    // Saved first, because release() wipes the descriptor along with the rest of the slot.
    int fd = stream->fd;
    release(stream);
    if (fd < 0) return -1;
    kivIoClose(fd);
    return 0;
}

size_t kiv_quv_fread(void* p, size_t size, size_t count, kiv_quv_FILE* stream) {
    if (!in_use(stream)) return 0;
    if (!(stream->type_ & KIV_QUV_FILE_READ)) {
        stream->status |= KIV_QUV_FILE_STATUS_ERROR;
        return 0;
    }
    // Any status bit blocks reading, so an end or error persists until it is cleared:
    // kiv_quv_clearerr drops both, kiv_quv_fseek only the end mark.
    if (stream->fd < 0 || stream->status != 0 || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    auto* out = static_cast<unsigned char*>(p);
    size_t total = size * count, done = 0;
    // The pushed-back byte comes first and counts towards the total, so a one-byte read is met
    // without a platform call.
    if (stream->unget_char != -1) {
        out[done++] = static_cast<unsigned char>(stream->unget_char);
        stream->unget_char = -1;
    }
    // The platform may deliver less than asked, so reading goes on until the total is reached or a
    // status bit is set.
    while (done < total && stream->status == 0) {
        int n = kivIoRead(stream->fd, out + done, total - done);
        record_position(stream, kivIoLseek(stream->fd, 0, KIV_SEEK_CUR));
        if (n < 0) {
            stream->status |= KIV_QUV_FILE_STATUS_ERROR;
            return 0;
        }
        // Only a read that returns nothing marks the end; taking exactly the last bytes of a file
        // does not.
        if (n == 0) stream->status |= KIV_QUV_FILE_STATUS_EOF;
        done += n;
    }
    // Whole elements only: 10 bytes read with size 4 give 2, though the other two bytes are
    // already in the caller's buffer and consumed.
    return done / size;
}

size_t kiv_quv_fwrite(const void* p, size_t size, size_t count, kiv_quv_FILE* stream) {
    if (!in_use(stream)) return 0;
    if (!(stream->type_ & KIV_QUV_FILE_WRITE)) {
        stream->status |= KIV_QUV_FILE_STATUS_ERROR;
        return 0;
    }
    if (stream->fd < 0 || stream->status != 0 || size == 0 || count == 0) return 0;
    // Keeps size * count from wrapping to a small total.
    if (count > SIZE_MAX / size) return 0;
    const auto* in = static_cast<const unsigned char*>(p);
    size_t total = size * count, done = 0;
    while (done < total && stream->status == 0) {
        int n = kivIoWrite(stream->fd, in + done, total - done);
        // A write that makes no progress would repeat forever: it counts as an error.
        if (n <= 0) {
            stream->status |= KIV_QUV_FILE_STATUS_ERROR;
            return 0;
        }
        done += n;
    }
    return done / size;
}

int kiv_quv_fgetc(kiv_quv_FILE* stream) {
    unsigned char c;
    // The unsigned byte keeps 0xFF (255) distinct from -1, which stands for both end and error;
    // kiv_quv_feof and kiv_quv_ferror tell them apart.
    return kiv_quv_fread(&c, 1, 1, stream) == 1 ? c : -1;
}

int kiv_quv_ungetc(int c, kiv_quv_FILE* stream) {
    // There is room for one byte, so a second push before the next read or seek is refused.
    if (!valid(stream) || stream->unget_char != -1) return -1;
    stream->unget_char = c;
    return c;
}

int kiv_quv_fputc(int c, kiv_quv_FILE* stream) {
    unsigned char byte = static_cast<unsigned char>(c);
    return kiv_quv_fwrite(&byte, 1, 1, stream) == 1 ? c : -1;
}

int kiv_quv_fseek(kiv_quv_FILE* stream, long offset, int whence) {
    if (!valid(stream)) return -1;
    // Dropped before the seek, and so lost even when the seek fails; otherwise the next read would
    // begin with a byte from the old position.
    stream->unget_char = -1;
    if (!record_position(stream, kivIoLseek(stream->fd, offset, whence))) return -1;
    stream->status &= ~KIV_QUV_FILE_STATUS_EOF;
    return 0;
}

long kiv_quv_ftell(kiv_quv_FILE* stream) {
    if (!valid(stream)) return -1;
    long position = stream->seek_offset;
    // A pushed-back byte is yet to be read again: a recorded position of 5 is reported as 4, while
    // 0 stays 0.
    if (stream->unget_char != -1 && position > 0) --position;
    return position;
}

int kiv_quv_fflush(kiv_quv_FILE*) {
    return 0;
}

int kiv_quv_feof(kiv_quv_FILE* stream) {
    return valid(stream) ? (stream->status & KIV_QUV_FILE_STATUS_EOF) != 0 : 0;
}

int kiv_quv_ferror(kiv_quv_FILE* stream) {
    // An invalid stream reports an error here but no end in kiv_quv_feof, so a loop that tests
    // only for the end would not stop on it.
    return valid(stream) ? (stream->status & KIV_QUV_FILE_STATUS_ERROR) != 0 : 1;
}

void kiv_quv_clearerr(kiv_quv_FILE* stream) {
    // Clearing the error bit is what lets kiv_quv_fread and kiv_quv_fwrite work again, as both
    // refuse a stream with a nonzero status.
    if (valid(stream)) stream->status = 0;
}

int kiv_quv_fileno(kiv_quv_FILE* stream) {
    return valid(stream) ? stream->fd : -1;
}

}  // extern "C"
