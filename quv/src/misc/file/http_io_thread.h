// One-shot threads that run a single reader call of an HTTP file's asynchronous operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "misc/file/file.h"
#include "thread/thread.h"

namespace quv {

namespace http {
class Reader;
}

class HttpIoThreadBase : public thread::Thread {
public:
    enum Type { TYPE_OPEN, TYPE_CLOSE, TYPE_READ, TYPE_SEEK };

    HttpIoThreadBase(http::Reader* reader, Type type);
    File::Result GetResult() const { return m_result; }
    Type GetType() const { return m_type; }

protected:
    http::Reader* m_http_reader;  // not owned
    File::Result m_result = 0;
    Type m_type;
};

class HttpOpenThread : public HttpIoThreadBase {
public:
    explicit HttpOpenThread(http::Reader* reader) : HttpIoThreadBase(reader, TYPE_OPEN) {}

protected:
    int32_t Run() override;
};

class HttpCloseThread : public HttpIoThreadBase {
public:
    explicit HttpCloseThread(http::Reader* reader) : HttpIoThreadBase(reader, TYPE_CLOSE) {}

protected:
    int32_t Run() override;
};

class HttpReadThread : public HttpIoThreadBase {
public:
    HttpReadThread(http::Reader* reader, void* buf, size_t count)
        : HttpIoThreadBase(reader, TYPE_READ), m_buf(buf), m_count(count) {}

protected:
    int32_t Run() override;

private:
    void* m_buf;
    size_t m_count;
};

class HttpSeekThread : public HttpIoThreadBase {
public:
    HttpSeekThread(http::Reader* reader, int64_t offset, int32_t whence)
        : HttpIoThreadBase(reader, TYPE_SEEK), m_offset(offset), m_whence(whence) {}

protected:
    int32_t Run() override;

private:
    int64_t m_offset;
    int32_t m_whence;
};

}  // namespace quv
