// One layer of a wall: the bars laid in the contours, their ends closed with U bars or closed links,
// equal neighbours joined into rows, the mirrored copies on the other face, the links across the wall,
// and everything registered with the element's cut of the layer's type.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbPolyline.h"
#include "DefinitionFactory.h"
#include "DrawingHelpers.h"
#include "MarkTransforms.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "TZBarWall.h"
#include "TZConcreteLayer.h"
#include "TZDataBar.h"
#include "WallBarBuilders.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kFailed = 5;
// Tells that no row takes the bar. It is no failure: the callers then place a separate reference.
constexpr int32_t kNoRow = 353;
// Diameter in stored units of the closed link that replaces a clipped bar; the layer's own
// diameter is not used for it.
constexpr double kClippedLinkDiameter = 0.008;

// Entered to stored units.
double Stored(UnitsAndInputs& units, double value) {
  units.rozmerProUlozeni(nullptr, &value);
  return value;
}

// The bar ends a contour segment gives: the records found at the start and end of each bar.
struct BarEnds {
  // Both point into the wall's edge chain and own nothing. Null means that no recorded segment was
  // found at that end, and generateLayer then lays no bar.
  const CWallEdgeData* start = nullptr;
  const CWallEdgeData* end = nullptr;
};

OdDbDatabase* Database() { return oddbHostAppServices()->workingDatabase(); }

}  // namespace

// Meant for a layer that failed, after its bars have been erased, so that the definitions made for
// it do not stay behind. The lists are emptied to keep a later call from treating them again.
void TZBarWall::eraseUnusedMadeDefinitions() {
  eraseUnusedDefinitions(madeDefinitionIds, madeMarks, {&barIds, &closureIds});
  madeDefinitionIds.clear();
  madeMarks.clear();
}

