// Breaking a mark in two at a picked point: each piece is filed as a definition of its own, or stands
// for an equal definition already filed; the broken definition itself is only read.
#include <cfloat>

#include "DefinitionInternal.h"
#include "DefinitionPieces.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

using namespace bardef;

namespace {

// A vertex made by the cut: entered and rounded point, with a cover when its direction has a length.
YlRcBarVertex* cutVertex(const OdGePoint3d& point, const OdGePoint3d& solved, const OdGeVector3d& coverDirection,
                         double cover, bool arcStart = false) {
  const bool covered = !coverDirection.isZeroLength();
  auto* v = new YlRcBarVertex(point, covered ? coverDirection.normal() : OdGeVector3d(), covered ? cover : 0.0,
                              arcStart);
  v->axisPoint = solved;
  return v;
}

// The cover at a point of the rounded arc: where the plane normal to its tangent meets the face arc.
void arcCover(const OdGeCircArc3d* face, const OdGePoint3d& point, const OdGeVector3d& tangent,
              OdGeVector3d& direction, double& distance) {
  direction = OdGeVector3d();
  distance = 0.0;
  if (!face || tangent.isZeroLength()) return;
  int count = 0;
  OdGePoint3d x, other;
  if (!face->intersectWith(OdGePlane(point, tangent.normal()), count, x, other) || count == 0) return;
  direction = x - point;
  distance = direction.length();
}

// Files a piece; on 31 the id names the equal definition, and `reversed` tells whether that one starts
// (first piece) or ends (second piece) where this piece was cut.
Orva::ErrorStatus filePiece(YlRcBarDefinitionPtr piece, bool cutAtEnd, OdDbObjectId& id, int32_t& kind,
                            bool& reversed) {
  reversed = false;
  kind = 1;
  OdChar name[50] = {0};
  OdGeMatrix3d matrix;
  OdGeVector3d shift;
  const Orva::ErrorStatus status = piece->appendToDatabase(name, &id, &matrix, &shift, true);
  if (status == 31) {
    kind = 2;
    const YlRcBarVertexArray& own = *piece->vertices;
    const OdGePoint3d cutEnd = (cutAtEnd ? own.getAt(own.length() - 1) : own.getAt(0))->axisPoint;
    YlRcBarDefinitionPtr equal = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
    if (!equal.isNull() && equal->vertices && equal->vertices->length() > 0) {
      const YlRcBarVertexArray& theirs = *equal->vertices;
      const OdGePoint3d end = (cutAtEnd ? theirs.getAt(0) : theirs.getAt(theirs.length() - 1))->axisPoint;
      // The matrix goes between the placements: in the two definitions' own frames it is the one that
      // lays this piece onto the equal one.
      const OdGeMatrix3d onto = equal->baseMatrix.inverse() * matrix * piece->baseMatrix;
      reversed = OdGePoint3d(cutEnd).transformBy(onto).isEqualTo(end, OdGeTol(1e-5));
    }
    return status;
  }
  id = piece->objectId();
  return status;
}

}  // namespace

