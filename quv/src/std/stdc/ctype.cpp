// Character classes of 7-bit ASCII.
#include "std/stdc/kiv_quv_string.h"

namespace {

// The order of the tests matters: tab to carriage return count as space before the control test
// can claim them, and punctuation is whatever the earlier ranges leave over.
constexpr unsigned char class_of(int c) {
    if (c < 0) return 0;
    if ((c >= 0x09 && c <= 0x0D) || c == ' ') return KIV_QUV_CTYPE_SPACE;
    if (c < 0x20 || c == 0x7F) return KIV_QUV_CTYPE_CNTRL;
    if (c >= '0' && c <= '9') return KIV_QUV_CTYPE_DIGIT;
    if (c >= 'A' && c <= 'F') return KIV_QUV_CTYPE_UPPER | KIV_QUV_CTYPE_XLETTER;
    if (c >= 'G' && c <= 'Z') return KIV_QUV_CTYPE_UPPER;
    if (c >= 'a' && c <= 'f') return KIV_QUV_CTYPE_LOWER | KIV_QUV_CTYPE_XLETTER;
    if (c >= 'g' && c <= 'z') return KIV_QUV_CTYPE_LOWER;
    return KIV_QUV_CTYPE_PUNCT;
}

// Entry 0 belongs to the end-of-file value -1, entries 1 to 128 to the characters 0 to 127.
struct CtypeTable {
    unsigned char entries[129];
    constexpr CtypeTable() : entries() {
        for (int c = -1; c < 128; ++c) entries[c + 1] = class_of(c);
    }
};

constexpr CtypeTable kCtypeTable;

}  // namespace

extern "C" {

// The range check guards the index, so a sign-extended character such as -23 or a value above 127
// simply has no class.
int kiv_quv_look_ctype_table(int c) {
    return c >= -1 && c < 128 ? kCtypeTable.entries[c + 1] : 0;
}

// Values outside the table have class 0 and come back unchanged; 'a' (97) becomes 65.
int kiv_quv_toupper(int c) {
    return kiv_quv_look_ctype_table(c) & KIV_QUV_CTYPE_LOWER && c >= 0 ? c - 32 : c;
}

int kiv_quv_tolower(int c) {
    return kiv_quv_look_ctype_table(c) & KIV_QUV_CTYPE_UPPER && c >= 0 ? c + 32 : c;
}

}  // extern "C"
