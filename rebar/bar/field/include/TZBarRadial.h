// The radial field command: concentric rings of straight radial bars in a circular slab or ring, each ring
// a row of equal bars lapping the one inside it, with an optional orthogonal mesh in the middle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "TZBarField.h"

struct RadialLayingData;
struct BarDialogParams;

// One ring of radial bars in working units. The covers are those handed to the ring's straight bar:
// endCover at the inner end (model units), startCover at the outer end (minus the lap: the bars run on).
struct RadialRing {
  double startSpacing = 0.0, endSpacing = 0.0;
  double startRadius = 0.0, endRadius = 0.0;
  double offset = 0.0;  // radians
  int32_t count = 0;
  double endCover = 0.0, startCover = 0.0;
};

// The rings of a layout; single: the first ring reaches the outer cover and is laid on the picked bar as
// it stands.
struct RadialPlan {
  std::vector<RadialRing> rings;
  double innerBarRadius = 0.0;
  double firstSpacing = 0.0;
  bool single = false;
};

// Multiplies the record's spacings and covers by the factor; nothing at exactly 1.
PVREOBAR_API void ScaleRadialRecord(RadialLayingData& record, double factor);

class PVREOBAR_API TZBarRadial : public TZBarField {
public:
  static constexpr int kLaid = 5100;
  static constexpr int kBack = 38;

  TZBarRadial() = default;
  ~TZBarRadial() override;

  void run();
  void runDialogLoop(OdDbObjectId cutId);
  // One placing step: 1 the bars confirmed, kBack back to the radial dialog, -5001 failed, else the bar
  // dialog's answer.
  int placeField();
  // The bar dialog's rounding, rounding types and axis flag on the definitions of this step.
  void applyBarData(const BarDialogParams* record);
  // Everything the step made erased; unless a view was picked the element's cut is the one before again,
  // and the cut made for the first ring goes. False when the element cannot be opened for that.
  bool undoStep(OdDbObjectId cutBefore);

  // The ring layout between the two radii (working units): 0, or kBack when the rings would be too dense
  // or no bar fits the inner circle. maxLength and minSectionLength are in working units.
  int planRings(double firstRadius, double secondRadius, double maxLength, double minSectionLength,
                RadialPlan& plan) const;

  // The rings between the two radii laid in the drawing: kLaid, kBack when too dense (after text 5010),
  // else the first failing ring's result.
  int layRings(double firstRadius, double secondRadius, OdDbObjectId& viewId, OdDbObjectId& cutId,
               double& innerRadius);
  // The first bar of a ring: turned by the angle about the centre, between the two radii.
  void setRingBar(double angle, double spacing, double startRadius, double endRadius);
  // One ring as a row of equal bars around the first outline: kLaid or -5001 (kBack when the row is cancelled).
  // The first outline turned (erased as it is), and firstCorner moved to its new start.
  void turnFirstOutline(const OdGeMatrix3d& turn);
  int layRing(double endCover, double startCover, OdDbObjectId& viewId, OdDbObjectId& cutId, bool first);
  void fillPlacingRecords();
  // The name text of the bars: both steel texts of the record.
  std::u16string nameText() const;

  // The centre mesh inside the first ring: kLaid, kBack when too few bars fit and the warning is cancelled,
  // -5001 when the warning cannot be shown or the diameter bar cannot be opened.
  int layCentreMesh();
  // The mesh bars per direction that fit the square inside the first ring (0 without a mesh spacing).
  int meshBarCount() const;
  // count chords parallel to the diameter bar, the first offset (working units) plus one spacing from
  // it, each with its three quarter turns: 0, or the open status of the diameter bar.
  int layChordBars(int count, double offset);
  // A copy of the reference turned by a quarter about the centre: the append's status, or the open's.
  int copyQuarterTurn(OdDbObjectId id, OdDbObjectId& newId);

  RadialLayingData* radialRecord = nullptr;
  OdGePoint3d centre, baseBarStart, baseBarEnd;
  OdGeMatrix3d ringRotation;
  double firstRingSpacing = 0.0, innerBarRadius = 0.0;
  double mandrelDiameter = 0.05, barDiameter = 0.006;
  OdDbObjectIdArray createdIds, createdDefinitionIds;
  OdGePoint3dArray ringStartInsets, ringEndInsets;

  // The registered command of this module, null when none runs.
  static TZBarRadial* current;
};

extern "C" {
PVREOBAR_API void InsertRadialBars_cmd();
}
