/* HTTP client: templates (client settings), connections (a server), requests (one
 * exchange), request headers, send, the response head and body read in parts, abort from
 * another thread; and the URI parser and builder.
 *
 * Every call fails with KIV_HTTP_ERROR_NOT_LOADED unless system module KIV_SYSMODULE_HTTP
 * is loaded. Ids are positive. HTTP/1.1 (or 1.0 when the template asks for it); TLS
 * always verifies the peer's certificate and host name. Calls on one request are
 * serialised; kivHttpAbortRequest and the delete calls may come from any thread, also
 * while another thread waits in kivHttpSendRequest or kivHttpReadData on the request. */
#ifndef KIV_HTTP_H
#define KIV_HTTP_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_HTTP_ERROR_NOT_LOADED ((int32_t)0x80431001)
#define KIV_HTTP_ERROR_INVALID_ID ((int32_t)0x80431002)
#define KIV_HTTP_ERROR_INVALID_VALUE ((int32_t)0x80431003)
#define KIV_HTTP_ERROR_OUT_OF_MEMORY ((int32_t)0x80431004)
/* The request was already sent (adding headers, sending again). */
#define KIV_HTTP_ERROR_AFTER_SEND ((int32_t)0x80431005)
/* The request has not been sent (reading, response queries). */
#define KIV_HTTP_ERROR_BEFORE_SEND ((int32_t)0x80431006)
#define KIV_HTTP_ERROR_ABORTED ((int32_t)0x80431007)
/* The response carries no Content-Length (or the request has no response yet). */
#define KIV_HTTP_ERROR_NO_CONTENT_LENGTH ((int32_t)0x80431008)
#define KIV_HTTP_ERROR_INVALID_URL ((int32_t)0x80431009)
#define KIV_HTTP_ERROR_UNKNOWN_METHOD ((int32_t)0x8043100A)
#define KIV_HTTP_ERROR_RESOLVER ((int32_t)0x80431010)
#define KIV_HTTP_ERROR_CONNECT ((int32_t)0x80431011)
#define KIV_HTTP_ERROR_SSL ((int32_t)0x80431012)
#define KIV_HTTP_ERROR_TIMEOUT ((int32_t)0x80431013)
/* The server's answer is not HTTP, or the connection broke during the exchange. */
#define KIV_HTTP_ERROR_NETWORK ((int32_t)0x80431014)
/* The URI pool or output buffer is smaller than the size the call reports. */
#define KIV_HTTP_ERROR_OUT_OF_SIZE ((int32_t)0x80431015)

/* ---- Templates ---- */
#define KIV_HTTP_VERSION_1_0 1
#define KIV_HTTP_VERSION_1_1 2

/* userAgent may be null or empty (then no User-Agent line is sent). autoProxyConf non-zero
 * takes the host's proxy settings (the environment), except for loopback addresses. */
int kivHttpCreateTemplate(const char* userAgent, int httpVer, int autoProxyConf);
int kivHttpDeleteTemplate(int tmplId);

/* ---- Connections ---- */
/* scheme "http" or "https" (any letter case); port 1 to 65535; enableKeepalive 0 closes the
 * connection after each request. */
int kivHttpCreateConnection(int tmplId, const char* serverName, const char* scheme,
                            unsigned short port, int enableKeepalive);
int kivHttpDeleteConnection(int connId);

/* ---- Requests ---- */
#define KIV_HTTP_METHOD_GET 0
#define KIV_HTTP_METHOD_POST 1
#define KIV_HTTP_METHOD_HEAD 2
#define KIV_HTTP_METHOD_OPTIONS 3
#define KIV_HTTP_METHOD_PUT 4
#define KIV_HTTP_METHOD_DELETE 5
#define KIV_HTTP_METHOD_TRACE 6
#define KIV_HTTP_METHOD_CONNECT 7

/* path: the request target on the connection's server ("/dir/file?query"; empty means
 * "/"); a fragment ("#...") is not sent. contentLength: the size of the body that
 * kivHttpSendRequest will send. */
