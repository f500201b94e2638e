// World files: the six lines beside an image that place it in the drawing.
#pragma once

#include <cstdio>
#include <string>

// The six values of a world file in file order: x pixel size, the two rotation terms, y pixel size,
// x and y of the upper-left pixel's centre.
struct WorldFileValues {
    double a = 1, d = 0, b = 0, e = 1, c = 0, f = 0;
};
// Reads them ("%lf\n" each, in order) from an open text stream; those not read keep their defaults.
WorldFileValues ReadWorldFileValues(FILE* file);

// Where a world file puts an image of width x height pixels: the lower-left corner, the width and
// height in drawing units, the direction of the bottom edge in radians in (-pi, pi].
struct WorldFilePlacement {
    double x = 0, y = 0, width = 0, height = 0, rotation = 0;
};
WorldFilePlacement PlaceByWorldFile(const WorldFileValues& values, double width, double height);

// The world file of an image: its path up to the last '.' and ".tfw" (".tfw" without a '.').
std::u16string WorldFilePathOf(const std::u16string& imagePath);