// Serves two purposes. Shape -1 lays a straight bar of the layer and joins it to a row where one
// fits; shapes 0 to 2 make the single link across the wall, placed at linkPoint, for which start
// and end give just the length. The counter moves on only when a new definition has been stored.
int32_t TZBarWall::createBar(int32_t& counter, const OdGePoint3d& start, const OdGePoint3d& end,
                             const OdGeMatrix3d& matrix, OdDbObjectIdArray& ids, OdDbObjectIdArray& definitionIds,
                             OdDbObjectId& definitionId, const OdGeVector3d& yAxis, const OdGeVector3d& zAxis,
                             int32_t shape, const char16_t* level) {
  const double f = units.getUnitFactor();
  const double d = Stored(units, layingRecord->diameter);
  // Definitions are kept in stored units, the points in drawing units: 3000 with a factor of 1000
  // gives a length of 3.
  const double len = start.distanceTo(end) / f;
  int32_t mark = counter;
  OdArray<double> covering;
  OdGeMatrix3d stored;
  const LaidDefinition* known = nullptr;
  // Only straight bars are looked up. The pointer into laidDefinitions stays good because the list
  // grows solely in the branch taken when nothing was found.
  if (shape == -1)
    for (const LaidDefinition& laid : laidDefinitions)
      if (std::fabs(laid.length - len) < 1e-9 && std::fabs(laid.diameter - d) < 1e-12) known = &laid;
  if (known) {
    // The factory would join the equal definition it made for an earlier bar of the layer.
    definitionId = known->id;
    mark = known->mark;
    covering = known->covering;
    stored = known->transform;
  } else {
    YlRcBarVertexArray vertices;
    // This shape has a bent leg of ten diameters at its far end: with d = 0.01 the leg is 0.1
    // long.
    if (shape == 2) {
      vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 0.0, false, false, 3.5 * d));
      vertices.append(new YlRcBarVertex(OdGePoint3d(len, 0, 0), OdGeVector3d(-1, 0, 0), 0.0, false, false, 3.5 * d));
      vertices.append(new YlRcBarVertex(OdGePoint3d(len, 10 * d, 0), OdGeVector3d(0, 0, 0), 0.0));
    } else {
      vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 0.0));
      vertices.append(new YlRcBarVertex(OdGePoint3d(len, 0, 0), OdGeVector3d(0, 0, 0), 0.0));
    }
    const char16_t* code = u"A1";
    YlRcBarAnchor startAnchor, endAnchor;
    bool withEnd = true;
    // Shape 0 has anchors turned to opposite sides, shape 1 has both turned to the same side, and
    // shape 2 has one at the start alone, since its far end is already bent.
    if (shape == 0) {
      code = u"D1";
      startAnchor = YlRcBarAnchor(OdGeVector3d(0, 1, 0), 7, 3.0, kPi / 6, 0.06, -1.0);
      endAnchor = YlRcBarAnchor(OdGeVector3d(0, -1, 0), 7, 3.0, kPi / 6, 0.06, -1.0);
    } else if (shape == 1) {
      code = u"A2";
      startAnchor = endAnchor = YlRcBarAnchor(OdGeVector3d(0, 1, 0), 7, 2.5, kPi / 2, 0.06, -1.0);
    } else if (shape == 2) {
      startAnchor = YlRcBarAnchor(OdGeVector3d(0, 1, 0), 7, 2.5, kPi / 6, 0.06, -1.0);
      withEnd = false;
    }
    OdGeVector3d planeStart = -OdGeVector3d::kXAxis;
    // The end plane follows the last segment, which runs along y for the bent shape and along x
    // for the others.
    OdGeVector3d planeEnd = shape == 2 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
    std::u16string steel = layingRecord->steelGrade;
    steel += u',';
    steel += layingRecord->steelGrade2;
    const TZDataBar defaults;
    const TZDataBar* settings = CallGetDataBar();
    if (!settings) settings = &defaults;
    // The factory receives pointers, so it is given locals and the wall record keeps its value.
    int32_t one354 = 1, one355 = 1, factoryValue = wall->factoryValue;
    const double cover = Stored(units, layingRecord->endCover);
    const int32_t made = CreateBarDefinition(
        counter, &mark, &vertices, &planeStart, &planeEnd, &startAnchor, withEnd ? &endAnchor : nullptr, cover,
        cover, d, steel.c_str(), Stored(units, wall->barRounding), Stored(units, wall->lineSegmentRounding),
        Stored(units, settings->RoundingArcSeg), 0, -2, wall->factoryFlag != 0, false, code,
        settings->BarTo20Bend * d, settings->BarUp20Bend * d, 0, &one354, &one355, &factoryValue, nullptr, true,
        false, true);
    if (made != BarRequest::kStored && made != BarRequest::kJoined) return kFailed;
    // The factory's own mark names the definition: with a new one it may differ from the counter asked.
    if (GetBarDefinitionIdByNumber(mark, definitionId) != 0 || definitionId.isNull()) return kFailed;
    // Only a definition stored just now is noted for clean-up. One that was joined existed before
    // and must survive a failed layer.
    if (made == BarRequest::kStored) {
      counter = mark + 1;
      madeDefinitionIds.append(definitionId);
      madeMarks.append(mark);
    }
    OdGeMatrix3d ignored;
    if (!frames) frames.reset(new TZBarInsert);
    frames->getDefinitionFrame(definitionId, covering, ignored);
    GetStoredMarkTransform(mark, stored);
    if (shape == -1) laidDefinitions.append(LaidDefinition{len, d, definitionId, mark, covering, stored});
  }

  const double scale = matrix.scale();

  if (shape != -1) {
    {
      // One link is drawn for all of them: its definition's count is overridden with linkCount(),
      // for example 48.
      PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
      if (definition.openStatus() == eOk) definition.object()->setCountOverwrite(true);
    }
    if (formworkId.isValid()) {
      PvReoDbObjectPointer<YlRcFormwork> element(formworkId, OdDb::kForWrite);
      if (element.openStatus() == eOk) element.object()->SetDefOverCount(definitionId, linkCount());
    }
    if (!wall->linkLayerName[0]) return kFailed;
    TZConcreteLayer layers;
    const OdDbObjectId layer = layers.makeConcreteLayer(wall->linkLayerName, 2, 0, nullptr);
    if (layer.isNull()) return kFailed;
    int32_t wasLocked = 0;
    CallCheckLockLayer(Database(), layer, 1, wasLocked);
    OdSmartPtr<YlRcBarReference> link(new YlRcBarReference(linkPoint, yAxis, zAxis, OdGeVector3d::kXAxis,
                                                           formworkCutId, definitionId, covering, scale),
                                      kOdRxObjAttach);
    link->setLayer(layer, true);
    OdDbObjectId id;
    // The outcome is kept rather than returned at once, so that the second CallCheckLockLayer runs
    // after a failure too.
    int32_t status = 0;
    if (AppendEntityToSpace(link.get(), id, u"*Model_Space", 1) != 0 || id.isNull())
      status = kFailed;
    else {
      linkId = id;
      TellViewsOfNewBar(id);
    }
    CallCheckLockLayer(Database(), layer, 0, wasLocked);
    return status;
  }

  const OdGeVector3d barVector = OdGeVector3d(end - start).transformBy(matrix);
  const OdGePoint3d p = OdGePoint3d(start).transformBy(matrix);
  // The direction comes from the layer's first bar, not from this one, so all bars of the layer
  // share one sense. It is then taken back into the frame of start, because the reference is built
  // there and transformed afterwards.
  OdGeVector3d barDir = startPoint - endPoint;
  if (!barDir.isZeroLength()) barDir.normalize();
  // Every bar of a layer comes in the same frame: its inverse is worked out once.
  if (!inverseValid || std::memcmp(inverseOf.entry, matrix.entry, sizeof matrix.entry) != 0) {
    SafeInverse(inverse, matrix, OdGeTol(1e-10));
    inverseOf = matrix;
    inverseValid = true;
  }
  barDir.transformBy(inverse);
  if (!barDir.isZeroLength()) barDir.normalize();
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  const OdGeVector3d side = barDir.crossProduct(z).transformBy(stored).transformBy(matrix);
  OdDbObjectId rowId;
  const OdGeVector3d axis = barVector.isZeroLength() ? OdGeVector3d() : barVector.normal();
  if (findRowToExtend(ids, definitionIds, definitionId, side, rowId, p, axis) == 0) {
    const auto known = rowEnds.find(rowId);
    const int32_t bars = known != rowEnds.end() ? known->second.bars + 1 : 0;
    // The entry goes because the id may change: a single bar that becomes a row gets a new one.
    // The new end is stored under ids.last(), where extendRow has just put the row.
    if (known != rowEnds.end()) rowEnds.erase(known);
    if (extendRow(ids, rowId, p, barVector, OdGeVector3d(z).transformBy(matrix), bars) != 0) return kFailed;
    if (!axis.isZeroLength() && bars > 0) rowEnds[ids.last()] = RowEnd{p, axis, bars};
  } else {
    OdSmartPtr<YlRcBarReference> reference(
        new YlRcBarReference(start, barDir, z, barDir.crossProduct(z), formworkCutId, definitionId, covering, scale),
        kOdRxObjAttach);
    if (barLayerId.isValid()) reference->setLayer(barLayerId, true);
    // The order matters: the mark's own transform acts in the frame the bar was built in, and the
    // matrix then carries the result into the cut.
    reference->transformBy(stored);
    // The view's frame scales by the view's scale, which a bar's transformBy refuses as a user's SCALE.
    reference->transformByMatrix(matrix, 0.0);
    if (level && level[0]) reference->setLevel(level);
    OdDbObjectId id;
    if (AppendEntityToSpace(reference.get(), id, u"*Model_Space", 1) != 0 || id.isNull()) return kFailed;
    TellViewsOfNewBar(id);
    ids.append(id);
    if (!axis.isZeroLength()) rowEnds[id] = RowEnd{p, axis};
  }
  // Runs after both branches. findRowToExtend took an entry out of each list and extendRow put
  // back only the id, so this keeps the two lists in step.
  definitionIds.append(definitionId);
  return 0;
}

