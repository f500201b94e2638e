// What the descriptions ask of a bar cut: its list of descriptions, and the pieces of the bar as the cut
// view projects it, for a single cut and for a bar of a row.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ClassByName.h"
#include "DbIdMapping.h"
#include "../../base/src/FilerBounds.h"
#include "DbFiler.h"

#include "BarUnits.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlShBarRowDimension.h"
#include "DbFile.h"
#include "win/text.h"

namespace {

constexpr Orva::ErrorStatus kNoList = 20;
constexpr Orva::ErrorStatus kAlreadyListed = 369;
constexpr Orva::ErrorStatus kNotListed = 370;
constexpr Orva::ErrorStatus kNothingMore = 353;
constexpr Orva::ErrorStatus kSinglePoint = 366;
constexpr double kPointTolerance = 1e-5;

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// Upgraded for the time of a change when the cut is open for read only.
class WriteForChange {
public:
  explicit WriteForChange(OdDbObject* object) : m_object(object), m_upgraded(!object->isWriteEnabled()) {
    if (m_upgraded) m_object->upgradeOpen();
  }
  ~WriteForChange() {
    if (m_upgraded) m_object->downgradeOpen();
  }

private:
  OdDbObject* m_object;
  bool m_upgraded;
};

}  // namespace

OdDbObjectId YlRcBarCut::getCutViewId() const { return cutViewId; }

void YlRcBarCut::getCutViewId(OdArray<OdDbObjectId>& ids) const { ids.append(cutViewId); }

void YlRcBarCut::setCutViewId(const OdDbObjectId& id) { cutViewId = id; }

const OdArray<OdDbObjectId>* YlRcBarCut::getDescIdArr() const { return descIdArr; }

// The list setters check write access without counting as a change of the cut: the dimensions that set
// them while they are told of a change are not told again.
void YlRcBarCut::replaceList(OdArray<OdDbObjectId>*& list, const OdArray<OdDbObjectId>* ids) {
  WriteForChange change(this);
  assertWriteEnabled(false, false);
  if (!list) list = new OdArray<OdDbObjectId>;
  FillObjectIdArray(ids, list);
}

void YlRcBarCut::setDescIdArray(const OdArray<OdDbObjectId>* ids) { replaceList(descIdArr, ids); }
void YlRcBarCut::setDescIdArray(const OdArray<OdDbObjectId>& ids) { replaceList(descIdArr, &ids); }
void YlRcBarCut::setDimIdArray(const OdArray<OdDbObjectId>* ids) { replaceList(dimIdArr, ids); }
void YlRcBarCut::setDimIdArray(const OdArray<OdDbObjectId>& ids) { replaceList(dimIdArr, &ids); }

namespace {

Orva::ErrorStatus appendTo(YlRcBarCut* cut, OdArray<OdDbObjectId>* list, const OdDbObjectId& id) {
  if (!list) return kNoList;
  if (list->contains(id)) return kAlreadyListed;
  WriteForChange change(cut);
  cut->assertWriteEnabled(false, false);  // no change of the cut's own: its dependants are not told

  list->append(id);
  return 0;
}

Orva::ErrorStatus removeFrom(YlRcBarCut* cut, OdArray<OdDbObjectId>* list, const OdDbObjectId& id) {
  if (!list) return kNoList;
  unsigned at = 0;
  if (!list->find(id, at)) return kNotListed;
  WriteForChange change(cut);
  cut->assertWriteEnabled(false, false);  // no change of the cut's own: its dependants are not told

  list->removeAt(at);
  return 0;
}

}  // namespace

Orva::ErrorStatus YlRcBarCut::appendBarDescId(const OdDbObjectId& id) { return appendTo(this, descIdArr, id); }
Orva::ErrorStatus YlRcBarCut::removeBarDescId(const OdDbObjectId& id) { return removeFrom(this, descIdArr, id); }
Orva::ErrorStatus YlRcBarCut::appendBarDimId(const OdDbObjectId& id) { return appendTo(this, dimIdArr, id); }
Orva::ErrorStatus YlRcBarCut::removeBarDimId(const OdDbObjectId& id) { return removeFrom(this, dimIdArr, id); }

void YlRcBarCut::getBCFromBSDescription(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  for (const OdDbObjectId& id : dimIdArr ? OdArray<OdDbObjectId>(*dimIdArr) : OdArray<OdDbObjectId>()) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    if (const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get()) dimension->getDescObjects(ids);
  }
}

