// The mochi cursor's parts initialiser. The cursor widget's own registration of it comes with
// that widget; until then the source is kept here and InitParts is what the cursor would call.
#include "toplevel/plugin_mochi_cursor.h"

#include "widget/core/widget.h"

namespace quv::mochi_cursor {
namespace {

Plugin* s_source = nullptr;

}  // namespace

void SetPartsSource(Plugin* plugin) {
    s_source = plugin;
}

Plugin* PartsSource() {
    return s_source;
}

bool InitParts(ui::Widget* cursor, ui::Widget* parts[3]) {
    if (!s_source || !cursor) return false;
    if (s_source->TemplateOpen(cursor, IDParam("_common_template_mochi_cursor"),
                               Plugin::TemplateOpenParam()) != 0)
        return false;
    static const IDParam kParts[3] = {IDParam("_common_template_mochi_cursor_head"),
                                      IDParam("_common_template_mochi_cursor_body"),
                                      IDParam("_common_template_mochi_cursor_tail")};
    for (int i = 0; i < 3; ++i) parts[i] = cursor->FindChild(kParts[i], 0);
    return true;
}

}  // namespace quv::mochi_cursor
