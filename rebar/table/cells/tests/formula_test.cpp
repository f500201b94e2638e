// Formula cells: the language over a schedule's rows, the cell's display and width, and the limits that
// keep a stored formula from exhausting the stack.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cells_env.h"

namespace {

// Rows 0..count-1: column 0 a mark, column 1 the numbers 1..count, column 2 ten times the row.
void numbers(TableRowArray& rows, int count) {
    for (int r = 0; r < count; ++r) {
        auto* row = new TableRow;
        row->appendCell(new TableCellStr(u"A"));
        row->appendCell(new TableCellDbl(r + 1.0));
        row->appendCell(new TableCellInt(10 * r));
        rows.appendRow(row);
    }
}

TEST_F(CellsTest, FormulasEvaluateOverTheRows) {
    TableRowArray rows;
    numbers(rows, 5);
    const double pi = 3.141592653589793;
    struct Case {
        const char16_t* formula;
        int32_t column, row;
        double expected;
    } cases[] = {
        {u"2 + 3 * 4", 0, 0, 14},
        {u"1 + 2 + 3 + 4", 0, 0, 10},
        {u"1 * 2 + 3 * 4", 0, 0, 14},
        {u"1 + 2 * 3 - 4 / 2", 0, 0, 5},
        {u"2 * 3 * 4", 0, 0, 24},
        {u"8 / 2 / 2", 0, 0, 2},
        {u"(1 + 2) * 3", 0, 0, 7},  // parentheses do not group
        {u"-5", 0, 0, 0},
        {u"1 2", 0, 0, 0},
        {u"1 + * 2", 0, 0, 0},
        {u"1.5.7 + 1", 0, 0, 2.5},
        {u"pow(2,10)", 0, 0, 1024},
        {u"POW(2, 1 + 2)", 0, 0, 8},
        {u"sqrt(16)", 0, 0, 4},
        {u"sqrt([1:A])", 0, 3, 2},
        {u"OdaPI()", 0, 0, pi},
        {u"odapi()", 0, 0, pi},
        {u"x(2)", 0, 0, 0},
        {u"sums([1:0], [1:M])", 0, 0, 15},  // only the name's own length is compared
        {u"sum([1:0], [1:M])", 0, 0, 15},
        {u"sum([1:1], [2:2])", 0, 0, 2 + 3 + 10 + 20},
        {u"sum([1:3], [1:1])", 0, 0, 0},  // the end before the start
        {u"sum([1:A], [2:A])", 1, 4, 5 + 40},
        {u"sum([0:0], [M:M])", 0, 0, 15 + 100 + 0},  // the mark reads as 0
        {u"sum([1:-3], [1:99999999999])", 0, 0, 15},
        {u"[1:A] * [2:A]", 0, 3, 4 * 30},
        {u"[1:3]", 0, 0, 4},
        {u"[a:a]", 2, 2, 20},
        {u"[1:12]", 0, 0, 0},
        {u"[-1:0]", 0, 0, 0},
        {u"[1 0]", 0, 0, 0},
        {u"[1:0", 0, 0, 0},
        {u"[1:4294967296]", 0, 0, 0},  // out of the integer range: no cell
        {u"[4294967297:0]", 0, 0, 0},
        {u"", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TableCellForm::evaluateFormula(c.formula, &rows, c.column, c.row), c.expected)
            << utf8(c.formula);
    EXPECT_TRUE(std::isinf(TableCellForm::evaluateFormula(u"1 / 0", &rows, 0, 0)));
    EXPECT_TRUE(std::isnan(TableCellForm::evaluateFormula(u"sqrt(0 - 1)", &rows, 0, 0)));

    TableRowArray empty;
    EXPECT_EQ(TableCellForm::evaluateFormula(u"sum([1:0], [1:M])", &empty, 0, 0), 0.0);
    EXPECT_EQ(TableCellForm::evaluateFormula(u"2 + 2", &empty, 0, 0), 0.0);
}

// Calls nest as deep as a stored formula makes them: up to 64 they answer, beyond that a call is 0, and
// a formula far deeper than any stack would take is still answered.
TEST_F(CellsTest, DeeplyNestedCallsAreBounded) {
    TableRowArray rows;
    numbers(rows, 1);
    auto nested = [](int calls) {
        std::u16string formula;
        for (int i = 0; i < calls; ++i) formula += u"sqrt(";
        formula += u"1";
        formula.append(static_cast<size_t>(calls), u')');
        return formula;
    };
    EXPECT_EQ(TableCellForm::evaluateFormula(nested(TableCellForm::kMaxCallDepth).c_str(), &rows, 0, 0), 1.0);
    EXPECT_EQ(TableCellForm::evaluateFormula(nested(TableCellForm::kMaxCallDepth + 1).c_str(), &rows, 0, 0), 0.0);
    EXPECT_EQ(TableCellForm::evaluateFormula(nested(200000).c_str(), &rows, 0, 0), 0.0);
    // Unmatched openings and long runs of names read in time linear in the text.
    const std::u16string names(200000, u'x');
    EXPECT_EQ(TableCellForm::evaluateFormula((names + u"(").c_str(), &rows, 0, 0), 0.0);
    EXPECT_EQ(TableCellForm::evaluateFormula(std::u16string(200000, u'[').c_str(), &rows, 0, 0), 0.0);
}

// The cell shows prefix, number and suffix; its width is the number's. Without a formula it shows only
// the prefix and suffix and keeps its last value.
TEST_F(CellsTest, FormulaCellsShowTheirValue) {
    TableCell::setColumnMarginFactor(0.5);
    TableRowArray rows;
    numbers(rows, 2);
    TableCellForm cell(u"1.5 + 1");
    cell.setPrefix(u"L=");
    cell.setSuffix(u" m");
    cell.setPrecision(2);
    cell.setUnitType(Cell::kUnitsNone);
    cell.measure(true, style, &units, &rows, 0, 0);
    EXPECT_EQ(shown(&cell), u"L=2.50 m");
    EXPECT_DOUBLE_EQ(cell.value(), 2.5);
    EXPECT_DOUBLE_EQ(cell.width(), width(u"2.50") + 1.0);
    std::u16string text;
    cell.formatText(text, &units, &rows, 0, 0);
    EXPECT_EQ(text, u"L=2.50 m");
    EXPECT_TRUE(cell.isFormula());
    EXPECT_FALSE(cell.isText());
    EXPECT_EQ(cell.kind(), TableCell::kFormula);

    // The value is kept in display units: millimetres of a metre figure.
    TableCellForm total(u"sum([1:0], [1:M])");
    total.setUnitType(Cell::kUnitsMillimetres);
    total.setPrecision(0);
    total.measure(false, style, &units, &rows, 1, 0);
    EXPECT_DOUBLE_EQ(total.value(), 3000.0);

    TableCellForm none;
    none.setPrefix(u"(");
    none.setSuffix(u")");
    none.setValue(8.0);
    none.measure(true, style, &units, &rows, 0, 0);
    EXPECT_EQ(shown(&none), u"()");
    EXPECT_DOUBLE_EQ(none.value(), 8.0);
}

}  // namespace
