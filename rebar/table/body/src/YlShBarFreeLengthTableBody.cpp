// The free-length table's body: variant counts over the elements' bar rows, the title, sketch and segment
// headers, the variant groups, the summaries, the update and the extended data.
#include "YlShBarFreeLengthTableBody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_set>

#include "BarsInNoCut.h"
#include "BodyHelpers.h"
#include "DbFile.h"
#include "DbResBuf.h"
#include "OvResbuf.h"
#include "PvReoDbObjectPointer.h"
#include "TableCellScheme.h"
#include "TableData.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"
#include "YlShTable.h"
#include "sds.h"
#include "win/text.h"

using namespace barbody;

ODRX_DXF_DEFINE_MEMBERS(YlShBarFreeLengthTableBody, YlShBarTableBody, DBOBJECT_CONSTR, 31, 1, 0,
                        u"YLSHBARFREELENGTHTABLEBODY", u"YlShBarFreeLengthTableBody | Description: MOBREL+ RC")

YlShBarFreeLengthTableBody::YlShBarFreeLengthTableBody() { m_columnPrecs = OdArray<int32_t>({3, 3, 3, 3, 3}); }

YlShBarFreeLengthTableBody::~YlShBarFreeLengthTableBody() = default;

void YlShBarFreeLengthTableBody::SetItemId(const OdDbObjectId& id) {
    assertWriteEnabled();
    m_itemId = id;
}

void YlShBarFreeLengthTableBody::setItemIdChanged(bool changed) {
    // Records the mark being replaced, so call this with true before SetItemId puts the new one
    // in. A second true before the reset keeps the first recorded mark, which UpdateTable may go
    // back to.
    if (changed && !m_itemIdChanged) m_replacedItemId = m_itemId;
    if (!changed) m_replacedItemId = OdDbObjectId();
    m_itemIdChanged = changed;
}

void YlShBarFreeLengthTableBody::setSummDatas(const OdArray<SummTxtData*>& summaries) {
    // The entries are copied and the pointers stay the caller's; null entries are skipped.
    m_summaries.clear();
    for (const SummTxtData* s : summaries)
        if (s) m_summaries.push_back(*s);
}

void YlShBarFreeLengthTableBody::getSummDatas(OdArray<SummTxtData*>& summaries) const {
    // What the list already holds is deleted, so on entry it may carry only null pointers or
    // objects made with new. The copies put in afterwards belong to the caller.
    for (SummTxtData* s : summaries) delete s;
    summaries.clear();
    for (const SummTxtData& s : m_summaries) summaries.append(new SummTxtData(s));
}

Cell::CellDblUnits YlShBarFreeLengthTableBody::GetColumnUnits(int32_t index) const {
    return index >= 0 && index <= 3 ? unitOfFlag(index) : Cell::kUnitsNone;
}

int32_t YlShBarFreeLengthTableBody::GetColumnPrec(int32_t index) const {
    return YlShBarTableBody::GetColumnPrec(index);
}

