/*
 * Builds test drawing content straight from the object classes, without commands. AddMark stores a
 * definition and AddElement a formwork with its cut; AddBar then joins them by id, so both must
 * exist before a bar is placed in a cut. With a cut, the links run both ways: the bar holds the
 * two ids, the cut lists the bar and the definition lists the cut.
 */
#include "drawing_parts.h"

#include "DbBlockTableRecord.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "win/text.h"

namespace itemtest {

namespace {
OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}
}  // namespace

OdDbObjectId AddMark(int32_t mark, double d, const char16_t* material, const char16_t* name) {
  // Mark 5 gets a leg of 1.05 and so the points (0, 0), (1.05, 0) and (1.05, 0.5).
  const double leg = 1.0 + mark / 100.0;
  YlRcBarVertexArray a;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(leg, 0, 0), OdGePoint3d(leg, 0.5, 0)})
    a.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false));
  const std::u16string text = win::format(u"%d", mark);
  YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                        OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, d, material, 0.01,
                                                        0.01, 0.01, text.c_str(), 0, -1, true, -1, 0, name, -1.0, -1.0),
                                  kOdRxObjAttach);
  // Attaching takes over the reference that new created, without adding another.
  OdChar out[20] = {0};
  OdDbObjectId id;
  if (definition->appendToDatabase(out, &id, nullptr, nullptr, false) != 0) return OdDbObjectId();
  definition->setName(name);
  if (!definition->objectId().isNull()) definition->downgradeOpen();
  return definition->objectId();
}

OdDbObjectId AddBar(OdDbDatabase* db, const OdDbObjectId& definition, const OdDbObjectId& cut) {
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  bar->formworkCutId = cut;
  const OdDbObjectId id = appendToModelSpace(db, bar.get());
  // Closes the new bar before the cut and the definition are opened; from here on it is known by
  // its id.
  bar.release();
  if (!cut.isNull()) {
    YlRcFormworkCutPtr c = cut.safeOpenObject(OdDb::kForWrite);
    c->appendBarReference(id);
    YlRcBarDefinitionPtr def = definition.safeOpenObject(OdDb::kForWrite);
    OdArray<OdDbObjectId> listed;
    def->getFormworkCut(&listed);
    // A second bar of the same definition in the same cut finds the cut already listed, so the
    // definition names it once.
    if (!listed.contains(cut)) def->appendFormworkCut(cut);
  }
  return id;
}

OdDbObjectId AddElement(OdDbDatabase* db, const char16_t* name) {
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  formwork->setName(name);
  // The formwork goes in first because the cut stores its id.
  const OdDbObjectId formworkId = appendToModelSpace(db, formwork.get());
  formwork.release();
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(formworkId);
  return appendToModelSpace(db, cut.get());
}

}  // namespace itemtest
