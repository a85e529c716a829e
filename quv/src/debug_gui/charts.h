// Value monitors: the last 180 samples of named values and their chart frame, drawn in a
// unit square placed by an offset and a scale.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "cg/debug_gui/charts_fp.h"
#include "cg/debug_gui/charts_vp.h"
#include "common/intrusive_list.h"
#include "common/shared_ptr.h"
#include "common/string_types.h"
#include "debug_gui/vertex_array_imm.h"
#include "graphics/arl/gxm/shader_object.h"
#include "math/vector.h"

namespace quv::graph {

class Charts {
public:
    enum DrawStyle { LINE = 0, HISTOGRAM = 1 };
    Charts();
    ~Charts();
    Charts(const Charts&) = delete;
    Charts& operator=(const Charts&) = delete;

    void clear();
    // A change of state discards every recorded value.
    void enable(bool _Value);
    bool enabled() const { return _enabled; }
    void position(math::v2 offset, math::v2 scale) {
        _offset = offset;
        _scale = scale;
    }
    math::v2 getOffset() const { return _offset; }
    math::v2 getScale() const { return _scale; }
    void setSkipEmpty(bool on) { _skip_empty = on; }
    void setMeasureWithMouse(bool on) { _measure_with_mouse = on; }
    void set(const quv::string& _Name, float _Value, math::v4 _Color, bool _Histo = false,
             float _HistoCenter = 0.0f);
    void draw(bool standalone_view);

    class MonitoredValue;
    using MonitoredValueList = quv::common::IntrusiveList<MonitoredValue>;
    MonitoredValueList& values() { return _values; }

private:
    MonitoredValue* get_value(const quv::string& _Name);

    bool _enabled = false;
    bool _skip_empty = false;
    MonitoredValueList _values;
    math::v2 _offset{0.0f, 0.0f};
    math::v2 _scale{1.5f, 0.75f};
    size_t _frame_count = 0;
    bool _measure_with_mouse = false;
};

class Charts::MonitoredValue : public quv::common::Node {
public:
    struct Record {
        Record() {}
        Record(float x, float y) : _x(x), _y(y) {}
        float _x;
        float _y;
    };
    using Vertex = Record;
    static constexpr size_t kRecords = 180;

    MonitoredValue(const quv::string& _Name, math::v4 _Color);
    void add(float _Value);
    void clear();
    // Values are recorded, not drawn.
    void draw(VertexArrayImm<Vertex>&) {}

    quv::string _name;
    math::v4 _color;
    std::vector<Record> _records;
    DrawStyle _draw_style = LINE;
    float _histo_center = 0.0f;
    size_t _frame_count = 0;
};

using MonitoredValue = Charts::MonitoredValue;

using ChartsShaderType =
    arl::TypedShaderPair<quv::quv_cg_debug_gui_charts_vp_with_userbase<arl::EmptyBaseClass>,
                         quv::quv_cg_debug_gui_charts_fp_with_userbase<arl::EmptyBaseClass>>;

// What every chart shares; set up by the first draw of an enabled chart (the GPU layer is up
// by then) and released by the overlay's shutdown.
struct ChartsGlobals {
    quv::common::SharedPtr<ChartsShaderType> m_shader_pair;
    std::unique_ptr<VertexArrayImm<MonitoredValue::Vertex>> m_direct_mode;
};
extern ChartsGlobals g_charts;

quv::common::SharedPtr<ChartsShaderType> GetChartsShader();
// Drops the shared program pair and vertex buffer; a later draw makes them again.
void ReleaseChartsGlobals();

}  // namespace quv::graph
