// The descriptions a row dimension places along its chain: where each is attached, how it is made, how
// they are refitted after a change, and what the descriptions ask of the dimension.
#include <algorithm>
#include <cmath>
#include <optional>

#include "CallFunctions.h"
#include "BarGeometry.h"
#include "DimensionSupport.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "TZDataConcrete.h"
#include "TZDataConcreteDim.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShBarSideDescription.h"
#include "YlShRefLine.h"

namespace {

// Past this angle a description text would read upside down: it is turned half round.
constexpr double kUpsideDown = 2.103121748653167;

// A zero vector stays zero instead of being normalised, so a product such as unit(ext) * gap
// simply adds no offset when there is no direction.
OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }

// The point moved onto the line through `base` along `direction`.
OdGePoint3d ontoLine(const OdGePoint3d& point, const OdGePoint3d& base, const OdGeVector3d& direction) {
  return base + ProjectVectorOnDirection(point - base, direction);
}

// Kinds for which rearrangeDescriptions merges all segments into one. Kind 5 is not among them,
// though it too must match a segment's range exactly there.
bool rangeKind(OdInt32 kind) { return kind == 4 || kind == 6 || kind == 7; }

// A bubble's extents as a vector, turned to point the way `along` does.
OdGeVector3d extentsAlong(const YlShBarDescription& description, const OdGeVector3d& along) {
  double w = 0.0, h = 0.0;
  description.getDescExtents(w, h);
  OdGeVector3d ext(w, h, 0.0);
  // With w = 4, h = 2 and `along` pointing down, the projection (0, 2) runs against it, so the
  // result is (-4, -2). Half of this vector moves a bubble's centre clear of the point it
  // describes.
  if (!ProjectVectorOnDirection(ext, along).isCodirectionalTo(along)) ext = -ext;
  return ext;
}

// Grip 4 of the description moved so that its bubble stands at `to`.
void moveBubbleTo(const OdDbObjectId& id, const OdGePoint3d& to) {
  // An id that does not give a description opened for write is passed over without an error.
  YlShDescriptionPtr description = YlShDescription::cast(id.openObject(OdDb::kForWrite));
  if (description.isNull()) return;
  OdIntArray grip;
  grip.append(4);
  description->moveGripPointsAt(grip, to - description->insertPoint());
}

}  // namespace

double YlShBarRowDimension::descriptionGap() {
  const TZDataConcrete* settings = CallGetDataConcrete();
  const TZDataConcreteDim defaults;
  const TZDataConcreteDim& dim = settings ? settings->dataConcreteDim : defaults;
  // Text above the line needs only a gap of 1.0, otherwise a full text height; either value is
  // then converted by the units call below. Without settings the defaults of a fresh
  // TZDataConcreteDim apply.
  double gap = dim.TextOverDimLine ? 1.0 : dim.TextHeight;
  UnitsAndInputs units;
  units.rozmerTextuProUlozeniAcad(nullptr, &gap);
  return gap;
}

