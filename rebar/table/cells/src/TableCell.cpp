/*
 * Implements the base of all table cells and the cells that hold text, a counted text, a double or
 * an integer. A cell is filled by a constructor, assign or dwgIn, then measured in a text style,
 * which sets its widths and display text for layout and export. Text cells form a heading tree:
 * sub-cells lie below their title, next cells beside it, and spans, widths, heights, export and
 * filing walk it recursively. Reading gathers a block in separate fields and hands them to the
 * cell only once all were read. The margin factors are module-wide, so they must be set before
 * measuring.
 */
#include "TableCell.h"

#include <algorithm>
#include <cmath>

#include "CellFiling.h"
#include "DwgText.h"
#include "Excel.h"
#include "TableCellScheme.h"
#include "TextExtents.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

using namespace cellfiling;

namespace {

// Shared by all cells of the module. While they are 0, measured widths and heights hold the bare
// text without margins.
double g_columnMarginFactor = 0.0;
double g_rowMarginFactor = 0.0;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// 10 is a line feed that belongs to the text; 11 is the soft break wrapText puts in place of a
// blank. Both end a line wherever lines are counted, cut or measured.
bool endsLine(char16_t c) { return c == 10 || c == 11; }

// The text reader's failure: a count the stream cannot hold is damage.
OdResult textResult(OdResult r) { return r == eInvalidInput ? kDamaged : r; }

// -1, 0 or 1.
template <class T>
int order(const T& a, const T& b) {
    // Uses only operator<, so two values of which neither is less count as equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What the processor gives for a double out of the integer range: the "integer indefinite" value.
int32_t truncateToInt(double value) {
    // The bounds are open and one beyond the integer range on the negative side because the cast
    // drops the fraction: -2147483648.5 still gives INT32_MIN. The test is negated so that a NaN,
    // which fails both comparisons, also ends here instead of reaching a cast the language leaves
    // undefined.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Integer arithmetic wraps as the processor's does; no operation traps.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// The 64-bit product of two 32-bit integers cannot overflow; the casts then keep its low 32 bits.
// For example 65536 * 65536 is 2^32 and gives 0.
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * static_cast<int64_t>(b)));
}
// Division by zero answers the dividend unchanged, so 7 / 0 gives 7. INT32_MIN / -1 has no 32-bit
// result and would be undefined, so it answers INT32_MIN, the wrapped value.
int32_t safeDiv(int32_t a, int32_t b) {
    if (b == 0) return a;
    if (a == INT32_MIN && b == -1) return INT32_MIN;
    return a / b;
}

std::u16string decimal(int32_t value) { return win::format(u"%d", value); }

}  // namespace

// ---- CellText

CellText::CellText(const char16_t* text) : m_text(win::duplicate(text)) {}
CellText::CellText(const CellText& other) : m_text(win::duplicate(other.m_text)) {}

CellText& CellText::operator=(const CellText& other) {
    if (this != &other) set(other.m_text);
    return *this;
}

