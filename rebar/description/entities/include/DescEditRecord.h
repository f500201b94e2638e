// The records the general edit command's dialogs of PvReoEdit.dll take: the common properties of a set of
// bar descriptions (BubleDlg) and of a set of row dimensions (RowDescDlg). A value that differs between the
// objects carries its differs marker. Exchanged across modules: the description record's layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TZDataConcreteDim.h"
#include "win/types.h"

class TZDataItemingBar;
class TZDataItemingNet;

// Characters of a mask of the description record and of one of its layer names, the terminator included.
inline constexpr size_t kEditMaskRoom = 256;
inline constexpr size_t kEditLayerRoom = 100;

struct DescEditRecord {
  HWND mainWindow;
  char16_t mask1[kEditMaskRoom];  // the first non-empty mask of the kind-1 descriptions
  char16_t mask2[kEditMaskRoom];
  char16_t mask3[kEditMaskRoom];
  int32_t maskOption123;          // 0; not read back
  int32_t suppress123;            // written to descriptions of kinds 1 to 3
  char16_t mask4[kEditMaskRoom];
  char16_t mask5[kEditMaskRoom];
  int32_t maskOption45;           // 0; not read back
  int32_t suppress45;             // written to descriptions of kinds 4 and 5
  int32_t absentKinds;            // bit k-1 for a kind k that no description has
  int32_t itemNumbers[5];         // per kind, 0 when they differ
  char16_t layers[4][kEditLayerRoom];  // the user form of a common layer name, empty when they differ
  uint8_t itemSettingsChanged;    // the two item settings records are to be applied

  // The mask of kind 1 to 5.
  char16_t* mask(int kind);
  const char16_t* mask(int kind) const { return const_cast<DescEditRecord*>(this)->mask(kind); }
};
static_assert(offsetof(DescEditRecord, mainWindow) == 0, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, mask1) == 8, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, mask2) == 520, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, mask3) == 1032, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, maskOption123) == 1544, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, suppress123) == 1548, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, mask4) == 1552, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, mask5) == 2064, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, maskOption45) == 2576, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, suppress45) == 2580, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, absentKinds) == 2584, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, itemNumbers) == 2588, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, layers) == 2608, "exchanged with the edit dialogs");
static_assert(offsetof(DescEditRecord, itemSettingsChanged) == 3408, "exchanged with the edit dialogs");
static_assert(sizeof(DescEditRecord) == 3416, "exchanged with the edit dialogs");

inline char16_t* DescEditRecord::mask(int kind)
{
  switch (kind) {
    case 1: return mask1;
    case 2: return mask2;
    case 3: return mask3;
    case 4: return mask4;
    default: return mask5;
  }
}

// The row dimensions' record; it owns its settings record. A double differs as -1.0, a colour, a style
// and a boundary mark as -1, the text style as an empty name.
struct RowDimEditRecord {
  HWND mainWindow = nullptr;
  TZDataConcreteDim settings;
  int32_t dimTextStyle = 0;       // getDimStyle when the dimension draws its text, else 0
  int32_t optionFlags = 0;        // 12: the first dimension dimensions all bars and is not of type 6 or 7
  uint8_t textAboveCommon = 1;    // all agree on the text above the dimension line
  int32_t outerMark = -1;
  int32_t innerMark = -1;
};

// The dialogs of PvReoEdit.dll: 1 when the user confirmed.
using BubleDlgFunction = int32_t (*)(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net,
                                     int32_t flag);
using RowDescDlgFunction = int32_t (*)(RowDimEditRecord* record);