// Finds where a description of bars `first` to `last` is attached: the point, the vector out along
// the extension lines and the span along the chain. Chains with recorded foot points are answered
// from those records; the others are worked out from bar positions relative to the first insertion
// point. Several early returns leave the outputs as the caller set them, so the caller must give
// them starting values.
void YlShBarRowDimension::descAttachment(DescAttachType& type, OdGePoint3d& point, OdGeVector3d& extVec,
                                         OdGeVector3d& spanVec, OdInt32 first, OdInt32 last, bool fromStart,
                                         bool toEnd, bool& onBar) {
  onBar = false;
  if (descType == 2) {
    first = firstDescribedBar;
    last = lastDescribedBar;
    fromStart = toEnd = true;
  }
  // The later formulas start from insertPoints[0], so an empty chain is laid out first.
  if (insertPoints.isEmpty()) reorganize(false);
  const bool straightArc = drawStraightArc();
  // A straightened arc is treated as kind 0, which falls to the default cases below. Tests that
  // read descType directly still see the real kind.
  const OdInt32 kind = straightArc ? 0 : descType;
  const DescAttachType plain = straightArc ? DescAttachStraightArc : DescAttachDimLine;

  const OdArray<RowDimBarPoint>& records = dimTempPar.points;
  if (!isARow && dimDirType == 2 && !records.isEmpty()) {
    const int n = static_cast<int>(records.length());
    // The start is sought from the front and the end from the back, so a bar with several records
    // is spanned whole. For bar indices 0, 0, 1, 2, 2 and the range 0 to 2 this gives records 0
    // and 4. A range touching an end of the chain takes the outermost record instead, except for
    // kind 4.
    int s = -1, e = -1;
    if (fromStart && descType != 4) s = 0;
    else
      for (int i = 0; i < n && s < 0; ++i)
        if (records[i].barIndex == first) s = i;
    if (toEnd && descType != 4) e = n - 1;
    else
      for (int i = n - 1; i >= 0 && e < 0; --i)
        if (records[i].barIndex == last) e = i;
    OdGePoint3d ps, pe;
    if (s >= 0) {
      ps = records[s].footPoint;
      extVec = records[s].barDir * extLineLen;
    }
    if (e >= 0) pe = records[e].footPoint;
    point = ps;
    spanVec = pe - ps;
    switch (kind) {
      case 2: type = DescAttachEnd; break;
      case 3:
        type = DescAttachMiddle;
        point = ps + spanVec / 2.0;
        break;
      case 4: type = DescAttachSide; break;
      case 5:
        type = DescAttachCorner;
        // A corner description at the far end hangs from the last point, with its span turned to
        // run back into the chain.
        if (!fromStart && toEnd) {
          point = pe;
          spanVec = -spanVec;
        }
        break;
      case 6:
      case 7: type = DescAttachLine; break;
      default: type = plain;
    }
    return;
  }

  OdGePoint3d p0, pa, pb;
  OdGeMatrix3d cutMatrix;
  OdArray<const OdGeMatrix3d*> placements;
  std::optional<RowBars> kept;  // owns the moved placements `placements` points into, to the end
  OdDbObjectPtr object;
  YlRcBarRowCutPtr row;
  if (isARow) {
    if (barIds.isEmpty() || openForRead(barIds[0], object) != eOk) return;
    row = YlRcBarRowCut::cast(object);
    if (row.isNull()) return;
    const RowBars& bars = kept.emplace(*row);
    if (!bars.has(firstDescribedBar) || !bars.has(first) || !bars.has(last)) return;
    cutMatrix = bars.cut;
    placements = bars.placements;
    const OdArray<OdInt32> none;
    OdGePoint3d* points[] = {&p0, &pa, &pb};
    const OdInt32 indices[] = {firstDescribedBar, first, last};
    // With every bar dimensioned, the bar's own position is used. Otherwise getPointAtIndex
    // decides, which may answer with a point midway between two bars.
    for (int k = 0; k < 3; ++k) {
      if (dimAllBars) *points[k] = bars.position(indices[k]);
      else if (!getPointAtIndex(*points[k], none, indices[k], cutMatrix, placements)) return;
    }
    // The bars of an irregular row need not lie on one line. Projecting both ends onto the chain
    // direction through p0 keeps the span parallel to the dimension line.
    if (!isRegular) {
      pa = ontoLine(pa, p0, realDirVec);
      pb = ontoLine(pb, p0, realDirVec);
    }
  } else {
    // Without a row each index picks a separate cut from barIds. When bounces are included, a
    // range touching an end is widened to the first or last described bar.
    const OdInt32 indices[] = {firstDescribedBar, fromStart && includeBounces() ? firstDescribedBar : first,
                               toEnd && includeBounces() ? lastDescribedBar : last};
    OdGePoint3d* points[] = {&p0, &pa, &pb};
    for (int k = 0; k < 3; ++k) {
      if (indices[k] < 0 || static_cast<unsigned>(indices[k]) >= barIds.length()) return;
      OdDbObjectPtr cutObject;
      if (openForRead(barIds[indices[k]], cutObject) != eOk) return;
      const YlRcBarCut* cut = YlRcBarCut::cast(cutObject).get();
      if (!cut) return;
      *points[k] = cut->getTransMatrix() * OdGePoint3d::kOrigin;
    }
  }
  if (!dimDirection) {
    // The extension vector turned a quarter to the right gives the direction of the chain: (0, 1)
    // becomes (1, 0).
    const OdGeVector3d along(extLineVec.y, -extLineVec.x, 0.0);
    pa = ontoLine(pa, p0, along);
    pb = ontoLine(pb, p0, along);
  }
  if (fromStart && includeFirstBounce()) {
    // With all bars dimensioned p0 moves together with pa, so the offset pa - p0 used below is
    // unchanged; otherwise only pa moves and the offset grows by the bounce.
    if (dimAllBars) p0 += firstBounceVec;
    if (descType != 4) pa += firstBounceVec;
  }
  if (toEnd && includeLastBounce() && descType != 4) pb += ProjectVectorOnDirection(lastBounceVec, unit(pb - p0));
  if (insertPoints.isEmpty()) return;

  // The way from p0 to the middle of the range. With p0 at 0, pa at 200 and pb at 600 it is 200 +
  // 200 = 400.
  OdGeVector3d mid = (pa - p0) + (pb - pa) / 2.0;
  if (!isRegular) mid = ProjectVectorOnDirection(mid, realDirVec);
  extVec = extLineVec * extLineRatio;
  spanVec = pb - pa;
  // The points below are offsets from p0 carried over to this base, which moves them from the bars
  // to the dimension line.
  const OdGePoint3d base = insertPoints[0];
  switch (kind) {
    case 8:
      type = DescAttachDimLine;
      point = base + (pa - p0) + (pb - pa) * 1.95 / 3.0 + extVec;
      break;
    case 2:
      type = DescAttachEnd;
      point = base + (pa - p0) + extVec;
      break;
    case 3:
      type = DescAttachMiddle;
      point = base + mid + extVec;
      break;
    case 4:
      type = DescAttachSide;
      point = base + (pa - p0) + extVec;
      break;
    case 5:
      type = DescAttachCorner;
      if (fromStart) point = base + (pa - p0) + extVec;
      else if (!toEnd) point = base + (pb - p0) + extVec;
      else {
        // This is the same point as in the branch above, since pa - p0 plus the span equals pb -
        // p0; only the direction of the span differs.
        point = base + (pa - p0) + spanVec + extVec;
        spanVec = -spanVec;
      }
      break;
    case 6:
    case 7:
      type = DescAttachLine;
      point = base + (pa - p0) + extVec;
      break;
    default:
      type = plain;
      point = base + mid + extVec;
  }
  // Kind 8 beside bars: the bubble points at the first shown bar of the range.
  if (kind != 8 || descDimParallel || row.isNull()) return;
  const OdArray<OdInt32>* shown = row->getBarVisibility();
  if (!shown) return;
  // A negative `first` starts the search at bar 0. If no bar up to `last` is shown and placed, the
  // point on the dimension line found above stands.
  OdInt32 k = std::max<OdInt32>(first, 0);
  while (static_cast<unsigned>(k) < shown->length() && (*shown)[k] != 1) ++k;
  if (static_cast<unsigned>(k) >= shown->length() || k > last || static_cast<unsigned>(k) >= placements.length() ||
      !placements[k])
    return;
  OdGePoint3d e1, e2;
  if (calculateBarExtrems(e1, e2, firstDescribedBar) != 0) return;
  // The bar's ends come in its own coordinates: the placement puts them into the row and the cut
  // matrix into the drawing, in that order.
  const OdGeMatrix3d at = cutMatrix * *placements[k];
  e1.transformBy(at);
  e2.transformBy(at);
  // The same 0.65 share as 1.95 / 3 for the point on the dimension line, here measured along the
  // bar.
  point = e1 + (e2 - e1) * 0.65;
  onBar = true;
}

