// Editing a table as a whole: grips (move, column order, sketches), transformation, extents and snaps from
// what the drawing recorded, deep clone and erase together with the body.
#include <algorithm>

#include "DbIdMapping.h"
#include "GiRecorder.h"
#include "Ge/GeExtents3d.h"
#include "TableCellScheme.h"
#include "YlShTable.h"

// ---- grips

void YlShTable::getColumnGrip(const OdGePoint3d& corner, const OdGeVector3d& x, const OdGeVector3d& y,
                              OdGePoint3dArray& points) const {
    // The grips stand at half the height of the last head row. With 10 from getInscrAndDocHeight
    // and head rows of 8 and 20, they lie 10 + 8 + 10 = 28 below the corner.
    double down = getInscrAndDocHeight(0);
    const int32_t headRows = m_head.rowCount();
    for (int32_t h = 0; h + 1 < headRows; ++h) down += rowHeight(h);
    down += 0.5 * rowHeight(headRows - 1);
    double along = 0.0;
    for (unsigned i = 0; i < m_columnOrder.size(); ++i) {
        // A column without a heading still gets a point, with width 0, so that point i stays the
        // grip of m_columnOrder[i]; moveColumnGrip indexes the points that way.
        const TableCell* heading = GetHeadCell(m_columnOrder[i]);
        const double w = heading ? heading->width() : 0.0;
        points.append(corner + (along + 0.5 * w) * x - down * y);
        along += w;
    }
}

// The order of this list matters: subGetGripPoints counts grips in it, and subMoveGripPointsAt
// finds the sketch by the same position. Sketches in the head rows above the last one win; the
// body is searched when those rows have none.
std::vector<TableCellScheme*> YlShTable::gripSketchCells() const {
    std::vector<TableCellScheme*> cells;
    const TableRow* heading = m_head.lastRow();
    for (const TableRow* row = m_head.firstRow(); row && row != heading; row = row->next())
        for (TableCell* cell = row->firstCell(); cell; cell = cell->next())
            if (cell->isSketch()) {
                cells.push_back(static_cast<TableCellScheme*>(cell));
                break;
            }
    if (!cells.empty()) return cells;
    for (const TableRow* row = m_table.firstRow(); row; row = row->next())
        for (unsigned j = 0; j < m_columnOrder.size(); ++j) {
            TableCell* cell = m_columnOrder[j] >= 0 ? row->cellAt(m_columnOrder[j]) : nullptr;
            if (cell && cell->isSketch()) cells.push_back(static_cast<TableCellScheme*>(cell));
        }
    return cells;
}

// A bar sketch learns its place and size where the table's layout draws it: straight after OPEN (which
// draws nothing) a drawing that nobody sees gives them, so that its grips stand where it is seen.
void YlShTable::placeSketchCells() const {
    bool unplaced = false;
    for (TableCellScheme* sketch : gripSketchCells())
        if (sketch->kind() == TableCell::kSchemeByBar && !static_cast<TableCellSchemeByBar*>(sketch)->placed())
            unplaced = true;
    if (!unplaced) return;
    OdGiRecorder unseen;
    unseen.draw(this);
}

// Unlike gripSketchCells this walks the foot too and follows the cells of a row, not
// m_columnOrder, so a bar sketch in a column left out of the order is found as well.
std::vector<TableCellSchemeByBar*> YlShTable::barSketchCells() const {
    std::vector<TableCellSchemeByBar*> cells;
    for (const TableRowArray* rows : {&m_head, &m_table, &m_foot})
        for (const TableRow* row = rows->firstRow(); row; row = row->next())
            for (TableCell* cell = row->firstCell(); cell; cell = cell->next())
                if (cell->kind() == TableCell::kSchemeByBar) cells.push_back(static_cast<TableCellSchemeByBar*>(cell));
    return cells;
}

bool YlShTable::sketchesDrawnAnew() const {
    const std::vector<TableCellSchemeByBar*> sketches = barSketchCells();
    if (sketches.empty()) return false;
    OdGiRecorder unseen;
    unseen.draw(this);
    return std::any_of(sketches.begin(), sketches.end(), [](const TableCellSchemeByBar* s) { return s->drawnStateDiffers(); });
}

