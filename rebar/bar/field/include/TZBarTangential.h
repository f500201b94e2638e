// The tangential field commands: concentric rings of bars in the annulus of a circular element (whole
// rings, closed or with laps), or arcs in a sector of it. One object per command run.
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "TZBarField.h"

struct TangentialLayingData;
struct BarDialogParams;
class YlRcBarReference;

// One bar of a laying plan: a closed ring, or an arc of the length from the start angle (radians, before
// the contact angle). answer: the answer slot handed to the factory, or kNoAnswer for none.
struct RingBar {
  static constexpr int32_t kNoAnswer = -2;
  double radius = 0.0;
  double length = 0.0;
  double start = 0.0;
  bool closed = false;
  int32_t answer = kNoAnswer;
};

class PVREOBAR_API TZBarTangential : public TZBarField {
public:
  explicit TZBarTangential(uint8_t segmentMode);
  ~TZBarTangential() override;

  void run();
  void runTangentialDialog(OdDbObjectId cutId);
  // One distance group is one spacing.
  void takeSingleGroupAsSpacing();
  void fillPlacingRecords();
  int placeRings();
  // The contact angle prompt: 5100 (entered or the stored default kept) or the prompt's answer.
  int askContactAngle();
  // Multiplies (or, with divide, divides) the record's lengths by the view scale; nothing at exactly 1.
  void scaleTangentialRecord(bool divide);
  double viewScale() const { return lengthFactor; }
  bool evenLaying() const;

  // ---- the laying solve and its preview
  int solveEvenLaying(CKladeniData* first, CKladeniData* second);
  int solveGroupLaying(CKladeniData* first, CKladeniData* second);
  int fitDistanceGroups(CKladeniData* first, CKladeniData* second);
  int getRowSetting(CKladeniData* first, CKladeniData* second);
  static int pickRadii();
  int drawRingOutlines(CKladeniData* second);
  void drawRingOutline(double radius);
  // The angle from the active X axis to where the arc along the preview outline starts: its last vertex
  // when the outline runs clockwise (`reversed`), else its first. False when the outline cannot be read.
  bool outlineStartAngle(OdDbObjectId outlineId, double& angle) const;
  std::vector<double> ringRadii() const;

  // ---- the bars
  int layRings(int32_t answer);
  int layFullRings(const std::vector<double>& radii, int32_t answer);
  int laySectorArcs(const std::vector<double>& radii);
  int createClosedRing(double radius, double angle, int32_t* answer);
  int createRingArc(double radius, double length, double startAngle, int32_t* answer);
  // The ring's reference placed on the bar layer into the cut: the definition's result, or kFailed when
  // the cut does not take it (the reference erased).
  int appendRingReference(YlRcBarReference* reference, double scale, int result);
  void setRadArcData(const BarDialogParams* record);
  // "Create": the laid rings become one running-metre item, which takes the first mark of the pass
  // (`nextMark`).
  void convertRingsToRunningMetre();
  // The bars of whole rings (wholeBars clear) in drawing units: 0, 5 when no piece can be cut, or kRetryWhole
  // when the largest ring fits into one bar.
  static constexpr int kRetryWhole = -1;
  int planFullRings(std::vector<double> radii, std::vector<RingBar>& bars) const;
  // The sector arcs (wholeBars clear) from the lengths of the first and the last outline.
  int planSectorArcs(std::vector<double> radii, double firstOutline, double lastOutline,
                     std::vector<RingBar>& bars) const;

  OdGePoint3d centre;
  double outerRadius = 0.0;
  double innerRadius = 0.0;
  void* tangentialDialogFn = nullptr;
  TangentialLayingData* tangentialRecord = nullptr;
  int32_t nextMark = 0;
  uint8_t segmentMode = 0;
  uint8_t reversed = 0;
  double contactAngle = 0.0;
  double outlineWidth = 0.0;
  OdDbObjectIdArray createdReferences;
  OdDbObjectIdArray createdDefinitions;
  OdDbObjectIdArray ringOutlines;

  // The registered command of this module, null when none runs.
  static TZBarTangential* current;

private:
  void eraseCreated();
  // The cut made for this pass's bars erased, the one before it the laying cut again (and, unless a view
  // was picked, the element's actual cut); false when the element cannot be opened for that.
  bool restoreLayingCut(OdDbObjectId cutBefore);
};

extern "C" {
PVREOBAR_API void InsertTangentialBars_cmd();
PVREOBAR_API void InsertTangentialSegBars_cmd();
}
