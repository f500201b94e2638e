// Cells waiting to be placed and their arrangement on free positions.
#include "CellLayout.h"

#include <algorithm>

#include "ClassByName.h"

#include "DescSchemes.h"
#include "DrawingHelpers.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlShRefLine.h"

namespace {

// Status codes made in this file sit beside the database results that getKey and barDirectionKey
// pass on as plain integers. Callers only test for zero, so any new code must be non-zero too.
constexpr int kNotApplicable = 4;
constexpr int kInvalidInput = 5;

}  // namespace

// ---- cells

CellItem::~CellItem() { releaseDescription(); }

YlShBarDescription* CellItem::description() const { return m_description.get(); }

// Drops the description and, if it has a database id, erases the entity as well. The id has to be
// read before the release, because afterwards there is no object left to ask. A description that
// was never added to a database has a null id and only loses its reference.
void CellItem::releaseDescription() {
  if (m_description.isNull()) return;
  const OdDbObjectId id = m_description->objectId();
  m_description.release();
  if (id.isNull()) return;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForWrite) == eOk) object->erase(true);
}

// The key is the item number plus an offset for the bar's direction, so equal keys mean the same
// item running the same way. Item 12 gives 12 for a bar perpendicular to Z and 10000012 for one
// parallel to it. On a non-zero status the key is left as it was.
int CellItem::getKey(int& key) const {
  if (m_description.isNull()) return kNotApplicable;
  OdInt32 item = 0;
  const int status = static_cast<int>(m_description->getNumItem(item));
  if (status != 0) return status;
  key = item;
  OdDbObjectIdArray ids;
  m_description->getDescObjects(ids, true);
  OdArray<OdInt32> numbers;
  m_description->getBarNumbers(numbers);
  int direction = 0;
  // The first object and its first bar number stand for the whole description. When either is
  // missing or the direction can't be found, the bare item number is used, which equals the key of
  // a perpendicular bar.
  if (!ids.isEmpty() && !numbers.isEmpty() && barDirectionKey(ids[0], numbers[0], direction) == 0) key += direction;
  return 0;
}

int CellItem::getSuppressFlag(bool& flag) const {
  if (m_description.isNull()) return kNotApplicable;
  flag = m_description->getSuppressFlag();
  return 0;
}

int CellItem::centerOnPoint(const OdGePoint3d& point) {
  if (m_description.isNull()) return kNotApplicable;
  m_description->centerOnPoint(point);
  // The description works out its own insert point from the centre, so it is read back here to
  // keep the cell's copy in step.
  m_insertPoint = m_description->insertPoint();
  return 0;
}

int CellItem::setInsertPoint(const OdGePoint3d& point) {
  if (m_description.isNull()) return kNotApplicable;
  m_description->setInsertPoint(point);
  m_insertPoint = point;
  return 0;
}

CellItemSingle::CellItemSingle(const OdDbObjectId& objectId, int /*barNumber*/, const OdGePoint3d& point)
    : m_objectId(objectId), m_point(point) {}

CellItemSingle::~CellItemSingle() = default;

int CellItemSingle::getPoint(OdGePoint3d& point) const {
  point = m_point;
  return 0;
}

CellItemMulti::CellItemMulti(const OdGePoint3dArray& points, const OdArray<OdInt32>& barNumbers,
                             const OdDbObjectId& objectId, bool suppress, bool second, const char16_t* innerMask,
                             const char16_t* outerMask)
    : m_objectId(objectId), m_points(points) {
  // This must come before the description is built, since the constructor below takes
  // m_insertPoint. Height is dropped so that the cell lies in the XY plane.
  if (!points.isEmpty()) m_insertPoint = OdGePoint3d(points[0].x, points[0].y, 0.0);
  // Attaching hands the reference from new to the smart pointer without counting it again. The
  // last argument is false only if suppress and second are both set.
  m_description = OdSmartPtr<YlShBarDescription>(
      new YlShBarDescription(m_insertPoint, points, barNumbers, objectId, innerMask, outerMask, !(suppress && second)),
      kOdRxObjAttach);
  m_description->setSuppressFlag(suppress);
}

CellItemMulti::~CellItemMulti() = default;

// The anchor is the mean of the points: (0,0), (4,0) and (2,6) give (2,2). With no points there is
// nothing to divide by, and the error returned makes getAnchors, and so arrange, stop.
int CellItemMulti::getPoint(OdGePoint3d& point) const {
  if (m_points.isEmpty()) return kNotApplicable;
  OdGeVector3d sum;
  for (const OdGePoint3d& p : m_points) sum += p.asVector();
  point = OdGePoint3d::kOrigin + sum / static_cast<double>(m_points.size());
  return 0;
}

