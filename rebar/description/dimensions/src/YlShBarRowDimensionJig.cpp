// The placing drags of the row and arc dimensions.
#include "YlShBarRowDimensionJig.h"

#include "BarGeometry.h"
#include "CRowDescCreator.h"
#include "DimensionSupport.h"
#include "Ge/GeLine3d.h"
#include "RowDescDialogData.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlShBarDescriptionJig.h"

namespace {

// Lets the user drag a straight or arc bar dimension into place before it joins the drawing. setUp
// builds a new dimension that the jig owns, and run applies the dialog's settings and starts the
// drag loop. During a drag, sampler stores the cursor point, and update turns it into an extension
// line ratio or a cut radius. A normal end appends the dimension to the drawing, any other end
// except the keyword drops it, and both leave the jig's pointer null, so each run needs its own
// setUp.
constexpr Orva::ErrorStatus kPlacingCancelled = 372;
// An empty response is accepted; any blank ends the input.
constexpr int kJigInputControls = 0x202;

// Outlives the single jig: the value holds until setRowCutOffset is called again. Only the
// straight jig reads it.
bool g_rowCutOffset = false;

// The prompt while the row description dialog is open (or without a command), else the plain one.
void showPrompt(OvEdJig& jig, const CRowDescCreator* context, const OdString& dialog, const OdString& plain,
                const OdString& keywords) {
  // An empty prompt or keyword text leaves whatever the jig had before.
  const OdString& prompt = !context || context->dialogIsOpen() ? dialog : plain;
  if (!prompt.isEmpty()) jig.setDispPrompt(prompt.c_str());
  if (!keywords.isEmpty()) jig.setKeywordList(keywords.c_str());
  jig.setUserInputControls(OvEdJig::UserInputControls(ConvertJigInputControls(kJigInputControls)));
}

// The drag loop shared by both jigs: the keyword offers the row description parameters and drags on.
template <class Jig, class Dimension>
Orva::ErrorStatus placeDragged(Jig& jig, Dimension*& dimension, const OdDbObjectId& layer, OdDbObjectId& id) {
  // Stays null unless the drag ends normally.
  id = OdDbObjectId();
  if (!dimension) return kPlacingCancelled;
  jig.setKeywordList(u"YLRC");
  // The samplers hand this member to setKeywordList on every call, so the keyword has to be stored
  // here as well.
  jig.keywords = u"YLRC";
  for (;;) {
    const OvEdJig::DragStatus status = jig.drag();
    if (status == OvEdJig::kNormal) {
      if (!layer.isNull()) dimension->setLayer(layer, true);
      id = jig.append();
      dimension->release();  // the drawing holds it now
      // The pointer is the jig's own member, passed by reference; null keeps its destructor from
      // releasing the dimension a second time.
      dimension = nullptr;
      return 0;
    }
    if (status == OvEdJig::kKW1) {
      CallOnRowDescParams();
      continue;
    }
    dimension->release();
    dimension = nullptr;
    return kPlacingCancelled;
  }
}

}  // namespace

void setRowCutOffset(bool offset) { g_rowCutOffset = offset; }
bool rowCutOffset() { return g_rowCutOffset; }

// ---- straight ----

YlShBarRowDimensionJig::YlShBarRowDimensionJig() = default;
YlShBarRowDimensionJig::~YlShBarRowDimensionJig() { dropDimension(); }

// Can be called repeatedly, since the null left behind makes the next call do nothing. setUp
// relies on this to drop a dimension that was never placed.
void YlShBarRowDimensionJig::dropDimension() {
  if (dragDimension) dragDimension->release();
  dragDimension = nullptr;
}

