// The rich text's layouter: cuts the element list into stretches (paragraphs and table cells),
// lays them out on up to three sub-layouters at once over several frames, each measuring its
// text runs with a measurer of its own, and stacks the finished blocks into the item list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "math/vector.h"
#include "widget/w_rich_text.h"
#include "widget/w_rich_text_elements.h"
#include "widget/w_rich_text_items.h"
#include "widget/w_rich_text_layout_host.h"

namespace quv::ui {

class RichText::Layouter {
public:
    static constexpr uint32_t NUM_LAYOUTERS = 3;
    static constexpr float NO_BREAK_RIGHT_MARGIN = 1.0f;
    static constexpr int ELEMS_PER_CALL = 256;

    using ElemList = std::list<ElemBase*>;
    using ElemIter = ElemList::const_iterator;
    using ItemList = std::list<ItemBase*>;

    enum State : int32_t { STATE_NONE = 0, STATE_LAYOUTING = 1, STATE_DONE = 2 };

    class SubLayouter;

    struct ItemBlock {
        ItemBlock() = default;
        ~ItemBlock() { clear(); }
        ItemBlock(const ItemBlock&) = delete;
        ItemBlock& operator=(const ItemBlock&) = delete;
        void clear();

        bool done = false;
        ItemList item_list;
        float width = 0.0f;
        float height = 0.0f;
    };

    struct TableData {
        enum State : int32_t {
            STATE_NONE = 0,
            STATE_LAYOUTING = 1,
            STATE_RETRY = 2,
            STATE_DONE = 3
        };

        State state = STATE_NONE;
        uint32_t row = 0;
        uint32_t column = 0;
        float width = 0.0f;
        uint32_t valign = 0;
        uint32_t colspan = 1;
        ElemIter begin;
        ElemIter end;
        ItemBlock item_block;
        float block_width = 0.0f;
    };

    struct Table {
        uint32_t rows = 0;
        uint32_t columns = 0;
        std::vector<std::unique_ptr<TableData>> data;
        ItemBlock* item_block = nullptr;
    };

    Layouter();
    ~Layouter();
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    void rich_text(LayoutHost* host) { m_rich_text = host; }
    void num_sub_layouters(uint32_t n) { m_num_sub_layouters = n; }
    void line_space_ratio(float r) { m_line_space_ratio = r; }
    void top_margin(float m) { m_top_margin = m; }
    bool layouting() const { return m_state == STATE_LAYOUTING; }
    bool done() const { return m_state == STATE_DONE; }
    float content_height() const { return m_content_height; }

    void layout(const ElemList* elems, ItemList* items);
    // One step; the widget calls it once a frame while laying out.
    void layout_next_elem();
    void clear();

private:
    void start_layout_table();
    void layout_table();
    void assemble();
    // The next stretch from `m_elem_iter`: breaks, elements up to a break or a table, breaks.
    bool cut_stretch(ElemIter& begin, ElemIter& end);

    State m_state = STATE_NONE;
    LayoutHost* m_rich_text = nullptr;
    const ElemList* m_elem_list = nullptr;
    ElemIter m_elem_iter;
    ItemList* m_item_list = nullptr;
    float m_content_height = 0.0f;
    std::vector<std::unique_ptr<SubLayouter>> m_layouter_list;
    std::list<ItemBlock> m_item_block_list;
    uint32_t m_num_sub_layouters = NUM_LAYOUTERS;
    float m_line_space_ratio = 1.0f;
    float m_top_margin = 0.0f;
    std::list<Table> m_table_list;
    std::deque<TableData*> m_layout_table_data_queue;
};

class RichText::Layouter::SubLayouter {
public:
    enum State : int32_t {
        STATE_NONE = 0,
        STATE_READY = 1,
        STATE_LAYOUTING = 2,
        STATE_LAYOUTING_TEXT = 3,
        STATE_LAYOUTING_IMAGE = 4,
    };
    // The characters after which a line may end inside a run of Latin or Cyrillic letters.
    static const char16_t s_word_delimiter[26];

    SubLayouter() = default;
    ~SubLayouter();
    SubLayouter(const SubLayouter&) = delete;
    SubLayouter& operator=(const SubLayouter&) = delete;

    void init(LayoutHost* host);
    void clear();
    void layout(ElemIter begin, ElemIter end, ItemBlock* block, float block_width);
    void layout_next_elem();
    void line_space_ratio(float r) { m_line_space_ratio = r; }
    bool ready() const { return m_state == STATE_READY; }
    bool layouting() const { return m_state == STATE_LAYOUTING; }
    // Free for another queued stretch.
    bool can_layout() const { return m_next_data.item_block == nullptr; }
    // Destroys a measurer let go during its report.
    void collect_retired() { m_retired_widget.reset(); }

private:
    struct NextData {
        ElemIter elem_begin;
        ElemIter elem_end;
        ItemBlock* item_block = nullptr;
        float block_width = 0.0f;
    };
    struct Context {
        ElemIter elem_iter;
        size_t num_items = 0;
        size_t line_begin = 0;
        bool empty_line = true;
        math::v4 pos{0.0f, 0.0f, 0.0f, 0.0f};
    };

    void start(ElemIter begin, ElemIter end, ItemBlock* block, float block_width);
    bool put(ItemBase* item, bool list_item_mark);
    void line_break();
    void adjust_base_line(float top, size_t begin, float& line_height, float& text_height);
    void save_context();
    void restore_context();
    void take_nobr(uint32_t nobr_id);
    void on_text_measured();
    void release_widget();
    bool make_widget();

    State m_state = STATE_NONE;
    LayoutHost* m_rich_text = nullptr;
    ElemIter m_elem_iter;
    ElemIter m_elem_end;
    ItemBlock* m_item_block = nullptr;
    float m_block_width = 0.0f;
    size_t m_line_begin = 0;  // index in the block of the current line's first item
    bool m_empty_line = true;
    bool m_erase_leading_space = false;
    std::u16string m_str;
    std::unique_ptr<TextMeasurer> m_widget;
    math::v4 m_pos{0.0f, 0.0f, 0.0f, 0.0f};  // x along the line, y the line's top
    NextData m_next_data;
    uint32_t m_nobr_id = 0;
    bool m_nobr_enable = true;
    Context m_context;
    float m_line_space_ratio = 1.0f;
    // A measurer let go from inside its own report, destroyed at the next frame's step.
    std::unique_ptr<TextMeasurer> m_retired_widget;
    bool m_in_report = false;
};

}  // namespace quv::ui
