// The records of the scheme commands: where the bars come from and where the schemes go (SchemeData), how a
// scheme looks (SchemeSettings), how its oblique marks look (SchemeLineSettings), one scheme to make
// (SchemePlacement) and the opening of a stirrup's scheme (SumOpenParam). The first three and SumOpenParam
// cross to the scheme dialog library PvReoBarSummary.dll by pointer, which includes this header: their field
// order and widths are fixed for both modules, and their constructors are here so that each module has them.
// Texts are terminated arrays of 300 wide characters; a flag the registry keeps in 4 bytes is one byte here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "win/types.h"

// Characters of every text of the records, terminator included.
constexpr int kSchemeTextChars = 300;
// Characters a name of a layer, text style or linetype is copied with.
constexpr size_t kSchemeNameCopy = 195;

// Copies at most limit characters of the text, always terminated; null copies as empty.
inline void CopySchemeText(char16_t (&target)[kSchemeTextChars], const char16_t* text,
                           size_t limit = kSchemeTextChars - 1) {
  if (limit > kSchemeTextChars - 1) limit = kSchemeTextChars - 1;
  size_t n = 0;
  for (; text && n < limit && text[n]; ++n) target[n] = text[n];
  target[n] = u'\0';
}

// The description masks a design standard starts from (0 CSN, 1 EURO, 2 DIN, any other NEN), and the
// registry values the dialog library keeps them under.
struct SchemeStandardMasks {
  const char16_t* mask;
  const char16_t* maskEx;
  const char16_t* maskValue;
  const char16_t* maskExValue;
};
inline const SchemeStandardMasks& SchemeMasksOfStandard(int32_t standard) {
  static const SchemeStandardMasks kMasks[4] = {
      {u"&N&P&S&D1/&L1 - &T ks", u"&N&P&S&D1/&L1", u"Mask_CSN", u"MaskEx_CSN"},
      {u"&N&P&S&D1/&L1 - &T ks", u"&N&P&S&D1/&L1", u"Mask_EURO", u"MaskEx_EURO"},
      {u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_DIN", u"MaskEx_DIN"},
      {u"&N&P&D1/&L2 - &T St.", u"&N&P&D1/&L2", u"Mask_NEN", u"MaskEx_NEN"},
  };
  return kMasks[standard >= 0 && standard <= 2 ? standard : 3];
}

namespace scheme_angles {
constexpr double kPi = 3.141592653589793;
}

// Where the bars come from and where the new schemes are laid out: a primary row and, with TwoDir, a
// secondary one; and the tables of elements and BAR layers the dialog shows. The dialog binding fills and
// empties the six tables and frees the names it put in.
struct PVREOBARSUMMARY_API SchemeData {
  HWND MainWnd = nullptr;  // left null by the scheme commands
  HWND ViewWnd = nullptr;  // the host's view window; the dialogs' owner
  double PrimDir = 3.0 * scheme_angles::kPi / 2.0;  // primary row, from the UCS X axis
  double SecDir = scheme_angles::kPi / 4.0;          // bars this near the primary direction take the secondary row
  double PrimPoint[3] = {0.0, 0.0, 0.0};
  double SecPoint[3] = {0.0, 0.0, 0.0};
  bool TwoDir = false;
  bool DrawOnce = true;    // one scheme per mark for bars cut in plan
  int32_t Parallel = 0;    // with BarsFrom 2: only plan cuts get schemes
  int32_t BarsFrom = 2;    // 0 and 1 the elements' bars too, 2 only the picked cut views'
  int32_t BarsFromLimit = 0;  // 2: the dialog does not offer BarsFrom 2
  double Rotation = 0.0;   // of the schemes made from elements
  bool SelElem = false;    // only the elements whose ElemWorkOut is set
  bool SelLayer = false;   // only the BAR layers whose LayerSel is set
  OdArray<OdDbObjectId> ElemIds;
  OdArray<char16_t*> ElemNames;
  OdArray<char16_t*> LayerNames;
  OdArray<int32_t> ElemWorkOut;
  OdArray<int32_t> LayerSel;
  OdArray<double> ElemCounts;

  SchemeData() = default;
};

// How a scheme looks; also the exchange record of the scheme edit dialog, whose DiffFlags name the fields
// that differ among the edited schemes (a field whose bit is set is not applied).
struct PVREOBARSUMMARY_API SchemeSettings {
  // The bits of DiffFlags.
  static constexpr uint32_t kDiffSchemeLayer = 0x1;
  static constexpr uint32_t kDiffNumLayer = 0x2;
  static constexpr uint32_t kDiffPosLayer = 0x4;
  static constexpr uint32_t kDiffDescLayer = 0x8;
  static constexpr uint32_t kDiffSegTStyle = 0x10;
  static constexpr uint32_t kDiffMask = 0x20;
  static constexpr uint32_t kDiffMaskEx = 0x40;
  static constexpr uint32_t kDiffRadMask = 0x80;
  static constexpr uint32_t kDiffSpatAxis = 0x100;
  static constexpr uint32_t kDiffSpatPlane = 0x200;
  static constexpr uint32_t kDiffGapFactor = 0x400;
  static constexpr uint32_t kDiffHeight = 0x800;
  static constexpr uint32_t kDiffWFactor = 0x1000;
  static constexpr uint32_t kDiffMinDiam = 0x2000;
  static constexpr uint32_t kDiffAngAxis = 0x4000;
  static constexpr uint32_t kDiffAngType = 0x10000;
  static constexpr uint32_t kDiffDrawDiam = 0x20000;
  static constexpr uint32_t kDiffDescArc = 0x40000;
  static constexpr uint32_t kDiffDescObliq = 0x80000;
  static constexpr uint32_t kDiffColACAD = 0x100000;  // ColRGB with it
  static constexpr uint32_t kDiffBubMain = 0x400000;
  static constexpr uint32_t kDiffBubEx = 0x800000;
  static constexpr uint32_t kDiffArcDescType = 0x1000000;
  static constexpr uint32_t kDiffDiamMask = 0x2000000;
  static constexpr uint32_t kDiffElemFilter = 0x4000000;
  static constexpr uint32_t kDiffLayerFilter = 0x8000000;
  static constexpr uint32_t kDiffRingDimType = 0x10000000;

  char16_t SchemeLayer[kSchemeTextChars] = {};  // key word 5 "BARSCHEMA"
  char16_t NumLayer[kSchemeTextChars] = {};     // key word 7 "NUMBARPOS"
  char16_t PosLayer[kSchemeTextChars] = {};     // key word 8 "BARPOSITION"
  char16_t DescLayer[kSchemeTextChars] = {};    // key word 11 "DESCRIPTION"
  char16_t SegTStyle[kSchemeTextChars] = {};
  char16_t Mask[kSchemeTextChars] = {};
  char16_t MaskEx[kSchemeTextChars] = {};
  char16_t RadMask[kSchemeTextChars] = {};
  char16_t DiamMask[kSchemeTextChars] = {};
  double SpatAxis = 11.0 * scheme_angles::kPi / 6.0;  // azimuth of a spatial scheme's view
  double SpatPlane = scheme_angles::kPi / 6.0;        // its elevation
  double GapFactor = 0.4;                             // text gap over text height
  double Height = 0.002;
  double WFactor = 1.0;
  double MinDiam = 0.032;
  double AngAxis = 0.0;  // bubble angle added to the UCS X direction with AngType 0
  double AngExtr = scheme_angles::kPi / 2.0;
  int32_t AngType = 1;   // 0 UCS X plus AngAxis, 2 the scheme's direction, others as placed
  bool DrawDiam = true;
  bool DescArc = false;
  bool DescObliq = true;
  bool BubMain = true;
  bool BubEx = true;
  int32_t ArcDescType = 0;
  OdArray<OdDbObjectId> ElemFilter;
  OdArray<OdDbObjectId> LayerFilter;
  int32_t RingDimType = 0;  // -1 in an edit exchange that is not about a ring
  int32_t ColACAD = 0;      // the scheme keeps it in 16 bits
  int32_t ColRGB = 0;
  uint32_t DiffFlags = 0;
  const char16_t* JigPrompts[3] = {nullptr, nullptr, nullptr};  // of the extract command's bubble jig
  bool ItemListActive = true;    // the item dialog sends a clicked mark to the command line
  bool MasksFromDrawing = false; // Mask, MaskEx, BubMain and BubEx came from the drawing

  SchemeSettings() {
    for (auto* layer : {&SchemeLayer, &NumLayer, &PosLayer, &DescLayer}) CopySchemeText(*layer, u"0", kSchemeNameCopy);
    CopySchemeText(SegTStyle, u"STANDARD", kSchemeNameCopy);
    setStandardMasks(0);
    CopySchemeText(RadMask, u"R=&R1");
    CopySchemeText(DiamMask, u"dbr=&D1");
  }
  // Mask and MaskEx as the design standard starts them.
  void setStandardMasks(int32_t standard) {
    CopySchemeText(Mask, SchemeMasksOfStandard(standard).mask);
    CopySchemeText(MaskEx, SchemeMasksOfStandard(standard).maskEx);
  }
};

// How the oblique marks of a scheme look: their texts and their dashed lines.
struct PVREOBARSUMMARY_API SchemeLineSettings {
  // The bits of DiffFlags.
  static constexpr uint32_t kDiffSegTStyle = 0x10;
  static constexpr uint32_t kDiffGapFactor = 0x400;
  static constexpr uint32_t kDiffHeight = 0x800;
  static constexpr uint32_t kDiffWFactor = 0x1000;
  static constexpr uint32_t kDiffColACAD = 0x100000;
  static constexpr uint32_t kDiffLineType = 0x20000000;
  static constexpr uint32_t kDiffLColACAD = 0x40000000;
  static constexpr uint32_t kDiffLWEIGHT = 0x80000000;

  char16_t SegTStyle[kSchemeTextChars] = {};
  char16_t LineType[kSchemeTextChars] = {};
  double GapFactor = 0.4;
  double Height = 0.002;
  double WFactor = 1.0;
  int32_t ColACAD = 0;   // of the texts
  int32_t LColACAD = 0;  // of the lines
  int32_t ColRGB = 0;
  int32_t LColRGB = 0;
  int32_t LWEIGHT = -1;  // by layer
  uint32_t DiffFlags = 0;

  SchemeLineSettings() {
    CopySchemeText(SegTStyle, u"STANDARD", kSchemeNameCopy);
    CopySchemeText(LineType, u"DASHED", kSchemeNameCopy);
  }
};

// One scheme to make: the mark, the matrix that places its definition, where the bars were found and the
// bar references the scheme stands for (A all of them, B those whose cuts share the matrix).
struct PVREOBARSUMMARY_API SchemePlacement {
  int32_t markNumber = 0;  // the key placements are grouped and sorted by
  OdGeMatrix3d placement;
  OdDbObjectId definition;  // a yard definition's base definition
  OdDbObjectId source;      // the bar cut or bar reference
  OdDbObjectId scheme;      // once appended
  OdArray<OdDbObjectId> referencesA;
  OdArray<OdDbObjectId> referencesB;  // copied into the scheme by its constructor

  SchemePlacement();
  SchemePlacement(int32_t markNumber, const OdDbObjectId& definition);
  // Both lists copied; the matrix, when given, through setMatrix.
  SchemePlacement(int32_t markNumber, const OdDbObjectId& definition, const OdDbObjectId& source,
                  const OdArray<OdDbObjectId>& referencesA, const OdArray<OdDbObjectId>& referencesB,
                  const OdGeMatrix3d* matrix = nullptr);

  // The matrix with its Z translation cleared: every placement lies in the world's XY plane.
  void setMatrix(const OdGeMatrix3d& matrix);
  // The first id into A, the second (when valid) into B, each when valid and not yet listed.
  void addReferenceIds(const OdDbObjectId& first, const OdDbObjectId& second = OdDbObjectId());
  // Every id of the first list not yet in A; of the second, when given, not yet in B.
  void addReferenceLists(const OdArray<OdDbObjectId>& first, const OdArray<OdDbObjectId>* second = nullptr);
};

// The opening of a stirrup's scheme: how many points at each end swing away and by which angle. All zero
// when new.
struct PVREOBARSUMMARY_API SumOpenParam {
  bool opened = false;
  int32_t startCount = 0;          // 0: the start is not opened
  int32_t proposedStartCount = 0;  // what the dialog offers; set by the stirrup opening command
  bool startAbsolute = false;      // the start angle is a direction, not a turn
  double startAngle = 0.0;
  int32_t endCount = 0;
  int32_t proposedEndCount = 0;
  bool endAbsolute = false;
  double endAngle = 0.0;
};

// The layouts both modules rely on: sizes, and the offsets up to the first array.
static_assert(sizeof(OdArray<OdDbObjectId>) == 8 && sizeof(HWND) == 8, "one pointer each");
static_assert(sizeof(SchemeData) == 160, "SchemeData crosses to the dialog library");
static_assert(offsetof(SchemeData, ViewWnd) == 8 && offsetof(SchemeData, PrimDir) == 16 &&
                  offsetof(SchemeData, SecDir) == 24 && offsetof(SchemeData, PrimPoint) == 32 &&
                  offsetof(SchemeData, SecPoint) == 56 && offsetof(SchemeData, TwoDir) == 80 &&
                  offsetof(SchemeData, DrawOnce) == 81 && offsetof(SchemeData, Parallel) == 84 &&
                  offsetof(SchemeData, BarsFrom) == 88 && offsetof(SchemeData, BarsFromLimit) == 92 &&
                  offsetof(SchemeData, Rotation) == 96 && offsetof(SchemeData, SelElem) == 104 &&
                  offsetof(SchemeData, SelLayer) == 105 && offsetof(SchemeData, ElemIds) == 112,
              "SchemeData layout");
static_assert(sizeof(SchemeSettings) == 5544, "SchemeSettings crosses to the dialog library");
static_assert(offsetof(SchemeSettings, NumLayer) == 600 && offsetof(SchemeSettings, PosLayer) == 1200 &&
                  offsetof(SchemeSettings, DescLayer) == 1800 && offsetof(SchemeSettings, SegTStyle) == 2400 &&
                  offsetof(SchemeSettings, Mask) == 3000 && offsetof(SchemeSettings, MaskEx) == 3600 &&
                  offsetof(SchemeSettings, RadMask) == 4200 && offsetof(SchemeSettings, DiamMask) == 4800 &&
                  offsetof(SchemeSettings, SpatAxis) == 5400 && offsetof(SchemeSettings, SpatPlane) == 5408 &&
                  offsetof(SchemeSettings, GapFactor) == 5416 && offsetof(SchemeSettings, Height) == 5424 &&
                  offsetof(SchemeSettings, WFactor) == 5432 && offsetof(SchemeSettings, MinDiam) == 5440 &&
                  offsetof(SchemeSettings, AngAxis) == 5448 && offsetof(SchemeSettings, AngExtr) == 5456 &&
                  offsetof(SchemeSettings, AngType) == 5464 && offsetof(SchemeSettings, DrawDiam) == 5468 &&
                  offsetof(SchemeSettings, DescArc) == 5469 && offsetof(SchemeSettings, DescObliq) == 5470 &&
                  offsetof(SchemeSettings, BubMain) == 5471 && offsetof(SchemeSettings, BubEx) == 5472 &&
                  offsetof(SchemeSettings, ArcDescType) == 5476 && offsetof(SchemeSettings, ElemFilter) == 5480,
              "SchemeSettings layout");
static_assert(sizeof(SchemeLineSettings) == 1248, "SchemeLineSettings crosses to the dialog library");
static_assert(offsetof(SchemeLineSettings, LineType) == 600 && offsetof(SchemeLineSettings, GapFactor) == 1200 &&
                  offsetof(SchemeLineSettings, Height) == 1208 && offsetof(SchemeLineSettings, WFactor) == 1216 &&
                  offsetof(SchemeLineSettings, ColACAD) == 1224 && offsetof(SchemeLineSettings, LColACAD) == 1228 &&
                  offsetof(SchemeLineSettings, ColRGB) == 1232 && offsetof(SchemeLineSettings, LColRGB) == 1236 &&
                  offsetof(SchemeLineSettings, LWEIGHT) == 1240 && offsetof(SchemeLineSettings, DiffFlags) == 1244,
              "SchemeLineSettings layout");
static_assert(sizeof(SumOpenParam) == 48, "SumOpenParam crosses to the dialog library");
static_assert(offsetof(SumOpenParam, startCount) == 4 && offsetof(SumOpenParam, proposedStartCount) == 8 &&
                  offsetof(SumOpenParam, startAbsolute) == 12 && offsetof(SumOpenParam, startAngle) == 16 &&
                  offsetof(SumOpenParam, endCount) == 24 && offsetof(SumOpenParam, proposedEndCount) == 28 &&
                  offsetof(SumOpenParam, endAbsolute) == 32 && offsetof(SumOpenParam, endAngle) == 40,
              "SumOpenParam layout");
