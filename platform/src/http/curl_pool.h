// libcurl set-up and the pool of idle transfer drivers. A driver (a multi handle) holds the
// connections it opened, so handing a finished request's driver to the next request for the
// same server reuses its kept-alive connection. Each driver serves one request at a time.
#pragma once

#include <curl/curl.h>

#include <string>

namespace kivhost::http {

// Initialises libcurl once for the process.
void InitCurl();

// An idle driver for the key (a server and client settings), or a new one; null when none
// can be made.
CURLM* TakeDriver(const std::string& key);
// Keeps a driver whose last transfer ended cleanly for the next request with the key; the
// pool closes the oldest when it is full.
void ReturnDriver(const std::string& key, CURLM* driver);

}  // namespace kivhost::http
