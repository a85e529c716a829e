#include "misc/file/http/http_reader.h"

namespace quv::http {
namespace {
quv::string Text(const char* text) {
    return text ? text : "";
}
}  // namespace

const char* const Reader::USER_AGENT = "UserAgent";
const char* const Reader::REFERER = "Referer";

Reader::Reader(const ReaderParam& param)
    : m_scheme(Text(param.m_scheme)),
      m_host(Text(param.m_host)),
      m_port(param.m_port),
      m_method(Text(param.m_method)),
      m_url(Text(param.m_url)),
      m_user(Text(param.m_user)),
      m_passwd(Text(param.m_passwd)),
      m_req_header(param.m_header),
      m_content(param.m_content),
      m_content_size(param.m_content_size),
      m_ignore_proxy(param.m_ignore_proxy) {}

Reader::ReaderParam Reader::Describe(const char* method, const HttpHeaderList& header) const {
    return ReaderParam{m_scheme.c_str(), m_host.c_str(),   m_port, method,  m_url.c_str(),
                       m_user.c_str(),   m_passwd.c_str(), header, nullptr, 0,
                       m_ignore_proxy};
}

}  // namespace quv::http
