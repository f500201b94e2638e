// The radial field command: concentric rings of straight radial bars in a circular slab or ring, each ring
// a row of equal bars lapping the one inside it, with an optional orthogonal mesh in the middle.
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "TZBarField.h"

struct RadialLayingData;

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

  // The ring layout between the two radii (working units): 0, or kBack when the rings would be too dense
  // or no bar fits the inner circle. maxLength and minSectionLength are in working units.
  int planRings(double firstRadius, double secondRadius, double maxLength, double minSectionLength,
                RadialPlan& plan) const;

  RadialLayingData* radialRecord = nullptr;
  OdGePoint3d centre, baseBarStart, baseBarEnd;
  OdGeMatrix3d ringRotation;
  double firstRingSpacing = 0.0, innerBarRadius = 0.0;
};