// Builds one description for a range of bars, adds it to model space and enters its id in this
// dimension. The attachment type picks the class: a line description, a side description or a
// plain one. It returns 0 on success, the code of the failed append, or 5 when the dimension
// cannot be opened for write to take the id.
Orva::ErrorStatus YlShBarRowDimension::autoPlaceOneDesc(
    OdInt32 first, OdInt32 last, const char16_t* outerMask1, const char16_t* outerMask2, bool fromStart, bool toEnd,
    OdDbObjectId& descId, const OdDbObjectId& layer1, const OdDbObjectId& layer2, const OdDbObjectId& layer3,
    const OdDbObjectId& layer4, OdInt32 order, const OdGeVector3d& descShiftVec, double perpVecRatio,
    const OdGeVector3d& shiftVec1, const OdGeVector3d& shiftVec2, bool sideLinesToPoints,
    const OdGePoint3d& sidePoint1, const OdGePoint3d& sidePoint2) {
  if (isWriteEnabled()) assertWriteEnabled();
  // Kind 2 describes the whole chain whatever the range asked.
  if (descType == 2) {
    // descAttachment widens the range too, but only in its own copies of the arguments; here the
    // text angle and the stored first and last bar need it.
    first = firstDescribedBar;
    last = lastDescribedBar;
  }
  const double gap = descriptionGap();
  double angle = getDescTextAngle(first, last);
  if (angle < 0.0 && std::fabs(angle) < 1e-5) angle = 0.0;
  // Half a turn (3.14) lies past the limit and becomes 6.28, a full turn, so the text reads level
  // again.
  if (angle > kUpsideDown) angle += M_PI;

  // Starting values for the case where descAttachment returns early.
  DescAttachType type = DescAttachDimLine;
  OdGePoint3d point = OdGePoint3d::kOrigin;
  OdGeVector3d ext, span;
  bool onBar = false;
  descAttachment(type, point, ext, span, first, last, fromStart, toEnd, onBar);

  const bool hasMask1 = outerMask1 && *outerMask1, hasMask2 = outerMask2 && *outerMask2;
  auto addTexts = [&](YlShBarDescription& d) {
    d.addInnerText(u"&I");
    if (hasMask1) d.addOuterText(outerMask1);
    if (hasMask2) d.addOuterText(outerMask2);
  };
  YlShBarDescriptionPtr description;
  if (type == DescAttachLine) {
    const OdGeVector3d n = unit(ext);
    YlShBarLineDescriptionPtr line;
    if (descShiftVec.length() > 1e-4) {
      // Only the part of the shift across the span counts for the length, and a negative ratio
      // means that none was given. With the span along X and a shift of (30, 40) the ratio becomes
      // 40.
      const OdGeVector3d e = descShiftVec - ProjectVectorOnDirection(descShiftVec, span);
      if (perpVecRatio < 0.0) perpVecRatio = e.length();
      line = YlShBarLineDescriptionPtr(new YlShBarLineDescription(point, span, n, perpVecRatio, descShiftVec, true),
                                       kOdRxObjAttach);
    } else {
      line = YlShBarLineDescriptionPtr(new YlShBarLineDescription(point, span, n, ext.length(), OdGeVector3d(), true),
                                       kOdRxObjAttach);
    }
    addTexts(*line);
    line->setDescObjectId(objectId());
    line->setColors(textColor, dimLineColor, markColor, extLineColor);
    const OdDbObjectId own = layerId();
    line->setLayers(&layer1, &layer2, &layer3, &layer4, &own);
    description = line;
  } else if (type == DescAttachSide || type == DescAttachStraightArc) {
    // The bubble starts over the middle of the span, with two broken legs. Each goes half the span
    // sideways and then back by ext, so that they end at `point` and at `point + span`.
    YlShBarSideDescriptionPtr side(
        new YlShBarSideDescription(point + ext + span / 2.0, -span / 2.0, -ext, span / 2.0, -ext), kOdRxObjAttach);
    side->addInnerText(u"&I");
    if (hasMask1) {
      side->addOuterText(outerMask1);
      // The number matches the place of the outer text; rearrangeDescriptions reads the shifts
      // back under the same 1 and 2.
      if (!shiftVec1.isZeroLength()) side->addShiftVec(1, shiftVec1);
    }
    if (hasMask2) {
      side->addOuterText(outerMask2);
      if (!shiftVec2.isZeroLength()) side->addShiftVec(2, shiftVec2);
    }
    side->setDescObjectId(objectId());
    // Measured only now because the extents depend on the texts added above.
    side->setInsertPointKeepSides(point + span / 2.0 + extentsAlong(*side, ext) / 2.0);
    if (sideLinesToPoints) {
      const OdGePoint3d ip = side->insertPoint();
      const OdGeVector3d d = side->getLegDir();
      // Each length is the part of the way from the bubble to the given point that runs along the
      // leg direction, so it comes out negative for a point on the opposite side.
      side->setFirstLineLength(d.dotProduct(sidePoint1 - ip));
      side->setSecondLineLength(d.dotProduct(sidePoint2 - ip));
    }
    description = side;
  } else {
    description = YlShBarDescription::createObject();
    description->setDescObjectId(objectId());
    if (type == DescAttachDimLine) {
      const OdGeVector3d u = OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(textAngle, OdGeVector3d::kZAxis);
      description->setAngle(angleAboutZ(OdGeVector3d::kXAxis, u));
      addTexts(*description);
      // Parked at the origin only to measure its extents; the real place is set at the end of this
      // branch.
      description->setInsertPoint(OdGePoint3d::kOrigin);
      double w = 0.0, h = 0.0;
      description->getDescExtents(w, h);
      // The measured box, made a fifth taller and turned to the text angle. It is then split into
      // a part along the dimension text and a part across it, which together lead from the corner
      // of the text to its centre.
      const OdGeVector3d size = OdGeVector3d(w, 1.2 * h, 0.0).rotateBy(angle, OdGeVector3d::kZAxis);
      OdGeVector3d across = ProjectVectorOnDirection(size, TurnLeftAboutZ(u));
      if (!across.isZeroLength() && angleAboutZ(OdGeVector3d::kXAxis, across) > 5.244714402242961) across = -across;
      OdGeVector3d along = ProjectVectorOnDirection(size, u);
      double beta = along.isZeroLength() ? 0.0 : angleAboutZ(OdGeVector3d::kXAxis, along);
      // An angle of 200 degrees is past this limit of about 185, so it drops to 20 and the vector
      // is turned once. At 310 degrees it drops to 130, still past kUpsideDown, and the second
      // turn restores the vector.
      if (beta > 3.2288591161895095) {
        beta -= M_PI;
        along = -along;
      }
      if (beta > kUpsideDown) along = -along;
      // Stepping back by half the box centres the text on the point, and the gap then lifts it off
      // the line.
      description->setInsertPoint(point - (across + along) / 2.0 + unit(ext) * gap);
    } else {
      description->setAutoMode(true);
      addTexts(*description);
      YlShRefLine* attach = new YlShRefLine();
      attach->appendPoint(point);
      attach->setObjectId(descId);
      YlShRefLineNode* node = new YlShRefLineNode();
      node->append(attach);
      description->appendNode(node);
      // Taken after the texts are in, since both values depend on them. A radius of 5 and a text
      // height of 2 give 5 + 3 = 8.
      const double clearance = description->getRadius() + 1.5 * description->getMaxTextHeight();
      if (type == DescAttachMiddle)
        description->setInsertPoint(point + extentsAlong(*description, ext) / 2.0 + unit(ext) * gap);
      else if (type == DescAttachEnd)
        description->setInsertPoint(point + unit(-span) * clearance);
      else
        description->setInsertPoint(point + unit(-span) * clearance + unit(ext) * clearance);
    }
  }
  // Set last, so it replaces the angle the dimension-line branch used while measuring.
  description->setAngle(angle);
  description->setLayers(layer1, layer2, layer3, layer4);
  description->setFirstLastBar(first, last);

  const int appended = AppendEntityToSpace(description.get(), descId, u"*Model_Space", 1);
  if (appended != 0) return appended;
  // A caller holding the dimension only for read still gets the id recorded: the object is then
  // opened again for write through its own id.
  if (isWriteEnabled()) {
    appendDescId(descId, order);
    return 0;
  }
  OdDbObjectPtr self;
  if (objectId().openObject(self, OdDb::kForWrite) != eOk || !YlShBarRowDimension::cast(self).get()) return 5;
  YlShBarRowDimension::cast(self)->appendDescId(descId, order);
  return 0;
}

