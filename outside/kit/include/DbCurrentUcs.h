// A drawing's current user coordinate system, kept with its header: saved with the drawing (UCSORG,
// UCSXDIR, UCSYDIR, UCSNAME, UCSORTHOVIEW) and taken back by undo as the other header variables are.
#pragma once

#include <vector>

#include "DbDatabase.h"
#include "Ge/GeMatrix3d.h"

struct OdDbCurrentUcs {
  OdGeMatrix3d toWorld;  // UCS to world
  OdDbObjectId named;    // the coordinate system record it was set from (null: none)
  int orthographic = 0;  // the orthographic kind it was set as, 1 to 6 (0: none)
};

// A null database has the world's.
ORVA_KIT_API OdDbCurrentUcs odDbCurrentUcs(const OdDbDatabase* database);
// Reactors hear of it as a change of "UCS" (one notice for all its variables); a UCS equal to the current
// one changes nothing.
ORVA_KIT_API void odDbSetCurrentUcs(OdDbDatabase* database, const OdDbCurrentUcs& ucs);

// The UCS that UCS changes replaced, the last at the back, which UCS Previous goes back through. It is kept
// with the header, so that undo takes it back with the UCS; it is not saved with the drawing. A null
// database has none.
ORVA_KIT_API std::vector<OdGeMatrix3d> odDbPreviousUcs(const OdDbDatabase* database);
ORVA_KIT_API void odDbSetPreviousUcs(OdDbDatabase* database, const std::vector<OdGeMatrix3d>& previous);
