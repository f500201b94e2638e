// Marks for the benchmarks: straight bars one unit long, marks 1 to count, filed in the drawing; a mark
// filed straight into the bar dictionary.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "DbDictionary.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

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

// The drawing's bar dictionary, made when it has none.
inline OdDbDictionaryPtr barDictionary(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForWrite);
  if (dict.isNull()) {
    dict = OdDbDictionary::createObject();
    named->setAt(YlRcBarDefinition::m_barDefDictName, dict);
  }
  return dict;
}

// A mark of the points filed straight into the bar dictionary and the mark list (no search for an equal
// shape), used in the formwork cut when one is given.
inline OdDbObjectId storeMark(OdDbDatabase* db, OdDbDictionary* dict, int32_t mark,
                              std::initializer_list<OdGePoint3d> points, const OdDbObjectId& cut = OdDbObjectId()) {
  YlRcBarVertexArray a;
  for (const OdGePoint3d& p : points) a.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false));
  const std::u16string text = win::format(u"%d", mark);
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                               OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01, 0.01,
                                               0.01, text.c_str(), 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                         kOdRxObjAttach);
  if (!cut.isNull()) d->appendFormworkCut(cut);
  const OdDbObjectId id = dict->setAt(OdString(text.c_str()), d.get());
  YlRcBarItems(db).appendItem(mark);
  return id;
}

}  // namespace orvabench
