// Drives the host's input devices frame by frame for the input tests: script commands, then
// one vertical blank, which takes the devices' samples for the next read.
#pragma once

#include <kiv/testing.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace quv_ui_test {

inline void HostInput(std::initializer_list<const char*> commands) {
    for (const char* c : commands) ASSERT_EQ(kivTestInput(c), 0) << c;
}

// Applies `commands` and lets one frame's samples be taken.
inline void HostFrame(std::initializer_list<const char*> commands = {}) {
    HostInput(commands);
    kivTestStepVblanks(1);
}

}  // namespace quv_ui_test
