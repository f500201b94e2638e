// The row table's body: the grouping of its definitions by grade and diameter, the diameter columns,
// the sums per column and grade in the foot, filing and the label kind in the extended data.
#include "YlShBarRowTableBody.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "BodyHelpers.h"
#include "DbFile.h"
#include "DbResBuf.h"
#include "OvResbuf.h"
#include "PvReoDbObjectPointer.h"
#include "TableData.h"
#include "YlRcBarDefinition.h"
#include "YlShTable.h"
#include "sds.h"

using namespace barbody;

// Builds the bar table that spreads lengths over one column per diameter, grouped by steel grade,
// with sums per column and per grade in the foot. UpdateTable of the base class drives it:
// readElements fills the definitions and piece counts, getFromXData sets the label kind, then
// makeTable builds head, rows and foot. The order of grades and diameters in m_grouping is the
// column order, and head, rows and foot all walk it the same way. Filing wraps the base class's
// fields and appends the grouping.
ODRX_DXF_DEFINE_MEMBERS(YlShBarRowTableBody, YlShBarTableBody, DBOBJECT_CONSTR, 31, 1, 0, u"YlShBarROWTABLEBODY",
                        u"YlShBarRowTableBody | Description: MOBREL+ RC")

YlShBarRowTableBody::YlShBarRowTableBody() { m_columnPrecs = OdArray<int32_t>({3, 3, 3, 3, 3, 3}); }

YlShBarRowTableBody::~YlShBarRowTableBody() = default;

void YlShBarRowTableBody::SetDrawClassSteel(bool draw) {
    assertWriteEnabled();
    m_grouping.SetDrawClassSteel(draw);
}

// The value is in percent: makeTable multiplies it by 0.01, so 5 adds 0.05 of a grade's weight. It
// shows only in a foot of five rows.
void YlShBarRowTableBody::SetLeftOver(double percent) {
    assertWriteEnabled();
    m_grouping.SetLeftOver(percent);
}

// Only four flags count here: 0 for the diameter, 1 for the bar length, 2 for the lengths in the
// diameter columns and their sum. A flag that is missing or not set means metres.
Cell::CellDblUnits YlShBarRowTableBody::GetColumnUnits(int32_t index) const {
    return index >= 0 && index <= 3 ? unitOfFlag(index) : Cell::kUnitsNone;
}

// The base clamps to 0..3 and gives 3 for an index past the array.
int32_t YlShBarRowTableBody::GetColumnPrec(int32_t index) const { return YlShBarTableBody::GetColumnPrec(index); }

namespace {

// One text cell per cell of the foot row that the per-grade values leave empty, merged with the next.
TableCellStr* merged() {
    TableCellStr* cell = new TableCellStr();
    cell->setMergeWithNext(1);
    return cell;
}

}  // namespace

