#include "TableRow.h"

#include <memory>

#include "CellFiling.h"
#include "LinkedChain.h"
#include "TableCell.h"
#include "YlTzException.h"

using namespace cellfiling;

namespace {
// The text of a row block whose cell kind has no class.
constexpr int kUnknownCellKindText = 15004;
}  // namespace

// ---- TableRow

LinkedChain<TableCell> TableRow::cells() { return LinkedChain<TableCell>(m_first, m_last, m_count, &TableCell::m_next); }

TableRow::TableRow(uint8_t sorted) : m_sorted(sorted) {}

TableRow::TableRow(const TableRow& other) : m_sorted(other.m_sorted) { TableRow::assign(other); }

TableRow::~TableRow() { clear(); }

void TableRow::assign(const TableRow& other) {
    if (&other == this) return;
    TableRow copy;
    for (const TableCell* cell = other.m_first; cell; cell = cell->m_next) copy.appendCell(TableCell::copyByKind(*cell));
    takeCells(copy);
}

void TableRow::takeCells(TableRow& other) {
    LinkedChain<TableCell> theirs = other.cells();
    cells().take(theirs);
}

void TableRow::dxfOut(OdDbDxfFiler*) const {}

OdResult TableRow::dxfIn(OdDbDxfFiler*) {
    m_sorted = 0;
    return eOk;
}

void TableRow::dwgOut(OdDbDwgFiler* filer) const {
    filer->wrInt32(1);
    filer->wrInt32(0);
    filer->wrBool(m_sorted != 0);
    filer->wrInt32(m_count);
    for (const TableCell* cell = m_first; cell; cell = cell->m_next) {
        writeRaw32(filer, cell->kind());
        cell->dwgOut(filer);
    }
}

OdResult TableRow::dwgIn(OdDbDwgFiler* filer) {
    filer->rdInt32();
    filer->rdInt32();
    const uint8_t sorted = filer->rdBool() ? 1 : 0;
    const int32_t count = filer->rdInt32();
    if (!countFits(filer, count)) return kDamaged;
    // Read unsorted, so that the cells keep their stored order.
    TableRow read(0);
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TableCell> cell(TableCell::createByKind(readRaw32(filer)));
        if (!cell) {
            takeCells(read);
            m_sorted = 0;
            throw YlRcException(u"TableRow.cpp", __LINE__, nullptr, nullptr, kUnknownCellKindText);
        }
        const OdResult r = cell->dwgIn(filer);
        if (r != eOk) return r;
        read.appendCell(cell.release());
    }
    takeCells(read);
    m_sorted = sorted;
    return eOk;
}

TableCell* TableRow::cellAt(int32_t index) const { return const_cast<TableRow*>(this)->cells().at(index); }

void TableRow::appendCell(TableCell* cell) {
    if (!cell) return;
    TableCell* before = nullptr;
    if (m_sorted)
        for (TableCell* c = m_first; c && !before; c = c->m_next)
            if (c->greaterThan(*cell)) before = c;
    cells().insertBefore(cell, before);
}

void TableRow::appendCopy(const TableCell& cell) { appendCell(TableCell::copyByKind(cell)); }

void TableRow::removeCellAt(int32_t index) { delete cells().unlinkAt(index); }

bool TableRow::insertCellAt(int32_t index, TableCell* cell) { return cells().insertAt(index, cell); }

bool TableRow::equals(const TableRow& other) const {
    if (m_count != other.m_count) return false;
    for (const TableCell *a = m_first, *b = other.m_first; a && b; a = a->m_next, b = b->m_next)
        if (a->notEqualTo(*b)) return false;
    return true;
}

bool TableRow::findEqualCell(const TableCell& cell, int32_t& index, int32_t start) const {
    int32_t i = 0;
    for (const TableCell* c = m_first; c; c = c->m_next, ++i)
        if (i >= start && c->equalTo(cell)) {
            index = i;
            return true;
        }
    return false;
}

void TableRow::transformBy(const OdGeMatrix3d& matrix) {
    for (TableCell* cell = m_first; cell; cell = cell->m_next) cell->transformBy(matrix);
}

void TableRow::clear() { cells().clear(); }

// ---- TableRowArray

LinkedChain<TableRow> TableRowArray::rows() {
    m_cursor = nullptr;
    return LinkedChain<TableRow>(m_first, m_last, m_count, &TableRow::m_next);
}

TableRowArray::TableRowArray() = default;

TableRowArray::TableRowArray(const TableRowArray& other) { TableRowArray::assign(other); }

TableRowArray::~TableRowArray() { clear(); }

void TableRowArray::assign(const TableRowArray& other) {
    if (&other == this) return;
    // Copied in the source's order, without sorting again.
    TableRowArray copy;
    for (const TableRow* row = other.m_first; row; row = row->m_next) copy.appendRow(new TableRow(*row));
    takeRows(copy);
    m_sortColumn = other.m_sortColumn;
}

