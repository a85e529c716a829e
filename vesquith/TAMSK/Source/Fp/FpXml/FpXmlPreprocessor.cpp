// FpXmlPreprocessor: the output overwrites the input behind the read position, which works
// because no construct is written longer than it was read.
#include "Fp/FpXml/FpXmlPreprocessor.h"

#include "Fp/FpXml/FpXmlBytes.h"

#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const char* const FpXmlPreprocessor::kTagStartCData = "<![CDATA[";
const char* const FpXmlPreprocessor::kTagEndCData = "]]>";
const char* const FpXmlPreprocessor::kTagStartComment = "<!--";
const char* const FpXmlPreprocessor::kTagEndComment = "-->";
const char* const FpXmlPreprocessor::kTagStartDoctype = "<!DOCTYPE";
const char* const FpXmlPreprocessor::kTagEndDoctype = ">";
// The CDATA, comment and DOCTYPE starts all begin with this text, so PreprocessNode has to test it
// after them.
const char* const FpXmlPreprocessor::kTagStartUnsupported = "<!";
const char* const FpXmlPreprocessor::kTagEndUnsupported = ">";
const char* const FpXmlPreprocessor::kTagStartCommand = "<?";
const char* const FpXmlPreprocessor::kTagEndCommand = "?>";
const char* const FpXmlPreprocessor::kTagStartElement = "<";
const char* const FpXmlPreprocessor::kTagEndElement = ">";
const char* const FpXmlPreprocessor::kTagEndEmptyElement = "/>";

// The names start behind the '&' and include the ';', so "&lt" without its semicolon matches none
// and stays text. Each reference is longer than the one byte it yields, and "nbsp;" yields an
// ordinary space.
const FpXmlPreprocessor::Escape FpXmlPreprocessor::m_escapes[6] = {
    {"quot;", '"'}, {"apos;", '\''}, {"nbsp;", ' '}, {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'},
};

namespace {
// The newline is part of this set, so code that steps over whitespace also has to count lines.
bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

using FpXmlBytes::BytesEqual;
using FpXmlBytes::BytesUpTo;

// Copies the bytes from `read` to `write` up to the first byte `stops` passes, or the end.
// Sixteen bytes are tested at once and stored at once when the store lands behind the read
// position; the output never overtakes the input.
template <class Stops>
inline void CopyRun(char* buffer, int& read, int& write, int size, Stops stops) {
#if defined(__SSE2__)
    // Runs only while a full 16-byte load fits before `size`; the scalar loop below takes the
    // remaining bytes.
    while (size - read >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + read));
        // Bit i stands for byte i, so the lowest set bit is the number of bytes in front of the
        // stop: hits of binary 101000 give n = 3.
        const unsigned hits = unsigned(_mm_movemask_epi8(stops(x)));
        const int n = hits ? __builtin_ctz(hits) : 16;
        // The wide store writes 16 bytes even when n is smaller, so it needs a gap of 16. With
        // write at 20 and read at 40 it touches 20 to 35; with read at 30 and n = 2 it would
        // destroy bytes 32 to 35, which are still to be read.
        if (read - write >= 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + write), x);
        else if (read != write)
            for (int i = 0; i < n; ++i) buffer[write + i] = buffer[read + i];
        read += n;
        write += n;
        if (hits) return;
    }
#endif
    // The cast passes a byte such as 0xC3 as 195; as a signed char it would be negative and could
    // pass for a control byte.
    while (read < size && !stops(static_cast<unsigned char>(buffer[read])))
        buffer[write++] = buffer[read++];
}
// Bytes that mark the compact form; the document itself must not hold them.
bool IsMarkerByte(unsigned char c) {
    // In the output 0x00 opens a tag and ends attribute names and values, 0x04 starts the
    // attribute list, 0x01 closes an empty element, a command or an end tag, 0x02 closes a start
    // tag with no tags inside its element, and 0x03 one with tags inside.
    return c <= 0x04;
}
}  // namespace

// An m_openTop of -1 means that no element is open. m_stack needs no initial values, because
// PreprocessElement fills an entry as it raises m_openTop to it.
FpXmlPreprocessor::FpXmlPreprocessor()
    : m_buffer(nullptr),
      m_size(0),
      m_read(0),
      m_write(0),
      m_line(0),
      m_openTop(-1),
      m_tagCount(0),
      m_tagNameEnd(0),
      m_encoding(FpXmlParser::kEncodingNone),
      m_keepWhitespace(false) {}

