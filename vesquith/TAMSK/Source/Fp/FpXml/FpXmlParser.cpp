// FpXmlParser: cursor moves and searches over the compact form; a search puts back the saved
// name markers, walks, and terminates the entered names again.
#include "Fp/FpXml/FpXmlParser.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Fp/FpXml/FpXmlBytes.h"
#include "Fp/FpXml/FpXmlPreprocessor.h"

FpXmlParser::ErrorFunction FpXmlParser::Error = FpXmlParser::DefaultErrorFunction;

namespace {
bool IsTagEnd(char c) {
    return c >= 0x01 && c <= 0x03;
}
bool IsMarker(char c) {
    return static_cast<unsigned char>(c) <= 0x04;
}
bool IsEndTag(const char* p, const char* end) {
    return end - p >= 2 && p[0] == 0 && p[1] == '/';
}

struct EncodingName {
    FpXmlParser::Encoding encoding;
    const char* name;
};
const EncodingName tabEncodings[] = {
    {FpXmlParser::kEncodingUtf8, "UTF-8"},
    {FpXmlParser::kEncodingUtf16Le, "UTF-16 (little endian)"},
    {FpXmlParser::kEncodingUtf16Be, "UTF-16 (big endian)"},
    {FpXmlParser::kEncodingUtf32Le, "UTF-32 (little endian)"},
    {FpXmlParser::kEncodingUtf32Be, "UTF-32 (big endian)"},
    {FpXmlParser::kEncodingShiftJis, "Shift JIS"},
    {FpXmlParser::kEncodingOther, "Other unsupported"},
};
}  // namespace

// ---- Shared declarations -----------------------------------------------------------------

const char* FpXmlParser::GetEncodingName(Encoding encoding) {
    for (const EncodingName& row : tabEncodings)
        if (row.encoding == encoding) return row.name;
    return "Unknown";
}

bool FpXmlParser::IsSupportedEncoding(Encoding encoding) {
    return encoding == kEncodingNone || encoding == kEncodingUtf8;
}

void FpXmlParser::SetErrorFunction(ErrorFunction function) {
    Error = function ? function : DefaultErrorFunction;
}