void YlShTable::fileDrawnSketches() {
    assertWriteEnabled();
    // Nothing is drawn here: the cells take over what an earlier drawing left in them, such as the
    // one made by sketchesDrawnAnew.
    for (TableCellSchemeByBar* sketch : barSketchCells()) sketch->takeDrawnState();
}

OdResult YlShTable::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
    placeSketchCells();
    // The array may already hold points of the caller, so the counts below are differences and not
    // its size.
    const unsigned start = gripPoints.size();
    gripPoints.append(m_insPoint);
    OdArray<int32_t> pages;
    OdGePoint3d topLeft;
    OdGeVector3d x, y;
    alignTopLeftPage(pages, topLeft, x, y);
    gripPoints.append(topLeft);
    getColumnGrip(topLeft + m_leftBorder.length() * x - m_topBorder.length() * y, x, y, gripPoints);
    m_gripCounts.clear();
    // The first count covers the two move grips and the columns, and one count per sketch follows.
    // Four columns and two sketches with 3 and 5 points give 6, 3, 5. subMoveGripPointsAt splits
    // its indices by these numbers, so the order of appending here must match it.
    m_gripCounts.append(static_cast<int32_t>(gripPoints.size() - start));
    for (TableCellScheme* sketch : gripSketchCells()) {
        const unsigned before = gripPoints.size();
        sketch->getGripPoints(gripPoints);
        m_gripCounts.append(static_cast<int32_t>(gripPoints.size() - before));
    }
    return eOk;
}

OdResult YlShTable::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    // A move grip beats the rest of the selection: index 0 or 1 anywhere in the list shifts the
    // insertion point once, and column or sketch grips picked with it are ignored.
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] == 0 || indices[i] == 1) {
            m_insPoint += offset;
            return eOk;
        }
    const int32_t columns = static_cast<int32_t>(m_columnOrder.size());
    // The first column grip in the list is moved and the rest are dropped, as a move changes which
    // column stands at a position. With five columns, index 4 is position 2.
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] - 2 >= 0 && indices[i] - 2 < columns) {
            moveColumnGrip(indices[i] - 2, offset);
            return eOk;
        }
    // A move with no grips asked before (a script's GRIP straight after OPEN) counts them first, which
    // places the sketches too.
    if (m_gripCounts.isEmpty()) {
        OdGePoint3dArray counted;
        subGetGripPoints(counted);
    } else {
        placeSketchCells();
    }
    const std::vector<TableCellScheme*> sketches = gripSketchCells();
    for (unsigned i = 0; i < indices.size(); ++i) {
        const int32_t index = indices[i];
        // With counts 6, 3, 5 and index 10, the first sketch ends at 9, so before becomes 9; the
        // second ends at 14, which makes the grip point 1 of sketches[1].
        int64_t before = m_gripCounts[0];
        if (index < before) continue;
        for (unsigned k = 1; k < m_gripCounts.size(); ++k) {
            if (before + m_gripCounts[k] > index) {
                // The counts date from the last time grips were asked for, and the table may have
                // fewer sketches now.
                if (k - 1 < sketches.size()) {
                    OdArray<int32_t> one;
                    one.append(static_cast<int32_t>(index - before));
                    sketches[k - 1]->moveGripPointsAt(one, offset);
                }
                break;
            }
            before += m_gripCounts[k];
        }
    }
    return eOk;
}

