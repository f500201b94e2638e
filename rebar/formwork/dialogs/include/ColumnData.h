// The column generator's record: what the column dialog edits, the column parameter files keep and the bar
// plug-in's column generator reads. From ColDepth on it is byte for byte the generator's parameter record;
// every offset is pinned so that neither side can drift. Texts end with a zero within their room.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OdArray.h"
#include "OdString.h"
#include "win/types.h"

// The record from ColDepth on, in this order and these widths: the sheet's record below and the bar
// plug-in's generator record (ColumnDialogParams, whose head is the caller's) both end with these fields.
#define ORVA_COLUMN_GENERATOR_FIELDS \
  /* Lengths and diameters in metres. */                      \
  double ColDepth, ColWidth, ColHeight, ColThick;             \
  int32_t ColumnType;  /* 0, 1 or 2; only 2 uses A1 and B1 */ \
  int32_t pad0;                                               \
  double ColDepthA1, ColWidthB1;                              \
  char16_t BClass[50];                                        \
  char16_t BMark[50];                                         \
  char16_t BLayer[100];                                       \
  double BMainDiam, BMainCover;                               \
  double BMainLenD1, BMainLenD2, BMainLenD3;                  \
  double BMainPitchD1, BMainPitchD2, BMainPitchD3;            \
  double BMainOffD1, BMainOffD3;                              \
  double BStructDiam, BStructCover;                           \
  int32_t BStruct1;                                           \
  int32_t pad1;                                               \
  double BStructPos1;                                         \
  int32_t BStruct2;                                           \
  int32_t pad2;                                               \
  double BStructPos2;                                         \
  int32_t BMeasureType;                                       \
  int32_t pad3;                                               \
  double BRoundSeg, BRoundAll;                                \
  uint8_t BDivideSame, BFirstLonger;                          \
  uint8_t pad4[2];                                            \
  int32_t BRoundType;                                         \
  char16_t VertClass[50];                                     \
  char16_t VertMark[50];                                      \
  char16_t VertLayer[100];                                    \
  double CornerDiam;                                          \
  int32_t CornerXNum;                                         \
  int32_t pad5;                                               \
  double CornerXPitch;                                        \
  int32_t CornerYNum;                                         \
  int32_t pad6;                                               \
  double CornerYPitch;                                        \
  int32_t InterX;                                             \
  int32_t pad7;                                               \
  double InterXDiam;                                          \
  int32_t InterXNum;                                          \
  int32_t InterY;                                             \
  double InterYDiam;                                          \
  int32_t InterYNum;                                          \
  int32_t Clasp;                                              \
  char16_t ClaspLayer[100];                                   \
  double ClaspDiam, ClaspPitch;                               \
  int32_t CornerType;                                         \
  int32_t pad8;                                               \
  double CornerCover, CornerLen;                              \
  int32_t InterXType;                                         \
  int32_t pad9;                                               \
  double InterXCover, InterXLen;                              \
  int32_t InterYType;                                         \
  int32_t pad10;                                              \
  double InterYCover, InterYLen;                              \
  double BottomCover;

