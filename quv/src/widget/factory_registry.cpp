// The registration of every built-in factory record, the widget set's and the views', with the
// plugins' factory tables.
#include "widget/factory.h"

#include "toplevel/plugin.h"
#include "widget/w_button_param.h"
#include "widget/w_direct_bar_param.h"
#include "widget/w_file_list.h"
#include "widget/w_image_button_param.h"
#include "widget/w_list_item_param.h"
#include "widget/w_list_view_param.h"
#include "widget/w_map_param.h"
#include "widget/w_mochi_cursor_param.h"
#include "widget/w_progress_bar_param.h"
#include "widget/w_progress_bar_touch_param.h"
#include "widget/w_rich_text.h"
#include "widget/w_scroll_bar_param.h"
#include "widget/w_scroll_view_param.h"
#include "widget/w_slide_bar_param.h"
#include "widget/w_sliding_drawer_param.h"
#include "widget/w_state_button_records.h"
#include "widget/w_text_box_param.h"
#include "widget/w_text_param.h"
#include "widget/w_web_param.h"

namespace quv::ui {

// Enters the widget records and then the draw object records in the plugins' factory tables, each
// under the name held in its own m_name. The records are global objects, so call this once static
// initialisation is over: from another file's static initialiser it could meet a record not yet
// filled in.
void RegistFactories() {
    // Holds addresses, not copies. A new widget record needs an entry here to be registered, and
    // its place in the list is its place in the order.
    const FactoryFuncTable* const widgets[] = {
        &g_factoryScene,          &g_factoryGroup,
        &g_factoryPlane,          &g_factoryButton,
        &g_factoryPlaneButton,    &g_factoryImageButton,
        &g_factoryRadioButton,    &g_factoryRadioBox,
        &g_factoryCheckBox,       &g_factoryText,
        &g_factoryTextBox,        &g_factoryScrollView,
        &g_factoryListView,       &g_factoryListItem,
        &g_factoryFileList,       &g_factoryBox,
        &g_factoryDialog,         &g_factoryScrollBar,
        &g_factoryScrollBarTouch, &g_factoryScrollBar2d,
        &g_factorySlideBar,       &g_factoryImageSlideBar,
        &g_factoryProgressBar,    &g_factoryProgressBarTouch,
        &g_factoryToolbar,        &g_factoryWebView,
        &g_factoryMapView,        &g_factorySlidingDrawer,
        &g_factoryRichText,       &g_factoryDirectBar,
        &g_factoryMochiCursor,
    };
    // Creators are not checked: the scene record goes in with a style creator and four null ones,
    // so code that looks it up must test a slot before calling it.
    for (const FactoryFuncTable* record : widgets)
        Plugin::RegistFactoryTable(record->m_name, *record);
    // These records have another type and another registration call, so they cannot join the list
    // above.
    for (const FactoryFuncDrawObj* record : {&factory_planeobj, &factory_textobj})
        Plugin::RegistFactoryDrawObj(record->m_name, *record);
}

}  // namespace quv::ui
