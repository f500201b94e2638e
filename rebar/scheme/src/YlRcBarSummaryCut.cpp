/*
 * Keeps a bar scheme in step with one bar cut, found through barCutId. An invalidated scheme is
 * rebuilt by upgradeInvalidParts, which first takes the placement from the cut (placeByCut) and
 * then calls createScheme; that order matters because the vertices are laid out in the placement.
 * For an upright cut the rebuild also slides the scheme to where the cut's trace meets the
 * dimension line. Erase, transform and deep clone pass from the scheme on to the cut, with guards
 * against acting twice, and DWG and DXF filing store this level's own five fields.
 */
#include "YlRcBarSummaryCut.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "BarGeometry.h"
#include "ClassByName.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "DescTextHelpers.h"
#include "DrawingHelpers.h"
#include "FilerBounds.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLineSeg2d.h"
#include "OdError.h"
#include "OvEd.h"
#include "RxDictionary.h"
#include "ReadsBackward.h"
#include "SegmentTexts.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlShBarRowDimension.h"
#include "YlTzException.h"
#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummaryCut, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 1, u"YLRCBARSUMMARYCUT",
                        u"YlRcBarSummaryCut | Description: MOBREL+ RC")

namespace {
// Pi/2 in radians, so 90 degrees: the tilt that lays an upright cut into the drawing plane.
constexpr double kHalfTurn = 1.5707963267948966;

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

OdGePoint2d plan(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

// The text size factor of the drawing: what the text heights of the settings are multiplied by.
double TextSizeFactor() {
  // Scaling 1.0 in place gives back the factor itself; getCutParam divides by it to undo what the
  // constructor did to the text height.
  UnitsAndInputs units;
  double one = 1.0;
  units.rozmerTextuProNacteniAcad(&one, nullptr);
  return one;
}
}  // namespace

// World placement of one bar of a cut. A plain cut has a single matrix. For a row, the bar's own
// matrix is applied first and the cut matrix after it. With placements {null, A, B}, bar 2 gives
// B, while bar 0, bar 7 or bar -1 falls back to A, the first that is not null; with none at all
// the row's own matrix is used.
OdGeMatrix3d CutBarPlacement(const YlRcBarCut* cut, OdInt32 bar) {
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get();
  if (!row) return cut->getTransMatrix();
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  const OdGeMatrix3d* m = nullptr;
  // The sign is tested before the cast, since a negative index turned unsigned would be a huge
  // number.
  if (bar >= 0 && static_cast<unsigned>(bar) < placements.size()) m = placements[static_cast<unsigned>(bar)];
  for (unsigned i = 0; !m && i < placements.size(); ++i) m = placements[i];
  return m ? row->getCutMatrix() * *m : row->getTransMatrix();
}

// Turns a placement whose normal is horizontal down into the drawing plane. On success p is a
// point of the cut's trace in the plane at Z = 0 and r the trace's unit direction. On false m is
// unchanged, but r may already have been overwritten.
bool LayUprightDown(OdGeMatrix3d& m, OdGePoint3d& p, OdGeVector3d& r) {
  OdGeVector3d z = OdGeVector3d::kZAxis;
  z.transformBy(m);
  if (!z.isPerpendicularTo(OdGeVector3d::kZAxis)) return false;
  r = OdGeVector3d::kZAxis.crossProduct(z);
  if (r.isZeroLength()) return false;
  r.normalize();
  p = flat(m * OdGePoint3d::kOrigin);
  const double a = OdGeVector3d::kXAxis.angleTo(r, OdGeVector3d::kZAxis);
  // With r = Z x normal, a turn of -90 degrees about r brings the normal to +Z and +90 brings it
  // to -Z. For a normal of (0,-1,0), r is (1,0,0) and the -90 turn gives (0,0,1). The other sign
  // shows the bar from its opposite side when the trace direction would read backward.
  const double turn = ReadsBackward(a) ? kHalfTurn : -kHalfTurn;
  m = OdGeMatrix3d::rotation(turn, r, p) * m;
  return true;
}

YlRcBarSummaryCut::YlRcBarSummaryCut() { schemeType = 3; }

// A null param means the default look. The placing holds only until the first rebuild finds a
// usable placement in the cut.
YlRcBarSummaryCut::YlRcBarSummaryCut(const SchemeCutParam* param, const OdDbObjectId& definition,
                                     const OdGeMatrix3d& placing) {
  const SchemeCutParam defaults(true);
  const SchemeCutParam& look = param ? *param : defaults;
  mask[0] = maskEx[0] = radiusMask[0] = u'\0';
  UnitsAndInputs units;
  double height = look.textHeight;
  units.rozmerTextuProNacteniAcad(&height, nullptr);
  textHeight = height;
  // The gap is stored as a length, not a ratio: height 25 and factor 0.2 give 5. getCutParam
  // divides the two again to recover 0.2.
  textGap = height * look.gapFactor;
  textWidthFactor = look.widthFactor;
  textColour = static_cast<OdInt16>(look.colorIndex);
  drawDiameter = look.drawDiameter != 0;
  textsShown = look.describeSegments != 0;
  // No bubble, no opening, no arc marks, bends never measured apart.
  schemeType = 3;
  extended = true;
  describeArcs = describeOblique = open = bubbleMain = bubbleEx = false;
  arcDescriptionType = 0;
  minDiameter = 1000.0;
  openStartAngle = openEndAngle = 0.0;
  drawAllSegments = true;
  // Every bit set, so the first upgradeInvalidParts does a full build.
  invalidFlags = ~0u;
  definitionId = definition;
  def2Scheme = placing;
  readingDirection = ucsReadingDirection();
}

YlRcBarSummaryCut::~YlRcBarSummaryCut() = default;

// The index picks the bar's placement in placeByCut and its item in cutIndex2DefIndex. Setting it
// leaves invalidFlags alone, so by itself it does not trigger a rebuild.
void YlRcBarSummaryCut::setRowCt(OdInt32 index) {
  assertWriteEnabled();
  rowIndex = index;
}

OdInt32 YlRcBarSummaryCut::getRowCt() const {
  assertReadEnabled();
  return rowIndex;
}

// Stored flat, because the crossing with the trace is computed in plan. Two equal points stand for
// no dimension line, and shift2Intersection then leaves the scheme where it is.
void YlRcBarSummaryCut::setDimPoints(const OdGePoint3d& start, const OdGePoint3d& end) {
  assertWriteEnabled();
  dimensionStart = flat(start);
  dimensionEnd = flat(end);
}

void YlRcBarSummaryCut::getDimPoints(OdGePoint3d& start, OdGePoint3d& end) const {
  assertReadEnabled();
  start = dimensionStart;
  end = dimensionEnd;
}

// A repeated id is not added again, and the result is true either way.
bool YlRcBarSummaryCut::appendRfrId(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (!references.contains(id)) references.append(id);
  return true;
}

// Answers through the cut, not from the list that appendRfrId fills. A cut that does not open, or
// an object that is no bar cut, gives a null id.
OdDbObjectId YlRcBarSummaryCut::getRfrId() const {
  assertReadEnabled();
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  return cut ? cut->getRefId() : OdDbObjectId();
}

void YlRcBarSummaryCut::setDescId(const OdDbObjectId& id) {
  assertWriteEnabled();
  descriptionId = id;
}

OdDbObjectId YlRcBarSummaryCut::getDescId() const {
  assertReadEnabled();
  return descriptionId;
}

void YlRcBarSummaryCut::getCutParam(SchemeCutParam* param) const {
  assertReadEnabled();
  if (!param) return;
  param->colorIndex = textColour;
  param->colorRgb = static_cast<int32_t>(ovedGetRGB(textColour));
  param->drawDiameter = drawDiameter ? 1 : 0;
  param->describeSegments = textsShown ? 1 : 0;
  // A height of practically zero cannot be divided by, so the ratio falls back to 0.2.
  param->gapFactor = textHeight > 1e-6 ? textGap / textHeight : 0.2;
  param->widthFactor = textWidthFactor;
  OdString name(u"STANDARD");
  OdDbObjectPtr style;
  if (textStyleId.openObject(style, OdDb::kForRead) == eOk)
    if (const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(style).get()) name = record->getName();
  // Copies at most 255 characters and the terminator, so a longer style name is cut off. The name
  // stays STANDARD if the style record does not open.
  lstrcpynW(param->segmentTextStyle, name.c_str(), 256);
  const double factor = TextSizeFactor();
  if (factor > 1e-6) param->textHeight = textHeight / factor;
}

// ---- placing at the cut

void YlRcBarSummaryCut::placeByCut() {
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return;
  // The scheme must leave the old definition's list before definitionId changes, as both link
  // calls find their definition through that id.
  if (cut->getDefId() != definitionId) {
    removeFromDefinition();
    definitionId = cut->getDefId();
    appendToDefinition(false);
  }
  // True for a normal pointing up or down: a mirrored cut also lies flat.
  const auto liesFlat = [](const OdGeMatrix3d& m) {
    OdGeVector3d z = OdGeVector3d::kZAxis;
    z.transformBy(m);
    return z.isParallelTo(OdGeVector3d::kZAxis);
  };
  // Only a row cut can be laid down from upright. A placement that is neither flat nor upright, or
  // a plain cut that is not flat, leaves def2Scheme as the last one set.
  if (YlRcBarRowCut::cast(cut).get()) {
    OdGeMatrix3d m = CutBarPlacement(cut, rowIndex);
    OdGePoint3d p;
    OdGeVector3d r;
    if (liesFlat(m)) {
      def2Scheme = m;
    } else if (LayUprightDown(m, p, r)) {
      def2Scheme = m;
      setDef2SchemeAs2D();
      // A provisional build: shift2Intersection measures the vertices, so they must exist in the
      // unshifted placement first. The caller builds again once the shift has gone into
      // def2Scheme.
      createScheme();
      OdGeVector3d shift;
      shift2Intersection(p, r, shift);
      def2Scheme.entry[0][3] += shift.x;
      def2Scheme.entry[1][3] += shift.y;
    }
  } else {
    const OdGeMatrix3d m = cut->getTransMatrix();
    if (liesFlat(m)) def2Scheme = m;
  }
  setDef2SchemeAs2D();
}

// Finds the move that puts the scheme's crossing with the dimension line onto the trace's crossing
// with it. For a trace along y = 0 and a dimension line at x = 10, the trace crosses at (10,0); a
// segment from (0,3) to (20,3) crosses at (10,3), so the shift is (0,-3).
void YlRcBarSummaryCut::shift2Intersection(const OdGePoint3d& p, const OdGeVector3d& dir, OdGeVector3d& shift) const {
  if (dimensionStart.isEqualTo(dimensionEnd)) return;
  const OdGeLine2d dimension(plan(dimensionStart), plan(dimensionEnd));
  const OdGeVector2d along(dir.x, dir.y);
  OdGePoint2d x;
  bool crossed = false;
  if (!along.isZeroLength() && OdGeLine2d(plan(p), along).intersectWith(dimension, x)) {
    double best = 0.0;
    for (unsigned i = 0; i + 1 < vertices.size(); ++i) {
      const OdGePoint2d a = plan(vertices[i]), b = plan(vertices[i + 1]);
      const OdGeVector2d e = b - a;
      const double len = e.length();
      // The longest crossing segment wins, and the earlier one on a tie. Starting from 0 also
      // drops zero-length segments, which would break the division by len below.
      if (len <= best) continue;
      const double bulge = i < bulges.size() ? bulges[i] : 0.0;
      OdGePoint2d y;
      bool meets = false;
      if (std::fabs(bulge) < 1e-6) {
        // A segment parallel to the trace counts even if it stops short of the dimension line:
        // (0,3) to (5,3) misses x = 10, but its extension meets it at (10,3). Other straight
        // segments must really reach the line.
        meets = OdGeLineSeg2d(a, b).intersectWith(dimension, y) ||
                (e.isParallelTo(along) && OdGeLine2d(a, b).intersectWith(dimension, y));
      } else {
        const OdGeVector2d unit = e / len;
        // The arc's midpoint lies off the chord by bulge * len / 2, to the right of travel for a
        // positive bulge. From (0,0) to (2,0) with bulge 1 it is (1,-1).
        const OdGePoint2d middle = a + e / 2.0 + OdGeVector2d(unit.y, -unit.x) * (bulge * len / 2.0);
        try {
          const OdGeCircArc2d arc(a, middle, b);
          int count = 0;
          // If the line cuts the arc twice, only the first point is used.
          OdGePoint2d second;
          meets = arc.intersectWith(dimension, count, y, second) && count > 0;
        } catch (const OdError&) {
        }
      }
      if (meets) {
        best = len;
        const OdGeVector2d s = x - y;
        shift = OdGeVector3d(s.x, s.y, 0.0);
        crossed = true;
      }
    }
  }
  if (crossed) return;
  // No crossing: the definition's origin onto the trace, the scheme centred across it on p.
  const OdGeVector3d u = dir.isZeroLength() ? OdGeVector3d::kXAxis : dir.normal();
  // n is u turned 90 degrees clockwise: for u along +X it is -Y.
  const OdGeVector3d n = u.crossProduct(OdGeVector3d::kZAxis);
  OdGePoint2d size;
  OdGeVector3d corner;
  OdGePoint3d start;
  computeExtents(u, n, size, corner, start, false);
  const OdGePoint3d o = flat(def2Scheme * OdGePoint3d::kOrigin);
  const double a = (p - o).dotProduct(u);
  const OdGePoint3d c = OdGePoint3d(corner.x, corner.y, 0.0) + n * (size.y / 2.0);
  const double b = (p - c).dotProduct(n);
  // Along the trace the definition's origin is brought to p, across it the middle of the extents.
  // With u = (1,0), n = (0,-1), p = (10,0), origin (4,0) and middle (4,5), a is 6 and b is 5, so
  // the shift is (6,-5).
  shift = u * a + n * b;
}

// ---- the build

int YlRcBarSummaryCut::cutIndex2DefIndex() const {
  // Goes from the cut to its reference and looks up there which item of the definition this bar of
  // the row uses. Any broken link, a reference that is no row, or an index out of range gives -1.
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForRead) != eOk) return -1;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return -1;
  OdDbObjectPtr held;
  if (cut->getRefId().openObject(held, OdDb::kForRead) != eOk) return -1;
  YlRcBarRowReference* row = YlRcBarRowReference::cast(held).get();
  if (!row) return -1;
  OdArray<int> items;
  row->getIndDefArray(items);
  // With items {4, 4, 7}, rowIndex 2 gives 7 and rowIndex 3 gives -1.
  return rowIndex >= 0 && static_cast<unsigned>(rowIndex) < items.size() ? items[static_cast<unsigned>(rowIndex)] : -1;
}

