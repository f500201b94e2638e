// The edit engine's geometry over vertex lists it is handed: points, arc flags, radii and vectors of any
// value (NaN, infinities, coincident and collinear points), through the axis offset of a diameter change,
// the anchor directions out of the end frames and the inner bending diameters. Nothing may crash, and
// the offset keeps one point per vertex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "EditEngine.h"
#include "edit_fuzz_input.h"
#include "OdError.h"
#include "OdaKit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEditFuzzKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEditFuzzKit();
  EditFuzzReader in{data, size};
  const int n = in.byte() % 17;
  const int32_t closeStatus = static_cast<int8_t>(in.byte());
  const double rMin = in.real(), oldDiameter = in.real(), newDiameter = in.real();
  OdArray<OdGePoint3d> points;
  OdArray<double> radii;
  OdArray<OdGeVector3d> vectors;
  OdArray<bool> arcs;
  YlRcBarVertexArray vertices;
  for (int i = 0; i < n; ++i) {
    const OdGePoint3d p(in.real(), in.real(), in.real());
    const OdGeVector3d v(in.real(), in.real(), in.real());
    const double r = in.real();
    const bool arc = in.byte() & 1;
    points.append(p);
    vectors.append(v);
    radii.append(r);
    arcs.append(arc);
    YlRcBarVertex* vertex = new YlRcBarVertex(p, v, r, arc);
    vertex->fillet = r;
    vertices.append(vertex);
  }
  try {
    OdGeVector3d start(in.real(), in.real(), in.real()), end(in.real(), in.real(), in.real());
    AnchorDirectionsToWorld(start, end, points, arcs, OdGePoint3d(in.real(), in.real(), in.real()));
    OdArray<double> bends;
    MandrelDiametersOf(bends, vertices, oldDiameter);
    if (n >= 3 && static_cast<int>(bends.size()) != n - 2) std::abort();
    if (OffsetBarAxisWithMinimum(points, radii, vectors, arcs, closeStatus, rMin, oldDiameter, newDiameter) &&
        (static_cast<int>(points.size()) != n || static_cast<int>(radii.size()) != n))
      std::abort();
  } catch (const OdError&) {
    // A kit error is an answer, not a crash.
  }
  return 0;
}