// Takes the buffer over without copying. The source must be set to null, otherwise both objects
// would free the same buffer.
CellText& CellText::operator=(CellText&& other) noexcept {
    if (this != &other) {
        std::free(m_text);
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

// The copy is made before the old buffer is freed, because the text given may point into this very
// buffer.
void CellText::set(const char16_t* text) {
    char16_t* copy = win::duplicate(text);
    std::free(m_text);
    m_text = copy;
}

// Ownership of the buffer passes to this object, which later releases it with std::free, so it
// must come from the matching C allocation. Adopting the pointer already held does nothing;
// without that test it would be freed and then kept.
void CellText::adopt(char16_t* text) {
    if (text == m_text) return;
    std::free(m_text);
    m_text = text;
}

// ---- TableCell

TableCell::TableCell() = default;

// A copy starts as changed whatever the source says, while its layout results and source id come
// along.
TableCell::TableCell(const TableCell& other)
    : m_width(other.m_width), m_contentWidth(other.m_contentWidth), m_fixedWidth(other.m_fixedWidth),
      m_wantedWidth(other.m_wantedWidth), m_alignment(other.m_alignment), m_changed(1),
      m_mergeWithNext(other.m_mergeWithNext), m_unitType(other.m_unitType), m_displayText(other.m_displayText),
      m_sourceId(other.m_sourceId) {}

TableCell::~TableCell() = default;

int32_t TableCell::columnSpan() const { return 1; }
// Counts the lines of the display text, which include soft breaks. A cell not yet given one takes
// a single line.
int32_t TableCell::ownLineCount() const { return m_displayText.empty() ? 1 : countLines(m_displayText.get()); }
bool TableCell::isDouble() const { return false; }
bool TableCell::isInt() const { return false; }
bool TableCell::isText() const { return false; }
bool TableCell::isFormula() const { return false; }
bool TableCell::isPlainText() const { return false; }
bool TableCell::isSketch() const { return false; }
double TableCell::width() const { return m_width; }
double TableCell::contentWidth() const { return m_contentWidth; }
void TableCell::dxfOut(OdDbDxfFiler*) const {}
OdResult TableCell::dxfIn(OdDbDxfFiler*) { return eOk; }
bool TableCell::hasSubCells() const { return false; }
int32_t TableCell::leafCount() const { return 1; }
// A plain cell is its own only leaf; the array receives a borrowed pointer, not a copy.
void TableCell::collectLeaves(OdArray<TableCell*>& leaves) { leaves.append(this); }
void TableCell::exportToSheet(Excel*, int32_t, int32_t, bool) {}

void TableCell::dwgOut(OdDbDwgFiler* filer) const { writeBase(filer); }

// A failed read leaves the cell as it was, since the fields are taken over only after eOk.
OdResult TableCell::dwgIn(OdDbDwgFiler* filer) {
    BaseFields fields;
    const OdResult r = readBase(filer, fields);
    if (r == eOk) takeBase(std::move(fields));
    return r;
}

// The ratio is the share to add, not the new scale: with 0.5 a width of 50 becomes 75. A cell with
// a fixed width of at least 1e-7 is not stretched and answers that fixed width.
double TableCell::stretchWidth(double ratio) {
    const double fixed = fixedWidth();
    if (fixed >= 1e-7) return fixed;
    m_width += m_width * ratio;
    return m_width;
}

// Common part of the assign methods of all cell kinds. Assigning a cell to itself works here
// because CellText::set copies before it frees.
void TableCell::assignBase(const TableCell& other) {
    m_displayText.set(other.m_displayText.get());
    m_fixedWidth = other.m_fixedWidth;
    m_width = other.m_width;
    m_contentWidth = other.m_contentWidth;
    m_wantedWidth = other.m_wantedWidth;
    m_alignment = other.m_alignment;
    m_unitType = other.m_unitType;
    m_mergeWithNext = other.m_mergeWithNext;
    m_changed = 1;
    // A source without an id does not erase the one this cell already has; the other fields are
    // overwritten unconditionally.
    if (!other.m_sourceId.isNull()) m_sourceId = other.m_sourceId;
    forgetMeasure();
}

// Drops what layout and the user's fixed width have set, so that the next measuring starts from
// the content alone. The content width, alignment and unit stay.
void TableCell::clearLayout() {
    m_fixedWidth = OdGeVector3d();
    m_width = 0.0;
    m_wantedWidth = 0.0;
    m_displayText.set(nullptr);
    m_changed = 1;
    m_awaitingLayout = false;
    forgetMeasure();
}

bool TableCell::measureWidthAndText(const OdGiTextStyle&, UnitsAndInputs*) { return false; }

double TableCell::displayTextHeight(const OdGiTextStyle& style) const {
    return m_displayText.empty() ? 0.0 : textBlockHeight(m_displayText.get(), style);
}

// The fixed width is kept as a vector so that it follows rotation and scaling of the table. A zero
// vector means no fixed width and is left alone.
void TableCell::transformBy(const OdGeMatrix3d& matrix) {
    if (m_fixedWidth.length() > 0.0) m_fixedWidth.transformBy(matrix);
}

// The order and the type of each write must mirror readBase exactly, because the stream carries no
// field names. A change on one side alone shifts all that follows, including the fields derived
// cells append.
void TableCell::writeBase(OdDbDwgFiler* filer) const {
    filer->wrInt32(1);
    filer->wrInt32(2);
    filer->wrVector3d(m_fixedWidth);
    filer->wrDouble(m_width);
    filer->wrDouble(m_contentWidth);
    filer->wrDouble(m_wantedWidth);
    writeRaw32(filer, m_alignment);
    writeRaw8(filer, m_changed);
    WriteDwgText(filer, m_displayText.get());
    // The flag tells the reader whether an id follows; a null id is not written at all.
    filer->wrBool(!m_sourceId.isNull());
    if (!m_sourceId.isNull()) filer->wrSoftPointerId(m_sourceId);
    writeRaw8(filer, m_mergeWithNext);
    writeRaw32(filer, m_unitType);
}

// Fills only the given fields, not the cell, so it can be called before it is known whether the
// rest of a derived block is sound.
OdResult TableCell::readBase(OdDbDwgFiler* filer, BaseFields& fields) {
    // The two leading integers are not used, but they have to be consumed to reach the fixed
    // width.
    filer->rdInt32();
    filer->rdInt32();
    fields.fixedWidth = filer->rdVector3d();
    fields.width = filer->rdDouble();
    fields.contentWidth = filer->rdDouble();
    fields.wantedWidth = filer->rdDouble();
    fields.alignment = readRaw32(filer);
    fields.changed = readRaw8(filer);
    char16_t* text = nullptr;
    const OdResult r = ReadDwgText(filer, &text);
    if (r != eOk) return textResult(r);
    // The reader's buffer passes to the fields here, so it is freed with them if a later part of
    // the block fails.
    fields.displayText.adopt(text);
    if (filer->rdBool()) fields.sourceId = filer->rdSoftPointerId();
    fields.mergeWithNext = readRaw8(filer);
    fields.unitType = static_cast<Cell::CellDblUnits>(readRaw32(filer));
    return eOk;
}

// Unlike assignBase, this restores the stored changed byte and the stored source id, null
// included, so the cell ends up as it was filed.
void TableCell::takeBase(BaseFields&& fields) {
    m_fixedWidth = fields.fixedWidth;
    m_width = fields.width;
    m_contentWidth = fields.contentWidth;
    m_wantedWidth = fields.wantedWidth;
    m_alignment = fields.alignment;
    m_changed = fields.changed;
    m_displayText = std::move(fields.displayText);
    m_sourceId = fields.sourceId;
    m_mergeWithNext = fields.mergeWithNext;
    m_unitType = fields.unitType;
    forgetMeasure();
}

// The caller owns the new cell. A code of no cell class gives null, which a reader has to test
// before calling dwgIn. A new cell class needs a case both here and in copyByKind.
TableCell* TableCell::createByKind(int32_t kind) {
    switch (kind) {
        case kDouble: return new TableCellDbl();
        case kInt: return new TableCellInt();
        case kText: return new TableCellStr();
        case kFormula: return new TableCellForm();
        case kSchemeByBar: return new TableCellSchemeByBar();
        case kSchemeByBlock: return new TableCellSchemeByBlock();
        case kCount: return new TableCellCount();
        default: return nullptr;
    }
}

// The kind selects the class and the cast confirms it, so a cell whose kind and class disagree
// falls through to the text copy at the end rather than being read as something it is not. A count
// cell is also a TableCellStr, and only its own kind keeps its count in the copy. The caller owns
// the result.
TableCell* TableCell::copyByKind(const TableCell& source) {
    switch (source.kind()) {
        case kDouble:
            if (auto c = dynamic_cast<const TableCellDbl*>(&source)) return new TableCellDbl(*c);
            break;
        case kInt:
            if (auto c = dynamic_cast<const TableCellInt*>(&source)) return new TableCellInt(*c);
            break;
        case kText:
            if (auto c = dynamic_cast<const TableCellStr*>(&source)) return new TableCellStr(*c);
            break;
        case kFormula:
            if (auto c = dynamic_cast<const TableCellForm*>(&source)) return new TableCellForm(*c);
            break;
        case kSchemeByBar:
            if (auto c = dynamic_cast<const TableCellSchemeByBar*>(&source)) return new TableCellSchemeByBar(*c);
            break;
        case kSchemeByBlock:
            if (auto c = dynamic_cast<const TableCellSchemeByBlock*>(&source)) return new TableCellSchemeByBlock(*c);
            break;
        case kCount:
            if (auto c = dynamic_cast<const TableCellCount*>(&source)) return new TableCellCount(*c);
            break;
        default: break;
    }
    // Last resort for an unknown kind: a text cell with the source's text only, without its layout
    // or unit.
    return new TableCellStr(source.text());
}

// ---- module-wide margins and text functions

void TableCell::setColumnMarginFactor(double factor) { g_columnMarginFactor = factor; }
double TableCell::columnMarginFactor() { return g_columnMarginFactor; }
void TableCell::setRowMarginFactor(double factor) { g_rowMarginFactor = factor; }
double TableCell::rowMarginFactor() { return g_rowMarginFactor; }
// Margin of one side, proportional to the text height; callers add it twice. A factor of 0.5 with
// a text size of 2.5 gives 1.25 on the left and again on the right.
double TableCell::horizontalTextMargin(const OdGiTextStyle& style) { return style.textSize() * g_columnMarginFactor; }
double TableCell::verticalTextMargin(const OdGiTextStyle& style) { return style.textSize() * g_rowMarginFactor; }

// A break separates lines, so the count is one more than the breaks: a null or empty text has 1
// line, and a text ending in a break counts the empty line after it.
int32_t TableCell::countLines(const char16_t* text) {
    int32_t lines = 1;
    for (const char16_t* p = text; p && *p; ++p)
        if (endsLine(*p)) ++lines;
    return lines;
}

// The index counts from 0 and the break is not part of the result. In the text a, 11, b, 10, c
// index 1 gives b. An index past the last line gives an empty string, which cannot be told from an
// empty line.
std::u16string TableCell::getLine(int32_t index, const char16_t* text) {
    if (!text || index < 0) return std::u16string();
    const char16_t* p = text;
    for (int32_t i = 0; i < index; ++i) {
        while (*p && !endsLine(*p)) ++p;
        if (!*p) return std::u16string();
        ++p;
    }
    const char16_t* end = p;
    while (*end && !endsLine(*end)) ++end;
    return std::u16string(p, end);
}

// Gives a text in which soft breaks are ordinary line feeds, for users that know only the latter;
// the original is untouched and null gives an empty string.
std::u16string TableCell::softBreaksToLineFeeds(const char16_t* text) {
    std::u16string copy = text ? text : u"";
    std::replace(copy.begin(), copy.end(), char16_t(11), char16_t(10));
    return copy;
}

double TableCell::textBlockHeight(const char16_t* text, const OdGiTextStyle& style) {
    const double lines = countLines(text);
    // Each line carries its own margin above and below. Two lines of size 2.5 with a row factor of
    // 0.5 give 2 * 2.5 + 2 * 2 * 1.25 = 10.
    return lines * style.textSize() + 2.0 * lines * verticalTextMargin(style);
}

// The length lets one line be measured inside a longer text without cutting it out. Blanks at the
// ends count. Without a working drawing the answer is 0, so a cell then comes out as wide as its
// margins or its fixed width.
double TableCell::textWidth(const char16_t* text, const OdGiTextStyle& style, int32_t length) {
    return MeasureTextExtents(style, text, true, length, false).first;
}

// Breaks the text in place so that its lines fit the available width, and returns the width of the
// widest line. Each break replaces one blank, so the length and all positions stay valid. With
// room for 5 equal characters, "aa bb cc" is found too wide at its end, goes back to the blank at
// 5, and becomes "aa bb" and "cc" with a result of 5.
double TableCell::wrapText(std::u16string& text, double available, const OdGiTextStyle& style) {
    // Soft breaks of an earlier pass turn back into blanks first, so that a text can be wrapped
    // anew to another width. Line feeds stay.
    std::replace(text.begin(), text.end(), char16_t(11), char16_t(u' '));
    const size_t n = text.size();
    double widest = 0.0;
    size_t lineStart = 0;
    bool remembered = false;
    size_t breakAt = 0;
    auto lineWidth = [&](size_t end) {
        return textWidth(text.c_str() + lineStart, style, static_cast<int32_t>(end - lineStart));
    };
    // Runs to n inclusive: the position after the last character acts as the end mark that closes
    // the last line.
    for (size_t pos = 0; pos <= n; ++pos) {
        const char16_t c = pos < n ? text[pos] : u'\0';
        if (c != u' ' && c != u'\n' && c != u'\0') continue;
        double w = lineWidth(pos);
        if (w <= available) {
            if (c == u' ') {
                remembered = true;
                breakAt = pos;
            } else {
                // The line is complete and fits, either at a line feed or at the end of the text.
                // Blanks do not come here, as the line may still grow past them.
                widest = std::max(widest, w);
                if (c == u'\0') break;
                lineStart = pos + 1;
                remembered = false;
            }
            continue;
        }
        // Too wide: back to the last blank that fitted, or break here when there is none.
        if (remembered) {
            // Going back makes the loop read the words after the blank again, now as the start of
            // a new line, so the remainder is tested for width too.
            pos = breakAt;
            w = lineWidth(pos);
        }
        // A single word wider than the space is not split, so the result can exceed the available
        // width.
        widest = std::max(widest, w);
        if (pos >= n) break;
        // Only a blank becomes a soft break. When the too wide word ends at a line feed, that line
        // feed already breaks the line and must stay.
        if (text[pos] == u' ') text[pos] = 11;
        lineStart = pos + 1;
        remembered = false;
    }
    return widest;
}

// ---- TableCellStr

TableCellStr::TableCellStr() { setAlignment(1); }

TableCellStr::TableCellStr(const char16_t* text) : m_text(text) { setAlignment(1); }

// The trees below and beside are copied in depth; the two cells share no nodes afterwards.
TableCellStr::TableCellStr(const TableCellStr& other) : TableCell(other), m_text(other.m_text), m_wrap(other.m_wrap) {
    copyList(other.m_subCells, m_subCells);
    copyList(other.m_nextCells, m_nextCells);
}

TableCellStr::~TableCellStr() = default;

// Each node is copied through the TableCellStr constructor, which calls this again for its own
// lists, so the whole tree follows. The copies are plain text cells. The target is replaced only
// when the full list exists.
void TableCellStr::copyList(const CellList& from, CellList& to) {
    CellList copy;
    for (const auto& cell : from) copy.push_back(std::make_unique<TableCellStr>(*cell));
    to = std::move(copy);
}

// The text by which any cell is compared with or assigned to a text cell. Doubles go with six
// decimals, so 12.5 reads "12.500000" and does not equal a text cell holding "12.5".
std::u16string TableCellStr::keyText(const TableCell& cell) {
    if (const char16_t* t = cell.text()) return t;
    if (cell.isDouble()) return win::format(u"%f", cell.value());
    return decimal(cell.intValue());
}

// Copying by kind keeps the class of this cell in the result, so a count cell stays one. The
// caller owns the new cell.
TableCell* TableCellStr::plus(const TableCell& other) const {
    TableCell* sum = copyByKind(*this);
    sum->addAssign(other);
    return sum;
}
// Texts know no subtraction, multiplication or division: the result is an unchanged copy, still
// owned by the caller.
TableCell* TableCellStr::minus(const TableCell&) const { return copyByKind(*this); }
TableCell* TableCellStr::times(const TableCell&) const { return copyByKind(*this); }
TableCell* TableCellStr::dividedBy(const TableCell&) const { return copyByKind(*this); }

void TableCellStr::assign(const TableCell& other) {
    if (&other == this) return;
    const std::u16string text = keyText(other);
    // Sub-cells, next cells and the wrap flag come only from a cell of kind kText. From another
    // kind just the text is taken, the own lists are emptied and the wrap flag stays.
    const TableCellStr* plain = other.kind() == kText ? dynamic_cast<const TableCellStr*>(&other) : nullptr;
    CellList subs, nexts;
    if (plain) {
        copyList(plain->m_subCells, subs);
        copyList(plain->m_nextCells, nexts);
    }
    assignBase(other);
    m_text.set(text.c_str());
    m_subCells = std::move(subs);
    m_nextCells = std::move(nexts);
    if (plain) m_wrap = plain->m_wrap;
}

// The parts of a text the natural order compares: whether it starts with a digit, its first run of digits,
// read as an integer, and its first run of non-digits that a digit follows.
TableCellStr::OrderKey::OrderKey(const TableCell& cell) {
    m_hasText = cell.text() != nullptr;
    const std::u16string text = keyText(cell);
    const size_t n = text.size();
    m_digitFirst = n > 0 && isDigit(text[0]);
    size_t i = 0;
    while (i < n && !isDigit(text[i])) ++i;
    // From "A12-B3" this takes 12, the first run only; the later 3 plays no part in the order.
    if (i < n) {
        size_t j = i;
        while (j < n && isDigit(text[j])) ++j;
        m_hasNumber = true;
        m_number = win::toInt(text.substr(i, j - i).c_str());
    }
    for (size_t pos = 0; pos < n;) {
        if (isDigit(text[pos])) {
            ++pos;
            continue;
        }
        // A run counts only if a digit ends it: "A12" has the letters "A", while "12B" has none
        // because its run reaches the end of the text.
        const size_t start = pos;
        while (pos < n && !isDigit(text[pos])) ++pos;
        if (pos < n) {
            m_hasLetters = true;
            m_letters = text.substr(start, pos - start);
            break;
        }
    }
}

bool TableCellStr::OrderKey::greaterThan(const OrderKey& b) const {
    // A cell without text, such as a number cell, does not rank above anything in this order.
    if (!m_hasText) return false;
    // Texts that start with a digit come before all others, so "9" stands before "A1" whatever the
    // rest holds.
    if (m_digitFirst != b.m_digitFirst) return !m_digitFirst;
    // When only one side has a number, that side is the greater; the letters below follow the same
    // rule.
    const int numbers = m_hasNumber && b.m_hasNumber ? order(m_number, b.m_number) : (m_hasNumber ? 1 : -1);
    const int compared = m_hasLetters && b.m_hasLetters ? win::compareOrdinal(m_letters, b.m_letters) : 0;
    const int letters = m_hasLetters && b.m_hasLetters ? (compared > 0 ? 1 : (compared < 0 ? -1 : 0))
                                                       : (m_hasLetters ? 1 : -1);
    // The part the text starts with decides and the other one breaks a tie. "10A" is not compared
    // by characters with "9B": 10 is greater than 9, so it comes later. Likewise "A12" follows
    // "A9", the letters being equal and 12 above 9.
    if (m_digitFirst) return numbers == 1 || (numbers == 0 && letters == 1);
    return letters == 1 || (letters == 0 && numbers == 1);
}

bool TableCellStr::greaterThan(const TableCell& other) const {
    return !m_text.empty() && OrderKey(*this).greaterThan(OrderKey(other));
}
// Defined as what the other two tests leave over, so a change to greaterThan or equalTo changes
// this one as well.
bool TableCellStr::lessThan(const TableCell& other) const { return !(greaterThan(other) || equalTo(other)); }

// Appends the other's text. A cell without text, such as a number, adds nothing. The joined string
// is built apart before set, so a cell can be added to itself.
TableCell& TableCellStr::addAssign(const TableCell& other) {
    if (const char16_t* add = other.text()) {
        std::u16string joined = m_text.empty() ? std::u16string() : std::u16string(m_text.get());
        joined += add;
        m_text.set(joined.c_str());
        forgetMeasure();
    }
    return *this;
}
TableCell& TableCellStr::subtractAssign(const TableCell&) { return *this; }
TableCell& TableCellStr::multiplyAssign(const TableCell&) { return *this; }
TableCell& TableCellStr::divideAssign(const TableCell&) { return *this; }

// An exact comparison of characters, not of values: "007" does not equal an integer cell holding
// 7, whose key is "7".
bool TableCellStr::equalTo(const TableCell& other) const {
    return !m_text.empty() && keyText(other) == m_text.get();
}
bool TableCellStr::notEqualTo(const TableCell& other) const { return !equalTo(other); }
bool TableCellStr::greaterOrEqual(const TableCell& other) const { return greaterThan(other) || equalTo(other); }
bool TableCellStr::lessOrEqual(const TableCell& other) const { return lessThan(other) || equalTo(other); }
double TableCellStr::value() const { return m_text.empty() ? 0.0 : win::toDouble(m_text.get()); }
int32_t TableCellStr::intValue() const { return m_text.empty() ? 0 : win::toInt(m_text.get()); }
const char16_t* TableCellStr::text() const { return m_text.get(); }
bool TableCellStr::isText() const { return true; }
bool TableCellStr::isPlainText() const { return isText(); }
int32_t TableCellStr::kind() const { return kText; }
bool TableCellStr::hasSubCells() const { return !m_subCells.empty(); }
void TableCellStr::setText(const char16_t* text) {
    m_text.set(text);
    forgetMeasure();
}

// The display text goes first because it holds the soft breaks of wrapping; the own text would
// give too few lines for a wrapped cell.
int32_t TableCellStr::textLines() const {
    if (displayText()) return countLines(displayText());
    if (!m_text.empty()) return countLines(m_text.get());
    return 1;
}
int32_t TableCellStr::ownLineCount() const { return textLines(); }

// Columns this cell covers itself, without the cells beside it. The sheet export merges just this
// many.
int32_t TableCellStr::ownSpan() const {
    if (m_subCells.empty()) return 1;
    int32_t span = 0;
    for (const auto& sub : m_subCells) span += sub->columnSpan();
    return span;
}

// Own columns plus those of the next cells. A title over one sub-cell that has two next cells
// spans 3; with one plain next cell beside the title the result is 4, while ownSpan stays 3.
int32_t TableCellStr::columnSpan() const {
    int32_t span = 0;
    for (const auto& sub : m_subCells) span += sub->columnSpan();
    if (span == 0) span = 1;
    for (const auto& next : m_nextCells) span += next->columnSpan();
    return span;
}

int32_t TableCellStr::leafCount() const {
    int32_t leaves = 0;
    for (const auto& sub : m_subCells) leaves += sub->leafCount();
    if (m_subCells.empty()) leaves = 1;
    for (const auto& next : m_nextCells) leaves += next->leafCount();
    return leaves;
}

// Only cells without sub-cells are leaves, a title is not. The order is first what lies below,
// then what lies beside, and the number appended agrees with leafCount. The pointers remain owned
// by the tree.
void TableCellStr::collectLeaves(OdArray<TableCell*>& leaves) {
    if (m_subCells.empty()) leaves.append(this);
    for (const auto& sub : m_subCells) sub->collectLeaves(leaves);
    for (const auto& next : m_nextCells) next->collectLeaves(leaves);
}

// Lines below a title add to its own, while cells beside it share the height, so the highest of
// them counts.
int32_t TableCellStr::treeLineCount() const {
    int32_t lines = textLines();
    for (const auto& sub : m_subCells) lines += sub->treeLineCount();
    for (const auto& next : m_nextCells) lines = std::max(lines, next->treeLineCount());
    return lines;
}

// Levels of headings, counted as treeLineCount counts lines: below adds, beside takes the greater.
// A title over a plain sub-cell gives 2.
int32_t TableCellStr::depth() const {
    int32_t d = 1;
    for (const auto& sub : m_subCells) d += sub->depth();
    for (const auto& next : m_nextCells) d = std::max(d, next->depth());
    return d;
}

// A title is as wide as the row below it, so its own m_width is ignored: the sum is taken over the
// last sub-cell and the cells beside that one.
double TableCellStr::width() const {
    if (m_subCells.empty()) return m_width;
    const TableCellStr& last = *m_subCells.back();
    double w = last.width();
    for (const auto& next : last.m_nextCells) w += next->width();
    return w;
}

double TableCellStr::contentWidth() const {
    if (m_subCells.empty()) return m_contentWidth;
    const TableCellStr& last = *m_subCells.back();
    double w = last.contentWidth();
    for (const auto& next : last.m_nextCells) w += next->contentWidth();
    return w;
}

double TableCellStr::stretchWidth(double ratio) {
    const double fixed = fixedWidth();
    if (fixed >= 1e-7) return fixed;
    // The qualified call stretches only this cell's own width; the loops then give the same ratio
    // to the rest of the tree.
    const double w = TableCell::stretchWidth(ratio);
    for (const auto& sub : m_subCells) sub->stretchWidth(ratio);
    for (const auto& next : m_nextCells) next->stretchWidth(ratio);
    return w;
}

void TableCellStr::clearSubCells() {
    m_subCells.clear();
    setChanged(1);
    forgetMeasure();
}

void TableCellStr::clearNextCells() {
    m_nextCells.clear();
    setChanged(1);
    forgetMeasure();
}

// Ownership of the cell passes to this one; null is ignored. appendSubCell does the same for the
// cells below.
void TableCellStr::appendNextCell(TableCellStr* cell) {
    if (cell) m_nextCells.emplace_back(cell);
    forgetMeasure();
}

void TableCellStr::appendSubCell(TableCellStr* cell) {
    if (cell) m_subCells.emplace_back(cell);
    forgetMeasure();
}

// The cell stays owned by the list; an index out of range gives null.
TableCellStr* TableCellStr::nextCell(int32_t index) const {
    return index >= 0 && index < nextCellCount() ? m_nextCells[index].get() : nullptr;
}

TableCellStr* TableCellStr::subCell(int32_t index) const {
    return index >= 0 && index < subCellCount() ? m_subCells[index].get() : nullptr;
}

void TableCellStr::formatText(std::u16string& out, UnitsAndInputs*, const TableRowArray*, int32_t, int32_t) {
    out = m_text.empty() ? std::u16string() : std::u16string(m_text.get());
}

// Returns the width of the widest line with both margins and gives the text as it is to be shown.
// It changes nothing in the cell, so the callers decide which of the two results to store.
double TableCellStr::measureText(const OdGiTextStyle& style, std::u16string& shown) const {
    shown.clear();
    if (m_text.empty()) return 0.0;
    const double margin = horizontalTextMargin(style);
    const double fixed = fixedWidth();
    double measured = 0.0;
    // Always from the text itself, so that breaks of an earlier pass do not add up.
    shown = m_text.get();
    // The widest line, the lines taken in one pass.
    for (size_t start = 0;;) {
        size_t end = start;
        while (end < shown.size() && !endsLine(shown[end])) ++end;
        measured = std::max(measured, textWidth(shown.c_str() + start, style, static_cast<int32_t>(end - start)));
        if (end >= shown.size()) break;
        start = end + 1;
    }
    // Wrapping needs the flag, a fixed width and a text wider than it. With a fixed width of 30, a
    // margin of 2 and a text of 40, the lines are fitted into 26 and the margins added back below.
    if (m_wrap && fixed > 0.0 && fixed < measured) measured = wrapText(shown, fixed - 2.0 * margin, style);
    return measured + 2.0 * margin;
}

void TableCellStr::measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs*, const TableRowArray*,
                           int32_t, int32_t) {
    forgetMeasure();
    std::u16string shown;
    const double measured = measureText(style, shown);
    // The two modes store different things: with display text, the shown text and the wanted
    // width, but not m_width; otherwise m_width alone, at least the fixed width. This way the
    // height pass does not disturb widths layoutWidths has already settled.
    if (makeDisplayText) {
        setDisplayText(m_text.empty() ? nullptr : shown.c_str());
        setWantedWidth(measured);
    } else {
        m_width = std::max(measured, fixedWidth());
    }
}

// Does both modes of measure at once, so that the text is measured only a single time.
bool TableCellStr::measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs*) {
    forgetMeasure();
    std::u16string shown;
    const double measured = measureText(style, shown);
    m_width = std::max(measured, fixedWidth());
    setDisplayText(m_text.empty() ? nullptr : shown.c_str());
    setWantedWidth(measured);
    return true;
}