// Supplies the vertices and segment lengths for the build. For a free-length definition they come
// from a temporary definition made for this bar's item; otherwise straight from the shared one.
void YlRcBarSummaryCut::averageFreeItem(YlRcBarDefinition* definition, YlRcBarVertexArray& solved,
                                        OdArray<double>& lengths) {
  solved.clear();
  definition->getVertices(solved, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int segments = std::max(0, static_cast<int>(definition->getSegNr()));
  lengths.resize(static_cast<unsigned>(segments));
  // These zeros remain when a free-length item cannot be resolved, and solved then keeps the
  // shared definition's points.
  for (double& l : lengths) l = 0.0;
  if (definition->isFreeLengthItem()) {
    const int item = cutIndex2DefIndex();
    if (item >= 0) {
      std::unique_ptr<YlRcBarDefinition> sub;
      try {
        sub = std::make_unique<YlRcBarDefinition>(*definition, item);
      } catch (const YlTzException&) {
      } catch (const OdError&) {
      }
      if (sub) {
        const YlRcBarVertexArray* own = nullptr;
        sub->getVertices(&own, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Points are overwritten in place only if both vertex lists match one to one. The segment
        // count is checked separately below, so lengths can be taken even when points are not.
        if (own && own->length() == solved.length())
          for (int i = 0; i < solved.length(); ++i) {
            solved[i]->point = own->getAt(i)->point;
            solved[i]->axisPoint = own->getAt(i)->axisPoint;
          }
        if (static_cast<int>(sub->getSegNr()) == segments)
          for (int j = 0; j < segments; ++j) lengths[static_cast<unsigned>(j)] = sub->getSegLength(j, true, -1);
      }
    }
  } else {
    for (int j = 0; j < segments; ++j) lengths[static_cast<unsigned>(j)] = definition->getSegLength(j, true, -1);
  }
  makeFreeLenData(*definition);
}

void YlRcBarSummaryCut::upgradeInvalidParts() {
  if (invalidFlags == 0) return;
  // A draw may come here with the scheme open for read only. It is upgraded for the rebuild and
  // put back at the end only if this call did the upgrade.
  const bool wasReadOnly = !isWriteEnabled();
  if (wasReadOnly) upgradeOpen();
  if (invalidFlags & kInvalidGeometry) {
    placeByCut();
    createScheme();
    // The text arrays run in parallel by index, so they are emptied together. The offset matrices
    // are owned here and must be deleted before their pointers go.
    if (!textsShown) {
      FreeSchemeTexts(texts);
      for (OdGeMatrix3d* offset : textOffsets) delete offset;
      textOffsets.clear();
      textPositions.clear();
      textDirections.clear();
      textColours.clear();
      textStyles.clear();
      textFlags.clear();
    }
  }
  // Cleared last: if the rebuild throws, the flags stay set and the next call tries again.
  invalidFlags = 0;
  if (wasReadOnly && isWriteEnabled()) downgradeOpen();
}

// ---- links

OdResult YlRcBarSummaryCut::appendToDefinition(bool checkWrite) {
  if (checkWrite) assertWriteEnabled();
  OdDbObjectPtr object;
  const OdResult opened = definitionId.openObject(object, OdDb::kForWrite);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  // An id that opens as something other than a bar definition counts as success, with nothing
  // linked.
  return definition ? static_cast<OdResult>(definition->appendBarSummary(objectId())) : eOk;
}

OdResult YlRcBarSummaryCut::removeFromDefinition() const {
  OdDbObjectPtr object;
  const OdResult opened = definitionId.openObject(object, OdDb::kForWrite);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  return definition ? static_cast<OdResult>(definition->removeBarSummary(objectId())) : eOk;
}

// After the scheme itself is erased, its description is notified and its cut erased. Nothing is
// passed on for an unerase, during undo, in an explode, or while dontEraseOther is set.
OdResult YlRcBarSummaryCut::subErase(bool erasing) {
  const OdResult res = YlRcBarSummary::subErase(erasing);
  if (res != eOk) return res;
  if (!erasing || dontEraseOther || (database() && database()->isUndoing()) || IsExplodeCommandActive(false, true))
    return eOk;
  {
    // The block closes the description before the cut is opened for write.
    OdDbObjectPtr object;
    if (descriptionId.openObject(object, OdDb::kForWrite) == eOk)
      if (YlTzEntity* description = YlTzEntity::cast(object).get()) description->notifyErase(this, erasing);
  }
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForWrite) == eOk)
    if (YlRcBarCut* cut = YlRcBarCut::cast(object).get()) cut->erase(erasing);
  return eOk;
}

