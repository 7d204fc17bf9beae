// The program's window icon as pixels, made from its SVG when the program is built
// (tools/icon), so that start-up neither decodes an image nor loads an SVG renderer.
#pragma once

#include <iterator>

inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64};

struct TIconPixels {
    int size;
    const unsigned* argb; // size by size, premultiplied ARGB32, row by row
};

extern const TIconPixels kProgramIconPixels[std::size(kProgramIconSizes)];
