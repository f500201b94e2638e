// The identical rows of a row dimension: the row cuts of the same cut view that lie on the dimensioned
// row bar by bar, measured together with it.
#include "DimensionSupport.h"
#include "OdError.h"
#include "Ge/GeLineSeg3d.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlShBarRowDimension.h"

namespace {

// The shape extents of a definition; false when it does not open as one.
bool definitionExtents(const OdDbObjectId& id, OdGePoint3d& min, OdGePoint3d& max) {
  OdDbObjectPtr object;
  if (openForRead(id, object) != eOk) return false;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return false;
  BarVertexExtents(definition, min, max);
  return true;
}

// Ends closer than this (real length) still make two bars identical.
constexpr double kIdenticalTolerance = 0.040001;

// A failed open that means the object is gone: null id, erased, erased for good. An object that is only
// open elsewhere is not gone.
bool isGone(OdResult status) { return status == eNullObjectId || status == eWasErased || status == eWasPermanentlyErased; }

}  // namespace

void YlShBarRowDimension::addIdenticalRowsPub() { addIdenticalRows(); }

YlShBarRowDimension::RowsForText::RowsForText(YlShBarRowDimension& dimension, bool noting) {
  if (dimension.isWriteEnabled()) {
    dimension.addIdenticalRows();
    return;
  }
  m_keep = std::make_unique<KeepFiledWhileRead>(dimension);
  if (!m_keep->keeps()) return;
  dimension.viewWithGoneCuts = OdDbObjectId();
  const OdDbObjectIdArray rows = dimension.gatheredRows();
  const OdDbObjectId view = dimension.viewWithGoneCuts;
  dimension.viewWithGoneCuts = OdDbObjectId();
  const bool differ = rows != dimension.barIds;
  // For the texts only: put back with the rest of what is filed.
  dimension.barIds = rows;
  if (!noting || dimension.isErased()) return;
  if (!view.isNull()) NoteGoneCutsOfView(view);
  if (differ) NoteRowsToGather(dimension.objectId());
}

YlShBarRowDimension::RowsForText::~RowsForText() = default;

bool YlShBarRowDimension::isIdentical(OdGePoint3d a1, OdGePoint3d a2, OdGePoint3d b1, OdGePoint3d b2) const {
  if (!(a1 - a2).isCodirectionalTo(b1 - b2)) std::swap(b1, b2);
  const OdGeLineSeg3d a(a1, a2), b(b1, b2);
  const auto near = [this](const OdGePoint3d& p, const OdGePoint3d& q) {
    return cutToMetric(p.distanceTo(q)) < kIdenticalTolerance;
  };
  const bool a1OnB = b.isOn(a1), a2OnB = b.isOn(a2);
  if (a1OnB && a2OnB) return true;
  if (a1OnB) return near(a2, b2);
  if (a2OnB) return near(a1, b1);
  const bool b1OnA = a.isOn(b1), b2OnA = a.isOn(b2);
  if (b1OnA && b2OnA) return true;
  if (b1OnA) return near(a2, b2);
  if (b2OnA) return near(a1, b1);
  return false;
}

void YlShBarRowDimension::addIdenticalRows() {
  const OdDbObjectIdArray kept = gatheredRows();
  if (kept == barIds) return;
  // A dimension only open for read (a draw) keeps its rows until it is next open for write.
  assertWriteEnabled();
  barIds = kept;
}

OdDbObjectIdArray YlShBarRowDimension::gatheredRows() {
  calculate();
  if (!isARow || barIds.isEmpty()) return barIds;
  OdDbObjectPtr first;
  if (openForRead(barIds[0], first) != eOk) return barIds;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(first).get();
  if (!row) return barIds;
  OdDbObjectIdArray gathered = barIds;
  // The rows of the view that coincide with this one join it.
  [&]() {
    const OdDbObjectId definitionId = row->getDefId();
    const RowBars own(*row);
    OdArray<OdDbObjectId> views;
    row->getCutViewId(views);
    if (views.isEmpty()) return;
    OdDbObjectPtr viewObject;
    if (openForRead(views[0], viewObject) != eOk) return;
    YlRcCutView* view = YlRcCutView::cast(viewObject).get();
    if (!view) return;
    OdArray<OdDbObjectId> cuts;
    view->getBarCutsId(cuts);
    OdGePoint3d h, l;
    if (!definitionExtents(definitionId, h, l)) return;
    // The cuts that are gone leave the view in one pass at the end, not one shift of its list each.
    OdArray<OdDbObjectId> gone;
    for (const OdDbObjectId& x : cuts) {
      if (gathered.contains(x)) continue;
      OdDbObjectPtr object;
      const OdResult status = openForRead(x, object);
      if (status != eOk || !YlRcBarCut::cast(object).get()) {
        if (isGone(status)) gone.append(x);
        continue;
      }
      const YlRcBarRowCut* other = YlRcBarRowCut::cast(object).get();
      if (!other || other->getDefId() != definitionId) continue;
      const RowBars theirs(*other);
      if (theirs.placements.length() != own.placements.length()) continue;
      OdGePoint3d a, b;
      if (!definitionExtents(other->getDefId(), a, b)) continue;
      bool coincide = true;
      for (unsigned j = 0; coincide && j < own.placements.length(); ++j) {
        const bool mine = own.has(static_cast<int>(j)), their = theirs.has(static_cast<int>(j));
        if (!mine && !their) continue;
        if (mine != their) {
          coincide = false;
          break;
        }
        const OdGeMatrix3d m1 = own.matrix(static_cast<int>(j)), m2 = theirs.matrix(static_cast<int>(j));
        const OdGePoint3d s1 = flatPoint(m1 * h), t1 = flatPoint(m1 * l);
        const OdGePoint3d s2 = flatPoint(m2 * a), t2 = flatPoint(m2 * b);
        coincide = (m1 * OdGeVector3d::kZAxis).isParallelTo(m2 * OdGeVector3d::kZAxis) &&
                   (s1 - t1).isParallelTo(s2 - t2) && isIdentical(s1, t1, s2, t2);
      }
      if (coincide) gathered.append(x);
    }
    if (gone.isEmpty()) return;
    // A draw writes nothing: its command's end lets them go.
    if (!isWriteEnabled()) {
      viewWithGoneCuts = views[0];
      return;
    }
    // A view that cannot be written now keeps the ids until the next time.
    try {
      view->removeBarCutIds(gone);
    } catch (const OdError&) {
    }
  }();
  // One cut per bar row reference, in order; ids that no longer open as bar cuts leave. Also without a view
  // or definition to compare with: a row that is gone must not be counted.
  OdDbObjectIdArray kept, references;
  for (const OdDbObjectId& id : gathered) {
    OdDbObjectPtr object;
    if (openForRead(id, object) != eOk) continue;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (!cut || references.contains(cut->getRefId())) continue;
    references.append(cut->getRefId());
    kept.append(id);
  }
  return kept;
}