// Erases the scheme when its description or dimension goes. An unerase is ignored, and the
// isErased test stops the two from notifying each other in circles.
void YlRcBarSummaryCut::notifyErase(const OdDbObject* erased, bool erasing) {
  if (!erasing || (!IsKindOfNamed(erased, u"YlShDescription") && !IsKindOfNamed(erased, u"YlShDimension"))) return;
  if (isErased()) return;
  if (!isWriteEnabled()) upgradeOpen();
  // Keeps subErase from passing this erase on, so the cut stays in the drawing.
  setDontEraseOther(true);
  erase(true);
  setDontEraseOther(false);
}

void YlRcBarSummaryCut::xlateCopyAll(const OdDbIdMapping& idMap) {
  YlRcBarSummary::xlateCopyAll(idMap);
  OdDbIdPair pair(descriptionId);
  // Only a description cloned in the same operation is followed; otherwise the copy keeps the id
  // it had.
  if (idMap.compute(pair) && pair.isCloned() && !pair.value().isNull()) descriptionId = pair.value();
}

// ---- clone, transforms and grips

OdDbObjectPtr YlRcBarSummaryCut::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  OdDbDeepCloneFilerPtr filer;
  // The scheme is cloned first, then what it owns goes into the clone, while the cut goes into the
  // same owner as the scheme.
  YlRcBarSummaryPtr clone = cloneIntoBlock(idMap, owner, isPrimary, filer);
  if (clone.isNull()) return clone;
  // A null id counts as needing no clone. The test against the map keeps an object that was
  // selected along with the scheme from being copied twice.
  const auto notCloned = [&idMap](const OdDbObjectId& id) {
    if (id.isNull()) return false;
    OdDbIdPair pair(id);
    return !(idMap.compute(pair) && pair.isCloned());
  };
  const auto cloneInto = [&](const OdDbObjectId& id, OdDbObject* into) -> OdDbObjectPtr {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectPtr();
    return object->deepClone(idMap, into, false);
  };
  OdDbObjectId owned;
  while (filer->getNextOwnedObject(owned))
    if (notCloned(owned)) cloneInto(owned, clone.get());
  if (notCloned(barCutId)) {
    OdDbObjectPtr copied = cloneInto(barCutId, owner);
    if (YlRcBarRowCut* row = YlRcBarRowCut::cast(copied).get()) {
      row->setClonedFromSum(true);
      const OdArray<OdDbObjectId>* dimensions = row->getDimIdArr();
      // A copy of the list, so the loop does not depend on the row's own array while further
      // objects are opened and cloned.
      const OdArray<OdDbObjectId> dims = dimensions ? *dimensions : OdArray<OdDbObjectId>();
      for (const OdDbObjectId& id : dims) {
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
        const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get();
        if (!dimension) continue;
        OdDbObjectIdArray described;
        dimension->getDescObjects(described);
        // A row dimension can describe other cuts as well; those not yet in the map are cloned
        // beside the scheme.
        for (const OdDbObjectId& other : described)
          if (other != barCutId && notCloned(other)) cloneInto(other, owner);
      }
    }
  }
  return clone;
}

