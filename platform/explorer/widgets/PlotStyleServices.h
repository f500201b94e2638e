// Plot-style questions of the layer lists and the plot-style dialogs: the drawing's plot-style mode, the
// current table (a missing default table is made and written), the named styles a drawing and a table
// know, and the active document's record of the styles used. One source compiled into each plug-in that
// shows plot styles.
#pragma once

#include <map>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdString.h"
#include "OvPsPlotStyleServices.h"

class COrvaDoc;
class PlotStyleUsage;

// The default tables' file names.
extern const char16_t* const kDefaultColorTableName;  // "orva.ctb"
extern const char16_t* const kDefaultNamedTableName;  // "orva.stb"

// Table creation kinds of LoadPlotStyleTable.
enum { kNeverCreateTable = -1, kCreateNamedTable = 0, kCreateColorTable = 1 };

// A style name of CollectPlotStyleNames: where it is (1 the table only, 2 the drawing's plot-style name
// dictionary only, 3 both) and its dictionary entry (null for kind 1).
struct PlotStyleNameEntry {
  int kind = 0;
  OdDbObjectId id;
};
// Keyed by the upper-case style name, in plain character order.
typedef std::map<OdString, PlotStyleNameEntry> PlotStyleNameMap;

// PSTYLEMODE of the active drawing is 1; false without the host's system-variable service.
bool IsColorDependentStyleMode();
// The table of that file name in the host's plot-style folders; when none is found and the kind is not
// kNeverCreateTable, the default table of the kind is made first. Null when it cannot be had.
OvPsPlotStyleTablePtr LoadPlotStyleTable(const OdString& fileName, int createKind);
// The table of the database's current layout (its style sheet, else the mode's default table, made when
// missing); null when there is none.
OvPsPlotStyleTablePtr LoadCurrentPlotStyleTable(OdDbDatabase* database);
// Writes a new default table into the host's plot-style folder; true when it was written and the search
// finds it, with its full path.
bool CreateDefaultPlotStyleTable(bool colorDependent, OdString& path);
// A new table from the plot-style editor's command, not saved; null when the command is missing or
// made none.
OvPsPlotStyleTablePtr RunCreatePlotStyleTableCommand(bool colorDependent);
// The style names of the table (empty name: the current layout's) and of the drawing's plot-style name
// dictionary; answers the number of entries. Nothing without such a dictionary.
int CollectPlotStyleNames(PlotStyleNameMap& names, OdDbDatabase* database, const OdString& tableName);

// The active document's usage record, or null.
PlotStyleUsage* ActivePlotStyleUsage();
// Makes the record the document's (the document keeps a reference).
void StorePlotStyleUsage(COrvaDoc* document, PlotStyleUsage* usage);
