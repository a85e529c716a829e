// Writing a resource parameter list as resource text: tag lines, one attribute a line, and the
// fixed lines of a resource document.
#include <cstdarg>

#include "math/vector.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/idparam.h"
#include "versatileparam/resolution_data.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace quv {
namespace {

// Lines are formatted into a buffer of this size; a longer line is measured and formatted
// again into a block of its own, so that it is written whole.
constexpr size_t kLineBufferSize = 256;

// Writes all of `text`; 0, or the file's error, or -1 for a short write (which a count of 0
// bytes would otherwise pass as success).
int32_t WriteAll(const FilePtr& file, const char* text, size_t length, const char* where) {
    const int32_t written = file->Write(text, length);
    if (written >= 0 && static_cast<size_t>(written) == length) return 0;
    kiv_quv_printf("xmlfp->Write() failed 0x%x in %s\n", static_cast<unsigned>(written), where);
    return written < 0 ? written : -1;
}

int32_t WriteIndent(const FilePtr& file, unsigned spaces, const char* where) {
    for (unsigned i = 0; i < spaces; ++i)
        if (int32_t err = WriteAll(file, " ", 1, where); err != 0) return err;
    return 0;
}

// Indents by `spaces`, then writes the formatted line.
__attribute__((format(printf, 4, 5))) int32_t WriteLine(const FilePtr& file, unsigned spaces,
                                                        const char* where, const char* format,
                                                        ...) {
    char buffer[kLineBufferSize];
    va_list args;
    va_start(args, format);
    const int length = kiv_quv_vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0) return -1;
    quv::string longer;
    const char* text = buffer;
    if (static_cast<size_t>(length) >= sizeof(buffer)) {
        longer.resize(static_cast<size_t>(length) + 1);
        va_start(args, format);
        kiv_quv_vsnprintf(&longer[0], longer.size(), format, args);
        va_end(args);
        text = longer.c_str();
    }
    if (int32_t err = WriteIndent(file, spaces, where); err != 0) return err;
    return WriteAll(file, text, static_cast<size_t>(length), where);
}

// Attribute values are XML text: the compiler turns these entities back.
quv::string Escape(const char* text) {
    quv::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += *c;
        }
    }
    return out;
}

unsigned OuterIndent(unsigned level) {
    return 4 * level;
}
unsigned InnerIndent(unsigned level) {
    return level == 0 ? 0 : 4 * level + 4;
}

bool IsBlank(const char* text) {
    return text == nullptr || *text == '\0';
}

const char* const kStaticLines[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n",
    "</body>\n",
    "<pagetable>\n",
    "</pagetable>\n",
    "<styletable>\n",
    "</styletable>\n",
    "<texturetable>\n",
    "</texturetable>\n",
    "<templatetable>\n",
    "</templatetable>\n",
};

}  // namespace

int32_t ResourceParam::Write(FilePtr file, WriteType type, unsigned indent) {
    const char* where = "Write";
    if (type != WRITETYPE_TAG_HAVE_NO_CHILD && type != WRITETYPE_TAG_HAVE_CHILD_BEGIN &&
        type != WRITETYPE_TAG_HAVE_CHILD_END)
        return -1;
    if (IsBlank(m_tagname)) {
        kiv_quv_printf("warning: xml tagname is blank in %s\n", where);
        return -1;
    }
    if (type == WRITETYPE_TAG_HAVE_CHILD_END)
        return WriteLine(file, OuterIndent(indent), where, "</%s>\n", m_tagname);

    if (int32_t err = WriteLine(file, OuterIndent(indent), where, "<%s\n", m_tagname); err != 0)
        return err;
    if (!IsBlank(m_idname)) {
        if (int32_t err = WriteLine(file, InnerIndent(indent), where, "id=\"%s\"\n",
                                    Escape(m_idname).c_str());
            err != 0)
            return err;
    }
    for (const SemanticParam& field : m_param_list) {
        if (int32_t err = WriteParam(file, field, indent); err != 0) {
            kiv_quv_printf("xmlfp->WriteParam() failed 0x%x in %s\n", static_cast<unsigned>(err),
                           where);
            return err;
        }
    }
    if (type == WRITETYPE_TAG_HAVE_CHILD_BEGIN)
        return WriteLine(file, InnerIndent(indent), where, ">\n");
    return WriteLine(file, OuterIndent(indent), where, "/>\n");
}

