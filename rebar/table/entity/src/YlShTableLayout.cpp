// The table's layout: text styles, column widths, row heights, pages, the reference frame of the first
// page, the heights of the inscription and the documentation, and the width report.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbTextStyleTableRecord.h"
#include "MeasureTextSize.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "TableCellScheme.h"
#include "YlShTable.h"
#include "win/text.h"

namespace {

// The leaves of a heading cell (the cell itself without sub-headings).
OdArray<TableCell*> leavesOf(TableCell* heading) {
    // A null heading gives an empty list, so the callers' loops over the leaves simply do not run.
    OdArray<TableCell*> leaves;
    if (heading) heading->collectLeaves(leaves);
    return leaves;
}

// A null pointer and an empty string both count as no text.
bool hasText(const TableCell* cell) {
    const char16_t* text = cell->text();
    return text && *text;
}

// Widens the automatic leaves of a group of columns by one ratio so that the group reaches the width.
void widenGroup(const OdArray<TableCell*>& group, double needed) {
    double total = 0.0, automatic = 0.0, fixed = 0.0;
    for (unsigned i = 0; i < group.size(); ++i) {
        const double w = group[i]->width();
        total += w;
        // A fixed width of 0 marks an automatic column; this holds throughout the layout.
        if (group[i]->fixedWidth() == 0.0)
            automatic += w;
        else
            fixed += w;
    }
    // Leaves the group alone when it has no width, is wide enough already, or has no automatic
    // part to divide by.
    if (total <= 0.000001 || total >= needed || automatic <= 0.000001) return;
    // Fixed columns keep their width, so the automatic ones carry the whole difference. With 30
    // automatic, 20 fixed and 80 needed the ratio is (80 - 20) / 30 = 2, and the group becomes 60
    // + 20 = 80.
    const double ratio = (needed - fixed) / automatic;
    for (unsigned i = 0; i < group.size(); ++i)
        if (group[i]->fixedWidth() == 0.0) group[i]->setWidth(group[i]->width() * ratio);
}

// The numbers the layouts' conditions are given, unique in the process.
uint64_t g_lastConditions = 0;

// Packs raw bytes into 16-bit units, rounded up: a double takes four units, a bool one. The unused
// half of the last unit is zero, so that equal values always give equal keys.
void appendBits(std::u16string& key, const void* data, size_t size) {
    const size_t at = key.size();
    key.resize(at + (size + 1) / 2, u'\0');
    std::memcpy(&key[at], data, size);
}
// Only for plain values without padding bytes, as the object's memory itself goes into the key.
// Zero and minus zero differ here, which costs no more than a new measuring.
template <class T>
void appendValue(std::u16string& key, const T& value) {
    appendBits(key, &value, sizeof value);
}
void appendText(std::u16string& key, const OdString& text) {
    const std::u16string& s = text.str();
    // The length in front keeps neighbouring texts apart: without it "ab" and "c" would give the
    // same key as "a" and "bc".
    appendValue(key, s.size());
    key += s;
}

// Every value of a text style that a text's measure reads.
void appendStyle(std::u16string& key, const OdGiTextStyle& style) {
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style.font(typeface, bold, italic, charset, pitchAndFamily);
    appendText(key, style.fileName());
    appendText(key, style.bigFontFileName());
    appendText(key, style.styleName());
    appendText(key, typeface);
    for (double v : {style.textSize(), style.xScale(), style.obliquingAngle(), style.trackingPercent()})
        appendValue(key, v);
    // The flags are widened to int so that the array has no gaps and can be appended as one block.
    const int flags[] = {bold, italic, charset, pitchAndFamily, style.isBackward(), style.isUpsideDown(),
                         style.isVertical(), style.isUnderlined(), style.isOverlined()};
    appendValue(key, flags);
}

}  // namespace

// ---- text styles

void YlShTable::makeTxtStyles() const {
    // The table's own database comes first, then the host's working one. Both may be missing, and
    // then only styles named by a valid id are looked up.
    OdDbDatabase* db = database();
    if (!db) {
        OdDbHostAppServices* services = oddbHostAppServices();
        db = services ? services->workingDatabase() : nullptr;
    }
    // The order must follow the style constants, because the same index is used for m_styles.
    const TextBlock* kinds[kStyleCount] = {&m_inscrText, &m_headText, &m_footText, &m_columnText, &m_tableText,
                                           &m_docText};
    for (int i = 0; i < kStyleCount; ++i) {
        YlTzTextStyle& style = m_styles[i];
        const OdDbObjectId id = kinds[i]->style.isValid() ? kinds[i]->style : db ? db->getTEXTSTYLE() : OdDbObjectId();
        // Without a valid id the style keeps the font it already has and only its size and width
        // factor are renewed.
        if (id.isValid()) GiTextStyleFromId(style, id);
        if (db && i != kDocStyle) style.loadStyleRec(db);
        // Size and width factor are set last, so that the table's own values stand whatever the
        // style record holds.
        style.setTextSize(kinds[i]->height.length());
        style.setXScale(kinds[i]->widthFactor);
    }
}

