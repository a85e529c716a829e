// The web view's parameter sets and factory record.
#include "widget/w_web_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_web.h"

namespace quv::ui {

// Binds the layout keys of a web view to members and applies them to the widget. Create ties each
// key to a member of WebViewParam; Set, which needs those members filled, registers the companion
// widgets and loads the home address. Both walk kCompanions, so a new companion needs a row there
// and an IDParam member. The factory record at the end supplies the functions that make the widget
// and its parameter objects.
const char WebViewParam::m_param_name[] = "web_view_base";
const char WebViewStyleParam::m_param_name[] = "style_web_view";

namespace {

struct CompanionKey {
    const char* key;
    // A pointer to member, so one constant table serves every WebViewParam object.
    IDParam WebViewParam::*field;
    int32_t id;
};

constexpr CompanionKey kCompanions[] = {
    {"title_field", &WebViewParam::m_titleTextIdParam, WebView::REGISTER_TITLE_FILED},
    {"url_field", &WebViewParam::m_urlTextIdParam, WebView::REGISTER_URL_FILED},
    {"back_btn", &WebViewParam::m_backBtnIdParam, WebView::REGISTER_BACK_BTN},
    {"forward_btn", &WebViewParam::m_forwardBtnIdParam, WebView::REGISTER_FORWARD_BTN},
    {"reload_btn", &WebViewParam::m_reloadBtnIdParam, WebView::REGISTER_RELOAD_BTN},
    {"action_btn", &WebViewParam::m_actionBtnIdParam, WebView::REGISTER_ACTION_BTN},
    {"progressbar", &WebViewParam::m_progressBarIdParam, WebView::REGISTER_PROGRESSBAR},
};

}  // namespace

int32_t WebViewParam::Create(int mode) {
    if (int32_t result = ScrollViewBaseParam::Create(mode); result < 0) return result;
    // Without a serializer there is nothing to bind the keys to, and that counts as success.
    if (!m_serial) return 0;
    m_serial->AddParam("home_url", &m_urlParam, ResourceParam::SEMANTIC_STRING);
    for (const CompanionKey& c : kCompanions)
        m_serial->AddParam(c.key, &(this->*c.field), ResourceParam::SEMANTIC_WIDGETREF);
    return 0;
}

int32_t WebViewParam::Set() {
    if (int32_t result = ScrollViewBaseParam::Set(); result != 0) return result;
    if (!m_widget || !m_widget->IsInherit(WebView::TypeName())) return 0;
    auto* view = static_cast<WebView*>(m_widget);
    // The search starts at the topmost parent, so companions may sit anywhere in the page and not
    // just below the view.
    Widget* top = view;
    while (top->GetParent()) top = top->GetParent();
    for (const CompanionKey& c : kCompanions) {
        const IDParam& id = this->*c.field;
        // A zero hash means that the layout named no such companion.
        if (id.GetIDHash() == 0) continue;
        if (Widget* w = top->FindChild(id, Widget::FIND_RECURSIVE))
            view->RegisterWidget(w, c.id, true);
    }
    // Loading comes after the registration, so the first load reports already find the bar and the
    // text fields. Without a home address an empty one is loaded.
    view->LoadUrl(Url(quv::string(m_urlParam ? m_urlParam : "")));
    return 0;
}

namespace {

Widget* FactoryWebView(Widget* parent) {
    return new (std::nothrow) WebView(parent, nullptr);
}
WidgetParam* FactoryWebViewParam() {
    return new (std::nothrow) WebViewParam();
}
WidgetLayoutParam* FactoryWebViewLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryWebViewStyle() {
    return new (std::nothrow) WebViewStyleParam();
}
WidgetHandlerParam* FactoryWebViewHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

FactoryFuncTable g_factoryWebView = {WebView::TypeName(), FactoryWebView,
                                     FactoryWebViewParam, FactoryWebViewLayout,
                                     FactoryWebViewStyle, FactoryWebViewHandler};

}  // namespace quv::ui
