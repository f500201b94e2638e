// Reference files and block names: choosing the file of a new reference, resolving a saved path against
// the drawing's folder, the insertion units of a block, and block names.
#pragma once

#include <cstdint>

#include "EdCommandStack.h"
#include "OvString.h"

class OdDbBlockTableRecord;

// 5100 with the file in `path`, or -5002. Keeps XREFSAVEPATH at the folder the file came from.
int32_t getReferenceFileName(int32_t overlay, OdEdCommandContext* context, OvString& path);
// A relative path against the current document's folder; anything else as it stands.
void resolveRelativeToDrawing(const OvString& path, OvString& resolved);
// The block's insertion units, else those of the block XREFSAVEPATH + name, else 0.
int32_t getBlockInsertUnits(OdEdCommandContext* context, const OvString& name);
bool isValidBlockName(const OvString& name);
// Millimetres in one drawing unit of that INSUNITS code; 0 for unitless and unknown codes.
double millimetresPerUnit(int32_t units);
// What a length in the block's insertion units is in the drawing's; 1.0 when either is unitless.
double insertUnitsFactor(int32_t blockUnits, int32_t drawingUnits);
// "XREF<n>" for the smallest n from 1 that the drawing has no block of.
OvString makeDefaultBlockName(OdEdCommandContext* context);
// After a reload: the current document's watch entry of the block gets the block's resolved path.
void refreshWatchEntry(const OdDbBlockTableRecord* record);
