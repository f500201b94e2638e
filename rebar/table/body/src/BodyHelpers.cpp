/*
 * Turns planned table content into table rows, reusing rows the table already had where they still
 * match. Callers write texts, ids and sketches into a RowPlan by column index, with the number and
 * bar length helpers supplying values. KeptRows then takes the old rows out of the table and sorts
 * them by a hash of the first id in each, so that a plan is compared only with rows of the same
 * hash. A matching row is handed back with its layout state adjusted, otherwise a new one is
 * built. AppendSorted finally gives the finished rows to the table, ordered by their first cells.
 */
#include "BodyHelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <utility>

#include "TableCellScheme.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"

namespace barbody {

namespace {
constexpr int kNumberCapacity = 260;
// One converter, built at first use, serves every later call of both number functions.
UnitsAndInputs& units() {
    static UnitsAndInputs shared;
    return shared;
}
}  // namespace

std::u16string Number(double value, int32_t precision, int32_t unit) {
    char16_t buffer[kNumberCapacity] = {};
    units().rozmerProNacteni(&value, buffer, precision, unit);
    // The last element is zeroed so that building the returned string always stops inside the
    // buffer.
    buffer[kNumberCapacity - 1] = 0;
    return buffer;
}

std::u16string NumberC(double value, int32_t precision, int32_t unit) {
    char16_t buffer[kNumberCapacity] = {};
    units().rozmerProNacteniC(&value, buffer, precision, unit);
    buffer[kNumberCapacity - 1] = 0;
    return buffer;
}

// Elements, layers and wholeDrawing matter only for definitions of the base class; any other kind
// answers its own length regardless of them. For a base definition wholeDrawing is tested first,
// and an empty layer list selects the overload without a filter.
double BarLength(YlRcBarDefinition* definition, const OdArray<OdDbObjectId>& elements,
                 const OdArray<OdDbObjectId>& layers, bool wholeDrawing) {
    OdRxClass* base = YlShBarTableBody::baseDefinitionClass();
    if (base && definition->isKindOf(base)) {
        auto* b = static_cast<YlRcBarBaseDefinition*>(definition);
        if (wholeDrawing) return b->lengthWithBarsInNoCut(elements, layers);
        return layers.empty() ? b->getLength(elements, true, true, false, 0) : b->getLength(elements, layers);
    }
    return definition->getLength(true, true, false, 0);
}

namespace {
// Writing past the end grows the row: index 4 in a row of 2 cells makes 5, with cells 2 and 3 left
// as default plans. Growing may move the cells, so the reference holds only until the next resize.
CellPlan& planAt(RowPlan& row, size_t index) {
    if (row.size() <= index) row.resize(index + 1);
    return row[index];
}
}  // namespace

void SetText(RowPlan& row, size_t index, const std::u16string& text) {
    CellPlan& cell = planAt(row, index);
    cell.sketch = false;
    // An empty string counts as no text here, so the cell is built from a null pointer; SetPlain
    // keeps an empty, non-null text as text.
    cell.hasText = !text.empty();
    cell.text = text;
    cell.source = OdDbObjectId();
}

void SetPlain(RowPlan& row, size_t index, const char16_t* text, const OdDbObjectId& source) {
    CellPlan& cell = planAt(row, index);
    cell.sketch = false;
    cell.hasText = text != nullptr;
    if (text) cell.text = text;
    else cell.text.clear();
    cell.source = source;
}

void SetSketch(RowPlan& row, size_t index, const OdDbObjectId& definition) {
    CellPlan& cell = planAt(row, index);
    cell.sketch = true;
    cell.hasText = false;
    cell.text.clear();
    // The definition goes into the same field as a text cell's source, which lets keyOf read both
    // alike.
    cell.source = definition;
}

namespace {

// A row's key: the first id its cells carry (a sketch's definition, else a cell's source). A body's rows
// each carry their own definition's, so a new row looks at the one old row of its definition.
size_t keyOf(const RowPlan& plan) {
    for (const CellPlan& c : plan)
        if (!c.source.isNull()) return std::hash<const void*>()(c.source.stub());
    return 0;
}

// Must yield the same key as the plan version, or a reusable row would never be found. Rows
// without an id share key 0; a shared key costs only extra comparisons, since sameAsNew decides.
size_t keyOf(const TableRow& row) {
    for (const TableCell* cell = row.firstCell(); cell; cell = cell->next()) {
        const OdDbObjectId id = cell->kind() == TableCell::kSchemeByBar
                                    ? static_cast<const TableCellScheme*>(cell)->objectId()
                                    : cell->sourceId();
        if (!id.isNull()) return std::hash<const void*>()(id.stub());
    }
    return 0;
}

// Negative zero compares equal to 0.0, so the sign bit is tested as well.
bool isPositiveZero(double value) { return value == 0.0 && !std::signbit(value); }

// Whether the cell is what a new text cell of the plan starts as, apart from what a layout works out.
bool sameAsNew(const TableCell& cell, const CellPlan& plan) {
    if (plan.sketch)
        return cell.kind() == TableCell::kSchemeByBar &&
               static_cast<const TableCellScheme&>(cell).objectId() == plan.source;
    // The exact type is required; a class derived from TableCellStr does not pass.
    if (typeid(cell) != typeid(TableCellStr)) return false;
    const auto& text = static_cast<const TableCellStr&>(cell);
    const char16_t* own = text.text();
    // A null text and an empty one are different: both sides must have a text or both lack it
    // before the characters are compared.
    if ((own != nullptr) != plan.hasText || (own && plan.text != own)) return false;
    return text.alignment() == 1 && text.wrap() && !text.hasSubCells() && text.nextCellCount() == 0 &&
           text.mergeWithNext() == 0 && text.unitType() == Cell::kUnitsDrawing && text.sourceId() == plan.source &&
           isPositiveZero(text.contentWidth());
}

bool sameAsNew(const TableRow& row, const RowPlan& plan) {
    // Equal counts also keep plan[i] in range in the walk below.
    if (row.sorted() != 0 || row.cellCount() != static_cast<int32_t>(plan.size())) return false;
    size_t i = 0;
    for (const TableCell* cell = row.firstCell(); cell; cell = cell->next(), ++i)
        if (!sameAsNew(*cell, plan[i])) return false;
    return true;
}

// The caller owns the returned cell until a row takes it.
TableCell* newCell(const CellPlan& plan, const std::vector<uint8_t>* sketchData) {
    if (plan.sketch) {
        auto* sketch = new TableCellSchemeByBar(plan.source);
        if (sketchData) sketch->setSchemeData(sketchData->data(), static_cast<uint32_t>(sketchData->size()));
        return sketch;
    }
    auto* cell = new TableCellStr(plan.hasText ? plan.text.c_str() : nullptr);
    if (!plan.source.isNull()) cell->setSourceId(plan.source);
    return cell;
}

}  // namespace

struct KeptRows::Slot {
    // Ordering by row within one hash makes equal old rows be reused in their former order.
    size_t hash;
    size_t row;
    bool operator<(const Slot& other) const { return hash < other.hash || (hash == other.hash && row < other.row); }
};

KeptRows::KeptRows(YlShTable* table) {
    if (!table) return;
    m_rows = table->getTable().releaseRows();
    m_slots.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) m_slots.push_back(Slot{keyOf(*m_rows[i]), i});
    std::sort(m_slots.begin(), m_slots.end());
    // The extra last entry is an end mark that is never taken, so stepping on from the last slot
    // still lands on a valid index.
    m_live.resize(m_slots.size() + 1);
    for (size_t i = 0; i < m_live.size(); ++i) m_live[i] = i;
}

