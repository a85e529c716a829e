// The rich text's layouter: stretches handed to sub-layouters, text runs measured and cut into
// line pieces, words kept whole, no-break runs rolled back, lines aligned on their baselines,
// tables sized from their cells, and the blocks stacked into the widget's item list.
#include "widget/w_rich_text_layouter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace quv::ui {

namespace {

using ElemBase = RichText::ElemBase;

bool IsWordDelimiter(char16_t c) {
    const auto& d = RichText::Layouter::SubLayouter::s_word_delimiter;
    return std::find(std::begin(d), std::end(d), c) != std::end(d);
}

// A line may end after a Latin or Cyrillic character only at a delimiter; other scripts break
// anywhere.
bool EndsInsideWord(char16_t c) {
    return (c <= 0x00FF || (c >= 0x0400 && c <= 0x04FF)) && !IsWordDelimiter(c);
}

}  // namespace

const char16_t RichText::Layouter::SubLayouter::s_word_delimiter[26] = {
    u')', u'}', u']', u'!', u'@', u'#', u'%', u'^', u'&', u'*', u'-',  u'=',  u'_',
    u'+', u';', u':', u'~', u',', u'.', u'/', u'<', u'>', u'?', u'\t', u'\n', u' ',
};

void RichText::Layouter::ItemBlock::clear() {
    for (ItemBase* item : item_list) delete item;
    item_list.clear();
    width = height = 0.0f;
    done = false;
}

RichText::Layouter::Layouter() = default;

RichText::Layouter::~Layouter() {
    clear();
}

void RichText::Layouter::layout(const ElemList* elems, ItemList* items) {
    // Nothing would ever lay out without a sub-layouter.
    const size_t n = std::max<uint32_t>(m_num_sub_layouters, 1);
    while (m_layouter_list.size() > n) m_layouter_list.pop_back();
    while (m_layouter_list.size() < n) m_layouter_list.push_back(std::make_unique<SubLayouter>());
    for (auto& sub : m_layouter_list) {
        sub->init(m_rich_text);
        sub->line_space_ratio(m_line_space_ratio);
    }
    clear();
    if (!elems || elems->empty() || !items) {
        m_state = STATE_DONE;
        m_content_height = 0.0f;
        return;
    }
    m_elem_list = elems;
    m_item_list = items;
    m_elem_iter = elems->begin();
    m_state = STATE_LAYOUTING;
}

void RichText::Layouter::clear() {
    m_state = STATE_NONE;
    for (auto& sub : m_layouter_list) sub->clear();
    m_layout_table_data_queue.clear();
    m_table_list.clear();
    m_item_block_list.clear();
    m_content_height = 0.0f;
}

bool RichText::Layouter::cut_stretch(ElemIter& begin, ElemIter& end) {
    const ElemIter last = m_elem_list->end();
    ElemIter it = m_elem_iter;
    begin = it;
    while (it != last && (*it)->type == ElemBase::ELEM_BREAK) ++it;
    while (it != last && (*it)->type != ElemBase::ELEM_BREAK &&
           (*it)->type != ElemBase::ELEM_TABLE_BEGIN)
        ++it;
    while (it != last && (*it)->type == ElemBase::ELEM_BREAK) ++it;
    end = m_elem_iter = it;
    return begin != end;
}

void RichText::Layouter::layout_next_elem() {
    if (m_state != STATE_LAYOUTING) return;
    for (auto& sub : m_layouter_list) {
        sub->collect_retired();
        if (sub->layouting()) sub->layout_next_elem();
    }
    const ElemIter last = m_elem_list->end();
    if (m_table_list.empty() && m_elem_iter == last) {
        const bool idle = std::all_of(m_layouter_list.begin(), m_layouter_list.end(),
                                      [](const auto& sub) { return sub->ready(); });
        if (idle) assemble();
        return;
    }
    if (!m_table_list.empty()) layout_table();
    const float width = m_rich_text->LayoutWidth();
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& sub : m_layouter_list) {
            if (!sub->can_layout()) continue;
            if (!m_layout_table_data_queue.empty()) {
                TableData* cell = m_layout_table_data_queue.front();
                m_layout_table_data_queue.pop_front();
                sub->layout(cell->begin, cell->end, &cell->item_block, cell->block_width);
                continue;
            }
            if (m_elem_iter == last) return;
            ElemIter begin, end;
            if (cut_stretch(begin, end)) {
                m_item_block_list.emplace_back();
                sub->layout(begin, end, &m_item_block_list.back(), width);
            }
            if (m_elem_iter != last && (*m_elem_iter)->type == ElemBase::ELEM_TABLE_BEGIN)
                start_layout_table();
        }
    }
}