int kivHttpCreateRequest(int connId, int method, const char* path, KivUInt64 contentLength);
/* Deleting a request that another thread is using aborts it; its memory goes when that
 * call returns. */
int kivHttpDeleteRequest(int reqId);

/* mode OVERWRITE replaces the header of that name (whatever its letter case), ADD appends
 * another line. Names are visible ASCII without ':'; values may not hold control
 * characters other than tab: anything else is KIV_HTTP_ERROR_INVALID_VALUE. */
#define KIV_HTTP_HEADER_OVERWRITE 0
#define KIV_HTTP_HEADER_ADD 1
int kivHttpAddRequestHeader(int reqId, const char* name, const char* value, unsigned int mode);

/* Sends the request with its body (size bytes, which must equal the request's content
 * length; postData may be null when size is 0) and waits for the whole response head. */
int kivHttpSendRequest(int reqId, const void* postData, KivSize size);
/* Cancels the exchange: a waiting send or read returns KIV_HTTP_ERROR_ABORTED, and so does
 * every later call on the request. */
int kivHttpAbortRequest(int reqId);

/* The response head as received: the status line, the header lines, the empty line, each
 * ending in CR LF. The text stays valid until the request is deleted. */
int kivHttpGetAllResponseHeaders(int reqId, char** header, KivSize* headerSize);
int kivHttpGetResponseContentLength(int reqId, KivUInt64* contentLength);
/* Up to size bytes of the body as they arrive: a positive count, 0 at the end of the body,
 * or a negative code. */
int kivHttpReadData(int reqId, void* data, KivSize size);

/* ---- URIs ---- */
/* The parts of a URI. Texts point into the pool given to kivHttpUriParse and are null when
 * the part is absent. path keeps ";" parameters, query starts with its "?", fragment with
 * its "#". port is the one the text gives, else the scheme's (80 for http, 443 for https),
 * else 0. opaque is set for a URI without "//" after the scheme ("mailto:x"). */
typedef struct KivHttpUriElement {
    int opaque;
    char* scheme;
    char* username;
    char* password;
    char* hostname;
    char* path;
    char* query;
    char* fragment;
    unsigned short port;
    unsigned char reserved[10];
} KivHttpUriElement;

/* Parses srcUrl. With out and pool null, only *require is set to the pool size needed.
 * Otherwise prepare is the pool's size; *require (may be null) gets the size needed. A text
 * that is not an absolute URI (no scheme, blanks or control characters, a bad port) is
 * KIV_HTTP_ERROR_INVALID_URL. */
int kivHttpUriParse(KivHttpUriElement* out, const char* srcUrl, void* pool, KivSize* require,
                    KivSize prepare);

/* Which parts kivHttpUriBuild writes. */
#define KIV_HTTP_URI_BUILD_WITH_SCHEME 0x01
#define KIV_HTTP_URI_BUILD_WITH_HOSTNAME 0x02
#define KIV_HTTP_URI_BUILD_WITH_PORT 0x04
#define KIV_HTTP_URI_BUILD_WITH_PATH 0x08
#define KIV_HTTP_URI_BUILD_WITH_USERNAME 0x10
#define KIV_HTTP_URI_BUILD_WITH_PASSWORD 0x20
#define KIV_HTTP_URI_BUILD_WITH_QUERY 0x40
#define KIV_HTTP_URI_BUILD_WITH_FRAGMENT 0x80
#define KIV_HTTP_URI_BUILD_WITH_ALL 0xFFFF

/* Writes the URI of srcElement's parts selected by option, zero-terminated. With out null
 * only *require (the size with the zero byte) is set; otherwise prepare is out's size. The
 * port is written only when it is not the scheme's own. */
int kivHttpUriBuild(char* out, KivSize* require, KivSize prepare,
                    const KivHttpUriElement* srcElement, KivUInt32 option);

KIV_EXTERN_C_END

#endif
