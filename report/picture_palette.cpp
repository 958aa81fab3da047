#include "report/picture_palette.h"

#include <array>
#include <cstdint>

namespace vqs {
namespace {

// Colour to palette index, open addressing; a table four times the palette keeps probes short.
class ColourIndex {
  public:
    // The colour's index, added when new; -1 when the palette is full.
    int find(std::uint32_t rgb, std::string& palette) {
        std::size_t slot = hash(rgb);
        while (keys_[slot] != kEmpty) {
            if (keys_[slot] == rgb) return values_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        const int index = static_cast<int>(palette.size() / 3);
        if (index == kMaxPaletteColours) return -1;
        keys_[slot] = rgb;
        values_[slot] = static_cast<std::uint8_t>(index);
        palette.push_back(static_cast<char>(rgb >> 16));
        palette.push_back(static_cast<char>(rgb >> 8));
        palette.push_back(static_cast<char>(rgb));
        return index;
    }

  private:
    static constexpr std::size_t kSlots = 4 * kMaxPaletteColours;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour is this
    static std::size_t hash(std::uint32_t rgb) {
        return ((rgb * 2654435761u) >> 16) & (kSlots - 1);
    }
    std::array<std::uint32_t, kSlots> keys_ = [] {
        std::array<std::uint32_t, kSlots> keys{};
        keys.fill(kEmpty);
        return keys;
    }();
    std::array<std::uint8_t, kSlots> values_{};
};

// One byte per pixel; false when the palette overflows.
bool indexPixels(std::string_view rgb, std::string& palette, std::string& indices) {
    ColourIndex index;
    const auto* bytes = reinterpret_cast<const unsigned char*>(rgb.data());
    const std::size_t pixels = rgb.size() / 3;
    indices.resize(pixels);
    // Charts are mostly long runs of one colour: skip the lookup while the colour repeats.
    std::uint32_t last = 0xFFFFFFFFu;
    int lastIndex = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t colour = (std::uint32_t{bytes[3 * i]} << 16) |
                                     (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
        if (colour != last) {
            lastIndex = index.find(colour, palette);
            if (lastIndex < 0) return false;
            last = colour;
        }
        indices[i] = static_cast<char>(lastIndex);
    }
    return true;
}

// Two indices a byte, each row padded to a whole byte.
std::string packNibbles(const std::string& bytes, std::size_t width, std::size_t height) {
    const std::size_t rowBytes = (width + 1) / 2;
    std::string packed(rowBytes * height, '\0');
    for (std::size_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(bytes.data()) + y * width;
        char* out = packed.data() + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            const int shift = (x % 2 == 0) ? 4 : 0;
            out[x / 2] = static_cast<char>(out[x / 2] | (row[x] << shift));
        }
    }
    return packed;
}

}  // namespace

std::optional<PalettePicture> paletteFromRgb(std::string_view rgb, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    if (rgb.size() != w * h * 3) return std::nullopt;
    PalettePicture picture;
    if (!indexPixels(rgb, picture.palette, picture.indices)) return std::nullopt;
    if (picture.colours() <= kMaxNibbleColours) {
        picture.bitsPerIndex = 4;
        picture.indices = packNibbles(picture.indices, w, h);
    }
    return picture;
}

}  // namespace vqs
