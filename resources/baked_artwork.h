#pragma once

// The program's artwork as compiled in: every image drawn from its SVG file
// at each size the windows ask for, when the program was built.

#include <cstdint>
#include <span>
#include <string_view>

namespace kavel {

struct BakedImage {
    std::string_view name;          // the SVG file's name without .svg
    int size;                       // width and height in pixels
    const std::uint32_t* pixels;    // size * size premultiplied 0xAARRGGBB, row by row
};

// Every image, by name, then by size.
std::span<const BakedImage> BakedArtwork();

}  // namespace kavel