namespace {

// Spreadsheet-column letters of an index: a to z, then aa, ab ...
std::u16string letters(int64_t index, char16_t first) {
    // The letters come out last first and are reversed at the end. The minus one below makes the
    // sequence run on without a gap: index 27 gives "b", then 27 / 26 - 1 = 0 gives "a", so the
    // result is "ab". A negative index counts as 0.
    std::u16string reversed;
    for (int64_t i = std::max<int64_t>(index, 0);;) {
        reversed.push_back(static_cast<char16_t>(first + i % 26));
        if (i / 26 < 1) break;
        i = i / 26 - 1;
    }
    return std::u16string(reversed.rbegin(), reversed.rend());
}

char16_t* heapCopy(const std::u16string& text) {
    // Allocated with malloc, so whoever receives the copy must release it with std::free, as
    // makeTable does with its labels.
    auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    return copy;
}

// The title: every "&I" of the mask becomes the mark; everything else stays.
std::u16string titleOf(const char16_t* mask, const char16_t* mark) {
    std::u16string title;
    if (!mask) return title;
    for (const char16_t* c = mask; *c; ++c) {
        // Looking one character ahead stays within the string, since c[0] is not the terminator
        // here. With no mark the "&I" simply disappears.
        if (c[0] == u'&' && c[1] == u'I') {
            if (mark) title += mark;
            ++c;
        } else {
            title += *c;
        }
    }
    return title;
}

// The diameter sign and the diameter in whole millimetres as printed (the decimals cut at the last point).
std::u16string diameterText(double diameter, bool withMaterial, const char16_t* materialName) {
    char buffer[400];
    // "%%c" is passed as an argument and not written into the format, so both percent signs reach
    // the text. The number is rounded to three decimals before they are cut: 0.012 prints as
    // 12.000 and gives "%%c12", even if the product falls a hair below 12, while 0.0125 prints as
    // 12.500 and also ends as 12.
    const std::string name = withMaterial && materialName ? win::utf16ToUtf8(materialName) : std::string();
    if (withMaterial)
        std::snprintf(buffer, sizeof buffer, "%s%s%.3f", "%%c", name.c_str(), diameter * 1000.0);
    else
        std::snprintf(buffer, sizeof buffer, "%s%.3f", "%%c", diameter * 1000.0);
    std::u16string text = win::utf8ToUtf16(buffer);
    // Searching from the end finds the number's own point, so a point within the material name
    // does not cut the text there.
    for (size_t i = text.size(); i-- > 1;)
        if (text[i] == u'.') {
            text.resize(i);
            break;
        }
    return text;
}

struct Group {
    double length;
    double count;
    std::vector<double> values;
};

bool sameGroup(const Group& g, double length, const std::vector<double>& values) {
    // Lengths and values must each agree to within a millionth, and the number of values must be
    // the same.
    if (std::fabs(g.length - length) >= 1e-6 || g.values.size() != values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (std::fabs(g.values[i] - values[i]) >= 1e-6) return false;
    return true;
}

// The oblique records the definition hands over, freed with the build.
struct ObliqueRecords {
    OdArray<void*> raw;
    ~ObliqueRecords() {
        // The list holds untyped pointers, so each is cast back to its type for the delete to run
        // the right destructor.
        for (void* r : raw) delete static_cast<ObliqueSegmentData*>(r);
    }
    ObliqueSegmentData* at(unsigned i) const { return static_cast<ObliqueSegmentData*>(raw[i]); }
};

bool oblique(const ObliqueSegmentData* r) { return r && (r->flags & 1); }

double component(const OdArray<double>& list, int32_t v) {
    // A variant outside the list has component 0.0, so its cell is still made and the later
    // columns keep their places.
    return v >= 0 && static_cast<unsigned>(v) < list.size() ? list[v] : 0.0;
}

}  // namespace

void YlShBarFreeLengthTableBody::GetMask(char16_t*& label, int32_t n) const {
    std::u16string text;
    // Numbers start at 1 while letters starts at 0, hence the minus one: 1 gives "a" and 27 gives
    // "aa". The label is a heap copy that the caller frees; whatever the pointer held before is
    // overwritten without being freed.
    switch (m_segStyle) {
        case 1: text = u"X" + win::utf8ToUtf16(std::to_string(n)); break;
        case 2: text = letters(static_cast<int64_t>(n) - 1, u'a'); break;
        case 3: text = letters(static_cast<int64_t>(n) - 1, u'A'); break;
        default: text = u"x" + win::utf8ToUtf16(std::to_string(n)); break;
    }
    label = heapCopy(text);
}

void YlShBarFreeLengthTableBody::getSubItemName(int32_t index, char16_t* buffer) const {
    if (!buffer) return;
    const std::u16string name = letters(index, m_segStyle == 3 ? u'A' : u'a');
    // The buffer's size is not known here. The largest 32-bit index takes seven letters, so eight
    // code units including the terminator are enough.
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
}

void YlShBarFreeLengthTableBody::readElements(OdArray<OdDbObjectId>&) {
    // Both lists are just emptied, whatever the elements are: this body gets its counts from the
    // bar rows through variantCounts.
    m_definitionIds.clear();
    m_pieceCounts.clear();
}

bool YlShBarFreeLengthTableBody::forEachRow(const OdDbObjectId& item, const OdArray<OdDbObjectId>& list,
                                            const std::function<bool(YlRcBarRowReference*, double)>& visit) const {
    std::unordered_set<const void*> layers;
    // An empty set means no layer filter; otherwise a row must lie on one of these layers to be
    // visited.
    for (const OdDbObjectId& id : m_layerIds) layers.insert(id.stub());
    // The visitor gets each matching row with k, the number of times its element is made. A false
    // from it ends the whole walk and is passed on as the result, so true means that no visitor
    // call stopped it. Rows that do not open are passed over.
    const auto walk = [&](const OdArray<OdDbObjectId>& references, double k) {
        for (const OdDbObjectId& id : references) {
            PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForRead);
            if (row.openStatus() != eOk) continue;
            if (row.object()->getBarDefinitionId() != item) continue;
            if (!layers.empty() && !layers.count(row.object()->layerId().stub())) continue;
            if (!visit(row.object(), k)) return false;
        }
        return true;
    };
    for (const OdDbObjectId& elementId : list) {
        PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
        if (element.openStatus() != eOk) continue;
        OdArray<OdDbObjectId> references;
        ElementBars(element.object(), references);
        // A row listed by several elements is visited once for each, with that element's own
        // count.
        if (!walk(references, element.object()->count())) return false;
    }
    // A table of the whole drawing counts the mark's rows in no cut too, once each.
    if (countsAllBars()) {
        OdArray<OdDbObjectId> free;
        BarsInNoCut(item, free);
        if (!walk(free, 1.0)) return false;
    }
    return true;
}

