// Random dialog records and picks through the shape hub: nothing may crash, and a bar the hub accepts is
// finite with one cover entry per segment and arc indices inside the vertex list.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "BarDialogParams.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BarDialogParams record;
  GlobalStruct& g = TheGlobalStruct();
  // The first bytes pick the shape (the catalogue types built so far and a few outside the catalogue) and
  // its row; then the picks, then the record itself.
  if (size < 2) return 0;
  static const int32_t kTypes[] = {1, 2, 14, 0, 22, 56, 1003, -5,
                                   10, 11, 12, 13, 15, 16, 17, 18, 19, 20};
  record.shapeType = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
  int32_t row = static_cast<int8_t>(data[1]);
  data += 2;
  size -= 2;
  for (int i = 0; i < 8 && size >= 16; ++i, data += 16, size -= 16) {
    double xy[2];
    std::memcpy(xy, data, sizeof(xy));
    g.refPoints[i] = OdGePoint3d(xy[0], xy[1], 0.0);
  }
  BarDialogParams raw;
  const size_t n = size < sizeof(raw) ? size : sizeof(raw);
  std::memcpy(reinterpret_cast<unsigned char*>(&raw), data, n);
  // Object ids are pointers: the record's ids stay null; the numbers come from the input.
  record.diameter = raw.diameter;
  record.outerDimensions = raw.outerDimensions;
  record.shapeRow = row;
  std::memcpy(record.sideLengths, raw.sideLengths, sizeof(record.sideLengths));
  std::memcpy(record.shapeDims, raw.shapeDims, sizeof(record.shapeDims));

  if (!SolveTypeShape(&record)) return 0;
  const unsigned int vertices = g.vertices.length();
  if (vertices < 2 || g.coverDirs.length() != vertices - 1 || g.coverDists.length() != vertices - 1) abort();
  for (unsigned int i = 0; i < vertices; ++i)
    if (!std::isfinite(g.vertices[i].x) || !std::isfinite(g.vertices[i].y) || !std::isfinite(g.vertices[i].z))
      abort();
  for (unsigned int i = 0; i < g.coverDists.length(); ++i)
    if (!std::isfinite(g.coverDists[i])) abort();
  for (unsigned int i = 0; i < g.arcIndices.length(); ++i)
    if (g.arcIndices[i] < 0 || static_cast<unsigned int>(g.arcIndices[i]) + 2 >= vertices) abort();
  if (!std::isfinite(record.startCover) || !std::isfinite(record.endCover)) abort();
  return 0;
}