// The descriptions, dimensions, reference and view of an erased or restored cut learn of it when the
// command ends, from the plug-in's change record. An erased cut is prepared afresh before it draws again; one
// brought back keeps what it was given (undo has just filed back the prepared state it had).
OdResult YlRcBarCut::subErase(bool erasing) {
  assertWriteEnabled();
  if (erasing) drawReady = false;
  return OdDbEntity::subErase(erasing);
}

void YlRcBarCut::subClose() { OdDbEntity::subClose(); }

namespace {
// Copies the text into the caller's buffer, cut to the description texts' capacity.
void copyDescText(const char16_t* text, char16_t* buffer) {
  int i = 0;
  for (; text && text[i] && i < Mobrel::kDescTextSize - 1; ++i) buffer[i] = text[i];
  buffer[i] = 0;
}

size_t textLength(const OdChar* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}
}  // namespace

Orva::ErrorStatus YlRcBarCut::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  assertReadEnabled();
  if (static_cast<OdInt32>(code) == 2) {
    bool level = false;
    if (YlRcBarRowCut::cast(this).get()) {
      // A row seen along its bars counts them; one seen across shows one bar.
      PvReoDbObjectPointer<YlRcFormworkCut> cut(formCutInForce(), OdDb::kForRead);
      if (cut.openStatus() != eOk) return kNothingMore;
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      cut.object()->getCoordSystem(origin, x, y, z);
      try {
        OdGePlane plane(origin, x, y);
        plane.transformBy(cutMatrix);
        level = plane.isParallelTo(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis));
      } catch (const OdError&) {
        level = false;  // axes that span no plane
      }
    }
    if (!level) {
      if (text) copyDescText(u"1", text);
      return 0;
    }
  }
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return kNothingMore;
  if (!text) return reference.object()->getDescString(code, text);
  // The bar writes its texts whole: into room for the longest of them, then cut to the caller's buffer.
  size_t room = Mobrel::kDescTextSize + 64;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() == eOk)
      room += std::max(textLength(definition.object()->getNrItem()),
                       textLength(definition.object()->getBarMaterialName()));
  }
  std::vector<char16_t> scratch(room, 0);
  for (int i = 0; i < Mobrel::kDescTextSize && text[i]; ++i) scratch[static_cast<size_t>(i)] = text[i];
  char16_t* written = scratch.data();
  const Orva::ErrorStatus status = reference.object()->getDescString(code, written);
  copyDescText(written, text);
  return status;
}

OdGePlane YlRcBarCut::getCutPlane() const { return cutPlane; }

void YlRcBarCut::setCutPlane(OdGePlane plane) {
  cutPlane = plane;
  keepPlanesAsRead();
}

void YlRcBarCut::getDrawingParams(OdInt32& type, OdInt32& diameter, OdInt32& choice, OdInt32& choice2) const {
  type = drawCutType;
  diameter = drawCutDiameter;
  choice = drawCutChoice;
  choice2 = drawCutChoice2;
}

void YlRcBarCut::setDrawingParams(OdInt32 type, OdInt32 diameter, OdInt32 choice, OdInt32 choice2) {
  setDrawingParams(type, diameter, choice, choice2, trueWidth);
}

void YlRcBarCut::setDrawingParams(OdInt32 type, OdInt32 diameter, OdInt32 choice, OdInt32 choice2, bool width) {
  assertWriteEnabled();
  drawCutType = static_cast<Mobrel::TzDrawCutType>(type);
  drawCutDiameter = static_cast<Mobrel::TzDrawCutDiameter>(diameter);
  drawCutChoice = static_cast<Mobrel::TzDrawCutChoice>(choice);
  drawCutChoice2 = static_cast<Mobrel::TzDrawCutChoice>(choice2);
  trueWidth = width;
  // What is drawn depends on the choices (a scheme line fills its gaps): computed afresh.
  if (setCutPointArray(-1, nullptr) == 0) setDraw();
}

const OdGePoint3dArray& YlRcBarCut::getCutPoints() const { return cutPoints; }

const OdGePoint3dArray& YlRcBarCut::getProjectedPoints() const {
  m_projected.clear();
  const int n = vertices ? vertices->length() : 0;
  for (int i = 0; i < n; ++i) m_projected.append(vertices->getAt(i)->axisPoint);
  return m_projected;
}