// Sorts a bar by where its local Z axis ends up in the world. An object of neither class keeps the
// untransformed Z axis and therefore counts as parallel. The key is written only on success.
int barDirectionKey(const OdDbObjectId& id, int barIndex, int& key) {
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForRead);
  if (opened != eOk) return static_cast<int>(opened);
  OdGeVector3d direction = OdGeVector3d::kZAxis;
  if (IsKindOfNamed(object.get(), u"YlRcBarRowCut")) {
    const YlRcBarRowCut* cut = static_cast<const YlRcBarRowCut*>(object.get());
    OdArray<const OdGeMatrix3d*> placements;
    cut->getTransMatrixArray(placements);
    if (barIndex < 0 || barIndex >= static_cast<int>(placements.size()) || !placements[barIndex]) return kInvalidInput;
    // The bar's own placement acts on the vector first, then the matrix of the cut.
    direction.transformBy(cut->getCutMatrix() * *placements[barIndex]);
  } else if (IsKindOfNamed(object.get(), u"YlRcBarCut")) {
    direction.transformBy(static_cast<const YlRcBarCut*>(object.get())->getTransMatrix());
  }
  // The three values are far apart so that, added to an ordinary item number, they don't run into
  // each other.
  if (direction.isPerpendicularTo(OdGeVector3d::kZAxis)) key = 0;
  else if (direction.isParallelTo(OdGeVector3d::kZAxis)) key = 10000000;
  else key = 100000000;
  return 0;
}

// Brings the result of assignLeaders back to cell order by looking up each cell's anchor. With
// anchors A, B and assigned anchors B, A at positions P, Q, the output positions are Q, P. On
// false the output arrays hold only the cells matched so far.
bool restoreCellOrder(const OdIntArray& keys, const OdGePoint2dArray& anchors, const OdIntArray& /*assignedKeys*/,
                      const OdGePoint2dArray& assignedAnchors, const OdGePoint2dArray& assignedPositions,
                      OdIntArray& outKeys, OdGePoint2dArray& outAnchors, OdGePoint2dArray& outPositions) {
  outKeys.clear();
  outAnchors.clear();
  outPositions.clear();
  // Cells may share an anchor. Marking entries as used gives each of them an entry of its own
  // instead of the first match twice.
  std::vector<bool> used(assignedAnchors.size(), false);
  for (unsigned int i = 0; i < anchors.size(); ++i) {
    unsigned int t = 0;
    while (t < assignedAnchors.size() && (used[t] || !assignedAnchors[t].isEqualTo(anchors[i]))) ++t;
    if (t >= assignedAnchors.size() || t >= assignedPositions.size()) return false;
    used[t] = true;
    outKeys.append(keys[i]);
    outAnchors.append(assignedAnchors[t]);
    outPositions.append(assignedPositions[t]);
  }
  return true;
}

// ---- the arrangement

CellLayout::~CellLayout() { clear(); }

// The layout takes ownership: cells are deleted by clear, or by arrange when they are joined to
// another.
void CellLayout::appendCell(CellItem* cell) { m_cells.push_back(cell); }

CellItem* CellLayout::cellAt(int index) const {
  return index >= 0 && index < cellCount() ? m_cells[index] : nullptr;
}

void CellLayout::setLayers(const OdDbObjectId& own, const OdDbObjectId& refLines, const OdDbObjectId& innerText,
                           const OdDbObjectId& outerText, const OdDbObjectId&) {
  m_layers[0] = own;
  m_layers[1] = refLines;
  m_layers[2] = innerText;
  m_layers[3] = outerText;
}

// Keys are in cell order and decide which cells assignLeaders may put on one position. The first
// failing cell ends the run with its status.
int CellLayout::computeKeys(OdIntArray& keys) const {
  keys.clear();
  int counter = 0;
  for (const CellItem* cell : m_cells) {
    int key = 0;
    const int status = cell->getKey(key);
    if (status != 0) return status;
    bool suppressed = false;
    cell->getSuppressFlag(suppressed);
    // Multi cells and suppressed ones are kept apart from the others of their item and direction.
    if (cell->isMulti() || suppressed) key += ++counter * 110000;
    keys.append(key);
  }
  return 0;
}

int CellLayout::getAnchors(OdGePoint2dArray& anchors) const {
  anchors.clear();
  for (const CellItem* cell : m_cells) {
    OdGePoint3d p;
    const int status = cell->getPoint(p);
    if (status != 0) return status;
    anchors.append(OdGePoint2d(p.x, p.y));
  }
  return 0;
}

// The two maxima are taken separately and may come from different cells: 10 by 2 and 4 by 6 give
// 10 and 6. Without descriptions both are zero.
void CellLayout::largestExtents(double& first, double& second) const {
  first = second = 0.0;
  for (const CellItem* cell : m_cells) {
    if (!cell->description()) continue;
    double w = 0.0, h = 0.0;
    cell->description()->getDescExtents(w, h);
    first = std::max(first, w);
    second = std::max(second, h);
  }
}

// Returns the number of cells, not a status.
int CellLayout::largestExtents(double& first, double& second, int& count) const {
  largestExtents(first, second);
  count = cellCount();
  return count;
}

int CellLayout::centerCellOn(int index, const OdGePoint2d& point) {
  if (index < 0 || index >= cellCount()) return kNotApplicable;
  m_cells[index]->centerOnPoint(OdGePoint3d(point.x, point.y, 0.0));
  return 0;
}

