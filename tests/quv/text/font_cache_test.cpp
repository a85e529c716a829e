// The glyph cache: direct-mapped slots, completeness, expiry and failed writes, and the font
// library reading streamed glyphs through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../../common/device_folder.h"
#include "font_fixture.h"
#include "graphics/pgf_font/font_internal.h"
#include "graphics/text/fontcache/mycache.h"

namespace {

using fonttest::PatternGlyph;

int g_live = 0;
int g_failAfter = -1;  // allocations still allowed; -1 for no limit

void* CacheAlloc(int32_t size) {
    if (g_failAfter == 0) return nullptr;
    if (g_failAfter > 0) --g_failAfter;
    ++g_live;
    return std::malloc(size ? size : 1);
}
void CacheFree(void* p) {
    --g_live;
    std::free(p);
}
void* CacheCopy(void* d, const void* s, int32_t n) {
    return std::memcpy(d, s, n);
}

const myCache_t_initRec kInit = {CacheAlloc, CacheFree, CacheCopy};

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_live = 0;
        g_failAfter = -1;
        cache_ = myCache_new(&kInit, 71);
        ASSERT_NE(cache_, nullptr);
        i_ = myCache_getCacheInterfaceHandle(cache_);
    }
    void TearDown() override {
        myCache_delete(cache_);
        EXPECT_EQ(g_live, 0);
    }
    // Finds the key and, on a miss, writes it with kinds 0 to `kinds` - 1 of one byte each.
    void* Fill(uint32_t hash, const KivFontCacheKey& key, int kinds, int32_t* hit) {
        void* slot = i_->findFunc(cache_, hash, &key, hit);
        if (*hit) return slot;
        EXPECT_EQ(i_->writeKeyValueToCacheFunc(cache_, slot, &key), 0);
        uint8_t byte = static_cast<uint8_t>(key.keyValue2);
        decltype(i_->write0ToCacheFunc) writes[] = {i_->write0ToCacheFunc, i_->write1ToCacheFunc,
                                                    i_->write2ToCacheFunc, i_->write3ToCacheFunc};
        for (int k = 0; k < kinds; ++k) EXPECT_EQ(writes[k](cache_, slot, &byte, 1), 0);
        return slot;
    }

    myCache_t_Rec* cache_ = nullptr;
    KivFont_t_cacheSystemInterface* i_ = nullptr;
};

TEST(FontCacheNewTest, RefusesBadArgumentsAndFreesOnFailure) {
    g_live = 0;
    myCache_t_initRec noCopy = {CacheAlloc, CacheFree, nullptr};
    EXPECT_EQ(myCache_new(nullptr, 4), nullptr);
    EXPECT_EQ(myCache_new(&noCopy, 4), nullptr);
    EXPECT_EQ(myCache_new(&kInit, 0), nullptr);
    g_failAfter = 1;  // the record, not the slots
    EXPECT_EQ(myCache_new(&kInit, 4), nullptr);
    g_failAfter = -1;
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(myCache_getCacheInterfaceHandle(nullptr), nullptr);
    myCache_delete(nullptr);
    myCache_t_Rec* cache = myCache_new(&kInit, 4);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->locked, 0);
    EXPECT_EQ(static_cast<void*>(myCache_getCacheInterfaceHandle(cache)), cache);
    myCache_delete(cache);
    EXPECT_EQ(g_live, 0);
}

TEST_F(FontCacheTest, LookupsHitCompleteSlotsAndEvictOthers) {
    const KivFontCacheKey a = {0, 648, 0x41, 0}, b = {0, 648, 0x42, 0}, c = {0, 648, 0x43, 0};
    int32_t hit;
    Fill(5, a, 4, &hit);
    EXPECT_EQ(hit, 0);
    Fill(5, a, 4, &hit);
    EXPECT_EQ(hit, 1);
    // Same slot (5 + 71), other key: each lookup evicts the other.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Fill(5 + 71, b, 4, &hit);
        EXPECT_EQ(hit, 0);
        Fill(5, a, 4, &hit);
        EXPECT_EQ(hit, 0);
    }
    // Kind 3 never written: a miss with an equal key, and the slot is emptied.
    void* slot = Fill(9, c, 3, &hit);
    i_->findFunc(cache_, 9, &c, &hit);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(static_cast<myCache_t_Slot*>(slot)->touchedTime, 0u);
    uint8_t dst = 0xAA;
    EXPECT_EQ(i_->read0FromCacheFunc(cache_, slot, &dst), -1);
    EXPECT_EQ(dst, 0xAA);
    EXPECT_EQ(i_->findFunc(cache_, 1, &c, nullptr), nullptr);
    EXPECT_EQ(i_->findFunc(cache_, 1, nullptr, &hit), nullptr);
    EXPECT_EQ(i_->writeKeyValueToCacheFunc(cache_, nullptr, &c), -1);
}

