// What the engine tests share: whether the build's browser engine starts here (tests that need
// it are skipped without it, unless KIV_WEB_ENGINE_REQUIRED=1 makes that a failure), and
// "javascript:" addresses.
#pragma once

#include <gtest/gtest.h>
#include <kiv/wbc.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quv_web_test {

// The engine's objects are dropped at once: no page process is made before a component is
// asked for.
inline bool WebEngineStarts() {
    struct Peer : WbcMainPeer, WbcWindowManagerPeer {
        int32_t replyBrowserLibrary(WbcBrowserLibrary*) override { return 0; }
        int32_t onReadyForShutdown() override { return 0; }
        int32_t createWindow(int, int, int, int, void*, WbcWindowPeer**) override { return 0; }
    } peer;
    WbcMain* main = nullptr;
    WbcWindowManager* windows = nullptr;
    const bool up = kivWbcStart(&peer, &main, &windows) == 0;
    delete main;
    delete windows;
    return up;
}

// An address that runs `script` in the loaded page, every byte but letters and digits
// percent-escaped.
inline std::string ScriptUrl(const std::string& script) {
    std::string url = "javascript:";
    for (unsigned char c : script) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        url += std::isalnum(c) ? std::string(1, char(c)) : std::string(hex);
    }
    return url;
}

inline bool WebEngineRequired() {
    const char* value = std::getenv("KIV_WEB_ENGINE_REQUIRED");
    return value && std::string(value) == "1";
}

}  // namespace quv_web_test

// In a fixture's SetUp: skips the test (or fails it, when required) without an engine.
#define REQUIRE_WEB_ENGINE()                                                      \
    do {                                                                          \
        if (!::quv_web_test::WebEngineStarts()) {                                 \
            if (::quv_web_test::WebEngineRequired())                              \
                FAIL() << "the browser engine does not start";                    \
            GTEST_SKIP() << "no browser engine in this build or on this machine"; \
        }                                                                         \
    } while (0)