void FpXmlParser::DefaultErrorFunction(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

bool FpXmlParser::SetEncoding(const char* name) {
    return name != nullptr || IsSupportedEncoding(m_encoding);
}

// ---- Contexts ----------------------------------------------------------------------------

// Field by field, so that the attribute index is only marked unread rather than zero-filled.
void FpXmlParser::Context::Reset() {
    kind = 0;
    nodeStart = dataEnd = tagName = dataText = attributeList = nullptr;
    attributeName = attributeValue = contentStart = nodeEnd = nextStart = patchedByte = nullptr;
    savedByte = 0;
    attributeIndex.Clear();
}

void FpXmlParser::Context::LeaveNode() {
    if (patchedByte) *patchedByte = savedByte;
    Reset();
}

bool FpXmlParser::Context::EnterNode(char* node, char* end, char* tagEnd) {
    LeaveNode();
    dataEnd = end;
    nodeStart = node;
    if (node >= end) return false;
    const int type = GetNodeBaseType(node, end);
    if (type == kNodeData) {
        kind = kNodeData;
        dataText = node;
        char* next = static_cast<char*>(std::memchr(node, 0, size_t(end - node)));
        nodeEnd = next ? next : end;
        nextStart = IsEndTag(nodeEnd, end) ? nullptr : nodeEnd;
        return true;
    }
    if (type == kNodeCommand || type == kNodeElement) {
        char* name = node + (type == kNodeCommand ? 2 : 1);
        char* nameEnd = FindNextMarker(name, end);
        if (!nameEnd) {
            Error("FpXml: Internal error in %s(%d) in element", __FILE__, __LINE__);
            return false;
        }
        tagName = name;
        patchedByte = nameEnd;
        savedByte = *nameEnd;
        *nameEnd = 0;
        if (savedByte == 0x04) attributeList = nameEnd + 1;
        char* marker = IsTagEnd(savedByte) ? nameEnd
                       : tagEnd            ? tagEnd
                                           : FindNextTagEnd(nameEnd + 1, end);
        const char closing = marker == nameEnd ? savedByte : marker ? *marker : 0;
        if (type == kNodeCommand) {
            kind = kNodeCommand;
            if (!marker) {
                Error("FpXml: Internal error in %s(%d) in element", __FILE__, __LINE__);
                return false;
            }
            nodeEnd = nextStart = marker + 1;
            return true;
        }
        switch (closing) {
            case 0x01:
                kind = kNodeElement | kEmptyElement;
                nodeEnd = nextStart = marker + 1;
                return true;
            case 0x02: {
                kind = kNodeElement | kTextContent;
                char* content = marker + 1;
                if (content < end && *content != 0) dataText = contentStart = content;
                char* endTag = static_cast<char*>(std::memchr(content, 0, size_t(end - content)));
                if (!endTag || end - endTag < 3) break;
                nodeEnd = nextStart = endTag + 3;
                return true;
            }
            case 0x03:
                kind = kNodeElement | kTagContent;
                contentStart = marker + 1;
                return true;
            default:
                break;
        }
        Error("FpXml: Internal error in %s(%d) in element", __FILE__, __LINE__);
        return false;
    }
    Error("FpXml: Internal error in %s(%d) unexpected node", __FILE__, __LINE__);
    return false;
}

bool FpXmlParser::Context::FindAttribute(const char* name) {
    if (!attributeList || attributeList >= dataEnd || IsTagEnd(*attributeList)) return false;
    char* first = attributeList;
    auto makeCurrent = [&](char* attribute) {
        attributeName = attribute;
        attributeValue = attribute + std::strlen(attribute) + 1;
        return true;
    };
    if (!name) {
        char* next = attributeName ? FpXmlAttributeIndex::Next(attributeName, dataEnd) : first;
        return next && makeCurrent(next);
    }
    if (attributeIndex.Gather(first, dataEnd)) {
        const int found = attributeIndex.Find(name, attributeName);
        if (found < 0) return false;
        attributeName = attributeIndex.Name(found);
        attributeValue = attributeIndex.Value(found);
        return true;
    }
    char* start = attributeName ? FpXmlAttributeIndex::Next(attributeName, dataEnd) : first;
    if (!start) start = first;
    char* attribute = start;
    do {
        if (std::strcmp(attribute, name) == 0) return makeCurrent(attribute);
        attribute = FpXmlAttributeIndex::Next(attribute, dataEnd);
        if (!attribute) attribute = first;
    } while (attribute != start);
    return false;
}

// ---- Position ----------------------------------------------------------------------------

FpXmlParser::FpXmlParser() {
    Reset();
}

void FpXmlParser::Reset() {
    m_dataStart = m_dataEnd = nullptr;
    for (Context& context : m_contexts) context.Reset();
    m_mainIndex = m_childIndex = -1;
    m_encoding = kEncodingNone;
}

bool FpXmlParser::SetXmlData(char* buffer, unsigned size, bool keepWhitespace) {
    Reset();
    if (!buffer || size == 0) return false;
    FpXmlPreprocessor preprocessor;
    unsigned length = preprocessor.Preprocess(buffer, size, &m_encoding, keepWhitespace);
    if (length == 0) return false;
    m_dataStart = buffer;
    m_dataEnd = buffer + length;
    ResetPos();
    return true;
}

bool FpXmlParser::ResetPos() {
    while (OutOfElement()) {
    }
    if (m_mainIndex >= 0) m_contexts[m_mainIndex].LeaveNode();
    if (m_childIndex >= 0) m_contexts[m_childIndex].LeaveNode();
    m_mainIndex = m_childIndex = -1;
    return m_dataStart && m_dataEnd && m_dataStart < m_dataEnd;
}

bool FpXmlParser::ResetChildPos() {
    if (m_childIndex >= 0) m_contexts[m_childIndex].LeaveNode();
    m_childIndex = -1;
    return true;
}

bool FpXmlParser::IntoElement() {
    if (m_childIndex < 0) return false;
    m_mainIndex = m_childIndex;
    m_childIndex = -1;
    return true;
}

bool FpXmlParser::OutOfElement() {
    if (m_mainIndex < 1) return false;
    if (m_childIndex >= 0) m_contexts[m_childIndex].LeaveNode();
    m_childIndex = m_mainIndex;
    --m_mainIndex;
    return true;
}

// ---- Searches ----------------------------------------------------------------------------

char* FpXmlParser::FindNextTagEnd(char* from, char* end) {
    return FpXmlBytes::FirstLowByte(from, end, 4, true);
}

char* FpXmlParser::FindNextMarker(char* from, char* end) {
    return FpXmlBytes::FirstLowByte(from, end, 5, false);
}

void FpXmlParser::DePatchTagNames() {
    const int last = m_mainIndex > m_childIndex ? m_mainIndex : m_childIndex;
    for (int i = 0; i <= last; ++i)
        if (m_contexts[i].patchedByte) *m_contexts[i].patchedByte = m_contexts[i].savedByte;
}

void FpXmlParser::RePatchTagNames() {
    const int last = m_mainIndex > m_childIndex ? m_mainIndex : m_childIndex;
    for (int i = 0; i <= last; ++i)
        if (m_contexts[i].patchedByte) *m_contexts[i].patchedByte = 0;
}

// Visits the nodes of one depth in document order from `start`, stepping over whole subtrees;
// a circular search restarts once at the region start and ends back at `start`. When `start`
// is the current node itself, it is stepped over first and examined last.
char* FpXmlParser::FindNodeInternal(int kinds, const char* name, int searchDepth, char* regionStart,
                                    char* start, bool startIsCurrent, bool circular,
                                    char** regionEnd, char** foundTagEnd) {
    char* p = start;
    int depth = searchDepth;
    bool wrapped = false;
    const size_t nameLength = name ? std::strlen(name) : 0;
    for (;;) {
        bool last = false;
        if (wrapped && p >= start) {
            if (!startIsCurrent || p != start) return nullptr;
            last = true;
        }
        if (!last && (p >= m_dataEnd || depth < searchDepth)) {
            if (!wrapped && depth < searchDepth) *regionEnd = p;  // just after the parent's end tag
            if (!circular || wrapped) return nullptr;
            wrapped = true;
            p = regionStart;
            depth = searchDepth;
            continue;
        }
        const int type = GetNodeBaseType(p, m_dataEnd);
        char* next;
        char* marker = nullptr;
        int depthChange = 0;
        if (type == kNodeData) {
            next = static_cast<char*>(std::memchr(p, 0, size_t(m_dataEnd - p)));
            if (!next) next = m_dataEnd;
        } else {
            marker = FindNextTagEnd(p + 1, m_dataEnd);
            if (!marker) return nullptr;
            next = marker + 1;
            if (type == kNodeEndElement)
                depthChange = -1;
            else if (type == kNodeElement && *marker != 0x01)
                depthChange = 1;
        }
        const bool stepOver = !wrapped && startIsCurrent && p == start;
        if (depth == searchDepth && type != kNodeEndElement && (type & kinds) && !stepOver) {
            // A name ends at its first marker byte and must match in full.
            const bool named =
                !name || (type != kNodeData && size_t(m_dataEnd - (p + 1)) > nameLength &&
                          std::memcmp(p + 1, name, nameLength) == 0 && IsMarker(p[1 + nameLength]));
            if (named) {
                *foundTagEnd = marker;
                return p;
            }
        }
        if (last) return nullptr;
        depth += depthChange;
        p = next;
    }
}

bool FpXmlParser::FindNode(NodeType kinds, const char* name, bool child, bool next) {
    if (!m_dataStart) return false;
    if (child && m_mainIndex + 1 >= kContextCount) return false;  // past the last record
    Context* current = nullptr;
    Context* parent = nullptr;
    int depth;
    if (child) {
        depth = m_mainIndex + 1;
        if (m_childIndex >= 0) current = &m_contexts[m_childIndex];
        if (m_mainIndex >= 0) parent = &m_contexts[m_mainIndex];
    } else {
        depth = m_mainIndex < 0 ? 0 : m_mainIndex;
        if (m_mainIndex >= 0) current = &m_contexts[m_mainIndex];
        if (m_mainIndex >= 1) parent = &m_contexts[m_mainIndex - 1];
    }
    char* regionStart = parent ? parent->contentStart : m_dataStart;
    char* start = regionStart;
    bool onCurrent = false;
    if (current) {
        start = current->nextStart ? current->nextStart : current->nodeEnd;
        if (!start) {
            start = current->nodeStart;
            onCurrent = true;
        }
    }
    if (!start || !regionStart) return false;

    DePatchTagNames();
    char* regionEnd = nullptr;
    char* tagEnd = nullptr;
    char* found = FindNodeInternal(kinds, name, depth, regionStart, start, onCurrent, !next,
                                   &regionEnd, &tagEnd);
    RePatchTagNames();
    // Where the parent ends is now known: a later search after it need not step over it again.
    if (regionEnd && parent && !parent->nodeEnd) parent->nodeEnd = regionEnd;
    if (!found) return false;

    Context& target = m_contexts[depth];
    if (!target.EnterNode(found, m_dataEnd, tagEnd)) return false;
    if (child) {
        m_childIndex = depth;
    } else {
        m_mainIndex = depth;
        ResetChildPos();
    }
    return true;
}

// ---- Attributes and getters --------------------------------------------------------------

bool FpXmlParser::FindAttribute(const char* name) {
    return m_mainIndex >= 0 && m_contexts[m_mainIndex].FindAttribute(name);
}
bool FpXmlParser::FindChildAttribute(const char* name) {
    return m_childIndex >= 0 && m_contexts[m_childIndex].FindAttribute(name);
}

int FpXmlParser::GetNodeBaseType() const {
    return MainContext() ? MainContext()->kind & 0xFF : 0;
}
int FpXmlParser::GetChildNodeBaseType() const {
    return ChildContext() ? ChildContext()->kind & 0xFF : 0;
}
const char* FpXmlParser::GetTagName() const {
    return MainContext() ? MainContext()->tagName : nullptr;
}
const char* FpXmlParser::GetChildTagName() const {
    return ChildContext() ? ChildContext()->tagName : nullptr;
}
const char* FpXmlParser::GetDataText() const {
    return MainContext() ? MainContext()->dataText : nullptr;
}
const char* FpXmlParser::GetChildDataText() const {
    return ChildContext() ? ChildContext()->dataText : nullptr;
}
const char* FpXmlParser::GetAttributeName() const {
    return MainContext() ? MainContext()->attributeName : nullptr;
}
const char* FpXmlParser::GetChildAttributeName() const {
    return ChildContext() ? ChildContext()->attributeName : nullptr;
}
const char* FpXmlParser::GetAttributeValue() const {
    return MainContext() ? MainContext()->attributeValue : nullptr;
}
const char* FpXmlParser::GetChildAttributeValue() const {
    return ChildContext() ? ChildContext()->attributeValue : nullptr;
}

FpXmlParser::Context* FpXmlParser::GetMainContext(int offset) {
    const int index = m_mainIndex + offset;
    return m_mainIndex >= 0 && index >= 0 && index < kContextCount ? &m_contexts[index] : nullptr;
}
FpXmlParser::Context* FpXmlParser::GetChildContext(int offset) {
    const int index = m_childIndex + offset;
    return m_childIndex >= 0 && index >= 0 && index < kContextCount ? &m_contexts[index] : nullptr;
}