// ---- widths and heights

uint64_t YlShTable::bodyConditions() {
    // Gathers in one key what the measure of a plain body cell depends on, and returns a number
    // that stays the same as long as the key does. calculate compares it with the number noted in
    // each cell. 0 means that no cell may be reused or noted in this pass.
    std::u16string key;
    OdDbHostAppServices* services = oddbHostAppServices();
    // The databases enter as addresses only, to tell one from another.
    appendValue(key, static_cast<const void*>(services ? services->workingDatabase() : nullptr));
    appendValue(key, static_cast<const void*>(database()));
    appendValue(key, m_vertLine.offset);
    appendStyle(key, m_styles[kColumnStyle]);
    appendStyle(key, m_styles[kTableStyle]);
    std::vector<int32_t> reached;
    for (int32_t r = 0; r < static_cast<int32_t>(m_columnOrder.size()); ++r) {
        const OdArray<TableCell*> leaves = leavesOf(GetHeadCell(m_columnOrder[r]));
        int32_t index = static_cast<int32_t>(ColumnInTable(m_columnOrder[r]));
        // The first position is measured in the column style and the others in the table style, so
        // a column that moves to or from the front needs a new measure.
        appendValue(key, r == 0);
        for (unsigned l = 0; l < leaves.size(); ++l, ++index) {
            appendValue(key, index);
            appendValue(key, leaves[l]->fixedWidth());
            reached.push_back(index);
        }
    }
    // Sorting brings a repeated index next to its twin. With the column order 0, 0 the index 0 is
    // found twice and the remembered key is dropped, so the next usable pass gets a new number.
    std::sort(reached.begin(), reached.end());
    if (std::adjacent_find(reached.begin(), reached.end()) != reached.end()) {
        m_layoutKey.clear();
        m_layoutConditions = 0;
        return 0;
    }
    if (m_layoutConditions == 0 || key != m_layoutKey) {
        m_layoutKey = std::move(key);
        // Incremented before use, so the first number is 1 and 0 stays free for "none". A number
        // is not given to a second key, so cells noted under older conditions no longer match.
        m_layoutConditions = ++g_lastConditions;
    }
    return m_layoutConditions;
}

// Turns a heading's number into the index of its first body column by adding up the leaves before
// it. With headings of 1, 3 and 1 leaves, heading 2 starts at 1 + 3 = 4. A heading without leaves
// counts as one column; without a heading row the result is 0.
uint32_t YlShTable::ColumnInTable(int32_t columnId) const {
    const TableRow* heading = m_head.lastRow();
    if (!heading) return 0;
    uint32_t index = 0;
    int32_t c = 0;
    for (const TableCell* cell = heading->firstCell(); cell && c < columnId; cell = cell->next(), ++c)
        index += static_cast<uint32_t>(std::max(cell->leafCount(), 1));
    return index;
}

double YlShTable::GetWidthTable() const {
    double width = 0.0;
    for (unsigned r = 0; r < m_columnOrder.size(); ++r)
        if (const TableCell* heading = GetHeadCell(m_columnOrder[r])) width += heading->width();
    return width;
}

// The width the table would have if the automatic columns had not been shrunk to the page;
// getErrorTexts sets it against the page width.
double YlShTable::GetWantWidthTable() const {
    double width = 0.0;
    for (unsigned r = 0; r < m_columnOrder.size(); ++r)
        if (const TableCell* heading = GetHeadCell(m_columnOrder[r]))
            width += heading->fixedWidth() != 0.0 ? heading->width() : heading->wantedWidth();
    return width;
}

double YlShTable::GetHeightTable() const {
    double height = 0.0;
    for (unsigned i = 0; i < m_rowHeights.size(); ++i) height += m_rowHeights[i];
    return height;
}

// An index outside the list counts as height 0, so the sums below also work while the heights are
// not yet made.
double YlShTable::rowHeight(int32_t index) const {
    return index >= 0 && static_cast<unsigned>(index) < m_rowHeights.size() ? m_rowHeights[index] : 0.0;
}

double YlShTable::headHeight() const {
    double height = 0.0;
    for (int32_t i = 0; i < m_head.rowCount(); ++i) height += rowHeight(i);
    return height;
}

// The heights are stored in the order head, body, foot. With 2 head rows and 10 body rows the foot
// starts at index 12.
double YlShTable::footHeight() const {
    const int32_t first = m_head.rowCount() + m_table.rowCount();
    double height = 0.0;
    for (int32_t i = 0; i < m_foot.rowCount(); ++i) height += rowHeight(first + i);
    return height;
}

