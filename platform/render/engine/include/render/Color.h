// The tracer's colour: three floats, free to leave [0, 1] while shading.
#pragma once

#include <cmath>

struct FloatRgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;

    FloatRgb() = default;
    constexpr FloatRgb(float red, float green, float blue) : r(red), g(green), b(blue) {}

    FloatRgb operator+(const FloatRgb& c) const { return {r + c.r, g + c.g, b + c.b}; }
    FloatRgb operator*(const FloatRgb& c) const { return {r * c.r, g * c.g, b * c.b}; }
    FloatRgb operator*(float s) const { return {r * s, g * s, b * s}; }
    // There is no test for zero: a zero divisor gives infinities or NaN in the channels, so the
    // caller must rule it out.
    FloatRgb operator/(float s) const { return {r / s, g / s, b / s}; }
    FloatRgb& operator+=(const FloatRgb& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        return *this;
    }
    // Each channel is raised on its own. A negative channel with a fractional p yields NaN, so
    // colours must be non-negative before such a call.
    FloatRgb powc(float p) const { return {std::pow(r, p), std::pow(g, p), std::pow(b, p)}; }
    // The comparison is exact, with no tolerance, and a NaN channel makes a colour unequal even to
    // itself.
    bool operator==(const FloatRgb& c) const { return r == c.r && g == c.g && b == c.b; }
};

inline FloatRgb operator*(float s, const FloatRgb& c) { return c * s; }

inline constexpr FloatRgb kBlack{0.0f, 0.0f, 0.0f};
inline constexpr FloatRgb kWhite{1.0f, 1.0f, 1.0f};
inline constexpr FloatRgb kRed{1.0f, 0.0f, 0.0f};