void TableCellStr::measureHeight(double& height, const OdGiTextStyle& style, UnitsAndInputs* units,
                                 const TableRowArray* rows, int32_t column, int32_t row) {
    // Has to run before the height is read, as it makes the display text with its soft breaks. The
    // fixed width must therefore be known by now.
    measure(true, style, units, rows, column, row);
    double h = displayTextHeight(style);
    for (const auto& sub : m_subCells) {
        double below = 0.0;
        sub->measureHeight(below, style, units, rows, column, row);
        // Sub-cells stack under the title, so their heights add up; a next cell stands beside the
        // whole stack and only its excess counts.
        h += below;
    }
    for (const auto& next : m_nextCells) {
        double beside = 0.0;
        next->measureHeight(beside, style, units, rows, column, row);
        h = std::max(h, beside);
    }
    height = h;
}

double TableCellStr::layoutWidths(const OdGiTextStyle& style, UnitsAndInputs* units, const TableRowArray* rows,
                                  int32_t column, int32_t row) {
    // Sets m_width from the title's own text first, the starting value for the comparison with the
    // row below.
    measure(false, style, units, rows, column, row);
    double below = 0.0;
    for (const auto& sub : m_subCells) below = std::max(below, sub->layoutWidths(style, units, rows, column, row));
    double beside = 0.0;
    for (const auto& next : m_nextCells) beside += next->layoutWidths(style, units, rows, column, row);
    if (!m_subCells.empty()) {
        // A title wider than its sub-row widens every cell of the sub-row by the same ratio; a narrower
        // one takes the sub-row's width.
        if (m_width > below) {
            // With a title of 120 over cells of 50 and 30, below is 80 and the ratio 0.5, which
            // makes them 75 and 45, together 120. A row of zero width cannot be scaled, hence the
            // test before the division.
            if (below > 0.0)
                for (const auto& sub : m_subCells) sub->stretchWidth((m_width - below) / below);
        } else {
            m_width = below;
        }
    }
    // With the title's width as the sub-row left it, so that the cells beside it start after all of it.
    return m_width + beside;
}

