// A bar cut record as the oldest version writes it, for tests that make cuts from records.
#pragma once

#include "DbFiler.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// The oldest bar cut record (version 0) after the entity header: the definition and reference ids, the
// rest empty or at its defaults.
// The record's head up to the four drawing choices (each `choice`).
inline void WriteBarCutHead(OdDbDwgFiler* f, OdInt32 version, const OdDbObjectId& defId, const OdDbObjectId& refId,
                            OdInt16 choice = 0) {
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrSoftPointerId(defId);
  f->wrSoftPointerId(refId);
  f->wrSoftPointerId(OdDbObjectId());
  f->wrSoftPointerId(OdDbObjectId());
  for (int m = 0; m < 3; ++m) {
    f->wrPoint3d(OdGePoint3d());
    f->wrVector3d(OdGeVector3d::kXAxis);
    f->wrVector3d(OdGeVector3d::kYAxis);
    f->wrVector3d(OdGeVector3d::kZAxis);
  }
  for (int p = 0; p < 2; ++p) {
    f->wrPoint3d(OdGePoint3d());
    f->wrVector3d(OdGeVector3d::kZAxis);
  }
  f->wrVector3d(OdGeVector3d());
  f->wrBool(false);
  f->wrBool(false);
  for (int i = 0; i < 4; ++i) f->wrInt16(choice);
}

inline void WriteOldestBarCutRecord(OdDbDwgFiler* f, const OdDbObjectId& defId, const OdDbObjectId& refId) {
  WriteBarCutHead(f, 0, defId, refId);
  f->wrInt32(0);  // descriptions
  f->wrBool(false);
  f->wrDouble(0.0);
  f->wrInt32(0);  // vertices
  for (int a = 0; a < 2; ++a) {
    f->wrInt16(0);
    f->wrDouble(0.0);
    f->wrDouble(0.0);
    f->wrVector3d(OdGeVector3d());
    f->wrDouble(0.0);
    f->wrDouble(0.0);
  }
  f->wrPoint3d(OdGePoint3d());
  f->wrPoint3d(OdGePoint3d());
}