// Fits the descriptions to the chain as it now divides. A description whose middle bar falls in a
// segment takes over that segment's range; the others are erased, and new ones are made for
// segments left without one, using the look and, where possible, the place of the old. The id and
// order lists are rebuilt at the end.
void YlShBarRowDimension::rearrangeDescriptions() {
  assertWriteEnabled();
  reorganize(false);
  if (descIds.isEmpty()) return;
  OdArray<OdInt32> bounds;
  calculateSegments(bounds, nullptr, false, false);
  // Bars that all stand at one spot along the chain give no segment to take a description over: the
  // descriptions stay as they are rather than all go with none made in their place.
  if (bounds.length() < 2) return;
  // One description covers everything for these kinds, so bounds of 0, 3, 7 shrink to 0, 7.
  if (rangeKind(descType)) bounds = OdArray<OdInt32>({bounds.first(), bounds.last()});
  const int segments = static_cast<int>(bounds.length()) - 1;
  const bool singleStep = lastDescribedBar - firstDescribedBar == 1;
  const bool byRange = descType >= 4 && descType <= 7;

  // Starting bars of segments already taken, so that a second description does not claim the same
  // one.
  OdArray<OdInt32> used;
  OdArray<IndexedId> records;
  OdGePoint3dArray points;
  OdGeVector3dArray shifts1, shifts2;
  bool keepSingle = true, firstOpened = true;
  OdDbObjectId layers[4];
  OdString mask1, mask2;
  OdGeVector3d lineShift;
  double lineRatio = -1.0;
  const OdDbObjectIdArray ids = descIds;
  for (const OdDbObjectId& id : ids) {
    YlShBarDescriptionPtr description = YlShBarDescription::cast(id.openObject(OdDb::kForWrite));
    if (description.isNull()) continue;
    if (descType == 6 || descType == 7)
      if (const YlShBarLineDescription* line = YlShBarLineDescription::cast(description).get()) {
        lineShift = line->getDescShiftVec();
        lineRatio = line->getPerpVecRatio();
      }
    OdInt32 f = 0, l = 0;
    description->getFirstLastBar(f, l);
    // The first description that opens lends its layers and masks to every new one.
    if (firstOpened) {
      description->getLayers(layers[0], layers[1], layers[2], layers[3]);
      description->getMasks(mask1, mask2);
      firstOpened = false;
    }
    if (l - f < 1) {
      // A range of a single bar is dropped outright, without keeping its place or shifts for a
      // successor.
      description->erase();
      continue;
    }
    // A description of bars 5 to 8 has its middle at 6 and so falls into the segment 4 to 9 of the
    // bounds 0, 4, 9. Kinds 4 to 7 must in addition match both ends exactly.
    const OdInt32 m = (f + l) / 2;
    bool kept = false;
    for (int i = 0; i < segments; ++i) {
      const bool qualifies = bounds[i + 1] - bounds[i] > 0 && (!byRange || (bounds[i] == f && bounds[i + 1] == l));
      if (qualifies) {
        if (bounds[i] <= m && m <= bounds[i + 1] && !used.contains(bounds[i])) {
          description->setFirstLastBar(bounds[i], bounds[i + 1]);
          used.append(bounds[i]);
          records.append(IndexedId{bounds[i], id});
          kept = true;
        }
      } else if (rangeKind(descType) && singleStep) {
        keepSingle = false;
        kept = false;
        break;
      }
    }
    if (kept) continue;
    // What is remembered here is handed out again by position: the new description of segment i
    // takes entry i, or a zero shift when there is none.
    points.append(description->insertPoint());
    if (description->getLength() > 1) shifts1.append(description->getShiftVectorAt(1));
    if (description->getLength() > 2) shifts2.append(description->getShiftVectorAt(2));
    description->erase();
  }

  bool fromStart = true;
  const bool toEnd = true;
  OdDbObjectId newId;
  // Only these kinds get their bubble moved back to where the erased one stood; the others stay
  // where autoPlaceOneDesc puts them.
  const bool movesBubble = descType == 4 || descType == 5 || descType == 6;
  auto place = [&](int i, const OdGeVector3d& s1, const OdGeVector3d& s2) {
    autoPlaceOneDesc(bounds[i], bounds[i + 1], mask1.c_str(), mask2.c_str(), fromStart, toEnd, newId, layers[0],
                     layers[1], layers[2], layers[3], 1, lineShift, lineRatio, s1, s2, false, OdGePoint3d::kOrigin,
                     OdGePoint3d::kOrigin);
  };
  for (int i = 0; i < segments; ++i) {
    const OdInt32 width = bounds[i + 1] - bounds[i];
    if (singleStep) {
      if (keepSingle) continue;
      place(i, shifts1.isEmpty() ? OdGeVector3d() : shifts1[0], shifts2.isEmpty() ? OdGeVector3d() : shifts2[0]);
      if (newId.isNull()) continue;
      if (!points.isEmpty() && movesBubble) moveBubbleTo(newId, points[0]);
      records.append(IndexedId{0, newId});
    } else if (width < 2 || used.contains(bounds[i])) {
      // Passing a described segment of two or more steps means the next new description no longer
      // begins at the start of the chain.
      if (width > 1) fromStart = false;
    } else {
      const unsigned k = static_cast<unsigned>(i);
      place(i, k < shifts1.length() ? shifts1[k] : OdGeVector3d(), k < shifts2.length() ? shifts2[k] : OdGeVector3d());
      if (newId.isNull()) {
        descIds.clear();
        descOrder.clear();
        return;
      }
      if (k < points.length() && movesBubble) moveBubbleTo(newId, points[k]);
      records.append(IndexedId{bounds[i], newId});
    }
  }

  // Kept descriptions were recorded before new ones, so the records are sorted by starting bar;
  // equal bars stay in the order they were added.
  std::stable_sort(records.begin(), records.end(),
                   [](const IndexedId& a, const IndexedId& b) { return CompareIndexedIds(a, b) < 0; });
  // autoPlaceOneDesc has meanwhile appended new ids to these lists, which still hold erased ones
  // too. Refilling from the records drops the stale entries and numbers the rest from 0.
  descIds.clear();
  descOrder.clear();
  for (unsigned i = 0; i < records.length(); ++i) {
    descIds.append(records[i].id);
    descOrder.append(static_cast<OdInt32>(i));
  }
}

