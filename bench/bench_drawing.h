// The entities the file benchmarks draw, as the ezdxf scripts they are compared with draw them.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"

namespace orvabench {

// The line from (x, 0) to (x, 10).
inline void appendLine(OdDbDatabase* db, OdDbBlockTableRecord* ms, double x) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setDatabaseDefaults(db);
  l->setStartPoint(OdGePoint3d(x, 0, 0));
  l->setEndPoint(OdGePoint3d(x, 10, 0));
  ms->appendOdDbEntity(l);
}

// The closed polyline round (x, 20)-(x + 0.25, 30), its first side bulged.
inline void appendPolyline(OdDbDatabase* db, OdDbBlockTableRecord* ms, double x) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->setDatabaseDefaults(db);
  p->addVertexAt(0, OdGePoint2d(x, 20));
  p->addVertexAt(1, OdGePoint2d(x + 0.25, 20), 0.5);
  p->addVertexAt(2, OdGePoint2d(x + 0.25, 30));
  p->addVertexAt(3, OdGePoint2d(x, 30));
  p->setClosed(true);
  ms->appendOdDbEntity(p);
}

}  // namespace orvabench
