// Scans of the compact form: the first low byte at every offset, behind every kind of byte.
#include <gtest/gtest.h>

#include <string>

#include "Fp/FpXml/FpXmlBytes.h"

namespace {

// A byte counts as low when it is below the limit as an unsigned value; with nonZero set, zero
// bytes are passed over, so limit 4 then finds only 1 to 3.
TEST(XmlBytesTest, FindsTheFirstLowByteAtEveryOffset) {
    struct Row {
        unsigned limit;
        bool nonZero;
    } rows[] = {{1, false}, {4, true}, {5, false}, {0x21, false}, {0x80, true}};
    // Bytes at, around and far from every limit, signed-negative ones included.
    const unsigned char kinds[] = {0x00, 0x01, 0x03, 0x04, 0x05, 0x20,
                                   0x21, 0x41, 0x7F, 0x80, 0xFF};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "below " << row.limit << (row.nonZero ? ", not 0" : ""));
        for (unsigned char filler : kinds) {
            for (unsigned char hit : kinds) {
                // The expectation is worked out one byte at a time with unsigned char, so 0x80 and
                // 0xFF count as large, not negative.
                const bool low = hit < row.limit && !(row.nonZero && hit == 0);
                const bool fillerLow = filler < row.limit && !(row.nonZero && filler == 0);
                // A hit that is not low would not be found, and a low filler would be found before
                // it, so only pairs with a single possible answer go on.
                if (!low || fillerLow) continue;
                for (int length = 0; length <= 40; ++length) {
                    const std::string bytes(size_t(length), static_cast<char>(filler));
                    // When at equals length no hit is placed, and the scan must answer null.
                    for (int at = 0; at <= length; ++at) {
                        SCOPED_TRACE(testing::Message()
                                     << "byte " << int(hit) << " at " << at << " of " << length
                                     << " bytes " << int(filler));
                        std::string text = bytes;
                        // The hit goes into a fresh copy, so no earlier hit is left in the text.
                        if (at < length) text[size_t(at)] = char(hit);
                        char* found = FpXmlBytes::FirstLowByte(text.data(), text.data() + length,
                                                               row.limit, row.nonZero);
                        EXPECT_EQ(found, at < length ? text.data() + at : nullptr);
                    }
                }
            }
        }
    }
}

}  // namespace
