// OrvaDgnImport.orx: the kit's DGN import module with one addition: after the kit's import, each reference
// attachment of the file's first model becomes an external reference of the drawing.
#pragma once

#include <cstddef>

#include "DbBlockTableRecord.h"
#include "DgElements.h"
#include "DgnImport.h"

namespace OV_DGN_IMPORT {

// What one reference attachment becomes.
struct XrefDescription {
  OdString path;
  OdString blockName;
  OdGePoint3d origin;
  double scale[3] = {1.0, 1.0, 1.0};
  double rotation = 0.0;
  bool load = false;
  bool overlay = false;
};

class OrvaDgnImporter : public TD_DGN_IMPORT::DgnImporter {
public:
  // The kit's import, then the xrefs: 0, or the kit's result when it failed, or 1 when a property is
  // missing, the kit's read gave no database, it has no model of entry id 0, or a kit error stops the walk.
  ImportResult import() override;
};

class OrvaDgnImportModule : public TD_DGN_IMPORT::DgnImportModule {
public:
  void initApp() override;
  void uninitApp() override;
  TD_DGN_IMPORT::OdDgnImportPtr create() override;
};

// The description of an attachment of a model with that many UORs per master unit (drawing units).
void describeReference(const OdDgReferenceAttachmentHeader& reference, double uorPerMasterUnit, XrefDescription& description);
// How the load of a new xref went: its answer (eOk when not asked to load).
struct XrefLoad {
  OdResult status = eOk;
};
// 0 when the xref and its reference are made in the current layout, 1 when not; loaded, when given, tells
// how its load went.
int createXref(const XrefDescription& description, OdDbDatabase* database, XrefLoad* loaded = nullptr);
// The xref block under the first free name of base, base1 ... base998 (DGN1 ... DGN998 for a base that is
// empty once its trailing spaces are off); null when none is free or the block table does not open.
OdDbBlockTableRecordPtr createXrefBlock(OdDbDatabase* database, const OdString& path, const OdString& blockName,
                                        bool overlay);
OdDbObjectId appendXrefReference(OdDbBlockTableRecord* target, const OdDbObjectId& xrefBlock);
// Removes < > / \ " : ? * | , = ` ; and control characters (C0, DEL, C1) from the name; answers how many went.
int stripNameCharacters(OdString& name);

}  // namespace OV_DGN_IMPORT
