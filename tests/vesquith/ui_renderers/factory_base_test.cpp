// The renderer factory's type table and shared animation list, and the renderer base: relative
// placement, contexts, animation fan-out and the hide hand-over.
#include <cstdio>
#include <set>
#include <string>
#include <typeinfo>

#include "Frontend/CoverDataSources.h"
#include "Frontend/FrontendGadgets.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

using Base = ViewerGadgetRendererBase;

// Four tests share this tree. Gadget g carries two renderers, the picture and the label nested in
// it, so index 0 of "g" is the picture and index 1 the label. Only the picture's bank holds
// "grand" and only the label's holds "fade"; the tests on triggering and hiding rely on that
// split.
const char* const kTree = R"(<uisystem><gadgets>
  <gadget id="root" type="group"><gadget id="g" type="group"/></gadget></gadgets><renderers>
  <renderer id="v" type="view" gadgetid="root"><init x="100" y="50" width="200" height="100"/>
    <renderer id="p" type="picture" gadgetid="g"><init x="0.5" y="0.25" useRelativePos="1">
        <anim id="grand" t1="0" t2="1"><alpha t1="0" t2="1" a1="1" a2="0"/></anim></init>
      <renderer id="l" type="label" gadgetid="g"><init x="0.1" y="0.5" useRelativePos="1">
        <anim id="fade" t1="0" t2="0.5"><alpha t1="0" t2="0.5" a1="1" a2="0"/></anim></init>
      </renderer></renderer></renderer></renderers></uisystem>)";

TEST_F(RendererTest, TypeNamesAreWholeAndCaseSensitiveAndRenderersShareTheRunningList) {
    const struct {
        const char* name;
        int code;
        bool built;
    } rows[] = {{"unknown", 0, false},      {"", 0, false},        {"Label", 0, false},
                {"label", 6, true},         {"view", 1, true},     {"picture", 2, true},
                {"bannerlayout", 37, true}, {"pointer", 0, false}, {"labels", 0, false}};
    // Code 0 stands for an unknown name, and such a name must build nothing. "Label" and "labels"
    // sit beside "label" so that a match that ignores case or stops at a prefix fails here.
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(factory.GetCodeFromTypeId(row.name), row.code);
        UiSystem::IGadgetRenderer* r = factory.CreateGadgetRenderer(row.name);
        EXPECT_EQ(r != nullptr, row.built);
        // The cast of a null pointer gives null, so the rows that build nothing skip the list
        // check.
        if (auto* base = dynamic_cast<Base*>(r)) {
            EXPECT_EQ(base->Animations().GetActiveList(), factory.GetRunningAnimations());
        }
        // Rows without a renderer pass null here, so the factory has to accept it.
        factory.DestroyGadgetRenderer(r);
    }
    // Ties the table's index to the code: slot 37 holds the name that the lookup above answers
    // with 37.
    EXPECT_STREQ(GadgetRendererFactory::s_typeIds[37], "bannerlayout");
}

TEST_F(RendererTest, EveryTypeNameHasAClass) {
    std::set<std::string> classes;
    // Starts at 1 because 0 is the answer for an unknown name.
    for (int code = 1; code < GadgetRendererFactory::kTypeCount; ++code) {
        const char* name = GadgetRendererFactory::s_typeIds[code];
        SCOPED_TRACE(name);
        UiSystem::IGadgetRenderer* r = factory.CreateGadgetRenderer(name);
        ASSERT_NE(r, nullptr);
        // typeid of the dereferenced pointer gives the class actually built, not the interface.
        // The set keeps one entry per class, so a name that builds another name's class adds
        // nothing to the count.
        classes.insert(typeid(*r).name());
        factory.DestroyGadgetRenderer(r);
    }
    EXPECT_EQ(classes.size(), 37u) << "one class per type name";
}

TEST_F(RendererTest, RelativeChainsResolveFromTheOutsideInOnePass) {
    ASSERT_EQ(Parse(kTree), 0);
    Show("root");
    Show("g");
    // A single update has to place the picture before the label, since the label's position starts
    // from the picture's.
    ui.Update(nullptr);
    // The picture: view (100, 50) + (200 x 0.5, 100 x 0.25); the label: the picture's position
    // + the canvas-sized context of a picture x (0.1, 0.5).
    EXPECT_FLOAT_EQ(R<Base>("g", 0)->AbsoluteX(), 200);
    EXPECT_FLOAT_EQ(R<Base>("g", 0)->AbsoluteY(), 75);
    // The canvas is 480 x 272, so the label's offsets are 480 x 0.1 = 48 and 272 x 0.5 = 136.
    EXPECT_FLOAT_EQ(R<Base>("g", 1)->AbsoluteX(), 200 + 48);
    EXPECT_FLOAT_EQ(R<Base>("g", 1)->AbsoluteY(), 75 + 136);
    EXPECT_FLOAT_EQ(R<Base>("g", 0)->GetX(), 0.5f) << "a relative renderer answers its design x";
}