// Resets all the state a pass uses, so one object can process several buffers. After a failure the
// buffer may already be partly rewritten and no longer holds the source text.
unsigned FpXmlPreprocessor::Preprocess(char* buffer, unsigned size, FpXmlParser::Encoding* encoding,
                                       bool keepWhitespace) {
    // All positions are kept as int, hence the upper limit on `size`.
    if (!buffer || size == 0 || size > INT_MAX) return 0;
    m_buffer = buffer;
    m_size = int(size);
    m_read = m_write = 0;
    m_line = 1;
    m_openTop = -1;
    m_tagCount = 0;
    m_encoding = FpXmlParser::kEncodingNone;
    m_keepWhitespace = keepWhitespace;

    // RefuseMarkerBytes has to run before the first node: from then on the pass writes 0x00 to
    // 0x04 itself, and such a byte from the document would look the same.
    bool ok = PreprocessBom() && RefuseMarkerBytes();
    while (ok && m_read < m_size) ok = PreprocessNode();
    // All input is used up but a start tag still waits for its end tag, and its closing marker is
    // not final yet.
    if (ok && m_openTop >= 0) {
        FpXmlParser::Error("FpXml: Unexpected end of xml data (line %d)", m_line);
        ok = false;
    }
    if (encoding) *encoding = ok ? m_encoding : FpXmlParser::kEncodingNone;
    if (!ok) return 0;
    // The guard is not part of the returned length, and it is written only when the output left a
    // byte free.
    if (m_write < m_size) m_buffer[m_write] = '\0';  // a guard behind the form
    // A document of comments alone passes every check and still returns 0, since nothing was
    // written.
    return unsigned(m_write);
}

int FpXmlPreprocessor::SkipWhitespaces() {
    int from = m_read;
    while (m_read < m_size && IsWhitespace(m_buffer[m_read])) {
        if (m_buffer[m_read] == '\n') ++m_line;
        ++m_read;
    }
    return m_read - from;
}

// Sets m_encoding from a byte order mark, or without one from the zero bytes around the first '<',
// and leaves m_read behind the mark.
bool FpXmlPreprocessor::PreprocessBom() {
    const auto* b = reinterpret_cast<const unsigned char*>(m_buffer);
    const int n = m_size;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        m_encoding = FpXmlParser::kEncodingUtf8;
        m_read = 3;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        m_encoding = FpXmlParser::kEncodingUtf16Be;
        // The four-byte mark FF FE 00 00 begins with the two-byte mark FF FE, so it has to be
        // tested first.
        m_read = 2;
    } else if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        m_encoding = FpXmlParser::kEncodingUtf32Le;
        m_read = 4;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        m_encoding = FpXmlParser::kEncodingUtf16Le;
        m_read = 2;
    } else if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        m_encoding = FpXmlParser::kEncodingUtf32Be;
        m_read = 4;
    } else {
        // Without a mark, leading whitespace is skipped so that the first four bytes can be
        // compared with a '<' or "<?" in wider characters. If nothing fits, m_encoding stays
        // kEncodingNone.
        SkipWhitespaces();
        if (m_size - m_read >= 4) {
            const unsigned char* p = b + m_read;
            auto is = [p](int a, int c, int d, int e) {
                return p[0] == a && p[1] == c && p[2] == d && p[3] == e;
            };
            if (is(0, 0, 0, 0x3C))
                m_encoding = FpXmlParser::kEncodingUtf32Be;
            else if (is(0x3C, 0, 0, 0))
                m_encoding = FpXmlParser::kEncodingUtf32Le;
            else if (is(0, 0x3C, 0, 0x3F))
                m_encoding = FpXmlParser::kEncodingUtf16Be;
            else if (is(0x3C, 0, 0x3F, 0))
                m_encoding = FpXmlParser::kEncodingUtf16Le;
        }
    }
    // This check comes before the marker scan, so a refused encoding is reported by its name and
    // not through the 0x00 bytes its characters contain.
    if (FpXmlParser::IsSupportedEncoding(m_encoding)) return true;
    FpXmlParser::Error("FpXml: Document character encoding \"%s\" is NOT supported",
                       FpXmlParser::GetEncodingName(m_encoding));
    return false;
}