TEST_F(FontCacheTest, ReadsCopyWhatWasWrittenAndZeroSizesSucceed) {
    const KivFontCacheKey k = {3, 448, 0x3042, 1};
    int32_t hit;
    void* slot = i_->findFunc(cache_, 12, &k, &hit);
    ASSERT_EQ(i_->writeKeyValueToCacheFunc(cache_, slot, &k), 0);
    const char text[] = "glyph";
    ASSERT_EQ(i_->write1ToCacheFunc(cache_, slot, text, 6), 0);
    ASSERT_EQ(i_->write2ToCacheFunc(cache_, slot, text, 0), 0);
    char out[8] = "xxxxxxx";
    EXPECT_EQ(i_->read1FromCacheFunc(cache_, slot, out), 0);
    EXPECT_STREQ(out, "glyph");
    std::strcpy(out, "xx");
    EXPECT_EQ(i_->read2FromCacheFunc(cache_, slot, out), 0);
    EXPECT_STREQ(out, "xx");
    EXPECT_EQ(i_->read3FromCacheFunc(cache_, slot, out), -1);
    uint32_t before = cache_->currentTime;
    EXPECT_EQ(i_->read1FromCacheFunc(cache_, slot, out), 0);
    EXPECT_EQ(cache_->currentTime, before + 1);
    EXPECT_EQ(static_cast<myCache_t_Slot*>(slot)->touchedTime, before + 1);
    // A failed allocation empties the whole slot.
    g_failAfter = 0;
    EXPECT_EQ(i_->write3ToCacheFunc(cache_, slot, text, 6), -1);
    g_failAfter = -1;
    EXPECT_EQ(static_cast<myCache_t_Slot*>(slot)->touchedTime, 0u);
    EXPECT_EQ(i_->read1FromCacheFunc(cache_, slot, out), -1);
}

TEST_F(FontCacheTest, LockAndExpiry) {
    int32_t hit;
    Fill(1, {0, 1, 1, 0}, 4, &hit);
    void* last = Fill(2, {0, 1, 2, 0}, 4, &hit);
    EXPECT_EQ(i_->unlockFunc(cache_), -1);
    ASSERT_EQ(i_->lockFunc(cache_), 0);
    EXPECT_EQ(i_->lockFunc(cache_), -1);
    EXPECT_EQ(myCache_expireAll(cache_, 0), -1);
    EXPECT_NE(cache_->pSlots[1].touchedTime, 0u);
    EXPECT_EQ(myCache_expireAll(cache_, 1), 0);
    EXPECT_EQ(cache_->locked, 1);
    EXPECT_EQ(cache_->pSlots[1].touchedTime, 0u);
    EXPECT_EQ(static_cast<myCache_t_Slot*>(last)->touchedTime != 0, true);
    ASSERT_EQ(i_->unlockFunc(cache_), 0);
    EXPECT_EQ(myCache_expireAll(cache_, 0), 0);
    EXPECT_EQ(cache_->locked, 0);
}

// Streamed fonts read through the cache; fonts that are not system fonts never share keys.
class CachedFontTest : public fonttest::FontLibTest {
protected:
    void SetUp() override {
        g_live = 0;
        g_failAfter = -1;
        cacheRec_ = myCache_new(&kInit, 71);
        cache_ = myCache_getCacheInterfaceHandle(cacheRec_);
        fonttest::FontLibTest::SetUp();
    }
    void TearDown() override {
        fonttest::FontLibTest::TearDown();
        myCache_delete(cacheRec_);
        EXPECT_EQ(g_live, 0);
    }
    static KivFont_t_handle Open(void*, const char* path, KivFont_t_error* err) {
        FILE* f = std::fopen(path, "rb");
        *err = f ? 0 : KIV_FONT_ERROR_FILEOPEN;
        return f;
    }
    static KivFont_t_error Close(void*, KivFont_t_handle h) {
        return std::fclose(static_cast<FILE*>(h));
    }
    static uint32_t Read(void*, KivFont_t_handle h, void* b, uint32_t u, uint32_t n,
                         KivFont_t_error* err) {
        *err = 0;
        ++reads;
        return static_cast<uint32_t>(std::fread(b, u, n, static_cast<FILE*>(h)));
    }
    static KivFont_t_error Seek(void*, KivFont_t_handle h, uint32_t offset) {
        return std::fseek(static_cast<FILE*>(h), offset, SEEK_SET) ? KIV_FONT_ERROR_FILESEEK : 0;
    }
    // Fonts open as files read through the callbacks above.
    void StreamFiles() {
        auto* lib = static_cast<kivfont::LibInstance*>(lib_);
        lib->initRec.openFunc = Open;
        lib->initRec.closeFunc = Close;
        lib->initRec.readFunc = Read;
        lib->initRec.seekFunc = Seek;
    }
    static inline int reads = 0;
    myCache_t_Rec* cacheRec_ = nullptr;
};