bool YlShTable::rowHeightsMatchRows() const {
    return m_rowHeights.size() ==
           static_cast<unsigned>(m_head.rowCount()) + m_table.rowCount() + m_foot.rowCount();
}

// Passes the body from calculate to makeTexts. Both lists are indexed by row and then by body
// column and must keep the same shape. The cells belong to the table's rows, so no row may be
// added or removed in between.
struct YlShTable::BodyLayout {
    std::vector<std::vector<TableCell*>> cells;
    // Per cell, the style it was last measured in for both width and text (null: measured for its width
    // only); makeTexts takes that text once, at the cell's first visit in the same style.
    std::vector<std::vector<const YlTzTextStyle*>> measuredIn;
};

// Works in a fixed order: styles, widths of the head, the body and the foot, shrinking to the
// page, and at last the row heights in makeTexts. Each step starts from the column widths the one
// before it left in the headings.
void YlShTable::calculate() {
    // Every cell's text is measured: one drawing context for the whole pass.
    const TextMeasuringPass measuring;
    makeTxtStyles();
    // Without a stored order the columns follow each other as 0, 1, 2 and so on, one for each cell
    // of the first body row. With no body row the order stays empty.
    if (m_columnOrder.isEmpty())
        if (const TableRow* first = m_table.firstRow())
            for (int32_t i = 0; i < first->cellCount(); ++i) m_columnOrder.append(i);
    // These margins are static and so apply to every cell. The row margin is set anew before each
    // block is measured, here and again in makeTexts.
    TableCell::setColumnMarginFactor(m_vertLine.offset);
    TableCell::setRowMarginFactor(m_headLine.offset);
    const YlTzTextStyle& head = m_styles[kHeadStyle];
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    // Head rows, the column heading row last.
    int32_t h = 0;
    for (TableRow* row = m_head.firstRow(); row; row = row->next(), ++h) {
        const bool heading = row == m_head.lastRow();
        for (int32_t r = 0; r < positions; ++r) {
            // The order numbers headings. Only the last head row is looked up through GetHeadCell;
            // the rows above it are indexed directly.
            TableCell* cell = heading ? GetHeadCell(m_columnOrder[r]) : row->cellAt(m_columnOrder[r]);
            if (!cell) continue;
            if (cell->isText())
                static_cast<TableCellStr*>(cell)->layoutWidths(head, &m_units, &m_table, r, h);
            else
                cell->measure(false, head, &m_units, &m_table, r, h);
        }
    }
    // Body cells under each leaf: each row's cells are listed once, so that finding a row's cell of a
    // column is no walk of the row's chain. A cell that can is measured for its width and its text at
    // once, and makeTexts takes that text rather than measuring it again.
    TableCell::setRowMarginFactor(m_horzLine.offset);
    BodyLayout body;
    std::vector<std::vector<TableCell*>>& bodyCells = body.cells;
    bodyCells.reserve(static_cast<size_t>(std::max(0, m_table.rowCount())));
    body.measuredIn.reserve(bodyCells.capacity());
    // A plain text cell noted under this pass's conditions at its column holds what measuring it again
    // would give: it is not measured again. The conditions are those of the last pass while nothing they
    // hold changed; a column reached twice is measured in two styles, and then no cell is noted.
    const uint64_t conditions = bodyConditions();
    // One body column as the order reaches it: the heading leaf that takes the width, its place in
    // the order, its index in a row and the style of its cells.
    struct Leaf {
        TableCell* leaf;
        int32_t position, index;
        const YlTzTextStyle* style;
        double widest = 0.0;
        // The rows whose cell here is measured, in order.
        std::vector<int32_t> measured;
    };
    std::vector<Leaf> leafList;
    for (int32_t r = 0; r < positions; ++r) {
        const OdArray<TableCell*> leaves = leavesOf(GetHeadCell(m_columnOrder[r]));
        const YlTzTextStyle& style = m_styles[r == 0 ? kColumnStyle : kTableStyle];
        int32_t index = static_cast<int32_t>(ColumnInTable(m_columnOrder[r]));
        // The leaves of one heading cover neighbouring body columns, so the index only counts on
        // from the heading's first one.
        for (unsigned l = 0; l < leaves.size(); ++l, ++index) leafList.push_back(Leaf{leaves[l], r, index, &style});
    }
    // Row by row, as the cells lie in memory: a cell still as noted takes its measure; the others wait
    // for the walk by columns below, which measures them in the order it always has. A leaf's width is
    // the greatest of its cells', in whatever order they come. A kept cell that this pass does not reach
    // ends as a new cell would.
    int32_t rowIndex = 0;
    for (TableRow* row = m_table.firstRow(); row; row = row->next(), ++rowIndex) {
        // The row's cells are listed as they are taken, while they are at hand.
        bodyCells.emplace_back();
        bodyCells.back().reserve(static_cast<size_t>(std::max(0, row->cellCount())));
        for (TableCell* cell = row->firstCell(); cell; cell = cell->next()) bodyCells.back().push_back(cell);
        body.measuredIn.emplace_back(bodyCells.back().size(), nullptr);
        const std::vector<TableCell*>& cells = bodyCells.back();
        std::vector<const YlTzTextStyle*>& measuredIn = body.measuredIn.back();
        for (Leaf& leaf : leafList) {
            TableCell* cell = leaf.index >= 0 && leaf.index < static_cast<int32_t>(cells.size()) ? cells[leaf.index] : nullptr;
            if (!cell) continue;
            // Takes the mark off a cell that some leaf reaches; the cells that still bear it after
            // the leaves are cleared at the end of the row.
            cell->setAwaitingLayout(false);
            // The type is compared exactly, so a class derived from TableCellStr is measured every
            // time.
            if (conditions == 0 || typeid(*cell) != typeid(TableCellStr) || !cell->measuredUnder(conditions, leaf.index)) {
                leaf.measured.push_back(rowIndex);
                continue;
            }
            cell->setFixedWidth(leaf.leaf->fixedWidth());
            // Tells makeTexts that the text of this kept cell is ready in this style; without it
            // the cell would be measured there after all.
            measuredIn[static_cast<size_t>(leaf.index)] = leaf.style;
            // The heading's own width is the lower limit. With a heading of 20 and cells of 15 and
            // 32 the leaf becomes 32; with cells of 15 and 18 it stays 20.
            if (cell->width() > leaf.leaf->width()) leaf.leaf->setWidth(cell->width());
            leaf.widest = std::max(leaf.widest, cell->width());
            cell->setChanged(0);
        }
        for (TableCell* cell : cells)
            if (cell->awaitingLayout()) cell->clearLayout();
    }
    for (Leaf& leaf : leafList) {
        const YlTzTextStyle& style = *leaf.style;
        for (int32_t i : leaf.measured) {
            TableCell* cell = bodyCells[static_cast<size_t>(i)][static_cast<size_t>(leaf.index)];
            cell->setFixedWidth(leaf.leaf->fixedWidth());
            const YlTzTextStyle*& measuredIn = body.measuredIn[static_cast<size_t>(i)][static_cast<size_t>(leaf.index)];
            // A column reached twice comes here in a second style, and the mark of the first visit
            // must not outlive the new measure.
            measuredIn = nullptr;
            // A cell that cannot do both at once answers false. Its width is then measured alone,
            // and the empty mark makes makeTexts measure its text.
            if (cell->measureWidthAndText(style, &m_units)) {
                measuredIn = &style;
                if (conditions != 0 && typeid(*cell) == typeid(TableCellStr)) cell->noteMeasure(conditions, leaf.index);
            } else {
                cell->measure(false, style, &m_units, &m_table, leaf.position, i);
            }
            if (cell->width() > leaf.leaf->width()) leaf.leaf->setWidth(cell->width());
            leaf.widest = std::max(leaf.widest, cell->width());
            cell->setChanged(0);
        }
        // The content width is that of the body cells alone, even where the heading is wider.
        leaf.leaf->setContentWidth(leaf.widest);
    }
    // Foot cells: a label merged over the next cells widens the columns it covers.
    TableCell::setRowMarginFactor(m_sumRowLine.offset);
    const YlTzTextStyle& foot = m_styles[kFootStyle];
    // The group holds the leaves that the current foot label covers, and pending the width their
    // foot cells need together. A group is widened only when the next one starts.
    OdArray<TableCell*> group;
    double pending = 0.0;
    int join = -1;
    // A leaf that a merged cell before it runs into stays in that run, whichever cell of the run holds the
    // label; a run that starts closes the group before it.
    bool mergedInto = false;
    for (int32_t r = 0; r < positions; ++r) {
        const int32_t column = m_columnOrder[r];
        const OdArray<TableCell*> leaves = leavesOf(GetHeadCell(column));
        for (unsigned l = 0; l < leaves.size(); ++l) {
            TableCell* leaf = leaves[l];
            const int32_t index = column + static_cast<int32_t>(l);
            double footWidth = 0.0;
            bool closes = false, merges = false;
            for (TableRow* row = m_foot.firstRow(); row; row = row->next()) {
                TableCell* cell = row->cellAt(index);
                if (!cell) continue;
                // A foot label is measured on one line, so that its full width is what the covered
                // columns have to offer.
                if (cell->isText()) static_cast<TableCellStr*>(cell)->setWrap(false);
                cell->setFixedWidth(leaf->fixedWidth());
                cell->measure(false, foot, &m_units, &m_table, index, 0);
                footWidth = std::max(footWidth, cell->width());
                if (!cell->isText() || hasText(cell)) closes = true;
                // The counter is 2 at the merging leaf, 1 at the next and 0 at the one after,
                // which starts a new group. A label of 60 over two automatic leaves of 20, the
                // second with an empty foot cell of width 0, thus widens both to 30.
                if (cell->mergeWithNext()) join = 2, merges = true;
                cell->setChanged(0);
            }
            if (merges) closes = true;
            // The leaf after a merging one belongs to its run even if it holds the text or merges
            // further itself.
            if (mergedInto) closes = false;
            mergedInto = merges;
            if (join == 0) closes = true;
            --join;
            // The group is settled before this leaf joins, so the leaf's own foot width counts for
            // the new group.
            if (closes && !group.isEmpty()) {
                widenGroup(group, pending);
                pending = 0.0;
                group.clear();
            }
            pending += footWidth;
            group.append(leaf);
        }
    }
    // No leaf follows to close the last group.
    if (!group.isEmpty()) widenGroup(group, pending);
    // Shrink the automatic columns to the page; nothing is widened.
    double fixed = 0.0, automatic = 0.0;
    for (int32_t r = 0; r < positions; ++r)
        if (const TableCell* heading = GetHeadCell(m_columnOrder[r]))
            (heading->fixedWidth() != 0.0 ? fixed : automatic) += heading->width();
    // In size mode 1 the page follows the table, so the table's own width is available and the
    // shrinking below has nothing to do.
    const double available =
        m_sizeMode == 1 ? GetWidthTable() : m_width.length() - m_leftBorder.length() - m_rightBorder.length();
    if (available < automatic + fixed && automatic > 0.0) {
        // The ratio is a relative change, not a factor. With 180 available, 60 fixed and 150
        // automatic it is (180 - 60 - 150) / 150 = -0.2, so the automatic columns have to go from
        // 150 to 120.
        const double ratio = (available - fixed - automatic) / automatic;
        for (int32_t r = 0; r < positions; ++r)
            if (TableCell* heading = GetHeadCell(m_columnOrder[r]))
                if (heading->fixedWidth() == 0.0) heading->stretchWidth(ratio);
    }
    if (TableRow* heading = m_head.lastRow())
        for (TableCell* cell = heading->firstCell(); cell; cell = cell->next()) cell->setChanged(0);
    // Comes last because the column widths are final only now.
    makeTexts(body);
}