void YlShBarRowTableBody::makeTable(YlShTable* table, TableFootData* foot, const OdArray<OdDbObjectId>& elements) {
    if (!table || !foot) return;
    // The table's own element list wins over the argument; without one, the argument is remembered
    // for getData.
    const OdArray<OdDbObjectId> list = takeElements(elements);

    // The definitions that open, once, in the order of the list.
    struct Listed {
        OdDbObjectId id;
        double pieces;
        // The place in m_definitionIds, not in this list, because lengthOfAll looks up by it. If
        // the second of three definitions does not open, the third is listed[1] but keeps index 2.
        unsigned index;
    };
    std::vector<Listed> listed;
    // Grouped afresh on each build, else the bars of the last build would be added to again.
    m_grouping.clear();
    for (unsigned k = 0; k < m_definitionIds.size(); ++k) {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(m_definitionIds[k], OdDb::kForRead);
        if (definition.openStatus() != eOk) continue;
        const double d = definition.object()->getBarDiameter();
        m_grouping.addBar(definition.object()->getBarMaterial(), &d, definition.object()->getBarMaterialName(),
                          m_definitionIds[k]);
        listed.push_back({m_definitionIds[k], k < m_pieceCounts.size() ? m_pieceCounts[k] : 0.0, k});
    }

    // The head: the column headings, the last one carrying the diameter headers.
    auto diameterLabel = [this](const Diameter& d) {
        const std::u16string value = Number(d.diaValue, -2, 3);
        const std::u16string label = d.diaText.empty() ? std::u16string() : std::u16string(d.diaText.get());
        if (m_steelMark == Mobrel::kSteelMarkName) return label;
        if (m_steelMark == Mobrel::kSteelMarkNameAndDiameter) return label + value;
        return value;
    };
    std::unique_ptr<TableRow> head(new TableRow());
    // After the loop this is the last heading, under which the diameter headers hang.
    TableCellStr* group = nullptr;
    for (unsigned i = 0; i < foot->headTexts.size(); ++i) {
        group = new TableCellStr(foot->headTexts[i] && *foot->headTexts[i] ? foot->headTexts[i] : nullptr);
        group->setFixedWidth(i < foot->columnWidths.size() ? foot->columnWidths[i] : 0.0);
        head->appendCell(group);
    }
    if (group) {
        // A header tree's sub-row: its first cell under the parent, the others beside that first one.
        auto attach = [](TableCellStr* parent, TableCellStr*& firstOfRow, TableCellStr* cell) {
            if (!firstOfRow) {
                parent->appendSubCell(cell);
                firstOfRow = cell;
            } else {
                firstOfRow->appendNextCell(cell);
            }
        };
        TableCellStr* first = nullptr;
        for (const Steel& steel : m_grouping.steels) {
            if (m_grouping.drawClassSteel) {
                // With grades drawn the tree has one more level: last heading, grade, diameters.
                // The leaves are the diameters either way, so the column count stays the same.
                TableCellStr* steelCell = new TableCellStr(steel.steelName.get());
                steelCell->setWrap(false);
                TableCellStr* firstDiameter = nullptr;
                for (const Diameter& d : steel.diameters)
                    attach(steelCell, firstDiameter, Text(diameterLabel(d)));
                attach(group, first, steelCell);
            } else {
                for (const Diameter& d : steel.diameters) attach(group, first, Text(diameterLabel(d)));
            }
        }
    }
    // Two grades with 2 and 3 diameters give 5 columns. With no headers to hang there is still
    // one, so each row has at least six cells.
    const int32_t columns = group && group->hasSubCells() ? group->leafCount() : 1;
    table->setHeadRow(*head, -1);
    std::vector<double> lengths(columns, 0.0), weights(columns, 0.0);
    // A row made as before keeps what the last layout measured in it.
    KeptRows kept(table);

    // The column of each definition, as findBar finds it (the first diameter holding it), looked up once.
    std::unordered_map<const void*, int32_t> columnOfDefinition;
    {
        int32_t column = 0;
        for (const Steel& steel : m_grouping.steels)
            for (const Diameter& d : steel.diameters) {
                // emplace keeps the first entry, so a definition held by two diameters is counted
                // in one column only.
                for (const OdDbObjectId& id : d.defIds) columnOfDefinition.emplace(id.stub(), column);
                ++column;
            }
    }
    std::vector<std::unique_ptr<TableRow>> rows;
    rows.reserve(listed.size());
    // One plan serves all rows. Each pass must set every slot, blanks included, or a row would
    // show values of the one before.
    RowPlan plan(5 + static_cast<size_t>(columns));
    for (const Listed& item : listed) {
        PvReoDbObjectPointer<YlRcBarDefinition> opened(item.id, OdDb::kForRead);
        if (opened.openStatus() != eOk) continue;
        YlRcBarDefinition* definition = opened.object();
        const double d = definition->getBarDiameter();
        const double n = item.pieces;
        const double length = BarLength(definition, list, m_layerIds, countsAllBars());
        const char16_t* materialName = definition->getBarMaterialName();
        const std::u16string name = materialName ? materialName : u"";

        SetPlain(plan, 0, definition->getNrItem(), item.id);
        SetText(plan, 1, Number(n, -2, -1));
        SetText(plan, 2, m_steelMark == Mobrel::kSteelMarkName ? name : Number(d, -2, GetColumnUnits(0)));
        SetText(plan, 3, name + Number(d, -2, 3));
        SetText(plan, 4, definition->isFreeLengthItem() ? std::u16string(u"-x-")
                                                        : Number(length, GetColumnPrec(4), GetColumnUnits(1)));
        auto found = columnOfDefinition.find(item.id.stub());
        // -1 matches no column: the row then shows no length and adds nothing to the foot.
        const int32_t own = found == columnOfDefinition.end() ? -1 : found->second;
        for (int32_t c = 0; c < columns; ++c) {
            if (c == own) {
                // A free-length mark brings its measured sum; for others it is pieces times
                // length, so 12 bars of 2.5 give 30.
                const double all = lengthOfAll(item.index, n, length);
                SetText(plan, 5 + static_cast<size_t>(c), Number(all, GetColumnPrec(0), GetColumnUnits(2)));
                // The unrounded value is summed, so the foot can differ slightly from the sum of
                // the printed cells.
                lengths[c] += all;
            } else {
                SetPlain(plan, 5 + static_cast<size_t>(c), nullptr);
            }
        }
        rows.push_back(kept.take(plan));
    }
    AppendSorted(table, rows);

    table->removeAllFootRow();
    const unsigned footCount = foot->footTexts.size();
    // Any other number of foot texts leaves the table without a foot, as the old rows are already
    // gone.
    if (footCount != 4 && footCount != 5) return;
    // The label and the blanks fill the columns before the diameters: 6 headings give 1 label and
    // 4 blanks, matching the five fixed cells of a row.
    const int32_t blanks = static_cast<int32_t>(foot->headTexts.size()) - 2;
    for (unsigned j = 0; j < footCount; ++j) {
        std::unique_ptr<TableRow> row(new TableRow());
        row->appendCell(FootLabel(foot->footTexts[j]));
        for (int32_t b = 0; b < blanks; ++b) row->appendCell(new TableCellStr());
        table->appendFootRow(*row);
    }
    {
        int32_t c = 0;
        for (const Steel& steel : m_grouping.steels)
            for (const Diameter& d : steel.diameters)
                if (c < columns) weights[c++] = UnitWeight(d.diaValue);
    }
    // Fetched only after all foot rows are appended; the cells below go into the table's own rows.
    TableRow* lengthRow = table->getFootRow(0);
    TableRow* weightRow = table->getFootRow(1);
    TableRow* productRow = table->getFootRow(2);
    for (int32_t c = 0; c < columns; ++c) {
        // An unused column still gets an empty cell, otherwise later sums would slide one column
        // to the left.
        lengthRow->appendCell(lengths[c] > 0.0 ? Text(Number(lengths[c], GetColumnPrec(1), GetColumnUnits(2)))
                                               : new TableCellStr());
        weightRow->appendCell(Text(Number(weights[c], 3, -1)));
        productRow->appendCell(Text(Number(lengths[c] * weights[c], GetColumnPrec(2), -1)));
    }
    // The rows per grade: the value in the grade's last column, drawn over its columns.
    const bool withLeftOver = footCount == 5;
    // With five rows the left-over is row 3 and the total row 4; with four, the total is row 3.
    TableRow* leftOverRow = withLeftOver ? table->getFootRow(3) : nullptr;
    TableRow* totalRow = table->getFootRow(footCount - 1);
    int32_t c = 0;
    for (const Steel& steel : m_grouping.steels) {
        double weight = 0.0;
        const int32_t first = c;
        // c runs on across the grades. Lengths 100 and 50 at unit weights 0.4 and 0.9 give 40 + 45
        // = 85; a left-over of 10 percent adds 8.5, for a total of 93.5.
        for (size_t k = 0; k < steel.diameters.size() && c < columns; ++k, ++c) weight += lengths[c] * weights[c];
        const int32_t span = c - first;
        if (span <= 0) continue;
        const double leftOver = 0.01 * m_grouping.leftOver * weight;
        // A grade of three columns gets two merged cells and then its value.
        for (int32_t k = 0; k + 1 < span; ++k) {
            if (leftOverRow) leftOverRow->appendCell(merged());
            totalRow->appendCell(merged());
        }
        if (leftOverRow) leftOverRow->appendCell(Text(Number(leftOver, GetColumnPrec(5), -1)));
        totalRow->appendCell(Text(Number(weight + (withLeftOver ? leftOver : 0.0), GetColumnPrec(3), -1)));
    }
}

