/*
 * Builds a formwork element in model space with its cuts, and gives it its cut list by writing a
 * whole element record into a memory filer and reading it back into the element. The order is
 * fixed: cuts need the element's id, and the record needs the ids of the cuts. The later methods
 * share those ids and reopen the objects through them for each access.
 */
#include "formwork_element.h"

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

OdDbObjectId appendToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// The current element is cleared first, so it never refers to an erased object.
void FormworkElement::erase() {
  SetActualFormwork(nullptr);
  OdDbObjectPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
}

FormworkElement::FormworkElement(OdDbDatabase* db, std::vector<int> stored, int count) {
  id = appendToModel(db, YlRcFormwork::createObject().get());
  const OdGeVector3d axes[3][2] = {{OdGeVector3d::kYAxis, OdGeVector3d::kZAxis},
                                   {OdGeVector3d::kXAxis, OdGeVector3d::kZAxis},
                                   {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis}};
  // count must be from 1 to 3: the arrays hold three entries, and the 2D image below is made from
  // cut 0.
  for (int i = 0; i < count; ++i) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(id);
    // The normals come out as X, -Y and Z; the middle one is negative because X cross Z is -Y.
    cut->setCoordSystem(origins[i], axes[i][0], axes[i][1], axes[i][0].crossProduct(axes[i][1]));
    cuts[i] = appendToModel(db, cut.get());
  }
  cut2d = appendToModel(db, YlRcFormworkCut2dPtr(new YlRcFormworkCut2d(cuts[0], 1.0), kOdRxObjAttach).get());

  // The cut list is part of the element's record: written as a drawing holds it.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  // The qualified call writes only the base class part, taken from a fresh element. The fields
  // written by hand below must match what dwgInFields reads in order and type, as nothing in the
  // stream names them.
  YlRcFormwork::createObject()->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(3);
  f->wrDouble(2.5);
  f->wrInt32(3);
  f->wrBytes("W1", 3);
  f->wrInt32(0);
  for (int i = 0; i < 8; ++i) f->wrPoint3d(OdGePoint3d(i, 0, 0));
  f->wrInt32(count);
  for (int i = 0; i < count; ++i) f->wrHardPointerId(cuts[i]);
  for (int i = 0; i < 5; ++i) f->wrInt32(0);
  // stored needs exactly four entries, or every field after them is read from the wrong place; -1
  // is written as a null id.
  for (int i : stored) f->wrSoftPointerId(i < 0 ? OdDbObjectId() : cuts[i]);
  f->wrBool(false);
  for (double v : {4.0, 1.0, 2.0, 3.0}) f->wrDouble(v);
  f->wrBool(true);
  f->wrInt32(0);
  f->wrInt32(0);
  f->wrInt32(3);
  for (int i = 0; i < 3; ++i) YlRcFormworkLevelSet().writeDwg(f.get());
  f->wrBool(false);
  // Writing left the position at the end, so reading has to start over from the beginning.
  f->seek(0, OdDb::kSeekFromStart);
  PvReoDbObjectPointer<YlRcFormwork> e(id, OdDb::kForWrite);
  e.object()->dwgInFields(f.get());
}

void FormworkElement::remember(int bend, int loop, int cut3d, int actual) {
  PvReoDbObjectPointer<YlRcFormwork> e(id, OdDb::kForWrite);
  if (bend >= 0) e.object()->setActualCutBend(cuts[bend], Formwork::kViewKeep);
  if (loop >= 0) e.object()->setActualCutLoop(cuts[loop], Formwork::kViewKeep);
  if (cut3d >= 0) e.object()->setActualCut3D(cuts[cut3d], Formwork::kViewKeep);
  if (actual >= 0) e.object()->setActualCut(cuts[actual], Formwork::kViewKeep);
}

int FormworkElement::index(OdDbObjectId cut) const {
  for (int i = 0; i < 3; ++i)
    if (cuts[i] == cut) return i;
  return -1;
}

std::vector<int> FormworkElement::remembered() const {
  PvReoDbObjectPointer<YlRcFormwork> e(id, OdDb::kForRead);
  const YlRcFormwork* f = e.object();
  return {index(f->getActualCutBend()), index(f->getActualCutLoop()), index(f->getActualCut3D()),
          index(f->getActualCut())};
}

void FormworkElement::outline(int i, const std::vector<OdGePoint3d>& corners) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
  for (size_t k = 0; k < corners.size(); ++k) {
    OdDbLinePtr edge = OdDbLine::createObject();
    edge->setStartPoint(corners[k]);
    // The modulo closes the chain: with four corners, the last edge runs from corner 3 back to
    // corner 0.
    edge->setEndPoint(corners[(k + 1) % corners.size()]);
    cut.object()->appendEntity(edge.get());
  }
}