namespace {

// The height a sketch cell asks for: a block sketch its box, a bar sketch the sketch row height.
double sketchHeight(TableCell* cell, double sketchRowHeight) {
    if (cell->kind() == TableCell::kSchemeByBlock) {
        const OdGeExtents3d& box = static_cast<TableCellSchemeByBlock*>(cell)->extents();
        // The box is to fill nine tenths of the row: a sketch 4.5 high asks for a row of 5.
        return std::fabs(box.maxPoint().y - box.minPoint().y) / 0.9;
    }
    return sketchRowHeight;
}

}  // namespace

// Rebuilds m_rowHeights with one entry for each row in the order head, body, foot; a row without a
// cell gets 0. headHeight, footHeight and GetCountRows find their rows by that order, so an entry
// must never be left out.
void YlShTable::makeTexts(BodyLayout& body) {
    m_rowHeights.clear();
    TableCell::setColumnMarginFactor(m_vertLine.offset);
    TableCell::setRowMarginFactor(m_headLine.offset);
    const YlTzTextStyle& head = m_styles[kHeadStyle];
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    const double sketchRow = m_schemeRowHeight.length();
    int32_t h = 0;
    for (TableRow* row = m_head.firstRow(); row; row = row->next(), ++h) {
        const bool heading = row == m_head.lastRow();
        const int32_t count = heading ? positions : std::min(positions, row->cellCount());
        double height = 0.0;
        for (int32_t j = 0; j < count; ++j) {
            const int32_t column = m_columnOrder[j];
            TableCell* cell = heading ? GetHeadCell(column) : row->cellAt(column);
            if (!cell) continue;
            double cellHeight = 0.0;
            if (cell->isText()) {
                static_cast<TableCellStr*>(cell)->measureHeight(cellHeight, head, &m_units, &m_table, column, h);
            } else if (cell->isSketch() && !heading) {
                cellHeight = sketchHeight(cell, sketchRow);
            } else {
                cell->measure(true, head, &m_units, &m_table, column, h);
                // The height is asked for after measure, which prepares the text in this style.
                cellHeight = cell->displayTextHeight(head);
            }
            height = std::max(height, cellHeight);
        }
        m_rowHeights.append(height);
    }
    TableCell::setRowMarginFactor(m_horzLine.offset);
    // The columns of each heading, worked out once for all the rows.
    struct Span {
        const YlTzTextStyle* style;
        int32_t first, span;
    };
    std::vector<Span> spans;
    for (int32_t r = 0; r < positions; ++r)
        if (const TableCell* heading = GetHeadCell(m_columnOrder[r]))
            spans.push_back(Span{&m_styles[r == 0 ? kColumnStyle : kTableStyle],
                                 static_cast<int32_t>(ColumnInTable(m_columnOrder[r])), heading->columnSpan()});
    for (size_t i = 0; i < body.cells.size(); ++i) {
        const std::vector<TableCell*>& cells = body.cells[i];
        std::vector<const YlTzTextStyle*>& measuredIn = body.measuredIn[i];
        double height = 0.0;
        for (const Span& column : spans) {
            const YlTzTextStyle& style = *column.style;
            const int32_t first = column.first;
            const int32_t span = column.span;
            for (int32_t k = 0; k < span; ++k) {
                const int32_t at = first + k;
                TableCell* cell = at >= 0 && at < static_cast<int32_t>(cells.size()) ? cells[at] : nullptr;
                if (!cell) continue;
                const YlTzTextStyle*& measured = measuredIn[static_cast<size_t>(at)];
                // Comparing addresses is enough, since both pointers lead into m_styles.
                if (measured != &style)
                    cell->measure(true, style, &m_units, &m_table, first + k, static_cast<int32_t>(i));
                // The ready text serves one visit only; a further visit to the same cell measures
                // it again.
                measured = nullptr;
                height = std::max(height, cell->isSketch() ? sketchHeight(cell, sketchRow) : cell->displayTextHeight(style));
            }
        }
        m_rowHeights.append(height);
    }
    TableCell::setRowMarginFactor(m_sumRowLine.offset);
    const YlTzTextStyle& foot = m_styles[kFootStyle];
    // The foot heights go behind the body's, where footHeight looks for them.
    for (TableRow* row = m_foot.firstRow(); row; row = row->next()) {
        double height = 0.0;
        for (int32_t r = 0; r < positions; ++r) {
            const int32_t column = m_columnOrder[r];
            const OdArray<TableCell*> leaves = leavesOf(GetHeadCell(column));
            for (unsigned l = 0; l < leaves.size(); ++l) {
                const int32_t index = column + static_cast<int32_t>(l);
                TableCell* cell = row->cellAt(index);
                if (!cell) continue;
                cell->measure(true, foot, &m_units, &m_table, index, 0);
                height = std::max(height, cell->displayTextHeight(foot));
            }
        }
        m_rowHeights.append(height);
    }
}

