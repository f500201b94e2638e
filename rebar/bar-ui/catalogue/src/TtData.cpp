// Catalogue entries: the grammar of a line of TTvary.dat, its writing, the masks and the labels.
#include "TtData.h"

#include <charconv>
#include <limits>

#include "win/text.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipSpace(CatalogueStream& in) {
    while (!in.atEnd() && isSpace(*in.next)) ++in.next;
}

// A decimal integer after white space (line breaks too) within [low, high].
bool readInteger(CatalogueStream& in, int64_t low, int64_t high, int64_t& value) {
    skipSpace(in);
    const char* p = in.next;
    if (p < in.end && (*p == '+' || *p == '-')) ++p;
    if (p >= in.end || !isDigit(*p)) return false;
    const char* begin = in.next[0] == '+' ? in.next + 1 : in.next;
    int64_t v = 0;
    auto [last, ec] = std::from_chars(begin, in.end, v);
    if (ec != std::errc() || v < low || v > high) return false;
    in.next = last;
    value = v;
    return true;
}

// A floating-point number after white space: sign, digits with a point, an exponent with digits.
bool readDouble(CatalogueStream& in, double& value) {
    skipSpace(in);
    const char* p = in.next;
    if (p < in.end && (*p == '+' || *p == '-')) ++p;
    const char* digits = p;
    while (p < in.end && isDigit(*p)) ++p;
    bool any = p > digits;
    if (p < in.end && *p == '.') {
        ++p;
        const char* fraction = p;
        while (p < in.end && isDigit(*p)) ++p;
        any = any || p > fraction;
    }
    if (!any) return false;
    if (p < in.end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < in.end && (*q == '+' || *q == '-')) ++q;
        if (q < in.end && isDigit(*q)) {
            p = q;
            while (p < in.end && isDigit(*p)) ++p;
        }
    }
    const char* begin = in.next[0] == '+' ? in.next + 1 : in.next;
    double v = 0;
    auto [last, ec] = std::from_chars(begin, p, v);
    // No file written here holds a value out of the range of a double.
    if (last != p || ec != std::errc()) return false;
    in.next = p;
    value = v;
    return true;
}

bool takeSeparator(CatalogueStream& in) {
    if (in.atEnd()) return false;
    ++in.next;
    return true;
}

// Past the end of the current line.
void skipLine(CatalogueStream& in) {
    while (!in.atEnd() && *in.next != '\n') ++in.next;
    if (!in.atEnd()) ++in.next;
}

// Where a line ends: a line feed, a CR before it, or the end of the text.
bool atLineEnd(const CatalogueStream& in) {
    if (in.atEnd() || *in.next == '\n') return true;
    return *in.next == '\r' && (in.next + 1 == in.end || in.next[1] == '\n');
}

// The masks of a line up to and past its end; false when one is not a number.
bool readMasks(CatalogueStream& in, CTtData& entry) {
    for (;;) {
        if (atLineEnd(in)) {
            skipLine(in);
            return true;
        }
        ++in.next;  // the separator
        if (atLineEnd(in)) continue;
        while (!in.atEnd() && (*in.next == ' ' || *in.next == '\t')) ++in.next;
        int64_t mask = 0;
        if (in.atEnd() || !isDigit(*in.next) || !readInteger(in, 0, std::numeric_limits<uint32_t>::max(), mask))
            return false;
        entry.addTail(new CTtBit(static_cast<uint32_t>(mask)));
    }
}

// "%g" with a decimal point whatever the process locale.
void appendNumber(std::string& out, double value) { out += win::formatNarrow("%g", value); }

}  // namespace

CTtData::~CTtData() { clearValues(); }

void CTtData::clearValues() {
    dimensions.clear();
    covers.clear();
}

bool CTtData::readRecord(CatalogueStream& in) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    int32_t* const header[] = {&type, &variant, nullptr, &firstGroupCount, &secondGroupCount, &columnCount,
                               &pointCount, &coverCount};
    clearValues();
    // Counts that the record, the mask or an allocation cannot hold make the line unusable; the arrays
    // always have the lengths of the counts, also when the line ends early.
    auto settle = [&] {
        const int64_t columns = int64_t{pointCount} + coverCount + dimensionCount;
        if (firstGroupCount < 0 || secondGroupCount < 0 || columnCount < 0 || pointCount < 0 || coverCount < 0 ||
            dimensionCount < 0 || coverCount > kMaxShapeValues || dimensionCount > kMaxShapeValues ||
            columns > kMaxShapeColumns || columnCount > kMaxShapeColumns) {
            firstGroupCount = secondGroupCount = columnCount = pointCount = coverCount = dimensionCount = 0;
            return false;
        }
        covers.assign(coverCount, 0.0);
        dimensions.assign(dimensionCount, 0.0);
        return true;
    };
    for (int32_t* field : header) {
        int64_t v = 0;
        // The angle mask is unsigned; a signed spelling of the same bits is taken too.
        if (!readInteger(in, kMin, field ? kMax : std::numeric_limits<uint32_t>::max(), v)) {
            settle();
            return false;
        }
        if (field)
            *field = static_cast<int32_t>(v);
        else
            angleMask = static_cast<uint32_t>(v);
        if (!takeSeparator(in)) {
            settle();
            return false;
        }
    }
    int64_t n = 0;
    const bool haveN = readInteger(in, kMin, kMax, n);
    if (haveN) dimensionCount = static_cast<int32_t>(n);
    if (!settle() || !haveN) return false;
    for (std::vector<double>* values : {&covers, &dimensions})
        for (double& v : *values)
            if (!takeSeparator(in) || !readDouble(in, v)) return false;
    return true;
}