// Searches from the newest entry back for a row that the bar continues: same definition, level
// with its last bar, and one spacing to the side. The entry found is taken out of both lists, and
// the caller must append it again.
int32_t TZBarWall::findRowToExtend(OdDbObjectIdArray& ids, OdDbObjectIdArray& definitionIds, OdDbObjectId definitionId,
                                   const OdGeVector3d& direction, OdDbObjectId& rowId, const OdGePoint3d& point,
                                   const OdGeVector3d& axis) {
  const double f = units.getUnitFactor();
  for (unsigned k = ids.size() < definitionIds.size() ? ids.size() : definitionIds.size(); k-- > 0;) {
    if (definitionIds[k] != definitionId) continue;
    OdGePoint3d origin;
    OdGeVector3d x;
    const auto known = rowEnds.find(ids[k]);
    if (known != rowEnds.end() && !axis.isZeroLength()) {
      origin = known->second.point;
      x = known->second.axis;
    } else {
      // Held rows are open for writing and their lengths are not fitted yet, so they are closed
      // before a reference is read.
      closeRows();
      PvReoDbObjectPointer<YlRcBarReference> reference(ids[k], OdDb::kForRead);
      if (reference.openStatus() != eOk) continue;
      const int32_t last = reference.object()->getNrBar(false) - 1;
      origin = reference.object()->getInsPoint(last < 0 ? 0 : last);
      OdGeVector3d y, z;
      reference.object()->getCoordSystem(x, y, z, last < 0 ? 0 : last);
    }
    if (x.isZeroLength()) continue;
    x.normalize();
    // The new bar must start level with the row's last bar: a row's bars share their place along x.
    const OdGeVector3d offset = point - origin;
    // The offset is split along and across the bar. With a factor of 1000 and a spacing of 150, an
    // offset of 10 along and 150 across is accepted; 40 along exceeds the limit of 30, and 300
    // across is not one spacing.
    const double along = offset.dotProduct(x);
    if (std::fabs(along) > 0.03 * f) continue;
    const OdGeVector3d across = offset - x * along;
    // The layer may be laid either way across its bars: the side gives the line, not the sense.
    if (!across.isParallelTo(direction)) continue;
    if (std::fabs(across.length() - rowSpacing) >= 0.1) continue;
    rowId = ids[k];
    ids.removeAt(k);
    definitionIds.removeAt(k);
    return 0;
  }
  return kNoRow;
}