// ---- pages

OdArray<int32_t> YlShTable::GetCountRows() const {
    // Returns the number of body rows on each page. The numbers add up to all rows, and there is
    // always at least one page, which is empty for a table without body rows.
    OdArray<int32_t> pages;
    const int32_t rows = m_table.rowCount();
    // In size mode 2 the page grows with the table, so everything stands on one page.
    if (m_sizeMode == 2) {
        pages.append(rows);
        return pages;
    }
    const int32_t headRows = m_head.rowCount();
    const double head = headHeight();
    const double foot = footHeight();
    const double available = m_height.length() - (m_topBorder.length() + m_bottomBorder.length());
    // Every page repeats the head. Later pages differ from the first only in the inscription and
    // documentation above it, so one value serves for all of them.
    const double laterStart = head + getInscrAndDocHeight(1);
    double total = head + getInscrAndDocHeight(0);
    int32_t onPage = 0;
    int32_t placed = 0;
    for (int32_t j = 0; j < rows; ++j) {
        total += rowHeight(headRows + j);
        // A row must leave some space: one that fills the page exactly goes to the next. With 100
        // available, a start of 20 and rows of 30 the totals are 50, 80 and 110, so the page takes
        // two rows.
        if (total < available) {
            ++onPage;
            continue;
        }
        if (onPage == 0) {
            // A row taller than an empty page: the page takes everything that is left.
            pages.append(rows - j);
            // Nothing is left for the code after the loop to place, only a foot that may still
            // need a row from this page.
            placed = rows;
            break;
        }
        pages.append(onPage);
        placed += onPage;
        onPage = 0;
        total = laterStart;
        --j;  // the row again, on the new page
    }
    const int32_t left = rows - placed;
    // Here total belongs to the last page. With a total of 50, a foot of 50 and 100 available the
    // foot does not fit, as an exact fit counts as too much here as well.
    if (available <= total + foot) {
        // The foot does not fit under the last rows: one row goes with it to a page of its own.
        if (left > 1) {
            pages.append(left - 1);
            pages.append(1);
        } else if (left == 1) {
            // The last row already stands alone on its page, so there is none to move.
            pages.append(1);
        } else if (!pages.isEmpty() && pages.last() > 1) {
            // Reached when an oversized row took all the rest: a page of 4 rows becomes pages of 3
            // and 1.
            pages.last() -= 1;
            pages.append(1);
        }
    } else if (left > 0) {
        pages.append(left);
    }
    if (pages.isEmpty()) pages.append(rows);
    return pages;
}

