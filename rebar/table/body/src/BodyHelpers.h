// What the three bodies share: numbers through the base plug-in's size formatter, the unit weight of a
// diameter, text cells, the foot label, the stream's bounded counts and id lists.
#pragma once

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DbFiler.h"
#include "FilerBounds.h"
#include "TableCell.h"
#include "TableRow.h"

class YlShTable;
class YlRcBarDefinition;

namespace barbody {

// The value formatted with the precision code and unit code (the value converted by the unit).
std::u16string Number(double value, int32_t precision, int32_t unit);
// The same text, the value left as it is (the range texts).
std::u16string NumberC(double value, int32_t precision, int32_t unit);

// Kilograms per metre of a bar of diameter d (metres), 7850 kg/m3, to whole grams.
inline double UnitWeight(double d) { return 0.001 * std::floor(1000.0 * 0.7853981633974483 * d * d * 7850.0 + 0.5); }

// A text cell; an empty text makes a cell without text.
inline TableCellStr* Text(const std::u16string& text) {
    return new TableCellStr(text.empty() ? nullptr : text.c_str());
}

// The first cell of a foot row: its label, left aligned, as wide as the rest of the row lets it.
inline TableCellStr* FootLabel(const char16_t* text) {
    TableCellStr* cell = new TableCellStr(text);
    cell->setAlignment(0);
    cell->setFixedWidth(DBL_MAX);
    return cell;
}

// A fractional count above a millionth is a started piece.
inline double WholePieces(double count) {
    return count - std::floor(count) > 1e-6 ? std::ceil(count) : count;
}

inline bool CountFits(OdDbDwgFiler* filer, int32_t count) {
    return count >= 0 && static_cast<OdUInt64>(count) <= remainingBytes(filer);
}

inline void WriteIds(OdDbDwgFiler* filer, const OdArray<OdDbObjectId>& ids) {
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

// False for a count beyond the data.
inline bool ReadIds(OdDbDwgFiler* filer, OdArray<OdDbObjectId>& ids) {
    const int32_t n = filer->rdInt32();
    if (!CountFits(filer, n)) return false;
    ids.clear();
    ids.reserve(n);
    for (int32_t i = 0; i < n; ++i) ids.append(filer->rdSoftPointerId());
    return true;
}

// The length of one bar of a row: a base definition's is that of its yard members over the elements (and
// on the layers when a layer filter is set), and over their bars in no cut for a table of the whole drawing,
// which counts those bars among the base's.
double BarLength(YlRcBarDefinition* definition, const OdArray<OdDbObjectId>& elements,
                 const OdArray<OdDbObjectId>& layers, bool wholeDrawing);

// One cell of a body row as a body makes it: a text cell (with a text or none, and its source), or the
// sketch of the bar definition `source`.
struct CellPlan {
    bool sketch = false;
    bool hasText = false;
    std::u16string text;
    OdDbObjectId source;
};
using RowPlan = std::vector<CellPlan>;

// The plan's cell at the index (the row grown as needed): a text cell as Text makes it (an empty text:
// none), one as the text cell's constructor makes it (a null text: none), or a bar sketch.
void SetText(RowPlan& row, size_t index, const std::u16string& text);
void SetPlain(RowPlan& row, size_t index, const char16_t* text, const OdDbObjectId& source = OdDbObjectId());
void SetSketch(RowPlan& row, size_t index, const OdDbObjectId& definition);

// The body rows a table had before its body makes them again. A row whose cells are those a plan makes
// is handed back whole, with what the last layout measured in it, so that the table's next layout
// (calculate, which follows) measures none of its texts again; the rest go with this. Matching is by
// the cells' kinds, texts, sources and every other value a new cell starts with, so that a kept row ends
// as the new one would.
class KeptRows {
public:
    explicit KeptRows(YlShTable* table);
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;

    // A kept row equal to the plan, taken out; else a new row made from it. A sketch cell is made new in
    // either: its placing starts again as it does for a new row.
    std::unique_ptr<TableRow> take(const RowPlan& plan, const std::vector<uint8_t>* sketchData = nullptr);

private:
    struct Slot;
    // The first slot from this one whose row is not taken (the end when none): taken slots are passed
    // over at once, so that many rows of one key cost no walk over those taken before.
    size_t live(size_t slot);

    std::vector<std::unique_ptr<TableRow>> m_rows;
    // By their rows' keys.
    std::vector<Slot> m_slots;
    std::vector<size_t> m_live;
};

// Body rows in the order the table files them: a stable sort by the first cell gives what filing them one
// by one before the first greater row gives, and the table then takes each at its end (the rows
// themselves: the list is left empty).
void AppendSorted(YlShTable* table, std::vector<std::unique_ptr<TableRow>>& rows);

// The application of the bodies' and tables' extended data.
constexpr char16_t kOtherDataApp[] = u"YLSHTABLE_OTHERDATA";

}  // namespace barbody