void RichText::Layouter::start_layout_table() {
    const ElemIter last = m_elem_list->end();
    ElemIter it = m_elem_iter;
    const auto* begin = static_cast<const ElemTableBegin*>(*it);
    Table table;
    table.rows = begin->rows;
    table.columns = begin->columns;
    const float width = m_rich_text->LayoutWidth();
    std::unique_ptr<TableData> cell;
    for (++it; it != last; ++it) {
        const ElemBase* e = *it;
        if (e->type == ElemBase::ELEM_TABLE_END) break;
        if (e->type == ElemBase::ELEM_TABLE_DATA_BEGIN) {
            const auto* d = static_cast<const ElemTableDataBegin*>(e);
            cell = std::make_unique<TableData>();
            cell->row = d->row;
            cell->column = d->column;
            cell->width = d->width;
            cell->valign = d->valign;
            cell->colspan = d->colspan;
            cell->begin = it;
            cell->block_width = width;
            // Cells that reach the last column are laid out last, in the width that remains.
            cell->state = uint64_t(d->column) + d->colspan >= table.columns
                              ? TableData::STATE_RETRY
                              : TableData::STATE_LAYOUTING;
        } else if (e->type == ElemBase::ELEM_TABLE_DATA_END && cell) {
            cell->end = it;
            table.data.push_back(std::move(cell));
        }
    }
    m_elem_iter = it;  // the table's end, or the end of a table that never ends
    if (it == last || table.data.empty()) return;
    m_item_block_list.emplace_back();
    table.item_block = &m_item_block_list.back();
    m_table_list.push_back(std::move(table));
    for (auto& d : m_table_list.back().data)
        if (d->state == TableData::STATE_LAYOUTING) m_layout_table_data_queue.push_back(d.get());
}

void RichText::Layouter::layout_table() {
    const float width = m_rich_text->LayoutWidth();
    for (auto table = m_table_list.begin(); table != m_table_list.end();) {
        const bool busy = std::any_of(table->data.begin(), table->data.end(), [](const auto& d) {
            return d->state == TableData::STATE_LAYOUTING && !d->item_block.done;
        });
        if (busy) {
            ++table;
            continue;
        }
        // Cells past the counted rows or columns (a row without its end, more cells than
        // counted) widen the edge arrays instead of reaching past them.
        size_t columns = table->columns, rows = table->rows;
        for (const auto& d : table->data) {
            columns = std::max<size_t>(columns, size_t(d->column) + d->colspan);
            rows = std::max<size_t>(rows, size_t(d->row) + 1);
        }
        std::vector<float> c(columns + 1, 0.0f), r(rows + 1, 0.0f);
        for (const auto& d : table->data) {
            if (d->state == TableData::STATE_RETRY) continue;
            const float w = std::ceil(std::max(d->width, d->item_block.width));
            const size_t right = d->column + d->colspan;
            if (c[d->column] + w > c[right]) {
                const float excess = c[d->column] + w - c[right];
                for (size_t k = right; k <= columns; ++k) c[k] += excess;
            }
            const size_t below = d->row + 1;
            if (r[d->row] + d->item_block.height > r[below]) {
                const float excess = r[d->row] + d->item_block.height - r[below];
                for (size_t k = below; k <= rows; ++k) r[k] += excess;
            }
        }
        bool retried = false;
        for (auto& d : table->data) {
            if (d->state != TableData::STATE_RETRY) continue;
            d->state = TableData::STATE_LAYOUTING;
            d->block_width = width - c[d->column];
            m_layout_table_data_queue.push_back(d.get());
            retried = true;
        }
        if (retried) {
            ++table;
            continue;
        }
        ItemBlock& block = *table->item_block;
        for (auto& d : table->data) {
            const float x = c[d->column], y = r[d->row];
            for (ItemBase* item : d->item_block.item_list) {
                item->pos.set_x(item->pos.extract_x() + x);
                item->pos.set_y(item->pos.extract_y() - y);
                item->boundary_box.top -= y;
                item->boundary_box.bottom -= y;
                block.item_list.push_back(item);
            }
            d->item_block.item_list.clear();
        }
        block.width = *std::max_element(c.begin(), c.end());
        block.height = *std::max_element(r.begin(), r.end());
        block.done = true;
        table = m_table_list.erase(table);
    }
}