Orva::ErrorStatus YlRcBarCut::getNearVertex(OdGePoint3d& point) const {
  assertReadEnabled();
  if (perpendicular && drawCutType == Mobrel::kDrawCutScheme && schemeFlag) {
    // The nearer end of the scheme line; the first on a tie.
    point = schemePoints[1].distanceTo(point) < schemePoints[0].distanceTo(point) ? schemePoints[1] : schemePoints[0];
    return 0;
  }
  if (perpendicular) {
    // Every extreme point, single points too: a cut of several pieces has them all to offer.
    OdGePoint3d pair[2], nearest = point;
    OdGeVector3d direction;
    double best = DBL_MAX;
    int cursor = 0;
    for (Orva::ErrorStatus status = 0; status == 0 || status == kSinglePoint;) {
      status = getProjectExtrems(pair, direction, cursor, false);
      if (status != 0 && status != kSinglePoint) break;
      for (OdGePoint3d p : pair) {
        p.z = 0.0;
        if (p.distanceTo(point) < best) {
          best = p.distanceTo(point);
          nearest = p;
        }
      }
    }
    point = nearest;
    return 0;
  }
  if (!vertices || vertices->length() == 0) return kNothingMore;
  const OdGePoint3d given = flat(point);
  const YlRcBarVertex* nearest = vertices->getAt(0);
  for (int i = 1; i < vertices->length(); ++i)
    if (vertices->getAt(i)->axisPoint.distanceTo(given) < nearest->axisPoint.distanceTo(given))
      nearest = vertices->getAt(i);
  point = nearest->axisPoint;
  return 0;
}

void YlRcBarCut::setCutGeometry(const OdGePoint3dArray& points, const OdGePoint3dArray& projected,
                                const OdArray<bool>& arcStarts, const OdArray<bool>& inside, double diameter) {
  assertWriteEnabled();
  cutPoints = points;
  // One mark of each kind per vertex, missing ones false.
  auto* drawn = new YlRcBarVertexArray;
  for (unsigned i = 0; i < projected.length(); ++i) {
    auto* v = new YlRcBarVertex(projected[i], OdGeVector3d(), 0.0, i < arcStarts.length() && arcStarts[i],
                                i < inside.length() && inside[i]);
    v->axisPoint = projected[i];
    drawn->append(v);
  }
  delete vertices;
  vertices = drawn;
  exitVertices.clear();
  exitPoints.clear();
  drawDiameter = diameter;
}

Orva::ErrorStatus YlRcBarCut::getProjectExtrems(OdGePoint3d* points, OdGeVector3d& direction, int& cursor,
                                                bool wholeBar) const {
  assertReadEnabled();
  return extremes(points, direction, cursor, wholeBar, true);
}

bool YlRcBarCut::nextRun(OdGePoint3d* points, int& cursor, bool wholeBar) const {
  const int m = vertices ? vertices->length() : 0;
  auto at = [this](int j) { return vertices->getAt(j)->axisPoint; };
  auto in = [this](int j) { return vertices->getAt(j)->freeSegment; };
  int i = cursor;
  if (!wholeBar)
    while (i < m && !in(i)) ++i;
  if (i >= m - 1) return false;
  points[0] = at(i);
  points[1] = at(i + 1);
  int k = i + 1;
  while (k < m && in(k)) ++k;
  if (wholeBar) k = m;
  cursor = k;
  // The run's two vertices farthest apart; equal distances keep the earlier pair.
  double best = 0.0;
  for (int a = i; a < k; ++a)
    for (int b = a + 1; b < k; ++b) {
      const double d = at(a).distanceTo(at(b));
      if (d > best) {
        best = d;
        points[0] = at(a);
        points[1] = at(b);
      }
    }
  return true;
}

Orva::ErrorStatus YlRcBarCut::pairStatus(const OdGePoint3d* points, OdGeVector3d& direction) const {
  if (points[0].distanceTo(points[1]) <= kPointTolerance) return kSinglePoint;
  direction = points[1] - points[0];
  direction.normalize();
  direction *= drawDiameter / 2.0;
  return 0;
}