OdResult YlRcBarSummaryCut::subTransformBy(const OdGeMatrix3d& matrix) {
  const OdResult res = YlRcBarSummary::subTransformBy(matrix);
  // A scheme outside any drawing has no cut to take along.
  if (res != eOk || !database()) return res;
  // Asked of the selection by id, once per scheme.
  {
    // The read access ends with this block, because the cut is opened for write after it.
    OdDbObjectPtr object;
    const OdResult opened = barCutId.openObject(object, OdDb::kForRead);
    if (opened != eOk) return opened;
    // A cut view moving along moves the cut itself; so does the command when the cut is selected too.
    const PickfirstOrPreviousSelection selected;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (selected.contains(barCutId) || (cut && selected.contains(cut->getCutViewId()))) return eOk;
  }
  OdDbObjectPtr object;
  const OdResult opened = barCutId.openObject(object, OdDb::kForWrite);
  if (opened != eOk) return opened;
  OdDbEntity* cut = OdDbEntity::cast(object).get();
  return cut ? cut->transformBy(matrix) : eOk;
}

// Offers the scheme's text grips followed by those of the bar. subMoveGripPointsAt relies on this
// order.
OdResult YlRcBarSummaryCut::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  const unsigned before = points.size();
  YlRcBarSummary::subGetGripPoints(points);
  // Drops the first grip the base adds. This kind of scheme is set up without a bubble, so that is
  // the centre grip.
  if (points.size() > before) points.removeAt(before);
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForRead) != eOk) return eOk;
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get()) {
    row->getGripPoints(points);
    return eOk;
  }
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return eOk;
  OdDbObjectPtr held;
  if (cut->getRefId().openObject(held, OdDb::kForRead) != eOk) return eOk;
  const YlRcBarReference* reference = YlRcBarReference::cast(held).get();
  if (!reference) return eOk;
  OdGeVector3d x, y, z;
  reference->getCoordSystem(x, y, z, 0);
  OdGeMatrix3d system;
  system.setCoordSystem(reference->getInsPoint(0), x, y, z);
  // A degenerate coordinate system has no inverse, so the reference's grips are left out.
  if (std::fabs(system.det()) < 1e-12) return eOk;
  // Takes a grip from the drawing into the reference's own system, then through the scheme's
  // placement.
  const OdGeMatrix3d map = def2Scheme * system.inverse();
  OdGePoint3dArray grips;
  reference->getGripPoints(grips);
  for (OdGePoint3d p : grips) {
    p.transformBy(map);
    points.append(flat(p));
  }
  return eOk;
}

