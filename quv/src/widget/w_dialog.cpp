// The dialog widget.
#include "widget/w_dialog.h"

#include <new>

namespace quv::ui {

// Swallows the point and touch events it is handed and resolves numbered parts to child widgets.
// SetPartsList fills the table of ids, GetPartsWidget searches the subtree on each call, and
// SetPartsString builds on that lookup, so no widget pointer is kept here.
const char* const Dialog::m_widget_type = "dialog";

Dialog::Dialog(Widget* parent) : Box(parent, nullptr) {
    m_hit_detect_mode = HIT_DETECT_BOX;
    m_hit_detect_b_mode = HIT_DETECT_BOX;
}

Widget* FactoryDialog(Widget* parent) {
    return new (std::nothrow) Dialog(parent);
}

int32_t Dialog::HandlePointEvent(Event* e) {
    e->Consume();
    return 0;
}

int32_t Dialog::HandleTouchEvent(Event* e) {
    e->Consume();
    return 0;
}

void Dialog::SetPartsList(const PartsList* list) {
    for (; list && list->parts_id != TERMINATOR; ++list)
        m_parts_id_table[list->parts_id] = list->id;
}

const IDParam& Dialog::GetPartsWidgetId(int parts_id) {
    auto it = m_parts_id_table.find(parts_id);
    // Inserting gives the returned reference something lasting to refer to, since map entries stay
    // in place when others are added.
    if (it == m_parts_id_table.end()) it = m_parts_id_table.emplace(parts_id, IDParam("")).first;
    return it->second;
}

Widget* Dialog::GetPartsWidget(int parts_id) {
    const IDParam& id = GetPartsWidgetId(parts_id);
    if (id == IDParam("")) return nullptr;
    return FindChild(id, FIND_RECURSIVE);
}

int Dialog::SetPartsString(int parts_id, const wstring& text) {
    Widget* w = GetPartsWidget(parts_id);
    return w != nullptr ? w->SetString(text) : -1;
}

}  // namespace quv::ui