// The height of what stands on the first page, which the bottom alignments measure from. The foot
// counts only if that page is also the last.
double YlShTable::alignTableHeight(const OdArray<int32_t>& pages) const {
    double height = getInscrAndDocHeight(0) + headHeight();
    const int32_t headRows = m_head.rowCount();
    const int32_t firstPage = pages.isEmpty() ? 0 : pages[0];
    for (int32_t j = 0; j < firstPage; ++j) height += rowHeight(headRows + j);
    if (pages.size() == 1) height += footHeight();
    return height;
}

// Gives the table's unit axes, turned about Z by the angle from the X axis to its direction. A
// direction of (0, 1, 0) gives x = (0, 1, 0) and y = (-1, 0, 0).
void YlShTable::GetInsertPoint(OdGePoint3d& point, OdGeVector3d& x, OdGeVector3d& y) const {
    const double angle = OdGeVector3d::kXAxis.angleTo(m_direction, OdGeVector3d::kZAxis);
    x = OdGeVector3d::kXAxis;
    x.rotateBy(angle, OdGeVector3d::kZAxis);
    y = OdGeVector3d::kYAxis;
    y.rotateBy(angle, OdGeVector3d::kZAxis);
    point = m_insPoint;
}

// The insertion point marks a corner of the content, and the result is the top left corner of the
// page with its borders. With a left border of 20, a top border of 10 and a table 200 wide, top
// right alignment moves it 220 against x and 10 along y.
void YlShTable::alignTopLeftPage(OdArray<int32_t>& pages, OdGePoint3d& topLeft, OdGeVector3d& x,
                                 OdGeVector3d& y) const {
    GetInsertPoint(topLeft, x, y);
    // The pages are counted before the switch, because the bottom alignments need the height of
    // the first one.
    pages = GetCountRows();
    const double width = GetWidthTable();
    const double left = m_leftBorder.length();
    const double top = m_topBorder.length();
    switch (m_alignMode) {
        case Mobrel::kContentTopLeft: topLeft += -left * x + top * y; break;
        case Mobrel::kContentTopRight: topLeft += -(left + width) * x + top * y; break;
        case Mobrel::kContentBottomLeft: topLeft += -left * x + (top + alignTableHeight(pages)) * y; break;
        case Mobrel::kContentBottomRight: topLeft += -(left + width) * x + (top + alignTableHeight(pages)) * y; break;
        default: break;
    }
}