Orva::ErrorStatus YlRcBarDefinition::breakAtPoint(const OdGePoint3d& cutPoint, const OdGeVector3d& cutDirection,
                                                  OdDbObjectId& firstId, int32_t& firstKind, bool& firstReversed,
                                                  OdDbObjectId& secondId, int32_t& secondKind,
                                                  bool& secondReversed) const {
  if (!vertices) return 20;
  const YlRcBarVertexArray& v = *vertices;
  // The segment nearest to the cut line; of equally near ones the first.
  BarSegment cut;
  bool found = false;
  double bestDistance = DBL_MAX;
  OdGePoint3d b1, b2;
  for (const BarSegment& seg : barSegments(v)) {
    OdGePoint3d rounded, entered;
    const double d = nearestToLine(*segmentCurve(v, seg, true), cutPoint, cutDirection, rounded);
    if (d < bestDistance) {
      nearestToLine(*segmentCurve(v, seg, false), cutPoint, cutDirection, entered);
      bestDistance = d, cut = seg, found = true, b1 = entered, b2 = rounded;
    }
  }
  if (!found) return 5;

  YlRcBarVertexArray first, second;
  for (int i = 0; i <= cut.s; ++i) first.append(new YlRcBarVertex(*v.getAt(i)));
  const YlRcBarVertex& s = *v.getAt(cut.s);
  const YlRcBarVertex& e = *v.getAt(cut.e);
  std::unique_ptr<OdGeCurve3d> enteredCurve = segmentCurve(v, cut, false);
  std::unique_ptr<OdGeCurve3d> roundedCurve = segmentCurve(v, cut, true);
  const auto* enteredArc = dynamic_cast<const OdGeCircArc3d*>(enteredCurve.get());
  const auto* roundedArc = dynamic_cast<const OdGeCircArc3d*>(roundedCurve.get());
  if (cut.arc && enteredArc && roundedArc) {
    std::unique_ptr<OdGeCircArc3d> face;
    try {
      face.reset(new OdGeCircArc3d(facePoint(s), facePoint(*v.getAt(cut.m)), facePoint(e)));
    } catch (const OdError&) {
    }
    const double ts = enteredArc->startAng(), tb = enteredArc->paramOf(b1), te = enteredArc->endAng();
    const OdGePoint3d m1 = enteredArc->evalPoint((ts + tb) / 2.0), m2 = enteredArc->evalPoint((tb + te) / 2.0);
    const double us = roundedArc->startAng(), ub = roundedArc->paramOf(b2), ue = roundedArc->endAng();
    OdGeVector3dArray d;
    const OdGePoint3d r1 = roundedArc->evalPoint((us + ub) / 2.0, 1, d);
    const OdGeVector3d t1 = d.isEmpty() ? OdGeVector3d() : d[0];
    roundedArc->evalPoint(ub, 1, d);
    const OdGeVector3d tb2 = d.isEmpty() ? OdGeVector3d() : d[0];
    const OdGePoint3d r2 = roundedArc->evalPoint((ub + ue) / 2.0, 1, d);
    const OdGeVector3d t2 = d.isEmpty() ? OdGeVector3d() : d[0];
    OdGeVector3d c1, cb, c2;
    double l1 = 0, lb = 0, l2 = 0;
    arcCover(face.get(), r1, t1, c1, l1);
    arcCover(face.get(), b2, tb2, cb, lb);
    arcCover(face.get(), r2, t2, c2, l2);
    first.append(cutVertex(m1, r1, c1, l1));
    first.append(cutVertex(b1, b2, cb, lb));
    second.append(cutVertex(b1, b2, cb, lb, true));
    second.append(cutVertex(m2, r2, c2, l2));
  } else {
    OdGeVector3d direction = b2 - s.axisPoint, cover;
    double distance = 0.0;
    if (!direction.isZeroLength()) {
      direction.normalize();
      OdGePoint3d x;
      if (OdGeLine3d(facePoint(s), direction).intersectWith(OdGePlane(b2, direction), x)) {
        cover = x - b2;
        distance = cover.length();
      }
    }
    first.append(cutVertex(b1, b2, cover, distance));
    second.append(cutVertex(b1, b2, cover, distance));
  }
  for (int i = cut.e; i < v.length(); ++i) second.append(new YlRcBarVertex(*v.getAt(i)));

  const int n = v.length();
  const OdGePoint3d firstSpace = n > 2 ? v.getAt(2)->point : spacePoint;
  const OdGePoint3d secondSpace = n > 2 ? v.getAt(n - 3)->point : spacePoint;

  // Temporary marks above the last one in use, so the pieces never take an existing mark.
  int32_t last = 1000;
  YlRcBarItems(database() ? database() : workingDatabase()).getLastItem(last);
  YlRcBarDefinitionPtr pieceA(new YlRcBarDefinition(*this), kOdRxObjAttach);
  YlRcBarDefinitionPtr pieceB(new YlRcBarDefinition(*this), kOdRxObjAttach);
  pieceA->setNrItemSimple(markNumberText(last + 2).c_str());
  pieceB->setNrItemSimple(markNumberText(last + 1).c_str());
  pieceA->setBarVertex(first);
  pieceB->setBarVertex(second);

  int32_t vertexOut = 0, segmentOut = 0;
  const bool firstFailed = pieceA->checkSegments(false, vertexOut, segmentOut) != 0;
  const bool secondFailed = pieceB->checkSegments(false, vertexOut, segmentOut) != 0;
  if (firstFailed || secondFailed) {
    // The cut moves to the start vertex of its segment (first piece failed) or to its end vertex.
    first.removeLastSegment();
    second.removeFirstSegment();
    if (firstFailed && first.length() > 0) {
      auto* joint = new YlRcBarVertex(*first.getAt(first.length() - 1));
      second.insertAt(0, joint);
      if (cut.arc) {
        joint->arcStart = true;
        second.insertAt(1, new YlRcBarVertex(*v.getAt(cut.m)));
      }
    } else if (!firstFailed && first.length() > 0 && second.length() > 0) {
      if (cut.arc) {
        first.getAt(first.length() - 1)->arcStart = true;
        first.append(new YlRcBarVertex(*v.getAt(cut.m)));
      }
      auto* joint = new YlRcBarVertex(*second.getAt(0));
      joint->arcStart = false;
      first.append(joint);
    }
    pieceA->setBarVertex(first);
    pieceB->setBarVertex(second);
  }
  if (first.length() < 2 || second.length() < 2) return 5;

  for (YlRcBarDefinition* piece : {pieceA.get(), pieceB.get()}) {
    const int32_t pair = piece->getPairKind();
    if (pair == 2 || pair == 3) {
      piece->setName(u"TT5");
      piece->setTypeShape(28);
    }
    piece->emptyIdSummary();
    piece->closeStatus = -1;
  }
  OdGePoint3d at;
  OdGeVector3d tangent;
  if (pieceA->getSegTangentAt(at, tangent, pieceA->getSegNr() - 1, 1.0, false) == 0)
    pieceA->coverVectorEnd = tangent;
  else
    pieceA->coverEnd = 0.0;
  pieceA->anchors[1] = YlRcBarAnchor();
  if (first.length() == 2) pieceA->spacePoint = firstSpace;
  if (pieceB->getSegTangentAt(at, tangent, 0, 0.0, false) == 0)
    pieceB->coverVectorStart = -tangent;
  else
    pieceB->coverStart = 0.0;
  pieceB->anchors[0] = YlRcBarAnchor();
  if (second.length() == 2) pieceB->spacePoint = secondSpace;

  secondReversed = false;
  secondKind = 1;
  const Orva::ErrorStatus firstStatus = filePiece(pieceA, true, firstId, firstKind, firstReversed);
  pieceA.release();
  if (firstStatus != 31 && firstId.isNull()) return firstStatus != 0 ? firstStatus : 5;
  const Orva::ErrorStatus secondStatus = filePiece(pieceB, false, secondId, secondKind, secondReversed);
  pieceB.release();
  if (secondStatus != 31 && secondId.isNull()) {
    // Without its second half the first piece would be a mark nothing places.
    if (firstKind == 1) {
      OdDbObjectPtr stored;
      if (firstId.openObject(stored, OdDb::kForWrite) == eOk && !stored.isNull()) stored->erase(true);
    }
    firstId = OdDbObjectId();
    return secondStatus != 0 ? secondStatus : 5;
  }
  return 0;
}
