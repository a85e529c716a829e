// The map page call texts: golden texts from the templates, the escaping of user texts per
// layer, the buffer bound and the one-code-point UTF-8 encoder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "mapcore/javascript_ni/JsonEncoder.h"
#include "mapcore/javascript_ni/MapTextEscape.h"

using Map::core::JsonCommonParam;
using Map::core::JsonEncoder;

namespace {

// Reads the file in binary mode so its bytes reach the comparison unchanged. A file that can't be
// opened gives an empty string, so the test fails at its comparison and not here.
std::string Golden(const char* name) {
    std::ifstream in(std::string(KIV_MAP_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The encoder hands back an array the caller must free with delete[], hence the char[] form of
// unique_ptr. A null result becomes "<null>", so a refused call can be compared like any other
// text and no string is built from a null pointer.
std::string Encoded(const JsonCommonParam& param, bool init = false) {
    JsonEncoder encoder;
    std::unique_ptr<char[]> call(init ? encoder.EncodeInitParam(&param) : encoder.Encode(&param));
    return call ? std::string(call.get()) : std::string("<null>");
}

}  // namespace

TEST(MapJsonTest, CallsMatchTheGoldenTexts) {
    JsonCommonParam fresh;
    EXPECT_EQ(Encoded(fresh), Golden("fresh.txt"));

    JsonCommonParam init;
    init.InitLatlng = {35.68054962158203, 139.7672119140625};
    init.UpdateFunction(10);
    EXPECT_EQ(Encoded(init, true), Golden("init.txt"));

    JsonCommonParam zoom;
    zoom.UpdateCenter({35.68054962158203, 139.7672119140625});
    zoom.MapZoomLevel = 8;
    zoom.UpdateZoom(1);
    zoom.UpdateZoom(1);
    zoom.UpdateFunction(266);
    EXPECT_EQ(Encoded(zoom), Golden("zoom_in_twice.txt"));

    JsonCommonParam marker;
    marker.Marker.LatLon = {35.681236, 139.767125};
    marker.IconId = quv::ui::MapNaviBookMarkIcon;
    const char popup[] = "Tokyo Station, exit 3";
    // The length leaves out the literal's closing zero: 21 bytes for this text.
    ASSERT_EQ(marker.Marker.SetPopup(popup, sizeof popup - 1), 0);
    marker.UpdateFunction(117);
    EXPECT_EQ(Encoded(marker), Golden("marker_popup.txt"));

    JsonCommonParam route;
    // The two direction texts together hold an apostrophe, double quotes, an ampersand, backslash,
    // percent sign, newline and U+2028, so one golden text shows these escapes side by side.
    route.SetDirectionFrom("O'Hare \"T1\" & C:\\gate");
    route.SetDirectionTo("100% north\nline\u2028end");
    route.TravelMode = 2;
    route.UpdateStepIndex(3);
    route.UpdateFunction(1435);
    EXPECT_EQ(Encoded(route), Golden("directions.txt"));
}

// The 30 bytes before the text are the room for "javascript:jscallnativebinder(", which is 30
// characters long; the opening apostrophe therefore stands at index 30 both in the buffer and in
// the finished call. The reported length counts from the buffer's start, gap included, so length -
// 1 is the closing apostrophe.
TEST(MapJsonTest, SerialiserWritesAtOffsetThirtyAndReportsTheEnd) {
    JsonCommonParam param;
    char* buffer = nullptr;
    int length = 0;
    ASSERT_EQ(param.Serialize(&buffer, &length), 0);
    std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    EXPECT_EQ(buffer[30], '\'');
    EXPECT_EQ(length, 30 + int(std::strlen(buffer + 30)));
    EXPECT_EQ(buffer[length - 1], '\'');

    const std::string call = Encoded(param);
    EXPECT_EQ(call.substr(0, 31), "javascript:jscallnativebinder('");
    EXPECT_EQ(call.substr(call.size() - 3), "');");
    EXPECT_EQ(call.find('"'), std::string::npos) << "quotes travel only as entities";
}

TEST(MapJsonTest, EscapesEachLayer) {
    struct Row {
        const char* in;
        const char* param;  // inside the parameter text
        const char* call;   // between a call's apostrophes
    };
    const Row rows[] = {
        {"Shinjuku 3-chome, Tokyo", "Shinjuku 3-chome, Tokyo", "Shinjuku 3-chome, Tokyo"},
        {"\"", "\\\\u0022", "\""},
        {"&quot;", "\\\\u0026quot;", "&quot;"},
        {"'", "\\'", "\\'"},
        {"\\", "\\\\\\\\", "\\\\"},
        {"a\nb", "a\\\\u000ab", "a\\x0ab"},
        {"\x7f", "\\x7f", "\\x7f"},
        {"x\u2028y\u2029", "x\\u2028y\\u2029", "x\\u2028y\\u2029"},
        {"50%", "50%25", "50%25"},
        {"');alert(1);//", "\\');alert(1);//", "\\');alert(1);//"},
        {"\u00e9\u6771\U0001F5FA", "\u00e9\u6771\U0001F5FA", "\u00e9\u6771\U0001F5FA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(Map::core::EscapeParamText(row.in), row.param);
        EXPECT_EQ(Map::core::EscapeCallText(row.in), row.call);
    }
}

TEST(MapJsonTest, TextThatWouldNotFitTheBufferIsRefusedNotCut) {
    // Removes the 30-byte prefix and the closing ");" from a fresh call, leaving the quoted text
    // with both apostrophes. The plain letters added below take one byte each, so room is exactly
    // what can be added.
    const int fresh_length = int(Encoded(JsonCommonParam()).size()) - 30 - 2;
    const int room = JsonCommonParam::c_maxTextBytes - fresh_length;  // popup bytes that fit
    ASSERT_EQ(JsonCommonParam::c_maxTextBytes, 4063);
    for (int popup_bytes : {room, room + 1}) {
        SCOPED_TRACE(popup_bytes);
        JsonCommonParam param;
        // The popup takes 2048 of the bytes and the direction text takes the rest. This needs room
        // to be at least 2048, since a negative count would make the string constructor throw.
        param.SetDirectionFrom(std::string(popup_bytes - 2048, 'f').c_str());
        const std::string popup(2048, 'p');
        ASSERT_EQ(param.Marker.SetPopup(popup.c_str(), 2048), 0);
        char* buffer = nullptr;
        int length = 0;
        const int result = param.Serialize(&buffer, &length);
        std::unique_ptr<char[]> owned(buffer);
        if (popup_bytes == room) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(length, 30 + 4063);
            // At the limit the call is 30 + 4063 + 2 = 4095 bytes, or 4096 with its closing zero.
            // One more popup byte must give an error and a null buffer.
            EXPECT_EQ(Encoded(param).size(), 4095u);
        } else {
            EXPECT_EQ(result, quv::ui::MAP_RESULT_NO_MEMORY);
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(Encoded(param), "<null>");
        }
    }
    // Escapes count: a popup of apostrophes doubles in size.
    JsonCommonParam quotes;
    const std::string popup(2048, '\'');
    ASSERT_EQ(quotes.Marker.SetPopup(popup.c_str(), 2048), 0);
    quotes.SetDirectionFrom(popup.c_str());
    EXPECT_EQ(Encoded(quotes), "<null>");
}

TEST(MapJsonTest, EncodesOneCodePointAsUtf8) {
    struct Row {
        unsigned long code;
        // Built from a literal, so the bytes end at the first zero; a row for code 0 would need an
        // explicit length.
        std::string bytes;
    };
    // Rows sit on the edges where the byte count changes, such as 0x7F and 0x80. 0x6771 splits
    // into bits 0110, 011101 and 110001, giving e6 9d b1. The last three rows lie above Unicode's
    // 0x10FFFF and use the older long forms, up to six bytes.
    const Row rows[] = {
        {0x41, "\x41"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0x7FF, "\xdf\xbf"},
        {0x6771, "\xe6\x9d\xb1"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1FFFFF, "\xf7\xbf\xbf\xbf"},
        {0x200000, "\xf8\x88\x80\x80\x80"},
        {0x7FFFFFFF, "\xfd\xbf\xbf\xbf\xbf\xbf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        unsigned char out[8] = {};
        const int n = Map::core::MapUnicodeToUTF8Char(out, row.code);
        // Compares just the returned number of bytes, so the encoder need not write a closing
        // zero.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), row.bytes);
    }
    EXPECT_EQ(Map::core::MapUnicodeToUTF8Char(nullptr, 0x41), 0);
}
