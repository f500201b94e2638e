// Formula cells and their language: numbers, cell references [column:row], the operators * / + -
// (products first, then sums, each from the left) and the calls OdaPI(), pow(a,b), sqrt(x) and
// sum([c1:r1],[c2:r2]). Anything malformed gives 0; there is no error reporting.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "CellFiling.h"
#include "TableCell.h"
#include "TableRow.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

using namespace cellfiling;

namespace {

using Text = std::u16string_view;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isColumnLetter(char16_t c) { return c == u'a' || c == u'A'; }

bool startsWithNoCase(Text text, const char16_t* name) {
    const size_t n = win::length(name);
    return text.size() >= n && win::compareNoCaseN(text.data(), name, n) == 0;
}

// The integer of a reference; a number outside the Int32 range names no cell.
bool referenceNumber(Text text, int32_t& out) {
    const std::u16string copy(text);
    const int64_t value = win::parseInt64(copy.c_str(), nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

double cellValue(const TableRowArray* rows, int32_t column, int32_t row) {
    if (column < 0 || row < 0) return 0.0;
    const TableRow* r = rows->rowAt(row);
    const TableCell* cell = r ? r->cellAt(column) : nullptr;
    return cell ? cell->value() : 0.0;
}

// The pairs of brackets and parentheses of a whole formula, found once so that reading stays linear
// and nested calls share them. A pair read inside a part of the formula counts only when it closes
// inside that part: the match of an opening is found scanning forward from it, the same in the whole
// and in any part.
class Pairs {
public:
    explicit Pairs(Text text) : m_text(text), m_close(text.size(), -1), m_nextParen(text.size() + 1, -1) {
        std::vector<int32_t> brackets, parens;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c == u'[') brackets.push_back(int32_t(i));
            else if (c == u']' && !brackets.empty()) {
                m_close[brackets.back()] = int32_t(i);
                brackets.pop_back();
            } else if (c == u'(') parens.push_back(int32_t(i));
            else if (c == u')' && !parens.empty()) {
                m_close[parens.back()] = int32_t(i);
                parens.pop_back();
            }
        }
        for (size_t i = text.size(); i-- > 0;)
            m_nextParen[i] = text[i] == u'(' || text[i] == u')' ? int32_t(i) : m_nextParen[i + 1];
    }
    Text text() const { return m_text; }
    // The "]" before end that matches the "[" at i, or -1.
    int32_t closeBracket(size_t i, size_t end) const { return inside(m_close[i], end); }
    // The ")" before end that closes the first "(" from i on; -1 when a ")" comes first or nothing
    // closes it.
    int32_t callEnd(size_t i, size_t end) const {
        const int32_t open = inside(m_nextParen[i], end);
        if (open < 0 || m_text[open] == u')') return -1;
        return inside(m_close[open], end);
    }

private:
    static int32_t inside(int32_t position, size_t end) { return position >= 0 && size_t(position) < end ? position : -1; }

    Text m_text;
    std::vector<int32_t> m_close;
    std::vector<int32_t> m_nextParen;
};

double evaluateRange(const Pairs& pairs, size_t begin, size_t end, const TableRowArray* rows, int32_t column,
                     int32_t row, int depth);

// "[c:r]": the column before the first ":" and the row after the last one, either of them the current
// one when an "a" or "A" stands on its side.
double reference(Text ref, const TableRowArray* rows, int32_t column, int32_t row) {
    const size_t colon = ref.find(u':', 1);
    if (colon == Text::npos) return 0.0;
    int32_t c = column, r = row;
    const Text before = ref.substr(1, colon - 1);
    if (std::none_of(before.begin(), before.end(), isColumnLetter) && !referenceNumber(ref.substr(1), c)) return 0.0;
    const Text after = ref.substr(colon + 1);
    if (std::none_of(after.begin(), after.end(), isColumnLetter) &&
        !referenceNumber(ref.substr(ref.rfind(u':') + 1), r))
        return 0.0;
    return cellValue(rows, c, r);
}

// One position of a sum's range: "M" the last column of the first row or the last row, "A" the current
// one (upper case, first character only), else the integer.
int32_t rangePart(Text part, bool isColumn, const TableRowArray* rows, int32_t column, int32_t row) {
    if (!part.empty() && part[0] == u'M') {
        if (!isColumn) return rows->rowCount() - 1;
        const TableRow* first = rows->firstRow();
        return first ? first->cellCount() - 1 : -1;
    }
    if (!part.empty() && part[0] == u'A') return isColumn ? column : row;
    return win::toInt(std::u16string(part).c_str());
}

double sum(Text call, const TableRowArray* rows, int32_t column, int32_t row) {
    int32_t parts[4] = {0, 0, 0, 0};  // c1, r1, c2, r2
    size_t from = 0;
    for (int range = 0; range < 2; ++range) {
        const size_t open = call.find(u'[', from);
        if (open == Text::npos) break;
        const size_t colon = call.find(u':', open + 1);
        if (colon == Text::npos) break;
        parts[2 * range] = rangePart(call.substr(open + 1, colon - open - 1), true, rows, column, row);
        const size_t close = call.find(u']', colon + 1);
        if (close == Text::npos) break;
        parts[2 * range + 1] = rangePart(call.substr(colon + 1, close - colon - 1), false, rows, column, row);
        from = close + 1;
    }
    const int32_t c1 = std::max(parts[0], 0), r1 = std::max(parts[1], 0), c2 = parts[2], r2 = parts[3];
    // Only cells that exist are visited, whatever range the text names.
    double total = 0.0;
    int32_t r = r1;
    for (const TableRow* line = rows->rowAt(r1); line && r <= r2; line = line->next(), ++r) {
        int32_t c = c1;
        for (const TableCell* cell = line->cellAt(c1); cell && c <= c2; cell = cell->next(), ++c) total += cell->value();
    }
    return total;
}

// A call's text runs from its name at begin to its closing ")" at end.
double call(const Pairs& pairs, size_t begin, size_t end, const TableRowArray* rows, int32_t column, int32_t row,
            int depth) {
    if (depth >= TableCellForm::kMaxCallDepth) return 0.0;
    const Text text = pairs.text().substr(begin, end - begin);
    const size_t open = begin + text.find(u'(');  // a call always holds its "("
    if (startsWithNoCase(text, u"OdaPI")) return 3.141592653589793;
    if (startsWithNoCase(text, u"pow")) {
        const size_t comma = text.rfind(u',');
        if (comma == Text::npos || begin + comma < open) return 0.0;
        return std::pow(evaluateRange(pairs, open + 1, begin + comma, rows, column, row, depth + 1),
                        evaluateRange(pairs, begin + comma + 1, end, rows, column, row, depth + 1));
    }
    if (startsWithNoCase(text, u"sqrt")) return std::sqrt(evaluateRange(pairs, open + 1, end, rows, column, row, depth + 1));
    if (startsWithNoCase(text, u"sum")) return sum(text, rows, column, row);
    return 0.0;
}

double evaluateRange(const Pairs& pairs, size_t begin, size_t end, const TableRowArray* rows, int32_t column,
                     int32_t row, int depth) {
    if (!rows || rows->rowCount() == 0) return 0.0;
    const Text formula = pairs.text();
    std::vector<double> operands;
    std::vector<char16_t> operators;
    for (size_t i = begin; i < end;) {
        const char16_t c = formula[i];
        if (c == u'*' || c == u'+' || c == u'-' || c == u'/') {
            operators.push_back(c);
            ++i;
        } else if (c == u'[') {
            const int32_t close = pairs.closeBracket(i, end);
            if (close < 0) {
                operands.push_back(0.0);
                ++i;
            } else {
                operands.push_back(reference(formula.substr(i, close - i + 1), rows, column, row));
                i = size_t(close) + 1;
            }
        } else if (isDigit(c)) {
            size_t j = i;
            while (j < end && (isDigit(formula[j]) || formula[j] == u'.')) ++j;
            operands.push_back(win::toDouble(std::u16string(formula.substr(i, j - i)).c_str()));
            i = j;
        } else if (c > u'9') {
            const int32_t close = pairs.callEnd(i, end);
            if (close < 0) {
                operands.push_back(0.0);
                ++i;
            } else {
                operands.push_back(call(pairs, i, size_t(close), rows, column, row, depth));
                i = size_t(close) + 1;
            }
        } else {
            ++i;
        }
    }
    if (operands.size() != operators.size() + 1) return 0.0;
    // Products and quotients first, then sums and differences, each from the left.
    std::vector<double> terms{operands[0]};
    std::vector<char16_t> signs;
    for (size_t k = 0; k < operators.size(); ++k) {
        const double v = operands[k + 1];
        switch (operators[k]) {
            case u'*': terms.back() *= v; break;
            case u'/': terms.back() /= v; break;
            default:
                signs.push_back(operators[k]);
                terms.push_back(v);
        }
    }
    double result = terms[0];
    for (size_t k = 0; k < signs.size(); ++k) result = signs[k] == u'+' ? result + terms[k + 1] : result - terms[k + 1];
    return result;
}

}  // namespace

