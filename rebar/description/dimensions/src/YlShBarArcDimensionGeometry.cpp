// The arc row dimension's class, record, cut radius, sense, centre, points, segments and sub-dimensions.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "CallFunctions.h"
#include "DbFiler.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescription.h"

// Builds the dimension of a bar row that fans out round a centre: it finds where the bar axes
// cross, measures the spacings about that point and splits the row where the spacing changes.
// reorganize drives a pass from settings and scale through segments and sub-dimensions to texts,
// and the steps hand results on through member arrays. dimPoints holds a near and a far point per
// bar, so bar i sits at 2 * (i - firstDescribedBar), a layout the other methods rely on. Centre,
// radius and sense are filed after the base record, the radius in storage units.
ODRX_DXF_DEFINE_MEMBERS(YlShBarArcDimension, YlShBarRowDimension, DBOBJECT_CONSTR, 31, 3, 1,
                        u"YlShBarArcDimension", u"YlShBarArcDimension | Description: MOBREL+ RC")

namespace {
// Written into the record and compared on reading, where a different value ends in eMakeMeProxy.
// The fields that follow it must keep matching this level.
constexpr OdInt32 kArcLevel = 3;
constexpr Orva::ErrorStatus kNothingToWorkOn = 353;

// Stored lengths in drawing units.
double drawingValue(double stored) {
  // The call converts its argument in place; taking the value by copy keeps the caller's number
  // unchanged.
  UnitsAndInputs units;
  units.rozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}
}  // namespace

YlShBarArcDimension::YlShBarArcDimension() {
  arcInit();
  readSettings();
}

YlShBarArcDimension::YlShBarArcDimension(bool regular, const OdDbObjectIdArray& bars, int first, int last) {
  // The bars and the range must be set before arcInit, which already runs a full pass over them.
  isRegular = regular;
  barIds = bars;
  firstDescribedBar = first;
  lastDescribedBar = last;
  arcInit();
  reorganize(false);
}

YlShBarArcDimension::~YlShBarArcDimension() = default;

void YlShBarArcDimension::arcInit() {
  isARow = true;
  // Set before the pass because calculate returns early when there are no bars, and getCutRadius
  // multiplies by this factor.
  metricFactor = 1.0;
  reorganize(true);
  calculate();
}

// ---- record ----

void YlShBarArcDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // The base record goes first, and dwgInFields reads in this same order; a change to one must be
  // made in the other.
  YlShBarRowDimension::dwgOutFields(filer);
  filer->wrInt32(31);
  filer->wrInt32(kArcLevel);
  filer->wrPoint3d(rowCenter);
  filer->wrDouble(radius);
  filer->wrBool(clockwise);
}

OdResult YlShBarArcDimension::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlShBarRowDimension::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  if (filer->rdInt32() != kArcLevel) return eMakeMeProxy;
  // The values are read into locals and assigned after the status check, so a failed read leaves
  // the three members as they were.
  const OdGePoint3d center = filer->rdPoint3d();
  const double r = filer->rdDouble();
  const bool sense = filer->rdBool();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  rowCenter = center;
  radius = r;
  clockwise = sense;
  return eOk;
}

// Adds to the row's copy the three members that this class files. A newly filed member has to be
// added here, in copyFiled and in restoreFiled as well.
struct YlShBarArcDimension::ArcFiledCopy : FiledCopy {
  OdGePoint3d rowCenter;
  double radius = 0.0;
  bool clockwise = false;
};

std::unique_ptr<YlShBarRowDimension::FiledCopy> YlShBarArcDimension::copyFiled() const {
  auto copy = std::make_unique<ArcFiledCopy>();
  copyRowFiled(*copy);
  copy->rowCenter = rowCenter;
  copy->radius = radius;
  copy->clockwise = clockwise;
  return copy;
}

void YlShBarArcDimension::restoreFiled(const FiledCopy& copy) {
  YlShBarRowDimension::restoreFiled(copy);
  // A copy without the arc part restores the row's members and leaves centre, radius and sense
  // untouched.
  if (const ArcFiledCopy* arc = dynamic_cast<const ArcFiledCopy*>(&copy)) {
    rowCenter = arc->rowCenter;
    radius = arc->radius;
    clockwise = arc->clockwise;
  }
}

