// Common ideographs through the C library's converters: each two-byte code of the first level
// of the national set, converted to a code point.
#include "common_ideographs.h"

#include <iconv.h>

namespace kivfont {

namespace {

struct FirstLevel {
    char const* name;
    char const* encoding;                  // the set's packed two-byte form, both bytes 0xA1-0xFE
    unsigned firstRow, lastRow, lastCell;  // rows as lead bytes; the last row ends early
};

// JIS X 0208 rows 16-47, the last one ending at cell 0xD3.
constexpr FirstLevel kSets[] = {{"kanji", "EUC-JP", 0xB0, 0xCF, 0xD3}};

}  // namespace

bool CommonIdeographs(std::string const& name, std::vector<uint32_t>* codePoints) {
    for (FirstLevel const& set : kSets) {
        if (name != set.name) continue;
        iconv_t convert = iconv_open("UTF-32LE", set.encoding);
        if (convert == iconv_t(-1)) return false;
        for (unsigned lead = set.firstRow; lead <= set.lastRow; ++lead)
            for (unsigned cell = 0xA1; cell <= (lead == set.lastRow ? set.lastCell : 0xFE);
                 ++cell) {
                char in[2] = {char(lead), char(cell)};
                unsigned char out[4];
                char* from = in;
                char* to = reinterpret_cast<char*>(out);
                size_t inLeft = sizeof in, outLeft = sizeof out;
                iconv(convert, nullptr, nullptr, nullptr, nullptr);
                if (iconv(convert, &from, &inLeft, &to, &outLeft) == size_t(-1) || outLeft != 0)
                    continue;  // a code the set leaves empty
                codePoints->push_back(uint32_t(out[0]) | uint32_t(out[1]) << 8 |
                                      uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24);
            }
        iconv_close(convert);
        return true;
    }
    return false;
}

}  // namespace kivfont