Orva::ErrorStatus YlRcBarCut::extremes(OdGePoint3d* points, OdGeVector3d& direction, int& cursor, bool wholeBar,
                                       bool flatten) const {
  if (cursor < 0) return kNothingMore;
  auto put = [flatten](const OdGePoint3d& p) { return flatten ? flat(p) : p; };
  const bool schemeLine = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
  if (schemeLine) {  // the scheme line, again at each call
    points[0] = schemePoints[0];
    points[1] = schemePoints[1];
    ++cursor;
  } else if (drawCutType == Mobrel::kDrawCutPoints) {  // the cut points, one at a time
    if (cursor >= static_cast<int>(cutPoints.length())) return kNothingMore;
    points[0] = points[1] = put(cutPoints[static_cast<unsigned>(cursor)]);
    ++cursor;
    return kSinglePoint;
  } else if (!nextRun(points, cursor, wholeBar)) {
    return kNothingMore;
  }
  points[0] = put(points[0]);
  points[1] = put(points[1]);
  const bool single = points[0].distanceTo(points[1]) <= kPointTolerance;
  if (schemeLine && ((cursor > 1 && single) || cursor > static_cast<int>(cutPoints.length()) + 1))
    return kNothingMore;
  return pairStatus(points, direction);
}

Orva::ErrorStatus YlRcBarCut::getProjectExtremsDP(OdGePoint3d* points, OdInt32& kind, OdGeVector3d& direction,
                                                  int& cursor) const {
  assertReadEnabled();
  if (cursor < 0) return kNothingMore;
  if (drawCutType == Mobrel::kDrawCutPoints) return extremes(points, direction, cursor, false, true);
  Orva::ErrorStatus status = 0;
  if (drawCutType == Mobrel::kDrawCutScheme && schemeFlag) {
    // A scheme point is there when bits 8 to 15 of its kind word hold 1.
    auto present = [this](int c) { return ((schemePointKinds[c] >> 8) & 0xFF) == 1; };
    const int c = cursor++;
    if (c > 3 || !present(c)) return kNothingMore;
    points[0] = points[1] = schemePoints[c];
    kind = schemePointKinds[c];
    status = kSinglePoint;
    if (c < 3 && present(c + 1)) {
      points[1] = schemePoints[c + 1];
      status = 0;
    }
  } else if (!nextRun(points, cursor, false)) {
    return kNothingMore;
  }
  points[0] = flat(points[0]);
  points[1] = flat(points[1]);
  const Orva::ErrorStatus pair = pairStatus(points, direction);
  return pair == kSinglePoint ? kSinglePoint : status;
}

Orva::ErrorStatus YlRcBarRowCut::getProjectExtrems(OdGePoint3d* points, OdGeVector3d& direction, int& cursor,
                                                   unsigned int barIndex) const {
  assertReadEnabled();
  if (barIndex >= m_matrices.length() || barIndex >= m_inCut.length() || !m_inCut[barIndex]) return kNothingMore;
  const Orva::ErrorStatus status = YlRcBarCut::getProjectExtrems(points, direction, cursor, false);
  if (status != 0 && status != kSinglePoint) return status;
  // The cut's pieces are those of the row's first bar, made at the placement the cut files for it; another
  // bar's are carried to its own. The first bar's entry is no placement when the view does not hold it.
  const OdGeMatrix3d first = cutMatrix * barMatTransForm;
  if (first.isSingular()) return status;
  const OdGeMatrix3d carry = cutMatrix * m_matrices[barIndex] * first.inverse();
  points[0] = flat(carry * points[0]);
  points[1] = flat(carry * points[1]);
  if (status == 0) {
    const double length = direction.length();
    direction = points[1] - points[0];
    direction.normalize();
    direction *= length;
  }
  return status;
}

bool YlRcBarRowCut::readFirstBar(const YlRcBarRowReference& row, OdGeMatrix3d& placement,
                                 OdGePoint3dArray& shape) const {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(row.barDefinitionId, OdDb::kForRead);
  const RevisionKey definitionKey =
      definition.openStatus() == eOk ? RevisionKey::of(definition.object()) : RevisionKey();
  const RevisionKey rowKey = RevisionKey::of(&row);
  FirstBar& memo = m_firstBar;
  if (rowKey.holds() && definitionKey.holds() && memo.row == rowKey.id && memo.rowRevision == rowKey.revision &&
      memo.definition == definitionKey.id && memo.definitionRevision == definitionKey.revision &&
      memo.units == rowKey.units) {
    placement = memo.placement;
    shape = memo.shape;
    return memo.read;
  }
  bool read = false;
  if (definition.openStatus() == eOk) {
    // The definition is open already: the frame of bar 0 as a range of one, the shape from it.
    OdArray<OdGeMatrix3d> frames;
    read = row.getMatrices(definition.object(), 0, 0, frames) == 0 && frames.length() == 1 &&
           row.getVertices(0, shape, definition.object()) == 0;
    if (read) placement = frames[0];
  } else {
    read = row.getMatrix(0, placement) == 0 && row.getVertices(0, shape, nullptr) == 0;
  }
  if (!rowKey.holds() || !definitionKey.holds()) return read;
  memo.row = rowKey.id;
  memo.rowRevision = rowKey.revision;
  memo.definition = definitionKey.id;
  memo.definitionRevision = definitionKey.revision;
  memo.units = rowKey.units;
  memo.read = read;
  memo.placement = placement;
  memo.shape = shape;
  return read;
}

