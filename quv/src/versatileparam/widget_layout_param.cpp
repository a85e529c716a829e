// Layout sets: defaults, attaching to a widget, per-resolution values, applying, reading back
// and writing both shapes of the layout element.
#include "versatileparam/widget_layout_param.h"

#include "misc/timer/timer.h"
#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"

namespace quv::ui {
namespace {

// Moves a layout between a resource, the debug panel and a widget, as plain fields or as three
// parallel arrays with one entry per resolution. The working order is Attach, InitResolution,
// Create, Read, Set: Attach resets the set and frees its arrays, and Create binds the array
// addresses that exist at that moment. Read can drop arrays again, after which Set falls back to
// the plain field. This constant is the entry id that marks "no value for this resolution".
constexpr uint32_t kNoValue = 0xFFFFFFFFu;
const float kPi = __builtin_bit_cast(float, 0x40490FDBu);

// The widget's setters take four components; the fourth is always 0 here and Vec3 drops it on the
// way back.
math::v4 Vec4(const math::v3& v) {
    return math::v4(v.mVec[0], v.mVec[1], v.mVec[2], 0);
}
math::v3 Vec3(const math::v4& v) {
    return math::v3(v.mVec[0], v.mVec[1], v.mVec[2]);
}
void Set3(int32_t* out, uint32_t x, uint32_t y, uint32_t z) {
    out[0] = static_cast<int32_t>(x), out[1] = static_cast<int32_t>(y),
    out[2] = static_cast<int32_t>(z);
}

struct Axes {
    const char* names[3];
};

}  // namespace

const char WidgetLayoutParam::m_param_name[] = "layout_hint";
// These limits go only to the panel in Create. Values read from a resource or taken from the
// widget are not clamped to them.
const math::v3 WidgetLayoutParam::MIN_WIDGET_POS(-500, -500, -500);
const math::v3 WidgetLayoutParam::MAX_WIDGET_POS(500, 500, 500);
const math::v3 WidgetLayoutParam::MIN_WIDGET_SIZE(20, 20, 0);
const math::v3 WidgetLayoutParam::MAX_WIDGET_SIZE(1000, 1000, 1000);
const math::v3 WidgetLayoutParam::MIN_WIDGET_ROT(-kPi, -kPi, -kPi);
const math::v3 WidgetLayoutParam::MAX_WIDGET_ROT(kPi, kPi, kPi);

WidgetLayoutParam::WidgetLayoutParam()
    : m_widget(nullptr),
      m_timer(nullptr),
      m_pos_array(nullptr),
      m_size_array(nullptr),
      m_rot_array(nullptr),
      m_array_num(0) {
    // Init deletes the timer and frees the arrays, so those pointers must already be null here.
    Init();
}

WidgetLayoutParam::~WidgetLayoutParam() {
    FreeArrays();
    delete m_timer;
    // Only this set's own callback goes: the widget may carry those of other layout sets.
    Detach();
}

// Resets values, timer and arrays but leaves m_widget alone; Attach and delete_cb set that
// themselves.
int32_t WidgetLayoutParam::Init() {
    m_pos = math::v3(0, 0, 0);
    m_size = math::v3(100, 100, 0);
    m_rot = math::v3(0, 0, 0);
    m_alpha = 1.0f;
    // Anchor starts at 4, the top of its 0 to 4 range in Create, while the other three codes start
    // at 0.
    for (int k = 0; k < 3; ++k) m_align[k] = m_adjust[k] = m_origin[k] = 0, m_anchor[k] = 4;
    delete m_timer;
    m_timer = nullptr;
    FreeArrays();
    m_array_num = 0;
    m_reso_id = m_reso_type = -1;
    return 0;
}

// Call this before Create, which binds these blocks by address. A count of 0 or less leaves the
// set with its plain fields only.
int32_t WidgetLayoutParam::InitResolution(int32_t num) {
    FreeArrays();
    m_array_num = 0;
    if (num <= 0) return 0;
    // The trailing () value-initializes the entries, so their ids are not left indeterminate; Read
    // takes an id of 0 as an entry that received no value.
    m_pos_array = new ResolutionData[num]();
    m_size_array = new ResolutionData[num]();
    m_rot_array = new ResolutionData[num]();
    m_array_num = num;
    m_reso_id = m_reso_type = -1;
    return 0;
}

// Takes the pointer by reference so that the member itself becomes null. Bound entries are blanked
// rather than removed, and they are found by comparing with the array's first element, the address
// Create handed out.
void WidgetLayoutParam::DropArray(ResolutionData*& array) {
    if (array == nullptr) return;
    if (m_serial != nullptr)
        for (ResourceParam::SemanticParam& field : m_serial->m_param_list)
            if (field.param_addr == array) field.param_addr = nullptr;
    if (m_visual != nullptr)
        for (VisualParam::ParamBase* entry : m_visual->m_param_list)
            if (auto* reso = dynamic_cast<VisualParam::ResolutionDataParam*>(entry);
                reso != nullptr && reso->m_reso_data_top == array)
                reso->m_reso_data_top = nullptr;
    delete[] array;
    array = nullptr;
}

void WidgetLayoutParam::FreeArrays() {
    DropArray(m_pos_array);
    DropArray(m_size_array);
    DropArray(m_rot_array);
}

// Keeps a private copy, so the caller's timer stays the caller's. Null removes the timer.
int32_t WidgetLayoutParam::SetTimer(Timer* timer) {
    delete m_timer;
    m_timer = timer != nullptr ? new Timer(*timer) : nullptr;
    return 0;
}

Timer* WidgetLayoutParam::TimerCopy() const {
    return m_timer != nullptr ? new Timer(*m_timer) : nullptr;
}

// Leaves the set with the widget's values, no timer and no arrays, so SetTimer and InitResolution
// belong after this call. A null widget leaves the defaults and returns -1.
int32_t WidgetLayoutParam::Attach(Widget* widget) {
    // A set moved to another widget leaves no callback behind on the first.
    Detach();
    Init();
    m_widget = widget;
    if (widget != nullptr) widget->AddDeleteCallback(&WidgetLayoutParam::delete_cb, this);
    // The widget layout only: a class's layout set keeps its own values for the keys a
    // resource leaves out (a toolbar's puts the navigation buttons at the bottom).
    return WidgetLayoutParam::Get();
}

void WidgetLayoutParam::Detach() {
    // Without this removal the widget would later call delete_cb with a set that has moved on or
    // been destroyed.
    if (m_widget != nullptr) m_widget->RemoveDeleteCallback(&WidgetLayoutParam::delete_cb, this);
    m_widget = nullptr;
}

void WidgetLayoutParam::delete_cb(Widget*, void* data) {
    auto* set = static_cast<WidgetLayoutParam*>(data);
    set->Init();
    // Must precede Get, which then returns -1 at once instead of reading from the widget being
    // deleted.
    set->m_widget = nullptr;
    set->Get();
}

// The base call comes first because everything below adds to m_serial and m_visual; either may be
// null, so each is tested separately.
int32_t WidgetLayoutParam::Create(int mode) {
    VersatileParam::Create(mode);
    struct Plain {
        const char* name;
        math::v3* field;
        ResolutionData* array;
        const math::v3 *min, *max;
    } const plain[] = {
        {"pos", &m_pos, m_pos_array, &MIN_WIDGET_POS, &MAX_WIDGET_POS},
        {"size", &m_size, m_size_array, &MIN_WIDGET_SIZE, &MAX_WIDGET_SIZE},
        {"rot", &m_rot, m_rot_array, &MIN_WIDGET_ROT, &MAX_WIDGET_ROT},
    };
    // With the SERIALIZER bit and, say, 2 resolutions, "pos" is bound twice, once as a plain
    // vector and once as an array. Without that bit, a set with arrays binds only the arrays.
    if ((mode & SERIALIZER) || m_array_num == 0) {
        for (const Plain& p : plain) {
            if (m_visual != nullptr) m_visual->AddParam(p.name, p.field, *p.min, *p.max, 0);
            if (m_serial != nullptr)
                m_serial->AddParam(p.name, p.field, ResourceParam::SEMANTIC_VEC3);
        }
    }
    if (m_array_num > 0) {
        for (const Plain& p : plain) {
            // The addresses of m_reso_id and m_reso_type are passed, not their values, so the
            // panel entry follows the current resolution whenever Get updates them.
            if (m_visual != nullptr && p.array != nullptr)
                m_visual->AddParam(p.name, p.array, m_array_num, &m_reso_id, &m_reso_type, *p.min,
                                   *p.max);
            if (m_serial != nullptr)
                m_serial->AddParam(p.name, p.array, ResourceParam::SEMANTIC_RESOARRAY,
                                   static_cast<uint32_t>(m_array_num));
        }
    }
    if (m_visual != nullptr) m_visual->AddParam("alpha", &m_alpha, 0.0f, 1.0f, 0);
    if (m_serial != nullptr) m_serial->AddParam("alpha", &m_alpha, ResourceParam::SEMANTIC_FLOAT);
    struct Codes {
        const char* name;
        int32_t* field;
        int32_t max;
        Axes axes;
    } const codes[] = {
        {"align", m_align, 3, {{"align x", "align y", "align z"}}},
        {"adjust", m_adjust, 3, {{"adjust x", "adjust y", "adjust z"}}},
        {"origin", m_origin, 3, {{"origin x", "origin y", "origin z"}}},
        {"anchor", m_anchor, 4, {{"anchor x", "anchor y", "anchor z"}}},
    };
    // The panel gets one slider per axis, the serializer one attribute for all three: "anchor" is
    // a single triple there, but "anchor x" edits m_anchor[0] alone.
    for (const Codes& c : codes) {
        if (m_visual != nullptr)
            for (int k = 0; k < 3; ++k)
                m_visual->AddParam(c.axes.names[k], &c.field[k], 0, c.max, 0);
        if (m_serial != nullptr) m_serial->AddParam(c.name, c.field, ResourceParam::SEMANTIC_INT3);
    }
    return 0;
}

// Each of position, size and rotation chooses its source separately. If Read kept the position
// array but dropped the other two, position comes from the array while size and rotation come from
// m_size and m_rot.
int32_t WidgetLayoutParam::Set() {
    if (m_widget == nullptr) return -1;
    const uint32_t num = static_cast<uint32_t>(m_array_num);
    if (m_array_num > 0 && m_pos_array != nullptr)
        m_widget->SetPos(m_pos_array, num, TimerCopy(), Widget::ANIM_MOVE, 0, 0.0f, nullptr,
                         nullptr);
    else
        m_widget->SetPos(Vec4(m_pos), TimerCopy(), Widget::ANIM_MOVE, 0, 0.0f, nullptr, nullptr);
    if (m_array_num > 0 && m_size_array != nullptr)
        m_widget->SetSize(m_size_array, num, TimerCopy(), Widget::ANIM_SIZE, 0, 0.0f, nullptr,
                          nullptr);
    else
        m_widget->SetSize(Vec4(m_size), TimerCopy(), Widget::ANIM_SIZE, 0, 0.0f, nullptr, nullptr);
    if (m_array_num > 0 && m_rot_array != nullptr)
        m_widget->SetRot(m_rot_array, num, 0, TimerCopy(), Widget::ANIM_ROT, 0, 0.0f, nullptr,
                         nullptr);
    else
        m_widget->SetRot(Vec4(m_rot), 0, TimerCopy(), Widget::ANIM_ROT, 0, 0.0f, nullptr, nullptr);
    m_widget->SetMetaAlpha(m_alpha, TimerCopy(), Widget::ANIM_META_ALPHA, 0, 0.0f, nullptr,
                           nullptr);
    m_widget->SetAlign(m_align[0], m_align[1], m_align[2], nullptr);
    m_widget->SetAdjust(m_adjust[0], m_adjust[1], m_adjust[2]);
    m_widget->SetOrigin(m_origin[0], m_origin[1], m_origin[2], nullptr);
    m_widget->SetAnchor(m_anchor[0], m_anchor[1], m_anchor[2], nullptr);
    return 0;
}

// Fills the plain fields in both modes; arrays and the current resolution are refreshed only when
// InitResolution made room for them.
int32_t WidgetLayoutParam::Get() {
    if (m_widget == nullptr) return -1;
    const math::v4 zero(0, 0, 0, 0);
    m_pos = Vec3(m_widget->GetPos(0, nullptr, zero));
    m_size = Vec3(m_widget->GetSize(0));
    m_rot = Vec3(m_widget->GetRot(0, nullptr, zero, 0));
    m_alpha = m_widget->m_meta_alpha;
    Set3(m_align, m_widget->m_align_x, m_widget->m_align_y, m_widget->m_align_z);
    Set3(m_adjust, m_widget->m_adjust_x, m_widget->m_adjust_y, m_widget->m_adjust_z);
    uint32_t x, y, z;
    m_widget->GetOrigin(x, y, z);
    Set3(m_origin, x, y, z);
    m_widget->GetAnchor(x, y, z);
    Set3(m_anchor, x, y, z);
    if (m_array_num <= 0) return 0;

    struct Copy {
        const ResolutionData* from;
        int32_t count;
        ResolutionData* to;
    } const copies[] = {
        {m_widget->m_pos_array, m_widget->m_pos_array_num, m_pos_array},
        {m_widget->m_size_array, m_widget->m_size_array_num, m_size_array},
        {m_widget->m_rot_array, m_widget->m_rot_array_num, m_rot_array},
    };
    // An array is copied only if it fits. With m_array_num 2, a widget array of 3 is skipped
    // whole; with m_array_num 4, an array of 2 overwrites entries 0 and 1 and leaves the rest as
    // they were.
    for (const Copy& c : copies)
        if (c.from != nullptr && c.to != nullptr && c.count <= m_array_num)
            for (int32_t i = 0; i < c.count; ++i) c.to[i] = c.from[i];
    m_reso_id = m_widget->m_resolution_id;
    if (const Environment* env = m_widget->GetEnvironment(); env != nullptr) {
        const ResolutionInfo* info = env->GetResolutionInfo(static_cast<uint32_t>(m_reso_id));
        // A resolution the environment does not know gives type -1.
        m_reso_type = info != nullptr ? static_cast<int32_t>(info->m_type) : -1;
    }
    return 0;
}

int32_t WidgetLayoutParam::Read(const cxml::Element* element) {
    if (m_serial != nullptr && element != nullptr)
        m_serial->Read(*element, m_plugin != nullptr ? m_plugin->rscobj : nullptr,
                       ResourceParam::READTYPE_FROM_PARAMLIST);
    // The remaining work concerns array entries and needs the widget's environment to look
    // resolutions up; without one the ids stay as they were read.
    if (m_array_num <= 0 || m_widget == nullptr) return 0;
    const Environment* env = m_widget->GetEnvironment();
    if (env == nullptr) return 0;

    ResolutionData** arrays[] = {&m_pos_array, &m_size_array, &m_rot_array};
    // Counts the entries without a value, separately for position, size and rotation.
    int32_t empty[3] = {0, 0, 0};
    for (int32_t i = 0; i < m_array_num; ++i) {
        for (int a = 0; a < 3; ++a) {
            ResolutionData* array = *arrays[a];
            if (array == nullptr) continue;
            // Turns an entry nothing was read into into the one marker that the checks here and in
            // Write look for.
            if (array[i].m_id == 0) array[i] = ResolutionData{kNoValue, {0, 0, 0}};
            if (array[i].m_id == kNoValue) ++empty[a];
        }
        if (m_pos_array == nullptr || m_pos_array[i].m_id == kNoValue) continue;
        // The three arrays are parallel, so the position's hash is resolved once and the result is
        // written to the size and rotation entries at the same index.
        const int32_t resolved = env->GetResolutionIdType_FromIDParam(IDParam(m_pos_array[i].m_id));
        // An unknown resolution keeps its hash as id.
        if (resolved == -1) continue;
        // Entries marked as empty keep their marker; otherwise they would pass for real values at
        // this resolution.
        for (ResolutionData** array : arrays)
            if (*array != nullptr && (*array)[i].m_id != kNoValue)
                (*array)[i].m_id = static_cast<uint32_t>(resolved);
    }
    // Only a completely empty array goes. With 3 entries of which one has a size, empty[1] is 2
    // and the array stays; with no rotation at all, empty[2] is 3 and it is dropped. m_array_num
    // is unchanged, so Write still uses the nested form.
    for (int a = 0; a < 3; ++a)
        if (empty[a] == m_array_num) DropArray(*arrays[a]);
    return 0;
}

int32_t WidgetLayoutParam::Write(FilePtr file, uint32_t, uint32_t indent) {
    if (m_serial == nullptr) return -1;
    if (m_array_num == 0)
        return m_serial->Write(file, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, indent);

    // A separate list is needed for the opening tag: m_serial also holds the position, size and
    // rotation bindings, which belong on the children here. Only the fields shared by all
    // resolutions are added.
    ResourceParam head;
    head.SetTagName(GetParamName());
    head.SetIDName(m_id.m_id.c_str());
    head.AddParam("alpha", &m_alpha, ResourceParam::SEMANTIC_FLOAT);
    head.AddParam("align", m_align, ResourceParam::SEMANTIC_INT3);
    head.AddParam("adjust", m_adjust, ResourceParam::SEMANTIC_INT3);
    head.AddParam("origin", m_origin, ResourceParam::SEMANTIC_INT3);
    head.AddParam("anchor", m_anchor, ResourceParam::SEMANTIC_INT3);
    // Leaves the element open for the children; the last Write of this method closes it at the
    // same indent.
    head.Write(file, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_BEGIN, indent);

    const Environment* env = m_widget != nullptr ? m_widget->GetEnvironment() : nullptr;
    // Without an environment or a position array no children are written, but the element is still
    // opened and closed.
    for (int32_t i = 0; env != nullptr && m_pos_array != nullptr && i < m_array_num; ++i) {
        if (m_pos_array[i].m_id == kNoValue) continue;
        // Reverses the lookup made in Read, turning the stored id or type back into the identifier
        // the resource uses.
        const IDParam name = env->GetResolutionIDParam_FromIdType(m_pos_array[i].m_id);
        ResourceParam child;
        child.SetTagName("resolution");
        child.SetIDName(name.m_id.c_str());
        // A dropped size or rotation array leaves its attribute out.
        child.AddParam("pos", &m_pos_array[i], ResourceParam::SEMANTIC_RESOARRAY);
        child.AddParam("size", m_size_array ? &m_size_array[i] : nullptr,
                       ResourceParam::SEMANTIC_RESOARRAY);
        child.AddParam("rot", m_rot_array ? &m_rot_array[i] : nullptr,
                       ResourceParam::SEMANTIC_RESOARRAY);
        child.Write(file, ResourceParam::WRITETYPE_TAG_HAVE_NO_CHILD, indent + 1);
    }
    return m_serial->Write(file, ResourceParam::WRITETYPE_TAG_HAVE_CHILD_END, indent);
}

}  // namespace quv::ui
