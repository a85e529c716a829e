// What the keyboard client's tests share: the handler's record of events and a valid
// parameter.
#pragma once

#include <kiv/ime_service.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ipmi/ime_trell.h"

namespace ime_test {

struct Seen {
    uint32_t id;
    void* arg;
    KivImeRect rect;
    std::u16string text;
    uint32_t caret;
};

inline std::vector<Seen>& Events() {
    static std::vector<Seen> events;
    return events;
}

inline void Record(void* arg, const KivImeTrellEvent* e) {
    Seen seen{e->id, arg, {}, {}, 0};
    if (e->id == KIV_IME_EVENT_OPEN || e->id == KIV_IME_EVENT_UPDATE_RECT)
        seen.rect = e->param.rect;
    if (e->id == KIV_IME_EVENT_PREEDIT) {
        seen.text = e->param.preedit.str;
        seen.caret = e->param.preedit.caretIndex;
    }
    if (e->id == KIV_IME_EVENT_CONFIRMED || e->id == KIV_IME_EVENT_CONFIRMED_DONE)
        seen.text = e->param.confirmed;
    Events().push_back(seen);
}

inline int work = 0;
inline int handlerArg = 0;

inline KivImeTrellParam ValidParam() {
    KivImeTrellParam p{};
    p.size = sizeof p;
    p.supportedLanguages = 0x3;
    p.handler = Record;
    p.arg = &handlerArg;
    p.work = &work;
    return p;
}

// A running service and a closed keyboard before and after each test.
class ImeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kivImeServiceStart(), 0);
        InitializeImeTrell();
        Events().clear();
    }

    void TearDown() override {
        unsetenv("KIV_IME");
        ASSERT_EQ(kivImeServiceStart(), 0);
        kivImeTrellClose();
        kivTestReset();
    }

    // The service goes away, and the session does not bring it back.
    void WithoutService() {
        setenv("KIV_IME", "off", 1);
        kivTestReset();
    }
};

}  // namespace ime_test
