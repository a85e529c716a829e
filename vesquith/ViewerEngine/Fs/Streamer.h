// The engine's byte streams: the interface, a file on a file server, a caller's memory block.
#pragma once

#include "Fs/FileServerStack.h"

class IStreamer {
public:
    enum SeekMode { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    virtual ~IStreamer() = default;
    virtual bool Open(FileServerStack::FileServerType type, char const* path, int flags,
                      int* size) = 0;
    virtual void Close() = 0;
    virtual void Reset() {
        m_fileHandle = -1;
        m_fileSize = 0;
    }
    virtual bool IsOpen() const { return m_fileHandle >= 0; }
    virtual void SetFileHandle(int handle) { m_fileHandle = handle; }
    virtual int GetFileHandle() const { return m_fileHandle; }
    virtual unsigned GetFileSize() const { return m_fileSize; }
    virtual int PrepareSeek(int&, int&, SeekMode&) { return 0; }
    virtual int Seek(int offset, SeekMode mode) = 0;  // the new position, or -1
    virtual int Read(void* buffer, int count) = 0;    // bytes read, or -1
    virtual void PreRead() {}
    virtual void PostRead(int) {}
    virtual int Write(void const* buffer, int count) = 0;  // bytes written, or -1
    virtual int Tell() { return Seek(0, kSeekCurrent); }
    virtual bool RetrieveFileSize();

    // Streamer open flags to the file-system wrapper's: 1 read; otherwise write with
    // truncate, create (2), exclusive (8), read-write in place of truncate (4).
    int ConvertOpenFlags(int flags) const;
    int ConvertSeekFlags(SeekMode mode) const;

protected:
    int m_fileHandle = -1;
    unsigned m_fileSize = 0;
};

class FsStreamer : public IStreamer {
public:
    FsStreamer() = default;
    ~FsStreamer() override;
    bool Open(FileServerStack::FileServerType type, char const* path, int flags,
              int* size) override;
    void Close() override;
    int Seek(int offset, SeekMode mode) override;
    int Read(void* buffer, int count) override;  // a negative count transfers nothing
    int Write(void const* buffer, int count) override;
};

class MemoryStreamer : public IStreamer {
public:
    bool Open(FileServerStack::FileServerType, char const*, int, int*) override { return false; }
    virtual bool Open(char* buffer, unsigned int size);
    void Close() override { Reset(); }
    void Reset() override;
    bool IsOpen() const override { return m_buffer != nullptr; }
    void SetFileHandle(int) override {}
    // Mode 2 counts from the last byte: Seek(0, 2) is size - 1.
    int Seek(int offset, SeekMode mode) override;
    int Read(void* buffer, int count) override;
    int Write(void const* buffer, int count) override;

private:
    int Transfer(int count);  // bytes available at the position for count, 0 outside
    char* m_buffer = nullptr;
    int m_position = 0;
};
