// The placed bars of a mark that lie in no formwork cut. A definition reaches the bars in cuts through
// the cuts it lists; these it finds through a per-drawing index, so that erasing a mark costs no walk of
// the drawing.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class YlRcBarDefinition;

// The live bars and rows that name the definition and no formwork cut.
PVREOBAR_API void BarsInNoCut(const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars);

// The definition's erase takes its bars in no cut along, and its un-erase brings back those it took.
void EraseBarsInNoCut(YlRcBarDefinition* definition, bool erasing);

// Drops the index of every drawing (the plug-in's unload).
void StopWatchingBarsInNoCut();