// ---- extended data

bool YlShBarRowTableBody::getFromXData(int32_t&) {
    // The default from the grouping stands when the extended data is absent or holds no 1071
    // entry.
    m_steelMark = m_grouping.showMaterialName ? Mobrel::kSteelMarkNameAndDiameter : Mobrel::kSteelMarkDiameter;
    OdResBufPtr data = xData(OdString(kOtherDataApp));
    if (data.isNull()) return true;
    sds_resbuf* chain = ConvertResbufOdToSDS(data.get());
    if (!chain) return false;
    for (const sds_resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == 1071) {
            m_steelMark = static_cast<Mobrel::SteelMarkType>(rb->resval.rlong);
            break;
        }
    // The converted chain belongs to this method and is released once the value is read.
    sds_relrb(chain);
    return true;
}

void YlShBarRowTableBody::setToXData() {
    // The layout getFromXData reads back: the application name under 1001, the label kind as a
    // 32-bit integer under 1071. The closing 0 ends the argument list.
    sds_resbuf* chain = sds_buildlist(1001, kOtherDataApp, 1071, static_cast<int32_t>(m_steelMark), 0);
    if (!chain) return;
    OdResBufPtr data = ConvertResbufSDSToOd(chain, database());
    sds_relrb(chain);
    setXData(data.get());
}

// ---- filing

OdResult YlShBarRowTableBody::dwgInFields(OdDbDwgFiler* filer) {
    assertWriteEnabled();
    // Calls the grandparent on purpose: the direct base would store its fields at once. Here
    // everything is read into locals first, so a failure further on leaves this class's and the
    // bar table's members as they were.
    const OdResult base = YlShTableBody::dwgInFields(filer);
    if (base != eOk) return base;
    BaseFields fields;
    OdResult r = readBaseFields(filer, fields);
    if (r != eOk) return r;
    filer->rdInt32();  // the level marker
    // Data of a newer version is not read; the object becomes a proxy instead.
    if (filer->rdInt32() > kRowVersion) return eMakeMeProxy;
    SteelsAndDiaArray grouping;
    r = grouping.dwgIn(filer);
    if (r != eOk) return r;
    while (fields.columnPrecs.size() < kPrecisionCount) fields.columnPrecs.append(3);
    // This also clears the free-length sums, which are not filed; until readElements runs again,
    // lengthOfAll falls back to pieces times length.
    takeBaseFields(std::move(fields));
    m_grouping = std::move(grouping);
    return eOk;
}

// The order must mirror dwgInFields. Deep cloning also passes through this pair, so a field
// written but not read would break copies as well as files.
void YlShBarRowTableBody::dwgOutFields(OdDbDwgFiler* filer) const {
    YlShBarTableBody::dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(kRowVersion);
    m_grouping.dwgOut(filer);
}
