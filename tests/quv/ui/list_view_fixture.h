// A list view of 400 x 300 in a 960 x 544 scene with a recording item factory: every Create,
// Start, Stop and Dispose is logged, and each item gets a flat colour named by its cell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../widget/button_fixture.h"
#include "widget/w_list_item.h"
#include "widget/w_list_view.h"
#include "widget/w_scroll_view_manager.h"

namespace quv_ui_test {

// Opens the list view's protected steps and state to the tests.
struct OpenList : quv::ui::ListView {
    explicit OpenList(quv::ui::Widget* parent) : ListView(parent, nullptr) {}
    using ListView::FocusRect;
    using ListView::GetCoordinateEffector;
    using ListView::GetVisibleRange;
    using ListView::m_effectors;
    using ListView::m_hit_id;
    using ListView::m_hit_last;
    using ListView::m_laddar_hit_last;
    using ListView::Sync;
};

struct FactoryCall {
    char op;  // 'C'reate, 'S'tart, 's'top, 'D'ispose
    int32_t segment, cell;
    bool operator==(const FactoryCall& o) const {
        return op == o.op && segment == o.segment && cell == o.cell;
    }
};

inline std::ostream& operator<<(std::ostream& os, const FactoryCall& c) {
    return os << c.op << "(" << c.segment << "," << c.cell << ")";
}

// The flat colour of cell (segment, cell): distinct for neighbours, readable from a frame.
inline uint32_t CellColour(int32_t segment, int32_t cell) {
    static const uint32_t table[8] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF,
                                      0xFFFF00FF, 0xFFFFFF00, 0xFF808080, 0xFF0080FF};
    return table[(segment * 3 + cell) & 7];
}

class RecordingFactory : public quv::ui::listview::DefaultItemFactory {
public:
    explicit RecordingFactory(std::vector<FactoryCall>* calls) : m_log(calls) {}
    quv::ui::ListItem* Create(CreateParam& p) override {
        m_log->push_back({'C', p.segment_index, p.cell_index});
        if (m_fail) return nullptr;
        quv::ui::ListItem* item = DefaultItemFactory::Create(p);
        item->SetColor32(CellColour(p.segment_index, p.cell_index));
        if (m_on_create) m_on_create(p, item);
        return item;
    }
    void Start(StartParam& p) override {
        m_log->push_back({'S', p.segment_index, p.cell_index});
        // Started items already stand in their slots.
        if (p.list_item)
            m_start_pos.push_back(p.list_item->GetPos(0, nullptr, quv::math::v4(0, 0, 0, 0)));
    }
    void Stop(StopParam& p) override { m_log->push_back({'s', p.segment_index, p.cell_index}); }
    void Dispose(DisposeParam& p) override {
        m_log->push_back({'D', p.segment_index, p.cell_index});
        DefaultItemFactory::Dispose(p);
    }
    std::vector<FactoryCall>* m_log;
    bool m_fail = false;
    std::function<void(CreateParam&, quv::ui::ListItem*)> m_on_create;
    std::vector<quv::math::v4> m_start_pos;
};

class ListViewFixture : public quv_widget_test::ButtonFixture {
protected:
    using v2 = quv::math::v2;
    using v4 = quv::math::v4;
    using ListView = quv::ui::ListView;
    using Segment = quv::ui::listview::Segment;

    void SetUp() override {
        ButtonFixture::SetUp();
        list = MakeList(v4(400, 300, 0, 0));
    }
    void TearDown() override {
        quv::ui::ScrollViewManager::GetInstance().DoTrackEnd();
        ButtonFixture::TearDown();
    }
    OpenList* MakeList(v4 size) {
        auto* l = new OpenList(scene);
        l->SetSize(size);
        factory = new RecordingFactory(&calls);
        l->SetItemFactory(factory);
        calls.clear();
        return l;
    }
    // One segment of `count` cells of `size` and `layout`, in one pass.
    void Fill(int count, v4 size = v4(400, 40, 1, 1),
              ListView::LayoutType layout = ListView::LAYOUT_TYPE_LIST, OpenList* l = nullptr) {
        l = l ? l : list;
        l->BlockSync();
        l->InsertSegment(l->GetSegmentNum(), 1);
        const int32_t s = l->GetSegmentNum() - 1;
        l->SetCellSizeDefault(s, size);
        l->SetSegmentLayoutType(s, layout);
        l->InsertCell(s, 0, count);
        l->UnblockSync();
    }
    Segment* Seg(int i) { return list->GetSegmentList()->GetSegment(i); }
    // The generated cells of segment `s`, in index order.
    std::vector<int32_t> Generated(int32_t s = 0) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list->GetGeneratedNum(); ++i) {
            const auto p = list->GetGeneratedPos(i);
            if (p.m_segment_index == s) out.push_back(p.m_cell_index);
        }
        return out;
    }
    static std::vector<int32_t> Range(int32_t a, int32_t b) {
        std::vector<int32_t> out;
        for (int32_t i = a; i < b; ++i) out.push_back(i);
        return out;
    }
    int Count(char op) const {
        int n = 0;
        for (const FactoryCall& c : calls) n += c.op == op;
        return n;
    }
    v4 ItemPos(int32_t s, int32_t c, int mode = 0) {
        quv::ui::ListItem* item = list->GetListItem(s, c);
        return item ? item->GetPos(mode, nullptr, v4(0, 0, 0, 0)) : v4(-1e9f, -1e9f, 0, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    v4 ViewPos() { return list->GetView()->GetPos(0, nullptr, v4(0, 0, 0, 0)); }

    std::vector<FactoryCall> calls;
    // For factories of other lists, which log until the scene is torn down.
    std::vector<FactoryCall> other_calls;
    RecordingFactory* factory = nullptr;
    OpenList* list = nullptr;
};

}  // namespace quv_ui_test