std::vector<double> YlShBarFreeLengthTableBody::variantCounts(const OdDbObjectId& item,
                                                              const OdArray<OdDbObjectId>& list) const {
    std::vector<double> counts;
    {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(item, OdDb::kForRead);
        // One counter per entry of the distribution vector. If the definition does not open or has
        // no vector, the list stays empty and the visitor below counts nothing.
        if (definition.openStatus() == eOk && definition.object()->getDistVec())
            counts.assign(definition.object()->getDistVec()->size(), 0.0);
    }
    forEachRow(item, list, [&counts](YlRcBarRowReference* row, double k) {
        OdArray<int> variants;
        row->getIndDefArray(variants);
        for (int v : variants)
            if (v >= 0 && static_cast<size_t>(v) < counts.size()) counts[v] += k;
        return true;
    });
    // Rounding up comes after the sum: two rows of 0.5 make 1 piece, where rounding each row first
    // would make 2.
    for (double& c : counts) c = WholePieces(c);
    return counts;
}

void YlShBarFreeLengthTableBody::makeTable(YlShTable* table, TableFootData* foot,
                                           const OdArray<OdDbObjectId>& elements) {
    if (!table || !foot) return;
    const OdArray<OdDbObjectId> list = takeElements(elements);

    const std::vector<double> counts = variantCounts(m_itemId, list);

    PvReoDbObjectPointer<YlRcBarDefinition> opened(m_itemId, OdDb::kForRead);
    // Without a definition the diameter is 0 and variantCount stays 0. No groups arise then, which
    // is why the group loops further down use the pointer without a test, while the head and foot
    // are still built.
    YlRcBarDefinition* definition = opened.openStatus() == eOk ? opened.object() : nullptr;
    const double diameter = definition ? definition->getBarDiameter() : 0.0;
    OdArray<int32_t> marks;
    ObliqueRecords records;
    size_t variantCount = 0;
    if (definition) {
        definition->markFreeSegments(marks);
        definition->markObliqueSegments(OdGeVector3d::kXAxis, false, false, records.raw);
        if (definition->getDistVec()) variantCount = definition->getDistVec()->size();
    }

    // The sketch of the present head, kept when the bar stays the same.
    std::unique_ptr<TableCellSchemeByBar> oldSketch;
    // This has to be copied before removeAllHeadRow, which takes the old cells away. The kind is
    // tested first because the cast itself checks nothing.
    const TableRowArray& oldHead = table->getHead();
    if (oldHead.rowCount() > 1) {
        const TableRow* second = oldHead.rowAt(1);
        if (second && second->firstCell() && second->firstCell()->kind() == 4)
            oldSketch.reset(new TableCellSchemeByBar(*static_cast<const TableCellSchemeByBar*>(second->firstCell())));
    }
    table->removeAllHeadRow();

    {
        std::unique_ptr<TableRow> row(new TableRow());
        TableCellStr* title = Text(titleOf(m_signItem.get(), definition ? definition->getNrItem() : nullptr));
        title->setWrap(false);
        row->appendCell(title);
        TableCellStr* dia = Text(diameterText(diameter, m_diaStyle == 1,
                                              definition && definition->getBarMaterialName()
                                                  ? definition->getBarMaterialName()
                                                  : u""));
        dia->setWrap(false);
        row->appendCell(dia);
        table->appendHeadRow(*row);
    }
    {
        std::unique_ptr<TableRow> row(new TableRow());
        const OdDbObjectId sketchId = definition ? definition->objectId() : OdDbObjectId();
        TableCellSchemeByBar* sketch = new TableCellSchemeByBar(sketchId);
        // The stored sketch data belongs to one definition, so it is carried over only when the
        // new cell shows the same id; another mark starts with a fresh sketch.
        if (oldSketch && oldSketch->objectId() == sketchId) {
            uint32_t length = 0;
            const uint8_t* data = oldSketch->schemeData(length);
            sketch->setSchemeData(data, length);
        }
        row->appendCell(sketch);
        table->appendHeadRow(*row);
        oldSketch.reset();
    }

    // Oblique columns: after the free-segment columns, two per oblique free segment in mark order.
    const unsigned segments = marks.size();
    // Marks and records are matched by position, so columns are given out only when there is one
    // record per segment.
    if (segments == records.raw.size()) {
        // Column a of an oblique segment: 1, one per distinct free-segment mark, and two for each oblique
        // segment before it by (mark, position).
        std::unordered_set<int32_t> distinct;
        // With marks 1, 0, 2, 1 and oblique records at positions 0 and 2, two distinct marks give
        // base 3. The sorted pairs are (1, 0) and (2, 2), so record 0 gets columns 3 and 4 and
        // record 2 gets 5 and 6.
        std::vector<std::pair<int32_t, unsigned>> obliques;
        for (unsigned p = 0; p < segments; ++p) {
            if (marks[p] == 0) continue;
            distinct.insert(marks[p]);
            if (oblique(records.at(p))) obliques.emplace_back(marks[p], p);
        }
        std::sort(obliques.begin(), obliques.end());
        const int32_t base = 1 + static_cast<int32_t>(distinct.size());
        for (size_t rank = 0; rank < obliques.size(); ++rank) {
            ObliqueSegmentData* record = records.at(obliques[rank].second);
            record->alongMark = base + 2 * static_cast<int32_t>(rank);
            record->acrossMark = record->alongMark + 1;
        }
    }
    // Records given no columns above are set to 0, which the label and value loops below take as
    // "no column". The size test comes first so that marks[i] is not read past its end when the
    // two lists differ in length.
    for (unsigned i = 0; i < records.raw.size(); ++i)
        if (ObliqueSegmentData* r = records.at(i))
            if (segments != records.raw.size() || marks[i] == 0 || !oblique(r)) r->alongMark = r->acrossMark = 0;

    // Label numbers: the free-segment marks by first segment, then each record's two columns.
    std::vector<int32_t> labels;
    // Keeps the first segment carrying each mark, in label order. The group loop reads that
    // segment's length for the mark's column, so segments sharing a mark appear once.
    std::vector<unsigned> markFirstSegment;
    {
        std::unordered_set<int32_t> taken;
        for (unsigned s = 0; s < segments; ++s)
            if (marks[s] > 0 && taken.insert(marks[s]).second) {
                labels.push_back(marks[s]);
                markFirstSegment.push_back(s);
            }
        for (unsigned i = 0; i < records.raw.size(); ++i)
            if (const ObliqueSegmentData* r = records.at(i)) {
                if (r->alongMark != 0 && taken.insert(r->alongMark).second) labels.push_back(r->alongMark);
                if (r->acrossMark != 0 && taken.insert(r->acrossMark).second) labels.push_back(r->acrossMark);
            }
    }
    // At least one column, to match the blank cell that a body row without values gets; the foot
    // rows are filled up to the same width with m.
    const int32_t m = std::max<int32_t>(1, static_cast<int32_t>(labels.size()));
    {
        std::unique_ptr<TableRow> row(new TableRow());
        TableCellStr* last = nullptr;
        for (unsigned i = 0; i < foot->headTexts.size(); ++i) {
            // An empty head text becomes a cell without text, and a column with no width given
            // gets 0.0.
            last = new TableCellStr(foot->headTexts[i] && *foot->headTexts[i] ? foot->headTexts[i] : nullptr);
            last->setFixedWidth(i < foot->columnWidths.size() ? foot->columnWidths[i] : 0.0);
            row->appendCell(last);
        }
        // The labels hang below the last head cell: the first becomes its sub-cell and the others
        // are chained to that first one. With no head texts there is nothing to hang them on, and
        // the row stays empty.
        if (last) {
            last->setWrap(false);
            TableCellStr* firstLabel = nullptr;
            for (int32_t n : labels) {
                char16_t* text = nullptr;
                GetMask(text, n);
                TableCellStr* cell = new TableCellStr(text);
                std::free(text);
                if (!firstLabel) {
                    last->appendSubCell(cell);
                    firstLabel = cell;
                } else {
                    firstLabel->appendNextCell(cell);
                }
            }
        }
        table->appendHeadRow(*row);
    }

    // Variant groups: equal variants that follow each other share a row.
    std::vector<Group> groups;
    for (size_t v = 0; v < variantCount && v < counts.size(); ++v) {
        // Unused variants are dropped before the comparison, so the used ones on either side of
        // them count as neighbours.
        if (counts[v] < 1e-6) continue;
        const int32_t variant = static_cast<int32_t>(v);
        const double length = definition->getLength(true, true, true, variant);
        std::vector<double> values;
        // The values are gathered in the order the labels were: marks first, then the two
        // components of each record. Changing one order without the other would put numbers under
        // the wrong label.
        for (unsigned s : markFirstSegment) values.push_back(definition->getSegLength(static_cast<int32_t>(s), true, variant));
        for (unsigned i = 0; i < records.raw.size(); ++i)
            if (const ObliqueSegmentData* r = records.at(i)) {
                if (r->alongMark != 0) values.push_back(component(r->alongLengths, variant));
                if (r->acrossMark != 0) values.push_back(component(r->acrossLengths, variant));
            }
        // Only the last group is compared. Variants of lengths 2, 2, 3, 2 with equal values give
        // three rows, because the final 2 does not rejoin the first group.
        if (!groups.empty() && sameGroup(groups.back(), length, values))
            groups.back().count += counts[v];
        else
            groups.push_back(Group{length, counts[v], std::move(values)});
    }

    table->removeAllRow();
    double total = 0.0;
    std::vector<std::unique_ptr<TableRow>> rows;
    for (size_t r = 0; r < groups.size(); ++r) {
        const Group& g = groups[r];
        char16_t name[64] = {};
        // The name follows the group's position, not the variant's index, so the rows are named
        // without gaps. The last code unit is set to zero afterwards, which keeps the text
        // terminated whatever was written.
        definition->getSubItemName(static_cast<int32_t>(r), name);
        name[63] = 0;
        std::unique_ptr<TableRow> row(new TableRow());
        row->appendCell(new TableCellStr(name));
        row->appendCell(Text(Number(g.count, -2, -1)));
        row->appendCell(Text(Number(g.length, GetColumnPrec(3), GetColumnUnits(1))));
        row->appendCell(Text(Number(g.count * g.length, GetColumnPrec(0), GetColumnUnits(2))));
        // The total adds the unrounded products, so the foot can differ slightly from the sum of
        // the printed lengths.
        total += g.count * g.length;
        for (double value : g.values) row->appendCell(Text(Number(value, GetColumnPrec(2), GetColumnUnits(0))));
        // Keeps the row at five cells, in step with m being 1 when there are no labels.
        if (g.values.empty()) row->appendCell(new TableCellStr());
        rows.push_back(std::move(row));
    }
    AppendSorted(table, rows);

    table->removeAllFootRow();
    for (const SummTxtData& summary : m_summaries) {
        std::unique_ptr<TableRow> row(new TableRow());
        row->appendCell(FootLabel(summary.text.get()));
        row->appendCell(new TableCellStr());
        row->appendCell(new TableCellStr());
        // Type 0 prints the total length and type 1 the mass; other types leave the cell blank.
        // For a diameter of 0.012 UnitWeight gives 0.888, so a total of 100 metres weighs 88.8
        // kilograms.
        if (summary.type == 0)
            row->appendCell(Text(Number(total, GetColumnPrec(4), GetColumnUnits(3))));
        else if (summary.type == 1)
            row->appendCell(Text(Number(UnitWeight(diameter) * total, GetColumnPrec(1), -1)));
        else
            row->appendCell(new TableCellStr(u""));
        // The four cells before these match the name, count, length and total columns of the body;
        // these cover the segment columns.
        for (int32_t k = 0; k < m; ++k) row->appendCell(new TableCellStr());
        table->appendFootRow(*row);
    }
}

