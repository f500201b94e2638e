// The column generator: one parameter record of the column dialog becomes the reinforcement of a
// rectangular column. This header holds the record, the working record of one run and the set-up steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "Ge/GePoint3dArray.h"
#include "PvReoBarApi.h"
#include "YlRcBarDefinition.h"
// The record's fields have their one home with the column sheet's record.
#include "../../../formwork/dialogs/include/ColumnData.h"

// The column dialog's parameter record. The generator reads bytes 2432 to 3823, the fields the column
// sheet's record ends with; the header belongs to the calling dialog. Texts are zero-terminated unless
// they fill their array.
struct ColumnDialogParams {
  uint8_t header[2432];
  ORVA_COLUMN_GENERATOR_FIELDS
};
static_assert(offsetof(ColumnDialogParams, ColDepth) == 2432);
static_assert(sizeof(ColumnDialogParams) == 3824);

// The working record of one run: plain values and object ids, nothing owned.
struct PVREOBAR_API ColumnGenContext {
  // Length of a joined material text, terminator included.
  static constexpr int kMaterialRoom = 101;

  OdGePoint3d origin;
  OdGeVector3d firstDir, secondDir, heightDir;
  OdDbObjectId formworkId, sectionCut, sideCut1, sideCut2;
  // Drawing units from here on unless said otherwise.
  double D = 0, W = 0, H = 0, T = 0, D1 = 0, W1 = 0;
  OdGePoint3d bottom[4], top[4];
  double BMainDiam = 0, BMainCover = 0, BMainLenD[3] = {0, 0, 0}, BMainPitchD[3] = {0, 0, 0};
  double tolerance = 0;
  double BStructDiam = 0, BStructCover = 0, BStructPos1 = 0, BStructPos2 = 0;
  double CornerDiam = 0, CornerXPitch = 0, CornerYPitch = 0, CornerCover = 0, CornerLen = 0;
  double InterXDiam = 0, InterYDiam = 0, ClaspDiam = 0, ClaspPitch = 0, BottomCover = 0;
  int32_t nextMark = 0;
  // Stored units: mandrel diameters of the stirrups and of the upper-column stirrups.
  double bendUnder20 = 0, bendOver20 = 0, structBendUnder20 = 0, structBendOver20 = 0;
  char16_t stirrupMaterial[kMaterialRoom] = {};
  char16_t verticalMaterial[kMaterialRoom] = {};
  bool toAxis = false;
  int32_t roundingType = 0;
  OdDbObjectId stirrupLayer, verticalLayer, tieLayer;
  OdDbObjectId stirrupDef, upperStirrupDef, cornerPlainDef, cornerCrankedBothDef, cornerCrankedSecondDef,
      cornerCrankedFirstDef, interXDef, interYDef, tieXDef, tieYDef;

  // The count of bars over the length at the pitch and the pitch used: a pitch not above the tolerance
  // gives one bar spanning a length above the tolerance.
  void zoneDivision(double length, double pitch, double& count, double& usedPitch) const;
};

// The section cut (first of type 0) and the two side cuts (last of types 1 and 2) of the formwork; all
// null when the formwork does not open.
PVREOBAR_API void ColumnReadCuts(ColumnGenContext& context, OdDbObjectId formworkId);
// Outline dimensions, the bottom and top outlines and every placement length, in drawing units.
PVREOBAR_API void ColumnSetGeometry(ColumnGenContext& context, const ColumnDialogParams& params);
// The first free mark, the material texts, the bend values and rounding type, and the layers.
PVREOBAR_API int32_t ColumnSetItems(ColumnGenContext& context, const ColumnDialogParams& params);
// Whether the record, set up in the context, is one the generator can make: every length and pitch
// that a row is divided by finite and not negative, and no more than kColumnMaxPieces stirrups, bars and
// ties in all. Asked before anything is made.
constexpr double kColumnMaxPieces = 100000.0;
PVREOBAR_API bool ColumnRecordInBounds(const ColumnGenContext& context, const ColumnDialogParams& params);

// The stirrup row up the column: counts and pitches of the three zones (an extra share of the rest of the
// height goes to the outer zones), the free lengths at both ends, the path length and the distance list.
struct ColumnStirrupZones {
  double count[3] = {0, 0, 0}, pitch[3] = {0, 0, 0};
  double start = 0, end = 0, length = 0;
  OdArray<double> distances;
};
PVREOBAR_API ColumnStirrupZones ColumnStirrupDivision(const ColumnGenContext& context);
// The column's stirrup as a row up the section cut, then the stirrups of the column above.
PVREOBAR_API int32_t ColumnCreateStirrups(ColumnGenContext& context, const ColumnDialogParams& params);

