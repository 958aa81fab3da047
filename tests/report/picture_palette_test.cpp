// Pictures turned into a palette and indices: read back pixel by pixel the way a PDF reader
// does (high nibble first, each row starting on a byte), for palettes at and beyond their limits
// and for widths that leave half a byte at the end of each row.

#include "report/picture_palette.h"

#include <gtest/gtest.h>

#include <string>

namespace vqs {
namespace {

// Colour number c as RGB: all three bytes vary, so no two colours of a case share one.
std::string colourBytes(int c) {
    return {static_cast<char>(c & 0xFF), static_cast<char>((c * 7) >> 3),
            static_cast<char>(255 - (c >> 8))};
}

// A picture whose pixels go through `colours` colours over and over, row after row.
std::string cyclingPicture(int width, int height, int colours) {
    std::string rgb;
    for (int i = 0; i < width * height; ++i) rgb += colourBytes(i % colours);
    return rgb;
}

int indexAt(const PalettePicture& p, int width, int x, int y) {
    if (p.bitsPerIndex == 8) return static_cast<unsigned char>(p.indices[y * width + x]);
    const auto byte = static_cast<unsigned char>(p.indices[y * ((width + 1) / 2) + x / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

struct PaletteCase {
    const char* name;
    int width;
    int height;
    int colours;
    int bitsPerIndex;  // 0: stays RGB
};

class PaletteCases : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteCases, ReadsBackPixelForPixel) {
    const PaletteCase c = GetParam();
    const std::string rgb = cyclingPicture(c.width, c.height, c.colours);
    const std::optional<PalettePicture> p = paletteFromRgb(rgb, c.width, c.height);
    if (c.bitsPerIndex == 0) {
        EXPECT_FALSE(p.has_value());
        return;
    }
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->bitsPerIndex, c.bitsPerIndex);
    EXPECT_EQ(p->colours(), c.colours);
    const int rowBytes = c.bitsPerIndex == 4 ? (c.width + 1) / 2 : c.width;
    ASSERT_EQ(p->indices.size(), static_cast<std::size_t>(rowBytes * c.height));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int index = indexAt(*p, c.width, x, y);
            ASSERT_LT(index, p->colours()) << x << "," << y;
            ASSERT_EQ(p->palette.substr(3 * index, 3), rgb.substr(3 * (y * c.width + x), 3))
                << x << "," << y;
        }
        // The half byte after a row's last index is padding and stays clear.
        if (c.bitsPerIndex == 4 && c.width % 2 == 1) {
            EXPECT_EQ(p->indices[y * rowBytes + rowBytes - 1] & 0x0F, 0) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, PaletteCases,
                         ::testing::Values(PaletteCase{"OnePixel", 1, 1, 1, 4},
                                           PaletteCase{"OneColourOddRows", 5, 3, 1, 4},
                                           PaletteCase{"TwoColours", 3, 2, 2, 4},
                                           PaletteCase{"SixteenColoursOddRows", 17, 3, 16, 4},
                                           PaletteCase{"SixteenColoursOneColumn", 1, 40, 16, 4},
                                           PaletteCase{"SeventeenColours", 17, 2, 17, 8},
                                           PaletteCase{"SeventeenColoursOddRows", 7, 5, 17, 8},
                                           PaletteCase{"FullPalette", 31, 9, 256, 8},
                                           PaletteCase{"OneColourTooMany", 257, 1, 257, 0},
                                           PaletteCase{"TooManyColoursLate", 300, 3, 257, 0},
                                           PaletteCase{"EveryPixelItsOwnColour", 64, 64, 4096, 0}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PicturePalette, ColoursInOrderOfFirstAppearanceAndRowsStartOnAByte) {
    const std::string a = colourBytes(9);
    const std::string b = colourBytes(4);
    // A B A
    // B B A
    const std::optional<PalettePicture> p = paletteFromRgb(a + b + a + b + b + a, 3, 2);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->palette, a + b);
    EXPECT_EQ(p->bitsPerIndex, 4);
    EXPECT_EQ(p->indices, std::string("\x01\x00\x11\x00", 4));
}

TEST(PicturePalette, SamplesThatDoNotFitTheSizeAreRefused) {
    const std::string rgb = cyclingPicture(4, 3, 2);
    struct Case {
        std::string_view rgb;
        int width;
        int height;
    };
    for (const Case& c : {Case{rgb, 4, 4}, Case{std::string_view(rgb).substr(1), 4, 3},
                          Case{rgb, 0, 3}, Case{rgb, -4, -3}, Case{{}, 0, 0}}) {
        EXPECT_FALSE(paletteFromRgb(c.rgb, c.width, c.height).has_value())
            << c.rgb.size() << " bytes as " << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace vqs
