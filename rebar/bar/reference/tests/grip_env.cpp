/*
 * Sets up bars in a drawing for the tests and reads back where they lie. placeBar files a
 * definition under its mark and adds a reference to it in model space. placedPoints then takes
 * that reference, gets the vertices through definitionPoints and applies the reference's matrix,
 * and samePlaced compares the result with the expected positions.
 */
#include "grip_env.h"

#include "BarUnits.h"
#include "DbDictionary.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarItems.h"

OdIntArray ints(std::initializer_list<int> values) {
  OdIntArray a;
  for (int v : values) a.append(v);
  return a;
}

// Order matters, and a distance of exactly tol still matches. The size check must come first, as
// the loop indexes got by want's length.
bool samePlaced(const std::vector<OdGePoint3d>& got, const std::vector<OdGePoint3d>& want, double tol) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i)
    if (got[i].distanceTo(want[i]) > tol) return false;
  return true;
}

std::vector<OdGePoint3d> asPoints(const OdGePoint3dArray& points) { return {points.begin(), points.end()}; }

bool samePoints(const OdGePoint3dArray& got, const std::vector<OdGePoint3d>& want, double tol) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i)
    if (got[i].distanceTo(want[i]) > tol) return false;
  return true;
}

YlRcBarDefinitionSpatialPtr makeSpatial(const std::vector<V>& points, TypeShapeId type) {
  YlRcBarVertexArray a;
  for (const V& p : points) a.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0.0, p.arc));
  return YlRcBarDefinitionSpatialPtr(new YlRcBarDefinitionSpatial(&a, OdGeMatrix3d::kIdentity, OdGeVector3d(),
                                                                  OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01,
                                                                  u"B500B", 0.0, 0.0, 0.0, u"1", type, -2, true, -1,
                                                                  0, u"S", -1.0, -1.0),
                                     kOdRxObjAttach);
}

PlacedBar placeBar(OdDbDatabase* db, YlRcBarDefinition* definition, int mark, const OdGePoint3d& at) {
  std::u16string text;
  // The decimal text is plain ASCII, so widening each char gives valid UTF-16: 12 becomes u"12".
  // It serves as both the definition's mark and its dictionary key.
  for (char c : std::to_string(mark)) text += static_cast<char16_t>(c);
  definition->setNrItemSimple(text.c_str());
  definition->solveBar(false, false);  // rings lay their grips when solved
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId dictId = named->getAt(YlRcBarDefinition::m_barDefDictName);
  // The first bar in a drawing creates the dictionary; later bars add to it.
  if (dictId.isNull()) {
    OdDbDictionaryPtr created = OdDbDictionary::createObject();
    dictId = named->setAt(YlRcBarDefinition::m_barDefDictName, created);
  }
  OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId id = dict->setAt(OdString(text.c_str()), definition);
  // Closes both dictionaries, so neither is still open for write in the steps below.
  dict.release();
  named.release();
  YlRcBarItems(db).appendItem(mark);
  // Leaves the definition open for read only, so definitionPoints can open it for read while the
  // caller still holds it.
  definition->downgradeOpen();
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = id;
  r->insPoint = at;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(r);
  return {id, r};
}

std::vector<OdGePoint3d> definitionPoints(OdDbObjectId definitionId) {
  PvReoDbObjectPointer<YlRcBarDefinition> d(definitionId, OdDb::kForRead, false, true);
  std::vector<OdGePoint3d> out;
  // A failed open yields an empty list, which fails a comparison with expected vertices.
  if (d.openStatus() != eOk) return out;
  for (int i = 0; i < d.object()->vertices->length(); ++i)
    out.push_back(d.object()->vertices->getAt(i)->point * UnitScaleFactor(true));
  return out;
}

// Asks the reference for its current definition, since an edit may switch it to another. With the
// bar at (100,200), vertex (1,1,0) becomes (1000,1000), then (1100,1200).
std::vector<OdGePoint3d> placedPoints(const YlRcBarReference* reference) {
  OdGeMatrix3d m;
  reference->getMatrix(0, m);
  std::vector<OdGePoint3d> out;
  for (const OdGePoint3d& p : definitionPoints(reference->getBarDefinitionId())) out.push_back(m * p);
  return out;
}
