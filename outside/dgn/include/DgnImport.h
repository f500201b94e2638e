// The DGN import module of the kit (TD_DgnImport.tx): a module object that makes importers; an importer
// has a property dictionary the host fills ("DgnPath", "Database", "Services", "DgnServices") and an
// import that brings a DGN file into the drawing (docs/dgn.md says how much of it the stand-in brings).
#pragma once

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DgDatabase.h"
#include "RxDictionary.h"
#include "RxModule.h"

namespace TD_DGN_IMPORT {

class ORVA_DGN_API OdDgnImport : public OdRxObject {
public:
  enum ImportResult { success = 0, fail = 1 };
  virtual OdRxDictionaryPtr properties() = 0;
  virtual ImportResult import() = 0;
};
typedef OdSmartPtr<OdDgnImport> OdDgnImportPtr;

class ORVA_DGN_API OdDgnImportModule : public OdRxModule {
public:
  virtual OdDgnImportPtr create() = 0;
};

// The kit's importer. Its properties are a plain dictionary: "DgnPath" a variant holding the file's path,
// "Database" the drawing, "Services" its host services, "DgnServices" the DGN host services.
class ORVA_DGN_API DgnImporter : public OdDgnImport {
public:
  DgnImporter();
  OdRxDictionaryPtr properties() override;
  // Reads the file named by "DgnPath" with the DGN services' readFile (deny-write): success, or fail for
  // a file that cannot be read or a missing "DgnPath", "Database" or "DgnServices". Nothing of the file
  // goes into the drawing. No exception of the read passes: it becomes the read's error (eOutOfMemory,
  // or eInvalidInput with its text).
  ImportResult import() override;

  // What the last import read: the database (null when it failed), and the reader's error when the file
  // did not read (eOk before any import or after one that read it).
  OdDgDatabasePtr readDatabase() const { return m_read; }
  OdResult readErrorCode() const { return m_readError; }
  OdString readErrorDescription() const { return m_readErrorDescription; }

  // The property values, read as the import reads them (empty or null when not given or of another class).
  OdString dgnPath() const;
  OdDbDatabasePtr database() const;
  OdDbHostAppServicesPtr services() const;
  OdDgHostAppServicesPtr dgnServices() const;

private:
  OdRxDictionaryPtr m_properties;
  OdDgDatabasePtr m_read;
  OdResult m_readError = eOk;
  OdString m_readErrorDescription;
};

// The kit's module: loads "TG_Db" while it is loaded and makes DgnImporter objects.
class ORVA_DGN_API DgnImportModule : public OdDgnImportModule {
public:
  void initApp() override;
  void uninitApp() override;
  OdDgnImportPtr create() override;

private:
  OdRxModulePtr m_database;
};

}  // namespace TD_DGN_IMPORT