double TableCellForm::evaluateFormula(const char16_t* formula, const TableRowArray* rows, int32_t column,
                                      int32_t row) {
    if (!formula || !rows || rows->rowCount() == 0) return 0.0;
    const Pairs pairs(Text(formula, win::length(formula)));
    return evaluateRange(pairs, 0, pairs.text().size(), rows, column, row, 0);
}

// ---- TableCellForm

TableCellForm::TableCellForm() : m_precision(3), m_value(0.0) {}

TableCellForm::TableCellForm(const char16_t* formula) : TableCellStr(formula), m_precision(3), m_value(0.0) {}

TableCellForm::TableCellForm(const TableCellForm& other)
    : TableCellStr(other), m_precision(other.m_precision), m_value(other.m_value), m_prefix(other.m_prefix),
      m_suffix(other.m_suffix) {}

TableCellForm::~TableCellForm() = default;

void TableCellForm::assign(const TableCell& other) {
    TableCellStr::assign(other);
    const auto* form = dynamic_cast<const TableCellForm*>(&other);
    m_prefix.set(form ? form->prefix() : nullptr);
    m_suffix.set(form ? form->suffix() : nullptr);
}

bool TableCellForm::equalTo(const TableCell& other) const {
    if (!TableCellStr::equalTo(other)) return false;
    const auto* form = dynamic_cast<const TableCellForm*>(&other);
    if (!form) return true;
    auto differs = [](const char16_t* mine, const char16_t* theirs) {
        if (!mine) return false;
        return !theirs || win::compareNoCase(mine, theirs) != 0;
    };
    return !differs(prefix(), form->prefix()) && !differs(suffix(), form->suffix());
}

