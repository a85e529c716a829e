// Every render fixture drawn for a few frames through the recorded graphics and fixed-metric
// fonts: its draw log (primitives with their vertices, glyph prints) is compared with the
// fixture's golden log, rewritten only when KIV_UI_UPDATE_GOLDEN=1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "view_gadgets.h"

namespace ui_render_test {
namespace {

struct Fixture {
    const char* name;
    const char* focus;  // the gadget the context focuses (and so shows)
};
void PrintTo(Fixture const& fixture, std::ostream* out) {
    *out << fixture.name;
}

std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DrawLogGoldenTest : public RendererTest, public ::testing::WithParamInterface<Fixture> {
protected:
    // Every texture of the description a 32 x 32 white picture, every font 16 units a line;
    // texts from the fixtures' string table.
    void Provide(std::string const& xml) {
        const std::regex resource("type=\"(texture|font)\" path=\"([^\"]+)\"");
        for (std::sregex_iterator it(xml.begin(), xml.end(), resource), end; it != end; ++it) {
            if ((*it)[1] == "texture")
                AddTexture((*it)[2], 32, 32);
            else
                AddFont((*it)[2], 16);
        }
        std::istringstream strings(ReadFile(std::string(KIV_UI_RENDER_DATA) + "/strings.txt"));
        std::string line;
        while (std::getline(strings, line)) {
            const size_t equals = line.find('=');
            if (!line.empty() && line[0] != '#' && equals != std::string::npos)
                StringTable()[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    void Log(std::ostream& log, int frame) {
        char text[96];
        for (graphics_test::Draw const& draw : Draws()) {
            log << "frame " << frame << " draw " << draw.primitive << " x" << draw.count << ":";
            for (Graphics::Vertex const& v : draw.vertices) {
                std::snprintf(text, sizeof text, " (%.2f %.2f %.3f %.3f %08X)", v.x, v.y, v.u, v.v,
                              v.colour);
                log << text;
            }
            log << "\n";
        }
        for (auto const& glyphs : canvas.draws) {
            log << "frame " << frame << " glyphs x" << glyphs.size() << ":";
            for (GlyphVertex const& g : glyphs) {
                std::snprintf(text, sizeof text, " (%.2f %.2f %08X)", g.x, g.y, g.colour);
                log << text;
            }
            log << "\n";
        }
    }
};

TEST_P(DrawLogGoldenTest, FramesDrawAsTheGoldenLog) {
    const Fixture fixture = GetParam();
    const std::string dir = KIV_UI_RENDER_DATA;
    const std::string xml = ReadFile(dir + "/" + fixture.name + ".xml");
    Provide(xml);
    RegisterViewGadgets(ui, pool);
    Options()[{2, "options_controls"}] = 1;
    std::srand(1);  // the wibble's grid comes from rand(), whatever ran before in this process
    ASSERT_GE(Parse(xml), 0);
    UiSystem::UiContext* context =
        ui.CreateContext(ui.GetParser().GetGadgetTable().Entries()[0]->id, fixture.focus);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(ui.SwitchContext(context));
    std::ostringstream log;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame(1.0f / 60);
        if (frame <= 2 || frame == 30) Log(log, frame);
    }
    ui.DropContext(context);

    const std::string golden = dir + "/golden/" + fixture.name + ".drawlog";
    const char* update = std::getenv("KIV_UI_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << log.str();
        GTEST_SKIP() << "golden log written: " << golden;
    }
    const std::string expected = ReadFile(golden);
    ASSERT_FALSE(expected.empty()) << golden << " is missing; make it with KIV_UI_UPDATE_GOLDEN=1";
    // Line by line, so that a failure names the first draw that changed.
    std::istringstream want(expected), got(log.str());
    std::string wantLine, gotLine;
    for (int line = 1; std::getline(want, wantLine); ++line) {
        ASSERT_TRUE(std::getline(got, gotLine)) << "the log ends before line " << line;
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "the log goes on: " << gotLine;
}

INSTANTIATE_TEST_SUITE_P(RenderFixtures, DrawLogGoldenTest,
                         ::testing::Values(Fixture{"pictures", nullptr}, Fixture{"labels", nullptr},
                                           Fixture{"boxes", nullptr}, Fixture{"sample", "home"},
                                           Fixture{"dialogs", nullptr}, Fixture{"bars", nullptr}),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui_render_test
