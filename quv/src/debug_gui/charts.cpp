// Value monitors: sample recording and the chart frame drawn through the charts program.
#include "debug_gui/charts.h"

#include <cstring>

#include "common/string_format.h"
#include "debug_gui/debug_font.h"
#include "debug_gui/debug_gui_session.h"
#include "debug_gui/debug_gui_widgets.h"
#include "debug_gui/gl_state.h"
#include "debug_gui/ortho_view.h"
#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph {

using math::v2;
using math::v4;

ChartsGlobals g_charts;

namespace {

constexpr size_t kDirectVertices = 1800;

VertexArrayImm<MonitoredValue::Vertex>& DirectMode() {
    if (!g_charts.m_direct_mode) {
        debug_gui::InstallShutdown();
        arl::ArlInstance& gl = arl::Gl();
        g_charts.m_direct_mode = std::make_unique<VertexArrayImm<MonitoredValue::Vertex>>();
        g_charts.m_direct_mode->init(
            gl.GetDefaultAllocator(), kDirectVertices,
            gl.Get(arl::VertexArraySpec::POSITION_2F, arl::SOURCE_INDEX_USHORT), "");
    }
    return *g_charts.m_direct_mode;
}

bool SameName(const quv::string& a, const quv::string& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    return a[0] == b[0] && std::strcmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

MonitoredValue::MonitoredValue(const quv::string& _Name, v4 _Color)
    : _name(_Name), _color(_Color), _records(kRecords) {
    clear();
}

void MonitoredValue::clear() {
    const size_t n = _records.size();
    for (size_t i = 0; i < n; ++i) _records[i] = Record(float(i) / float(n - 1), 0.0f);
}

void MonitoredValue::add(float _Value) {
    const size_t n = _records.size();
    for (size_t i = 0; i + 1 < n; ++i) _records[i]._y = _records[i + 1]._y;
    _records[n - 1]._y = _Value;
}

Charts::Charts() = default;

Charts::~Charts() {
    clear();
}

void Charts::clear() {
    _values.destroy();
}

void Charts::enable(bool _Value) {
    if (_Value != _enabled) clear();
    _enabled = _Value;
}

MonitoredValue* Charts::get_value(const quv::string& _Name) {
    for (MonitoredValue& v : _values)
        if (SameName(v._name, _Name)) return &v;
    return nullptr;
}

void Charts::set(const quv::string& _Name, float _Value, v4 _Color, bool _Histo,
                 float _HistoCenter) {
    if (!_enabled) return;
    MonitoredValue* val = get_value(_Name);
    if (!val) {
        val = new MonitoredValue(_Name, _Color);
        _values.push_back(val);
    }
    val->_draw_style = _Histo ? HISTOGRAM : LINE;
    val->_histo_center = _HistoCenter;
    val->_frame_count = _frame_count;
    val->add(_Value);
}

quv::common::SharedPtr<ChartsShaderType> GetChartsShader() {
    if (!g_charts.m_shader_pair) {
        auto pair = quv::common::SharedPtr<ChartsShaderType>(new ChartsShaderType);
        arl::ArlInstance& gl = arl::Gl();
        pair->PairInit(gl, DirectMode().getVertexArray().m_spec);
        g_charts.m_shader_pair = pair;
    }
    return g_charts.m_shader_pair;
}

void ReleaseChartsGlobals() {
    g_charts.m_direct_mode.reset();
    g_charts.m_shader_pair = quv::common::SharedPtr<ChartsShaderType>();
}

void Charts::draw(bool standalone_view) {
    if (!_enabled) return;
    if (_skip_empty && _values.empty()) return;
    arl::ArlInstance& gl = arl::Gl();
    debug_gui::SetOverlayDepthAndBlend(gl);

    OrthoView view;
    v2 mouse(0.0f, 0.0f);
    const bool measure = standalone_view && _measure_with_mouse;
    if (standalone_view) {
        const ViewportObj& vp = gl.get_viewport();
        view.setViewY(1.0f, v2(0.0f, 0.0f));
        view.setAspect(float(vp.m_w) / float(vp.m_h));
        view.push(true);
        if (measure) mouse = (view.getMousePos() - _offset) / _scale;
    }
    gl.ModelMatrix().Push();
    gl.ModelMatrix().Translate(math::v3(_offset.extract_x(), _offset.extract_y(), 0.0f));
    gl.ModelMatrix().Scale(math::v3(_scale.extract_x(), _scale.extract_y(), 1.0f));
    debug_gui::SetLineWidth(gl, 1.0f);
    gl.m_cached.m_current_color = WHITE;

    auto shader = GetChartsShader();
    auto& direct = DirectMode();
    shader->vert().params().MVP(gl.GetMVP());
    shader->vert().params().Color(WHITE);
    shader->vert().begin();
    shader->frag().begin();
    auto piece = [&](v4 color, size_t n, const MonitoredValue::Vertex* v) {
        gl.m_cached.m_current_color = color;
        shader->vert().params().Color(color);
        direct.draw(arl::LINES, n, v);
    };
    using R = MonitoredValue::Record;
    const R frame[8] = {R(0, 0), R(1, 0), R(1, 0), R(1, 1), R(1, 1), R(0, 1), R(0, 1), R(0, 0)};
    const R grid[4] = {R(1.0f / 3, 0), R(1.0f / 3, 1), R(2.0f / 3, 0), R(2.0f / 3, 1)};
    const R middle[2] = {R(0, 0.5f), R(1, 0.5f)};
    piece(v4(0.8f, 0.8f, 0.8f, 0.8f), 8, frame);
    piece(v4(0.2f, 0.2f, 0.2f, 0.2f), 4, grid);
    piece(v4(0.2f, 0.2f, 0.2f, 0.2f), 2, middle);
    if (measure) {
        const float mx = mouse.extract_x(), my = mouse.extract_y();
        const R across[2] = {R(0, my), R(1, my)};
        piece(v4(0.4f, 0.4f, 0.4f, 0.4f), 2, across);
        if (mx >= 0.0f && mx <= 1.0f) {
            const R up[2] = {R(mx, 0), R(mx, 1)};
            piece(v4(0.4f, 0.4f, 0.4f, 0.4f), 2, up);
        }
    }
    for (MonitoredValue& v : _values) v.draw(direct);
    shader->frag().end();
    shader->vert().end();
    gl.ModelMatrix().Pop();
    if (standalone_view) view.pop();
    if (measure) {
        const quv::string title = quv::common::FormatString("charts %p", static_cast<void*>(this));
        debug_gui::Begin(title.c_str(), BLACK);
        debug_gui::Printf("y=%f", double(mouse.extract_y()));
        debug_gui::Printf("y=%f (.5 centered)", double(mouse.extract_y() - 0.5f));
        debug_gui::Printf("x=%f frames", double((1.0f - mouse.extract_x()) * 60.0f / 0.33333334f));
        debug_gui::End(false);
    }
}

}  // namespace quv::graph