void RichText::Layouter::assemble() {
    float y = m_top_margin;
    int32_t n = 0;
    for (ItemBlock& block : m_item_block_list) {
        for (ItemBase* item : block.item_list) {
            item->kiv_quv_index = n++;
            item->pos.set_y(item->pos.extract_y() - y);
            item->boundary_box.top -= y;
            item->boundary_box.bottom -= y;
            m_item_list->push_back(item);
        }
        block.item_list.clear();
        y += block.height;
    }
    m_item_block_list.clear();
    m_content_height = y;
    m_state = STATE_DONE;
}

RichText::Layouter::SubLayouter::~SubLayouter() = default;

void RichText::Layouter::SubLayouter::init(LayoutHost* host) {
    m_rich_text = host;
    m_item_block = nullptr;
    m_next_data = NextData{};
    m_state = STATE_READY;
    if (m_widget) m_widget->Cancel();
}

void RichText::Layouter::SubLayouter::clear() {
    m_state = STATE_READY;
    m_item_block = nullptr;
    m_next_data = NextData{};
    m_str.clear();
    if (m_widget) m_widget->Cancel();
}

void RichText::Layouter::SubLayouter::layout(ElemIter begin, ElemIter end, ItemBlock* block,
                                             float block_width) {
    if (m_state != STATE_READY) {
        m_next_data = NextData{begin, end, block, block_width};
        return;
    }
    start(begin, end, block, block_width);
    layout_next_elem();
}

void RichText::Layouter::SubLayouter::start(ElemIter begin, ElemIter end, ItemBlock* block,
                                            float block_width) {
    m_elem_iter = begin;
    m_elem_end = end;
    m_item_block = block;
    m_block_width = block_width;
    block->clear();
    m_erase_leading_space = false;
    m_empty_line = true;
    m_line_begin = 0;
    m_str.clear();
    m_pos = math::v4(0.0f, 0.0f, 0.0f, 0.0f);
    m_nobr_id = 0;
    m_nobr_enable = true;
    m_state = STATE_LAYOUTING;
    make_widget();
}

bool RichText::Layouter::SubLayouter::make_widget() {
    if (m_widget) return true;
    m_widget = m_rich_text->MakeTextMeasurer();
    if (!m_widget) return false;
    // One listener for the measurer's whole life: each report is handled once.
    m_widget->SetReadyListener([this] { on_text_measured(); });
    return true;
}

void RichText::Layouter::SubLayouter::release_widget() {
    if (m_in_report)
        m_retired_widget = std::move(m_widget);
    else
        m_widget.reset();
}

void RichText::Layouter::SubLayouter::take_nobr(uint32_t nobr_id) {
    m_nobr_id = nobr_id;
    m_nobr_enable = true;
    if (nobr_id != 0) save_context();
}