void TableRowArray::takeRows(TableRowArray& other) {
    LinkedChain<TableRow> theirs = other.rows();
    rows().take(theirs);
}

std::vector<std::unique_ptr<TableRow>> TableRowArray::releaseRows() {
    std::vector<std::unique_ptr<TableRow>> released;
    released.reserve(static_cast<size_t>(m_count));
    for (TableRow* row = m_first; row;) {
        TableRow* next = row->m_next;
        row->m_next = nullptr;
        released.emplace_back(row);
        row = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_cursor = nullptr;
    return released;
}

void TableRowArray::dxfOut(OdDbDxfFiler*) const {}
OdResult TableRowArray::dxfIn(OdDbDxfFiler*) { return eOk; }

void TableRowArray::dwgOut(OdDbDwgFiler* filer) const {
    filer->wrInt32(1);
    filer->wrInt32(0);
    filer->wrInt32(m_count);
    for (const TableRow* row = m_first; row; row = row->m_next) row->dwgOut(filer);
}

OdResult TableRowArray::dwgIn(OdDbDwgFiler* filer) {
    filer->rdInt32();
    filer->rdInt32();
    const int32_t count = filer->rdInt32();
    if (!countFits(filer, count)) return kDamaged;
    TableRowArray read;
    read.m_sortColumn = m_sortColumn;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TableRow> row(new TableRow(0));
        OdResult r;
        try {
            r = row->dwgIn(filer);
        } catch (const YlRcException&) {
            read.appendRow(row.release());
            takeRows(read);
            throw;
        }
        if (r != eOk) return r;
        read.appendRow(row.release());
    }
    takeRows(read);
    return eOk;
}

TableRow* TableRowArray::rowAt(int32_t index) const {
    if (index < 0 || index >= m_count) return nullptr;
    TableRow* row = m_first;
    int32_t at = 0;
    if (m_cursor && m_cursorIndex <= index) {
        row = m_cursor;
        at = m_cursorIndex;
    }
    for (; row && at < index; ++at) row = row->m_next;
    m_cursor = row;
    m_cursorIndex = at;
    return row;
}

void TableRowArray::appendRow(TableRow* row) {
    if (!row) return;
    TableRow* before = nullptr;
    const TableCell* key = m_sortColumn >= 0 ? row->cellAt(m_sortColumn) : nullptr;
    // Rows that arrive in order go to the end at once: the list is sorted, so nothing before the last
    // row is greater when the last one is not.
    const TableCell* last = key && m_last ? m_last->cellAt(m_sortColumn) : nullptr;
    if (last && !last->greaterThan(*key)) key = nullptr;
    if (key)
        for (TableRow* r = m_first; r && !before; r = r->m_next) {
            const TableCell* cell = r->cellAt(m_sortColumn);
            if (cell && cell->greaterThan(*key)) before = r;
        }
    rows().insertBefore(row, before);
}

void TableRowArray::appendCopy(const TableRow& row) { appendRow(new TableRow(row)); }

void TableRowArray::removeRowAt(int32_t index) { delete rows().unlinkAt(index); }

bool TableRowArray::insertRowAt(int32_t index, TableRow* row) { return rows().insertAt(index, row); }

void TableRowArray::insertCopyAt(int32_t index, const TableRow& row) {
    if (index >= 0 && index < m_count) insertRowAt(index, new TableRow(row));
}

void TableRowArray::resort() {
    if (m_sortColumn < 0) return;
    // Each round takes one row that stands before a smaller one and files it again; an order that is
    // not transitive could keep that going, so the rounds are bounded.
    const int64_t rounds = static_cast<int64_t>(m_count) * m_count + 1;
    for (int64_t round = 0; round < rounds; ++round) {
        int32_t index = 0;
        TableRow* r = m_first;
        for (; r && r->m_next; r = r->m_next, ++index) {
            const TableCell* a = r->cellAt(m_sortColumn);
            const TableCell* b = r->m_next->cellAt(m_sortColumn);
            if (a && b && a->greaterThan(*b)) break;
        }
        if (!r || !r->m_next) return;
        appendRow(rows().unlinkAt(index));
    }
}

bool TableRowArray::findEqualCell(const TableCell& cell, int32_t& rowIndex, int32_t& columnIndex) const {
    int32_t i = 0;
    for (const TableRow* row = m_first; row; row = row->m_next, ++i)
        if (row->findEqualCell(cell, columnIndex, 0)) {
            rowIndex = i;
            return true;
        }
    return false;
}

void TableRowArray::transformBy(const OdGeMatrix3d& matrix) {
    for (TableRow* row = m_first; row; row = row->m_next) row->transformBy(matrix);
}

void TableRowArray::clear() { rows().clear(); }
