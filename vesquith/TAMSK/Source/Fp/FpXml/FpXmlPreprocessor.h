// One forward pass that checks a document against the supported XML subset and rewrites it in
// place into the compact form the reader walks: tags, attribute lists and end tags marked by
// the bytes 0x00 to 0x04, entities decoded, comments and declarations gone.
#pragma once

#include "Fp/FpXml/FpXmlParser.h"

class FpXmlPreprocessor {
public:
    FpXmlPreprocessor();
    // The length of the compact form, 0 on failure (reported once through FpXmlParser::Error).
    unsigned Preprocess(char* buffer, unsigned size, FpXmlParser::Encoding* encoding,
                        bool keepWhitespace);

    static const char* const kTagStartCData;
    static const char* const kTagEndCData;
    static const char* const kTagStartComment;
    static const char* const kTagEndComment;
    static const char* const kTagStartDoctype;
    static const char* const kTagEndDoctype;
    static const char* const kTagStartUnsupported;
    static const char* const kTagEndUnsupported;
    static const char* const kTagStartCommand;
    static const char* const kTagEndCommand;
    static const char* const kTagStartElement;
    static const char* const kTagEndElement;
    static const char* const kTagEndEmptyElement;

    struct Escape {
        const char* name;
        char character;
    };
    static const Escape m_escapes[6];

    struct Context {
        int nameStart;
        int nameEnd;
        int tagCountAtOpen;
        int markerIndex;
        int line;
    };
    static constexpr int kStackSize = 32;

private:
    bool PreprocessBom();
    bool RefuseMarkerBytes();
    bool PreprocessNode();
    bool PreprocessSimpleBlock(const char* delimiter, bool decode, bool collapse, bool brackets,
                               bool comments, bool discard);
    // A tag from its '<' at the read position: an element (closed by "/>" or ">") or, with
    // `kCommand`, a processing instruction (closed by "?>").
    template <bool kCommand>
    bool PreprocessTag();
    bool PreprocessElement(int tagStart, int tagEnd);
    void PreprocessChar();
    bool ReplaceString(const char* text, char byte);
    int SkipWhitespaces();
    // The length of `text` when it stands at index `at`, else 0.
    int MatchLengthAt(int at, const char* text) const {
        if (!text || at >= m_size || m_buffer[at] != text[0]) return 0;
        int i = 1;
        for (; text[i]; ++i)
            if (at + i >= m_size || m_buffer[at + i] != text[i]) return 0;
        return i;
    }
    int MatchLength(const char* text) const { return MatchLengthAt(m_read, text); }
    bool Matches(const char* text) const { return MatchLength(text) != 0; }

    char* m_buffer;
    int m_size;
    int m_read;
    int m_write;
    int m_line;
    int m_openTop;
    int m_tagCount;
    int m_tagNameEnd;  // output index just after the name of the tag written last
    Context m_stack[kStackSize];
    FpXmlParser::Encoding m_encoding;
    bool m_keepWhitespace;
};
