// Unicode to glyph address lookup of the Chinese dot font, in the font's GB18030 order.
#pragma once

#include <cstdint>

struct KivGB18030FontConfig {
    uint8_t size;  // bytes per glyph
    uint8_t _pad_[3];
    const void* ucs2gb18030_bin;  // not used
};

struct UcsOrderGB18030 {
    uint16_t begin;
    uint16_t end;   // 0 for a single code
    uint16_t base;  // glyph number of begin
    uint8_t _pad_[2] = {};
};

// 0, or -3 when already started.
int kivGB18030FontInit(const KivGB18030FontConfig* config);
// 0 with the byte address of the code's glyph; -2 not started, -4 null adrs, -7 no glyph.
int kivGB18030FontGetAdrs(uint16_t unicode, int32_t* adrs, int32_t* font_type);
// 0, or -2 when not started.
int kivGB18030FontExit();