// Tells whether a single description is enough for the whole chain, first from the kind and text
// style, then from how the chain divides.
bool YlShBarRowDimension::descWholeDim() const {
  assertReadEnabled();
  if (descType == 2 || descType == 4 || descType == 5) return true;
  if (dimTextStyle >= 2 && !(dimAllBars && (descType == 6 || descType == 7))) return true;
  OdArray<OdInt32> bounds;
  {
    // calculateSegments is not const and may change filed members; the inner scope puts them back
    // before the count starts.
    KeepFiledWhileRead keep(*this);
    const_cast<YlShBarRowDimension*>(this)->calculateSegments(bounds, nullptr, false, false);
  }
  // Only segments longer than one step count. Bounds of 0, 1, 5 have one such segment and give
  // true; 0, 3, 7 have two and give false.
  int wide = 0;
  for (unsigned i = 0; i + 1 < bounds.length(); ++i)
    if (bounds[i + 1] - bounds[i] > 1) ++wide;
  return wide < 2;
}

// Gives the two ends of the dimension line over bars `first` to `last`. False means that the chain
// has no points and both outputs are untouched.
bool YlShBarRowDimension::getLineLimits(OdGePoint3d& start, OdGePoint3d& end, OdInt32 first, OdInt32 last) const {
  assertReadEnabled();
  const OdArray<RowDimBarPoint>& records = dimTempPar.points;
  if (!isARow && dimDirType == 2 && !records.isEmpty()) {
    int f = -1, l = -1;
    for (unsigned k = 0; k < records.length() && (f < 0 || l < 0); ++k) {
      if (records[k].barIndex == first) f = static_cast<int>(k);
      if (records[k].barIndex == last) l = static_cast<int>(k);
    }
    // A bounce record is widened back to the record before it, and the end reaches one record past
    // the last bar where there is one.
    if (f >= 0) start = records[f > 0 && records[f].isBounce ? f - 1 : f].footPoint;
    if (l >= 0) end = records[static_cast<unsigned>(l) + 1 < records.length() ? l + 1 : l].footPoint;
    return true;
  }
  KeepFiledWhileRead keep(*this);
  YlShBarRowDimension* self = const_cast<YlShBarRowDimension*>(this);
  OdArray<OdInt32> bounds;
  self->getSegments(bounds, false, nullptr);
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  self->getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  // A chain without points has no line to give: the caller's lines stay where they are.
  const int points = static_cast<int>(std::min(starts.length(), dimVecs.length()));
  if (points == 0) return false;
  // A range that is empty or reaches outside the described bars gets the whole line: the first
  // point plus all segment vectors, each projected on the chain direction when the row is
  // irregular.
  if (first < firstDescribedBar || last > lastDescribedBar || last <= first) {
    start = starts[0] + dimVecs[0];
    end = start;
    for (const OdGeVector3d& v : segmentVecs) end += isRegular ? v : ProjectVectorOnDirection(v, realDirVec);
    return true;
  }
  int i = 0, j = 0;
  if (!dimAllBars) {
    const int count = static_cast<int>(bounds.length());
    i = count - 1;
    for (int k = 0; k < count; ++k)
      if (bounds[k] >= first) {
        i = k;
        break;
      }
    // Starting at the last bound would leave no room for an end, so the start steps back by one.
    // For bounds 0, 3, 7 and the range 3 to 7 the loops give indices 1 and 2.
    if (i == count - 1) --i;
    j = std::max(i, 0);
    while (j < count - 1 && bounds[j] < last) ++j;
    if (includeFirstBounce() && appendBounces(false)) ++j;
  } else {
    // With every bar dimensioned there is a point per bar, so the bar index serves directly, moved
    // on by one when the bounces put a point in front.
    i = first;
    j = last;
    if (includeBounces()) {
      ++i;
      ++j;
    }
  }
  i = std::min(std::max(i, 0), points - 1);
  j = std::max(std::min(j, points - 1), 0);
  start = starts[i] + dimVecs[i];
  end = starts[j] + dimVecs[j];
  return true;
}

