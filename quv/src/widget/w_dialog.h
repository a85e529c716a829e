// The root of a dialog window: a box that is hit by touches itself, swallows every point and
// touch event reaching it, and maps numbered dialog parts to the ids of child widgets.
#pragma once

#include <map>

#include "common/string_types.h"
#include "toplevel/idparam.h"
#include "widget/w_box.h"

namespace quv::ui {

class Dialog : public Box {
public:
    enum : int32_t { TERMINATOR = 0, PARTS_DIALOG_END = 1 };
    struct PartsList {
        int32_t parts_id;
        IDParam id;
    };
    using PartsIdTable = std::map<int, IDParam>;

    explicit Dialog(Widget* parent);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Box::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }

    int32_t HandlePointEvent(Event* e) override;
    int32_t HandleTouchEvent(Event* e) override;

    // Entries up to the terminator; a later entry of a number replaces the earlier one.
    void SetPartsList(const PartsList* list);
    // A number not in the table gets an entry with the empty id.
    const IDParam& GetPartsWidgetId(int parts_id);
    Widget* GetPartsWidget(int parts_id);
    // The part widget's SetString result; -1 when the number names no widget.
    int SetPartsString(int parts_id, const wstring& text);

protected:
    static const char* const m_widget_type;
    PartsIdTable m_parts_id_table;
};

// Creates a dialog under `parent`; null when it cannot be allocated.
Widget* FactoryDialog(Widget* parent);

}  // namespace quv::ui
