// The mochi cursor's widget set and factory record.
#include "widget/w_mochi_cursor_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "widget/factory.h"
#include "widget/w_mochi_cursor.h"

namespace quv::ui {

// Lets a layout name the widgets that serve as a mochi cursor's head, body and tail. Create binds
// three references, Set resolves them below the cursor and swaps them in, and Get writes the names
// of the current parts back.
const char MochiCursorParam::m_param_name[] = "mochi_cursor_base";
// The order must follow MochiCursor::PartsType, because the loops cast the same index to that
// type.
const char* const MochiCursorParam::s_parts_names[3] = {"w_head", "w_body", "w_tail"};

int32_t MochiCursorParam::Create(int mode) {
    if (int32_t result = WidgetParam::Create(mode); result < 0) return result;
    if (m_serial != nullptr)
        for (int i = 0; i < 3; ++i)
            m_serial->AddParam(s_parts_names[i], &m_parts[i], ResourceParam::SEMANTIC_WIDGETREF);
    return 0;
}

int32_t MochiCursorParam::Set() {
    if (int32_t result = WidgetParam::Set(); result < 0) return result;
    if (!m_widget->IsInherit(MochiCursor::TypeName())) return 0;
    auto* cursor = static_cast<MochiCursor*>(m_widget);
    for (int i = 0; i < 3; ++i) {
        // An identifier hash of zero counts as not given, and the cursor keeps its present part.
        if (m_parts[i].GetIDHash() == 0) continue;
        const auto type = static_cast<MochiCursor::PartsType>(i);
        // The search starts at the cursor, which meets SetPartsWidget's demand for a widget
        // already below it. A name that is not found changes nothing.
        Widget* found = cursor->FindChild(m_parts[i], Widget::FIND_RECURSIVE);
        if (found && found != cursor->GetPartsWidget(type)) cursor->SetPartsWidget(type, found);
    }
    return 0;
}

int32_t MochiCursorParam::Get() {
    if (int32_t result = WidgetParam::Get(); result < 0) return result;
    if (!m_widget->IsInherit(MochiCursor::TypeName())) return 0;
    const auto* cursor = static_cast<const MochiCursor*>(m_widget);
    // A part that is null leaves its entry in m_parts unchanged.
    for (int i = 0; i < 3; ++i)
        if (Widget* part = cursor->GetPartsWidget(static_cast<MochiCursor::PartsType>(i)))
            m_parts[i] = part->m_name;
    return 0;
}

namespace {
WidgetParam* FactoryMochiCursorParam() {
    return new (std::nothrow) MochiCursorParam();
}
}  // namespace

FactoryFuncTable g_factoryMochiCursor = {MochiCursor::TypeName(), FactoryMochiCursor,
                                         FactoryMochiCursorParam, FactoryWidgetLayout,
                                         FactoryWidgetStyle,      FactoryWidgetHandler};

}  // namespace quv::ui