int32_t ResourceParam::WriteParam(const FilePtr& file, const SemanticParam& field,
                                  unsigned indent) {
    const char* where = "WriteParam";
    const char* name = field.param_name;
    const void* addr = field.param_addr;
    const unsigned spaces = InnerIndent(indent);
    // Identifier-valued fields write their text, and only when there is an identifier.
    auto identifier_line = [&](const IDParam& id) {
        if (id.m_idhash == 0) return 0;
        return WriteLine(file, spaces, where, "%s=\"%s\"\n", name, Escape(id.m_id.c_str()).c_str());
    };
    switch (field.param_type) {
        case SEMANTIC_INT:
            return WriteLine(file, spaces, where, "%s=\"%d\"\n", name,
                             *static_cast<const int32_t*>(addr));
        case SEMANTIC_INT2: {
            const auto* v = static_cast<const int32_t*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%d, %d\"\n", name, v[0], v[1]);
        }
        case SEMANTIC_INT3: {
            const auto* v = static_cast<const int32_t*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%d, %d, %d\"\n", name, v[0], v[1], v[2]);
        }
        case SEMANTIC_INT4: {
            const auto* v = static_cast<const int32_t*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%d, %d, %d, %d\"\n", name, v[0], v[1], v[2],
                             v[3]);
        }
        case SEMANTIC_FLOAT:
            return WriteLine(file, spaces, where, "%s=\"%.3f\"\n", name,
                             static_cast<double>(*static_cast<const float*>(addr)));
        case SEMANTIC_VEC2: {
            const auto& v = *static_cast<const math::v2*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%.3f, %.3f\"\n", name,
                             static_cast<double>(v.mVec[0]), static_cast<double>(v.mVec[1]));
        }
        case SEMANTIC_VEC3: {
            const auto& v = *static_cast<const math::v3*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%.3f, %.3f, %.3f\"\n", name,
                             static_cast<double>(v.mVec[0]), static_cast<double>(v.mVec[1]),
                             static_cast<double>(v.mVec[2]));
        }
        case SEMANTIC_VEC4: {
            const auto& v = *static_cast<const math::v4*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%.3f, %.3f, %.3f, %.3f\"\n", name,
                             static_cast<double>(v.mVec[0]), static_cast<double>(v.mVec[1]),
                             static_cast<double>(v.mVec[2]), static_cast<double>(v.mVec[3]));
        }
        case SEMANTIC_BOOL:
            return WriteLine(file, spaces, where, "%s=\"%d\"\n", name,
                             *static_cast<const bool*>(addr) ? 1 : 0);
        case SEMANTIC_STRING: {
            const char* text = *static_cast<const char* const*>(addr);
            if (text == nullptr) return 0;
            return WriteLine(file, spaces, where, "%s=\"%s\"\n", name, Escape(text).c_str());
        }
        case SEMANTIC_HASH:
        case SEMANTIC_IDHASHREF:
        case SEMANTIC_WIDGETREF:
        case SEMANTIC_STYLEREF:
        case SEMANTIC_LABELREF:
        case SEMANTIC_TEXTUREREF:
            return identifier_line(*static_cast<const IDParam*>(addr));
        case SEMANTIC_IDREF: {
            const auto& id = *static_cast<const IDParam*>(addr);
            if (id.m_id.empty()) return 0;
            return WriteLine(file, spaces, where, "%s=\"%s\"\n", name,
                             Escape(id.m_id.c_str()).c_str());
        }
        case SEMANTIC_STRINGREF: {
            const auto& nested = *static_cast<const VersatileParam*>(addr);
            return WriteLine(file, spaces, where, "%s=\"%s\"\n", name,
                             Escape(nested.m_id.m_id.c_str()).c_str());
        }
        case SEMANTIC_HASHREF:
            return identifier_line(static_cast<const VersatileParam*>(addr)->m_id);
        case SEMANTIC_RESOARRAY: {
            const auto* entry = static_cast<const ui::ResolutionData*>(addr);
            if (entry == nullptr) return 0;
            return WriteLine(file, spaces, where, "%s=\"%.3f, %.3f, %.3f\"\n", name,
                             static_cast<double>(entry->m_data[0]),
                             static_cast<double>(entry->m_data[1]),
                             static_cast<double>(entry->m_data[2]));
        }
    }
    kiv_quv_printf("param_type is invalid in %s\n", where);
    return -1;
}

int32_t ResourceParam::Write(FilePtr file, StaticWriteType type, unsigned indent) {
    const char* where = "Write";
    if (int32_t err = WriteIndent(file, OuterIndent(indent), where); err != 0) return err;
    if (type < STATICWRITETYPE_TAG_HEADER || type > STATICWRITETYPE_TAG_TEMPLATETABLE_END)
        return -1;
    const char* text = kStaticLines[type];
    if (int32_t err = WriteAll(file, text, __builtin_strlen(text), where); err != 0) return err;
    if (type == STATICWRITETYPE_TAG_HEADER) return WriteAll(file, "<body>\n", 7, where);
    return 0;
}

}  // namespace quv
