// The table into a spreadsheet, page by page as it is drawn, and into a text list with its summaries.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Excel.h"
#include "OvEd.h"
#include "TextExtents.h"
#include "YlShTable.h"
#include "win/text.h"

namespace {

struct ExportFunctions {
    ExcelCreateFunction create = nullptr;
    ExcelDestroyFunction destroy = nullptr;
};
// One pair serves the whole process. Both pointers are null until SetExportFun is called, and
// MakeExcelTable refuses to start while either is missing.
ExportFunctions g_export;

constexpr int32_t kContinuous = TZXL::xlContinuous;
constexpr int32_t kDouble = TZXL::xlDouble;
constexpr int32_t kThin = TZXL::xlThin;
constexpr int32_t kCentre = TZXL::xlCenter;
constexpr int32_t kLeft = TZXL::xlLeft;

// ---- the text list

// A line of blanks into which texts are placed; it grows when a text reaches past its end.
class Line {
public:
    explicit Line(size_t width = 0) : m_text(width, u' ') {}
    // Text is written over what stands there. Putting two characters at 5 into a line of 3 first
    // grows it to 7, with blanks in the gap.
    void put(size_t at, const std::u16string& text) {
        if (m_text.size() < at + text.size()) m_text.resize(at + text.size(), u' ');
        std::copy(text.begin(), text.end(), m_text.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The line ends after the text.
    void putLast(size_t at, const std::u16string& text) {
        put(at, text);
        m_text.resize(at + text.size());
    }
    const std::u16string& text() const { return m_text; }

private:
    std::u16string m_text;
};

void writeLine(std::ostream& out, const std::u16string& line) {
    // Widths are counted in UTF-16 units before this conversion to the system's ANSI code page.
    // The line end is written as two bytes, so a stream that translates newlines itself would
    // double the carriage return.
    const std::string narrow = win::wideToNarrow(line, CP_ACP);
    out.write(narrow.data(), static_cast<std::streamsize>(narrow.size()));
    out.write("\r\n", 2);
}

std::u16string centred(const std::u16string& text, size_t width) {
    // Longer text comes back uncut. An odd blank goes to the right: three characters in a width of
    // 8 get 2 blanks before and 3 after.
    if (text.size() >= width) return text;
    const size_t before = (width - text.size()) / 2;
    return std::u16string(before, u' ') + text + std::u16string(width - text.size() - before, u' ');
}

std::u16string rightAligned(const std::u16string& text, size_t width) {
    return text.size() >= width ? text : std::u16string(width - text.size(), u' ') + text;
}

std::vector<std::u16string> lines(const char16_t* text) {
    // The result has at least one line: null or empty text gives a single empty one, and a newline
    // at the end adds an empty line after it.
    std::vector<std::u16string> result(1);
    for (const char16_t* c = text; c && *c; ++c) {
        if (*c == u'\n')
            result.emplace_back();
        else
            result.back().push_back(*c);
    }
    return result;
}

std::u16string replaced(const char16_t* text, char16_t from, char16_t to) {
    std::u16string s = text ? text : u"";
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

std::u16string str(const char16_t* text) { return text ? text : u""; }

// Where a field starts in its half: centred, or at the half's start when it is wider.
size_t fieldStart(size_t half, size_t width) { return width <= half ? (half - width) / 2 : 0; }

}  // namespace

ExcelDestroyFunction SetExportFun(ExcelCreateFunction create, ExcelDestroyFunction destroy) {
    g_export.create = create;
    g_export.destroy = destroy;
    return destroy;
}

// ---- spreadsheet

void YlShTable::GetColorOrIndex(int32_t& index, int32_t& colour, int32_t tableColour) const {
    // Colour 0 stands for the table's own colour and is replaced before the lookup.
    colour = static_cast<int32_t>(ovedGetRGB(tableColour == 0 ? colorIndex() : tableColour));
    // The test is on the colour passed in: 7 goes out with the automatic index, other values with
    // the index for none, and the RGB value is filled in both cases.
    index = tableColour == 7 ? TZXL::xlColorIndexAutomatic : TZXL::xlColorIndexNone;
}

namespace {

struct LineStyle {
    int32_t style = kContinuous;
    int32_t index = TZXL::xlColorIndexNone;
    int32_t colour = 0;
};

// The borders to be styled must be chosen first, with SetAllBorders(false) and then SetBorder for
// the wanted sides; the callers below follow that order.
void apply(Excel* xl, const LineStyle& s) { xl->ApplyBorders(s.style, kThin, s.index, s.colour); }

// A line kind as the spreadsheet draws it: doubled or continuous, thin, in the line's colour.
LineStyle styleOf(const YlShTable& table, const YlShTable::LineBlock& line) {
    LineStyle s;
    s.style = line.doubled ? kDouble : kContinuous;
    table.GetColorOrIndex(s.index, s.colour, line.colour);
    return s;
}

double toSheet(UnitsAndInputs& units, double length) {
    // The conversion works in place through the pointer, on this function's own copy, so the
    // caller's length is untouched.
    units.rozmerTextuAcad2XL(nullptr, &length);
    return length;
}
}  // namespace

void YlShTable::drawHeader(int32_t& row, Excel* xl, int32_t& leafColumns) const {
    // The width of the table in sheet columns: a heading split into three counts three. Columns
    // with no heading count nothing and are skipped below too.
    int32_t total = 0;
    for (int32_t column : m_columnOrder)
        if (const TableCell* heading = GetHeadCell(column)) total += heading->columnSpan();
    const int32_t firstRow = row;
    const int32_t headRows = m_head.rowCount();
    int32_t i = 0;
    for (const TableRow* r = m_head.firstRow(); r && i < headRows - 1; r = r->next(), ++i) {
        const double h = toSheet(m_units, rowHeight(i));
        const int32_t m = r->cellCount();
        for (int32_t k = 0; k < m; ++k) {
            // A lone cell spreads over the whole width. Of two cells the first takes all but the
            // last column: with a total of 7, columns 1 to 6 are merged and the second cell stands
            // in 7. Other rows put one cell in one column.
            if (m == 1 && total > 1) {
                xl->SelectRange(1, row, total, row);
                xl->SetMerge(true);
            } else if (m == 2 && total > 2) {
                if (k == 0) {
                    xl->SelectRange(1, row, total - 1, row);
                    xl->SetMerge(true);
                } else {
                    xl->SelectCell(total, row);
                }
            } else {
                xl->SelectCell(k + 1, row);
            }
            xl->SetHeight(h);
            const TableCell* cell = static_cast<unsigned>(k) < m_columnOrder.size() ? r->cellAt(m_columnOrder[k]) : nullptr;
            if (cell) SetShownText(xl, cell->displayText(), true);
        }
        ++row;
    }
    // The column heading row.
    xl->SelectCell(1, row);
    xl->SetHeight(toSheet(m_units, rowHeight(headRows - 1)));
    // The number of sheet rows the column headings need, set by the most deeply divided heading.
    int32_t depth = 1;
    for (int32_t column : m_columnOrder) {
        const TableCell* heading = GetHeadCell(column);
        if (heading && heading->isText()) depth = std::max(depth, static_cast<const TableCellStr*>(heading)->depth());
    }
    // The sheet column where a heading begins, which runs ahead of its position once a heading is
    // divided: spans 1, 3, 1 start at columns 1, 2 and 5.
    int32_t c = 1;
    for (unsigned position = 0; position < m_columnOrder.size(); ++position) {
        TableCell* heading = GetHeadCell(m_columnOrder[position]);
        if (!heading) continue;
        const int32_t span = heading->columnSpan();
        xl->SelectCell(static_cast<int32_t>(position) + 1, row);
        if (depth > 1) {
            // A divided heading is merged across its span in the top row, and exportToSheet fills
            // in its parts below. An undivided one is merged downwards instead: at row 5 with
            // depth 3 it covers rows 5 to 7.
            if (span != 1 || heading->hasSubCells()) {
                xl->SelectRange(c, row, c + span - 1, row);
                xl->SetMerge(true);
                xl->SetWidth(toSheet(m_units, heading->width()));
            } else {
                xl->SelectRange(c, row, c, row + depth - 1);
                xl->SetMerge(true);
            }
        }
        SetShownText(xl, heading->displayText(), true);
        if (heading->hasSubCells()) heading->exportToSheet(xl, row, c, true);
        // Each sheet column takes the width of the table's column it holds.
        OdArray<TableCell*> leaves;
        heading->collectLeaves(leaves);
        for (unsigned l = 0; l < leaves.size(); ++l) {
            xl->SelectCell(c + static_cast<int32_t>(l), row);
            xl->SetWidth(toSheet(m_units, leaves[l]->width()));
        }
        c += span;
    }
    // From the first heading row to the last, so that the ranges below take in the divided
    // headings.
    row += depth - 1;
    xl->SelectRange(1, firstRow, total, row);
    // The borders go on in two passes, because one call gives a single style to the sides chosen:
    // first the bottom edge in the head line's style, then the inner lines in the vertical line's
    // style.
    xl->SetAllBorders(false);
    xl->SetBorder(TZXL::xlEdgeBottom, true);
    apply(xl, styleOf(*this, m_headLine));
    xl->SetAlignment(kCentre, kCentre);
    // The bottom edge is switched off again, or the second pass would restyle it.
    xl->SetBorder(TZXL::xlEdgeBottom, false);
    xl->SetBorder(TZXL::xlInsideVertical, true);
    // A range of one row has no horizontal lines inside it, so that side is chosen for a taller
    // head alone.
    if (row > firstRow) xl->SetBorder(TZXL::xlInsideHorizontal, true);
    apply(xl, styleOf(*this, m_vertLine));
    leafColumns = total;
    // On return row is the first row under the head, where drawTable starts to write.
    ++row;
}

void YlShTable::drawTable(int32_t first, int32_t end, int32_t& row, Excel* xl,
                          const OdArray<int32_t>& textColumns) const {
    // The page counts may reach past the last body row, so the end is cut to the rows there are.
    end = std::min(end, m_table.rowCount());
    const int32_t headRows = m_head.rowCount();
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    // Worked out once per page, not per row: the undivided cells under each heading, the body
    // column of the first of them, and whether the column goes out as text. With three leaves and
    // a first column of 4, the row's cells 4, 5 and 6 are written.
    std::vector<OdArray<TableCell*>> leaves(static_cast<size_t>(positions));
    std::vector<int32_t> firsts(leaves.size(), 0);
    std::vector<bool> asIs(leaves.size(), false);
    for (int32_t j = 0; j < positions; ++j) {
        if (TableCell* heading = GetHeadCell(m_columnOrder[j])) heading->collectLeaves(leaves[j]);
        firsts[j] = static_cast<int32_t>(ColumnInTable(m_columnOrder[j]));
        asIs[j] = textColumns.contains(m_columnOrder[j]);
    }
    const int32_t firstWritten = row;
    int32_t lastColumn = 0;
    // A negative start finds no row, and then nothing is written.
    const TableRow* r = first >= 0 ? m_table.rowAt(first) : nullptr;
    for (int32_t i = first; r && i < end; ++i, r = r->next()) {
        int32_t c = 1;
        for (int32_t j = 0; j < positions; ++j)
            for (unsigned l = 0; l < leaves[j].size(); ++l) {
                TableCell* cell = r->cellAt(firsts[j] + static_cast<int32_t>(l));
                // c does not advance for a missing cell, so the cells after it move one sheet
                // column to the left.
                if (!cell) continue;
                xl->SelectCell(c, row);
                // A formula is worked out at its own column, as the layout does: "A" in it names that column.
                if (cell->isFormula())
                    cell->measure(true, m_styles[j == 0 ? kColumnStyle : kTableStyle], &m_units, &m_table,
                                  firsts[j] + static_cast<int32_t>(l), i);
                // A sketch or a cell without text writes nothing but keeps its sheet column, since
                // c still advances below.
                if (!cell->isSketch() && cell->displayText()) {
                    if (asIs[j])
                        SetShownText(xl, cell->displayText(), true);
                    else
                        SetShownText(xl, cell->displayText(), false);
                }
                lastColumn = std::max(lastColumn, c);
                ++c;
            }
        // Row heights are numbered through head and body together, so body row i is found after
        // the head rows.
        xl->SetHeight(toSheet(m_units, rowHeight(headRows + i)));
        ++row;
    }
    const int32_t written = row - firstWritten;
    if (end == 0 || written <= 0) return;
    // The caller gets the last row written, not the next free one; MakeExcelTable frames the page
    // to this row and then steps on. When no row was written the method has already returned with
    // row unchanged.
    --row;
    xl->SelectRange(1, firstWritten, lastColumn, row);
    xl->SetAlignment(kCentre, kCentre);
    // Inner horizontal lines need at least two rows.
    if (written > 1) {
        xl->SetAllBorders(false);
        xl->SetBorder(TZXL::xlInsideHorizontal, true);
        apply(xl, styleOf(*this, m_horzLine));
    }
    // Switched off before the vertical lines are styled, so that the horizontal ones keep their
    // own style.
    xl->SetBorder(TZXL::xlInsideHorizontal, false);
    xl->SetBorder(TZXL::xlInsideVertical, true);
    apply(xl, styleOf(*this, m_vertLine));
}

void YlShTable::drawFoot(int32_t first, Excel* xl) const {
    if (m_foot.rowCount() == 0) return;
    int32_t total = 0;
    for (int32_t column : m_columnOrder)
        if (const TableCell* heading = GetHeadCell(column)) total += heading->columnSpan();
    const LineStyle vertical = styleOf(*this, m_vertLine);
    int32_t j = 0;
    for (const TableRow* r = m_foot.firstRow(); r; r = r->next(), ++j) {
        // k counts the sheet columns of the cells met in this foot row. mergeStart is 0 while no
        // run of merged cells is open, which works because k starts at 1.
        int32_t k = 0, mergeStart = 0, mergeEnd = 0;
        // Gathers the sum of a run of merged cells. If cells 2 and 3 hold 10 and 20 and join the
        // next, and cell 4 holds 5, the range 2 to 4 is merged and shows 35.
        std::unique_ptr<TableCell> pending;
        for (int32_t column : m_columnOrder) {
            OdArray<TableCell*> leaves;
            if (TableCell* heading = GetHeadCell(column)) heading->collectLeaves(leaves);
            for (unsigned l = 0; l < leaves.size(); ++l) {
                const int32_t index = column + static_cast<int32_t>(l);
                TableCell* cell = r->cellAt(index);
                if (!cell) continue;
                ++k;
                if (cell->mergeWithNext()) {
                    if (mergeStart == 0) mergeStart = k;
                    // A text inside a run has no amount to add, so it extends the merged range and
                    // leaves the sum alone.
                    if (!cell->isText()) {
                        if (pending) {
                            pending->addAssign(*cell);
                        } else {
                            pending.reset(new TableCellDbl());
                            pending->assign(*cell);
                        }
                    }
                    continue;
                }
                if (pending) {
                    pending->addAssign(*cell);
                    cell = pending.get();
                    // The sum has no text yet; measuring it makes the one shown below. From here
                    // on cell points into pending, which therefore has to live until the text is
                    // written.
                    cell->measure(true, m_styles[kFootStyle], &m_units, &m_foot, index, 0);
                }
                if (mergeStart) mergeEnd = k;
                // A foot formula reads the body's cells, as in the drawn table.
                if (cell->isFormula()) cell->measure(true, m_styles[kFootStyle], &m_units, &m_table, index, 0);
                if (cell->displayText()) {
                    if (mergeStart < mergeEnd) {
                        xl->SelectRange(mergeStart, first + j, mergeEnd, first + j);
                        xl->SetMerge(true);
                        mergeStart = mergeEnd = 0;
                    } else {
                        xl->SelectCell(k, first + j);
                    }
                    // The label is a text; the sums are numbers.
                    if (cell == r->firstCell())
                        SetShownText(xl, cell->displayText(), true);
                    else
                        SetShownText(xl, cell->displayText(), false);
                    // The first column holds the label, set to the left and without side lines.
                    if (k < 2) {
                        xl->SetAlignment(kLeft, kCentre);
                    } else {
                        xl->SetAllBorders(false);
                        xl->SetBorder(TZXL::xlEdgeLeft, true);
                        // The right edge of the last column is left out, as it belongs to the
                        // frame that MakeExcelTable draws after the foot.
                        if (k != total) xl->SetBorder(TZXL::xlEdgeRight, true);
                        xl->ApplyBorders(kContinuous, kThin, vertical.index, vertical.colour);
                        xl->SetAlignment(kCentre, kCentre);
                    }
                }
                // The next run must start from nothing, also when this cell had no text to write.
                pending.reset();
            }
        }
    }
    const int32_t last = first + m_foot.rowCount() - 1;
    // With a single row, its top edge is also the top of the sum row, and the sum line below is
    // enough. Several rows get a top edge and lines between them first.
    if (m_foot.rowCount() > 1) {
        xl->SelectRange(1, first, total, first);
        xl->SetAllBorders(false);
        xl->SetBorder(TZXL::xlEdgeTop, true);
        apply(xl, vertical);
        xl->SelectRange(1, first, total, last);
        xl->SetAllBorders(false);
        xl->SetBorder(TZXL::xlInsideHorizontal, true);
        apply(xl, vertical);
    }
    // Styled last, so that above the final row the sum line replaces the inner line just drawn
    // there.
    const LineStyle sum = styleOf(*this, m_sumRowLine);
    xl->SelectRange(1, last, total, last);
    xl->SetAllBorders(false);
    xl->SetBorder(TZXL::xlEdgeTop, true);
    apply(xl, sum);
}

bool YlShTable::MakeExcelTable(const OdArray<int32_t>& textColumns) const {
    if (!g_export.create || !g_export.destroy) return false;
    Excel* xl = nullptr;
    g_export.create(&xl);
    // No workbook (the documents folder cannot take one): nothing was exported.
    if (!xl) return false;
    const LineStyle frame = styleOf(*this, m_frameLine);
    xl->SetPage(toSheet(m_units, m_width.length()), toSheet(m_units, m_height.length()),
                toSheet(m_units, m_topBorder.length()), toSheet(m_units, m_bottomBorder.length()),
                toSheet(m_units, m_leftBorder.length()), toSheet(m_units, m_rightBorder.length()), 0.0, 0.0);
    // A table not yet laid out has no column order, and the headings and cells are reached through
    // it. The layout is stored in the table although the export is const.
    if (m_columnOrder.empty()) const_cast<YlShTable*>(this)->calculate();
    makeTxtStyles();
    const OdArray<int32_t> pages = GetCountRows();
    auto drawFrame = [&](int32_t leaves, int32_t from, int32_t to) {
        xl->SelectRange(1, from, leaves, to);
        xl->SetAllBorders(false);
        xl->SetOutline(true);
        apply(xl, frame);
    };
    // next is the first body row of a page and row the sheet row being written. Pages of 30 and 12
    // rows call drawTable with 0 to 30 and then 30 to 42, each below a head of its own.
    int32_t row = 1, next = 0, leaves = 0, pageFirst = 1;
    for (unsigned p = 0; p < pages.size(); ++p) {
        pageFirst = row;
        drawHeader(row, xl, leaves);
        drawTable(next, next + pages[p], row, xl, textColumns);
        // Pages before the last are closed here. The frame of the last one waits for the foot,
        // which it has to enclose.
        if (p + 1 < pages.size()) {
            xl->AddRowBreak(row + 1);
            drawFrame(leaves, pageFirst, row);
        }
        next += pages[p];
        // Past the last body row, to where the next head or the foot begins.
        ++row;
    }
    drawFoot(row, xl);
    if (!pages.empty()) {
        // Without foot rows this is row - 1, the last body row, so the frame closes there.
        const int32_t lastFoot = row + m_foot.rowCount() - 1;
        xl->AddRowBreak(lastFoot + 1);
        drawFrame(leaves, pageFirst, lastFoot);
    }
    // The outcome is read before the object goes away, and the object is destroyed whether or not
    // it was saved.
    const bool saved = xl->Close();
    g_export.destroy(&xl);
    return saved;
}

// ---- text list

bool YlShTable::withOut(int32_t position, const OdArray<int32_t>& excluded) const {
    // Takes a position in the drawn order, while the excluded list holds column ids. A position
    // out of range counts as not excluded.
    return position >= 0 && static_cast<unsigned>(position) < m_columnOrder.size() &&
           excluded.contains(m_columnOrder[position]);
}

int32_t YlShTable::maxStrlen(const char16_t* text) {
    // The longest single line counts, not the whole text: lines of 2 and 4 characters give 4.
    size_t longest = 0;
    for (const std::u16string& line : lines(text)) longest = std::max(longest, line.size());
    return static_cast<int32_t>(longest);
}

bool YlShTable::MakeTXTTable(std::ostream& out, const OdArray<int32_t>& excluded) const {
    writeLine(out, u"");
    if (m_drawDocumentation) {
        std::vector<CellText> left, right;
        GetDocRows(left, right);
        // The right texts start at a common column behind the longest left one: a left text of 10
        // characters gives 5 + 10 + 1 = 16. With no left texts they start at 5.
        size_t wL = 5, wR = 0;
        for (const CellText& t : left)
            if (!t.empty()) wL = std::max(wL, 5 + std::u16string(t.get()).size() + 1);
        for (const CellText& t : right)
            if (!t.empty()) wR = std::max(wR, std::u16string(t.get()).size() + 1);
        // Both lists are read with one index, so GetDocRows has to give them the same length. A
        // pair with both sides empty takes no line.
        for (size_t i = 0; i < left.size(); ++i) {
            if (left[i].empty() && right[i].empty()) continue;
            Line line(wL + wR);
            if (!left[i].empty()) line.put(0, left[i].get());
            if (!right[i].empty()) line.put(wL, right[i].get());
            writeLine(out, line.text());
        }
        writeLine(out, u"");
    }
    // The included columns, their widths and the heading lines.
    std::vector<int32_t> firsts;
    std::vector<size_t> widths;
    std::vector<std::vector<std::u16string>> headingLines;
    for (unsigned p = 0; p < m_columnOrder.size(); ++p) {
        if (withOut(static_cast<int32_t>(p), excluded)) continue;
        const TableCell* heading = GetHeadCell(m_columnOrder[p]);
        const std::vector<std::u16string> parts =
            lines(replaced(heading ? heading->displayText() : nullptr, u'\v', u'\n').c_str());
        size_t width = 0;
        for (const auto& part : parts) width = std::max(width, part.size());
        const size_t column = widths.size();
        for (size_t k = 0; k < parts.size(); ++k) {
            if (headingLines.size() <= k) headingLines.emplace_back();
            while (headingLines[k].size() < column) headingLines[k].push_back(u" ");
            headingLines[k].push_back(parts[k]);
        }
        // Two more than the longest line, which leaves a blank on either side once the text is
        // centred.
        widths.push_back(width + 2);
        firsts.push_back(static_cast<int32_t>(ColumnInTable(m_columnOrder[p])));
    }
    // The texts of a body row: a missing cell is skipped and the next one takes its place.
    auto rowTexts = [&](const TableRow* r) {
        std::vector<const char16_t*> texts;
        for (int32_t index : firsts)
            if (const TableCell* cell = r->cellAt(index)) texts.push_back(cell->displayText());
        return texts;
    };
    // The body is walked once to widen the columns and again to print, because the rules and
    // headings above it need the final widths.
    for (const TableRow* r = m_table.firstRow(); r; r = r->next()) {
        const std::vector<const char16_t*> texts = rowTexts(r);
        // Both bounds count: a row with missing cells has fewer texts than there are columns.
        for (size_t t = 0; t < texts.size() && t < widths.size(); ++t)
            widths[t] = std::max(widths[t], static_cast<size_t>(maxStrlen(texts[t])) + 2);
    }
    size_t w = 0;
    for (size_t width : widths) w += width;
    if (!m_inscription.empty()) writeLine(out, m_inscription.get());
    const std::u16string rule(w, u'-');
    writeLine(out, rule);
    for (const auto& entries : headingLines) {
        std::u16string line;
        for (size_t k = 0; k < entries.size() && k < widths.size(); ++k) line += centred(entries[k], widths[k]);
        writeLine(out, line);
    }
    writeLine(out, rule);
    for (const TableRow* r = m_table.firstRow(); r; r = r->next()) {
        const std::vector<const char16_t*> texts = rowTexts(r);
        std::u16string line;
        // A vertical tab breaks the line in a heading but becomes a blank here, so it does not
        // split a body row.
        for (size_t t = 0; t < texts.size() && t < widths.size(); ++t)
            line += centred(replaced(texts[t], u'\v', u' '), widths[t]);
        writeLine(out, line);
    }
    writeLine(out, rule);
    return true;
}

namespace {

// The rows of a summary: a label cell and a number cell each, and the printing of them.
void printSummary(std::ostream& out, TableRowArray& rows, UnitsAndInputs& units, const char16_t* title,
                  const char16_t* left, const char16_t* right, const char16_t* total) {
    // The texts are formatted once and kept, as the widths of both fields must be known before the
    // first line is printed.
    std::vector<std::pair<std::u16string, std::u16string>> texts;
    size_t wL = 0, wV = 0;
    int32_t index = 0;
    for (TableRow* r = rows.firstRow(); r; r = r->next(), ++index) {
        std::u16string label, value;
        if (TableCell* cell = r->cellAt(0)) cell->formatText(label, &units, &rows, 0, index);
        if (TableCell* cell = r->cellAt(1)) cell->formatText(value, &units, &rows, 1, index);
        wL = std::max(wL, label.size());
        wV = std::max(wV, value.size());
        texts.emplace_back(std::move(label), std::move(value));
    }
    const std::u16string h1 = str(left), h2 = str(right), t = str(title);
    // The widest of title, rows and headings decides, with two blanks between the fields. A title
    // of 10, fields of 4 and 6 and headings of 8 and 6 give max(10, 12, 16) = 16, so both halves
    // are 8. The left heading fills its half, so the right one starts at 0 + 8 + 1 = 9.
    const size_t width = std::max({t.size(), wL + wV + 2, h1.size() + h2.size() + 2});
    // The left half takes the odd column: 17 splits into 9 and 8.
    const size_t halfL = (width + 1) / 2, halfR = width / 2;
    // A left field wider than its half pushes the right half on, so the two never overlap.
    const size_t rightStart =
        std::max({halfL, fieldStart(halfL, wL) + wL + 1, fieldStart(halfL, h1.size()) + h1.size() + 1});
    // One dash fewer than the width; the test keeps an empty summary from wrapping the unsigned 0
    // round.
    const std::u16string rule(width > 0 ? width - 1 : 0, u'-');
    writeLine(out, t);
    writeLine(out, rule);
    Line heading;
    heading.put(fieldStart(halfL, h1.size()), h1);
    heading.putLast(rightStart + fieldStart(halfR, h2.size()), h2);
    writeLine(out, heading.text());
    writeLine(out, rule);
    for (const auto& row : texts) {
        Line line;
        // The field is centred by its widest text and shorter texts are set to its right, so
        // labels and numbers end in line.
        line.put(fieldStart(halfL, wL), rightAligned(row.first, wL));
        line.putLast(rightStart + fieldStart(halfR, wV), rightAligned(row.second, wV));
        writeLine(out, line.text());
    }
    if (!total) return;
    writeLine(out, rule);
    // The total is worked out as if it stood in column 1 just under the last row, but it is not
    // added to rows.
    TableCellForm sum(u"sum([1:0], [1:M])");
    sum.setUnitType(Cell::kUnitsNone);
    std::u16string value;
    sum.formatText(value, &units, &rows, 1, rows.rowCount());
    const std::u16string label = total;
    // A total can be longer than the numbers it sums, so its place is found from the wider of the
    // two.
    const size_t valueWidth = std::max(wV, value.size());
    Line line;
    line.put(0, label);
    // A long label pushes the total on, with one blank between them.
    line.putLast(std::max(rightStart + fieldStart(halfR, valueWidth), label.size() + 1), rightAligned(value, wV));
    writeLine(out, line.text());
}

}  // namespace

bool YlShTable::TXTSummary1(std::ostream& out, int32_t group, int32_t value, const char16_t* title,
                            const char16_t* left, const char16_t* right, const char16_t* total) const {
    writeLine(out, u"");
    TableRowArray rows;
    // Finds the row of a label already met; the rows themselves keep the order of first
    // appearance. Labels A, B, A with 2, 5, 3 print A 5 and then B 5.
    std::unordered_map<std::u16string, TableRow*> byLabel;
    int32_t index = 0;
    for (const TableRow* r = m_table.firstRow(); r; r = r->next(), ++index) {
        std::u16string label;
        if (TableCell* cell = r->cellAt(group)) cell->formatText(label, &m_units, &m_table, group, index);
        std::unique_ptr<TableCellDbl> amount(new TableCellDbl());
        // A missing value cell counts nothing.
        if (const TableCell* cell = r->cellAt(value)) amount->assign(*cell);
        amount->setUnitType(Cell::kUnitsNone);
        // Rows with an empty label are never joined: each stays a line of its own with its own
        // amount.
        auto found = label.empty() ? byLabel.end() : byLabel.find(label);
        if (found != byLabel.end()) {
            // The amount is added to the number cell of the earlier row, and the temporary cell is
            // freed on leaving this pass.
            found->second->cellAt(1)->addAssign(*amount);
            continue;
        }
        TableRow* row = new TableRow();
        row->appendCell(new TableCellStr(label.empty() ? nullptr : label.c_str()));
        // Ownership passes to the row here, so the smart pointer no longer frees the cell.
        row->appendCell(amount.release());
        rows.appendRow(row);
        if (!label.empty()) byLabel.emplace(label, row);
    }
    printSummary(out, rows, m_units, title, left, right, total);
    return true;
}

bool YlShTable::TXTSummary2(std::ostream& out, int32_t level, const char16_t* title, const char16_t* left,
                            const char16_t* right, const char16_t* total) const {
    int32_t groupPosition = -1;
    const TableCellStr* group = nullptr;
    // The first divided heading in the drawn order is the one summed up; later ones are not looked
    // at.
    for (unsigned p = 0; p < m_columnOrder.size() && !group; ++p) {
        const TableCell* heading = GetHeadCell(m_columnOrder[p]);
        if (heading && heading->isText() && heading->hasSubCells()) {
            group = static_cast<const TableCellStr*>(heading);
            groupPosition = static_cast<int32_t>(p);
        }
    }
    // With no divided heading the title is still printed, and false tells the caller that no
    // summary followed.
    if (!group) {
        writeLine(out, u"");
        writeLine(out, str(title));
        return false;
    }
    writeLine(out, u"");
    // The labels: the grades (level 1) or the diameters under each grade (level 0).
    std::vector<const TableCellStr*> labels;
    auto subRow = [](const TableCellStr* parent, std::vector<const TableCellStr*>& into) {
        if (!parent || parent->subCellCount() == 0) return;
        // The first sub-cell leads to its neighbours, so the list is that cell followed by its
        // next cells.
        const TableCellStr* first = parent->subCell(0);
        into.push_back(first);
        for (int32_t i = 0; i < first->nextCellCount(); ++i) into.push_back(first->nextCell(i));
    };
    std::vector<const TableCellStr*> grades;
    subRow(group, grades);
    if (level == 1)
        labels = grades;
    else
        for (const TableCellStr* grade : grades) subRow(grade, labels);
    // The values: the weights per diameter, or the totals per grade of the last foot row.
    const TableRow* source = level == 1 ? m_foot.lastRow() : m_foot.rowAt(2);
    // A foot without that row or cell leaves this null, and the labels are then printed with sums
    // of 0.
    const TableCell* cell =
        source ? source->cellAt(static_cast<int32_t>(ColumnInTable(m_columnOrder[groupPosition]))) : nullptr;
    TableRowArray rows;
    // cell is not reset between labels: each label takes the run where the one before it stopped,
    // so labels and foot cells must stand in the same order. If 10 joins the 20 after it and 5
    // stands alone, the first label gets 30 and the second 5.
    for (const TableCellStr* label : labels) {
        double sum = 0.0;
        // A run of cells merged with the next and the cell that ends it; missing cells count nothing.
        while (cell) {
            sum += cell->value();
            const bool merged = cell->mergeWithNext() != 0;
            // Moves on before the test, so the next label begins behind the cell that ended this
            // run.
            cell = cell->next();
            if (!merged) break;
        }
        TableRow* row = new TableRow();
        TableCellStr* text = new TableCellStr();
        text->assign(*label);
        row->appendCell(text);
        TableCellDbl* amount = new TableCellDbl(sum);
        amount->setUnitType(Cell::kUnitsNone);
        row->appendCell(amount);
        rows.appendRow(row);
    }
    printSummary(out, rows, m_units, title, left, right, total);
    return true;
}

bool YlShTable::MakeTXTSummary(std::ostream& out, int32_t a, int32_t b, const char16_t* title,
                               const char16_t* left, const char16_t* right, const char16_t* total) const {
    // From 0 up, a is the body column to group by and b the column to add up. The negative values
    // choose the summaries read from the foot, where b is not used; below -2 nothing is written.
    if (a >= 0) return TXTSummary1(out, a, b, title, left, right, total);
    if (a == -1) return TXTSummary2(out, 0, title, left, right, total);
    if (a == -2) return TXTSummary2(out, 1, title, left, right, total);
    return false;
}
