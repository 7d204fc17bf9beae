/*
 * Computes the relative luminance of an sRGB colour by linearising each channel and weighting it,
 * and the contrast ratio of two such luminances. ReadableOn uses that ratio to move a colour
 * towards black or white until it stands out enough.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(int channel) {
    // Channels outside 0..255 are clamped first.
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(TRgb colour) {
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
}

double ContrastRatio(TRgb a, TRgb b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The added 0.05 keeps the ratio finite when one colour is black: white on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb BlackOrWhiteOn(TRgb surface) {
    const TRgb black{0, 0, 0};
    const TRgb white{255, 255, 255};
    // A tie goes to black.
    return ContrastRatio(black, surface) >= ContrastRatio(white, surface) ? black : white;
}

TRgb ReadableOn(TRgb preferred, TRgb surface, double minimum) {
    if (ContrastRatio(preferred, surface) >= minimum)
        return preferred;
    const TRgb target = BlackOrWhiteOn(surface);
    constexpr int kSteps = 32;
    for (int step = 1; step < kSteps; ++step) {
        // Integer steps of 1/32 that truncate: at step 16, from 0 towards 255 gives 127.
        const auto towards = [&](int from, int to) { return from + (to - from) * step / kSteps; };
        const TRgb mixed{towards(preferred.Red, target.Red), towards(preferred.Green, target.Green),
                         towards(preferred.Blue, target.Blue)};
        if (ContrastRatio(mixed, surface) >= minimum)
            return mixed;
    }
    // Reached only when no blend of steps 1 to 31 meets `minimum`.
    return target;
}