// Adds a bar to a row, or turns a single bar into a row of two. The parameter bars counts the row
// with the new bar included; 0 means unknown, and the row is then asked. On success the row's id
// stands last in ids.
int32_t TZBarWall::extendRow(OdDbObjectIdArray& ids, OdDbObjectId rowId, const OdGePoint3d& point,
                             const OdGeVector3d& barVector, const OdGeVector3d& normal, int32_t bars) {
  const OdGeVector3d half = barVector / 2;
  OdDbObjectPtr object;
  const auto held = heldRows.find(rowId);
  if (held != heldRows.end())
    object = held->second;
  else if (rowId.openObject(object, OdDb::kForWrite) != eOk)
    return kFailed;
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get()) {
    OdSmartPtr<OdDbPolyline> path = row->getPoly();
    if (path.isNull() || path->numVerts() < 2) return kFailed;
    OdGePoint3d a, b;
    path->getPointAt(0, a);
    path->getPointAt(1, b);
    // The path runs through the middles of the bars, hence the half vector. The path end nearer
    // the new bar moves to it: on a path from 0 to 300, a bar at 450 moves the 300 and one at -150
    // moves the 0.
    const OdGePoint3d to = point + half;
    (a.distanceTo(to) < b.distanceTo(to) ? a : b) = to;
    OdGeVector3d along = b - a;
    if (!along.isZeroLength()) along.normalize();
    row->createPoly(OdArray<OdGePoint3d>({a, b}), OdArray<double>({0.0, 0.0}), along,
                    normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
    // The row holds one bar fewer than it will: as many spaces as it holds bars now.
    const double spaces = bars > 1 ? bars - 1 : row->getNrBar(false);
    row->releaseDist();
    row->appendDist(spaces, rowSpacing);
    // A held row's length is fitted once, when it closes: only the last path and spacing count.
    if (holdRows && bars > 1)
      heldRows[rowId] = object;
    else
      row->setLength(0.0, 0.0);
    ids.append(rowId);
    return 0;
  }
  YlRcBarReference* single = YlRcBarReference::cast(object).get();
  if (!single) return kFailed;
  CKladeniData laying;
  laying.length = rowSpacing;
  laying.flags = 0;
  YlRcBarRowReferencePtr row(new YlRcBarRowReference(*single, laying, 1, OdDbSoftPointerId(formworkCutId), 0),
                             kOdRxObjAttach);
  const OdGePoint3d first = single->getInsPoint(0) + half, second = point + half;
  OdGeVector3d along = second - first;
  if (!along.isZeroLength()) along.normalize();
  row->createPoly(OdArray<OdGePoint3d>({first, second}), OdArray<double>({0.0, 0.0}), along,
                  normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
  row->appendDist(1.0, rowSpacing);
  row->setLength(0.0, 0.0);
  // The cut tells its references of the new one as it closes.
  closeRows();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  OdDbObjectId id;
  const Orva::ErrorStatus status = cut.openStatus() == eOk ? cut.object()->appendBarReference(row.get(), id)
                                                           : static_cast<Orva::ErrorStatus>(cut.openStatus());
  if (status != 0 || id.isNull()) {
    if (!id.isNull()) row->erase(true);
    ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(status));
    return kFailed;
  }
  TellViewsOfNewBar(id);
  // The single bar is erased only once the cut has accepted the row, so a failure above leaves it
  // in the drawing.
  single->erase(true);
  ids.append(id);
  return 0;
}

// Fits the lengths put off by extendRow and lets go of the rows held open for writing. With
// nothing held it does nothing, so it can be called ahead of any read or erase.
void TZBarWall::closeRows() {
  for (auto& held : heldRows)
    if (YlRcBarRowReference* row = YlRcBarRowReference::cast(held.second).get()) row->setLength(0.0, 0.0);
  heldRows.clear();
}

