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
  // The first bytes pick the shape (0 to 7: types 1, 2, 14 and a few outside the catalogue; 8 to 127:
  // the types 1 to 21 in turn; 128 and up: the stirrups below; 224 and up: the rings, springs and spatial
  // bars) and its row; then the picks, then the record itself.
  if (size < 2) return 0;
  static const int32_t kTypes[] = {1, 2, 14, 0, 22, 56, 1003, -5};
  record.shapeType = data[0] < 8 ? kTypes[data[0]] : 1 + (data[0] - 8) % 21;
  // From 128 on the first byte picks a stirrup, a U bar, a bar of the pair or the tie.
  static const int32_t kStirrups[] = {50, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 62, 63, 64, 65, 68, 69, 1001, 1002};
  if (data[0] >= 128) record.shapeType = kStirrups[(data[0] - 128) % 19];
  // From 224 on it picks a ring, a spring or a spatial bar.
  static const int32_t kSpatial[] = {66,  67,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                     111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123};
  if (data[0] >= 224) record.shapeType = kSpatial[(data[0] - 224) % 26];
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
  // Rings and springs append no vertex: they leave their values for the definition builders.
  const int32_t t = record.shapeType;
  if (t == 66 || t == 67 || t == 103 || t == 104) {
    if (g.vertices.length() != 0) abort();
    return 0;
  }
  const unsigned int vertices = g.vertices.length();
  // The tie has one offset but three directions: its segment's and its two hooks'.
  const unsigned int directions = record.shapeType == 54 ? 3 : vertices - 1;
  if (vertices < 2 || g.coverDirs.length() != directions || g.coverDists.length() != vertices - 1) abort();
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