// Indices are one lower than the base's because of the dropped centre grip. If the base has the
// centre and 3 texts, g is 3: indices 0 to 2 are passed as 1 to 3, and 3 upwards, the bar's grips,
// are ignored.
OdResult YlRcBarSummaryCut::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  OdGePoint3dArray own;
  YlRcBarSummary::subGetGripPoints(own);
  const int g = static_cast<int>(own.size()) - 1;
  OdIntArray passed;
  for (const int k : indices)
    if (k >= 0 && k < g) passed.append(k + 1);
  if (!passed.isEmpty()) YlRcBarSummary::subMoveGripPointsAt(passed, offset);
  return eOk;
}

// ---- filing

// The fields of the cut's level in DWG order, read whole into a copy and assigned on success.
struct YlRcBarSummaryCut::Fields {
  OdInt32 rowIndex;
  bool textsShown;
  OdGePoint3d dimensionStart;
  OdGePoint3d dimensionEnd;
  OdDbObjectId descriptionId;

  // Starts from the current values, so a field the file does not give keeps what the scheme had.
  explicit Fields(const YlRcBarSummaryCut& s)
      : rowIndex(s.rowIndex), textsShown(s.textsShown), dimensionStart(s.dimensionStart),
        dimensionEnd(s.dimensionEnd), descriptionId(s.descriptionId) {}
  void assignTo(YlRcBarSummaryCut& s) const {
    s.rowIndex = rowIndex;
    s.textsShown = textsShown;
    s.dimensionStart = dimensionStart;
    s.dimensionEnd = dimensionEnd;
    s.descriptionId = descriptionId;
  }
};