void YlShBarFreeLengthTableBody::UpdateTable(const OdArray<OdDbObjectId>& changed, OdDbObject*,
                                             const OdArray<OdDbObjectId>& elements) {
    const OdArray<OdDbObjectId>& inEffect = elementsInEffect(elements);
    bool concerns = false;
    if (m_itemIdChanged) {
        assertWriteEnabled();
        // Copied first because setItemIdChanged(false) clears the member. The flag is cleared here
        // as well, so one change of mark is handled in one update.
        const OdDbObjectId replaced = m_replacedItemId;
        setItemIdChanged(false);
        // Rows of the mark shown are left: only some of its bars took the new mark. The table stays with
        // the mark it showed and counts it again without them. A row counts by being there, whatever its
        // element's count (one counted 0 times still holds it).
        const bool left = replaced.isValid() && replaced != m_itemId &&
                          !forEachRow(replaced, inEffect, [](YlRcBarRowReference*, double) { return false; });
        // The visitor returns false at once, so the first matching row ends the walk and proves
        // that some are left.
        if (left) {
            m_itemId = replaced;
            concerns = true;
        } else {
            PvReoDbObjectPointer<YlRcBarDefinition> item(m_itemId, OdDb::kForRead);
            // The whole mark has moved to a definition that is no longer of free length, so the
            // table has nothing to show: it is erased together with this body, and nothing more
            // may be done with either. If the table does not open for writing, the update goes on
            // with the changed objects below.
            if (item.openStatus() == eOk && !item.object()->isFreeLengthItem()) {
                PvReoDbObjectPointer<YlShTable> table(m_tableId, OdDb::kForWrite);
                if (table.openStatus() == eOk) {
                    table.object()->erase(true);
                    if (!isErased()) erase(true);
                    return;
                }
            }
        }
    }

    for (size_t i = 0; i < changed.size() && !concerns; ++i) {
        const OdDbObjectId& id = changed[i];
        OdDbObjectPtr object;
        // Erased objects are opened too, because removing a bar or an element changes the counts
        // just as adding one does.
        if (id.openObject(object, OdDb::kForRead, true) != eOk || object.isNull()) continue;
        if (object->isKindOf(YlRcBarDefinition::desc())) {
            concerns = id == m_itemId;
        } else if (YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
            concerns = reference->getBarDefinitionId() == m_itemId;
        } else if (YlRcFormwork::cast(object).get()) {
            // An element matters when it is among those the table counts; a definition or a bar
            // reference matters when it belongs to the mark shown.
            concerns = inEffect.contains(id);
        }
    }
    if (!concerns) return;

    PvReoDbObjectPointer<YlShTable> table(m_tableId, OdDb::kForWrite);
    if (table.openStatus() != eOk) return;
    TableFootData foot;
    // The texts and widths are read back from the present table, since makeTable removes the head
    // and foot and builds them again from this data.
    if (const TableRow* head = table.object()->getHeadRow(-1))
        for (const TableCell* cell = head->firstCell(); cell; cell = cell->next()) {
            foot.appendHeadText(cell->text() ? cell->text() : u"");
            foot.columnWidths.append(cell->fixedWidth());
        }
    for (int32_t j = 0; j < table.object()->FootRows(); ++j) {
        const TableRow* row = table.object()->getFootRow(j);
        if (row && row->firstCell()) foot.appendFootText(row->firstCell()->text() ? row->firstCell()->text() : u"");
    }
    int32_t unused = 0;
    // This call replaces m_summaries with what the extended data holds, so summaries set through
    // setSummDatas must have gone through setToXData to survive an update. When the data cannot be
    // converted, a single mass summary under the first foot text takes their place.
    if (!getFromXData(unused))
        m_summaries.push_back(SummTxtData(1, foot.footTexts.empty() ? u"" : foot.footTexts[0]));
    assertWriteEnabled();
    makeTable(table.object(), &foot, elements);
    // The layout is worked out after the rows are in place, as makeTable puts in new rows without
    // measuring them.
    table.object()->calculate();
}