KeptRows::~KeptRows() = default;

// Finds the first slot not yet taken at or after the given one; an entry pointing to itself is
// free. With slots 0 and 1 taken the entries are 1, 2, 2: live(0) answers 2 and shortens entry 0
// to 2.
size_t KeptRows::live(size_t slot) {
    size_t at = slot;
    while (m_live[at] != at) at = m_live[at];
    // Every slot on the way points past the taken ones at once next time.
    while (m_live[slot] != at) slot = std::exchange(m_live[slot], at);
    return at;
}

std::unique_ptr<TableRow> KeptRows::take(const RowPlan& plan, const std::vector<uint8_t>* sketchData) {
    const size_t h = keyOf(plan);
    const size_t first = static_cast<size_t>(std::lower_bound(m_slots.begin(), m_slots.end(), Slot{h, 0}) - m_slots.begin());
    // Skipping taken slots may run into another hash or the end mark, so both are checked before a
    // slot is used.
    for (size_t s = live(first); s < m_slots.size() && m_slots[s].hash == h; s = live(s + 1)) {
        std::unique_ptr<TableRow>& candidate = m_rows[m_slots[s].row];
        if (!sameAsNew(*candidate, plan)) continue;
        std::unique_ptr<TableRow> row = std::move(candidate);
        // The moved-from pointer is now null; linking the slot to its successor keeps later calls
        // from dereferencing it.
        m_live[s] = s + 1;
        int32_t index = 0;
        for (TableCell* cell = row->firstCell(); cell; ++index) {
            // Read before the cell can be removed from the row below.
            TableCell* next = cell->next();
            if (plan[static_cast<size_t>(index)].sketch) {
                // A sketch is always replaced, because the comparison looked only at its
                // definition and not at its sketch data. Inserting at the same index keeps the
                // columns in step with the plan; when insertion is refused, the cell is appended.
                row->removeCellAt(index);
                TableCell* fresh = newCell(plan[static_cast<size_t>(index)], sketchData);
                if (!row->insertCellAt(index, fresh)) row->appendCell(fresh);
            } else if (cell->measureNoted()) {
                // What the last layout measured stays for the next one to find; it is cleared there if the
                // cell is not measured again.
                cell->setAwaitingLayout(true);
            } else {
                cell->clearLayout();
            }
            cell = next;
        }
        return row;
    }
    std::unique_ptr<TableRow> row(new TableRow());
    for (const CellPlan& cell : plan) row->appendCell(newCell(cell, sketchData));
    return row;
}

void AppendSorted(YlShTable* table, std::vector<std::unique_ptr<TableRow>>& rows) {
    // Where every first cell is a plain text cell, as the bodies make them, each one's order key is worked
    // out once rather than at every comparison.
    bool plain = true;
    for (const auto& row : rows) {
        const TableCell* first = row->firstCell();
        if (!first || typeid(*first) != typeid(TableCellStr)) plain = false;
    }
    if (plain) {
        std::vector<TableCellStr::OrderKey> keys;
        keys.reserve(rows.size());
        for (const auto& row : rows) keys.emplace_back(*row->firstCell());
        std::vector<size_t> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Sorting positions leaves the rows and keys in place: first cells ranking C, A, B give
        // the order 1, 2, 0. Rows with equal keys keep the order they came in.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](size_t a, size_t b) { return keys[b].greaterThan(keys[a]); });
        for (size_t i : order) table->adoptRow(std::move(rows[i]));
        // Only null pointers remain after the moves, so the caller gets back an empty list.
        rows.clear();
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const TableCell* ka = a->firstCell();
        const TableCell* kb = b->firstCell();
        return ka && kb && kb->greaterThan(*ka);
    });
    for (auto& row : rows) table->adoptRow(std::move(row));
    rows.clear();
}

}  // namespace barbody