bool TableCellForm::notEqualTo(const TableCell& other) const { return !equalTo(other); }
double TableCellForm::value() const { return m_value; }
bool TableCellForm::isText() const { return false; }
bool TableCellForm::isFormula() const { return true; }
bool TableCellForm::isPlainText() const { return isText(); }
int32_t TableCellForm::kind() const { return kFormula; }

std::u16string TableCellForm::evaluate(UnitsAndInputs* units, const TableRowArray* rows, int32_t column,
                                       int32_t row) {
    if (!text()) return std::u16string();
    m_value = evaluateFormula(text(), rows, column, row);
    char16_t buffer[kNumberTextCapacity] = {};
    if (units) units->rozmerProNacteni(&m_value, buffer, m_precision, unitType());
    buffer[kNumberTextCapacity - 1] = 0;
    return buffer;
}

void TableCellForm::formatText(std::u16string& out, UnitsAndInputs* units, const TableRowArray* rows, int32_t column,
                               int32_t row) {
    const std::u16string number = evaluate(units, rows, column, row);
    out.clear();
    if (prefix()) out += prefix();
    out += number;
    if (suffix()) out += suffix();
}

void TableCellForm::measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units,
                            const TableRowArray* rows, int32_t column, int32_t row) {
    const std::u16string number = evaluate(units, rows, column, row);
    if (makeDisplayText) {
        std::u16string shown;
        if (prefix()) shown += prefix();
        shown += number;
        if (suffix()) shown += suffix();
        setDisplayText(shown.c_str());
    }
    // The width is the number's alone: prefix and suffix stand outside the column's figures.
    m_width = std::max(textWidth(number.c_str(), style) + 2.0 * horizontalTextMargin(style), fixedWidth());
}

bool TableCellForm::measureWidthAndText(const OdGiTextStyle&, UnitsAndInputs*) { return false; }

void TableCellForm::dwgOut(OdDbDwgFiler* filer) const {
    writeStr(filer);
    filer->wrInt32(1);
    filer->wrInt32(1);
    writeRaw32(filer, m_precision);
    writeRawDouble(filer, m_value);
    filer->wrBool(prefix() != nullptr);
    if (prefix()) filer->wrString(OdString(prefix()));
    filer->wrBool(suffix() != nullptr);
    if (suffix()) filer->wrString(OdString(suffix()));
}

OdResult TableCellForm::dwgIn(OdDbDwgFiler* filer) {
    StrFields fields;
    const OdResult r = readStr(filer, fields, 0);
    if (r != eOk) return r;
    filer->rdInt32();
    const int32_t version = filer->rdInt32();
    // Old files kept the unit here, before the formula's own fields.
    if (version == 0) fields.base.unitType = static_cast<Cell::CellDblUnits>(readRaw32(filer));
    const int32_t precision = readRaw32(filer);
    const double value = readRawDouble(filer);
    CellText prefixText, suffixText;
    if (filer->rdBool()) prefixText.set(filer->rdString().c_str());
    if (filer->rdBool()) suffixText.set(filer->rdString().c_str());
    takeStr(std::move(fields));
    m_precision = precision;
    m_value = value;
    m_prefix = std::move(prefixText);
    m_suffix = std::move(suffixText);
    return eOk;
}