void YlShBarRowDimensionJig::setUp(bool isARow, bool isRegular, const OdDbObjectIdArray& bars, int first, int last,
                                   int unused, bool straightArc, CRowDescCreator* context) {
  commandContext = context;
  // Kept apart from the dimension's own flag, which applySettings may clear for one layout and
  // must be able to restore for another.
  regularWanted = isRegular;
  dropDimension();
  dragDimension = new YlShBarRowDimension(isARow, isRegular, bars, first, last, unused);
  dragDimension->setIsStraightArc(straightArc);
  sampledPoint = dragDimension->getInsertPoint();
  const OdGeVector3d v = dragDimension->getPositiveDirection();
  // Direction and length go in separately: (3, 4, 0) becomes (0.6, 0.8, 0) and 5. A zero vector
  // has no direction to normalize and is passed as it is.
  dragDimension->setExtLineVec(v.isZeroLength() ? v : v.normal(), v.length());
  dragDimension->initExtLineVec();
}

void YlShBarRowDimensionJig::applySettings() {
  if (!dragDimension || !descSettings) return;
  dragDimension->setSuppressFirst(descSettings->suppressFirst != 0);
  dragDimension->setSuppressLast(descSettings->suppressLast != 0);
  dragDimension->setDimDirection(descSettings->layout > 0);
  // Layout 0 clears the dimension direction and 1 sets it, both with the regularity asked for in
  // setUp; 2 and above set the direction but are never regular.
  dragDimension->setIsRegular(regularWanted && descSettings->layout < 2);
  if (!dragDimension->getIsARow()) dragDimension->setIsRegular(false);
  dragDimension->setRatedDist(descSettings->ratedDist);
  if (!layerId.isNull()) dragDimension->setLayer(layerId, true);
  dragDimension->reorganize(true);
  if (rowCutOffset()) {
    // Off its cut point the bar direction would not meet the bars.
    descSettings->layout = 0;
    // The chain has just been laid out with the direction of the former layout, so it is laid out
    // once more.
    dragDimension->setDimDirection(false);
    dragDimension->reorganize(true);
  }
  dragDimension->initExtLineVec();
  // Cleared last: if a step above throws, the flag stays set and the next sample applies the
  // settings again.
  descSettings->changed = 0;
}

OvEdJig::DragStatus YlShBarRowDimensionJig::sampler() {
  try {
    showPrompt(*this, commandContext, promptDialog, promptPlain, keywords);
    OdGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    const bool changed = descSettings && descSettings->changed;
    // A changed setting must get through even while the cursor rests, or the preview would keep
    // the old layout.
    if (point.isEqualTo(sampledPoint) && !changed) return kNoChange;
    if (changed) applySettings();
    sampledPoint = point;
    return kNormal;
  } catch (...) {
    return kNoChange;
  }
}

bool YlShBarRowDimensionJig::update() {
  try {
    if (dragDimension) dragDimension->setExtLineVecRatio(sampledPoint);
  } catch (...) {
  }
  return true;
}

Orva::ErrorStatus YlShBarRowDimensionJig::run(OdDbObjectId& id) {
  applySettings();
  return placeDragged(*this, dragDimension, layerId, id);
}

// ---- arc ----

YlShBarArcDimensionJig::YlShBarArcDimensionJig() = default;
YlShBarArcDimensionJig::~YlShBarArcDimensionJig() { dropDimension(); }

void YlShBarArcDimensionJig::dropDimension() {
  if (dragDimension) dragDimension->release();
  dragDimension = nullptr;
}

void YlShBarArcDimensionJig::setUp(bool isRegular, const OdDbObjectIdArray& bars, int first, int last,
                                   CRowDescCreator* context) {
  commandContext = context;
  dropDimension();
  dragDimension = new YlShBarArcDimension(isRegular, bars, first, last);
  computeCenter(bars, first, last);
  sampledPoint = dragDimension->getInsertPoint();
}

