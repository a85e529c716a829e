// The font library: instances, the font list and its search, the five access modes, shared
// records, long names and failures that leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../common/device_folder.h"
#include "font_fixture.h"
#include "graphics/pgf_font/font_internal.h"

namespace {

using fonttest::CountingHeap;
using fonttest::FontLibTest;
using fonttest::PatternGlyph;

kivfont::LibInstance* Lib(KivFont_t_libId id) {
    return static_cast<kivfont::LibInstance*>(id);
}

TEST(FontLibraryTest, MaxNumFontsMustLieInOneToEleven) {
    struct Case {
        uint32_t maxNumFonts;
        KivFont_t_error err;
    } cases[] = {{0, KIV_FONT_ERROR_ARG}, {1, 0}, {11, 0}, {12, KIV_FONT_ERROR_ARG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNumFonts);
        CountingHeap heap;
        KivFont_t_initRec init = fonttest::InitRec(&heap, c.maxNumFonts);
        KivFont_t_error err = 1;
        KivFont_t_libId lib = kivFontNewLib(&init, &err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(lib != nullptr, c.err == 0);
        if (lib) {
            EXPECT_EQ(kivFontDoneLib(lib), 0);
        }
        EXPECT_EQ(heap.live, 0);
    }
    KivFont_t_initRec noFree = {};
    noFree.maxNumFonts = 1;
    noFree.allocFunc = CountingHeap::Alloc;
    KivFont_t_error err;
    EXPECT_EQ(kivFontNewLib(&noFree, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontDoneLib(nullptr), KIV_FONT_ERROR_NOLIBID);
}

TEST(FontLibraryTest, EveryAllocationOfNewLibFailingLeavesNothing) {
    for (int failAt = 0; failAt < 3; ++failAt) {
        SCOPED_TRACE(failAt);
        CountingHeap heap;
        heap.failAt = failAt;
        KivFont_t_initRec init = fonttest::InitRec(&heap);
        KivFont_t_error err = 0;
        EXPECT_EQ(kivFontNewLib(&init, &err), nullptr);
        EXPECT_EQ(err, KIV_FONT_ERROR_NOMEMORY);
        EXPECT_EQ(heap.live, 0);
    }
}

class FontListTest : public FontLibTest {};

TEST_F(FontListTest, ResolutionAndConversions) {
    KivFont_t_error err = 1;
    EXPECT_FLOAT_EQ(kivFontPixelToPointH(lib_, 128.0f, &err), 72.0f);
    EXPECT_EQ(err, 0);
    EXPECT_FLOAT_EQ(kivFontPointToPixelV(lib_, 72.0f, &err), 128.0f);
    EXPECT_EQ(kivFontSetResolution(lib_, 0.0f, 96.0f), KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontSetResolution(lib_, 64.0f, 96.0f), 0);
    EXPECT_FLOAT_EQ(kivFontPixelToPointV(lib_, 96.0f, &err), 72.0f);
    EXPECT_FLOAT_EQ(kivFontPointToPixelH(nullptr, 1.0f, &err), 0.0f);
    EXPECT_EQ(err, KIV_FONT_ERROR_NOLIBID);
    Lib(lib_)->hResolution = 0.0f;
    EXPECT_FLOAT_EQ(kivFontPixelToPointH(lib_, 5.0f, &err), 0.0f);
    EXPECT_EQ(err, KIV_FONT_ERROR_RESOLUTION);
    EXPECT_EQ(kivFontSetAltCharacterCode(nullptr, 0x20), KIV_FONT_ERROR_NOLIBID);
}

TEST_F(FontListTest, TheBuiltInListHoldsEighteenEntries) {
    KivFont_t_error err = 1;
    EXPECT_EQ(kivFontGetNumFontList(lib_, &err), 18);
    KivFont_t_fontStyleInfo list[18] = {};
    EXPECT_EQ(kivFontGetFontList(lib_, list, 5), 0);
    EXPECT_STREQ(list[4].fileName, "ltn3.pgf");
    EXPECT_STREQ(list[5].fileName, "");
    EXPECT_EQ(kivFontGetFontList(lib_, nullptr, 5), KIV_FONT_ERROR_ARG);
    KivFont_t_fontStyleInfo entry;
    EXPECT_EQ(kivFontGetFontInfoByIndexNumber(lib_, &entry, 17), 0);
    EXPECT_EQ(entry.languageCode, KIV_FONT_LANGUAGE_K);
    EXPECT_STREQ(entry.fileName, "ltn0.pgf");
    EXPECT_EQ(kivFontGetFontInfoByIndexNumber(lib_, &entry, 18), KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontGetFontInfoByIndexNumber(nullptr, &entry, 0), KIV_FONT_ERROR_NOLIBID);
}

TEST_F(FontListTest, SearchesFindTheBestAndTheExactEntry) {
    struct Case {
        const char* name;
        KivFont_t_fontStyleInfo request;
        KivFont_t_fontIndex optimum, exact;
    };
    auto request = [](float h, float hRes, uint16_t family, uint16_t style, uint16_t language,
                      const char* file) {
        KivFont_t_fontStyleInfo r = {};
        r.hSize = h;
        r.hResolution = hRes;
        r.familyCode = family;
        r.style = style;
        r.languageCode = language;
        std::strcpy(r.fileName, file);
        return r;
    };
    const Case cases[] = {
        {"10.125 pt at 128 dpi", request(10.125f, 128, 0, 0, 0, ""), 0, 0},
        {"7 pt", request(7.0f, 0, 0, 0, 0, ""), 9, 9},
        {"Latin only: the last Latin entry", request(0, 0, 0, 0, 2, ""), 16, 1},
        {"Korean only", request(0, 0, 0, 0, 3, ""), 17, 17},
        {"Japanese regular falls back to Japanese", request(0, 0, 0, 1, 1, ""), 0, -1},
        {"8 pt has no exact entry", request(8.0f, 128, 0, 0, 0, ""), 9, -1},
        {"serif bold oblique", request(10.125f, 0, 2, 6, 2, ""), 8, 8},
        {"small sans bold", request(7.0f, 0, 1, 5, 2, ""), 13, 13},
        {"by file name", request(0, 0, 0, 0, 0, "ltn3.pgf"), 4, 4},
        {"empty request", request(0, 0, 0, 0, 0, ""), 0, 0},
        {"resolution without size counts as empty", request(0, 96, 0, 0, 0, ""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivFont_t_error err = 1;
        EXPECT_EQ(kivFontFindOptimumFont(lib_, &c.request, &err), c.optimum);
        EXPECT_EQ(err, 0);
        err = 1;
        EXPECT_EQ(kivFontFindFont(lib_, &c.request, &err), c.exact);
        EXPECT_EQ(err, 0);
    }
    KivFont_t_error err;
    EXPECT_EQ(kivFontFindOptimumFont(lib_, nullptr, &err), 0);
    EXPECT_EQ(err, KIV_FONT_ERROR_NOLIBID);
    EXPECT_EQ(kivFontFindFont(lib_, nullptr, &err), 0);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
}

// User-file callbacks over host files, with a read that can be made to fail.
struct HostFiles {
    int reads = 0;
    int failReadAt = -1;
    static KivFont_t_handle Open(void* user, const char* path, KivFont_t_error* err) {
        FILE* f = std::fopen(path, "rb");
        *err = f ? 0 : KIV_FONT_ERROR_FILEOPEN;
        return f;
    }
    static KivFont_t_error Close(void*, KivFont_t_handle h) {
        std::fclose(static_cast<FILE*>(h));
        return 0;
    }
    static uint32_t Read(void* user, KivFont_t_handle h, void* buffer, uint32_t unit, uint32_t n,
                         KivFont_t_error* err);
    static KivFont_t_error Seek(void*, KivFont_t_handle h, uint32_t offset) {
        return std::fseek(static_cast<FILE*>(h), offset, SEEK_SET) ? KIV_FONT_ERROR_FILESEEK : 0;
    }
};

// A heap followed by the file callbacks' state, so both reach the callbacks as user data.
struct HeapAndFiles {
    CountingHeap heap;
    HostFiles files;
};

uint32_t HostFiles::Read(void* user, KivFont_t_handle h, void* buffer, uint32_t unit, uint32_t n,
                         KivFont_t_error* err) {
    HostFiles* self = &static_cast<HeapAndFiles*>(user)->files;
    if (self->failReadAt >= 0 && self->reads++ >= self->failReadAt) {
        *err = KIV_FONT_ERROR_FILEREAD;
        return 0;
    }
    *err = 0;
    return static_cast<uint32_t>(std::fread(buffer, unit, n, static_cast<FILE*>(h)));
}

pgfgen::Font FixtureFont() {
    pgfgen::Font font;
    for (uint16_t code = 0x41; code < 0x48; ++code)
        font.glyphs.push_back(PatternGlyph(code, 3 + code % 5, 2 + code % 3, code));
    return font;
}

class FontModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = pgfgen::Write(FixtureFont()).bytes;
        std::string text(bytes_.begin(), bytes_.end());
        userPath_ = folder_.Write("user.pgf", text);
        hostPath_ = (folder_.Host() / "user.pgf").string();
        folder_.Write("ltn0.pgf", text);
        KivFont_t_initRec init = fonttest::InitRec(&state_.heap, 11);
        init.userData = &state_;  // the heap is its first member
        init.openFunc = HostFiles::Open;
        init.closeFunc = HostFiles::Close;
        init.readFunc = HostFiles::Read;
        init.seekFunc = HostFiles::Seek;
        KivFont_t_error err;
        lib_ = kivFontNewLib(&init, &err);
        ASSERT_NE(lib_, nullptr);
        // The system font folder becomes the test's own, which holds the fixture as ltn0.pgf.
        std::snprintf(Lib(lib_)->aSystemFontPath, 1024, "%s", folder_.Path("").c_str());
        baseline_ = state_.heap.live;
    }
    void TearDown() override {
        kivFontDoneLib(lib_);
        EXPECT_EQ(state_.heap.live, 0);
    }

    // Opens the fixture in one of the five internal modes.
    KivFont_t_fontId Open(int mode, KivFont_t_error* err) {
        switch (mode) {
            case 0:
            case 1:
                return kivFontOpen(lib_, 1, mode, err);
            case 2:
                return kivFontOpenUserFile(lib_, hostPath_.c_str(), 0, err);
            case 3:
                return kivFontOpenUserFile(lib_, userPath_.c_str(), 1, err);
            default:
                return kivFontOpenUserMemory(lib_, bytes_.data(),
                                             static_cast<uint32_t>(bytes_.size()), err);
        }
    }

    std::vector<uint8_t> DrawAll(KivFont_t_fontId id) {
        fonttest::Buffer8 buffer(64, 8);
        for (uint16_t code = 0x41; code < 0x48; ++code) {
            buffer.rec.xPos64 = (code - 0x41) * 9 * 64 + 21;
            EXPECT_EQ(kivFontGetCharGlyphImage(id, code, &buffer.rec), 0);
        }
        return buffer.pixels;
    }

    kivtest::DeviceFolder folder_{"fontmodes"};
    std::vector<uint8_t> bytes_;
    std::string userPath_, hostPath_;
    HeapAndFiles state_;
    KivFont_t_libId lib_ = nullptr;
    int baseline_ = 0;
};

TEST_F(FontModesTest, AllFiveModesDrawTheSame) {
    std::vector<uint8_t> first;
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        KivFont_t_error err = 1;
        KivFont_t_fontId id = Open(mode, &err);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(static_cast<kivfont::FontSlot*>(id)->fontAccessInfo->accessMode,
                  static_cast<uint32_t>(mode));
        std::vector<uint8_t> drawn = DrawAll(id);
        if (mode == 0) first = drawn;
        EXPECT_EQ(drawn, first);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0), static_cast<long>(drawn.size()));
        KivFont_t_fontInfo info;
        ASSERT_EQ(kivFontGetFontInfo(id, &info), 0);
        EXPECT_FLOAT_EQ(info.fontStyleInfo.hSize, 10.125f);
        EXPECT_STREQ(info.fontStyleInfo.fontName, mode < 2 ? "Kiv Sans" : "");
        EXPECT_EQ(info.fontStyleInfo.languageCode, mode < 2 ? 2 : 0);
        EXPECT_EQ(info.numChars, 7u);
        EXPECT_EQ(kivFontClose(id), 0);
    }
}

