// In-place XML reader: two cursors over the compact form that the preprocessor leaves in the
// caller's buffer; every string handed out points into that buffer.
#pragma once

#include "Fp/FpXml/FpXmlAttributeIndex.h"
#include "Fp/FpXml/FpXmlString.h"

class FpXmlParser {
public:
    enum NodeType {
        kNodeCommand = 1,
        kNodeElement = 2,
        kNodeEndElement = 4,
        kNodeData = 8,
        kNodeAny = -1,
    };

    enum Encoding {
        kEncodingNone = 0,
        kEncodingUtf8 = 2,
        kEncodingUtf16Le = 3,
        kEncodingUtf16Be = 4,
        kEncodingUtf32Le = 5,
        kEncodingUtf32Be = 6,
        kEncodingShiftJis = 7,
        kEncodingOther = 8,
    };

    // Kind flags of an entered element beside its node type.
    static constexpr int kEmptyElement = 0x1000;
    static constexpr int kTextContent = 0x2000;
    static constexpr int kTagContent = 0x4000;

    // One entered node; every pointer points into the buffer and is null when absent.
    struct Context {
        int kind;
        char* nodeStart;
        char* dataEnd;
        char* tagName;
        char* dataText;
        char* attributeList;
        char* attributeName;
        char* attributeValue;
        char* contentStart;
        char* nodeEnd;
        char* nextStart;
        char* patchedByte;  // the marker after the tag name, 0x00 while entered
        char savedByte;
        FpXmlAttributeIndex attributeIndex;  // filled by the first search by name

        void Reset();
        void LeaveNode();
        // `tagEnd`, when given, is the closing marker of the node's tag, found by the search.
        bool EnterNode(char* node, char* dataEnd, char* tagEnd = nullptr);
        bool FindAttribute(const char* name);
    };

    // 32 open elements at most, plus one record for a child cursor inside the deepest.
    static constexpr int kContextCount = 33;

    FpXmlParser();
    void Reset();
    bool SetXmlData(char* buffer, unsigned size, bool keepWhitespace);
    bool ResetPos();
    bool ResetChildPos();
    bool IntoElement();
    bool OutOfElement();

    bool FindNode(NodeType kinds, const char* name, bool child, bool next);
    bool FindNextNode(NodeType kinds) { return FindNode(kinds, nullptr, false, true); }
    bool FindElement(const char* name) { return FindNode(kNodeElement, name, false, false); }
    bool FindNextElement(const char* name) { return FindNode(kNodeElement, name, false, true); }
    bool FindChildElement(const char* name) { return FindNode(kNodeElement, name, true, false); }
    bool FindNextChildElement(const char* name) { return FindNode(kNodeElement, name, true, true); }
    bool FindNextChildNode(NodeType kinds) { return FindNode(kinds, nullptr, true, true); }

    bool FindAttribute(const char* name);
    bool FindChildAttribute(const char* name);

    int GetNodeBaseType() const;
    int GetChildNodeBaseType() const;
    const char* GetTagName() const;
    const char* GetChildTagName() const;
    const char* GetDataText() const;
    const char* GetChildDataText() const;
    const char* GetAttributeName() const;
    const char* GetChildAttributeName() const;
    const char* GetAttributeValue() const;
    const char* GetChildAttributeValue() const;
    Context* GetMainContext(int offset);
    Context* GetChildContext(int offset);

    // Typed reads of the four source texts: arrays answer the count converted, single values
    // the caller's default when the text is absent, blank or not a value of the type.
    template <class T>
    int ReadData(T* values, int count, char separator) const {
        return FpXmlString::AsciiToArray(values, GetDataText(), count, separator);
    }
    template <class T>
    int ReadChildData(T* values, int count, char separator) const {
        return FpXmlString::AsciiToArray(values, GetChildDataText(), count, separator);
    }
    template <class T>
    int ReadAttributeValue(T* values, int count, char separator) const {
        return FpXmlString::AsciiToArray(values, GetAttributeValue(), count, separator);
    }
    template <class T>
    int ReadChildAttributeValue(T* values, int count, char separator) const {
        return FpXmlString::AsciiToArray(values, GetChildAttributeValue(), count, separator);
    }

#define FPXML_SINGLE_GETTERS(Source)                                       \
    float Source##Float(float defaultValue) const;                         \
    bool Source##Bool(bool defaultValue) const;                            \
    unsigned long long Source##U64(unsigned long long defaultValue) const; \
    long long Source##S64(long long defaultValue) const;                   \
    unsigned int Source##U32(unsigned int defaultValue) const;             \
    int Source##S32(int defaultValue) const;                               \
    unsigned short Source##U16(unsigned short defaultValue) const;         \
    short Source##S16(short defaultValue) const;                           \
    unsigned char Source##U8(unsigned char defaultValue) const;            \
    signed char Source##S8(signed char defaultValue) const;
    FPXML_SINGLE_GETTERS(GetData)
    FPXML_SINGLE_GETTERS(GetChildData)
    FPXML_SINGLE_GETTERS(GetAttributeValue)
    FPXML_SINGLE_GETTERS(GetChildAttributeValue)
#undef FPXML_SINGLE_GETTERS

    bool SetEncoding(const char* name);
    Encoding GetEncoding() const {
        return m_encoding;
    }
    static const char* GetEncodingName(Encoding encoding);
    static bool IsSupportedEncoding(Encoding encoding);

    using ErrorFunction = void (*)(const char* format, ...);
    static void SetErrorFunction(ErrorFunction function);
    static void DefaultErrorFunction(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static ErrorFunction Error;

private:
    char* FindNodeInternal(int kinds, const char* name, int depth, char* regionStart, char* start,
                           bool startIsCurrent, bool circular, char** regionEnd,
                           char** foundTagEnd);
    void DePatchTagNames();
    void RePatchTagNames();
    // Inline: the searches ask it of every node they pass.
    static int GetNodeBaseType(const char* node, const char* end) {
        if (node >= end) return 0;
        if (*node != 0) return kNodeData;
        if (end - node < 2) return 0;
        if (node[1] == '?') return kNodeCommand;
        if (node[1] == '/') return kNodeEndElement;
        return kNodeElement;
    }
    static char* FindNextTagEnd(char* from, char* end);
    static char* FindNextMarker(char* from, char* end);
    const Context* MainContext() const {
        return m_mainIndex >= 0 ? &m_contexts[m_mainIndex] : nullptr;
    }
    const Context* ChildContext() const {
        return m_childIndex >= 0 ? &m_contexts[m_childIndex] : nullptr;
    }

    char* m_dataStart;
    char* m_dataEnd;
    Context m_contexts[kContextCount];
    int m_mainIndex;
    int m_childIndex;
    Encoding m_encoding;
};