// A marker byte inside the document would forge structure in the compact form; only one 0x00
// as the very last byte is allowed.
bool FpXmlPreprocessor::RefuseMarkerBytes() {
    char* bad = FpXmlBytes::FirstLowByte(m_buffer + m_read, m_buffer + m_size, 5, false);
    if (!bad || (bad == m_buffer + m_size - 1 && *bad == 0)) return true;
    int line = m_line;
    // m_line already includes the newlines PreprocessBom skipped, so only those from m_read up to
    // the bad byte are added.
    for (const char* p = m_buffer + m_read; p < bad; ++p) line += *p == '\n';
    FpXmlParser::Error("FpXml: Unexpected characters (line %d)", line);
    return false;
}

// Handles one construct per call and leaves m_read behind it. Returning true without output is
// normal, as for a comment; false ends the whole pass.
bool FpXmlPreprocessor::PreprocessNode() {
    const int textStart = m_read, textLine = m_line;
    // Whitespace directly before a '<' is dropped here even with m_keepWhitespace, because only
    // the text branch at the end goes back to `textStart`.
    if (IsWhitespace(m_buffer[m_read])) SkipWhitespaces();
    if (m_read >= m_size) return true;

    if (m_buffer[m_read] == '<') {
        // A '<' as the last byte gets '\0' here and goes to PreprocessTag, which reports the
        // missing rest.
        const char second = m_read + 1 < m_size ? m_buffer[m_read + 1] : '\0';
        if (second != '!' && second != '?') {  // the common case: an element tag
            const int tagStart = m_write;
            if (!PreprocessTag<false>()) return false;
            return PreprocessElement(tagStart, m_write);
        }
        if (Matches(kTagStartCData)) {
            if (m_openTop < 0) {  // text outside the elements, with nothing to end it
                FpXmlParser::Error("FpXml: Unexpected characters (line %d)", m_line);
                return false;
            }
            m_read += int(std::strlen(kTagStartCData));
            // With `decode` and `collapse` off the content is copied byte for byte: "&amp;" stays
            // five characters and runs of spaces stay whole. No marker is written, so the content
            // joins the text around it.
            if (!PreprocessSimpleBlock(kTagEndCData, false, false, false, false, false))
                return false;
            m_read += int(std::strlen(kTagEndCData));
            return true;
        }
        if (Matches(kTagStartCommand)) {
            if (!PreprocessTag<true>()) return false;
            // A command counts as a tag but is never put on the stack, having no end tag. In
            // `<a><?x?></a>` it makes the count differ, so `a` is marked 0x03.
            ++m_tagCount;
            return true;
        }
        if (Matches(kTagStartComment)) {
            m_read += int(std::strlen(kTagStartComment));
            if (!PreprocessSimpleBlock(kTagEndComment, false, false, false, false, true))
                return false;
            m_read += int(std::strlen(kTagEndComment));
            return true;
        }
        if (Matches(kTagStartDoctype)) {
            m_read += int(std::strlen(kTagStartDoctype));
            // `brackets` and `comments` hide inner '>' bytes: in `<!DOCTYPE a [<!ELEMENT a ANY>]>`
            // the first '>' lies at depth 1 and only the last one ends the block.
            if (!PreprocessSimpleBlock(kTagEndDoctype, false, false, true, true, true))
                return false;
            m_read += int(std::strlen(kTagEndDoctype));
            return true;
        }
        if (Matches(kTagStartUnsupported)) {
            // The report does not stop the pass: the block is discarded up to its '>' and the next
            // node follows.
            FpXmlParser::Error("FpXml: Unsupported XML tag (line %d)", m_line);
            m_read += int(std::strlen(kTagStartUnsupported));
            if (!PreprocessSimpleBlock(kTagEndUnsupported, false, false, false, true, true))
                return false;
            m_read += int(std::strlen(kTagEndUnsupported));
            return true;
        }
        const int tagStart = m_write;
        if (!PreprocessTag<false>()) return false;
        return PreprocessElement(tagStart, m_write);
    }

    if (m_openTop < 0) {
        // Outside the elements only one final 0x00 or 0x1A may follow.
        if (m_size - m_read == 1 && (m_buffer[m_read] == 0 || m_buffer[m_read] == 0x1A)) {
            m_read = m_size;
            return true;
        }
        FpXmlParser::Error("FpXml: Unexpected characters (line %d)", m_line);
        return false;
    }
    if (m_keepWhitespace) {  // the block keeps its leading whitespace
        // Position and line go back together; otherwise the newlines counted by SkipWhitespaces
        // would be counted a second time by the block.
        m_read = textStart;
        m_line = textLine;
    }
    // The '<' that ends the text is not consumed, so the next call starts at it. Without
    // m_keepWhitespace, "  a   b " becomes "a b ": the leading run was skipped above, each later
    // run shrinks to one space, and a trailing one stays.
    return PreprocessSimpleBlock(kTagStartElement, true, !m_keepWhitespace, false, false, false);
}