// Writes the tree with this cell's first column at the given one. With continuation set, the title
// itself is skipped and only the cells below and beside are written.
void TableCellStr::exportToSheet(Excel* sheet, int32_t row, int32_t column, bool continuation) {
    if (!sheet) return;
    const int32_t span = ownSpan();
    if (!continuation) {
        if (span < 2) {
            sheet->SelectCell(column, row);
        } else {
            // The range is inclusive at both ends: from column 2 with a span of 3 it covers 2 to
            // 4, and the first next cell goes to column 5.
            sheet->SelectRange(column, row, column + span - 1, row);
            sheet->SetMerge(true);
        }
        // A heading is a text, also one that reads as a number.
        SetShownText(sheet, displayText(), true);
    }
    for (const auto& sub : m_subCells) sub->exportToSheet(sheet, row + 1, column, false);
    int32_t next = column + span;
    for (const auto& cell : m_nextCells) {
        cell->exportToSheet(sheet, row, next, false);
        // Advances by the full span of the cell with everything beside it, since its own call has
        // already written those columns.
        next += cell->columnSpan();
    }
}

// Files the node and, recursively, both lists, each after its count. The nodes go through writeStr
// and not dwgOut, so they are filed as plain text cells, which is what readStrCell makes of them.
void TableCellStr::writeStr(OdDbDwgFiler* filer) const {
    writeBase(filer);
    filer->wrInt32(1);
    filer->wrInt32(0);
    WriteDwgText(filer, m_text.get());
    filer->wrInt32(static_cast<int32_t>(m_subCells.size()));
    for (const auto& sub : m_subCells) sub->writeStr(filer);
    filer->wrInt32(static_cast<int32_t>(m_nextCells.size()));
    for (const auto& next : m_nextCells) next->writeStr(filer);
    filer->wrBool(m_wrap);
}

