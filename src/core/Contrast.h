// Contrast between two colours as the accessibility guidelines for the web measure it (the
// relative luminance of sRGB colours), so that a colour the program draws can be chosen, and
// checked, against the surface it is drawn on: 1 for two equal colours, 21 for black on white.
#pragma once

struct TRgb {
    int Red;
    int Green;
    int Blue;
};

double RelativeLuminance(TRgb colour);
double ContrastRatio(TRgb a, TRgb b);

// Black or white, whichever stands out more against the surface: at least 4.58:1 either way.
TRgb BlackOrWhiteOn(TRgb surface);

// Text contrast the accessibility guidelines ask of normal text.
inline constexpr double kTextContrast = 4.5;

// `preferred` where it stands out enough against the surface; otherwise the same colour taken
// towards black or white (whichever stands out more) just far enough to reach `minimum`. A
// title's navy stays navy on a light desktop and turns a light blue on a dark one.
TRgb ReadableOn(TRgb preferred, TRgb surface, double minimum = kTextContrast);