// Copies or discards bytes until `delimiter` and returns with m_read on its first byte; the caller
// steps over it. Reaching the end of the input first is an error, so text has to be followed by a
// tag.
bool FpXmlPreprocessor::PreprocessSimpleBlock(const char* delimiter, bool decode, bool collapse,
                                              bool brackets, bool comments, bool discard) {
    bool inComment = false, inWhitespace = false;
    int depth = 0;
    for (;;) {
        if (m_read >= m_size) {
            FpXmlParser::Error("FpXml: Parse error (line %d), \"%s\" expected and not found",
                               m_line, delimiter);
            return false;
        }
        // Comments are tested before the delimiter, so that a '>' inside one cannot end the block.
        if (comments) {
            if (!inComment && Matches(kTagStartComment)) {
                inComment = true;
                m_read += int(std::strlen(kTagStartComment));
                continue;
            }
            if (inComment) {
                if (Matches(kTagEndComment)) {
                    inComment = false;
                    m_read += int(std::strlen(kTagEndComment));
                } else {
                    ++m_read;
                }
                continue;
            }
        }
        const char c = m_buffer[m_read];
        // Brackets are skipped before the delimiter test too; everything between them is passed
        // over until `depth` is back at 0.
        if (brackets) {
            if (c == '[' || c == ']') {
                depth += c == '[' ? 1 : -1;
                ++m_read;
                continue;
            }
            if (depth > 0) {
                ++m_read;
                continue;
            }
        }
        // Ordinary bytes of a plain block are copied as they stand.
        if (!discard && c != delimiter[0] && c != '&' && !IsWhitespace(c) &&
            !(comments && c == '<')) {
            m_buffer[m_write++] = c;
            ++m_read;
            inWhitespace = false;
            continue;
        }
        if (c == '\n') ++m_line;
        if (Matches(delimiter)) return true;
        if (discard) {
            ++m_read;
        } else if (collapse && IsWhitespace(c)) {
            // Only the first byte of a run writes a space, whatever the byte was: "a\n\t b"
            // becomes "a b".
            if (!inWhitespace) m_buffer[m_write++] = ' ';
            inWhitespace = true;
            ++m_read;
        } else {
            // A decoded reference ends the run, so a space written as "&#32;" is kept beside the
            // collapsed ones.
            inWhitespace = false;
            if (decode)
                PreprocessChar();
            else
                m_buffer[m_write++] = m_buffer[m_read++];
        }
    }
}

