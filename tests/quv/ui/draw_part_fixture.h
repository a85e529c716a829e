// A draw object that records what the widget passes hand it, and a helper that gives a widget
// such a part.
#pragma once

#include <vector>

#include "graphics/drawobj/drawobj.h"
#include "widget/core/widget.h"

namespace quv_ui_test {

struct RecordingObj : quv::graph::DrawObj {
    RecordingObj() : DrawObj(quv::graph::DEFAULT_DRAW_STYLE) {}
    void Update() override { ++updates; }
    void UpdateState() override { ++states; }
    void UpdatePost(const quv::math::matrix& world) override {
        DrawObj::UpdatePost(world);
        ++posts;
        last_world = world;
    }
    void OnDraw(const quv::math::matrix&, const quv::math::v4& color,
                quv::graph::DrawInfo& info) override {
        colors.push_back(color);
        if (order) order->push_back(this);
        ++info.m_depth_obj;
    }
    int updates = 0, states = 0, posts = 0;
    quv::math::matrix last_world = quv::math::matrix::Identity();
    std::vector<quv::math::v4> colors;
    std::vector<RecordingObj*>* order = nullptr;
};

// Appends a part holding a new recording object (or `obj`, which the part then owns).
template <class Obj = RecordingObj>
Obj* AddPart(quv::ui::Widget& w, bool check_state = true, Obj* obj = nullptr) {
    if (!obj) obj = new Obj;
    quv::ui::Widget::DrawPart part;
    part.draw_obj = quv::common::SharedPtr<quv::graph::DrawObj>(obj);
    part.check_state = check_state;
    w.m_draw_parts.push_back(part);
    return obj;
}

}  // namespace quv_ui_test