bool YlRcBarRowCut::firstBarMeetsPlane(OdGePoint3d& point) const {
  PvReoDbObjectPointer<YlRcBarRowReference> row(refId, OdDb::kForRead);
  if (row.openStatus() != eOk) return false;
  OdGeMatrix3d placement;
  OdGePoint3dArray shape;
  if (!readFirstBar(*row.object(), placement, shape)) return false;
  if (shape.length() != 2) return false;  // only a straight bar
  ScalePointsByUnits(shape, true);
  const OdGePoint3d a = placement * shape[0], b = placement * shape[1];
  if (a.isEqualTo(b)) return false;
  OdGePoint3d at;
  if (!OdGeLine3d(a, b).intersectWith(cutPlane, at)) return false;
  // The bar must reach the plane: the point lies between its ends.
  if ((a - at).dotProduct(b - at) > 0.0) return false;
  point = at;
  return true;
}

bool YlRcBarRowCut::intersWithCutPlane(OdGePoint3d* point) const {
  assertReadEnabled();
  OdGePoint3d at;
  if (!point || !firstBarMeetsPlane(at)) return false;
  *point = flat(cutMatrix * at);
  return true;
}

OdGeVector3d YlRcBarRowCut::getTransVecToCutPnt() const {
  assertReadEnabled();
  OdGePoint3d at;
  if (m_matrices.isEmpty() || !firstBarMeetsPlane(at)) return OdGeVector3d();
  // From the row's first bar as the cut placed it: its own entry is identity when that bar is out of the
  // view (not filed, or made so).
  const OdGePoint3d origin = flat(cutMatrix * barMatTransForm * OdGePoint3d::kOrigin);
  return flat(cutMatrix * at) - origin;
}

const OdArray<OdInt32>* YlRcBarRowCut::getBarVisibility() const {
  assertReadEnabled();
  return &m_visibility;
}

void YlRcBarRowCut::setBarVisibility(const OdArray<OdInt32>* states) {
  assertWriteEnabled();
  m_visibility.clear();
  if (states && !states->isEmpty()) m_visibility = *states;
}

void YlRcBarCut::getDimensionDir(OdGeVector3d& direction, OdInt32& type) const {
  assertReadEnabled();
  const OdGeMatrix3d placement = getTransMatrix();
  OdGeVector3d z = placement * OdGeVector3d::kZAxis;
  z.z = 0.0;
  if (!z.isZeroLength()) {
    direction = z.normal();
    type = 1;
    return;
  }
  // Seen along its Z axis: across the bar's tangent (the X axis standing for it without a definition).
  type = 2;
  OdGeVector3d tangent = OdGeVector3d::kXAxis;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  if (definition.openStatus() == eOk) definition.object()->getTangentAt(tangent, -1);
  tangent = (placement * tangent).crossProduct(OdGeVector3d::kZAxis);
  tangent.z = 0.0;
  direction = tangent.isZeroLength() ? OdGeVector3d::kXAxis : tangent.normal();
}

void YlRcBarRowCut::dwgOutFields(OdDbDwgFiler* filer) const {
  YlRcBarCut::dwgOutFields(filer);
  // The row's level holds no ids: a translation of a copy's ids passes it by, and reading finds it absent.
  if (filer->filerType() == OdDb::kIdXlateFiler) return;
  filer->wrInt32(31);
  filer->wrInt32(1);
  filer->wrInt32(static_cast<OdInt32>(m_matrices.length()));
  for (unsigned i = 0; i < m_matrices.length(); ++i) {
    if (i >= m_inCut.length() || !m_inCut[i]) {
      filer->wrInt32(0);
      continue;
    }
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    m_matrices[i].getCoordSystem(origin, x, y, z);
    filer->wrInt32(1);
    filer->wrPoint3d(origin);
    filer->wrVector3d(x);
    filer->wrVector3d(y);
    filer->wrVector3d(z);
  }
  filer->wrInt32(static_cast<OdInt32>(m_visibility.length()));
  for (OdInt32 state : m_visibility) filer->wrInt32(state);
}