// One pass over the tag with the indices held in locals (a byte written into the buffer would
// otherwise force every member index to be reloaded); runs of ordinary bytes are found and
// copied sixteen at a time up to the next byte that needs a decision. Whitespace is found as
// every byte up to 0x20: the other control bytes among them stop a run and are copied alone.
template <bool kCommand>
bool FpXmlPreprocessor::PreprocessTag() {
    char* const buffer = m_buffer;
    const int size = m_size;
    int read = m_read + 1;  // past the '<' the caller saw
    int write = m_write;
    int line = m_line;
    // The 0x00 takes the place of the '<', so opening a tag does not lengthen the output.
    buffer[write++] = 0x00;

    auto store = [&]() {
        m_read = read;
        m_write = write;
        m_line = line;
    };
    // PreprocessChar works on m_read and m_write, so the locals must be stored first and reloaded
    // after. `line` needs no reload, because that step does not change m_line.
    auto decodeReference = [&]() {  // the rare '&': the shared entity step on the members
        store();
        PreprocessChar();
        read = m_read;
        write = m_write;
    };
    auto skipWhitespace = [&]() {
        for (; read < size; ++read) {
            const char c = buffer[read];
            if (c == ' ') continue;  // the usual separator, tested first
            if (!IsWhitespace(c)) return;
            line += c == '\n';
        }
    };
    // The length of the end text at `read` ("?>" closes a command, "/>" or ">" an element), or 0.
    auto endLength = [&]() {
        // Reads buffer[read] unchecked, so callers must have made sure that `read` is below
        // `size`.
        const char c = buffer[read];
        if (!kCommand && c == '>') return 1;
        const bool twoBytes =
            c == (kCommand ? '?' : '/') && read + 1 < size && buffer[read + 1] == '>';
        return twoBytes ? 2 : 0;
    };
    auto close = [&](int length) {
        // Commands always close with two bytes and so always get 0x01. The 0x02 is provisional:
        // PreprocessElement turns it into 0x03 at the end tag if other tags came in between.
        buffer[write++] = length == 2 ? 0x01 : 0x02;
        read += length;
        store();
        return true;
    };

    // The tag name; every end text begins with '/', '>' or '?'.
    for (;;) {
        CopyRun(buffer, read, write, size, [](auto x) {
            return BytesUpTo(x, 0x20) | BytesEqual(x, '&') |
                   (kCommand ? BytesEqual(x, '?') : BytesEqual(x, '/') | BytesEqual(x, '>'));
        });
        if (read >= size) {
            store();
            FpXmlParser::Error("FpXml: Parse error (line %d)", m_line);
            return false;
        }
        const char c = buffer[read];
        // A stop byte that neither ends the name nor starts a reference belongs to the name. This
        // is how the '/' of `</a>` and the '?' of `<?x?>` become its first byte, which
        // PreprocessElement uses to tell an end tag.
        if (IsWhitespace(c) || endLength()) break;
        if (c == '&')
            decodeReference();
        else
            buffer[write++] = buffer[read++];
    }
    // PreprocessElement needs this position to compare names, since attributes may follow in the
    // output.
    m_tagNameEnd = write;
    if (const int length = endLength()) return close(length);

    auto badAttribute = [&]() {
        store();
        FpXmlParser::Error("FpXml: Incorrect attribute format (line %d)", m_line);
        return false;
    };
    bool first = true;
    for (;;) {
        skipWhitespace();
        if (read >= size) return badAttribute();
        if (const int length = endLength()) return close(length);
        // Written only once an attribute really follows, so `<a >` and `<a>` give the same output.
        // The whitespace that ended the name pays for this byte. For example, `<a b="c"/>` becomes
        // 00 a 04 b 00 c 00 01.
        if (first) buffer[write++] = 0x04;
        first = false;
        for (;;) {  // the name runs up to whitespace or '='
            CopyRun(buffer, read, write, size,
                    [](auto x) { return BytesUpTo(x, 0x20) | BytesEqual(x, '='); });
            // CopyRun also stops at other control bytes; these are copied singly and the name goes
            // on.
            if (read >= size || buffer[read] == '=' || IsWhitespace(buffer[read])) break;
            buffer[write++] = buffer[read++];
        }
        if (read < size && buffer[read] != '=') skipWhitespace();
        if (read >= size || buffer[read] != '=') return badAttribute();
        // The 0x00 takes the place of '=' and the later one that of the closing quote, so name and
        // value can be read in place as C strings.
        buffer[write++] = 0x00;
        ++read;
        auto isQuote = [&]() {
            return read < size && (buffer[read] == '"' || buffer[read] == '\'');
        };
        if (!isQuote()) {
            skipWhitespace();
            if (!isQuote()) return badAttribute();
        }
        // Only the same quote character ends the value, so `b='say "hi"'` keeps its double quotes.
        const char quote = buffer[read++];
        // The value runs up to its quote; only references interrupt the copy.
        for (;;) {
            CopyRun(buffer, read, write, size,
                    [quote](auto x) { return BytesEqual(x, quote) | BytesEqual(x, '&'); });
            if (read >= size || buffer[read] == quote) break;
            // The decoded byte goes to the output and is not scanned again, so "&quot;" cannot end
            // the value.
            decodeReference();
        }
        if (read >= size) return badAttribute();
        buffer[write++] = 0x00;
        ++read;
    }
}