void TableCellStr::dwgOut(OdDbDwgFiler* filer) const { writeStr(filer); }

// The cell is created only after its fields were read, so on failure the caller's pointer is
// untouched and the nodes read so far go with the fields.
OdResult TableCellStr::readStrCell(OdDbDwgFiler* filer, std::unique_ptr<TableCellStr>& cell, int depth) {
    StrFields fields;
    const OdResult r = readStr(filer, fields, depth);
    if (r != eOk) return r;
    cell = std::make_unique<TableCellStr>();
    cell->takeStr(std::move(fields));
    return eOk;
}

OdResult TableCellStr::readStr(OdDbDwgFiler* filer, StrFields& fields, int depth) {
    OdResult r = readBase(filer, fields.base);
    if (r != eOk) return r;
    filer->rdInt32();
    filer->rdInt32();
    char16_t* text = nullptr;
    if ((r = ReadDwgText(filer, &text)) != eOk) return textResult(r);
    fields.text.adopt(text);
    // Sub-cells come first, then next cells, the order in which writeStr files them.
    for (CellList* list : {&fields.subCells, &fields.nextCells}) {
        const int32_t n = filer->rdInt32();
        // The count comes from the file and is tested before it drives a loop: it may be neither
        // negative nor above the bytes left. The depth limit bounds the recursion; a node at the
        // limit is accepted only with empty lists.
        if (!countFits(filer, n) || (n > 0 && depth >= kMaxTreeDepth)) return kDamaged;
        for (int32_t i = 0; i < n; ++i) {
            std::unique_ptr<TableCellStr> cell;
            if ((r = readStrCell(filer, cell, depth + 1)) != eOk) return r;
            list->push_back(std::move(cell));
        }
    }
    // Stands after both lists, so it can be read only once the whole tree below has been consumed.
    fields.wrap = filer->rdBool();
    return eOk;
}