// ---- cut radius and sense ----

double YlShBarArcDimension::getCutRadius() const { return drawingValue(radius) * metricFactor; }

void YlShBarArcDimension::setCutRadius(double r) {
  assertWriteEnabled();
  if (!descIds.isEmpty() && !objectId().isNull()) {
    // The change is measured against the old radius, so the descriptions must be moved before
    // radius is overwritten. Going from 500 to 550 moves a description that stands 530 from the
    // centre out to 580.
    const double change = r - getCutRadius();
    for (const OdDbObjectId& id : descIds) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      YlShBarDescription* description = YlShBarDescription::cast(object).get();
      if (!description) continue;
      const OdGePoint3d at = description->insertPoint();
      const OdGeVector3d out = flatVector(at - rowCenter);
      // A description standing on the centre has no outward direction and stays where it is.
      if (out.isZeroLength()) continue;
      description->setInsertPoint(at + out.normal() * change);
    }
  }
  // Undoes what getCutRadius applies: with a factor of 2 and r = 600 the storage value of 300 is
  // kept, and getCutRadius gives 600 again.
  radius = storageValue(metricFactor != 0.0 ? r / metricFactor : r);
}

void YlShBarArcDimension::setRadiusAutoDesc() {
  assertWriteEnabled();
  calculatePoints();
  if (dimPoints.length() < 2) return;
  // Lays the circle through the middle of the first bar. calculatePoints has to run first, as it
  // supplies both the bar's points and rowCenter.
  setCutRadius(rowCenter.distanceTo(dimPoints[0] + (dimPoints[1] - dimPoints[0]) / 2.0));
}

bool YlShBarArcDimension::isClockwise() const {
  // With fewer than two bars the sense cannot be told from the points, so the stored one is
  // returned. Otherwise the first bar whose far end differs from the first bar's decides, and the
  // answer is kept in the member even though the method is const.
  if (dimPoints.length() <= 3) return clockwise;
  const OdGeVector3d d0 = dimPoints[1] - rowCenter;
  for (unsigned i = 2; i + 1 < dimPoints.length(); i += 2) {
    const OdGeVector3d v = dimPoints[i + 1] - rowCenter;
    if (v != d0) {
      clockwise = angleAboutZ(d0, v) <= M_PI;
      break;
    }
  }
  return clockwise;
}

double YlShBarArcDimension::calculateAngle(const OdGeVector3d& a, const OdGeVector3d& b) const {
  // Gives the angle a sign by the row's sense: 3π/2 stays as it is when isClockwise() is true and
  // becomes -π/2 when it is false. Callers halve the result to find the middle of an arc, so the
  // sign must survive.
  const double angle = angleAboutZ(a, b);
  return isClockwise() ? angle : angle - 2.0 * M_PI;
}

// ---- calculation ----

Orva::ErrorStatus YlShBarArcDimension::calculate() {
  makeTextStyle();
  if (barIds.isEmpty()) return kNothingToWorkOn;
  OdDbObjectPtr holder;
  if (openForRead(barIds[0], holder) != eOk) return kNothingToWorkOn;
  const YlRcBarCut* cut = YlRcBarCut::cast(holder).get();
  if (!cut) return kNothingToWorkOn;
  // The length of the transformed unit X vector is the cut's scale, so a matrix that doubles sizes
  // gives 2. A zero scale is replaced by 1, which keeps later divisions by metricFactor valid.
  const double scale = (cut->getCutMatrix() * OdGeVector3d::kXAxis).length();
  metricFactor = scale > 0.0 ? scale : 1.0;
  return 0;
}

bool YlShBarArcDimension::reorganize(bool reread) {
  if (reread)
    readSettings();
  else
    recalcBounds();
  const TZDataBarDraw* settings = CallGetDataBarDraw();
  getContainsB();
  // Must precede the texts, whose distance from the centre goes through metricFactor.
  calculate();
  OdArray<OdInt32> segments;
  if (!calculateSegments(segments, nullptr, true, dimAllBars)) return false;
  // Fills the arrays that calculateTexts reads, so these two calls cannot change places.
  calculateSubdimensions(segments, settings, reread);
  calculateTexts(segments);
  // calculateSegments builds the points itself just when there are none; this call renews them,
  // together with rowCenter and the visibility list.
  if (!reread) calculatePoints();
  return true;
}