void CTtData::writeRecord(std::string& out) const {
    const int32_t header[] = {type, variant, 0, firstGroupCount, secondGroupCount, columnCount, pointCount, coverCount};
    for (size_t i = 0; i < std::size(header); ++i) {
        out += i == 2 ? std::to_string(angleMask) : std::to_string(header[i]);
        out += '|';
    }
    out += std::to_string(dimensionCount);
    for (int32_t i = 0; i < coverCount; ++i) {
        out += '|';
        appendNumber(out, i < static_cast<int32_t>(covers.size()) ? covers[i] : 0.0);
    }
    for (int32_t j = 0; j < dimensionCount; ++j) {
        out += '|';
        appendNumber(out, j < static_cast<int32_t>(dimensions.size()) ? dimensions[j] : 0.0);
    }
}

uint32_t CTtData::variantMask(int32_t variantIndex) const {
    if (variantIndex < 0) return 0;
    const auto* item = static_cast<const CTtBit*>(getHead());
    for (int32_t i = 0; item && i < variantIndex; ++i) item = static_cast<const CTtBit*>(getNext(item));
    return item ? item->mask : 0;
}

uint32_t CTtData::dimensionBit(int32_t dimension) const {
    const int32_t bit = dimensionCount - 1 - dimension;
    return bit >= 0 && bit < 32 ? 1u << bit : 0;
}

uint32_t CTtData::coverBit(int32_t cover) const {
    const int32_t bit = coverCount + dimensionCount - 1 - cover;
    return bit >= 0 && bit < 32 ? 1u << bit : 0;
}

bool CTtData::isAngle(int32_t dimension) const { return (angleMask & dimensionBit(dimension)) != 0; }

std::u16string CTtData::coverLabel(int32_t position) { return win::format(u"%c%d", u'K', position + 1); }

std::u16string CTtData::dimensionLabel(int32_t shapeType, int32_t position) {
    static const char16_t* const k103[] = {u"A", u"C1", u"C2", u"C3", u"D1", u"D2", u"D3", u"D", u"H"};
    static const char16_t* const k104[] = {u"A", u"C1", u"C2", u"C3", u"D1", u"D2", u"D3", u"H"};
    if (position < 0) position = 0;
    if (shapeType == 103) return k103[position < 9 ? position : 8];
    if (shapeType == 104) return k104[position < 8 ? position : 7];
    char16_t letter = u'A';
    for (int32_t j = 0;; ++j, ++letter) {
        switch (shapeType) {
        case 5: if (letter == u'B') letter = u'D'; break;
        case 8: if (letter == u'C') letter = u'D'; break;
        case 10: if (letter == u'B') letter = u'C'; break;
        case 21:
            if (letter == u'C') letter = u'D';
            else if (letter == u'K') letter = u'R';
            else if (letter == u'S') letter = u'Q';
            break;
        case 121: case 122: case 123: if (letter == u'D') letter = u'R'; break;
        default: break;
        }
        if (j == position) return std::u16string(1, letter);
    }
}

void ReadShapeCatalogue(std::string_view text, CSeznam& catalogue) {
    CatalogueStream in{text.data(), text.data() + text.size()};
    while (!in.atEnd()) {
        auto* entry = new CTtData;
        catalogue.addTail(entry);
        // A line that breaks the grammar keeps what was read; the next line is read as usual.
        if (!entry->readRecord(in) || !readMasks(in, *entry)) skipLine(in);
    }
}

std::string WriteShapeCatalogue(const CSeznam& catalogue) {
    std::string out;
    for (const CSeznam* item = catalogue.getHead(); item; item = CSeznam::getNext(item)) {
        const auto& entry = static_cast<const CTtData&>(*item);
        entry.writeRecord(out);
        for (const CSeznam* bit = entry.getHead(); bit; bit = CSeznam::getNext(bit)) {
            out += '|';
            out += std::to_string(static_cast<const CTtBit*>(bit)->mask);
        }
        out += "\r\n";
    }
    return out;
}
