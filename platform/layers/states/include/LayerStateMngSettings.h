// The layer states manager's values under the user preference key "LayerStateMng": the three options as
// REG_DWORD values, and per state a REG_SZ restore mask text of eleven "0"/"1" characters (On, Frozen,
// Visibility in current VP, Locked, Print, Color, Linetype, Lineweight, Print style, New VP frozen,
// Transparency).
#pragma once

#include <cstdint>

#include "OdString.h"

// The property flags in the manager's member order (transparency before print style).
enum LayerStateProperty {
  kPropOn, kPropFrozen, kPropCurrentViewport, kPropLocked, kPropPrint, kPropColor, kPropLinetype,
  kPropLineweight, kPropTransparency, kPropPrintStyle, kPropNewViewport, kPropCount
};

const char16_t* LayerStateMngKey();
// The flags from the state's value: all set when there is no value or it does not fit 26 bytes, else a
// flag is clear only when its character is "0". False (flags untouched) when the key does not open.
bool LoadRestoreMask(const OdString& state, int32_t flags[kPropCount]);
// Stores the flags as the state's mask text (with its terminating zero).
bool SaveRestoreMask(const OdString& state, const int32_t flags[kPropCount]);
bool DeleteRestoreMask(const OdString& state);
// Moves the state's value, as many bytes as were read, to the new name; nothing when there is none.
bool MoveRestoreMask(const OdString& from, const OdString& to);
// The restore mask of the store for the flags.
int32_t RestoreMaskOf(const int32_t flags[kPropCount]);
// An option (4 bytes exactly); false, value untouched, when missing or not readable.
bool LoadLayerStateOption(const char16_t* name, int32_t& value);
bool SaveLayerStateOption(const char16_t* name, int32_t value);
