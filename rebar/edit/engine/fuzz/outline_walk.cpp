// The anchorage along the formwork outline over random outlines, lengths, least pieces, pull-backs, starts and
// directions (NaN, infinities, zero-length and coincident lines, pockets narrower than the pull-back): the walk
// always ends, its three lists stay of one length, and the vertex list built from it reads nothing past a list.
#include <cstddef>
#include <cstdint>

#include "EditEngine.h"
#include "edit_fuzz_input.h"

namespace {

// Small numbers most of the time, so that walls are met; any bit pattern otherwise.
double coordinate(EditFuzzReader& in) { return in.byte() & 1 ? in.real() : static_cast<int8_t>(in.byte()) * 10.0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEditFuzzKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEditFuzzKit();
  EditFuzzReader in{data, size};
  OdArray<OutlineLine> lines;
  for (int n = in.byte() % 24; n > 0; --n) {
    const double x0 = coordinate(in), y0 = coordinate(in), x1 = coordinate(in), y1 = coordinate(in);
    lines.append(OutlineLine{OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0)});
  }
  const OdGePoint3d start(coordinate(in), coordinate(in), coordinate(in));
  const OdGeVector3d direction(coordinate(in), coordinate(in), coordinate(in));
  const double length = coordinate(in), minPiece = coordinate(in), pullBack = coordinate(in);
  AnchorageWalk walk;
  if (!WalkAlongOutline(lines, start, direction, length, minPiece, pullBack, 0.03, walk)) return 0;
  if (walk.points.size() != walk.directions.size() || walk.points.size() != walk.covers.size()) __builtin_trap();

  YlRcBarVertexArray bar;
  for (int n = in.byte() % 5; n > 0; --n)
    bar.append(new YlRcBarVertex(OdGePoint3d(coordinate(in), coordinate(in), 0), OdGeVector3d(), 0.0));
  YlRcBarVertexArray out;
  int32_t added = 0;
  for (const bool atStart : {true, false}) {
    if (!BuildAnchoredVertices(bar, walk, atStart, 0.05, out, added)) continue;
    if (out.length() != bar.length() + static_cast<int>(walk.points.size()) - 1) __builtin_trap();
    if (added != static_cast<int32_t>(walk.points.size()) - 1) __builtin_trap();
  }
  return 0;
}