OdResult YlRcBarRowCut::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcBarCut::dwgInFields(filer);
  if (res != eOk) return res;
  if (remainingBytes(filer) == 0) return eOk;
  const auto countFits = [filer](OdInt32 n) { return n >= 0 && static_cast<OdUInt64>(n) <= remainingBytes(filer); };
  // Read whole into locals first: a damaged level leaves the row cut as it was.
  filer->rdInt32();  // level marker
  const OdInt32 levelVersion = filer->rdInt32();  // not tested: there is one layout
  const OdInt32 bars = filer->rdInt32();
  if (!countFits(bars)) return eDwgObjectImproperlyRead;
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (OdInt32 i = 0; i < bars; ++i) {
    OdGeMatrix3d m;
    const bool present = filer->rdInt32() != 0;
    if (present) {
      const OdGePoint3d origin = filer->rdPoint3d();
      const OdGeVector3d x = filer->rdVector3d();
      const OdGeVector3d y = filer->rdVector3d();
      const OdGeVector3d z = filer->rdVector3d();
      m.setCoordSystem(origin, x, y, z);
    }
    matrices.append(m);
    inCut.append(present);
  }
  const OdInt32 states = filer->rdInt32();
  if (!countFits(states)) return eDwgObjectImproperlyRead;
  OdArray<OdInt32> visibility;
  for (OdInt32 i = 0; i < states; ++i) visibility.append(filer->rdInt32());
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_storedVersion = levelVersion;
  m_matrices = matrices;
  m_inCut = inCut;
  m_visibility = visibility;
  return eOk;
}

Orva::ErrorStatus YlRcBarCut::isEqual(const YlRcBarCut* other) const {
  if (!other) return kNothingMore;
  if (other == this) return 0;
  auto sameList = [](const YlRcBarVertexArray* a, const YlRcBarVertexArray* b) {
    if (!a || !b) return a == b || (!a ? b->length() == 0 : a->length() == 0);
    return a->isEqualTo(*b);
  };
  auto samePoints = [](const OdGePoint3dArray& a, const OdGePoint3dArray& b) {
    if (a.length() != b.length()) return false;
    for (unsigned i = 0; i < a.length(); ++i)
      if (!a[i].isEqualTo(b[i])) return false;
    return true;
  };
  const YlRcBarCut& o = *other;
  const bool equal =
      defId == o.defId && formCutId == o.formCutId && cutViewId == o.cutViewId && refId == o.refId &&
      barMatTransForm == o.barMatTransForm && cutMatrix == o.cutMatrix && scaleMatrix == o.scaleMatrix &&
      refMatrix == o.refMatrix && cutPlane == o.cutPlane && depthPlane == o.depthPlane && projectDir == o.projectDir &&
      sameList(vertices, o.vertices) && sameList(workVertices, o.workVertices) &&
      anchors[0].isEqualTo(o.anchors[0]) && anchors[1].isEqualTo(o.anchors[1]) && barDiameter == o.barDiameter &&
      drawDiameter == o.drawDiameter && perpendicular == o.perpendicular && schemeFlag == o.schemeFlag &&
      schemePoints[0] == o.schemePoints[0] && schemePoints[1] == o.schemePoints[1] &&
      schemePoints[2] == o.schemePoints[2] && schemePoints[3] == o.schemePoints[3] && trueWidth == o.trueWidth &&
      drawCutType == o.drawCutType && drawCutDiameter == o.drawCutDiameter && drawCutChoice == o.drawCutChoice &&
      drawCutChoice2 == o.drawCutChoice2 && drawReady == o.drawReady && erasingWholeCut == o.erasingWholeCut &&
      samePoints(cutPoints, o.cutPoints) && insPoint == o.insPoint && justCloned == o.justCloned &&
      snapFlag == o.snapFlag && unitFactor == o.unitFactor && drawingVisibility == o.drawingVisibility &&
      endFlags[0] == o.endFlags[0] && endFlags[1] == o.endFlags[1] && editMode == o.editMode;
  return equal ? 0 : kNothingMore;
}

bool YlRcBarCut::isEqualTo(const YlRcBarCut* other) const {
  if (!other) return false;
  if (std::fabs(barDiameter - other->barDiameter) > DBL_MIN) return false;
  if (!vertices || !other->vertices) return !vertices && !other->vertices;
  return vertices->isEqualTo(*other->vertices);
}