void RichText::Layouter::SubLayouter::layout_next_elem() {
    m_state = STATE_LAYOUTING;
    for (int handled = 0; handled < RichText::Layouter::ELEMS_PER_CALL; ++handled) {
        if (m_elem_iter == m_elem_end) {
            if (!m_empty_line) line_break();
            m_item_block->done = true;
            if (m_next_data.item_block) {
                const NextData next = m_next_data;
                m_next_data = NextData{};
                start(next.elem_begin, next.elem_end, next.item_block, next.block_width);
                continue;
            }
            release_widget();
            m_state = STATE_READY;
            return;
        }
        ElemBase* e = *m_elem_iter;
        if (e->type == ElemBase::ELEM_TEXT) {
            const auto* t = static_cast<const ElemText*>(e);
            if (m_str.empty()) {
                if (t->str) m_str = t->str;
                if (m_str.empty()) {
                    ++m_elem_iter;
                    continue;
                }
            }
            if (m_empty_line) m_pos.set_x(t->indent);
            if (t->nobr_id != m_nobr_id) take_nobr(t->nobr_id);
            // A run that cannot be measured is skipped.
            if (!make_widget()) {
                m_str.clear();
                ++m_elem_iter;
                continue;
            }
            if (m_erase_leading_space) {
                m_erase_leading_space = false;
                if (m_str.size() > 1 && m_str[0] == u' ') m_str.erase(0, 1);
            }
            m_state = STATE_LAYOUTING_TEXT;
            m_widget->Measure(m_str, m_block_width - m_pos.extract_x(), t->point, t->bold,
                              !m_nobr_enable || m_nobr_id == 0);
            return;
        }
        if (e->type == ElemBase::ELEM_BREAK) {
            line_break();
            ++m_elem_iter;
            continue;
        }
        if (e->type == ElemBase::ELEM_IMAGE) {
            const auto* image = static_cast<const ElemImage*>(e);
            float w = image->size.extract_x(), h = image->size.extract_y();
            math::v4 real(0.0f, 0.0f, 0.0f, 0.0f);
            const bool known = m_rich_text->GetImageSize(image->image_index, real);
            if ((w == 0.0f || h == 0.0f) && !known) return;  // wait for the real size
            const float rw = real.extract_x(), rh = real.extract_y();
            // An image without a real size (it failed) leaves the missing dimension at 0.
            if (w == 0.0f && h == 0.0f) {
                w = rw;
                h = rh;
            } else if (w == 0.0f) {
                w = rh > 0.0f ? h * rw / rh : 0.0f;
            } else if (h == 0.0f) {
                h = rw > 0.0f ? w * rh / rw : 0.0f;
            }
            if (m_empty_line) m_pos.set_x(image->indent);
            if (image->nobr_id != m_nobr_id) take_nobr(image->nobr_id);
            ++m_elem_iter;
            auto* item = new (std::nothrow) ItemImage;
            if (!item) continue;
            item->pos = math::v4(m_pos.extract_x(), m_pos.extract_y(), 0.0f, 0.0f);
            item->size = math::v4(w, h, 0.0f, 0.0f);
            item->src = m_rich_text->GetImageUrl(image->image_index);
            put(item, false);
            continue;
        }
        ++m_elem_iter;  // table elements: tables are cut out by the layouter
    }
}

void RichText::Layouter::SubLayouter::on_text_measured() {
    if (m_state != STATE_LAYOUTING_TEXT || m_elem_iter == m_elem_end) return;
    m_in_report = true;
    const auto* t = static_cast<const ElemText*>(*m_elem_iter);
    const uint32_t count = m_widget->GetLineCount();
    TextMeasurer::Line first = count ? m_widget->GetLine(0) : TextMeasurer::Line{};
    bool placed_alone = false;
    if (first.length == 0) {
        // Nothing fitted: on a started line move to a fresh one and measure again; on an empty
        // line the first character goes alone, so every measurement moves on.
        if (!m_empty_line) {
            line_break();
            layout_next_elem();
            m_in_report = false;
            return;
        }
        first.length = 1;
        placed_alone = true;
    }
    if (!placed_alone && count >= 2 && !m_empty_line &&
        EndsInsideWord(m_str[std::min<size_t>(first.length, m_str.size()) - 1])) {
        line_break();  // the first word does not fit on the rest of this line
        layout_next_elem();
        m_in_report = false;
        return;
    }
    const float x0 = m_pos.extract_x();
    const uint32_t lines = placed_alone ? 1 : count;
    for (uint32_t i = 0; i < lines; ++i) {
        const TextMeasurer::Line line = i == 0 ? first : m_widget->GetLine(i);
        const size_t length = std::min<size_t>(line.length, m_str.size());
        if (length == 0) break;
        auto* item = new (std::nothrow) ItemText;
        auto* str = new (std::nothrow) char16_t[length + 1];
        if (!item || !str) {
            delete item;
            delete[] str;
            m_str.clear();
            ++m_elem_iter;
            break;
        }
        std::memcpy(str, m_str.data(), length * sizeof(char16_t));
        str[length] = 0;
        item->str = str;
        item->pos = math::v4(m_pos.extract_x(), m_pos.extract_y(), 0.0f, 0.0f);
        item->size = math::v4(line.width, line.height, 0.0f, 0.0f);
        item->bold = t->bold;
        item->color = t->color;
        item->point = t->point;
        item->ascender = line.ascender;
        if (!put(item, t->list_item_mark)) break;  // a no-break run went back to its start
        m_str.erase(0, length);
        if (m_str.empty()) {
            ++m_elem_iter;
            break;
        }
        if (!m_empty_line) line_break();
        m_pos.set_x(t->indent);
        if (m_pos.extract_x() != x0) break;  // the rest is measured again in the new width
    }
    layout_next_elem();
    m_in_report = false;
}