// Finds the arc's centre from the first and last bars as the first row cut places them. Every
// early return leaves jigCenter as it was.
void YlShBarArcDimensionJig::computeCenter(const OdDbObjectIdArray& bars, int first, int last) {
  if (bars.isEmpty()) return;
  OdDbObjectPtr holder, definitionHolder;
  if (openForRead(bars[0], holder) != eOk) return;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row || openForRead(row->getDefId(), definitionHolder) != eOk) return;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionHolder).get();
  if (!definition) return;
  // The definition's own extremes, as the jig has always taken them.
  YlRcBarVertexArray vertices;
  const_cast<YlRcBarDefinition*>(definition)->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (vertices.length() == 0) return;
  OdGePoint3d lo = vertices[0]->axisPoint, hi = lo;
  for (int i = 1; i < vertices.length(); ++i) {
    const OdGePoint3d& p = vertices[i]->axisPoint;
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0);
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0);
  }
  lo.z = hi.z = 0.0;
  const RowBars placements(*row);
  // Both end bars need a placement, as their matrices are read next.
  if (!placements.has(first) || !placements.has(last)) return;
  const OdGePoint3d a1 = flatPoint(placements.matrix(first) * lo), b1 = flatPoint(placements.matrix(first) * hi);
  const OdGePoint3d a2 = flatPoint(placements.matrix(last) * lo), b2 = flatPoint(placements.matrix(last) * hi);
  OdGePoint3d center;
  bool met = false;
  // Bars seen end on shrink to points and give no line to extend. The centre is then where the
  // perpendicular bisectors of two chords meet, which takes a bar strictly between the ends.
  // Points (10, 0), (0, 10) and (-10, 0) give chord middles (5, 5) and (-5, 5), and the bisectors
  // cross at (0, 0).
  if ((a1.isEqualTo(b1) || a2.isEqualTo(b2)) && last - first > 1) {
    const OdGePoint3d f = flatPoint(placements.matrix((first + last) / 2) * lo);
    const OdGeVector3d u = f - a1, w = f - a2;
    if (!u.isZeroLength() && !w.isZeroLength())
      met = OdGeLine3d(a1 + u / 2.0, OdGeVector3d(u).rotateBy(M_PI / 2, OdGeVector3d::kZAxis))
                .intersectWith(OdGeLine3d(a2 + w / 2.0, OdGeVector3d(w).rotateBy(M_PI / 2, OdGeVector3d::kZAxis)),
                               center);
  } else if (!a1.isEqualTo(b1) && !a2.isEqualTo(b2)) {
    // Bars seen lengthwise point at the centre, so their extended lines cross there; parallel ones
    // do not meet and leave met false.
    met = OdGeLine3d(a1, b1).intersectWith(OdGeLine3d(a2, b2), center);
  }
  if (met) jigCenter = flatPoint(center);
}

void YlShBarArcDimensionJig::applySettings() {
  if (!dragDimension || !descSettings) return;
  dragDimension->setSuppressFirst(descSettings->suppressFirst != 0);
  dragDimension->setSuppressLast(descSettings->suppressLast != 0);
  dragDimension->setDimDirection(descSettings->layout > 0);
  if (!layerId.isNull()) dragDimension->setLayer(layerId, true);
  dragDimension->reorganize(true);
  descSettings->changed = 0;
}

OvEdJig::DragStatus YlShBarArcDimensionJig::sampler() {
  try {
    showPrompt(*this, commandContext, promptDialog, promptPlain, keywords);
    OdGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    if (point.isEqualTo(sampledPoint)) return kNoChange;
    sampledPoint = point;
    // Runs on every accepted move, whether or not the settings are marked as changed.
    applySettings();
    if (dragDimension && descSettings) dragDimension->setRatedDist(descSettings->ratedDist);
    return kNormal;
  } catch (...) {
    return kNoChange;
  }
}

bool YlShBarArcDimensionJig::update() {
  try {
    // With the centre at (0, 0), a cursor at (30, 40) gives a radius of 50.
    if (dragDimension) dragDimension->setCutRadius(jigCenter.distanceTo(sampledPoint));
  } catch (...) {
  }
  return true;
}

Orva::ErrorStatus YlShBarArcDimensionJig::run(OdDbObjectId& id) {
  applySettings();
  return placeDragged(*this, dragDimension, layerId, id);
}