TEST_F(FontModesTest, OpeningTheSameFontTwiceSharesOneRecord) {
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        KivFont_t_error err;
        KivFont_t_fontId a = Open(mode, &err);
        KivFont_t_fontId b = Open(mode, &err);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(Lib(lib_)->numOpenedFont, 2);
        EXPECT_EQ(Lib(lib_)->numOpenedFile, 1);
        EXPECT_EQ(kivFontClose(a), 0);
        EXPECT_EQ(kivFontClose(a), 0);  // closing a closed slot is harmless
        EXPECT_EQ(kivFontIsElement(b, 0x42), 1);
        fonttest::Buffer8 buffer(8, 8);
        EXPECT_EQ(kivFontGetCharGlyphImage(b, 0x42, &buffer.rec), 0);
        EXPECT_EQ(kivFontClose(b), 0);
        EXPECT_EQ(Lib(lib_)->numOpenedFile, 0);
    }
}

TEST_F(FontModesTest, EveryFailedAllocationOrReadLeavesExactCounts) {
    for (int mode = 0; mode < 5; ++mode) {
        for (int failAt = 0;; ++failAt) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " allocation " << failAt);
            state_.heap.calls = 0;
            state_.heap.failAt = failAt;
            KivFont_t_error err = 0;
            KivFont_t_fontId id = Open(mode, &err);
            state_.heap.failAt = -1;
            if (id) {
                kivFontClose(id);
                break;
            }
            EXPECT_NE(err, 0);
            EXPECT_EQ(Lib(lib_)->numOpenedFont, 0);
            EXPECT_EQ(Lib(lib_)->numOpenedFile, 0);
            EXPECT_EQ(state_.heap.live, baseline_);
            ASSERT_LT(failAt, 20);
        }
    }
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE(testing::Message() << "read " << failAt);
        state_.files.reads = 0;
        state_.files.failReadAt = failAt;
        KivFont_t_error err = 0;
        KivFont_t_fontId id = Open(2, &err);
        state_.files.failReadAt = -1;
        if (id) {
            kivFontClose(id);
            break;
        }
        EXPECT_EQ(err, KIV_FONT_ERROR_FILEREAD);
        EXPECT_EQ(Lib(lib_)->numOpenedFile, 0);
        EXPECT_EQ(state_.heap.live, baseline_);
        ASSERT_LT(failAt, 20);
    }
}

