/*
 * Keeps workbooks in memory and carries out the operations that Excel97 calls on them. Cell names
 * become an Area, and a put method checks its value before it touches a cell. Values, borders and
 * alignment then go through forEachCell, which creates missing cells and enforces the size limits.
 * A cell holds only an index into the sheet's list of styles, where intern keeps one copy of each,
 * so a change of look means a new index and not an edited style. Column widths and row heights are
 * stored only where they were set.
 */
#include "XlModel.h"

#include <algorithm>
#include <cmath>

#include "win/text.h"

namespace Xl {
namespace {

// Excel's standard palette, colour indices 1 to 56, as 0xRRGGBB.
constexpr uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number a typed text is, when it reads whole as a decimal number in the '.' form.
std::optional<double> typedNumber(std::u16string_view t)
{
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "-" and "." are not.
    size_t digits = 0;
    while (i < n && isDigit(t[i])) ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        size_t exponent = 0;
        while (i < n && isDigit(t[i])) ++i, ++exponent;
        // An exponent sign needs digits after it: "1e" and "1e+" stay text.
        if (exponent == 0) return std::nullopt;
    }
    // Anything left over, even a trailing space or a unit as in "12 kg", makes the whole input
    // text.
    if (i != n) return std::nullopt;
    // A view need not end in a null character, which the parser's plain pointer argument depends
    // on, so it gets a copy.
    const std::u16string text(t);
    const char16_t* end = nullptr;
    const double value = win::parseDouble(text.c_str(), &end);
    // A number too large for a finite double is kept as text rather than as infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The digits after the point of a number typed in the fixed form, at most what a number format shows; 0
// for one typed with an exponent.
uint8_t typedDecimals(std::u16string_view t)
{
    // The text has already passed typedNumber, so an "e" in it can only start an exponent.
    if (t.find_first_of(u"eE") != std::u16string_view::npos) return 0;
    const size_t point = t.find(u'.');
    if (point == std::u16string_view::npos) return 0;
    // "25.000" has 6 units with the point at 2, which gives 6 - 2 - 1 = 3; "25." gives 0. The cap
    // of 30 limits the format only, not the stored number.
    return uint8_t(std::min<size_t>(t.size() - point - 1, 30));
}

bool validLineStyle(int32_t v)
{
    using namespace TZXL;
    switch (v) {
    case xlContinuous: case xlDash: case xlDashDot: case xlDashDotDot: case xlDot: case xlDouble:
    // xlLineStyleNone is accepted too, as it is the value that takes a line away.
    case xlSlantDashDot: case xlLineStyleNone:
        return true;
    default:
        return false;
    }
}

bool validWeight(int32_t v)
{
    return v == TZXL::xlHairline || v == TZXL::xlThin || v == TZXL::xlMedium || v == TZXL::xlThick;
}

bool validHorizontal(int32_t v)
{
    using namespace TZXL;
    switch (v) {
    case xlGeneral: case xlLeft: case xlCenter: case xlRight: case xlFill: case xlJustify:
    case xlCenterAcrossSelection: case xlDistributed:
        return true;
    default:
        return false;
    }
}

bool validVertical(int32_t v)
{
    using namespace TZXL;
    return v == xlTop || v == xlCenter || v == xlBottom || v == xlJustify || v == xlDistributed;
}

// Both bounds are themselves allowed, so a column width or row height of 0 passes; NaN does not.
bool finiteIn(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// The UTF-8 a cell keeps of a text: at most kMaxTextUnits units, never half a surrogate pair.
std::string cellText(std::u16string_view text)
{
    if (text.size() > kMaxTextUnits) {
        size_t keep = kMaxTextUnits;
        // When unit 32767 is the first half of a pair, its second half would be cut off, so only
        // 32766 units are kept.
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
        text = text.substr(0, keep);
    }
    return win::utf16ToUtf8(text);
}

// The sum and count of a map's entries over [first, last].
std::pair<double, uint64_t> entriesIn(const std::map<int32_t, double>& m, int32_t first, int32_t last)
{
    double sum = 0;
    uint64_t count = 0;
    // The walk visits stored entries only, so its cost depends on how many sizes were set and not
    // on how wide the span is.
    for (auto it = m.lower_bound(first); it != m.end() && it->first <= last; ++it) {
        sum += it->second;
        ++count;
    }
    return {sum, count};
}

// The one value every entry over [first, last] has, the default counting for missing entries.
std::optional<double> commonValue(const std::map<int32_t, double>& m, int32_t first, int32_t last, double fallback)
{
    const uint64_t span = uint64_t(last - first) + 1;
    std::optional<double> common;
    uint64_t count = 0;
    for (auto it = m.lower_bound(first); it != m.end() && it->first <= last; ++it, ++count) {
        if (common && *common != it->second) return std::nullopt;
        common = it->second;
    }
    // Fewer entries than the span means at least one column or row has the default. With only
    // column 2 of columns 1 to 3 set to 20, the count is 1 of 3 and 20 differs from 8.43, so there
    // is no common value.
    if (count < span) {
        if (common && *common != fallback) return std::nullopt;
        common = fallback;
    }
    return common;
}

}  // namespace

std::u16string ColumnLetters(int32_t column)
{
    std::u16string letters;
    // There is no letter for zero, so 1 is taken off before each division. Column 28 gives 27 % 26
    // = 1, "B", then 27 / 26 = 1 gives "A" in front: "AB". A column below 1 never enters the loop.
    for (int64_t c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char16_t(u'A' + (c - 1) % 26));
    return letters;
}

std::optional<std::pair<int32_t, int32_t>> ParseCellName(std::u16string_view name)
{
    size_t i = 0;
    int64_t column = 0;
    // At most four letters are read, which keeps the sum small. The last column, "XFD", is 24 *
    // 676 + 6 * 26 + 4 = 16384, and even the lowest name of four letters lies beyond it. Lower
    // case counts as upper case.
    for (; i < name.size() && i < 4; ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') break;
        column = column * 26 + (c - u'A' + 1);
    }
    if (i == 0 || column > kMaxColumn) return std::nullopt;
    const size_t digitsAt = i;
    int64_t row = 0;
    // Eight digits are enough to exceed kMaxRow without overflow; a longer number leaves digits
    // unread and fails the next test.
    for (; i < name.size() && isDigit(name[i]) && i - digitsAt < 8; ++i) row = row * 10 + (name[i] - u'0');
    // A leading zero is refused, which also rules out row 0. "B7" passes as column 2, row 7.
    if (i == digitsAt || i != name.size() || name[digitsAt] == u'0' || row > kMaxRow) return std::nullopt;
    return std::pair<int32_t, int32_t>(int32_t(column), int32_t(row));
}

// ---- Worksheet

Worksheet::Worksheet(std::u16string name) : m_name(std::move(name)), m_styles(1)
{
    // Registers the default style as index 0, so that intern finds it there instead of adding a
    // second copy.
    m_styleIndex.emplace(m_styles[0], 0);
}

std::optional<Area> Worksheet::range(std::u16string_view cell1, std::u16string_view cell2)
{
    auto a = ParseCellName(cell1);
    auto b = ParseCellName(cell2);
    if (!a || !b) return std::nullopt;
    // Sorting the corners gives col1 <= col2 and row1 <= row2, which Area's unsigned counts and
    // the loops over areas depend on.
    return Area{std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                std::max(a->second, b->second)};
}

const Cell* Worksheet::cell(int32_t col, int32_t row) const
{
    auto it = m_cells.find(key(col, row));
    return it == m_cells.end() ? nullptr : &it->second;
}

const Style& Worksheet::styleAt(int32_t col, int32_t row) const
{
    const Cell* c = cell(col, row);
    // The reference points into m_styles and may become invalid when a later put adds a style.
    return m_styles[c ? c->style : 0];
}

template <class F>
bool Worksheet::forEachCell(const Area& area, F&& f)
{
    const uint64_t count = area.cells();
    // Every cell of the area is counted as if it were new, which needs no lookup. A whole column
    // has 1048576 cells, more than the 262144 one call may touch, and is refused before anything
    // changes.
    if (count > kMaxCellsPerCall || m_cells.size() + count > kMaxCells) return false;
    for (int32_t row = area.row1; row <= area.row2; ++row) {
        const uint64_t first = key(area.col1, row);
        // Keys sort by row and then column, so a row's cells lie next to each other in the map and
        // one search per row is enough.
        auto it = m_cells.lower_bound(first);
        for (int32_t col = area.col1; col <= area.col2; ++col) {
            // Columns stay within the low 16 bits, so adding to the key never runs into the next
            // row: B3 is 3 * 65536 + 2 = 196610 and C3 is 196611.
            const uint64_t k = first + uint64_t(col - area.col1);
            // Here `it` is at k or at the first key after it, which is the right place for the new
            // cell and makes the hinted insertion cheap.
            if (it == m_cells.end() || it->first != k) it = m_cells.emplace_hint(it, k, Cell{});
            f(k, it->second);
            // The iterator is still needed after f returns, so f must not erase cells.
            ++it;
        }
    }
    return true;
}

// Adds the style only when no equal one is known. Stored styles are not changed or removed
// afterwards, so the indices held by cells stay valid.
uint32_t Worksheet::intern(const Style& style)
{
    auto [it, added] = m_styleIndex.emplace(style, uint32_t(m_styles.size()));
    if (added) m_styles.push_back(style);
    return it->second;
}

// mutate runs once for each style met, with the key of the first cell that has it, so its result
// must depend on the style alone and not on the key.
template <class Mutate>
bool Worksheet::restyle(const Area& area, Mutate&& mutate)
{
    // Cells of one style all become the same new style: work it out once per style met.
    std::unordered_map<uint32_t, uint32_t> changed;
    return forEachCell(area, [&](uint64_t k, Cell& c) {
        auto it = changed.find(c.style);
        if (it == changed.end()) {
            // Works on a copy: cells outside the area may share the stored style, and intern may
            // move the list as it grows.
            Style s = m_styles[c.style];
            mutate(k, s);
            it = changed.emplace(c.style, intern(s)).first;
        }
        c.style = it->second;
    });
}

bool Worksheet::coveredByMerge(uint64_t k) const
{
    if (m_mergeAt.empty()) return false;
    auto it = m_mergeAt.find(k);
    if (it == m_mergeAt.end()) return false;
    // m_mergeAt and m_merges are kept in step, so the id is present; otherwise at() would throw.
    const Area& a = m_merges.at(it->second);
    return k != key(a.col1, a.row1);
}

void Worksheet::removeMerge(uint32_t id)
{
    auto it = m_merges.find(id);
    if (it == m_merges.end()) return;
    const Area a = it->second;
    // The cells' entries have to go with the merge, or coveredByMerge would look up an id that no
    // longer exists.
    for (int32_t row = a.row1; row <= a.row2; ++row)
        for (int32_t col = a.col1; col <= a.col2; ++col) m_mergeAt.erase(key(col, row));
    m_merges.erase(it);
}

bool Worksheet::putMergeCells(const Area& area, bool merge)
{
    if (area.cells() > kMaxCellsPerCall) return false;
    // Merging a single cell succeeds without doing anything, and leaves a merge that covers it in
    // place.
    if (merge && area.cells() == 1) return true;
    // The merged cells of a sheet are bounded as its cells are.
    if (merge && m_mergeAt.size() + area.cells() > kMaxCells) return false;
    // A merge usually covers several cells of the area; the set names it once, however often it is
    // met.
    std::set<uint32_t> met;
    if (!m_mergeAt.empty())
        for (int32_t row = area.row1; row <= area.row2; ++row)
            for (int32_t col = area.col1; col <= area.col2; ++col)
                if (auto it = m_mergeAt.find(key(col, row)); it != m_mergeAt.end()) met.insert(it->second);
    // A merge goes as a whole even where it reaches outside the area: with B2 to D4 merged,
    // merging D4 to E5 splits all of B2 to D4.
    for (uint32_t id : met) removeMerge(id);
    if (!merge) return true;
    // Only the first cell keeps its value.
    for (int32_t row = area.row1; row <= area.row2; ++row)
        for (auto it = m_cells.lower_bound(key(area.col1, row)); it != m_cells.end() && it->first <= key(area.col2, row); ++it)
            if (it->first != key(area.col1, area.row1)) {
                // Only the value is cleared; the cell stays in the map with its style, so its
                // borders remain.
                it->second.kind = Cell::Kind::Empty;
                it->second.text.clear();
                it->second.number = 0;
            }
    // Ids only grow, and the map is ordered by id, which is how merges() returns the areas in the
    // order they were made.
    const uint32_t id = m_nextMerge++;
    m_merges.emplace(id, area);
    for (int32_t row = area.row1; row <= area.row2; ++row)
        for (int32_t col = area.col1; col <= area.col2; ++col) m_mergeAt[key(col, row)] = id;
    return true;
}

std::vector<Area> Worksheet::merges() const
{
    std::vector<Area> out;
    out.reserve(m_merges.size());
    for (const auto& [id, area] : m_merges) out.push_back(area);
    return out;
}

bool Worksheet::putValue(const Area& area, const Cell& value, uint8_t decimals)
{
    const bool wrap = value.kind == Cell::Kind::Text && value.text.find('\n') != std::string::npos;
    std::unordered_map<uint32_t, uint32_t> restyled;
    return forEachCell(area, [&](uint64_t k, Cell& c) {
        // A covered cell keeps its empty value, though forEachCell has already created it.
        if (coveredByMerge(k)) return;
        c.kind = value.kind;
        c.number = value.number;
        c.text = value.text;
        const Style& now = m_styles[c.style];
        // Wrapping is only ever turned on here, while the decimals always follow the new value:
        // putting 7 over "25.000" takes the format back to General.
        if ((wrap && !now.wrap) || now.decimals != decimals) {
            auto it = restyled.find(c.style);
            if (it == restyled.end()) {
                // `now` must not be read after intern, which can move m_styles; the copy is what
                // gets changed.
                Style s = now;
                s.wrap = s.wrap || wrap;
                s.decimals = decimals;
                it = restyled.emplace(c.style, intern(s)).first;
            }
            c.style = it->second;
        }
    });
}

bool Worksheet::putNumber(const Area& area, double value)
{
    if (!std::isfinite(value)) return false;
    Cell v;
    v.kind = Cell::Kind::Number;
    v.number = value;
    return putValue(area, v);
}

bool Worksheet::putText(const Area& area, std::u16string_view text)
{
    Cell v;
    uint8_t decimals = 0;
    const bool asIs = !text.empty() && text.front() == u'\'';
    // Only the first apostrophe is dropped. A text that is nothing but an apostrophe becomes empty
    // and clears the cell.
    if (asIs) text.remove_prefix(1);
    if (auto number = asIs ? std::optional<double>() : typedNumber(text)) {
        v.kind = Cell::Kind::Number;
        v.number = *number;
        decimals = typedDecimals(text);
    } else if (!text.empty()) {
        v.kind = Cell::Kind::Text;
        v.text = cellText(text);
    }
    // For an empty text v is still of kind Empty, and putting it is what clears the value.
    return putValue(area, v, decimals);
}

double Worksheet::width(const Area& area) const
{
    auto [sum, count] = entriesIn(m_columnWidths, area.col1, area.col2);
    // Columns without an entry count at the default. Three columns of which one is set to 20 come
    // to 20 + 2 * 8.43 = 36.86 characters, about 209.9 points.
    return (sum + kDefaultColumnWidth * double(area.columns() - count)) * kPointsPerCharacter;
}

double Worksheet::height(const Area& area) const
{
    auto [sum, count] = entriesIn(m_rowHeights, area.row1, area.row2);
    // Row heights are already in points, so unlike widths they need no scaling.
    return sum + kDefaultRowHeight * double(area.rows() - count);
}

std::optional<double> Worksheet::columnWidth(const Area& area) const
{
    return commonValue(m_columnWidths, area.col1, area.col2, kDefaultColumnWidth);
}

std::optional<double> Worksheet::rowHeight(const Area& area) const
{
    return commonValue(m_rowHeights, area.row1, area.row2, kDefaultRowHeight);
}

bool Worksheet::putColumnWidth(const Area& area, double characters)
{
    // The limit is for each column: 255 characters are about 1452 points, or 0.51 m.
    if (!finiteIn(characters, 0, kMaxColumnWidth)) return false;
    for (int32_t col = area.col1; col <= area.col2; ++col) m_columnWidths[col] = characters;
    return true;
}

bool Worksheet::putRowHeight(const Area& area, double points)
{
    // The limit is for each row: a single row of 0.15 m would be about 425 points, above 409, and
    // is refused.
    if (!finiteIn(points, 0, kMaxRowHeight)) return false;
    for (int32_t row = area.row1; row <= area.row2; ++row) m_rowHeights[row] = points;
    return true;
}

bool Worksheet::putBorder(const Area& area, int32_t index, BorderProperty property, int32_t value)
{
    // What the value does to one line; false when the spreadsheet refuses it.
    Line change;
    // The value is checked and its colour worked out once, before a cell is touched; `apply` below
    // then only copies the result into each line.
    switch (property) {
    case BorderProperty::LineStyle:
        if (!validLineStyle(value)) return false;
        break;
    case BorderProperty::Weight:
        if (!validWeight(value)) return false;
        break;
    case BorderProperty::Color:
        if (value < 0 || value > 0xFFFFFF) return false;
        change.automatic = false;
        // Swaps red and blue, as the input has red in the low byte: 0x00FF8040 becomes 0x4080FF.
        change.rgb = ((uint32_t(value) & 0xFF) << 16) | (uint32_t(value) & 0xFF00) | ((uint32_t(value) >> 16) & 0xFF);
        break;
    case BorderProperty::ColorIndex:
        if (value == TZXL::xlColorIndexAutomatic) {
            change.automatic = true;
        } else if (value >= 1 && value <= 56) {
            change.automatic = false;
            // Colour indices start at 1, so index 3 reads entry 2, which is 0xFF0000.
            change.rgb = kPalette[value - 1];
        } else {
            return false;
        }
        break;
    }
    auto apply = [&](Line& line) {
        switch (property) {
        case BorderProperty::LineStyle:
            line.style = value;
            break;
        case BorderProperty::Weight:
            // A weight draws a line where there was none.
            line.weight = value;
            if (line.style == TZXL::xlLineStyleNone) line.style = TZXL::xlContinuous;
            break;
        case BorderProperty::Color:
        case BorderProperty::ColorIndex:
            // A colour leaves the line style as it was, so on its own it draws nothing.
            line.automatic = change.automatic;
            line.rgb = change.rgb;
            break;
        }
    };
    auto edgeOf = [&](const Area& part, Edge edge) {
        return restyle(part, [&](uint64_t, Style& s) { apply(s.lines[edge]); });
    };
    // An edge touches only a strip of the area: for B2 to D4 the left edge is B2 to B4. Neighbours
    // outside the range are left alone.
    Area part = area;
    switch (index) {
    case TZXL::xlEdgeLeft:
        part.col2 = area.col1;
        return edgeOf(part, EdgeLeft);
    case TZXL::xlEdgeRight:
        part.col1 = area.col2;
        return edgeOf(part, EdgeRight);
    case TZXL::xlEdgeTop:
        part.row2 = area.row1;
        return edgeOf(part, EdgeTop);
    case TZXL::xlEdgeBottom:
        part.row1 = area.row2;
        return edgeOf(part, EdgeBottom);
    case TZXL::xlDiagonalDown:
        return edgeOf(area, EdgeDiagonalDown);
    case TZXL::xlDiagonalUp:
        return edgeOf(area, EdgeDiagonalUp);
    case TZXL::xlInsideVertical: {
        // One column has no inside line. Answering true lets ApplyBorders go on to its remaining
        // borders.
        if (area.col1 == area.col2) return true;
        Area left = area, right = area;
        left.col2 = area.col2 - 1;
        right.col1 = area.col1 + 1;
        // Each inner line is stored on both sides: for B2 to D4, as the right edge of columns B
        // and C and the left edge of C and D.
        return edgeOf(left, EdgeRight) && edgeOf(right, EdgeLeft);
    }
    case TZXL::xlInsideHorizontal: {
        if (area.row1 == area.row2) return true;
        Area upper = area, lower = area;
        upper.row2 = area.row2 - 1;
        lower.row1 = area.row1 + 1;
        return edgeOf(upper, EdgeBottom) && edgeOf(lower, EdgeTop);
    }
    default:
        return false;
    }
}

bool Worksheet::putHorizontalAlignment(const Area& area, int32_t alignment)
{
    if (!validHorizontal(alignment)) return false;
    // Cells not yet kept are created to carry the alignment, even while they have no value.
    return restyle(area, [&](uint64_t, Style& s) { s.horizontal = alignment; });
}

bool Worksheet::putVerticalAlignment(const Area& area, int32_t alignment)
{
    if (!validVertical(alignment)) return false;
    return restyle(area, [&](uint64_t, Style& s) { s.vertical = alignment; });
}

bool Worksheet::addRowBreak(const Area& before)
{
    if (before.row1 <= 1) return false;
    // Once 1023 breaks are set, a new one is refused, but repeating an existing one still
    // succeeds.
    if (m_rowBreaks.size() >= kMaxBreaks && !m_rowBreaks.count(before.row1)) return false;
    m_rowBreaks.insert(before.row1);
    return true;
}

bool Worksheet::addColumnBreak(const Area& before)
{
    // Nothing lies to the left of column 1, so a break there is refused.
    if (before.col1 <= 1) return false;
    if (m_columnBreaks.size() >= kMaxBreaks && !m_columnBreaks.count(before.col1)) return false;
    m_columnBreaks.insert(before.col1);
    return true;
}

bool Worksheet::putOrientation(int32_t orientation)
{
    if (orientation != 1 && orientation != 2) return false;
    m_page.orientation = orientation;
    return true;
}

bool Worksheet::putPaperSize(int32_t paper)
{
    // The paper sizes a workbook file can name.
    if (paper < 1 || paper > 118) return false;
    m_page.paperSize = paper;
    return true;
}

bool Worksheet::putMargin(Margin margin, double points)
{
    // The limit is 3528 points, which is 49 inches; a margin of 0 is allowed.
    if (!finiteIn(points, 0, 49 * 72.0)) return false;
    switch (margin) {
    case Margin::Left: m_page.left = points; break;
    case Margin::Right: m_page.right = points; break;
    case Margin::Top: m_page.top = points; break;
    case Margin::Bottom: m_page.bottom = points; break;
    case Margin::Header: m_page.header = points; break;
    case Margin::Footer: m_page.footer = points; break;
    }
    return true;
}

// ---- Workbook and application

Workbook::Workbook(std::string saveFolder) : m_saveFolder(std::move(saveFolder)) { addSheet(); }

std::shared_ptr<Worksheet> Workbook::addSheet()
{
    // The number counts the sheets ever made in this workbook, so names do not repeat.
    auto sheet = std::make_shared<Worksheet>(u"Sheet" + win::intToText(++m_sheetsMade));
    const size_t at = m_sheets.empty() ? 0 : m_active;
    // The new sheet takes the active one's place and the others move up by one: after Sheet1, a
    // second call gives Sheet2, Sheet1. Index 1 is then the newest sheet, and Sheet1 has index 2.
    m_sheets.insert(m_sheets.begin() + ptrdiff_t(at), sheet);
    m_active = at;
    return sheet;
}

std::shared_ptr<Worksheet> Workbook::sheet(int32_t index) const
{
    // The test for indices below 1 comes first, as a negative index turned into size_t would be
    // huge.
    if (index < 1 || size_t(index) > m_sheets.size()) return nullptr;
    return m_sheets[size_t(index) - 1];
}

std::shared_ptr<Application> Application::attachOrStart()
{
    // A weak reference lets the application end with its last back end; a shared one here would
    // keep it for the life of the module.
    static std::weak_ptr<Application> running;
    auto app = running.lock();
    if (!app) {
        app = std::make_shared<Application>();
        running = app;
    }
    return app;
}

std::shared_ptr<Workbook> Application::addWorkbook(const std::string& saveFolder)
{
    std::erase_if(m_workbooks, [](const std::weak_ptr<Workbook>& w) { return w.expired(); });
    auto book = std::make_shared<Workbook>(saveFolder);
    // Stored as a weak reference, so the list does not keep a workbook open; the caller holds the
    // only owning one.
    m_workbooks.push_back(book);
    return book;
}

std::shared_ptr<Workbook> Application::workbook(int32_t index)
{
    // Closed workbooks are dropped before counting, so the index covers open ones only: when the
    // first of three closes, the second becomes number 1.
    std::erase_if(m_workbooks, [](const std::weak_ptr<Workbook>& w) { return w.expired(); });
    if (index < 1 || size_t(index) > m_workbooks.size()) return nullptr;
    return m_workbooks[size_t(index) - 1].lock();
}

}  // namespace Xl
