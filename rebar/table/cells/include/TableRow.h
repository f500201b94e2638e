// Rows of cells and lists of rows: the head, body and foot of a bar schedule. A row is a singly linked
// list of the cells it owns; a list orders its rows by their cell in the sort column when it has one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "OdResult.h"
#include "PvReoBarTableApi.h"

template <class Node>
class LinkedChain;
class OdDbDwgFiler;
class OdDbDxfFiler;
class TableCell;

class PVREOBARTABLE_API TableRow {
public:
    explicit TableRow(uint8_t sorted = 0);
    // An empty row with the source's sorted byte, then assign.
    TableRow(const TableRow& other);
    TableRow& operator=(const TableRow&) = delete;

    virtual ~TableRow();
    // The own cells go; a copy of each source cell, made by kind, is appended in order.
    virtual void assign(const TableRow& other);
    // DXF carries nothing (reading only clears the sorted byte).
    virtual void dxfOut(OdDbDxfFiler* filer) const;
    virtual void dwgOut(OdDbDwgFiler* filer) const;
    virtual OdResult dxfIn(OdDbDxfFiler* filer);
    // The cells keep their stored order and the row its stored sorted byte. A kind code of no cell class
    // throws YlRcException with text 15004, the cells read before it in the row; a damaged count or cell
    // answers eDwgObjectImproperlyRead and leaves the row as it was.
    virtual OdResult dwgIn(OdDbDwgFiler* filer);

    TableCell* cellAt(int32_t index) const;
    int32_t cellCount() const { return m_count; }
    TableCell* firstCell() const { return m_first; }
    TableCell* lastCell() const { return m_last; }
    // Ownership passes. A sorted row places the cell before the first cell greater than it.
    void appendCell(TableCell* cell);
    void appendCopy(const TableCell& cell);
    void removeCellAt(int32_t index);
    // Links the cell before the index-th one; false, and the cell stays the caller's, when the index is
    // not below the count.
    bool insertCellAt(int32_t index, TableCell* cell);
    bool equals(const TableRow& other) const;
    bool notEquals(const TableRow& other) const { return !equals(other); }
    bool findEqualCell(const TableCell& cell, int32_t& index, int32_t start = 0) const;
    void transformBy(const OdGeMatrix3d& matrix);
    void clear();

    uint8_t sorted() const { return m_sorted; }
    void setSorted(uint8_t sorted) { m_sorted = sorted; }
    TableRow* next() const { return m_next; }

private:
    friend class TableRowArray;
    LinkedChain<TableCell> cells();
    void takeCells(TableRow& other);

    TableCell* m_first = nullptr;
    TableCell* m_last = nullptr;
    TableRow* m_next = nullptr;
    uint8_t m_sorted;
    int32_t m_count = 0;
};

class PVREOBARTABLE_API TableRowArray {
public:
    TableRowArray();
    TableRowArray(const TableRowArray& other);
    TableRowArray& operator=(const TableRowArray&) = delete;

    virtual ~TableRowArray();
    // The own rows go; the source's sort column and a copy of each of its rows are taken.
    virtual void assign(const TableRowArray& other);
    virtual void dxfOut(OdDbDxfFiler* filer) const;
    virtual void dwgOut(OdDbDwgFiler* filer) const;
    virtual OdResult dxfIn(OdDbDxfFiler* filer);
    // Each row is read into a new unsorted row and appended, so a list with a sort column sorts what it
    // reads. On a damaged block the list keeps its rows; a kind code of no cell class throws as in
    // TableRow::dwgIn with the rows read so far in the list.
    virtual OdResult dwgIn(OdDbDwgFiler* filer);

    TableRow* rowAt(int32_t index) const;
    TableRow* firstRow() const { return m_first; }
    TableRow* lastRow() const { return m_last; }
    int32_t rowCount() const { return m_count; }
    // Ownership passes. With a sort column the row goes before the first row whose cell there is greater.
    void appendRow(TableRow* row);
    void appendCopy(const TableRow& row);
    void removeAll() { clear(); }
    void removeRowAt(int32_t index);
    // As insertCellAt.
    bool insertRowAt(int32_t index, TableRow* row);
    void insertCopyAt(int32_t index, const TableRow& row);
    void resort();
    bool findEqualCell(const TableCell& cell, int32_t& rowIndex, int32_t& columnIndex) const;
    void setSortColumn(int32_t column) { m_sortColumn = column; }
    int32_t sortColumn() const { return m_sortColumn; }
    void transformBy(const OdGeMatrix3d& matrix);
    void clear();
    // The own rows go and the other list's rows become this one's, as they stand (not sorted again);
    // the other list is left empty. Each keeps its sort column.
    void takeRows(TableRowArray& other);
    // The rows themselves, in their order, each unlinked; the list is left empty.
    std::vector<std::unique_ptr<TableRow>> releaseRows();

private:
    // Every change of the chain goes through here, which forgets the last row read.
    LinkedChain<TableRow> rows();

    TableRow* m_first = nullptr;
    TableRow* m_last = nullptr;
    int32_t m_sortColumn = -1;
    int32_t m_count = 0;
    // The last row rowAt found: reads in order (a formula per row, a page after another) walk on from it.
    mutable TableRow* m_cursor = nullptr;
    mutable int32_t m_cursorIndex = 0;
};