bool RichText::Layouter::SubLayouter::put(ItemBase* item, bool list_item_mark) {
    item->widget = nullptr;
    ItemList& items = m_item_block->item_list;
    const float w = item->size.extract_x();
    if (!list_item_mark) {
        if (m_block_width + RichText::Layouter::NO_BREAK_RIGHT_MARGIN < m_pos.extract_x() + w) {
            m_erase_leading_space = true;
            if (m_nobr_enable && m_nobr_id != 0) {
                m_nobr_enable = false;
                delete item;
                restore_context();
                if (!m_empty_line) line_break();
                return false;
            }
            line_break();
        }
        item->pos = math::v4(m_pos.extract_x(), m_pos.extract_y(), 0.0f, 0.0f);
        items.push_back(item);
        m_pos.set_x(m_pos.extract_x() + w);
        m_item_block->width = std::max(m_item_block->width, m_pos.extract_x());
    } else {
        item->pos = math::v4(m_pos.extract_x() - w, m_pos.extract_y(), 0.0f, 0.0f);
        items.push_back(item);
    }
    item->UpdateBoundaryBox();
    if (m_empty_line) {
        m_empty_line = false;
        m_line_begin = items.size() - 1;
    }
    if (m_block_width <= m_pos.extract_x()) {
        m_erase_leading_space = true;
        line_break();
    }
    return true;
}

void RichText::Layouter::SubLayouter::line_break() {
    float line_height, text_height;
    if (m_empty_line) {
        line_height = text_height = m_widget ? m_widget->GetPoint() : 0.0f;
    } else {
        adjust_base_line(m_pos.extract_y(), m_line_begin, line_height, text_height);
    }
    m_empty_line = true;
    m_pos.set_x(0.0f);
    m_pos.set_y(m_pos.extract_y() -
                std::ceil(line_height + text_height * (m_line_space_ratio - 1.0f)));
    m_item_block->height = -m_pos.extract_y();
}

void RichText::Layouter::SubLayouter::adjust_base_line(float top, size_t begin, float& line_height,
                                                       float& text_height) {
    ItemList& items = m_item_block->item_list;
    const auto first = std::next(items.begin(), std::ptrdiff_t(std::min(begin, items.size())));
    float ascent = 0.0f, descent = 0.0f;
    text_height = 0.0f;
    for (auto it = first; it != items.end(); ++it) {
        const ItemBase* item = *it;
        const float h = item->size.extract_y();
        if (item->type == ITEM_TEXT) {
            const float a = static_cast<const ItemText*>(item)->ascender;
            ascent = std::max(ascent, a);
            descent = std::max(descent, h - a);
            text_height = std::max(text_height, h);
        } else {
            ascent = std::max(ascent, h);
        }
    }
    line_height = ascent + descent;
    for (auto it = first; it != items.end(); ++it) {
        ItemBase* item = *it;
        item->pos.set_y(item->type == ITEM_TEXT ? top - line_height : top - ascent);
        item->UpdateBoundaryBox();
    }
}

void RichText::Layouter::SubLayouter::save_context() {
    m_context.elem_iter = m_elem_iter;
    m_context.num_items = m_item_block->item_list.size();
    m_context.line_begin = m_line_begin;
    m_context.empty_line = m_empty_line;
    m_context.pos = m_pos;
}

void RichText::Layouter::SubLayouter::restore_context() {
    m_elem_iter = m_context.elem_iter;
    ItemList& items = m_item_block->item_list;
    while (items.size() > m_context.num_items) {
        delete items.back();
        items.pop_back();
    }
    m_line_begin = m_context.line_begin;
    m_empty_line = m_context.empty_line;
    m_pos = m_context.pos;
    m_str.clear();
}

}  // namespace quv::ui