// Plain aggregate without default member values: a local declared without braces holds
// indeterminate numbers and unended texts, while ColumnData{} zeroes it, which makes the texts
// empty. The part before ColDepth belongs to the dialog side and may differ from the head of the
// generator's record; the part from ColDepth on may not. The record holds existingNames as a bare
// pointer and frees nothing, so the array must outlive the record's use.
struct ColumnData {
  // A window handle and the pointer after it mean something only inside the running process, so
  // neither can usefully be stored and read back.
  HWND parentWindow;
  // The names of the existing elements (null: none); the shape page refuses a name found here.
  const OdArray<OdString>* existingNames;
  // The folder of the last saved parameter file, without a trailing separator.
  char16_t paramFolder[1000];
  // The room counts char16_t units with the ending zero: 50 leaves 49 for the name, and a
  // character outside the basic plane takes two of them.
  char16_t ElemName[50];
  char16_t ElemLayer[100];
  char16_t ElemConcrete[50];
  // Unlike the lengths and diameters from ColDepth on, which are in metres, this number must not
  // be passed through a unit conversion.
  double ElemValue;  // as typed, no unit conversion
  int32_t ElemOption;
  // Fills bytes 2428 to 2431 so that the double after it starts on a multiple of 8. The compiler
  // would leave the same gap; as a named member it is also zeroed by ColumnData{}.
  int32_t padElem;
  // The list ends with its own semicolon, so none follows here. A field added, removed or resized
  // in it changes both records that expand it and moves the fields behind it, so the offsets below
  // have to be recalculated together with the generator's side. Comments inside the list must keep
  // the block form, because a line comment would swallow the continued lines after it.
  ORVA_COLUMN_GENERATOR_FIELDS
};
// Holds only where a window handle takes 8 bytes, so a 32-bit build stops here instead of
// producing a different layout.
static_assert(offsetof(ColumnData, existingNames) == 8);
static_assert(offsetof(ColumnData, paramFolder) == 16);
// 16 + 1000 characters x 2 bytes = 2016; changing the room of paramFolder would move everything
// from here on.
static_assert(offsetof(ColumnData, ElemName) == 2016);
static_assert(offsetof(ColumnData, ElemLayer) == 2116);
static_assert(offsetof(ColumnData, ElemConcrete) == 2316);
static_assert(offsetof(ColumnData, ElemValue) == 2416);
static_assert(offsetof(ColumnData, ElemOption) == 2424);
// Start of the shared part: 2416 + 8 for ElemValue + 4 for ElemOption + 4 of padding = 2432.
// Subtract 2432 from an offset below to get the position within that part; VertClass, for
// instance, lies at 3048 - 2432 = 616.
static_assert(offsetof(ColumnData, ColDepth) == 2432);
static_assert(offsetof(ColumnData, ColWidth) == 2440);
static_assert(offsetof(ColumnData, ColHeight) == 2448);
static_assert(offsetof(ColumnData, ColThick) == 2456);
static_assert(offsetof(ColumnData, ColumnType) == 2464);
// ColumnType ends at 2468 and pad0 fills the 4 bytes up to here. The other 4-byte fields that
// stand alone before a double are padded the same way.
static_assert(offsetof(ColumnData, ColDepthA1) == 2472);
static_assert(offsetof(ColumnData, ColWidthB1) == 2480);
static_assert(offsetof(ColumnData, BClass) == 2488);
static_assert(offsetof(ColumnData, BMark) == 2588);
static_assert(offsetof(ColumnData, BLayer) == 2688);
// The three texts before it take 100 + 100 + 200 bytes: 2488 + 400 = 2888, already a multiple of
// 8, so no padding is needed.
static_assert(offsetof(ColumnData, BMainDiam) == 2888);
static_assert(offsetof(ColumnData, BMainCover) == 2896);
static_assert(offsetof(ColumnData, BMainLenD1) == 2904);
static_assert(offsetof(ColumnData, BMainLenD2) == 2912);
static_assert(offsetof(ColumnData, BMainLenD3) == 2920);
static_assert(offsetof(ColumnData, BMainPitchD1) == 2928);
static_assert(offsetof(ColumnData, BMainPitchD2) == 2936);
static_assert(offsetof(ColumnData, BMainPitchD3) == 2944);
static_assert(offsetof(ColumnData, BMainOffD1) == 2952);
static_assert(offsetof(ColumnData, BMainOffD3) == 2960);
static_assert(offsetof(ColumnData, BStructDiam) == 2968);
static_assert(offsetof(ColumnData, BStructCover) == 2976);
static_assert(offsetof(ColumnData, BStruct1) == 2984);
static_assert(offsetof(ColumnData, BStructPos1) == 2992);
static_assert(offsetof(ColumnData, BStruct2) == 3000);
static_assert(offsetof(ColumnData, BStructPos2) == 3008);
static_assert(offsetof(ColumnData, BMeasureType) == 3016);
static_assert(offsetof(ColumnData, BRoundSeg) == 3024);
static_assert(offsetof(ColumnData, BRoundAll) == 3032);
static_assert(offsetof(ColumnData, BDivideSame) == 3040);
// The two flags are single bytes side by side; widening one to a 4-byte BOOL would break this
// position.
static_assert(offsetof(ColumnData, BFirstLonger) == 3041);
// The flags end at 3042 and pad4 adds 2 bytes, because a 4-byte integer has to start on a multiple
// of 4.
static_assert(offsetof(ColumnData, BRoundType) == 3044);
static_assert(offsetof(ColumnData, VertClass) == 3048);
static_assert(offsetof(ColumnData, VertMark) == 3148);
static_assert(offsetof(ColumnData, VertLayer) == 3248);
static_assert(offsetof(ColumnData, CornerDiam) == 3448);
static_assert(offsetof(ColumnData, CornerXNum) == 3456);
static_assert(offsetof(ColumnData, CornerXPitch) == 3464);
static_assert(offsetof(ColumnData, CornerYNum) == 3472);
static_assert(offsetof(ColumnData, CornerYPitch) == 3480);
static_assert(offsetof(ColumnData, InterX) == 3488);
static_assert(offsetof(ColumnData, InterXDiam) == 3496);
static_assert(offsetof(ColumnData, InterXNum) == 3504);
// Shares an 8-byte slot with InterXNum, so no padding stands between them, whereas InterX is
// followed by pad7. Moving either integer away would call for a new pad.
static_assert(offsetof(ColumnData, InterY) == 3508);
static_assert(offsetof(ColumnData, InterYDiam) == 3512);
static_assert(offsetof(ColumnData, InterYNum) == 3520);
static_assert(offsetof(ColumnData, Clasp) == 3524);
// InterYNum and Clasp fill 3520 to 3527 as a pair, and the text follows directly.
static_assert(offsetof(ColumnData, ClaspLayer) == 3528);
static_assert(offsetof(ColumnData, ClaspDiam) == 3728);
static_assert(offsetof(ColumnData, ClaspPitch) == 3736);
static_assert(offsetof(ColumnData, CornerType) == 3744);
static_assert(offsetof(ColumnData, CornerCover) == 3752);
static_assert(offsetof(ColumnData, CornerLen) == 3760);
static_assert(offsetof(ColumnData, InterXType) == 3768);
static_assert(offsetof(ColumnData, InterXCover) == 3776);
static_assert(offsetof(ColumnData, InterXLen) == 3784);
static_assert(offsetof(ColumnData, InterYType) == 3792);
static_assert(offsetof(ColumnData, InterYCover) == 3800);
static_assert(offsetof(ColumnData, InterYLen) == 3808);
static_assert(offsetof(ColumnData, BottomCover) == 3816);
// BottomCover ends at 3816 + 8 = 3824, a multiple of 8, so there is no tail padding and the shared
// part is 3824 - 2432 = 1392 bytes long. This also catches a field appended after BottomCover,
// which the offset checks above would miss.
static_assert(sizeof(ColumnData) == 3824);