TEST_F(CachedFontTest, AStreamedUserFileAndSystemFontZeroKeepTheirOwnGlyphs) {
    kivtest::DeviceFolder folder("fontcache");
    pgfgen::Font narrow, wide;
    narrow.glyphs = {PatternGlyph(0x41, 2, 2)};
    wide.glyphs = {PatternGlyph(0x41, 6, 3)};  // same charSizeH64 and code
    std::vector<uint8_t> n = pgfgen::Write(narrow).bytes, w = pgfgen::Write(wide).bytes;
    folder.Write("jpn0.pgf", std::string(n.begin(), n.end()));
    folder.Write("user.pgf", std::string(w.begin(), w.end()));
    auto* lib = static_cast<kivfont::LibInstance*>(lib_);
    std::snprintf(lib->aSystemFontPath, 1024, "%s", folder.Path("").c_str());
    StreamFiles();
    KivFont_t_error err;
    KivFont_t_fontId system = kivFontOpen(lib_, 0, 0, &err);
    KivFont_t_fontId user =
        kivFontOpenUserFile(lib_, (folder.Host() / "user.pgf").c_str(), 0, &err);
    ASSERT_TRUE(system && user);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        KivFont_t_charInfo a, b;
        ASSERT_EQ(kivFontGetCharInfo(system, 0x41, &a), 0);
        ASSERT_EQ(kivFontGetCharInfo(user, 0x41, &b), 0);
        EXPECT_EQ(a.bitmapWidth, 2u);
        EXPECT_EQ(b.bitmapWidth, 6u);
    }
    // The second read of a glyph comes from the cache, not the file.
    fonttest::Buffer8 first(8, 4), second(8, 4);
    ASSERT_EQ(kivFontGetCharGlyphImage(user, 0x41, &first.rec), 0);
    reads = 0;
    ASSERT_EQ(kivFontGetCharGlyphImage(user, 0x41, &second.rec), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_EQ(cacheRec_->locked, 0);
}

// The cache keeps a glyph's decoded image with the brightness it was decoded with: a warm draw
// gives the cold pixels, and a change of brightness between warm draws is not missed.
TEST_F(CachedFontTest, WarmGlyphsKeepTheImageOfTheirBrightness) {
    kivtest::DeviceFolder folder("fontcache_warm");
    pgfgen::Font font;
    font.glyphs = {PatternGlyph(0x41, 5, 3)};
    std::vector<uint8_t> bytes = pgfgen::Write(font).bytes;
    folder.Write("user.pgf", std::string(bytes.begin(), bytes.end()));
    StreamFiles();
    KivFont_t_error err;
    KivFont_t_fontId user =
        kivFontOpenUserFile(lib_, (folder.Host() / "user.pgf").c_str(), 0, &err);
    ASSERT_TRUE(user);
    KivFont_t_charInfo info;
    ASSERT_EQ(kivFontGetCharInfo(user, 0x41, &info), 0);  // a slot with the metrics only
    auto draw = [&] {
        fonttest::Buffer8 b(8, 4);
        EXPECT_EQ(kivFontGetCharGlyphImage(user, 0x41, &b.rec), 0);
        return b.pixels;
    };
    const std::vector<uint8_t> cold = draw();
    reads = 0;
    EXPECT_EQ(draw(), cold);
    EXPECT_EQ(reads, 0);
    const uint8_t kBrightness[16] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15};
    std::vector<uint8_t> bright = cold;
    for (uint8_t& p : bright) p = static_cast<uint8_t>(kBrightness[p / 17] * 17);
    auto* lib = static_cast<kivfont::LibInstance*>(lib_);
    lib->flag0 = 1;
    EXPECT_EQ(draw(), bright);
    EXPECT_EQ(draw(), bright);
    lib->flag0 = 0;
    EXPECT_EQ(draw(), cold);
    EXPECT_EQ(reads, 0);
}

}  // namespace
