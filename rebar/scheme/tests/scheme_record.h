// Schemes for the tests: made by the scheme command's constructor (a scheme of a bar cut by its own), in
// model space and in their definition's list of schemes.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "RxDynamicLinker.h"
#include "SchemeRecords.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"

// The scheme plug-in's classes: it is in the process with the bar plug-in, registered once started.
inline bool startSchemePlugin() {
  return !odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).isNull();
}

// A scheme of the definition for the references, with the default look; the scheme of a bar cut when made
// of that class, with the cut and the placing.
inline OdDbObjectId addScheme(OdDbDatabase* db, const OdDbObjectId& definition,
                              const OdArray<OdDbObjectId>& references, const OdDbObjectId& barCut = OdDbObjectId(),
                              const OdGeMatrix3d& def2Scheme = OdGeMatrix3d::kIdentity, OdRxClass* cls = nullptr) {
  YlRcBarSummaryPtr scheme;
  if (cls == YlRcBarSummaryCut::desc()) {
    YlRcBarSummaryCutPtr cut(new YlRcBarSummaryCut(nullptr, definition, def2Scheme), kOdRxObjAttach);
    for (const OdDbObjectId& id : references) cut->appendRfrId(id);
    cut->setBarCutId(barCut);
    scheme = cut;
  } else {
    const SchemeSettings settings;
    const SchemeLineSettings lines;
    const SchemePlacement placing(0, definition, barCut, references, references);
    scheme = YlRcBarSummaryPtr(new YlRcBarSummary(&settings, &lines, &placing, def2Scheme, OdDbObjectId(),
                                                  OdDbObjectId(), OdDbObjectId(), OdDbObjectId()),
                               kOdRxObjAttach);
  }
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(scheme.get());
  }
  YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
  if (def.isNull() || def->appendBarSummary(id) != 0) return OdDbObjectId();
  return id;
}

// A scheme of that class (a ring or spatial scheme) by the scheme command's constructor for the bar, with the
// drawing's standard text style, in model space, built and registered with its definition.
template <class Scheme>
OdDbObjectId addCommandScheme(OdDbDatabase* db, const OdDbObjectId& definition, const OdDbObjectId& bar,
                              const OdGeMatrix3d& placing) {
  const SchemeSettings settings;
  const SchemeLineSettings lines;
  const SchemePlacement place(0, definition, OdDbObjectId(), {bar}, {bar});
  const OdDbObjectId standard = db->getTextStyleStandardId();
  OdSmartPtr<Scheme> s(new Scheme(&settings, &lines, &place, placing, standard, OdDbObjectId(), standard,
                                  OdDbObjectId()),
                       kOdRxObjAttach);
  s->setDatabaseDefaults(db);
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(s.get());
  }
  s->createScheme();
  s->nullInvalidFlag();
  s->appendToDefinition(true);
  return id;
}

// The references a scheme stands for, in order.
inline OdArray<OdDbObjectId> schemeReferences(const OdDbObjectId& schemeId) {
  OdArray<OdDbObjectId> ids;
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(schemeId.openObject());
  if (!scheme.isNull()) scheme->getRfrSet(ids);
  return ids;
}