double YlShTable::pageWidth() const {
    return m_sizeMode == 1 ? GetWidthTable() + m_leftBorder.length() + m_rightBorder.length() : m_width.length();
}

// In size mode 2 the height follows from all rows, the borders and the texts of the first page,
// which is then the only one.
double YlShTable::pageHeight() const {
    return m_sizeMode == 2 ? GetHeightTable() + m_topBorder.length() + m_bottomBorder.length() + getInscrAndDocHeight(0)
                           : m_height.length();
}

// The pages stand side by side: three of 210 take 630. The height is therefore that of one page.
double YlShTable::GetWidthPageAll() const { return pageWidth() * GetCountRows().size(); }
double YlShTable::GetHeightPageAll() const { return pageHeight(); }

// ---- inscription and documentation

double YlShTable::getInscrAndDocHeight(int32_t page) const {
    // The inscription adds to the first page only, at 1.25 text heights a line: two lines of
    // height 5 take 12.5.
    double height = getDocHeight(page);
    if (m_drawInscription && page == 0 && m_inscription.get())
        height += TableCell::countLines(m_inscription.get()) * m_inscrText.height.length() * 1.25;
    return height;
}

double YlShTable::getDocHeight(int32_t page) const {
    double height = 0.0;
    // The logo takes its space on every page, whether the documentation is drawn or not.
    if (m_drawLogo) height += m_logoHeight.length() * 1.25;
    if (!m_drawDocumentation) return height;
    int32_t rows = 0;
    if (page == 0 || m_documentationOnAllPages) {
        auto set = [this](size_t index) {
            return index < m_docItems.size() && (m_docItems[index].code != 0 || m_docItems[index].text.get());
        };
        // The 16 places form eight rows of two, and a row counts if either half is set. Entries at
        // 0, 3 and 11 take two rows, as 11 stands beside 3.
        for (size_t j = 0; j < 8; ++j)
            if (set(j) || set(j + 8)) ++rows;
    }
    // The page count needs a row but shares one that is there already, so it adds height only
    // where no entry is drawn.
    if (m_drawPageCount) rows = std::max(rows, 1);
    const double size = m_docText.height.length();
    // The frame offset is a share of the text height, added above and below: a height of 4 with an
    // offset of 0.5 gives rows of 4 + 4 = 8.
    return height + rows * (size + 2.0 * m_frameLine.offset * size);
}