// Matches end tags with the stack of open elements. It runs right after PreprocessTag, while
// m_tagNameEnd still belongs to this tag.
bool FpXmlPreprocessor::PreprocessElement(int tagStart, int tagEnd) {
    // The tag pass wrote the closing marker last and recorded where the name ended.
    const int nameEnd = m_tagNameEnd;
    const int markerIndex = tagEnd - 1;
    // The shortest valid tag is 0x00, one name byte and the closing marker; `<>` yields only two
    // bytes and fails here.
    if (tagStart < 0 || tagStart > m_size || tagEnd < 1 || tagEnd > m_size ||
        tagEnd - tagStart < 3) {
        FpXmlParser::Error("FpXml: Parse error (line %d)", m_line);
        return false;
    }
    if (m_buffer[tagStart + 1] == '/') {
        if (m_openTop < 0 || m_openTop >= kStackSize) {
            FpXmlParser::Error("FpXml: Out of element stack boundaries (line %d) [pop]", m_line);
            return false;
        }
        const Context& open = m_stack[m_openTop];
        // The name of an end tag starts one byte later because of its '/'. The start tag's name is
        // still in the output, which is why the stack can hold indices and no copies: `</item>`
        // compares 4 bytes with it.
        const int length = nameEnd - (tagStart + 2);
        if (length != open.nameEnd - open.nameStart ||
            std::memcmp(m_buffer + tagStart + 2, m_buffer + open.nameStart, size_t(length)) != 0) {
            FpXmlParser::Error("FpXml: End tag (line %d) does not match start tag (line %d)",
                               m_line, open.line);
            return false;
        }
        // m_tagCount has moved on only if another tag began since the start tag: in `<a><b/></a>`
        // the count is 1 when `a` opens and 2 when it closes, so `a` gets 0x03.
        m_buffer[open.markerIndex] = m_tagCount == open.tagCountAtOpen ? 0x02 : 0x03;
        --m_openTop;
        // The matched name is no longer needed, so every end tag shrinks to 0x00, '/', 0x01 and
        // m_write moves back accordingly.
        m_buffer[tagStart + 2] = 0x01;
        m_write = tagStart + 3;
        return true;
    }
    // Counted before tagCountAtOpen is taken, so an element does not count itself as its own
    // content.
    ++m_tagCount;
    if (m_buffer[markerIndex] == 0x01) return true;
    // Entries 0 to 31 exist, so a 33rd open element fails. An empty element has returned above and
    // needs no entry.
    if (m_openTop + 1 >= kStackSize) {
        FpXmlParser::Error("FpXml: Out of element stack boundaries (line %d) [push]", m_line);
        return false;
    }
    Context& open = m_stack[++m_openTop];
    open.nameStart = tagStart + 1;
    open.nameEnd = nameEnd;
    open.tagCountAtOpen = m_tagCount;
    open.markerIndex = markerIndex;
    open.line = m_line;
    return true;
}

// Writes and moves only when the whole text matches, so a failed try leaves the state unchanged
// for the next one.
bool FpXmlPreprocessor::ReplaceString(const char* text, char byte) {
    if (!Matches(text)) return false;
    m_buffer[m_write++] = byte;
    m_read += int(std::strlen(text));
    return true;
}

// Writes exactly one byte per call and consumes at least one, which keeps the output behind the
// input.
void FpXmlPreprocessor::PreprocessChar() {
    const char c = m_buffer[m_read];
    if (c != '&') {
        m_buffer[m_write++] = c;
        ++m_read;
        return;
    }
    ++m_read;
    for (const Escape& escape : m_escapes)
        if (ReplaceString(escape.name, escape.character)) return;

    // A numeric reference: "#" and at most 7 characters before ';', with '#' read as '0' so
    // that the base prefixes apply (#x41, #o101, #d65).
    if (m_size - (m_read - 1) >= 4 && m_buffer[m_read] == '#') {
        // The ';' can stand at most 8 bytes behind the '#', so at most 8 bytes and the final NUL
        // go into digits[10].
        const int windowEnd = m_read + 9 < m_size ? m_read + 9 : m_size;
        for (int semicolon = m_read + 1; semicolon < windowEnd; ++semicolon) {
            if (m_buffer[semicolon] != ';') continue;
            char digits[10];
            const int length = semicolon - m_read;
            std::memcpy(digits, m_buffer + m_read, size_t(length));
            // "#x41" becomes "0x41" and gives 65, the letter A. "#65" becomes "065" and is still
            // decimal, because a leading 0 alone is no base prefix.
            digits[0] = '0';
            digits[length] = '\0';
            bool ok;
            // Values above 255 fail the conversion, so "&#300;" stays text like an unknown name.
            unsigned char value = FpXmlString::AsciiToU8(digits, digits + length, &ok, nullptr);
            // Values of marker bytes stay text: a reference must not forge structure.
            if (ok && !IsMarkerByte(value)) {
                m_buffer[m_write++] = char(value);
                m_read = semicolon + 1;
                return;
            }
            break;
        }
    }
    // Nothing matched: the '&' is written as it is, and since m_read stands just behind it, the
    // rest of "&foo;" is copied as ordinary bytes by the caller.
    m_buffer[m_write++] = '&';
}
