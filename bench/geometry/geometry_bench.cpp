// Hot paths of the kit's geometry: line-arc and arc-arc intersections, matrix products and point
// transforms. Each kit benchmark has a twin doing the same arithmetic inline on plain doubles
// (no tolerances, bounds, ordering or error checks): that twin is the lower bound the kit's cost is
// compared against.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix3d.h"

namespace {

// A unit circle in the XY plane crossed by lines at varying heights.
void BM_LineArc3d_Kit(benchmark::State& state) {
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 5.0);
  double y = 0.0;
  for (auto _ : state) {
    const OdGeLine3d line(OdGePoint3d(-10, y, 0), OdGeVector3d::kXAxis);
    int n;
    OdGePoint3d p1, p2;
    benchmark::DoNotOptimize(circle.intersectWith(line, n, p1, p2));
    benchmark::DoNotOptimize(p1);
    y = (y > 4.0) ? -4.0 : y + 0.001;
  }
  state.SetLabel("peer BM_LineArc3d_Inline");
}
BENCHMARK(BM_LineArc3d_Kit);

void BM_LineArc3d_Inline(benchmark::State& state) {
  double y = 0.0;
  for (auto _ : state) {
    // |p + t d - c|^2 = r^2 with p = (-10, y), d = (1, 0), c = 0, r = 5.
    const double px = -10.0, py = y, dx = 1.0, dy = 0.0, r = 5.0;
    const double a = dx * dx + dy * dy, b = 2 * (px * dx + py * dy), c = px * px + py * py - r * r;
    const double disc = b * b - 4 * a * c;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (disc >= 0) {
      const double s = std::sqrt(disc);
      const double t1 = (-b - s) / (2 * a), t2 = (-b + s) / (2 * a);
      x1 = px + t1 * dx; y1 = py + t1 * dy;
      x2 = px + t2 * dx; y2 = py + t2 * dy;
    }
    benchmark::DoNotOptimize(x1 + y1 + x2 + y2);
    y = (y > 4.0) ? -4.0 : y + 0.001;
  }
}
BENCHMARK(BM_LineArc3d_Inline);

void BM_LineArc2d_Kit(benchmark::State& state) {
  const OdGeCircArc2d circle(OdGePoint2d(0, 0), 5.0);
  double y = 0.0;
  for (auto _ : state) {
    const OdGeLine2d line(OdGePoint2d(-10, y), OdGeVector2d::kXAxis);
    int n;
    OdGePoint2d p1, p2;
    benchmark::DoNotOptimize(circle.intersectWith(line, n, p1, p2));
    benchmark::DoNotOptimize(p1);
    y = (y > 4.0) ? -4.0 : y + 0.001;
  }
}
BENCHMARK(BM_LineArc2d_Kit);

// Two coplanar circles whose centres drift apart.
void BM_ArcArc3d_Kit(benchmark::State& state) {
  const OdGeCircArc3d a(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 5.0);
  double d = 1.0;
  for (auto _ : state) {
    const OdGeCircArc3d b(OdGePoint3d(d, 0, 0), OdGeVector3d::kZAxis, 4.0);
    int n;
    OdGePoint3d p1, p2;
    benchmark::DoNotOptimize(a.intersectWith(b, n, p1, p2));
    benchmark::DoNotOptimize(p1);
    d = (d > 8.0) ? 1.0 : d + 0.001;
  }
  state.SetLabel("peer BM_ArcArc3d_Inline");
}
BENCHMARK(BM_ArcArc3d_Kit);

void BM_ArcArc3d_Inline(benchmark::State& state) {
  double d = 1.0;
  for (auto _ : state) {
    const double r1 = 5.0, r2 = 4.0;
    const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const double h2 = r1 * r1 - a * a;
    double x = 0, y1 = 0, y2 = 0;
    if (h2 >= 0) {
      const double h = std::sqrt(h2);
      x = a;
      y1 = h;
      y2 = -h;
    }
    benchmark::DoNotOptimize(x + y1 + y2);
    d = (d > 8.0) ? 1.0 : d + 0.001;
  }
}
BENCHMARK(BM_ArcArc3d_Inline);

void BM_MatrixProduct_Kit(benchmark::State& state) {
  OdGeMatrix3d m = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3), OdGePoint3d(1, 0, 0));
  const OdGeMatrix3d step = OdGeMatrix3d::rotation(1e-3, OdGeVector3d::kZAxis) * OdGeMatrix3d::translation(OdGeVector3d(1e-3, 0, 0));
  for (auto _ : state) {
    m = step * m;
    benchmark::DoNotOptimize(m);
  }
  state.SetLabel("peer BM_MatrixProduct_Inline");
}
BENCHMARK(BM_MatrixProduct_Kit);

void BM_MatrixProduct_Inline(benchmark::State& state) {
  double m[4][4], step[4][4];
  const OdGeMatrix3d a = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3), OdGePoint3d(1, 0, 0));
  const OdGeMatrix3d b = OdGeMatrix3d::rotation(1e-3, OdGeVector3d::kZAxis) * OdGeMatrix3d::translation(OdGeVector3d(1e-3, 0, 0));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      m[i][j] = a.entry[i][j];
      step[i][j] = b.entry[i][j];
    }
  for (auto _ : state) {
    double r[4][4];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        r[i][j] = step[i][0] * m[0][j] + step[i][1] * m[1][j] + step[i][2] * m[2][j] + step[i][3] * m[3][j];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) m[i][j] = r[i][j];
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_MatrixProduct_Inline);

void BM_PointTransform_Kit(benchmark::State& state) {
  const OdGeMatrix3d m = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3), OdGePoint3d(1, 0, 0)) * OdGeMatrix3d::scaling(2.0);
  OdGePoint3d p(1, 2, 3);
  for (auto _ : state) {
    p.transformBy(m);
    p.set(p.x * 0.5, p.y * 0.5, p.z * 0.5);  // keep the values bounded
    benchmark::DoNotOptimize(p);
  }
  state.SetLabel("peer BM_PointTransform_Inline");
}
BENCHMARK(BM_PointTransform_Kit);

void BM_PointTransform_Inline(benchmark::State& state) {
  const OdGeMatrix3d k = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3), OdGePoint3d(1, 0, 0)) * OdGeMatrix3d::scaling(2.0);
  double m[3][4];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = k.entry[i][j];
  double x = 1, y = 2, z = 3;
  for (auto _ : state) {
    const double nx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    const double ny = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    const double nz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    x = nx * 0.5;
    y = ny * 0.5;
    z = nz * 0.5;
    benchmark::DoNotOptimize(x + y + z);
  }
}
BENCHMARK(BM_PointTransform_Inline);

}  // namespace
