#include "test_owner.h"

#include "RxDictionary.h"
#include "YlShArc.h"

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
  filer->rdInt32();
  filer->rdInt32();
  const OdInt32 n = filer->rdInt32();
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