// Makes the text of one documentation item, counted from 0, from the user's label and value. An
// item without a value gives its label alone, and then the first item does not look at the body
// either.
CellText YlShTable::GetDocRow(int32_t item) const {
    CellText result;
    // The settings are fetched at the first use and kept, so later calls do not ask for them
    // again.
    if (!m_docSettings) {
        m_docSettings.reset(new TZDataDocumentation());
        CallGetDocumentationSettings(*m_docSettings);
    }
    const char16_t* text = m_docSettings->getUserText(item);
    const char16_t* value = m_docSettings->getUserValue(item);
    if (!value || !*value) {
        result.set(text);
        return result;
    }
    std::u16string line = text ? text : u"";
    line += u' ';
    if (item != 0) {
        line += value;
        result.set(line.c_str());
        return result;
    }
    // The first item names the elements the table was made from, as its body reports them.
    YlTzObject* body = nullptr;
    // The opened pointer has to live until the method ends, since body is a bare pointer to the
    // object it holds.
    OdDbObjectPtr opened = m_tableBodyId.openObject(OdDb::kForRead);
    if (YlTzObject* fromId = YlTzObject::cast(opened).get())
        body = fromId;
    else
        body = m_tableBodyObject;
    // Without a body the result stays empty; not even the label is returned.
    if (!body) return result;
    OdArray<void*> names;
    body->getData(this, &names);
    for (unsigned i = 0; i < names.size(); ++i) {
        // The comma is added before the name is tested, so a null name leaves an empty place: A,
        // null and C give "A,,C".
        if (i > 0) line += u',';
        if (const char16_t* name = static_cast<const char16_t*>(names[i])) line += name;
    }
    result.set(line.c_str());
    return result;
}

// Fills two lists of equal length, one entry of each for every drawn row.
void YlShTable::GetDocRows(std::vector<CellText>& left, std::vector<CellText>& right) const {
    left.clear();
    right.clear();
    auto entry = [this](size_t index) {
        CellText text;
        if (index >= m_docItems.size()) return text;
        const DocEntry& e = m_docItems[index];
        // A text of the entry's own goes before its code. Codes count from 1 and items from 0, so
        // code 1 asks for item 0; other codes give an empty text.
        if (e.text.get())
            text.set(e.text.get());
        else if (e.code >= 1 && e.code <= kMaxDocumentationCode)
            text = GetDocRow(e.code - 1);
        return text;
    };
    for (size_t j = 0; j < 8; ++j) {
        CellText l = entry(j), r = entry(j + 8);
        // A pair is dropped only when both halves are empty; otherwise the empty half is kept so
        // that the lists stay in step.
        if (l.empty() && r.empty()) continue;
        left.push_back(std::move(l));
        right.push_back(std::move(r));
    }
}

// ---- width report

std::u16string YlShTable::GetString(double length) const {
    char16_t buffer[TableCell::kNumberTextCapacity] = {};
    const TZDataConcrete* concrete = CallGetDataConcrete();
    if (concrete && concrete->SizeTextScale) {
        // The length is a local copy, so converting it in place does not reach the caller.
        m_units.rozmerTextuProUlozeniAcad(nullptr, &length);
        m_units.rozmerTextuProNacteni(&length, buffer);
    } else {
        m_units.formatujDouble(buffer, length, 0);
    }
    // Ends the text inside the buffer even if the formatting filled it to the last place.
    buffer[TableCell::kNumberTextCapacity - 1] = 0;
    return std::u16string(buffer);
}

// Reports a page too narrow for the table: first the whole table with no name, then the columns
// concerned, each with the needed width before the present one. Nothing is reported if the page is
// wide enough.
void YlShTable::getErrorTexts(WidthReporter reporter) const {
    if (!reporter) return;
    const double needed = GetWantWidthTable() + m_leftBorder.length() + m_rightBorder.length();
    const double width = m_width.length();
    if (width >= needed) return;
    // The strings are temporary and end with the call, so a reporter that needs them later has to
    // copy them.
    reporter(nullptr, GetString(needed).c_str(), GetString(width).c_str(), 1);
    for (unsigned r = 0; r < m_columnOrder.size(); ++r) {
        const TableCell* heading = GetHeadCell(m_columnOrder[r]);
        if (!heading) continue;
        const double fixed = heading->fixedWidth();
        // A fixed column is reported even if it is wide enough: fixed at 30 with 42 wanted it
        // gives 42 and 30, with 25 wanted it gives 30 twice. An automatic column is reported only
        // if it was shrunk below its wanted width.
        if (fixed != 0.0)
            reporter(heading->text(), GetString(std::max(fixed, heading->wantedWidth())).c_str(),
                     GetString(fixed).c_str(), 1);
        else if (heading->width() < heading->wantedWidth())
            reporter(heading->text(), GetString(heading->wantedWidth()).c_str(), GetString(heading->width()).c_str(), 0);
    }
}
