// The kit's DGN importer and its module.
#include "DgnImport.h"

#include "DgV7File.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

namespace TD_DGN_IMPORT {

DgnImporter::DgnImporter() : m_properties(odrxCreateRxDictionary()) {}

OdRxDictionaryPtr DgnImporter::properties() { return m_properties; }

OdString DgnImporter::dgnPath() const {
  OdRxVariantPtr v = OdRxVariant::cast(m_properties->getAt(u"DgnPath").get());
  return v.isNull() || v->varType() != OdRxVariant::kString ? OdString() : v->getString();
}
OdDbDatabasePtr DgnImporter::database() const { return OdDbDatabase::cast(m_properties->getAt(u"Database").get()); }
OdDbHostAppServicesPtr DgnImporter::services() const {
  return OdDbHostAppServices::cast(m_properties->getAt(u"Services").get());
}
OdDgHostAppServicesPtr DgnImporter::dgnServices() const {
  return OdDgHostAppServices::cast(m_properties->getAt(u"DgnServices").get());
}

OdDgnImport::ImportResult DgnImporter::import() {
  const OdString path = dgnPath();
  if (path.isEmpty() || database().isNull() || dgnServices().isNull()) return fail;
  try {
    odDgReadV7File(path);
  } catch (const OdError&) {
    return fail;
  }
  return success;
}

void DgnImportModule::initApp() { m_database = odrxDynamicLinker()->loadModule(u"TG_Db", true); }

void DgnImportModule::uninitApp() {
  m_database.release();
  odrxDynamicLinker()->unloadModule(u"TG_Db");
}

OdDgnImportPtr DgnImportModule::create() {
  return OdDgnImportPtr(OdRxObjectImpl<DgnImporter, OdDgnImport>::createObject().get());
}

}  // namespace TD_DGN_IMPORT