bool YlShBarArcDimension::calculatePoints() {
  if (barIds.isEmpty()) return false;
  OdDbObjectPtr holder;
  if (openForRead(barIds[0], holder) != eOk) return false;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return false;
  OdDbObjectPtr definitionHolder;
  if (openForRead(row->getDefId(), definitionHolder) != eOk) return false;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(definitionHolder).get();
  if (!definition) return false;
  const RowBars bars(*row);
  const OdArray<OdInt32>* states = row->getBarVisibility();

  // The failing returns all lie above this line, so a bar that cannot be opened leaves the
  // previous points in place.
  dimPoints.clear();
  visibilityArray.clear();
  // A bar without a placement gets the identity matrix, so the end bars always yield points.
  auto placement = [&](int k) { return bars.has(k) ? *bars.placements[k] : OdGeMatrix3d(); };
  const OdGeMatrix3d m1 = bars.cut * placement(firstDescribedBar);
  const OdGeMatrix3d m2 = bars.cut * placement(lastDescribedBar);
  const OdGeMatrix3d mm = bars.cut * placement((firstDescribedBar + lastDescribedBar) / 2);
  if (lastDescribedBar >= firstDescribedBar) visibilityArray.reserve(static_cast<unsigned>(lastDescribedBar - firstDescribedBar + 1));
  for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar; ++i)
    visibilityArray.append(states && i >= 0 && static_cast<unsigned>(i) < states->length() ? (*states)[i] : 1);

  OdGePoint3d lo, hi;
  calculateBarExtrems(definition, lo, hi);
  lo.z = hi.z = 0.0;
  const OdGePoint3d p1 = flatPoint(m1 * lo), p3 = flatPoint(m1 * hi);
  const OdGePoint3d p2 = flatPoint(m2 * lo), p4 = flatPoint(m2 * hi);
  OdGeLine3d line1(p1, p3), line2(p2, p4);
  if (p1.isEqualTo(p3)) {
    // A bar seen as a point: its placement's diagonal stands for it.
    const OdGeVector3d d1 = flatVector(m1 * OdGeVector3d(1, 1, 0)), d2 = flatVector(m2 * OdGeVector3d(1, 1, 0));
    if (!d1.isZeroLength()) line1.set(p1, d1.normal());
    if (!d2.isZeroLength()) line2.set(p2, d2.normal());
  }
  OdGePoint3d center;
  // The row centre is where the axes of the first and last bars cross. If they are parallel the
  // middle bar is tried against the first, and if that fails too rowCenter keeps its former value.
  if (line1.intersectWith(line2, center)) {
    rowCenter = flatPoint(center);
  } else {
    const OdGePoint3d a = flatPoint(mm * lo), b = flatPoint(mm * hi);
    if (!a.isEqualTo(b) && line1.intersectWith(OdGeLine3d(a, b), center)) rowCenter = flatPoint(center);
  }
  // Decided on the first bar and applied to the whole row, so the first point of a pair is the end
  // on the centre's side.
  const bool nearFirst = p1.distanceTo(rowCenter) < p3.distanceTo(rowCenter);

  bool placed = false;
  if (lastDescribedBar >= firstDescribedBar) dimPoints.reserve(2 * static_cast<unsigned>(lastDescribedBar - firstDescribedBar + 1));
  for (OdInt32 i = firstDescribedBar; i >= 0 && i <= lastDescribedBar && static_cast<unsigned>(i) < bars.placements.length();
       ++i) {
    const bool end = i == firstDescribedBar || i == lastDescribedBar;
    if (!bars.has(i) && !end) {
      // Stopping at a gap keeps the pairs contiguous, so that index 2 * (i - firstDescribedBar)
      // still means bar i. For bars 3 to 9 with no placement for 6, the points of bars 3, 4 and 5
      // remain.
      if (placed) break;
      continue;
    }
    const OdGeMatrix3d m = bars.cut * placement(i);
    const OdGePoint3d a = flatPoint(m * lo), b = flatPoint(m * hi);
    dimPoints.append(nearFirst ? a : b);
    dimPoints.append(nearFirst ? b : a);
    placed = true;
  }
  return true;
}

