/*
 * Files a list of shapes of mixed classes inside one owner entity. Writing puts a class name
 * before each shape's block; reading looks that name up in the runtime class dictionary, creates
 * an instance and lets it read its own block. The shape classes therefore have to be registered
 * before a drawing with an owner is read. The drawing builder sets the angle override, so the arc
 * on file gets other angles than the arc in memory.
 */
#include "test_owner.h"

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "RxDictionary.h"
#include "TZStringArray.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

ODRX_DXF_DEFINE_MEMBERS(TestShapeOwner, YlRcEntity, DBOBJECT_CONSTR, 1, 0, 1, u"TESTSHAPEOWNER",
                        u"TestShapeOwner | Description: test")

void TestShapeOwner::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(1);
  filer->wrInt32(static_cast<OdInt32>(shapes.size()));
  for (const YlShEntityPtr& s : shapes) {
    filer->wrString(s->isA()->name());
    const YlShArc* arc = YlShArc::cast(s).get();
    if (!arc || !arcAnglesOnFile) {
      s->grDwgOutFields(filer);
      continue;
    }
    // The qualified call writes the base part alone, so the arc's own fields can follow by hand
    // with both angles replaced. Their order and types must stay those the arc's reader expects,
    // or whatever follows in the stream is read out of place.
    arc->YlShEntity::grDwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(1);
    filer->wrPoint3d(arc->center());
    filer->wrVector3d(arc->normal());
    filer->wrVector3d(arc->refVec());
    filer->wrDouble(arc->radius());
    filer->wrDouble(arcAnglesOnFile->first);
    filer->wrDouble(arcAnglesOnFile->second);
  }
}

OdResult TestShapeOwner::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult r = YlRcEntity::dwgInFields(filer);
  if (r != eOk) return r;
  // Marker and version are read to move the filer on to the count; their values are not used.
  filer->rdInt32();
  filer->rdInt32();
  const OdInt32 n = filer->rdInt32();
  // Shapes collect in a local list that replaces the member after the last one is read, so an
  // unknown class name or a failing block leaves the owner's earlier shapes as they were.
  OdArray<YlShEntityPtr> read;
  for (OdInt32 i = 0; i < n; ++i) {
    const OdString name = filer->rdString();
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(name)).get();
    if (!cls) return eInvalidInput;
    YlShEntityPtr shape = YlShEntity::cast(cls->create());
    if (shape.isNull()) return eInvalidInput;
    r = shape->grDwgInFields(filer);
    if (r != eOk) return r;
    read.append(shape);
  }
  shapes = read;
  return eOk;
}

void registerShapeClasses() {
  TestShapeOwner::rxInit();
  YlShArc::rxInit();
  YlShCircle::rxInit();
  YlShEllipse::rxInit();
  YlShLine::rxInit();
  YlShPoint::rxInit();
  YlShPolyline::rxInit();
  TZStringArray::rxInit();
}

void unregisterShapeClasses() {
  TestShapeOwner::rxUninit();
  YlShArc::rxUninit();
  YlShCircle::rxUninit();
  YlShEllipse::rxUninit();
  YlShLine::rxUninit();
  YlShPoint::rxUninit();
  YlShPolyline::rxUninit();
  TZStringArray::rxUninit();
}

OdDbDatabasePtr drawingWithArcAngles(double start, double end) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  TestShapeOwnerPtr owner = TestShapeOwner::createObject();
  owner->shapes.append(YlShEntityPtr(new YlShArc(OdGePoint3d(), 1.0, 0.0, 1.0), kOdRxObjAttach));
  owner->arcAnglesOnFile = std::make_pair(start, end);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(owner);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 0));
  space->appendOdDbEntity(line);
  return db;
}