// Answers only for a straightened arc; otherwise it returns false and sets nothing. The first
// argument is not used.
bool YlShBarRowDimension::getOrientationParams(const OdGePoint3d&, OdGePoint3d& center, OdGePoint3d& first,
                                               OdGePoint3d& middle, OdGePoint3d& last, bool& reversed) const {
  assertReadEnabled();
  if (!drawStraightArc()) return false;
  OdGeCircArc3d arc;
  calculateArc(arc);
  first = arc.startPoint();
  middle = arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
  last = arc.endPoint();
  center = arc.center();
  const OdGeVector3d turned = TurnLeftAboutZ(first - center);
  // The arc is reversed when its middle does not lie on the left-turning side of the start. With
  // the centre at the origin, a start at (1, 0) and a middle at (0, 1), the turned vector is (0,
  // 1) and the flag stays false.
  reversed = !ProjectVectorOnDirection(middle - first, turned).isCodirectionalTo(turned);
  return true;
}

void YlShBarRowDimension::getFirstPoint(const OdGePoint3d& lastPoint, OdGePoint3d& firstPoint) const {
  assertReadEnabled();
  firstPoint = lastPoint;
  // Walks the chain backwards: a last point at x = 700 with segments of 300 and 400 gives a first
  // point at 0.
  for (const OdGeVector3d& v : segmentVecs) firstPoint -= v;
}

