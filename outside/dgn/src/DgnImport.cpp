// The kit's DGN importer and its module.
#include "DgnImport.h"

#include <exception>
#include <new>

#include "DgV7File.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

namespace TD_DGN_IMPORT {

DgnImporter::DgnImporter() : m_properties(odrxCreateRxDictionary()) {}

OdRxDictionaryPtr DgnImporter::properties() { return m_properties; }

// The path comes back empty both when DgnPath is unset and when it holds a variant that is not a
// string; import() treats an empty path as a failure.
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

// The last result and error code are reset first, so a failed second run cannot show the first
// run's database. A missing path, database or services returns fail with the code still eOk, as
// nothing was read.
OdDgnImport::ImportResult DgnImporter::import() {
  m_read.release();
  m_readError = eOk;
  m_readErrorDescription.empty();
  const OdString path = dgnPath();
  OdDgHostAppServicesPtr services = dgnServices();
  if (path.isEmpty() || database().isNull() || services.isNull()) return fail;
  try {
    m_read = services->readFile(path, OdDg::kShareDenyWrite);
  } catch (const OdError& e) {
    m_readError = e.code();
    m_readErrorDescription = e.description();
    return fail;
  } catch (const std::bad_alloc&) {
    // A file too large for the memory left is a file that does not read, not a failed command.
    m_readError = eOutOfMemory;
    // bad_alloc derives from std::exception, so its handler must stay above the general one, or
    // running out of memory would be reported as eInvalidInput.
    m_readErrorDescription = u"Not enough memory to read the file";
    return fail;
  } catch (const std::exception& e) {
    m_readError = eInvalidInput;
    m_readErrorDescription = OdString(e.what());
    return fail;
  }
  return m_read.isNull() ? fail : success;
}

void DgnImportModule::initApp() { m_database = odrxDynamicLinker()->loadModule(u"TG_Db", true); }

// The held pointer is released before the unload, so this module no longer refers to TG_Db when
// the linker lets it go.
void DgnImportModule::uninitApp() {
  m_database.release();
  odrxDynamicLinker()->unloadModule(u"TG_Db");
}

OdDgnImportPtr DgnImportModule::create() {
  return OdDgnImportPtr(OdRxObjectImpl<DgnImporter, OdDgnImport>::createObject().get());
}

}  // namespace TD_DGN_IMPORT
