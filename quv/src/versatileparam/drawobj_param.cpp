// Draw-object sets: defaults, the style word, the material's coefficient columns and the
// governed objects with their deletion callbacks.
#include "versatileparam/drawobj_param.h"

#include "graphics/drawobj/drawobj.h"
#include "toplevel/plugin.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"

namespace quv::graph {
namespace {

// Reinterprets the 32 bits without converting the number, which fixes the constants to the last
// bit. For instance, 0x3F800000 gives 1.0f.
float Bits(uint32_t bits) {
    return __builtin_bit_cast(float, bits);
}
const float kSpecularCoeff = Bits(0x3F174B62u);
const float kFresnelControl = Bits(0x3E909763u);
const float kFresnelControlMax = Bits(0x3F7FBE77u);

// The second column holds the Lambert and specular coefficients and the specular power, the
// third the Fresnel front, control and coefficient; each column keeps its fourth value.
void SetColumn(math::matrix& m, int column, float x, float y, float z) {
    // Reads the whole column, changes three values and writes it back, which is how the fourth
    // survives. Column 1 is y; any other number selects z.
    math::v4 v = column == 1 ? m.y() : m.z();
    v.mVec[0] = x, v.mVec[1] = y, v.mVec[2] = z;
    if (column == 1)
        m.set_y(v);
    else
        m.set_z(v);
}

}  // namespace

const char DrawObjParam::m_param_name[] = "drawobj";

// The fields have their defaults from here on, even before Create is called.
DrawObjParam::DrawObjParam() : m_name(nullptr), m_drawobj_id(0) {
    Init();
}

DrawObjParam::~DrawObjParam() {
    // The set does not own the objects. It only withdraws its callbacks, since an object may
    // outlive it and would otherwise call into freed memory.
    for (DrawObj* object : m_list) object->DelDeleteCB(&DrawObjParam::delete_cb, this);
}

// Resets the fields only. The material and the governed objects keep their values until these are
// applied.
int32_t DrawObjParam::Init() {
    m_color = math::v4(1, 1, 1, 1);
    m_blend = 1;
    m_depth = 4;
    m_lighting = 0;
    m_face_cull = 0;
    m_scissor = 0;
    m_lambert_coeff = 0.4f;
    m_specular_coeff = kSpecularCoeff;
    m_specular_power = 100.0f;
    m_fresnel_front = 0.0f;
    m_fresnel_control = kFresnelControl;
    m_fresnel_coeff = 1.0f;
    return 0;
}

// Registers the fields by address with the visual and the serial list, each only if present, so
// reading an element fills the members directly. The material is made here too; before Create
// there is none, and the coefficient methods do nothing.
int32_t DrawObjParam::Create(int mode) {
    VersatileParam::Create(mode);
    struct Mode {
        const char* name;
        int32_t* field;
        // The maximum comes before the minimum in this table, while AddParam takes the minimum
        // first. {"depth", &m_depth, 8, 1} means 1 to 8. Only the visual list gets the ranges; the
        // serial list takes no limits.
        int32_t max, min;
    } const modes[] = {
        {"blend", &m_blend, 2, 0},       {"depth", &m_depth, 8, 1},
        {"lighting", &m_lighting, 1, 0}, {"face_cull", &m_face_cull, 2, 0},
        {"scissor", &m_scissor, 1, 0},
    };
    struct Coefficient {
        const char* name;
        float* field;
        float max;
    } const coefficients[] = {
        {"lambert_coeff", &m_lambert_coeff, 1.0f},
        {"specular_coeff", &m_specular_coeff, 1.0f},
        {"specular_power", &m_specular_power, 100.0f},
        {"fresnel_front", &m_fresnel_front, 1.0f},
        {"fresnel_control", &m_fresnel_control, kFresnelControlMax},
        {"fresnel_coeff", &m_fresnel_coeff, 4.0f},
    };
    if (m_visual != nullptr)
        m_visual->AddParam("color", &m_color, math::v4(0, 0, 0, 0), math::v4(1, 1, 1, 1), 0);
    if (m_serial != nullptr) m_serial->AddParam("color", &m_color, ResourceParam::SEMANTIC_VEC4);
    for (const Mode& m : modes) {
        if (m_visual != nullptr) m_visual->AddParam(m.name, m.field, m.min, m.max, 0);
        if (m_serial != nullptr) m_serial->AddParam(m.name, m.field, ResourceParam::SEMANTIC_INT);
    }
    for (const Coefficient& c : coefficients) {
        if (m_visual != nullptr) m_visual->AddParam(c.name, c.field, 0.0f, c.max, 0);
        if (m_serial != nullptr) m_serial->AddParam(c.name, c.field, ResourceParam::SEMANTIC_FLOAT);
    }
    // Each Create makes a new material, which objects receive with the next SetEach.
    m_material = MaterialPtr(new Material());
    m_material->m_material.set_x(math::v4(1, 1, 1, 1));
    // The columns start with the same values as Init, not with the members' current ones. Read and
    // Set copy the members in afterwards.
    SetColumn(m_material->m_material, 1, 0.4f, kSpecularCoeff, 100.0f);
    SetColumn(m_material->m_material, 2, 0.0f, kFresnelControl, 1.0f);
    m_material->m_material.set_w(math::v4(0, 0, 0, 0));
    return 0;
}

// The coefficients are copied to the material even when there was nothing to read, so it matches
// the members after each Read.
int32_t DrawObjParam::Read(const cxml::Element* element) {
    if (m_serial != nullptr && element != nullptr)
        m_serial->Read(*element, m_plugin != nullptr ? m_plugin->rscobj : nullptr,
                       ResourceParam::READTYPE_FROM_PARAMLIST);
    CoefficientsToMaterial();
    return 0;
}

void DrawObjParam::CoefficientsToMaterial() {
    if (!m_material) return;
    SetColumn(m_material->m_material, 1, m_lambert_coeff, m_specular_coeff, m_specular_power);
    SetColumn(m_material->m_material, 2, m_fresnel_front, m_fresnel_control, m_fresnel_coeff);
}

// The reverse of CoefficientsToMaterial, with the same places: values 0 to 2 of the second and
// third column. The two must change together. Without a material the members stay as they are.
void DrawObjParam::CoefficientsFromMaterial() {
    if (!m_material) return;
    const math::v4 second = m_material->m_material.y();
    const math::v4 third = m_material->m_material.z();
    m_lambert_coeff = second.mVec[0], m_specular_coeff = second.mVec[1];
    m_specular_power = second.mVec[2];
    m_fresnel_front = third.mVec[0], m_fresnel_control = third.mVec[1];
    m_fresnel_coeff = third.mVec[2];
}

// With no objects it returns -1 before the coefficients reach the material.
int32_t DrawObjParam::Set() {
    if (m_list.empty()) return -1;
    for (DrawObj* object : m_list) SetEach(object);
    CoefficientsToMaterial();
    return 0;
}

// Only the first object is read and stands for the whole set. The coefficients come from the set's
// own material, not from that object.
int32_t DrawObjParam::Get() {
    if (m_list.empty()) return -1;
    m_color = m_list.front()->GetColor();
    GetEach(m_list.front());
    CoefficientsFromMaterial();
    return 0;
}

int32_t DrawObjParam::SetEach(DrawObj* object) {
    if (object == nullptr) return -1;
    if (m_material) object->SetMaterial(m_material);
    object->SetColor(m_color);
    // Starts from zero, so no field of the style is left undefined.
    DrawStyle style{};
    // The masks cut values off rather than clamp them: a blend of 18 becomes 2, and -1 becomes 15.
    // Values within the ranges given in Create pass unchanged.
    style.blend = static_cast<uint32_t>(m_blend) & 15u;
    style.depth = static_cast<uint32_t>(m_depth) & 15u;
    style.lighting = static_cast<uint32_t>(m_lighting) & 15u;
    style.face_cull = static_cast<uint32_t>(m_face_cull) & 3u;
    style.scissor = static_cast<uint32_t>(m_scissor) & 1u;
    style.reserved1 = 0;
    object->SetDrawStyle(style);
    return 0;
}

// Overwrites the set's colour and mode fields with those of this object; the coefficients are not
// touched.
int32_t DrawObjParam::GetEach(DrawObj* object) {
    if (object == nullptr) return -1;
    m_color = object->GetColor();
    const DrawStyle& style = object->GetDrawStyle();
    m_blend = static_cast<int32_t>(style.blend);
    m_depth = static_cast<int32_t>(style.depth);
    m_lighting = static_cast<int32_t>(style.lighting);
    m_face_cull = static_cast<int32_t>(style.face_cull);
    m_scissor = static_cast<int32_t>(style.scissor);
    return 0;
}

int32_t DrawObjParam::AddDrawObj(DrawObj* object) {
    if (object == nullptr) return -1;
    // The callback is registered only when the list reports the object as added, so an entry never
    // has two. A refused object still returns 0.
    if (!m_list.push_back(object)) return 0;
    object->AddDeleteCB(&DrawObjParam::delete_cb, this);
    return 0;
}

// An object that is not in the set gives -1, and its callbacks are left alone.
int32_t DrawObjParam::DelDrawObj(DrawObj* object) {
    if (object == nullptr) return -1;
    if (!m_list.erase(object)) return -1;
    // Left in place, the callback would call into this set after it is gone.
    object->DelDeleteCB(&DrawObjParam::delete_cb, this);
    return 0;
}

// Called by an object being deleted, with the set passed as data at registration. It drops the
// pointer, so Set, Get and the destructor never reach a deleted object.
void DrawObjParam::delete_cb(DrawObj* object, void* data) {
    static_cast<DrawObjParam*>(data)->m_list.erase(object);
}

}  // namespace quv::graph
