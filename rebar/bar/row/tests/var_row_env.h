// What the variable-row tests read of a row: the vertices of its free polylines and the axes of its bars.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "DbPolyline.h"
#include "YlRcBarRowReference.h"
#include "row_env.h"

using Points = std::vector<OdGePoint3d>;

// The vertices of a free polyline of either kind.
inline Points pointsOf(const OdDbEntity* e) {
  Points out;
  OdGePoint3dArray a;
  if (const OdDb3dPolyline* p3 = OdDb3dPolyline::cast(e).get()) {
    Get3dPolylinePoints(p3, a);
  } else if (const OdDbPolyline* p2 = OdDbPolyline::cast(e).get()) {
    for (unsigned i = 0; i < p2->numVerts(); ++i) {
      OdGePoint3d p;
      p2->getPointAt(i, p);
      a.append(p);
    }
  }
  for (const OdGePoint3d& p : a) out.push_back(p);
  return out;
}

inline void expectPoints(const OdDbEntity* e, const Points& expected, const std::string& what) {
  const Points got = pointsOf(e);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i].isEqualTo(expected[i], OdGeTol(1e-6)))
        << what << " " << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
}

// The axis of each bar of the row, in drawing units: start and end.
inline std::vector<std::pair<OdGePoint3d, OdGePoint3d>> barAxes(YlRcBarRowReference* row) {
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> out;
  for (int32_t j = 0; j < row->getNrBar(false); ++j) {
    OdGeMatrix3d m;
    OdGePoint3dArray v;
    if (row->getMatrix(j, m) != 0 || row->getVertices(j, v, nullptr) != 0 || v.size() < 2) continue;
    OdGePoint3d s = v[0], e = v[v.size() - 1];
    ScalePointByUnits(s, true);
    ScalePointByUnits(e, true);
    out.emplace_back(s.transformBy(m), e.transformBy(m));
  }
  return out;
}
