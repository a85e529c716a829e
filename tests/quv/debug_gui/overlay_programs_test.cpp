// The overlay's six program wrappers: paths, embedded sizes, stages and samplers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../graphics/gpu_fixture.h"
#include "cg/debug_gui/charts_fp.h"
#include "cg/debug_gui/charts_vp.h"
#include "cg/debug_gui/debug_gui_fp.h"
#include "cg/debug_gui/debug_gui_vp.h"
#include "cg/debug_gui/helpers_fp.h"
#include "cg/debug_gui/helpers_vp.h"
#include "graphics/arl/gxm/shader_object.h"

namespace quv_graphics_test {
namespace {

using E = arl::EmptyBaseClass;

struct Row {
    std::string path;
    size_t samplers;
    uint8_t stage;  // byte 7 of the binary: 0 vertex, 1 fragment
};

template <class W>
void Check(const Row& row) {
    SCOPED_TRACE(row.path);
    W w;
    EXPECT_EQ(w.get_path(), row.path);
    const unsigned char* data = w.get_embedded_data_start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "CGO\0", 4), 0);
    EXPECT_EQ(data[7], row.stage);
    uint32_t length;
    std::memcpy(&length, data + 12, 4);
    EXPECT_EQ(w.get_embedded_data_size(), (length + 3) / 4 * 4);
    arl::ShaderParameter<arl::TextureRef>* out[8] = {};
    EXPECT_EQ(w.get_samplers(out, 8), row.samplers);
    if (row.samplers) EXPECT_NE(out[0], nullptr);
}

TEST(OverlayPrograms, WrappersNameTheirProgramsAndSamplers) {
    Check<quv::quv_cg_debug_gui_debug_gui_vp_with_userbase<E>>(
        {"quv/cg/debug_gui/debug_gui.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_debug_gui_fp_with_userbase<E>>(
        {"quv/cg/debug_gui/debug_gui.fp", 1, 1});
    Check<quv::quv_cg_debug_gui_helpers_vp_with_userbase<E>>({"quv/cg/debug_gui/helpers.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_helpers_fp_with_userbase<E>>({"quv/cg/debug_gui/helpers.fp", 1, 1});
    Check<quv::quv_cg_debug_gui_charts_vp_with_userbase<E>>({"quv/cg/debug_gui/charts.vp", 0, 0});
    Check<quv::quv_cg_debug_gui_charts_fp_with_userbase<E>>({"quv/cg/debug_gui/charts.fp", 0, 1});
}

}  // namespace
}  // namespace quv_graphics_test