// ---- extended data

bool YlShBarFreeLengthTableBody::getFromXData(int32_t&) {
    // Cleared before anything can fail, so old summaries never mix with those read. No extended
    // data is a success with an empty list; false is returned only when the conversion gives no
    // chain.
    m_summaries.clear();
    OdResBufPtr data = xData(OdString(kOtherDataApp));
    if (data.isNull()) return true;
    sds_resbuf* chain = ConvertResbufOdToSDS(data.get());
    if (!chain) return false;
    bool haveCount = false, haveType = false, haveText = false;
    size_t limit = 0;
    int32_t type = 0;
    std::u16string text;
    for (const sds_resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1071) {
            // The first 1071 is the number of summaries; each later one is a type that pairs with
            // a 1000 text. The values 2, 0, "Length", 1, "Mass" give two summaries, of types 0 and
            // 1.
            if (!haveCount) {
                haveCount = true;
                // A negative count is taken as 0, and pairs beyond the count are read but not
                // kept.
                limit = rb->resval.rlong > 0 ? static_cast<size_t>(rb->resval.rlong) : 0;
                continue;
            }
            type = rb->resval.rlong;
            haveType = true;
        } else if (rb->restype == 1000) {
            text = rb->resval.rstring ? rb->resval.rstring : u"";
            haveText = true;
        } else {
            continue;
        }
        if (haveType && haveText) {
            if (m_summaries.size() < limit) m_summaries.push_back(SummTxtData(type, text.c_str()));
            // Both flags are reset so that the next summary needs a type and a text of its own.
            haveType = haveText = false;
        }
    }
    sds_relrb(chain);
    return true;
}