// Closes a bar end with a U bar, or with a closed link when clipped is set. Leg, width and
// diameter come in stored units, base and barEnd in the view's frame. It copies the last bar in
// barIds, so it must run while the bar concerned is still last.
int32_t TZBarWall::createEndClosure(int32_t& counter, OdGePoint3d base, const OdGePoint3d& barEnd, double leg,
                                    double width, double diameter, double offset, const OdGeVector3d& inward,
                                    bool clipped, bool otherClosed) {
  if (barIds.isEmpty()) return kFailed;
  closeRows();
  {
    OdDbObjectPtr probe;
    const OdResult opened = barIds.last().openObject(probe, OdDb::kForRead);
    if (opened != eOk) return opened;
  }
  const double f = units.getUnitFactor();
  const double size = diameter + closureAllowance;
  OdDbObjectId definitionId;
  OdGeMatrix3d m2;
  int32_t before = counter;
  (clipped ? CreateClosedStirrupDefinition : CreateUBarDefinition)(&definitionId, leg, width, size, diameter,
                                                                   wall->steelGrade, wall->steelGrade2,
                                                                   wall->factoryFlag != 0, &m2, &counter);
  if (definitionId.isNull()) return kFailed;
  // The counter moves only for a new definition, whose mark is then the number just before it. An
  // existing definition is not noted for clean-up.
  if (counter != before) {
    madeDefinitionIds.append(definitionId);
    madeMarks.append(counter - 1);
  }
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  // Both calls pass as inward the direction that leads out of the bar through the end being
  // closed, so subtracting it leads back into the bar. A leg of 0.5, a diameter of 0.01 and a
  // factor of 1000 put the point 505 from the base.
  OdGePoint3d p = base - inward * (leg + diameter / 2) * f;
  OdGeVector3d side = inward.crossProduct(-z);
  const OdGePoint3d e = OdGePoint3d(barEnd).transformBy(viewToCut);
  side.transformBy(viewToCut);
  OdDbObjectId rowId;
  // Dropping the straight bar the closed link replaces, or the other closure it makes needless.
  auto dropReplaced = [&](bool beforeLast) {
    if (!clipped) return;
    OdDbObjectIdArray& refs = otherClosed ? closureIds : barIds;
    OdDbObjectIdArray& defs = otherClosed ? closureDefIds : barDefIds;
    // When a row was extended, its id already stands last in closureIds, so the closure to drop is
    // the one before it: of five entries, index 3. Before a new closure is appended, the one to
    // drop is still last.
    const unsigned shift = otherClosed && beforeLast ? 2 : 1;
    if (refs.size() < shift) return;
    const unsigned at = refs.size() - shift;
    OdDbObjectPtr gone;
    if (refs[at].openObject(gone, OdDb::kForWrite) == eOk) gone->erase(true);
    refs.removeAt(at);
    if (at < defs.size()) defs.removeAt(at);
  };
  if (findRowToExtend(closureIds, closureDefIds, definitionId, side, rowId, e) != 0) {
    OdDbObjectPtr object;
    if (barIds.last().openObject(object, OdDb::kForRead) != eOk) return kFailed;
    YlRcBarReference* bar = YlRcBarReference::cast(object).get();
    if (!bar) return kFailed;
    OdSmartPtr<YlRcBarReference> closure(new YlRcBarReference(*bar, 1.0), kOdRxObjAttach);
    // The source bar is closed before dropReplaced, which may open that same bar for writing to
    // erase it.
    object.release();
    dropReplaced(false);
    closure->setBarDefinitionId(definitionId, false);
    closure->transformBy(m2);
    closure->setCovering(YlRcCoverArray({0.0, wall->cover1, offset, wall->cover2, 0.0}));
    closure->setCoordSystem(inward, -z, side, true);
    closure->setInsPoint(p);
    closure->transformByMatrix(viewToCut, 0.0);
    OdDbObjectId id;
    if (AppendEntityToSpace(closure.get(), id, u"*Model_Space", 1) != 0 || id.isNull()) return kFailed;
    TellViewsOfNewBar(id);
    closureIds.append(id);
  } else {
    p.transformBy(viewToCut);
    // The diagonal of the closure in drawing units; extendRow halves it to bring the row's path
    // through the closure's middle.
    OdGeVector3d diagonal(leg * f, width * f, 0.0);
    diagonal.transformBy(m2);
    if (extendRow(closureIds, rowId, p, diagonal, OdGeVector3d()) != 0) return kFailed;
    dropReplaced(true);
  }
  closureDefIds.append(definitionId);
  return 0;
}

