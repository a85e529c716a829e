// kivfont's pad button pictures at the bytes 0x10-0x1B: as tall as the capitals, standing on
// the baseline, spaced like letters, each its own picture, arrows pointing their way, and
// shifted by the sub-pixel phase.
#include <gtest/gtest.h>

#include <cmath>

#include "font_files.h"

namespace {

constexpr int kSheetWidth = 256, kSheetHeight = 128;

class PadButtonFontTest : public fonttest::FontFixture {
protected:
    std::unique_ptr<Font> Build(char const* ranges, bool padButtons) {
        kivfont::Font built =
            fonttest::RenderedBoldFont(ranges, padButtons, 1, kSheetWidth, kSheetHeight);
        std::unique_ptr<Font> font(m_fonts->Request(Loaded(built.config), Loaded(built.sheet)));
        EXPECT_TRUE(font->IsReady());
        return font;
    }

    // The coverage of one phase of a character, row by row.
    struct Ink {
        std::vector<int> alpha;
        int width = 0, height = 0;
        // Ink-weighted centre along the x (0) or y (1) axis, in pixels from the box's edge.
        double Centroid(int axis) const {
            double sum = 0, weighted = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    int a = alpha[size_t(y) * width + x];
                    sum += a;
                    weighted += a * ((axis == 0 ? x : y) + 0.5);
                }
            return sum ? weighted / sum : 0;
        }
        // Ink-weighted centre minus the centre of the inked box, in pixels (y downward).
        double Offcentre(int axis) const {
            int low = INT32_MAX, high = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (alpha[size_t(y) * width + x]) {
                        low = std::min(low, axis == 0 ? x : y);
                        high = std::max(high, axis == 0 ? x : y);
                    }
            return high < 0 ? 0 : Centroid(axis) - (low + high + 1) / 2.0;
        }
        // The ink of the first (side -1) or last (side 1) inked column (axis 0) or row (1).
        int EndInk(int axis, int side) const {
            int lines = axis == 0 ? width : height, across = axis == 0 ? height : width;
            for (int i = 0; i < lines; ++i) {
                int line = side < 0 ? i : lines - 1 - i, sum = 0;
                for (int j = 0; j < across; ++j)
                    sum += axis == 0 ? alpha[size_t(j) * width + line]
                                     : alpha[size_t(line) * width + j];
                if (sum) return sum;
            }
            return 0;
        }
    };
    static Ink InkOf(Font& font, Font::Character const& c, int phase) {
        Ink ink;
        ink.width = c.width;
        ink.height = c.height;
        auto const& texels = font.Sheet()->GetMetaData().data;
        int left = int(std::lround(c.u[2 * phase] * kSheetWidth)),
            top = int(std::lround(c.v[2 * phase] * kSheetHeight));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ink.alpha.push_back(
                    uint8_t(texels[4 * (size_t(top + y) * kSheetWidth + left + x) + 3]));
        return ink;
    }
};

TEST_F(PadButtonFontTest, TheTwelveButtonsArePicturesAsTallAsTheCapitalsAndSpacedLikeLetters) {
    std::unique_ptr<Font> font = Build("63,72", true);
    auto const& characters = font->GetCharacters();
    ASSERT_EQ(characters.size(), 14u);
    Font::Character const& capital = characters.at('H');
    std::vector<Ink> pictures;
    for (unsigned button = 0x10; button <= 0x1B; ++button) {
        SCOPED_TRACE(button);
        ASSERT_EQ(characters.count(button), 1u);
        Font::Character const& c = characters.at(button);
        EXPECT_TRUE(c.HasPicture());
        EXPECT_NEAR(c.height, capital.height, 1);
        EXPECT_EQ(c.yOffset, c.height) << "stands on the baseline";
        EXPECT_GT(c.xOffset, 0);
        EXPECT_GE(c.width, c.height);
        EXPECT_GE(c.advance, 2 * (c.xOffset + c.width)) << "in half pixels";
        Ink ink = InkOf(*font, c, 0);
        int inked = 0;
        for (int a : ink.alpha) inked += a > 0;
        EXPECT_GT(inked, c.height * 2);
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(pictures[other].alpha, ink.alpha) << "same as " << 0x10 + other;
        // The second phase is the first moved right by half a pixel.
        EXPECT_NEAR(InkOf(*font, c, 1).Centroid(0) - ink.Centroid(0), 0.5, 0.15);
        pictures.push_back(std::move(ink));
    }
    // SELECT and START are labelled pills, wider than a face button.
    for (unsigned pill : {0x18u, 0x19u}) EXPECT_GT(characters.at(pill).width, 2 * capital.height);
    // An arrow ends in a point on the side it points to and in a shaft on the other, and is
    // even across.
    struct Arrow {
        unsigned codePoint;
        int axis, side;  // sheet rows grow downward
    } arrows[] = {{0x10, 1, -1}, {0x11, 1, 1}, {0x12, 0, -1}, {0x13, 0, 1}};
    for (Arrow const& arrow : arrows) {
        SCOPED_TRACE(arrow.codePoint);
        Ink const& ink = pictures[arrow.codePoint - 0x10];
        EXPECT_LT(2 * ink.EndInk(arrow.axis, arrow.side), ink.EndInk(arrow.axis, -arrow.side));
        EXPECT_NEAR(ink.Offcentre(1 - arrow.axis), 0, 0.2);
    }
}

TEST_F(PadButtonFontTest, WithoutThePicturesTheControlBytesStayOutOfTheFont) {
    std::unique_ptr<Font> font = Build("16-27,72", false);
    EXPECT_EQ(font->GetCharacters().size(), 1u);
    EXPECT_EQ(font->GetCharacters().count('H'), 1u);
}

}  // namespace
