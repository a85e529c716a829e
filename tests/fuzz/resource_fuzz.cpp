// Fuzz target of the CXML reader and the resource object: any bytes opened as a document or
// as a resource must give result codes, never a crash, an out-of-bounds read or a hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_element.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"

namespace {

using namespace quv::cxml;

// Touch stores its sums here; a volatile write has to be kept, so the reads that feed it cannot be
// optimised away.
volatile uint32_t g_sink;

// Getters only hand back a pointer and a length. Reading each byte they promise turns a wrong
// length into a bad read at this point, instead of one that passes unnoticed.
void Touch(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += b[i];
    g_sink = sum;
}

// The locals start without values, so each is used only after its getter returned 0.
void ReadAttribute(const Attribute& a) {
    int32_t i;
    float f;
    const char* s;
    const char16_t* w;
    uint32_t n, h;
    const int32_t* ia;
    const float* fa;
    File file;
    Element entity;
    if (const char* name = a.GetName()) Touch(name, std::strlen(name));
    switch (a.GetType()) {
        case AttributeType_Int:
            a.GetInt(&i);
            break;
        case AttributeType_Float:
            a.GetFloat(&f);
            break;
        case AttributeType_String:
            // The extra byte takes in the terminator too: a text with n of 2 reads 3 bytes.
            if (a.GetString(&s, &n) == 0) Touch(s, n + 1);
            break;
        case AttributeType_WString:
            if (a.GetWString(&w, &n) == 0) Touch(w, 2 * n + 2);
            break;
        case AttributeType_Hash:
            a.GetHash(&h);
            break;
        case AttributeType_IntArray:
            // Widened before multiplying: with a 64-bit size_t a count of 0x40000000 asks for 4
            // GiB, where 32-bit arithmetic would wrap to 0 and read nothing.
            if (a.GetIntArray(&ia, &n) == 0) Touch(ia, 4 * size_t(n));
            break;
        case AttributeType_FloatArray:
            if (a.GetFloatArray(&fa, &n) == 0) Touch(fa, 4 * size_t(n));
            break;
        case AttributeType_File:
            if (a.GetFile(&file) == 0 && file.GetAddr()) Touch(file.GetAddr(), file.GetSize());
            break;
        case AttributeType_ID:
            if (a.GetID(&s) == 0 && s) Touch(s, std::strlen(s));
            break;
        case AttributeType_IDRef:
            if (a.GetIDRef(&s, &entity) == 0 && s) Touch(s, std::strlen(s));
            break;
        case AttributeType_IDHash:
            a.GetIDHash(&h);
            break;
        case AttributeType_IDHashRef:
            a.GetIDHashRef(&h, &entity);
            break;
        default:
            break;
    }
}

// Visits the tree depth first with a bounded number of visits: links of a damaged file may
// form cycles, which the reader's own walks end but a naive recursion would not.
void Walk(Document& doc) {
    std::vector<Element> stack{doc.GetDocumentElement()};
    // A sound tree of N elements takes 2N + 1 pops, as each element pushes two links, empty ones
    // included. Ten elements need 21 of the 56 allowed, so only a damaged tree runs out.
    uint32_t budget = 4 * doc.MaxElementCount() + 16;
    while (!stack.empty() && budget-- > 0) {
        const Element e = stack.back();
        stack.pop_back();
        // A missing sibling or child was pushed as an empty element and ends here.
        if (!e) continue;
        if (const char* name = e.GetName()) Touch(name, std::strlen(name));
        e.GetNumChild();
        const uint32_t attrs = e.NumAttribute();
        // The cap keeps a damaged attribute count from stretching a single visit.
        for (uint32_t i = 0; i < attrs && i < 64; ++i) {
            Attribute a;
            if (e.GetAttribute(static_cast<int32_t>(i), &a) == 0) ReadAttribute(a);
        }
        // Searches by hash and by text take separate overloads; the results are dropped, since
        // only the search itself is under test.
        util::FindChildElement(e, "page", "id", 0x5fcd170eu);
        util::FindChildElement(e, "locale", "id", "en");
        stack.push_back(e.GetNextSibling());
        // Pushed last, so popped first: the children come before the next sibling.
        stack.push_back(e.GetFirstChild());
    }
}

// Nothing here asks whether the bytes were accepted as a resource, so each call must also cope
// with an object built from refused input.
void UseResource(const uint8_t* data, size_t size) {
    const quv::resource::ResourceObj::Option option{0, nullptr, quv::resource::CxmlAllocator};
    quv::resource::ResourceObj rsc(const_cast<uint8_t*>(data), size, quv::Locale_EN, &option);
    rsc.SetLocale(quv::Locale_Default);
    rsc.SetTextureTable(16);
    rsc.SetSoundTable(16);
    Element elm;
    rsc.GetPage(0x5fcd170eu, elm);
    rsc.GetStyle("_common_default_style_button", elm);
    const char16_t* text;
    uint32_t len;
    if (rsc.GetString("_common_string_ok", &text, &len) == 0) Touch(text, 2 * size_t(len));
    void *a1, *a2;
    size_t s1, s2;
    uint32_t type;
    if (rsc.GetSoundFromBuffer("mono", &a1, &s1, &a2, &s2, &type) == 0) Touch(a1, s1);
    const char* file_type;
    size_t file_size = 0;
    rsc.GetFile("data", &file_size, &file_type, nullptr);
    if (quv::cxml::Document* strings = rsc.GetStringDocument()) Walk(*strings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each round uses a new Document, so nothing carries over between the two copy modes.
    for (bool copy : {false, true}) {
        Document doc;
        if (doc.CreateFromBuffer(data, size, copy) == 0) Walk(doc);
    }
    UseResource(data, size);
    return 0;
}