// Gives the chain point for a bar index in a row: the bar's own place or, for an anchor not set at
// a bar, the middle between two neighbours. It returns false without a row or when a needed
// placement is absent.
bool YlShBarRowDimension::getPointAtIndex(OdGePoint3d& point, const OdArray<OdInt32>&, OdInt32 index,
                                          const OdGeMatrix3d& cutMatrix,
                                          const OdArray<const OdGeMatrix3d*>& barMatrices) const {
  assertReadEnabled();
  if (!isARow) return false;
  const int count = static_cast<int>(barMatrices.length());
  auto placed = [&](int k, OdGePoint3d& at) {
    if (k < 0 || k >= count || !barMatrices[k]) return false;
    at = (cutMatrix * *barMatrices[k]) * OdGePoint3d::kOrigin;
    return true;
  };
  const SubDimAnchor* anchor = nullptr;
  for (const SubDimAnchor& a : subDimAnchors)
    if (a.barIndex == index) {
      anchor = &a;
      break;
    }
  // The first and last described bars are taken at the bar itself even if their anchor says
  // otherwise, which keeps the ends of the chain on real bars.
  if (!anchor || anchor->atBar || index == firstDescribedBar || index == lastDescribedBar) {
    // Index -1 stands for the first placement and -2 for the last: with 6 placements, -2 becomes
    // 5.
    const int k = index == -1 ? 0 : index == -2 ? count - 1 : index;
    return placed(k, point);
  }
  // For index 3 the point lies between bars 2 and 3 with withPrevious set, and between 3 and 4
  // without it.
  const int from = anchor->withPrevious ? index - 1 : index;
  OdGePoint3d a, b;
  if (!placed(from, a) || !placed(from + 1, b)) return false;
  point = a + (b - a) / 2.0;
  return true;
}