void YlRcBarSummaryCut::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummary::dwgOutFields(filer);
  // Order and types must match dwgInFields exactly, since DWG data carries no field codes.
  filer->wrInt32(rowIndex);
  filer->wrBool(textsShown);
  filer->wrPoint3d(dimensionStart);
  filer->wrPoint3d(dimensionEnd);
  filer->wrSoftPointerId(descriptionId);
}

OdResult YlRcBarSummaryCut::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcBarSummary::dwgInFields(filer);
  if (res != eOk) return res;
  // Data that ends after the scheme's level is accepted, and this level keeps its present values.
  if (remainingBytes(filer) == 0) return eOk;
  Fields read(*this);
  read.rowIndex = filer->rdInt32();
  read.textsShown = filer->rdBool();
  read.dimensionStart = filer->rdPoint3d();
  read.dimensionEnd = filer->rdPoint3d();
  read.descriptionId = filer->rdSoftPointerId();
  // Checked before assigning, so a read that fails partway changes none of this level's fields.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  read.assignTo(*this);
  return eOk;
}

void YlRcBarSummaryCut::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcBarSummary::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"YlRcBarSummaryCut"));
  filer->wrInt32(90, rowIndex);
  filer->wrBool(290, textsShown);
  filer->wrPoint3d(10, dimensionStart);
  filer->wrPoint3d(11, dimensionEnd);
  filer->wrObjectId(330, descriptionId);
}

OdResult YlRcBarSummaryCut::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The scheme's level files nothing in DXF but the entity part.
  const OdResult res = YlRcEntity::dxfInFields(filer);
  if (res != eOk) return res;
  // Without this level's marker the read still succeeds and the fields stay as they are.
  if (!filer->atSubclassData(OdString(u"YlRcBarSummaryCut"))) return eOk;
  Fields read(*this);
  try {
    for (bool more = true; more && !filer->atEOF();) {
      switch (filer->nextItem()) {
        case -1: more = false; break;
        case 10: filer->rdPoint3d(read.dimensionStart); break;
        case 11: filer->rdPoint3d(read.dimensionEnd); break;
        case 90: read.rowIndex = filer->rdInt32(); break;
        case 290: read.textsShown = filer->rdBool(); break;
        case 330: read.descriptionId = filer->rdObjectId(); break;
        // Unknown group codes are skipped, and groups may come in any order.
        default: break;
      }
    }
  } catch (const OdError& e) {
    // Leaves before assignTo, so values read up to the error are discarded.
    return e.code();
  }
  read.assignTo(*this);
  return eOk;
}