TEST_F(FontModesTest, GlyphAllocationFailureIsReportedAndLeaksNothing) {
    KivFont_t_error err;
    KivFont_t_fontId id = Open(4, &err);
    ASSERT_NE(id, nullptr);
    state_.heap.calls = 0;
    state_.heap.failAt = 1;  // the image buffer
    fonttest::Buffer8 buffer(8, 8);
    EXPECT_EQ(kivFontGetCharGlyphImage(id, 0x41, &buffer.rec), KIV_FONT_ERROR_NOMEMORY);
    state_.heap.failAt = -1;
    EXPECT_EQ(kivFontGetCharGlyphImage(id, 0x41, &buffer.rec), 0);
    kivFontClose(id);
    EXPECT_EQ(state_.heap.live, baseline_);
}

TEST_F(FontModesTest, PathsAndNamesAreCheckedWhole) {
    KivFont_t_error err;
    // System folder plus file name: 63 characters open, 64 are refused.
    const std::string folder = "host0:" + std::string(60, 'd');
    std::snprintf(Lib(lib_)->aSystemFontPath, 1024, "%s", folder.substr(0, 55).c_str());
    EXPECT_EQ(kivFontOpen(lib_, 1, 1, &err), nullptr);  // 63 characters: the file is missing
    EXPECT_EQ(err, KIV_FONT_ERROR_FILEOPEN);
    std::snprintf(Lib(lib_)->aSystemFontPath, 1024, "%s", folder.substr(0, 56).c_str());
    EXPECT_EQ(kivFontOpen(lib_, 1, 1, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_TOOLONGPATH);
    // A user path the path buffer cannot hold is refused, not cut.
    std::string tooLong(1100, 'x');
    EXPECT_EQ(kivFontOpenUserFile(lib_, tooLong.c_str(), 1, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontOpenUserFile(lib_, nullptr, 1, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    // Two files whose names agree in their first 64 bytes are two fonts.
    std::string prefix(70, 'n');
    pgfgen::Font wide;
    wide.glyphs = {PatternGlyph(0x41, 9, 2)};
    std::vector<uint8_t> wideBytes = pgfgen::Write(wide).bytes;
    std::string a = folder_.Write(prefix + "a.pgf", std::string(bytes_.begin(), bytes_.end()));
    std::string b =
        folder_.Write(prefix + "b.pgf", std::string(wideBytes.begin(), wideBytes.end()));
    KivFont_t_fontId fa = kivFontOpenUserFile(lib_, a.c_str(), 1, &err);
    KivFont_t_fontId fb = kivFontOpenUserFile(lib_, b.c_str(), 1, &err);
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(Lib(lib_)->numOpenedFile, 2);
    KivFont_t_irect ra, rb;
    ASSERT_EQ(kivFontGetCharImageRect(fa, 0x41, &ra), 0);
    ASSERT_EQ(kivFontGetCharImageRect(fb, 0x41, &rb), 0);
    EXPECT_EQ(ra.width, 3);
    EXPECT_EQ(rb.width, 9);
}

TEST_F(FontModesTest, OpenArgumentsAndSlotLimits) {
    KivFont_t_error err;
    EXPECT_EQ(kivFontOpen(nullptr, 1, 0, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_NOLIBID);
    EXPECT_EQ(kivFontOpen(lib_, 18, 0, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontOpenUserMemory(lib_, nullptr, 10, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontOpenUserMemory(lib_, bytes_.data(), 0, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontOpenUserFile(lib_, "host0:missing.pgf", 1, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_FILEOPEN);
    EXPECT_EQ(kivFontClose(nullptr), KIV_FONT_ERROR_ARG);
    std::vector<KivFont_t_fontId> open;
    for (int i = 0; i < 11; ++i) open.push_back(Open(4, &err));
    EXPECT_EQ(Open(4, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_TOOMANYOPENED);
    EXPECT_EQ(Lib(lib_)->numOpenedFont, 11);
    // kivFontDoneLib closes what is still open.
}

TEST(FontLibraryTest, StreamedUserFilesNeedAllFourCallbacks) {
    CountingHeap heap;
    KivFont_t_initRec init = fonttest::InitRec(&heap);
    KivFont_t_error err;
    KivFont_t_libId lib = kivFontNewLib(&init, &err);
    EXPECT_EQ(kivFontOpenUserFile(lib, "host0:any.pgf", 0, &err), nullptr);
    EXPECT_EQ(err, KIV_FONT_ERROR_ARG);
    kivFontDoneLib(lib);
}

}  // namespace
