// The description masks and bubble switches of the schemes, kept in every drawing per design standard
// (dictionary "YlRc_SummaryDict" of the named objects, one xrecord "Mask_CSN", "Mask_EURO", "Mask_DIN" or
// "Mask_NEN": 90 BubMain, 1 Mask, 91 BubEx, 2 MaskEx), so that a drawing keeps its own descriptions.
#pragma once

#include <cstdint>

#include "OdString.h"
#include "PvReoBarSummaryApi.h"

class OdDbDatabase;
class OdDbXrecord;
struct SchemeSettings;

// The entry of a design standard (0 CSN, 1 EURO, 2 DIN, any other NEN).
PVREOBARSUMMARY_API OdString SchemeMaskEntryName(int32_t standard);
// Takes the drawing's values (the working drawing when none is given) of the current standard into the
// settings; MasksFromDrawing only when all four were there. Missing dictionary, entry or xrecord: nothing.
PVREOBARSUMMARY_API void LoadSchemeMasks(SchemeSettings* settings, OdDbDatabase* database = nullptr);
// The values of one xrecord into the settings (the walk of LoadSchemeMasks).
PVREOBARSUMMARY_API void ReadSchemeMasks(const OdDbXrecord* record, OdDbDatabase* database, SchemeSettings* settings);
// Writes the four values, making the dictionary and the xrecord when missing; any failure stops silently.
PVREOBARSUMMARY_API void StoreSchemeMasks(const SchemeSettings* settings, OdDbDatabase* database = nullptr);
