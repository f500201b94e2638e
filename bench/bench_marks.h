// Marks for the scheme benchmarks: straight bars one unit long, marks 1 to count, filed in the drawing.
#pragma once

#include <string>
#include <vector>

#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"

namespace orvabench {

inline std::vector<OdDbObjectId> straightMarks(OdDbDatabase* db, int count) {
  std::vector<OdDbObjectId> ids;
  for (int m = 0; m < count; ++m) {
    YlRcBarVertexArray points;
    points.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    points.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                   OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01,
                                                   u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0,
                                                   -1.0),
                             kOdRxObjAttach);
    bar->setNrItemSimple(OdString(std::to_string(m + 1).c_str()));
    OdDbObjectId id;
    YlRcBarItems(db).mergeDef(bar.get(), id);
    ids.push_back(id);
  }
  return ids;
}

}  // namespace orvabench
