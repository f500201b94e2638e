// Schemes for the tests, made and read through their record: the definition's, standing for given references.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarSummary.h"

// The scheme plug-in's classes: it is in the process with the bar plug-in, registered once started.
inline bool startSchemePlugin() {
  return !odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).isNull();
}

// A scheme of the definition for the references, in model space and in the definition's list of schemes;
// the scheme of a bar cut when made of that class, with the cut and the placing.
inline OdDbObjectId addScheme(OdDbDatabase* db, const OdDbObjectId& definition,
                              const OdArray<OdDbObjectId>& references, const OdDbObjectId& barCut = OdDbObjectId(),
                              const OdGeMatrix3d& def2Scheme = OdGeMatrix3d::kIdentity, OdRxClass* cls = nullptr) {
  YlRcBarSummaryPtr scheme = cls ? YlRcBarSummary::cast(cls->create()) : YlRcBarSummary::createObject();
  if (scheme.isNull()) return OdDbObjectId();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  scheme->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(1);
  f->wrInt32(12);
  f->wrInt32(static_cast<OdInt32>(references.size()));
  for (const OdDbObjectId& id : references) f->wrSoftPointerId(id);
  f->wrHardPointerId(definition);
  f->wrSoftPointerId(barCut);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  def2Scheme.getCoordSystem(origin, x, y, z);
  f->wrPoint3d(origin);
  f->wrVector3d(x);
  f->wrVector3d(y);
  f->wrVector3d(z);
  f->seek(0, OdDb::kSeekFromStart);
  if (scheme->dwgInFields(f.get()) != eOk) return OdDbObjectId();
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(scheme.get());
  }
  YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
  if (def.isNull() || def->appendBarSummary(id) != 0) return OdDbObjectId();
  return id;
}

// The references a scheme stands for, in order.
inline OdArray<OdDbObjectId> schemeReferences(const OdDbObjectId& schemeId) {
  OdArray<OdDbObjectId> ids;
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(schemeId.openObject());
  if (scheme.isNull()) return ids;
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(schemeId.database());
  scheme->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  YlRcBarSummaryPtr reader = YlRcBarSummary::createObject();
  reader->YlRcEntity::dwgInFields(f.get());
  f->rdInt32();
  f->rdInt32();
  for (OdInt32 n = f->rdInt32(); n > 0; --n) ids.append(f->rdSoftPointerId());
  return ids;
}
