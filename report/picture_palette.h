#pragma once
// A picture's 8-bit RGB samples as indices into a palette of its colours: the same pixels in a
// third of the bytes, or a sixth where four bits hold an index. Lossless, so a chart keeps every
// pixel it was drawn with.

#include <optional>
#include <string>
#include <string_view>

namespace vqs {

// The most colours a palette holds; a picture with more keeps its RGB samples.
inline constexpr int kMaxPaletteColours = 256;
// Up to this many colours an index takes four bits instead of eight.
inline constexpr int kMaxNibbleColours = 16;

struct PalettePicture {
    std::string palette;   // one R, G, B triple per colour, in the order the colours first appear
    int bitsPerIndex = 8;  // 4 or 8
    std::string indices;   // row after row, each row starting on a byte, high nibble first
    int colours() const { return static_cast<int>(palette.size() / 3); }
};

// Nothing when the picture has more colours than a palette holds, or when `rgb` is not
// `width` × `height` RGB triples.
std::optional<PalettePicture> paletteFromRgb(std::string_view rgb, int width, int height);

}  // namespace vqs