void TableCellStr::takeStr(StrFields&& fields) {
    takeBase(std::move(fields.base));
    m_text = std::move(fields.text);
    m_subCells = std::move(fields.subCells);
    m_nextCells = std::move(fields.nextCells);
    m_wrap = fields.wrap;
}

OdResult TableCellStr::dwgIn(OdDbDwgFiler* filer) {
    StrFields fields;
    const OdResult r = readStr(filer, fields, 0);
    if (r == eOk) takeStr(std::move(fields));
    return r;
}

// ---- TableCellCount

TableCellCount::TableCellCount(int32_t count) : m_count(count) {}
TableCellCount::TableCellCount(const char16_t* text, int32_t count) : TableCellStr(text), m_count(count) {}
TableCellCount::TableCellCount(const TableCellCount& other) : TableCellStr(other), m_count(other.m_count) {}

// The count is taken only from another count cell; any other source leaves the own count in place.
void TableCellCount::assign(const TableCell& other) {
    TableCellStr::assign(other);
    if (auto count = dynamic_cast<const TableCellCount*>(&other)) m_count = count->m_count;
}

int32_t TableCellCount::kind() const { return kCount; }

// The block of a text cell comes first, then the fields of this class, so dwgIn can begin with
// readStr.
void TableCellCount::dwgOut(OdDbDwgFiler* filer) const {
    writeStr(filer);
    filer->wrInt32(1);
    filer->wrInt32(1);
    filer->wrInt32(m_count);
}

