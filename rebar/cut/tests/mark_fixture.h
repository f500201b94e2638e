// Cut line marks as a view makes them (long constructor, then shown), and what they draw.
#pragma once

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "YlRcCutViewMark.h"

struct MarkShape {
  OdGePoint3d from, to;
  OdGeVector3d depth = OdGeVector3d(0, 50, 0);
  TZMark::MarkSymbol symbol = TZMark::kArrow;
  TZMark::TextAngle angle = TZMark::kTextHorizontal;
  const OdChar* text = u"A";
  bool continuous = true;
  const OdChar* lineType = u"CONTINUOUS";
  double symbolLength = 6.0;
  double thickness = 0.6;
  double lineLength = 10.0;
  double textHeight = 2.5;
};

inline YlRcCutViewMarkPtr newMark(const MarkShape& s) {
  YlRcCutViewMarkPtr mark(new YlRcCutViewMark(s.from, s.to, s.lineLength, s.thickness, s.continuous, s.depth,
                                              s.lineType, s.symbol, s.symbolLength, s.text, u"STANDARD",
                                              s.textHeight, 1.0, s.angle, u"CUT", OdDbObjectId()),
                          kOdRxObjAttach);
  mark->setVisibility(true, true, true);
  return mark;
}

inline OdDbObjectId appendToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A line type of that name in the drawing, made when missing.
inline OdDbObjectId lineTypeNamed(OdDbDatabase* db, const OdString& name) {
  OdDbLinetypeTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
  if (table->has(name)) return table->getAt(name);
  OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::createObject();
  record->setName(name);
  return table->add(record.get());
}

// What the mark draws through the viewport (worldDraw answers false).
inline std::vector<OdGiRecord> drawn(const OdDbEntity* entity, OdDbDatabase* db) {
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  recorder.draw(entity);
  return recorder.records();
}
