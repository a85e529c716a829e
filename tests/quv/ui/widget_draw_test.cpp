// A widget's draw parts: access by index, the surface and string forms of the base, pending
// cache images, preparation state, and what the update, post-update and draw passes hand the
// parts' draw objects.
#include <gtest/gtest.h>

#include <vector>

#include "draw_part_fixture.h"
#include "widget/core/widget.h"

namespace {

using quv::math::matrix;
using quv::math::v4;
using quv::ui::Widget;
using quv_ui_test::AddPart;
using quv_ui_test::RecordingObj;

TEST(WidgetDrawParts, GetDrawObjAnswersOnlyForExistingParts) {
    Widget w;
    RecordingObj* a = AddPart(w);
    RecordingObj* b = AddPart(w);
    const struct {
        int32_t index;
        quv::graph::DrawObj* expected;
    } rows[] = {{-1, nullptr}, {0, a}, {1, b}, {2, nullptr}, {0x7FFFFFFF, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(w.GetDrawObj(row.index), row.expected);
    }
}

// Records the calls the base's one-argument forms make.
struct FormsWidget : Widget {
    int32_t SetTexture(const quv::graph::SurfacePtr& s, int32_t obj, uint32_t index) override {
        calls.push_back({obj, index});
        return 7;
    }
    int32_t GetTexture(quv::graph::SurfacePtr& s, int32_t obj, uint32_t index) override {
        calls.push_back({obj, index});
        return 8;
    }
    int32_t SetString(const quv::wstring& text, int32_t obj) override {
        calls.push_back({obj, 100});
        return 9;
    }
    int32_t GetString(quv::wstring& text, int32_t obj) override {
        calls.push_back({obj, 200});
        return 10;
    }
    using Widget::GetString;
    using Widget::GetTexture;
    using Widget::SetString;
    using Widget::SetTexture;
    std::vector<std::pair<int32_t, uint32_t>> calls;
};

TEST(WidgetDrawParts, BaseFormsRefuseAndOneArgumentFormsAddressPartZero) {
    Widget plain;
    quv::graph::SurfacePtr surface;
    quv::wstring text = u"label";
    EXPECT_EQ(plain.SetTexture(surface, 0, 0), -1);
    EXPECT_EQ(plain.SetTexture(surface), -1);
    EXPECT_EQ(plain.GetTexture(surface, 0, 0), -1);
    EXPECT_EQ(plain.GetTexture(surface), -1);
    EXPECT_EQ(plain.SetString(text, 0), -1);
    EXPECT_EQ(plain.SetString(text), -1);
    EXPECT_EQ(plain.GetString(text, 0), -1);
    EXPECT_EQ(plain.GetString(text), -1);
    RecordingObj obj;
    EXPECT_EQ(plain.AttachDrawObj(&obj, 0), 0);
    EXPECT_TRUE(plain.m_draw_parts.empty());

    FormsWidget w;
    Widget& base = w;
    EXPECT_EQ(base.SetTexture(surface), 7);
    EXPECT_EQ(base.GetTexture(surface), 8);
    EXPECT_EQ(base.SetString(text), 9);
    EXPECT_EQ(base.GetString(text), 10);
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{0, 0}, {0, 0}, {0, 100}, {0, 200}};
    EXPECT_EQ(w.calls, expected);
}

TEST(WidgetDrawParts, PendingCacheImageIsKeptOncePerPart) {
    Widget w;
    AddPart(w);
    quv::cache::CacheImage::Option option;
    quv::cache::CacheImagePtr image(quv::cache::CacheImage::CreateCacheInstance(nullptr, &option));
    ASSERT_TRUE(image);
    const int32_t refs = image->GetRefCount();
    EXPECT_EQ(w.SetTexture(image, 1), 0);  // no such part
    EXPECT_EQ(w.SetTexture(image, -1), 0);
    EXPECT_EQ(image->GetRefCount(), refs);
    EXPECT_EQ(w.SetTexture(image, 0), 0);
    EXPECT_EQ(w.m_draw_parts[0].image.get(), image.get());
    EXPECT_EQ(image->GetRefCount(), refs + 1);
    EXPECT_EQ(w.SetTexture(image, 0), 0);  // the same image again
    EXPECT_EQ(image->GetRefCount(), refs + 1);
    quv::cache::CacheImagePtr none;
    EXPECT_EQ(w.SetTexture(none, 0), 0);  // replacing releases the previous image
    EXPECT_EQ(image->GetRefCount(), refs);
}

TEST(WidgetDrawParts, PreparingOrDirtyObjectsCountOnlyWhenChecked) {
    const struct {
        const char* name;
        bool check_state, prepare, dirty, expected;
    } rows[] = {
        {"checked, dirty", true, false, true, true},
        {"checked, preparing", true, true, false, true},
        {"checked, ready", true, false, false, false},
        {"unchecked, dirty and preparing", false, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Widget w;
        EXPECT_FALSE(w.IsPrepareObjs());  // no parts
        RecordingObj* o = AddPart(w, row.check_state);
        if (!row.dirty) o->UpdatePost(matrix::Identity());  // a new object is dirty one frame
        if (row.prepare) o->SetPrepare(true);
        if (row.prepare && !row.dirty) o->UpdatePost(matrix::Identity());
        ASSERT_EQ(o->IsDirty(), row.dirty);
        EXPECT_EQ(w.IsPrepareObjs(), row.expected);
    }
}

TEST(WidgetDrawParts, PassesReachEveryPartsDrawObject) {
    Widget parent;
    auto* w = new Widget(&parent);
    RecordingObj* a = AddPart(*w);
    RecordingObj* b = AddPart(*w);
    w->SetPos(v4(5, 6, 0, 1));
    parent.OnUpdate();
    for (RecordingObj* o : {a, b}) {
        EXPECT_EQ(o->updates, 1);
        EXPECT_EQ(o->states, 1);
    }
    parent.OnUpdatePost();
    for (RecordingObj* o : {a, b}) {
        EXPECT_EQ(o->posts, 1);
        EXPECT_EQ(o->last_world.w().extract_x(), 5.0f);  // the widget's world matrix
        EXPECT_EQ(o->last_world.w().extract_y(), 6.0f);
    }

    // A dying widget's objects keep their state and post-update steps but not their update.
    w->DestroyWidget();
    parent.OnUpdate();
    parent.OnUpdatePost();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->states, 2);
    EXPECT_EQ(a->posts, 2);
}

TEST(WidgetDrawParts, OnDrawHandsThePartsTheFadedColourInPartOrder) {
    Widget parent;
    parent.SetShowAlpha(0.5f, true);
    auto* w = new Widget(&parent);
    w->SetColor(v4(1, 0.5f, 0.25f, 0.8f));
    w->SetMetaAlpha(0.5f);
    std::vector<RecordingObj*> order;
    RecordingObj* a = AddPart(*w);
    RecordingObj* b = AddPart(*w);
    a->order = b->order = &order;
    quv::graph::DrawInfo info;
    w->OnDraw(info);
    ASSERT_EQ(order, (std::vector<RecordingObj*>{a, b}));
    EXPECT_EQ(info.m_depth_obj, 2);  // each object advanced it
    for (RecordingObj* o : {a, b}) {
        ASSERT_EQ(o->colors.size(), 1u);
        EXPECT_FLOAT_EQ(o->colors[0].extract_y(), 0.5f);
        EXPECT_FLOAT_EQ(o->colors[0].extract_w(), 0.8f * 0.5f * 0.5f);
    }
    quv::graph::DrawInfo untouched;
    parent.OnDraw(untouched);  // no parts, nothing drawn
    EXPECT_EQ(untouched.m_depth_obj, 0);
}

}  // namespace