OdResult TableCellCount::dwgIn(OdDbDwgFiler* filer) {
    StrFields fields;
    const OdResult r = readStr(filer, fields, 0);
    if (r != eOk) return r;
    filer->rdInt32();
    filer->rdInt32();
    const int32_t count = filer->rdInt32();
    // The last read is done before anything is taken over, so a block that fails in the text part
    // leaves both text and count unchanged.
    takeStr(std::move(fields));
    m_count = count;
    return eOk;
}

// ---- TableCellDbl

TableCellDbl::TableCellDbl(double value) : m_precision(3), m_value(value), m_spare(-1) { setAlignment(3); }

TableCellDbl::TableCellDbl(const TableCellDbl& other)
    : TableCell(other), m_precision(other.m_precision), m_value(other.m_value), m_spare(other.m_spare) {}

// The arithmetic methods copy the left cell, so the result has its precision, unit and layout
// fields. The other side joins through value(), which for a text cell is its parsed number. The
// caller owns the result.
TableCell* TableCellDbl::plus(const TableCell& other) const {
    auto* cell = new TableCellDbl(*this);
    cell->m_value += other.value();
    return cell;
}
TableCell* TableCellDbl::minus(const TableCell& other) const {
    auto* cell = new TableCellDbl(*this);
    cell->m_value -= other.value();
    return cell;
}
TableCell* TableCellDbl::times(const TableCell& other) const {
    auto* cell = new TableCellDbl(*this);
    cell->m_value *= other.value();
    return cell;
}
TableCell* TableCellDbl::dividedBy(const TableCell& other) const {
    auto* cell = new TableCellDbl(*this);
    // A floating-point division without a test for zero, unlike the integer cell, which goes
    // through safeDiv.
    cell->m_value /= other.value();
    return cell;
}

// Takes the base fields and the number; the precision of this cell stays.
void TableCellDbl::assign(const TableCell& other) {
    assignBase(other);
    m_value = other.value();
}

bool TableCellDbl::greaterThan(const TableCell& other) const { return m_value > other.value(); }
bool TableCellDbl::lessThan(const TableCell& other) const { return m_value < other.value(); }
TableCell& TableCellDbl::addAssign(const TableCell& other) {
    m_value += other.value();
    return *this;
}
TableCell& TableCellDbl::subtractAssign(const TableCell& other) {
    m_value -= other.value();
    return *this;
}
TableCell& TableCellDbl::multiplyAssign(const TableCell& other) {
    m_value *= other.value();
    return *this;
}
TableCell& TableCellDbl::divideAssign(const TableCell& other) {
    m_value /= other.value();
    return *this;
}
// Exact, without a tolerance: a cell computed as 0.1 + 0.2 does not equal one set to 0.3.
bool TableCellDbl::equalTo(const TableCell& other) const { return m_value == other.value(); }
bool TableCellDbl::notEqualTo(const TableCell& other) const { return !equalTo(other); }
bool TableCellDbl::greaterOrEqual(const TableCell& other) const { return m_value >= other.value(); }
bool TableCellDbl::lessOrEqual(const TableCell& other) const { return m_value <= other.value(); }
double TableCellDbl::value() const { return m_value; }
// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. NaN and values out of range give
// INT32_MIN.
int32_t TableCellDbl::intValue() const { return truncateToInt(m_value); }
// Null marks the cell as a number: keyText then formats the value instead of taking a text.
const char16_t* TableCellDbl::text() const { return nullptr; }
bool TableCellDbl::isDouble() const { return true; }
int32_t TableCellDbl::kind() const { return kDouble; }

// The number as text by the units object, in this cell's precision and unit. Without units the
// result is an empty string.
std::u16string TableCellDbl::formatted(UnitsAndInputs* units) const {
    char16_t buffer[kNumberTextCapacity] = {};
    // The function gets the address of the number, so it is given a copy and the stored value
    // stays out of its reach.
    double shown = m_value;
    if (units) units->rozmerProNacteni(&shown, buffer, m_precision, unitType());
    // Ends the text at the buffer's last place even if the formatting filled it entirely.
    buffer[kNumberTextCapacity - 1] = 0;
    return buffer;
}

void TableCellDbl::formatText(std::u16string& out, UnitsAndInputs* units, const TableRowArray*, int32_t, int32_t) {
    out = formatted(units);
}