// Which definition id of the context a longitudinal or tie shape fills.
enum class ColumnSlot : int32_t {
  kCornerPlain, kCornerCrankedBoth, kCornerCrankedSecond, kCornerCrankedFirst, kInterX, kInterY, kTieX, kTieY
};
PVREOBAR_API OdDbObjectId& ColumnSlotId(ColumnGenContext& context, ColumnSlot slot);

// One distinct longitudinal bar or tie, in stored units in the plane of its definition (x along the bar
// from its bottom end, y towards the hook or crank).
struct PVREOBAR_API ColumnBarShape {
  OdGePoint3dArray points;
  double bendDiameter = 0;  // of every vertex
  ColumnSlot slot = ColumnSlot::kCornerPlain;
  double diameter = 0;
  YlRcBarAnchor anchors[2];
  int32_t shapeType = 0;
  const char16_t* code = u"";
  int32_t kind = 0;
  double endCover = 0;
  OdGeVector3d endCoverVector;
};

// The shapes of the longitudinal bars and ties, with what their placement needs besides.
struct PVREOBAR_API ColumnVerticalShapes {
  OdArray<ColumnBarShape> shapes;
  bool crankA = false, crankB = false, crankX = false, crankY = false;
  OdGeVector3d diagonal;  // the crank direction of the corner bar cranked both ways
  double tieRatioX = 1, tieRatioY = 1, tiltX = 0, tiltY = 0;
  OdGeVector3d tieAxisX1, tieAxisX2, tieAxisY1, tieAxisY2;
};
PVREOBAR_API ColumnVerticalShapes ColumnBuildShapes(const ColumnGenContext& context, const ColumnDialogParams& params);
// One definition per shape, in list order, each under the next mark.
PVREOBAR_API void ColumnCreateShapeDefinitions(ColumnGenContext& context, const ColumnDialogParams& params,
                                               const ColumnVerticalShapes& shapes);

// The id of a requested definition into the slot: a new one under the context's next mark (which then
// moves on; true), an equal existing one under the mark found. A failed request throws OdError, which
// takes back the whole column; a refused one leaves the slot alone.
bool ColumnTakeDefinition(ColumnGenContext& context, int32_t result, int32_t foundMark, OdDbObjectId& slot);
class YlRcBarReference;
// An anchor of the generator's bars: the given lengths besides the straight ones, no derived length.
YlRcBarAnchor ColumnAnchor(const OdGeVector3d& direction, int32_t type, double factor, double angle,
                           double straight, double straightDiam, double given, double givenDiam);
// Hands the reference to the drawing through its formwork cut and tells the element's views of it; one whose
// cut does not open is freed with the last pointer to it.
void ColumnAppend(OdSmartPtr<YlRcBarReference> reference);
// Without the layer manager a layer id is null; setting a null layer would throw out of the module, so
// the bar keeps its default layer.
void ColumnSetLayer(YlRcBarReference* reference, OdDbObjectId layer);

// One planned corner bar.
struct PVREOBAR_API ColumnBarPlacement {
  OdGePoint3d point;
  OdGeVector3d x, y, z;
  OdDbObjectId cut, definition;
};
// The corner bars of one quarter of the column, then mirrored about both middle planes.
PVREOBAR_API OdArray<ColumnBarPlacement> ColumnCornerPlan(const ColumnGenContext& context,
                                                           const ColumnDialogParams& params,
                                                           const ColumnVerticalShapes& shapes);
// The longitudinal bars and ties: shapes, definitions, then their references and rows.
PVREOBAR_API int32_t ColumnCreateVerticals(ColumnGenContext& context, const ColumnDialogParams& params);
// The column's reinforcement from the record: 0 when done, 1 for a missing argument or a record out of
// bounds or one the geometry cannot hold (nothing done), 2 when the formwork does not open (the
// definitions are still made, nothing is placed).
extern "C" PVREOBAR_API int32_t ColumnCreateBars(const ColumnDialogParams* params, const OdDbObjectId* formworkId,
                                                 const OdGePoint3d* origin, const OdGeVector3d* firstDir,
                                                 const OdGeVector3d* secondDir, const OdGeVector3d* heightDir);