void YlShTable::moveColumnGrip(int32_t position, const OdGeVector3d& offset) {
    const int32_t columns = static_cast<int32_t>(m_columnOrder.size());
    if (position < 0 || position >= columns) return;
    OdArray<int32_t> pages;
    OdGePoint3d topLeft;
    OdGeVector3d x, y;
    alignTopLeftPage(pages, topLeft, x, y);
    OdGePoint3dArray grips;
    getColumnGrip(topLeft + m_leftBorder.length() * x - m_topBorder.length() * y, x, y, grips);
    // Places are compared by distance from the insertion point. With grips at 10, 30, 50, 70 and
    // grip 1 dragged to 55, right runs on to 2 because 50 < 55 and 70 is not; order A B C D
    // becomes A C B D.
    const double target = m_insPoint.distanceTo(grips[position] + offset);
    auto dist = [&](int32_t i) { return m_insPoint.distanceTo(grips[i]); };
    int32_t right = position;
    for (int32_t i = position; i < columns; ++i)
        if (dist(i) < target) right = i;
    int32_t left = position;
    for (int32_t i = position; i >= 0; --i)
        if (dist(i) > target) left = i;
    const int32_t id = m_columnOrder[position];
    // The columns between the old and the new place shift by one, starting at the column's old
    // slot, so no id is overwritten before it has been copied.
    if (left < position) {
        for (int32_t i = position; i > left; --i) m_columnOrder[i] = m_columnOrder[i - 1];
        m_columnOrder[left] = id;
    } else if (right > position) {
        for (int32_t i = position; i < right; ++i) m_columnOrder[i] = m_columnOrder[i + 1];
        m_columnOrder[right] = id;
    } else {
        // The column passed no neighbour's grip, so the order stands and the layout is not worked
        // out again.
        return;
    }
    calculate();
}

OdResult YlShTable::subGetStretchPoints(OdGePoint3dArray&) const { return eOk; }
OdResult YlShTable::subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) { return eOk; }

// ---- transformation, extents, snaps

OdResult YlShTable::subTransformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    // Taken before the vectors change: a rotation keeps this length and needs no new layout, while
    // a scale by 2 turns 3 into 6 and does.
    const double headBefore = m_headText.height.length();
    m_insPoint.transformBy(xform);
    // Sizes are held as vectors, so they turn and scale with the table but ignore the translation,
    // which reaches the insertion point alone.
    for (OdGeVector3d* v : {&m_width, &m_height, &m_leftBorder, &m_rightBorder, &m_topBorder, &m_bottomBorder,
                            &m_cornerSignSize, &m_direction, &m_logoHeight, &m_inscrText.height, &m_headText.height,
                            &m_footText.height, &m_columnText.height, &m_tableText.height, &m_docText.height,
                            &m_schemeLength, &m_schemeRowHeight, &m_schemeText1Height, &m_schemeText2Height})
        v->transformBy(xform);
    m_head.transformBy(xform);
    // Texts of another size need other widths and heights.
    if (std::fabs(m_headText.height.length() - headBefore) > 1e-10) calculate();
    return eOk;
}

OdResult YlShTable::subGetGeomExtents(OdGeExtents3d& extents) const {
    // With no recorded corner points nothing is added, and the result is still eOk.
    for (unsigned i = 0; i < m_cornerPoints.size(); ++i) extents.addPoint(m_cornerPoints[i]);
    return eOk;
}

OdResult YlShTable::subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                      const OdGeMatrix3d&, OdGePoint3dArray& snapPoints, OdIntArray&) const {
    switch (osnapMode) {
        case OdDb::kOsModeEnd: snapPoints.append(m_cornerPoints); break;
        case OdDb::kOsModeMid: snapPoints.append(m_midPoints); break;
        case OdDb::kOsModeIns: snapPoints.append(m_insPoint); break;
        default: break;
    }
    return eOk;
}

// ---- the body goes with the table

OdDbObjectPtr YlShTable::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
    // Inserting a copy of a drawing does not bring its tables.
    if (idMap.deepCloneContext() == OdDb::kDcInsertCopy) return OdDbObjectPtr();
    OdDbObjectPtr clone = OdDbEntity::subDeepClone(idMap, owner, isPrimary);
    OdDbObjectPtr body = m_tableBodyId.openObject(OdDb::kForRead);
    // The body is cloned through the same map as the table, so that references between the two can
    // be translated to the copies. A body that cannot be opened leaves a clone of the table alone.
    if (!body.isNull()) body->deepClone(idMap, owner, true);
    return clone;
}

OdResult YlShTable::subErase(bool erasing) {
    OdDbObjectPtr body;
    // The body is opened even if already erased; otherwise undoing an erase, with erasing false,
    // could not bring it back. The table itself is handled whether or not the body opens.
    if (m_tableBodyId.openObject(body, OdDb::kForWrite, true) == eOk && !body.isNull()) body->erase(erasing);
    return OdDbEntity::subErase(erasing);
}