// Lays one layer and returns 1, or 0 when it cannot. The frames, axis distances and net area must
// be set before. It places bars and end closures, mirrors the bars to the other face, adds the
// link for type 0 and finally registers everything with the cut.
int32_t TZBarWall::generateLayer(int32_t type, const OdDbObjectIdArray& contours, CSingleBarData*& list, int32_t mode,
                                 double diameter, double spacing, double edgeDistance, double barsPerMetre,
                                 const char16_t* layerName) {
  if (!wall || !layingRecord) return 0;
  const double f = units.getUnitFactor();
  const double equalPoint = 1e-6 * f;
  int32_t last = 0;
  const Orva::ErrorStatus listed = YlRcBarItems().getLastItem(last);
  // Results 145 and 21 start the marks at 1; otherwise they go on from the last one found.
  layingRecord->markNumber = listed == 145 || listed == 21 ? 1 : last + 1;
  layingRecord->layingMode = 2 * mode;
  layingRecord->diameter = diameter;
  layingRecord->angle = type == 2 ? kPi / 2 : 0.0;
  layingRecord->spacing = spacing;
  layingRecord->edgeDistance = edgeDistance;
  layingRecord->barsPerMetre = barsPerMetre;
  size_t n = 0;
  // A name that is too long is cut so that the terminator still fits. A null name counts as empty,
  // and the bars are then not put on a layer of their own.
  for (; layerName && layerName[n] && n + 1 < std::size(layingRecord->layerName); ++n)
    layingRecord->layerName[n] = layerName[n];
  layingRecord->layerName[n] = u'\0';

  barLayerId = OdDbObjectId();
  int32_t layerLocked = 0;
  if (layingRecord->layerName[0]) {
    TZConcreteLayer layers;
    barLayerId = layers.makeConcreteLayer(layingRecord->layerName, 2, 0, nullptr);
    if (barLayerId.isNull()) return 0;
    CallCheckLockLayer(Database(), barLayerId, 1, layerLocked);
  }
  // Makes the second CallCheckLockLayer call on whichever return is taken below.
  struct Relock {
    OdDbObjectId layer;
    int32_t& locked;
    ~Relock() {
      if (layer.isValid()) CallCheckLockLayer(oddbHostAppServices()->workingDatabase(), layer, 0, locked);
    }
  } relock{barLayerId, layerLocked};

  OdGePoint3dArray points;
  {
    // The laying reads the copy and writes into layingRecord, so input and output do not share
    // memory.
    CKladeniBmData copy = *layingRecord;
    if (!computeLaying(contours, &copy, layingRecord, points, 0)) return 0;
  }
  if (points.size() < 2) return 0;
  endPoint = OdGePoint3d(points[0]).transformBy(viewToCut);
  startPoint = OdGePoint3d(points[1]).transformBy(viewToCut);
  rowSpacing = spacing;
  {
    // Takes the spacing actually laid: the distance from the first bar's line to the first bar off
    // that line. Bars split by an opening lie on the same line and are skipped, so distances of 0,
    // 0 and 148 give 148. Without such a bar the entered spacing stays.
    const OdGeLine3d first(points[0], points[1]);
    for (unsigned k = 3; k < points.size(); k += 2) {
      const double distance = first.distanceTo(points[k - 1]);
      if (distance > equalPoint) {
        rowSpacing = distance;
        break;
      }
    }
  }
  if (!findFormworkCut(type, formworkCutId)) return 0;

  delete list;
  list = nullptr;
  std::vector<CSingleBarData*> bars;
  std::vector<BarEnds> ends;
  // The points come in pairs, one pair per bar, and a point left over at the end is ignored.
  for (unsigned i = 0; i + 1 < points.size(); i += 2) {
    CSingleBarData* bar = new CSingleBarData(static_cast<int32_t>(i / 2));
    bar->setEnds(points[i], points[i + 1]);
    if (bars.empty())
      list = bar;
    else {
      bars.back()->next = bar;
      bar->previous = bars.back();
    }
    bars.push_back(bar);
    ends.emplace_back();
  }
  OdArray<int32_t> firstSegments;
  {
    // measureContours is needed here for the segment numbers alone. The area it adds is thrown
    // away, so linkCount still sees the value from generate.
    const double area = netArea;
    measureContours(contours, firstSegments);
    netArea = area;
  }
  for (unsigned c = 0; c < contours.size(); ++c) {
    if (firstSegments[c] < 0) continue;
    OdDbObjectPtr object;
    if (contours[c].openObject(object, OdDb::kForRead) != eOk) continue;
    const OdDbPolyline* polyline = OdDbPolyline::cast(object).get();
    if (!polyline) continue;
    const unsigned segments = polyline->numVerts() - (polyline->isClosed() ? 0 : 1);
    const OdGePlane plane(OdGePoint3d(0, 0, polyline->elevation()), polyline->normal());
    for (unsigned k = 0; k < segments; ++k) {
      // The key is the contour's first number plus the segment's index, as in measureContours: 4 +
      // 1 = 5. If two segments both contain a bar end, the one visited later decides.
      const CWallEdgeData* record = CWallEdgeData::findByKey(edges, firstSegments[c] + static_cast<int32_t>(k));
      const PolylineSegmentTest segment(polyline, k, equalPoint);
      for (size_t b = 0; b < bars.size(); ++b) {
        if (segment.contains(bars[b]->start.orthoProject(plane))) ends[b].start = record;
        if (segment.contains(bars[b]->end.orthoProject(plane))) ends[b].end = record;
      }
    }
  }

  const double storedDiameter = Stored(units, diameter);
  int32_t counter = layingRecord->markNumber;
  barIds.clear();
  barDefIds.clear();
  closureIds.clear();
  closureDefIds.clear();
  laidDefinitions.clear();
  rowEnds.clear();
  const bool place = (type == 2 ? wall->placeLayer2 : wall->placeLayer0) != 0;
  const double c1 = wall->cover1, c2 = wall->cover2;
  const double axis = type == 2 ? axisDistance2 : axisDistance0;
  auto legOf = [type](const CWallEdgeData* e) { return type == 2 ? e->legLength2 : e->legLength0; };
  auto setBackOf = [type](const CWallEdgeData* e) { return type == 2 ? e->setBackDistance2 : e->setBackDistance0; };
  auto setBackLegOf = [type](const CWallEdgeData* e) {
    return type == 2 ? e->setBackLegLength2 : e->setBackLegLength0;
  };
  // Covers the early return inside the loop as well: rows held open are fitted and closed, and
  // holding is switched off.
  struct HeldRows {
    TZBarWall& wall;
    ~HeldRows() {
      wall.closeRows();
      wall.holdRows = false;
    }
  } heldRowsGuard{*this};
  holdRows = true;
  for (size_t b = 0; b < bars.size(); ++b) {
    const CWallEdgeData* s = ends[b].start;
    const CWallEdgeData* e = ends[b].end;
    if (!s || !e) continue;
    const OdGePoint3d a = bars[b]->start, z = bars[b]->end;
    OdGeVector3d dir = z - a;
    const double L = dir.length();
    if (L <= equalPoint) continue;
    dir /= L;
    auto extension = [](const CWallEdgeData* r) { return r->extensionSelector ? r->extensionA : r->extensionB; };
    // End kind 1 runs past the contour by its extension; other kinds stop short by the cover. On a
    // contour from 0 to 3000 with cover 30, a start of kind 1 with extension 400 and an end of
    // kind 2 give a bar from -400 to 2970.
    OdGePoint3d start = s->endKind == 1 ? a - dir * extension(s) : a + dir * c1;
    OdGePoint3d end = e->endKind == 1 ? z + dir * extension(e) : z - dir * c1;
    start.z = end.z = -axis;
    OdDbObjectId definitionId;
    // One failed bar cancels the layer. The held rows are closed before they are erased, and the
    // definitions come last, when no bar uses them any more.
    if (createBar(counter, start, end, viewToCut, barIds, barDefIds, definitionId, OdGeVector3d(), OdGeVector3d(), -1,
                  nullptr) != 0) {
      closeRows();
      EraseObjects(barIds, true);
      EraseObjects(closureIds, true);
      barIds.clear();
      closureIds.clear();
      eraseUnusedMadeDefinitions();
      return 0;
    }
    if (barIds.isEmpty()) continue;
    const double length = start.distanceTo(end);
    // Of the three flags, tooShort means that the leg is longer than the whole bar, clipped that
    // one closed link takes the place of bar and closures, and startClosed that the start already
    // has its own U bar.
    bool tooShort = false, clipped = false, startClosed = false;
    const double thickness = layingRecord->wallThickness;
    auto closureDiameter = [&] { return clipped ? kClippedLinkDiameter : storedDiameter; };
    if (s->endKind >= 2) {
      OdGePoint3d base = a;
      double offset = 0.0, leg = 0.0;
      if (s->endKind == 2) {
        base += dir * c1;
        offset = c1;
        leg = legOf(s);
        // A leg that does not fit may still run into an extension at the other end; otherwise the
        // end is clipped. With L = 400, covers 30 and 20, a leg of 500 and an end of kind 2, the
        // link gets a leg of 400 - 30 - 20 = 350.
        if (leg > L - c1) {
          if (e->endKind == 1)
            tooShort = leg > length;
          else {
            clipped = true;
            leg = e->endKind == 3 ? L - c1 + setBackOf(e) : L - c1 - c2;
          }
        }
      } else {
        // The closure starts outside the contour by the set-back, and its leg grows by the same
        // amount: 300 with a set-back of 100 gives 400.
        base -= dir * setBackOf(s);
        leg = setBackLegOf(s);
        if (leg > L - c1) {
          if (e->endKind == 1)
            tooShort = leg > length;
          else {
            clipped = true;
            leg = L - c1;
          }
        }
        leg += setBackOf(s);
        // The other end is checked here too, because a clipped link closes both ends and the block
        // for the end is then skipped. With L = 300 and set-backs of 100 and 80, the leg becomes
        // 480.
        if (e->endKind == 2 && legOf(e) > L - c1) {
          clipped = true;
          leg = L - c1 + setBackOf(s);
        } else if (e->endKind >= 3 && setBackLegOf(e) > L - c1) {
          clipped = true;
          leg = L + setBackOf(s) + setBackOf(e);
        }
      }
      base.z -= axis;
      // The closure spans from the bar axes on one face to those on the other: a thickness of 200
      // and an axis distance of 35 leave 130, which is then converted.
      const double width = Stored(units, thickness - 2 * axis);
      if (place)
        createEndClosure(counter, base, start, Stored(units, leg), width, closureDiameter(), offset, -dir, clipped,
                         false);
      startClosed = !clipped;
      // The bar goes only now, because createEndClosure copies its properties from the last entry
      // of barIds.
      if (tooShort && !barIds.isEmpty()) {
        closeRows();
        OdDbObjectPtr gone;
        if (barIds.last().openObject(gone, OdDb::kForWrite) == eOk) gone->erase(true);
        barIds.removeLast();
        if (!barDefIds.isEmpty()) barDefIds.removeLast();
      }
    }
    if (e->endKind >= 2 && !clipped) {
      const OdGeVector3d dir2 = -dir;
      OdGePoint3d base = z;
      double offset = 0.0, leg = 0.0;
      if (e->endKind == 2) {
        base += dir2 * c1;
        offset = c1;
        leg = legOf(e);
        if (leg > L - c1 && leg > length) {
          clipped = true;
          leg = L - c1 - c2;
        }
      } else {
        base -= dir2 * setBackOf(e);
        leg = setBackLegOf(e);
        if (leg > L - c1) {
          clipped = true;
          leg = L - c1;
        }
        leg += setBackOf(e);
      }
      base.z -= axis;
      const double width = Stored(units, thickness - 2 * axis);
      if (place)
        createEndClosure(counter, base, end, Stored(units, leg), width, closureDiameter(), offset, -dir2, clipped,
                         startClosed);
    }
  }

  closeRows();
  holdRows = false;
  // The loop appends the mirrored copies to barIds, so it runs over a snapshot; otherwise the
  // copies would be mirrored again. The closures are left out because they already span both
  // faces.
  const OdDbObjectIdArray placed = barIds;
  for (unsigned j = 0; j < placed.size(); ++j) {
    OdDbObjectPtr object;
    if (placed[j].openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbEntity* entity = OdDbEntity::cast(object).get();
    if (!entity) continue;
    if (j == 0)
      if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
        linkPoint = reference->getInsPoint(0);
    OdDbEntityPtr clone = OdDbEntity::cast(entity->clone());
    object.release();
    if (clone.isNull()) continue;
    // These are the layers that change between inner and outer place on the other face, so they
    // use the second mirror plane.
    const bool swapped = (type == 2 && wallType == 3) || (type == 0 && wallType == 2);
    clone->transformBy(swapped ? mirrorMatrixSwapped : mirrorMatrix);
    OdDbObjectId id;
    if (AppendEntityToSpace(clone.get(), id, u"*Model_Space", 1) != 0 || id.isNull()) continue;
    TellViewsOfNewBar(id);
    if (j == 0) {
      mirrorPoint = OdGePoint3d(linkPoint).transformBy(mirrorMatrix);
      OdGeVector3d towards = mirrorPoint - linkPoint;
      if (!towards.isZeroLength())
        linkPoint += towards.normal() * ((wallType == 0 ? wall->diameter0 : wall->diameter2) / 2);
    }
    barIds.append(id);
  }

  // Cleared for each layer, so the link of an earlier one is not registered again.
  linkId = OdDbObjectId();
  if (type == 0 && wall->makeLinks) {
    layingRecord->diameter = wall->linkDiameter;
    OdGeVector3d yAxis = OdGeVector3d::kYAxis, zAxis = OdGeVector3d::kZAxis;
    const double dl = wall->linkDiameter;
    // The link rises by its own diameter and that of the outer bar while it crosses the wall. With
    // thickness 200, covers 30 and 20, link 8 and bar 10, run is 166 and rise 18, so shape 0 is
    // turned by about 6.2 degrees.
    double rise = dl;
    const double run = layingRecord->wallThickness - c1 - c2 + 2 * dl;
    linkPoint.z -= dl / 2;
    if (wallType == 0 || wallType == 3) {
      rise += wall->diameter0;
      linkPoint.y -= wall->diameter0 / 2;
      linkPoint.z -= wall->diameter0 / 2;
    } else {
      rise += wall->diameter2;
      linkPoint.y -= wall->diameter2 / 2 + wall->diameter0;
      linkPoint.z -= wall->diameter2 / 2;
    }
    if (wall->linkShape == 0) {
      const double turn = std::atan(rise / run);
      yAxis.rotateBy(turn, OdGeVector3d::kXAxis);
      zAxis.rotateBy(turn, OdGeVector3d::kXAxis);
    }
    OdDbObjectId definitionId;
    OdDbObjectIdArray none, noneDefs;
    const OdGePoint3d far = wall->linkShape == 0 ? OdGePoint3d(run, rise, 0) : OdGePoint3d(run, 0, 0);
    if (createBar(counter, OdGePoint3d::kOrigin, far, viewToCut, none, noneDefs, definitionId, yAxis, zAxis,
                  wall->linkShape, nullptr) != 0) {
      eraseUnusedMadeDefinitions();
      return 0;
    }
  }

  // A layer that is not wanted is laid all the same and erased only here, since the link takes its
  // position from the first bar.
  if (!place) {
    EraseObjects(barIds, true);
    barIds.clear();
  }

  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  auto registerAll = [&](YlRcFormworkCut* target) {
    target->appendBarReference(barIds);
    target->appendBarReference(closureIds);
    if (linkId.isValid()) target->appendBarReference(linkId);
  };
  if (cut.openStatus() == eOk) {
    registerAll(cut.object());
  } else if (cut.openStatus() == 95) {
    OdDbObjectPtr object;
    // With this status the cut is opened for reading first, which gives access to its layer. It is
    // upgraded to writing between the two CallCheckLockLayer calls, and the second one must follow
    // the registration.
    if (formworkCutId.openObject(object, OdDb::kForRead) == eOk) {
      const OdDbObjectId cutLayer = OdDbEntity::cast(object)->layerId();
      int32_t locked = 0;
      CallCheckLockLayer(Database(), cutLayer, 1, locked);
      object->upgradeOpen();
      if (YlRcFormworkCut* target = YlRcFormworkCut::cast(object).get()) registerAll(target);
      CallCheckLockLayer(Database(), cutLayer, 0, locked);
    }
  }
  // The layer is complete, so its definitions are no longer up for clean-up if the next layer
  // fails.
  madeDefinitionIds.clear();
  madeMarks.clear();
  return 1;
}
