#include "WorldFile.h"

#include <cmath>

namespace {
constexpr double kPi = 3.1415926535898;
constexpr double kHalfPi = 1.5707963267949;
}  // namespace

WorldFileValues ReadWorldFileValues(FILE* file)
{
    WorldFileValues v;
    double* order[] = {&v.a, &v.d, &v.b, &v.e, &v.c, &v.f};
    for (double* value : order)
        if (std::fscanf(file, "%lf\n", value) != 1) break;
    return v;
}

WorldFilePlacement PlaceByWorldFile(const WorldFileValues& v, double w, double h)
{
    WorldFilePlacement p;
    // The outer corners of the pixels: lower left, lower right, upper left.
    const double x0 = v.c - v.a / 2 + (h - 0.5) * v.b, y0 = v.f - v.d / 2 + (h - 0.5) * v.e;
    const double x1 = v.c + (w - 0.5) * v.a + (h - 0.5) * v.b, y1 = v.f + (w - 0.5) * v.d + (h - 0.5) * v.e;
    const double x2 = v.c - v.a / 2 - v.b / 2, y2 = v.f - v.d / 2 - v.e / 2;
    p.x = x0, p.y = y0;
    p.width = std::hypot(x1 - x0, y1 - y0);
    p.height = std::hypot(x2 - x0, y2 - y0);
    const double dx = x1 - x0, dy = y1 - y0;
    if (dx > dy) {
        // Both turns are judged on the arc tangent itself: turning by the first and then testing the
        // turned value would point the edge the other way round.
        p.rotation = std::atan(dy / dx);
        if (dy < 0 && p.rotation > 0)
            p.rotation -= kPi;
        else if (dx < 0 && p.rotation < 0)
            p.rotation += kPi;
    } else if (std::fabs(dy) > 1e-10) {
        p.rotation = kHalfPi - std::atan(dx / dy);
        if (dy < 0) p.rotation -= kPi;
    } else {
        p.rotation = dx < 0 ? kPi : 0;
    }
    return p;
}

std::u16string WorldFilePathOf(const std::u16string& imagePath)
{
    // The extension is the file name's: a dot in a folder's name is not one, and a name without one keeps
    // its whole path (a world file elsewhere, or one named ".tfw", would place the image by another's).
    const size_t name = imagePath.find_last_of(u"/\\");
    const size_t dot = imagePath.rfind(u'.');
    const bool extension = dot != std::u16string::npos && (name == std::u16string::npos || dot > name);
    return (extension ? imagePath.substr(0, dot) : imagePath) + u".tfw";
}
