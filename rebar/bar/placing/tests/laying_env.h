// What the laying tests share: a command laying along the world XY plane into cut 2 of the element, with
// one preview bar above the origin.
#pragma once

#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "formwork_element.h"
#include "row_env.h"

inline OdDbObjectId PrepareLaying(TZBarInsert& command, OdDbDatabase* db, const FormworkElement& element) {
  const OdDbObjectId definition = addStraightBar(db);
  const OdDbObjectId preview =
      appendToModel(db, new YlRcBarReference(OdGePoint3d(0, 50, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                             YlRcCoverArray({0.02, 0.03}), 1.0));
  command.previewReferenceIds.append(preview);
  command.cutId = element.cuts[2];
  command.cutNormal = command.layingCutNormal = OdGeVector3d::kZAxis;
  return preview;
}