void YlShBarRowDimension::getBarPlacements(const OdArray<OdInt32>& boundaries, OdArray<OdInt32>& marks) const {
  assertReadEnabled();
  marks.clear();
  // One mark per boundary, all zero at first; a dimension without a readable row returns them that
  // way.
  marks.resize(boundaries.length(), 0);
  if (!isARow || barIds.isEmpty()) return;
  OdDbObjectPtr object;
  if (openForRead(barIds[0], object) != eOk) return;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
  if (!row) return;
  const RowBars bars(*row);
  // Starts at 1, so the mark of the first boundary stays 0.
  for (unsigned j = 1; j < boundaries.length(); ++j) {
    const RType kind = getRType(boundaries, static_cast<OdInt32>(j), &bars.cut, &bars.placements, false);
    marks[j] = kind == kWiderAfter ? 1 : kind == kPlain ? -1 : 0;
  }
}

// Gives each measured cut the id of this dimension. The cuts are opened for write, and ids that do
// not open as a cut are passed over.
void YlShBarRowDimension::notifyObjects() const {
  const OdDbObjectId self = objectId();
  for (const OdDbObjectId& id : barIds) {
    YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject(OdDb::kForWrite));
    if (!cut.isNull()) cut->appendBarDimId(self);
  }
}