bool YlShBarArcDimension::calculateSegments(OdArray<OdInt32>& segments, OdGeDoubleArray* distances, bool withExtras,
                                            bool withAllBars) {
  // Lists, in ascending order, the bars at which the dimension is divided: the first, those where
  // the spacing changes, and the last, plus any merged in below.
  segments.clear();
  if (dimPoints.isEmpty() && !calculatePoints()) return false;
  const unsigned n = dimPoints.length();
  if (n < 2) return false;
  const double tolerance = drawingValue(1e-5);
  const OdGeTol tol(tolerance, tolerance);

  // The measuring centre.
  OdGePoint3d c;
  const OdGePoint3d& f0 = dimPoints[0];
  const OdGePoint3d& f1 = dimPoints[1];
  const OdGePoint3d& l0 = dimPoints[n - 2];
  const OdGePoint3d& l1 = dimPoints[n - 1];
  if (!f0.isEqualTo(f1, tol) && !l0.isEqualTo(l1, tol)) {
    const OdGeLine3d first(f0, f1);
    if (!first.intersectWith(OdGeLine3d(l0, l1), c, tol)) {
      // The middle bar stands in when the end bars are parallel: 14 points are 7 bars, k is 3, and
      // points 6 and 7 are used.
      const unsigned k = (n / 2) / 2;
      if (dimPoints[2 * k].isEqualTo(dimPoints[2 * k + 1], tol) ||
          !first.intersectWith(OdGeLine3d(dimPoints[2 * k], dimPoints[2 * k + 1]), c, tol))
        return false;
    }
  } else {
    // A circle needs three points, so two bars seen as points are not enough to find a centre.
    if (n <= 4) return false;
    const OdGeCircArc3d through(f0, dimPoints[2 * ((n / 2 - 1) / 2)], l0);
    c = through.center();
  }
  c.z = 0.0;

  OdGePoint3d rated;
  switch (ratedDist) {
    case 0: rated = f0; break;
    case 1: rated = f0 + (f1 - f0) / 2.0; break;
    default: rated = f1; break;
  }
  const double r = rated.distanceTo(c);
  // Spacings that differ by less than this count as equal, so rounding noise does not split a
  // uniform row.
  const double equal = GetDisplayTolerance();

  // Rows laid along a boundary measure their spacings along it.
  OdDbPolylinePtr boundary;
  if (isARow && !barIds.isEmpty()) {
    OdDbObjectPtr holder, referenceHolder;
    if (openForRead(barIds[0], holder) == eOk)
      if (const YlRcBarCut* cut = YlRcBarCut::cast(holder).get())
        if (openForRead(cut->getRefId(), referenceHolder) == eOk)
          if (YlRcBarRowReference* reference = YlRcBarRowReference::cast(referenceHolder).get())
            if (reference->getRowType(static_cast<TZBarRow::TZTypeRow>(19)) == 23) {
              OdDbPolylinePtr poly = reference->getPoly();
              if (!poly.isNull()) {
                // The transform is applied to a clone, which leaves the row reference's own
                // polyline unchanged.
                boundary = OdDbPolyline::cast(poly->clone());
                if (!boundary.isNull()) boundary->transformBy(cut->getCutMatrix());
              }
            }
  }

  double prevD = 0.0;
  OdGePoint3d prevX, prevA, prevB;
  for (unsigned i = 0; i + 1 < n; i += 2) {
    const OdGePoint3d a = dimPoints[i], b = dimPoints[i + 1];
    OdGePoint3d x = prevX;
    const bool crossing = !boundary.isNull() && !a.isEqualTo(b);
    if (crossing) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(a);
      line->setEndPoint(b);
      OdGePoint3dArray hits;
      // kExtendArg lengthens the bar's line, not the boundary, so a bar that stops short of it
      // still gets a hit. Without one, x stays at the previous bar's point.
      if (boundary->intersectWith(line.get(), OdDb::kExtendArg, hits) == eOk && !hits.isEmpty()) x = hits[0];
    }
    const OdInt32 bar = static_cast<OdInt32>(i / 2) + firstDescribedBar;
    if (i > 0) {
      OdGeVector3d u = prevB - prevA, w = b - a;
      if (u.isZeroLength(tol)) u = prevB - c;
      if (w.isZeroLength(tol)) w = b - c;
      // Without a boundary this is an arc length: 0.1 rad at a rated radius of 1200 gives 120.
      const double d = crossing ? prevX.distanceTo(x) : std::fabs(calculateAngle(u, w)) * r;
      if (distances) distances->append(d);
      // Two spacings exist from the third bar on, where bar - 2 is the first described bar. For
      // bars 0 to 4 spaced 100, 100, 150, 150 the list gets 0 at bar 2, then 2 at bar 3 where the
      // spacing changes, and 4 after the loop.
      if (i > 2) {
        if (segments.isEmpty())
          segments.append(bar - 2);
        else if (std::fabs(d - prevD) >= equal && segments.last() != bar - 1)  // the list ascends
          segments.append(bar - 1);
      }
      prevD = d;
    }
    prevX = x;
    prevA = a;
    prevB = b;
  }
  if (!segments.isEmpty()) segments.append(firstDescribedBar + static_cast<OdInt32>(n / 2) - 1);

  if (withAllBars && dimAllBars) {
    // Merged in one pass: both lists ascend.
    std::vector<OdInt32> shown;
    for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar; ++i) {
      const OdInt32 k = i - firstDescribedBar;
      // Hidden bars are left out, except for description types 1 and 5 or when no visibility list
      // exists.
      if (visibilityArray.isEmpty() || descType == 1 || descType == 5 ||
          (k >= 0 && static_cast<unsigned>(k) < visibilityArray.length() && visibilityArray[k] != 0))
        shown.push_back(i);
    }
    std::vector<OdInt32> merged;
    // A bar present in both lists comes out once: 0, 2, 4 merged with 0 to 4 gives 0, 1, 2, 3, 4.
    std::set_union(segments.begin(), segments.end(), shown.begin(), shown.end(), std::back_inserter(merged));
    segments.clear();
    for (const OdInt32 v : merged) segments.append(v);
  }
  if (withExtras) {
    for (const OdInt32 e : exceptIndices) {
      if (e > lastDescribedBar || (!isARow && (e < 0 || static_cast<unsigned>(e) >= barIds.length())) ||
          segments.contains(e))
        continue;
      // Inserted in order, because getSubDimEnts and the bar counts in calculateTexts need an
      // ascending list.
      InsertSorted(segments, e);
    }
  }
  return true;
}

void YlShBarArcDimension::calculateSubdimensions(const OdArray<OdInt32>& segments, const TZDataBarDraw*, bool) {
  insertPoints.clear();
  barExtentVecs.clear();
  outerIndices.clear();
  subDimAnchors.clear();
  // The first bar is outer even when it is among the exceptions; if it is not, the loop lists it a
  // second time.
  outerIndices.append(firstDescribedBar);
  for (const OdInt32 s : segments) {
    const OdInt32 k = 2 * (s - firstDescribedBar);
    // A segment bar beyond the points has no sub-dimension.
    if (k < 0 || static_cast<unsigned>(k) + 1 >= dimPoints.length()) continue;
    // The near end and the vector to the far end are added together with the anchor, so one index
    // serves the three arrays.
    insertPoints.append(dimPoints[k]);
    barExtentVecs.append(dimPoints[k + 1] - dimPoints[k]);
    SubDimAnchor anchor;
    anchor.barIndex = s;
    anchor.atBar = true;
    subDimAnchors.append(anchor);
    // An excepted bar keeps its sub-dimension but is not outer, so it is drawn with innerMark and
    // calculateTexts joins its span to the next one.
    if (!exceptIndices.contains(s)) outerIndices.append(s);
  }
}