void YlShBarFreeLengthTableBody::setToXData() {
    // The application name must come first and the count straight after it, since getFromXData
    // takes the first 1071 as the count.
    sds_resbuf* chain = sds_buildlist(1001, kOtherDataApp, 1071, static_cast<int32_t>(m_summaries.size()), 0);
    if (!chain) return;
    sds_resbuf* last = chain;
    while (last->rbnext) last = last->rbnext;
    for (const SummTxtData& s : m_summaries) {
        std::u16string text = s.text.empty() ? std::u16string() : std::u16string(s.text.get());
        // A longer text is cut to kSummaryTextLimit code units in the extended data; the member
        // keeps it whole.
        if (text.size() > kSummaryTextLimit) text.resize(kSummaryTextLimit);
        // Each pair is linked to the tail, and last then moves to the new end. If a pair cannot be
        // built, last stays where it is and the next pair is linked there.
        last->rbnext = sds_buildlist(1071, s.type, 1000, text.c_str(), 0);
        while (last->rbnext) last = last->rbnext;
    }
    OdResBufPtr data = ConvertResbufSDSToOd(chain, database());
    // The converted data is what gets attached, so the chain built here is released on its own.
    sds_relrb(chain);
    setXData(data.get());
}

// ---- filing

OdResult YlShBarFreeLengthTableBody::dwgInFields(OdDbDwgFiler* filer) {
    assertWriteEnabled();
    // The table body's own reader is called directly, and the bar table level is read into a local
    // through readBaseFields. Its members and those of this class are thus set together, after the
    // last read; an early return leaves them unchanged.
    const OdResult base = YlShTableBody::dwgInFields(filer);
    if (base != eOk) return base;
    BaseFields fields;
    const OdResult r = readBaseFields(filer, fields);
    if (r != eOk) return r;
    filer->rdInt32();  // the level marker
    // Data of a later version has a layout this reader does not know, so the object is left to be
    // kept as a proxy.
    if (filer->rdInt32() > kFreeVersion) return eMakeMeProxy;
    const OdDbObjectId item = filer->rdSoftPointerId();
    const uint8_t segStyle = static_cast<uint8_t>(filer->rdInt8());
    // Starts empty, so a false flag also clears a mask the body held before.
    CellText sign;
    if (filer->rdBool()) sign.set(filer->rdString().c_str());
    const uint8_t diaStyle = static_cast<uint8_t>(filer->rdInt8());
    takeBaseFields(std::move(fields));
    m_itemId = item;
    m_segStyle = segStyle;
    m_signItem = std::move(sign);
    m_diaStyle = diaStyle;
    return eOk;
}

void YlShBarFreeLengthTableBody::dwgOutFields(OdDbDwgFiler* filer) const {
    // The base class writes its part first. The order from here on is the one dwgInFields reads,
    // so a new field goes at the end of both, under a raised kFreeVersion. The summaries are not
    // written here; setToXData stores them in the extended data.
    YlShBarTableBody::dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(kFreeVersion);
    filer->wrSoftPointerId(m_itemId);
    filer->wrInt8(static_cast<OdInt8>(m_segStyle));
    filer->wrBool(!m_signItem.empty());
    if (!m_signItem.empty()) filer->wrString(OdString(m_signItem.get()));
    filer->wrInt8(static_cast<OdInt8>(m_diaStyle));
}