void TableCellDbl::measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units,
                           const TableRowArray*, int32_t, int32_t) {
    const std::u16string shown = formatted(units);
    if (makeDisplayText) setDisplayText(shown.c_str());
    // Set in both modes, unlike a text cell, which leaves m_width alone when it makes display
    // text. Numbers are not wrapped, so the width is that of the single text.
    m_width = std::max(textWidth(shown.c_str(), style) + 2.0 * horizontalTextMargin(style), fixedWidth());
}

bool TableCellDbl::measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) {
    // The rows and position can be left out because this class's measure does not use them.
    measure(true, style, units, nullptr, 0, 0);
    return true;
}

void TableCellDbl::dwgOut(OdDbDwgFiler* filer) const {
    writeBase(filer);
    filer->wrInt32(1);
    // dwgIn reads this second integer as the version that decides which fields follow; it has to
    // change together with the layout below.
    filer->wrInt32(2);
    writeRaw32(filer, m_precision);
    filer->wrDouble(m_value);
    filer->wrInt32(m_spare);
}

OdResult TableCellDbl::dwgIn(OdDbDwgFiler* filer) {
    BaseFields base;
    const OdResult r = readBase(filer, base);
    if (r != eOk) return r;
    filer->rdInt32();
    const int32_t version = filer->rdInt32();
    // Old files kept the unit here, before the number's own fields.
    if (version == 0) base.unitType = static_cast<Cell::CellDblUnits>(readRaw32(filer));
    const int32_t precision = readRaw32(filer);
    const double value = filer->rdDouble();
    // Only versions above 1 carry this field. From a block of version 1, which has neither the old
    // unit nor this one, the cell keeps the value it had.
    const int32_t spare = version > 1 ? filer->rdInt32() : m_spare;
    // No read that can answer a failure follows, so from here on the cell changes as a whole.
    takeBase(std::move(base));
    m_precision = precision;
    m_value = value;
    m_spare = spare;
    return eOk;
}

// ---- TableCellInt

TableCellInt::TableCellInt(int32_t value) : m_value(value) { setAlignment(3); }
TableCellInt::TableCellInt(const TableCellInt& other) : TableCell(other), m_value(other.m_value) {}

// The other side joins through intValue(), so its fraction is lost before the operation: 5 plus a
// double cell of 2.9 gives 7. Sums, differences and products wrap instead of overflowing.
TableCell* TableCellInt::plus(const TableCell& other) const {
    auto* cell = new TableCellInt(*this);
    cell->m_value = wrapAdd(m_value, other.intValue());
    return cell;
}
TableCell* TableCellInt::minus(const TableCell& other) const {
    auto* cell = new TableCellInt(*this);
    cell->m_value = wrapSub(m_value, other.intValue());
    return cell;
}
TableCell* TableCellInt::times(const TableCell& other) const {
    auto* cell = new TableCellInt(*this);
    cell->m_value = wrapMul(m_value, other.intValue());
    return cell;
}
TableCell* TableCellInt::dividedBy(const TableCell& other) const {
    auto* cell = new TableCellInt(*this);
    // Integer division drops the remainder, 7 / 2 gives 3, and a zero divisor leaves the value as
    // it is.
    cell->m_value = safeDiv(m_value, other.intValue());
    return cell;
}

void TableCellInt::assign(const TableCell& other) {
    assignBase(other);
    m_value = other.intValue();
}

bool TableCellInt::greaterThan(const TableCell& other) const { return m_value > other.intValue(); }
bool TableCellInt::lessThan(const TableCell& other) const { return m_value < other.intValue(); }
TableCell& TableCellInt::addAssign(const TableCell& other) {
    m_value = wrapAdd(m_value, other.intValue());
    return *this;
}
TableCell& TableCellInt::subtractAssign(const TableCell& other) {
    m_value = wrapSub(m_value, other.intValue());
    return *this;
}
TableCell& TableCellInt::multiplyAssign(const TableCell& other) {
    m_value = wrapMul(m_value, other.intValue());
    return *this;
}
TableCell& TableCellInt::divideAssign(const TableCell& other) {
    m_value = safeDiv(m_value, other.intValue());
    return *this;
}
// All comparisons of this class go through the other's intValue(), so a double cell of 2.9 takes
// part as 2.
bool TableCellInt::equalTo(const TableCell& other) const { return m_value == other.intValue(); }
bool TableCellInt::notEqualTo(const TableCell& other) const { return !equalTo(other); }
bool TableCellInt::greaterOrEqual(const TableCell& other) const { return m_value >= other.intValue(); }
bool TableCellInt::lessOrEqual(const TableCell& other) const { return m_value <= other.intValue(); }
double TableCellInt::value() const { return m_value; }
int32_t TableCellInt::intValue() const { return m_value; }
const char16_t* TableCellInt::text() const { return nullptr; }
bool TableCellInt::isInt() const { return true; }
int32_t TableCellInt::kind() const { return kInt; }

// Plain decimal digits; units and precision have no effect on an integer.
void TableCellInt::formatText(std::u16string& out, UnitsAndInputs*, const TableRowArray*, int32_t, int32_t) {
    out = decimal(m_value);
}

void TableCellInt::measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs*, const TableRowArray*,
                           int32_t, int32_t) {
    // The width covers the digits and both margins, but at least the fixed width, and is set in
    // either mode.
    const std::u16string shown = decimal(m_value);
    if (makeDisplayText) setDisplayText(shown.c_str());
    m_width = std::max(textWidth(shown.c_str(), style) + 2.0 * horizontalTextMargin(style), fixedWidth());
}

bool TableCellInt::measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) {
    measure(true, style, units, nullptr, 0, 0);
    return true;
}

void TableCellInt::dwgOut(OdDbDwgFiler* filer) const {
    writeBase(filer);
    filer->wrInt32(1);
    filer->wrInt32(0);
    // Written as four raw bytes, not with wrInt32, so dwgIn must read it with readRaw32.
    writeRaw32(filer, m_value);
}

OdResult TableCellInt::dwgIn(OdDbDwgFiler* filer) {
    BaseFields base;
    const OdResult r = readBase(filer, base);
    if (r != eOk) return r;
    // Both integers are consumed only to reach the value; the layout does not depend on them,
    // unlike that of the double cell.
    filer->rdInt32();
    filer->rdInt32();
    const int32_t value = readRaw32(filer);
    takeBase(std::move(base));
    m_value = value;
    return eOk;
}