TEST_F(RendererTest, ContextsOfAnotherKindOrNoneLeaveTheLastPosition) {
    ASSERT_EQ(Parse(kTree), 0);
    auto* picture = R<PictureGadgetRenderer>("g", 0);
    struct Other : UiSystem::IGadgetRendererContext {
    } other;
    // The right class under a wrong name: the class alone must not be enough for the position to
    // be taken.
    PositionGadgetRendererContext renamed;
    renamed.typeId = "SomethingElse";
    PositionGadgetRendererContext copied;
    // An array of its own has another address than any literal, so the row passes only if names
    // are compared as text.
    static char text[] = "PositionContext";
    copied.typeId = text;  // another pointer, the same text
    copied.x = 10;
    const struct {
        const char* what;
        UiSystem::IGadgetRendererContext* context;
        float x;
    } rows[] = {{"none", nullptr, 0.5f},
                {"other class", &other, 0.5f},
                {"other name", &renamed, 0.5f},
                {"same text", &copied, 10 + 480 * 0.5f}};
    // The order of rows matters. The first three must leave the design x of 0.5; the last is
    // accepted and moves the picture to 10 + 480 x 0.5 = 250, which a refused context after it
    // would then keep.
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        picture->UpdateWithRendererContext(row.context);
        EXPECT_FLOAT_EQ(picture->AbsoluteX(), row.x);
    }
}

TEST_F(RendererTest, UseRelativePosZeroCopiesTheDesignPositionButStaysAbsolute) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group"/></gadgets><renderers>
        <renderer id="b" type="view" gadgetid="g"><init x="30" y="40" useRelativePos="0"/>
        </renderer></renderers></uisystem>)"),
              0);
    Base* view = R("g");
    EXPECT_FALSE(view->IsRelative());
    // For an absolute renderer the new position shows at once in both the absolute and the design
    // getters, with no update between.
    view->SetPosition(FwVector4(5, 6, 0, 0));
    EXPECT_FLOAT_EQ(view->AbsoluteX(), 5);
    EXPECT_FLOAT_EQ(view->GetY(), 6);
}

TEST_F(RendererTest, TriggersFanOutToDescendantsAndQueriesAnswerForTheOwnBank) {
    ASSERT_EQ(Parse(kTree), 0);
    Base* view = R("root");
    // The view has no "fade" itself; the trigger succeeds because the label, two levels down, has
    // it.
    EXPECT_TRUE(view->TriggerAnimationTree("fade", nullptr, nullptr));
    EXPECT_FALSE(view->IsAnimating(const_cast<char*>("fade")));
    EXPECT_TRUE(R<Base>("g", 1)->IsAnimating(const_cast<char*>("fade")));
    EXPECT_TRUE(view->IsAnimating(nullptr)) << "a null name asks for any running animation";
    // A name found in no bank of the subtree answers false, and "fade" keeps running for the
    // cancel below.
    EXPECT_FALSE(view->TriggerAnimationTree("missing", nullptr, nullptr));
    EXPECT_TRUE(view->CancelAnimationTree("fade"));
    EXPECT_FALSE(view->IsAnimating(nullptr));
}

TEST_F(RendererTest, AnimOnHideHidesTheGadgetOnlyWhenTheAnimationEnds) {
    ASSERT_EQ(Parse(kTree), 0);
    Show("root");
    Show("g");
    Base* label = R("g", 1);
    struct Row {
        const char* what;
        const char* trigger;
        bool cancel;
        bool hidden;
    } rows[] = {{"ends", "AnimOnHide", false, true},
                {"cancelled", "AnimOnHide", true, false},
                {"other trigger", nullptr, false, false}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row leaves g hidden, so each row has to show it again.
        Show("g");
        ASSERT_TRUE(label->TriggerAnimationTree("fade", nullptr, row.trigger));
        if (row.cancel) label->CancelAnimationTree("fade");
        // One second outlasts the 0.5 second fade, so a fade that was not cancelled has ended; the
        // zero step runs one more pass without advancing time.
        Animate(1.0f);
        Animate(0);
        EXPECT_EQ(!G("g")->IsVisible(), row.hidden);
    }
}

}  // namespace
}  // namespace ui_render_test

namespace ui_render_test {
namespace {

TEST_F(RendererTest, TheReadersDescriptionFrameParsesIntoTheFullCanvasCoreView) {
    std::FILE* file = std::fopen(KIV_UI_DATA "/frontend/frontend.xml", "rb");
    ASSERT_NE(file, nullptr);
    std::string xml;
    char chunk[4096];
    // Appends by the count read, so a short last chunk adds no stale bytes; a count of 0 ends the
    // loop.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) xml.append(chunk, n);
    std::fclose(file);
    // The description may hold the reader's screens: their gadget types are the front end's.
    RegisterFrontendGadgets(ui.GetFactory(), pool);
    // The carousels name the application's cover sources (they outlive the UI of the test).
    static MediaItemCoverDataSource covers;
    static StoreItemCoverDataSource storeCovers;
    // The sources, like the gadget types, are registered before the parse so that names in the
    // description can be resolved.
    ui.GetParser().RegisterDataSource("dsMediaItemCovers", &covers);
    ui.GetParser().RegisterDataSource("dsStoreItemCovers", &storeCovers);
    ASSERT_EQ(Parse(xml), 0);
    auto* core = R<ViewGadgetRenderer>("CoreView");
    ASSERT_NE(core, nullptr);
    EXPECT_STREQ(core->GetId(), "core");
    EXPECT_FLOAT_EQ(core->Width(), 480);
    EXPECT_FLOAT_EQ(core->Height(), 272);
    for (const char* id : {"busy", "consbox_c", "consbox_wht_lr", "fontBody", "fontbignums"})
        EXPECT_NE(G("CoreView")->FindResource(id), nullptr) << id;
}

}  // namespace
}  // namespace ui_render_test
