// The command that draws bar schemes in bulk (YlRcScheme, text 10018): pick cut views, whose cut bars get
// schemes beside them, or press Enter and give the angle of the schemes of the elements' bars; the scheme
// dialog sets the rest; then the placements are collected and the schemes made and laid out.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "sds.h"

class TZDataItemingBar;

extern "C" PVREOBARSUMMARY_API void Scheme_cmd();
// Entries of the loader's table that do nothing.
extern "C" PVREOBARSUMMARY_API void SchemeDesc();
extern "C" PVREOBARSUMMARY_API void BarSummaryAlign();

// The valid ids of the selection set, each once (empty when its length cannot be asked).
PVREOBARSUMMARY_API void SelectionToIds(const sds_name set, OdArray<OdDbObjectId>& ids);
// The cut views picked, or those of the picked bar cuts and 2-D formwork cuts, each once.
PVREOBARSUMMARY_API void ResolveCutViews(const OdArray<OdDbObjectId>& picked, OdArray<OdDbObjectId>& cutViews);
// The base plug-in's marking record copied, its bound marks and attach lines cleared; whether it was found.
PVREOBARSUMMARY_API bool LoadSchemeItemingSettings(TZDataItemingBar& record);
// The number and description text styles that the drawing lacks become its current style.
PVREOBARSUMMARY_API void FixItemingTextStyles(TZDataItemingBar& record);
