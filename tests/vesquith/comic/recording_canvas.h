// A canvas that records the comic's drawing calls: names in order, with the vertices and
// texture bindings of each draw.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Comic/ComicCanvas.h"
#include "Textures/TextureMetaData.h"

namespace comic_test {

// Takes the place of the drawing canvas through ComicCanvas::Install and turns the calls it
// receives into data a test can compare. Setting a texture leaves a binding in private fields; a
// later vertex draw goes through Record, which logs its name and stores the vertices together with
// that binding. State changes and wireframes reach only the call log, so the log gives the order
// and the draw records give the detail. A texture therefore has to be set before the draw it
// belongs to.
class RecordingCanvas : public ComicCanvas {
public:
    struct Draw {
        std::string call;
        std::vector<Vertex> vertices;
        // Not owned: the address is kept for comparison and says nothing about how long the
        // texture data lives.
        char const* texture;        // data of the bound sub-image (level 0)
        char const* secondTexture;  // level 1 of a two-level binding, else null
        // Zero unless the binding came from SetTextureMipsPortionDxt1.
        float portionU, portionV;
    };

    RecordingCanvas() { ComicCanvas::Install(this); }
    // Installs null whichever canvas is current, so the lifetimes of two recorders should not
    // overlap.
    ~RecordingCanvas() override { ComicCanvas::Install(nullptr); }

    void Clear(unsigned colour) override { Log("Clear " + Hex(colour)); }
    void SetTexture(TextureMetaData const* metaData) override {
        Bind(metaData ? metaData->data : nullptr, nullptr, 0, 0);
        Log("SetTexture");
    }
    void SetTexture(TexturePtr const& texture) override {
        Bind(texture ? texture->GetMetaData().data : nullptr, nullptr, 0, 0);
        Log("SetTexture");
    }
    void SetTextureMipsPortionDxt1(TextureMetaData const* first, TextureMetaData const* second,
                                   float u, float v) override {
        // Both pointers must be non-null here, while SetTexture records null as no texture.
        Bind(first->data, second->data, u, v);
        Log("SetTextureMipsPortionDxt1");
    }
    void DrawTexturedRectangleScreenRelative(Vertex const* vertices, unsigned count,
                                             bool topDown) override {
        // The flag becomes part of the name, so DrawsOf("RectScreen") leaves out the top-down
        // rectangles.
        Record(topDown ? "RectScreenTopDown" : "RectScreen", vertices, count);
    }
    void DrawTexturedRectangle(Vertex* vertices, unsigned count, bool) override {
        Record("Rect", vertices, count);
    }
    void DrawWireframeRectangle(FwPoint const&, FwPoint const&, unsigned, float, bool) override {
        Log("Wireframe");
    }
    void DrawTexturedTriFan(Vertex const* vertices, unsigned count, bool) override {
        Record("TexturedFan", vertices, count);
    }
    void DrawFilledTriFan(Vertex const* vertices, unsigned count, bool) override {
        Record("FilledFan", vertices, count);
    }
    void StartPosition() override { Log("StartPosition"); }
    void SetPosition(float x, float y, float angle) override {
        char text[96];
        std::snprintf(text, sizeof text, "SetPosition %g %g %g", x, y, angle);
        Log(text);
    }
    void ClearPosition() override { Log("ClearPosition"); }
    void SetAlphaBlendState(bool on) override { Log(on ? "Blend 1" : "Blend 0"); }
    void SetScissorRegion(int x, int y, int width, int height) override {
        char text[96];
        std::snprintf(text, sizeof text, "Scissor %d %d %d %d", x, y, width, height);
        Log(text);
    }
    void SetScissorTest(bool on) override { Log(on ? "ScissorTest 1" : "ScissorTest 0"); }

    // Compares the whole name and returns copies, which stay usable after Reset.
    std::vector<Draw> DrawsOf(std::string const& call) const {
        std::vector<Draw> found;
        for (Draw const& draw : draws)
            if (draw.call == call) found.push_back(draw);
        return found;
    }
    // The texture binding survives, so a draw straight after Reset still records the last texture
    // set.
    void Reset() {
        calls.clear();
        draws.clear();
    }

    std::vector<std::string> calls;
    std::vector<Draw> draws;

private:
    static std::string Hex(unsigned value) {
        char text[16];
        // Padded to eight digits, so 0xFF is logged as "000000FF".
        std::snprintf(text, sizeof text, "%08X", value);
        return text;
    }
    void Log(std::string text) { calls.push_back(std::move(text)); }
    void Bind(char const* first, char const* second, float u, float v) {
        m_texture = first;
        m_second = second;
        m_u = u;
        m_v = v;
    }
    void Record(char const* call, Vertex const* vertices, unsigned count) {
        Log(call);
        // Copies the vertices, so the caller may reuse its array afterwards; a count of 0 records
        // a draw without vertices.
        draws.push_back(
            {call, std::vector<Vertex>(vertices, vertices + count), m_texture, m_second, m_u, m_v});
    }
    char const* m_texture = nullptr;
    char const* m_second = nullptr;
    float m_u = 0, m_v = 0;
};

}  // namespace comic_test
