// Stand-ins for the front-end gadgets and draw readers.
#include "view_gadgets.h"

namespace ui_render_test {

void RegisterViewGadgets(UiSystem::UiManager& ui, Memory::MemoryPoolID pool) {
    UiSystem::UiFactory& factory = ui.GetFactory();
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestDialog>>(pool))
        factory.RegisterGadgetBuilder("dialog", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestOptionsGroup>>(pool))
        factory.RegisterGadgetBuilder("optionsgroup", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestBookmarkSelector>>(pool))
        factory.RegisterGadgetBuilder("bookmarkselector", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestPasswordDialog>>(pool))
        factory.RegisterGadgetBuilder("passworddialog", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestTabSet>>(pool))
        factory.RegisterGadgetBuilder("tabset", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestMediaItem>>(pool))
        factory.RegisterGadgetBuilder("media", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestListMenu>>(pool))
        factory.RegisterGadgetBuilder("listmenu", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestScrollbar>>(pool))
        factory.RegisterGadgetBuilder("scrollbar", b);
    if (auto* b = UiSystem::PoolNew<ViewLikeBuilder<TestCarousel>>(pool))
        factory.RegisterGadgetBuilder("carousel", b);
}

Rect Bounds(graphics_test::Draw const& d) {
    // The box starts inside out, so the first vertex replaces all four edges. Y points up, so top
    // is the largest y: vertices (0, 0) and (10, -5) give left 0, top 0, right 10, bottom -5. A
    // draw without vertices returns the starting values.
    Rect r{1e9f, -1e9f, -1e9f, 1e9f};
    for (auto const& v : d.vertices) {
        r.left = std::min(r.left, v.x), r.right = std::max(r.right, v.x);
        r.top = std::max(r.top, v.y), r.bottom = std::min(r.bottom, v.y);
    }
    return r;
}

// The checks are non-fatal, so one call reports each edge that differs.
void ExpectRect(Rect const& r, float l, float t, float rt, float b) {
    EXPECT_FLOAT_EQ(r.left, l);
    EXPECT_FLOAT_EQ(r.top, t);
    EXPECT_FLOAT_EQ(r.right, rt);
    EXPECT_FLOAT_EQ(r.bottom, b);
}

// Both strings go in unescaped, so a quote or ampersand in them would break the XML.
std::string Resource(char const* id, char const* type) {
    return std::string("<resource id=\"") + id + "\" type=\"" + type + "\" path=\"" + id + "\"/>";
}

float PrintLeft(std::vector<GlyphVertex> const& print) {
    // An empty print returns this 1e9.
    float x = 1e9f;
    for (auto const& v : print) x = std::min(x, v.x);
    return x;
}

void SetInt(UiSystem::UiManager& ui, char const* socket, int value) {
    UiSystem::DataHeader* header = ui.GetDataBag().Find(socket);
    // A failed ASSERT returns from this helper only, and the calling test runs on with the socket
    // unwritten.
    ASSERT_NE(header, nullptr) << socket;
    // Nothing here checks the socket's type, so the caller must name one that holds an int.
    UiSystem::SocketValue<int>(header) = value;
}

void SetFloat(UiSystem::UiManager& ui, char const* socket, float value) {
    UiSystem::DataHeader* header = ui.GetDataBag().Find(socket);
    ASSERT_NE(header, nullptr) << socket;
    UiSystem::SocketValue<float>(header) = value;
}

}  // namespace ui_render_test