int CellLayout::setCellInsertPoint(int index, const OdGePoint2d& point) {
  if (index < 0 || index >= cellCount()) return kNotApplicable;
  m_cells[index]->setInsertPoint(OdGePoint3d(point.x, point.y, 0.0));
  return 0;
}

int CellLayout::fitCellInBox(int index, const OdGePoint3d& c, double width, double height, bool rightAligned) {
  CellItem* cell = cellAt(index);
  if (!cell || !cell->description()) return kNotApplicable;
  const double r = cell->description()->getRadius();
  // The insert point is kept one radius inside the box. With c.x 0, width 100 and radius 5, x is
  // 5, or 95 when right aligned.
  cell->setInsertPoint(OdGePoint3d(c.x + r + (rightAligned ? width - 2 * r : 0.0), c.y + r, 0.0));
  if (!cell->description()->wouldFlip()) return 1;
  cell->setInsertPoint(OdGePoint3d(c.x + width - r, c.y + height - r, 0.0));
  return cell->description()->wouldFlip() ? 1 : 0;
}

// Adds a reference line to the surviving description, built from the first object, bar number and
// attach point of the other. The joined cell must still exist here; arrange deletes it later.
void CellLayout::joinCells(int surviving, int joined) {
  CellItem* keep = cellAt(surviving);
  CellItem* gone = cellAt(joined);
  if (!keep || !gone || !keep->description() || !gone->description()) return;
  OdDbObjectIdArray ids;
  gone->description()->getDescObjects(ids, true);
  OdArray<OdInt32> numbers;
  gone->description()->getBarNumbers(numbers);
  OdGePoint3dArray points;
  gone->description()->getAttachPoints(points);
  YlShRefLine* line = new YlShRefLine();
  if (!ids.isEmpty()) line->setObjectId(ids[0]);
  if (!numbers.isEmpty()) line->setMarker(numbers[0]);
  if (!points.isEmpty()) line->appendPoint(points[0]);
  keep->description()->appendRefLine(0, line);
}

int CellLayout::arrange() {
  OdIntArray keys;
  OdGePoint2dArray anchors;
  int status = computeKeys(keys);
  if (status == 0) status = getAnchors(anchors);
  if (status != 0) return status;
  // Every cell needs a free position of its own to start from.
  if (m_positions.size() < m_cells.size()) return kNotApplicable;
  // assignLeaders reorders keys and anchors in place, so the originals are kept for
  // restoreCellOrder to match against.
  const OdIntArray givenKeys = keys;
  const OdGePoint2dArray givenAnchors = anchors;
  OdGePoint2dArray positions = m_positions;
  double e1 = 0.0, e2 = 0.0;
  largestExtents(e1, e2);
  // The second extent goes in as a, measured across the rows, and the first as b, measured along
  // them. Grouping is on and the debug lines are off.
  assignLeaders(positions, keys, anchors, m_angle, e2, e1, 1, 0);
  OdIntArray orderedKeys;
  OdGePoint2dArray orderedAnchors, ordered;
  if (!restoreCellOrder(givenKeys, givenAnchors, keys, anchors, positions, orderedKeys, orderedAnchors, ordered))
    return kNotApplicable;

  std::vector<bool> joined(m_cells.size(), false);
  for (int i = 0; i < cellCount(); ++i) {
    if (joined[i]) continue;
    centerCellOn(i, ordered[i]);
    for (int j = i + 1; j < cellCount(); ++j) {
      // Equal positions mean that assignLeaders let these cells share a place. The lowest index
      // survives: positions P, Q, P join cell 2 to cell 0.
      if (joined[j] || !ordered[j].isEqualTo(ordered[i])) continue;
      joinCells(i, j);
      joined[j] = true;
    }
  }
  // Deletion waits until all joins are made, because until then the indices of m_cells and ordered
  // must agree.
  std::vector<CellItem*> kept;
  for (int i = 0; i < cellCount(); ++i) {
    if (joined[i]) delete m_cells[i];
    else kept.push_back(m_cells[i]);
  }
  m_cells.swap(kept);
  return 0;
}

void CellLayout::arrangeAndPost(const OdGePoint2dArray& positions, bool addSchemes, const void* schemeParams) {
  m_positions = positions;
  for (CellItem* cell : m_cells)
    if (cell->description()) cell->description()->setLayers(m_layers[0], m_layers[1], m_layers[2], m_layers[3]);
  arrange();
  // After arrange only surviving cells are left in the list, so joined ones are not posted.
  for (CellItem* cell : m_cells) {
    YlShBarDescription* description = cell->description();
    if (!description) continue;
    OdDbObjectId id;
    if (AppendEntityToSpace(description, id, u"*Model_Space", 1) != 0) continue;
    if (addSchemes) HangSchemesOnDescription(&id, schemeParams);
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    YlShBarDescription* opened = static_cast<YlShBarDescription*>(object.get());
    opened->notifyBarCut();
    // The object was opened for reading, so it has to be upgraded before the setter changes it.
    opened->upgradeOpen();
    opened->setIsDescPerPart(false);
  }
}

void CellLayout::clear() {
  for (CellItem* cell : m_cells) delete cell;
  m_cells.clear();
}
