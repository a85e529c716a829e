/*
 * Each thread makes one blocking reader call and keeps its return value in m_result, which
 * HttpFile collects after the join; Run itself returns 0, so a failed call shows only in m_result.
 */
#include "misc/file/http_io_thread.h"

#include "misc/file/http/http_reader.h"

namespace quv {
namespace {
constexpr int32_t kPriority = 96;
constexpr uint32_t kStackSize = 16384;
}  // namespace

HttpIoThreadBase::HttpIoThreadBase(http::Reader* reader, Type type)
    : Thread(kPriority, kStackSize, "HttpIoThread"), m_http_reader(reader), m_type(type) {}

int32_t HttpOpenThread::Run() {
    m_result = m_http_reader->Open();
    return 0;
}

int32_t HttpCloseThread::Run() {
    m_result = m_http_reader->Close();
    return 0;
}

int32_t HttpReadThread::Run() {
    m_result = m_http_reader->Read(m_buf, m_count);
    return 0;
}

int32_t HttpSeekThread::Run() {
    // The 64-bit position is cast to the type that all outcomes share.
    m_result = static_cast<File::Result>(m_http_reader->Seek(m_offset, m_whence));
    return 0;
}

}  // namespace quv
