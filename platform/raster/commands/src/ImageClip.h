// IMAGECLIP: the clip boundary of one image switched on or off, deleted (back to the whole image) or
// replaced by a rectangle or polygon the user picks, turned into vertices in the image's pixel system.
#pragma once

#include <cstdint>
#include <vector>

#include "sds.h"

// The handler of "c:imageclip": the first argument, when there is one, names the image; else the user
// selects it. The last prompt's result code.
int32_t ImageClipHandler(const sds_resbuf* args);
// The boundary is the whole image: rectangular, two vertices, (-0.5, -0.5, 0) and (w - 0.5, h - 0.5, d).
bool IsDefaultClipBoundary(const int64_t* image);
// Operation 1007: the boundary reset to the whole image (clipping state 1), written with update.
int32_t ResetClipBoundary(const int64_t* image);
// Operation 1003: the kind prompt, then a new boundary of that kind; the prompt's result when it is
// neither 5100 nor 5000, else 5100.
int32_t NewClipBoundary(const int64_t* image);

// Where an image lies: insertion point, one pixel along width and height, the size in pixels, and the
// frame's corners relative to the insertion point.
struct ImageFrame {
    double origin[3] = {0, 0, 0};
    double u[3] = {0, 0, 0};
    double v[3] = {0, 0, 0};
    double width = 0, height = 0, depth = 0;
    double corners[4][3] = {};
};
struct ClipVertex {
    double x = 0, y = 0, z = 0;
};

bool GetImageFrame(const int64_t* image, ImageFrame& frame);
// The pixel position (u, v) of a point relative to the insertion point, clamped to the image.
void PixelPosition(const ImageFrame& frame, const double point[3], const double origin[3], double& u, double& v);
// The clip vertex of a pixel position: y counted from the top.
ClipVertex ClipVertexOf(const ImageFrame& frame, double u, double v);

// 0 for a null name, else 5100 (also when the input was cancelled).
int32_t NewRectangularClip(const int64_t* image);
int32_t NewPolygonalClip(const int64_t* image);
// Two corners: 5100 with the vertices (the heights of the corners exchanged), -5001 when cancelled.
int32_t AskClipRectangle(const int64_t* image, const ImageFrame& frame, ClipVertex vertices[2]);
// The polygon closed (its first vertex again at the end); false when cancelled.
bool AskClipPolygon(const int64_t* image, const ImageFrame& frame, std::vector<ClipVertex>& vertices);
bool SetClipRectangle(const int64_t* image, const ClipVertex vertices[2]);
bool SetClipPolygon(const int64_t* image, const std::vector<ClipVertex>& vertices);
