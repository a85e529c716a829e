// Runs a framework's frames with input script lines applied by frame number from the overlay
// call of each frame (tied to the program's frames, not to vertical blanks); the run returns
// after the last frame.
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/gutils/hux/gutil.h"
#include "toplevel/framework.h"

namespace kiv::test {

using ScriptLines = std::vector<std::pair<int, std::string>>;

inline void RunFramesWithScript(quv::Framework* fw, ScriptLines lines, int last) {
    struct Script {
        quv::Framework* fw;
        ScriptLines lines;
        int last;
        int count = 0;
        static void Draw(void* data) {
            auto* self = static_cast<Script*>(data);
            const int frame = self->count++;
            for (const auto& [at, line] : self->lines)
                if (at == frame) {
                    EXPECT_EQ(kivTestInput(line.c_str()), 0) << line;
                }
            if (frame >= self->last) self->fw->Return();
        }
    } script{fw, std::move(lines), last};
    quv::gutil::debug::AddDebugGuiFunc(Script::Draw, &script);
    EXPECT_EQ(fw->Run(), 0);
    quv::gutil::debug::RemoveDebugGuiFunc(Script::Draw, &script);
}

}  // namespace kiv::test
