// An environment over the host's input devices, stepped frame by frame: each frame applies
// input script commands, polls the devices and returns the events the listeners posted.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host_input.h"
#include "misc/inputdevice/inputdevice.h"
#include "widget/core/environment.h"

namespace quv_ui_test {

class EnvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        quv::inputdevice::touchscreen::SetScreenResolution(960, 544);
        quv::inputdevice::touchscreen::SetScreenViewport(0, 0, 960, 544);
        quv::inputdevice::InitParam param;
        ASSERT_EQ(quv::inputdevice::Init(param), 0);
        env = new quv::ui::Environment(nullptr, 0, 0);
    }
    void TearDown() override {
        delete env;
        quv::inputdevice::End();
        kivTestReset();
    }
    std::vector<quv::ui::Event> Frame(std::initializer_list<const char*> commands = {}) {
        HostFrame(commands);
        quv::inputdevice::Update(0.0f);
        std::vector<quv::ui::Event> out;
        quv::ui::Event e;
        while (env->GetEventQueue()->PopFront(e) == 0) out.push_back(e);
        return out;
    }
    quv::ui::Environment* env = nullptr;
};

}  // namespace quv_ui_test
