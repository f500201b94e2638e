// OdDbXRefManExt: making the block record of an attached drawing. The kit does not load external
// references: the record names the drawing by its path and holds no entities.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbHandle.h"

class ORVA_KIT_API OdDbXRefManExt {
public:
  // A new block record of that name with the path, added to the drawing's block table. A name the table
  // refuses (taken, empty) or an empty path throws OdError. The overlay switch, password and handle are
  // accepted and not kept.
  static OdDbBlockTableRecordPtr addNewXRefDefBlock(OdDbDatabase* database, const OdString& pathName,
                                                    const OdString& blockName, bool overlaid,
                                                    const OdString& password = OdString(),
                                                    OdDbHandle handle = OdDbHandle());
};
