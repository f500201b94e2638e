/*
 * Carries one bar table from the settings sheet to the drawing or to an export. Coded setValue
 * calls fill the setting lists and records, loadFromTable fills the same ones from a stored table,
 * and buildTable pushes them into the table and its body. placeTable then runs the drag and
 * exports, stores the new pair or leaves the rewritten one as it is. While the ids are null, the
 * pair lives only in m_table and m_body; once they are set, these pointers are filled just while
 * the objects are open. Most lists are appended to, so clearSettings has to come before they are
 * filled again.
 */
#include "InsertColumnTable.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "TZConcreteLayer.h"
#include "TableRow.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarTableJig.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "win/env.h"
#include "win/module.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

constexpr int32_t kTextGroup = 13;
constexpr int32_t kTextCapacity = 100;
// Separates the two meanings of a documentation value: from 0 up to this number it is a field
// code, otherwise the address of a text.
constexpr int32_t kMaxFieldCode = 50;
// Given to the columns that are skipped when a precision is set for a later one.
constexpr int32_t kDefaultPrecision = 3;
// The text list that could not be written, with its file name.
constexpr int32_t kListFailedText = 6234;
// The column whose width is the sketch's in a column table.
constexpr unsigned kSchemeColumn = 5;
constexpr char16_t kBodyDictionary[] = u"BARTABLEBODYDICT";
constexpr char16_t kOtherDataApp[] = u"YLSHTABLE_OTHERDATA";

// Text id and weight of the offered line weights, in the sheet's order.
constexpr struct {
    int32_t text;
    int32_t value;
} kLineWeights[] = {
    {6724, -1}, {6725, -2}, {6726, -3}, {6700, 0},   {6701, 5},   {6702, 9},   {6703, 13},  {6704, 15},  {6705, 18},
    {6706, 20}, {6707, 25}, {6708, 30}, {6709, 35},  {6710, 40},  {6711, 50},  {6712, 53},  {6713, 60},  {6714, 70},
    {6715, 80}, {6716, 90}, {6717, 100}, {6718, 106}, {6719, 120}, {6720, 140}, {6721, 158}, {6722, 200}, {6723, 211},
};

bool fetchText(int32_t id, char16_t (&buffer)[kTextCapacity]) {
    // Emptied first, so that a caller that ignores the result, as exportToText does, still has a
    // terminated text when the lookup writes nothing.
    buffer[0] = 0;
    // Without the text database the lookup answers -1: that is no text either.
    return CallTzODBCStringW(kTextGroup, id, buffer, kTextCapacity, 0, nullptr, 0) > 0;
}

OdDbDatabase* workingDatabase() {
    OdDbHostAppServices* services = oddbHostAppServices();
    return services ? services->workingDatabase() : nullptr;
}

// The member pointer picks the symbol table, so text styles and linetypes share one lookup. A null
// name, no working drawing or a table that cannot be opened gives a null id.
OdDbObjectId recordIdByName(OdDbObjectId (OdDbDatabase::*tableOf)() const, const char16_t* name) {
    OdDbDatabase* db = workingDatabase();
    if (!name || !db) return OdDbObjectId();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast((db->*tableOf)().openObject(OdDb::kForRead));
    return table.isNull() ? OdDbObjectId() : table->getAt(OdString(name));
}

OdDbObjectId textStyleIdByName(const char16_t* name) {
    return recordIdByName(&OdDbDatabase::getTextStyleTableId, name);
}
OdDbObjectId linetypeIdByName(const char16_t* name) {
    return recordIdByName(&OdDbDatabase::getLinetypeTableId, name);
}

// The settings keep style names while the table keeps ids. This is the way back from id to name;
// textParams looks the name up again when the table is built.
void textStyleNameOf(const OdDbObjectId& id, TextData& text) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(id.openObject(OdDb::kForRead));
    text.setStyle(style.isNull() ? u"STANDARD" : style->getName().c_str());
}

// An id that opens no linetype record becomes "CONTINUOUS" before setLinetype checks the name
// against the drawing.
void linetypeNameOf(const OdDbObjectId& id, LineData& line) {
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(id.openObject(OdDb::kForRead));
    line.setLinetype(linetype.isNull() ? u"CONTINUOUS" : linetype->getName().c_str());
}

// The application name the bodies file their extended data under.
void registerOtherDataApp() {
    OdDbDatabase* db = workingDatabase();
    if (!db) return;
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
    // Extended data needs its application name registered in the drawing. Each build with settings
    // comes through here, so a name already present ends the call.
    if (apps.isNull() || apps->has(OdString(kOtherDataApp))) return;
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(OdString(kOtherDataApp));
    apps->add(app.get());
}

template <typename T>
OdArray<T> toOdArray(const std::vector<T>& list) {
    // Elements are copied one by one. For a list of pointers such as m_summaryTexts the array
    // shares the objects, and clearSettings remains the one to delete them.
    OdArray<T> out;
    for (const T& v : list) out.append(v);
    return out;
}

template <typename T>
std::vector<T> toVector(const OdArray<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

void textParams(const TextData& text, double& height, double& widthFactor, OdDbObjectId& style, uint16_t& colour) {
    height = text.height;
    widthFactor = text.widthFactor;
    style = textStyleIdByName(text.styleName);
    colour = static_cast<uint16_t>(text.colour);
}

// The getter writes height, width factor and colour straight into the record; only the style goes
// through a local, since the record wants its name. The line weight is not part of this.
void readTextParams(void (YlShTable::*get)(double&, double&, OdDbObjectId&, int32_t&) const, const YlShTable* table,
                    TextData& text) {
    OdDbObjectId style;
    (table->*get)(text.height, text.widthFactor, style, text.colour);
    textStyleNameOf(style, text);
}

// Fills type, colour and offset only. Height, weight and linetype name of the record stay as they
// were.
void readLineParams(void (YlShTable::*get)(int32_t&, int32_t&, double&) const, const YlShTable* table, LineData& line) {
    (table->*get)(line.lineType, line.colour, line.offset);
}

// The body columns of names rather than numbers, which a workbook takes as the table shows them ("01"
// stays "01"): the marks, the grades, the bar names and uses; in a row table the steel name when it
// stands for the diameter.
OdArray<int32_t> textColumnsOf(int32_t tableType, const RowTableData* rowData) {
    switch (tableType) {
    case InsertColumnTable::kColumnTable:
        return OdArray<int32_t>({0, 4, 11, 12});
    case InsertColumnTable::kRowTable:
        // A row table may come here without row settings, since setValue 7 can drop them; only the
        // marks are then texts.
        if (rowData && rowData->steelMark == Mobrel::kSteelMarkName) return OdArray<int32_t>({0, 2});
        return OdArray<int32_t>({0});
    default:
        return OdArray<int32_t>({0});
    }
}

}  // namespace

InsertColumnTable::InsertColumnTable(int32_t tableType, int8_t editExisting)
    : m_tableType(tableType), m_editExisting(editExisting) {
    for (const auto& w : kLineWeights) {
        char16_t name[kTextCapacity];
        // A weight without a text is left out, so positions here need not match kLineWeights: if
        // only the first text is missing, index 0 holds the weight -2.
        if (fetchText(w.text, name)) m_lineWeightNames.push_back(new LineWeightName(w.value, name));
    }
}

InsertColumnTable::~InsertColumnTable() {
    clearSettings();
    // These names are made once by the constructor and must outlast clearSettings, which the sheet
    // can call at any time, so they are deleted here.
    for (size_t i = m_lineWeightNames.size(); i-- > 0;) delete m_lineWeightNames[i];
}

// Empties the setting lists and records but keeps the ids, the item lists, the export mode, the
// stacking and the table and body. New values sent afterwards thus still belong to the same table.
// Texts and records handed out by getValue are gone after this call, except the line weight names.
void InsertColumnTable::clearSettings() {
    m_headerTexts.clear();
    m_footTexts.clear();
    for (SummTxtData* s : m_summaryTexts) delete s;
    m_summaryTexts.clear();
    m_documentationTexts.clear();
    m_columnWidths.clear();
    m_columnOrder.clear();
    m_columnUnitFlags.clear();
    m_columnPrecs.clear();
    delete m_tableData;
    m_tableData = nullptr;
    delete m_rowTableData;
    m_rowTableData = nullptr;
    m_textFileName.clear();
    m_hasTextFile = false;
    m_drawingNameCopy.clear();
}

// ---- the coded settings

void InsertColumnTable::setValue(int32_t code, int32_t index, intptr_t value) {
    // For most codes the integer carries an address; for code 10 it is a plain number, and for
    // code 9 it can be either.
    const auto text = [value] { return reinterpret_cast<const char16_t*>(value); };
    switch (code) {
    case -2: clearSettings(); break;
    // Builds with what has been written so far, so this code has to come after the values it is
    // meant to use.
    case -1: buildTable(); break;
    case 0:
        if (text()) m_headerTexts.emplace_back(text());
        break;
    case 1:
        if (value) m_columnWidths.push_back(*reinterpret_cast<const double*>(value));
        break;
    case 2:
        if (value) m_columnOrder.push_back(*reinterpret_cast<const int32_t*>(value));
        break;
    case 3:
        if (!value) break;
        // Made once and then assigned in place, so the pointer that getValue 3 hands out stays
        // good over later updates, until clearSettings deletes the record.
        if (!m_tableData) m_tableData = new TableData;
        *m_tableData = *reinterpret_cast<const TableData*>(value);
        break;
    case 4:
        // Null and an empty text differ: null means that no file was chosen, and exportToText then
        // writes nothing, while an empty text still counts as a name.
        m_hasTextFile = text() != nullptr;
        m_textFileName = m_hasTextFile ? text() : u"";
        break;
    case 5:
        if (text()) m_footTexts.emplace_back(text());
        break;
    case 7:
        // A null value drops the record, and buildTable then leaves the row body's own options
        // alone.
        delete m_rowTableData;
        m_rowTableData = value ? new RowTableData(*reinterpret_cast<const RowTableData*>(value)) : nullptr;
        break;
    case 8:
        if (value) m_columnUnitFlags.push_back(*reinterpret_cast<const int32_t*>(value));
        break;
    case 9: {
        DocumentationEntry entry;
        // The value 3 is kept as field code 3, while an address lies above the range and its text
        // is copied. A null address cannot be told from code 0 and is stored as that code.
        if (value >= 0 && value <= kMaxFieldCode) {
            entry.code = value;
        } else {
            entry.isText = true;
            entry.text = text();
        }
        m_documentationTexts.push_back(std::move(entry));
        break;
    }
    case 10: {
        // Turns an item number into an id through two parallel lists: with the numbers 3 and 7,
        // the value 7 picks the second id, and the first match counts. A number not in the list,
        // such as the -1 that enumerateItems offers, leaves a null id, which for a new free-length
        // table means one table per item.
        m_currentItemId = OdDbObjectId();
        for (unsigned i = 0; i < m_itemNumbers.size(); ++i) {
            if (m_itemNumbers[i] != value) continue;
            if (i < m_itemIds.size()) m_currentItemId = m_itemIds[i];
            break;
        }
        break;
    }
    case 11: {
        if (!value) break;
        const int32_t* pair = reinterpret_cast<const int32_t*>(value);
        // The pair is a column, counted from 0, and its precision. With one precision stored, the
        // pair (3, 1) first fills columns 1 to 3 with the default and then sets column 3 to 1. A
        // negative column is dropped before it can be used as an index.
        if (pair[0] < 0) break;
        while (m_columnPrecs.size() <= static_cast<size_t>(pair[0])) m_columnPrecs.push_back(kDefaultPrecision);
        m_columnPrecs[pair[0]] = pair[1];
        break;
    }
    case 12:
        if (value) m_exportMode = *reinterpret_cast<const int32_t*>(value);
        break;
    case 13:
        // This is the one code that uses index: it is the type of the text. Several texts of one
        // type are kept and reach the body, though getValue 13 answers with the first of them.
        if (text()) m_summaryTexts.push_back(new SummTxtData(index, text()));
        break;
    case 14:
        if (value) m_stackVertically = *reinterpret_cast<const int32_t*>(value);
        break;
    default: break;
    }
}

void InsertColumnTable::getValue(int32_t code, int32_t index, void* out) {
    if (!out) return;
    // For an index out of range most codes leave the output untouched, so the caller has to preset
    // it. Codes 5, 12 and 13 write null instead.
    const auto valid = [index](size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
    switch (code) {
    case 0:
        // The caller gets a pointer into the list's own string. Adding another head text can move
        // the strings, so it should be used before the next setValue 0.
        if (valid(m_headerTexts.size()))
            *static_cast<const char16_t**>(out) = m_headerTexts[index].c_str();
        break;
    case 1:
        if (valid(m_columnWidths.size())) *static_cast<double*>(out) = m_columnWidths[index];
        break;
    case 2:
        // A negative index asks for the number of columns instead of an entry.
        if (index < 0)
            *static_cast<int32_t*>(out) = static_cast<int32_t>(m_columnOrder.size());
        else if (valid(m_columnOrder.size()))
            *static_cast<int32_t*>(out) = m_columnOrder[index];
        break;
    case 3:
        if (m_tableData) *static_cast<TableData**>(out) = m_tableData;
        break;
    case 5:
        // A negative index asks for the count. The whole pointer-sized cell is cleared before the
        // 32-bit count goes in, so the output needs room for a pointer even here, unlike code 2.
        if (index < 0) {
            *static_cast<intptr_t*>(out) = 0;
            *static_cast<int32_t*>(out) = static_cast<int32_t>(m_footTexts.size());
        } else {
            *static_cast<const char16_t**>(out) = nullptr;
            if (valid(m_footTexts.size())) *static_cast<const char16_t**>(out) = m_footTexts[index].c_str();
        }
        break;
    case 7:
        // Copies into a record of the caller, whereas code 3 hands out the pointer to the object's
        // own record.
        if (m_rowTableData) *static_cast<RowTableData*>(out) = *m_rowTableData;
        break;
    case 8:
        if (valid(m_columnUnitFlags.size())) *static_cast<int32_t*>(out) = m_columnUnitFlags[index];
        break;
    case 9:
        if (valid(m_documentationTexts.size())) {
            // The answer has the form that setValue 9 takes, so the caller tells a code from a
            // text by the same range.
            const DocumentationEntry& e = m_documentationTexts[index];
            *static_cast<intptr_t*>(out) = e.isText ? reinterpret_cast<intptr_t>(e.text.c_str()) : e.code;
        }
        break;
    case 11:
        if (valid(m_columnPrecs.size())) *static_cast<int32_t*>(out) = m_columnPrecs[index];
        break;
    case 12:
        *static_cast<LineWeightName**>(out) = valid(m_lineWeightNames.size()) ? m_lineWeightNames[index] : nullptr;
        break;
    case 13: {
        *static_cast<const char16_t**>(out) = nullptr;
        for (const SummTxtData* s : m_summaryTexts) {
            if (s->type != index) continue;
            *static_cast<const char16_t**>(out) = s->text.get();
            break;
        }
        break;
    }
    case 14: *static_cast<int32_t*>(out) = m_stackVertically; break;
    default: break;
    }
}

const char16_t* InsertColumnTable::drawingName() {
    OdDbDatabase* db = workingDatabase();
    // Kept in a member because the caller gets a bare pointer; the next call overwrites it.
    m_drawingNameCopy = db ? std::u16string(db->getFilename().c_str()) : std::u16string();
    // Only the file name's extension goes: a dot in a folder's name is part of the path.
    const size_t name = m_drawingNameCopy.find_last_of(u"\\/");
    const size_t dot = m_drawingNameCopy.rfind(u'.');
    // In "C:\a.b\plan" the last dot is at 4 and the last separator at 6, so nothing is cut;
    // "C:\a.b\plan.dwg" loses ".dwg".
    if (dot != std::u16string::npos && (name == std::u16string::npos || dot > name)) m_drawingNameCopy.erase(dot);
    return m_drawingNameCopy.c_str();
}

void InsertColumnTable::getErrorTexts(void (*callback)(const char16_t*, const char16_t*, const char16_t*, uint8_t)) {
    if (m_table.get() && callback) m_table->getErrorTexts(callback);
}

int32_t InsertColumnTable::enumerateItems(void (*callback)(int32_t mark, int32_t flag)) {
    if (callback) {
        // A new table also offers -1, the choice of no single item. It is not part of the count
        // returned, and with a null callback the count is all the caller gets.
        if (!m_editExisting) callback(-1, 0);
        for (int32_t number : m_itemNumbers) callback(number, 0);
    }
    return static_cast<int32_t>(m_itemNumbers.size());
}

// ---- opening

void InsertColumnTable::openTable(OdDb::OpenMode mode) {
    // A null id means a new table that exists only in m_table. Leaving it alone lets buildTable
    // and the exports treat new and stored tables alike.
    if (m_tableId.isNull()) return;
    try {
        m_table = YlShTable::cast(m_tableId.openObject(mode));
    } catch (const OdError&) {
        // Callers judge the opening by this pointer, so a failure must not leave an earlier object
        // in it.
        m_table.release();
    }
}

void InsertColumnTable::openBody(OdDb::OpenMode mode) {
    if (m_bodyId.isNull()) return;
    try {
        m_body = YlShBarTableBody::cast(m_bodyId.openObject(mode));
    } catch (const OdError&) {
        m_body.release();
    }
}

void InsertColumnTable::closeTable() {
    // Releasing a stored table closes it. For a new one the pointer may be the only hold on the
    // object, so with a null id it is kept.
    if (!m_tableId.isNull()) m_table.release();
}

void InsertColumnTable::closeBody() {
    if (!m_bodyId.isNull()) m_body.release();
}

void InsertColumnTable::prepareNewTable() {
    // The ids are cleared first: with an old id left, the next openTable would replace the new
    // object with the stored one.
    m_tableId = OdDbObjectId();
    m_bodyId = OdDbObjectId();
    m_table = YlShTable::createObject();
    switch (m_tableType) {
    case kRowTable: m_body = YlShBarRowTableBody::createObject(); break;
    case kFreeLengthTable: m_body = YlShBarFreeLengthTableBody::createObject(); break;
    default: m_body = YlShBarTableBody::createObject(); break;
    }
}

// ---- reading a stored table back

void InsertColumnTable::loadFromTable(const OdDbObjectId& bodyId, const OdDbObjectId& tableId) {
    m_bodyId = bodyId;
    m_tableId = tableId;
    openTable(OdDb::kForRead);
    openBody(OdDb::kForRead);
    if (m_table.get() && m_body.get()) {
        const YlShTable* table = m_table.get();
        YlShBarTableBody* body = m_body.get();
        YlShBarFreeLengthTableBody* freeBody = YlShBarFreeLengthTableBody::cast(body).get();
        YlShBarRowTableBody* rowBody = YlShBarRowTableBody::cast(body).get();
        // The class of the stored body decides the table type, whatever type the constructor was
        // given.
        if (freeBody)
            m_tableType = kFreeLengthTable;
        else if (rowBody)
            m_tableType = kRowTable;
        else
            m_tableType = kColumnTable;
        // An existing record is filled over. What the table does not give back, such as the logo's
        // file name, keeps its earlier or default value.
        if (!m_tableData) m_tableData = new TableData;
        TableData& d = *m_tableData;

        // The widths the columns are set to, as an update keeps them: an automatic column (0) stays
        // automatic, not fixed at the width its texts had.
        if (const TableRow* head = table->getHeadRow(-1)) {
            for (const TableCell* cell = head->firstCell(); cell; cell = cell->next()) {
                // A cell without text still adds an entry, because head texts and widths are
                // matched by position.
                m_headerTexts.emplace_back(cell->text() ? cell->text() : u"");
                m_columnWidths.push_back(cell->fixedWidth());
            }
        }
        for (int32_t r = 0; r < table->FootRows(); ++r) {
            const TableRow* row = table->getFootRow(r);
            const TableCell* first = row ? row->firstCell() : nullptr;
            if (!first) continue;
            m_footTexts.emplace_back(first->text() ? first->text() : u"");
            // Recovers the table kind from the place of the first text after the row's first cell.
            // With the cells "Sum", none, none, "12" the position counts 1, 2, 3 and the kind
            // becomes 3. Each foot row can overwrite it, so the last one with such a text decides;
            // with none it stays as it was.
            int32_t position = 1;
            for (const TableCell* cell = first->next(); cell; cell = cell->next(), ++position) {
                if (!cell->text()) continue;
                d.tableKind = position;
                break;
            }
        }

        d.setInscription(table->inscription());
        d.drawInscription = table->drawInscription();
        table->getSize(d.pageWidth, d.pageHeight, d.pageFitMode);
        table->getBorder(d.horzBorder1, d.horzBorder2, d.vertBorder1, d.vertBorder2);
        d.cornerSignSize = table->cornerSignSize();
        d.zigZagFrame = table->zigZagFrame();
        d.drawBorderSign = table->drawBorderSign();
        d.schemeRotate = table->schemeRotate();

        readTextParams(&YlShTable::getInscrTxtParams, table, d.inscrText);
        readTextParams(&YlShTable::getHeadTxtParams, table, d.headText);
        readTextParams(&YlShTable::getFootTxtParams, table, d.footText);
        readTextParams(&YlShTable::getColumnTxtParams, table, d.columnText);
        readTextParams(&YlShTable::getTableTxtParams, table, d.tableText);
        readLineParams(&YlShTable::getLineFrame, table, d.frameLine);
        readLineParams(&YlShTable::getLineHead, table, d.headLine);
        readLineParams(&YlShTable::getLineSumRow, table, d.sumRowLine);
        readLineParams(&YlShTable::getLineHorzLn, table, d.horzLine);
        readLineParams(&YlShTable::getLineVertLn, table, d.vertLine);

        OdArray<int32_t> order;
        table->getColumnOrder(order);
        m_columnOrder = toVector(order);

        double firstLength = 0;
        // The getter fills 16-bit colours while the records hold 32-bit ones, so they pass through
        // locals.
        uint16_t lineColour = 0, text1Colour = 0, text2Colour = 0, auxColour = 0;
        OdDbObjectId style1, style2, auxType;
        YlShTable::LineWeights weights{};
        Mobrel::TableAlignMode align = Mobrel::kPageTopLeft;
        table->getSchemeParams(firstLength, d.schemeLine.height, d.schemeText1.height, lineColour, text1Colour,
                               d.schemeText1.widthFactor, d.schemeText2.height, text2Colour,
                               d.schemeText2.widthFactor, auxColour, style1, style2, auxType, weights, align);
        d.schemeLine.colour = lineColour;
        d.schemeText1.colour = text1Colour;
        d.schemeText2.colour = text2Colour;
        d.schemeAuxLine.colour = auxColour;
        textStyleNameOf(style1, d.schemeText1);
        textStyleNameOf(style2, d.schemeText2);
        linetypeNameOf(auxType, d.schemeAuxLine);
        // The place in this list is the only link between a weight and its record, so the order
        // must be the same as that of the weights in buildTable; otherwise loading and rebuilding
        // a table would move weights between lines and texts. The second scheme text and the
        // documentation text have no place in it.
        int32_t* const weightOf[YlShTable::kLineWeightCount] = {
            &d.inscrText.lineWeight, &d.headText.lineWeight,  &d.columnText.lineWeight, &d.tableText.lineWeight,
            &d.schemeText1.lineWeight, &d.footText.lineWeight, &d.frameLine.lineWeight, &d.headLine.lineWeight,
            &d.horzLine.lineWeight, &d.schemeLine.lineWeight, &d.vertLine.lineWeight, &d.sumRowLine.lineWeight,
            &d.schemeAuxLine.lineWeight};
        for (int i = 0; i < YlShTable::kLineWeightCount; ++i) *weightOf[i] = weights[i];
        d.alignMode = align;

        d.drawLogo = table->drawLogo();
        d.logoHeight = table->logoHeight();
        readTextParams(&YlShTable::getDocumenationTxtParams, table, d.docText);
        d.drawDocumentation = table->getDrawDocumentation();
        d.drawPageCount = table->getDrawPageCount();
        d.documentationOnAllPages = table->getDocumentationOnAllPages();
        for (int32_t i = 0; i < table->documentationTxt(); ++i) {
            const YlShTable::DocumentationItem item = table->documentationTxt(i);
            DocumentationEntry entry;
            entry.code = item.code;
            if (item.text) {
                entry.isText = true;
                entry.text = item.text;
            }
            m_documentationTexts.push_back(std::move(entry));
        }

        m_columnUnitFlags = toVector(body->GetColumnUnitFlags());
        m_columnPrecs = toVector(body->GetColumnPrecs());

        // Made for the other table types as well, so that getValue 7 has a record to copy after
        // loading.
        if (!m_rowTableData) m_rowTableData = new RowTableData;
        if (rowBody) {
            int32_t kind = 0;
            rowBody->getFromXData(kind);
            m_rowTableData->drawClassSteel = rowBody->DrawClassSteel();
            m_rowTableData->steelMark = rowBody->GetSteelMark();
            m_rowTableData->leftOver = rowBody->LeftOver();
        }
        if (freeBody) {
            OdDbObjectId itemId;
            freeBody->GetItemId(itemId);
            m_itemIds.append(itemId);
            YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(itemId.openObject(OdDb::kForRead));
            if (!definition.isNull()) {
                int32_t number = 0;
                definition->getNrItem(&number);
                m_itemNumbers.append(number);
            }
            d.setSignItem(freeBody->signItem());
            d.diaStyle = freeBody->diaStyle();
            // Keeps the rebuild on the item that the stored table shows.
            m_currentItemId = itemId;
            d.segStyle = table->freeSegStyle();
            int32_t kind = 0;
            // When the body finds no extended data of its own, the first foot text stands in as
            // the summary of type 1, or an empty text if there are no foot rows.
            if (freeBody->getFromXData(kind)) {
                for (const SummTxtData& s : freeBody->summaries())
                    m_summaryTexts.push_back(new SummTxtData(s.type, s.text.get()));
            } else {
                m_summaryTexts.push_back(new SummTxtData(1, m_footTexts.empty() ? u"" : m_footTexts[0].c_str()));
            }
        }
    }
    // Only the objects are closed. The ids stay, so that buildTable can open the same pair for
    // writing.
    closeTable();
    closeBody();
}

// ---- building

bool InsertColumnTable::buildTable() {
    if (!m_tableData) return true;
    registerOtherDataApp();
    openTable(OdDb::kForWrite);
    openBody(OdDb::kForWrite);
    YlShTable* table = m_table.get();
    YlShBarTableBody* body = m_body.get();
    if (table && body) {
        const TableData& d = *m_tableData;
        table->assertWriteEnabled();
        body->assertWriteEnabled();

        // Lives for this one build, with its own copies of the texts. Three head texts with the
        // widths 20 and 15 give 20, 15 and 0, where 0 is an automatic column.
        TableFootData foot;
        foot.kind = d.tableKind;
        for (const std::u16string& t : m_footTexts) foot.appendFootText(t.c_str());
        for (const std::u16string& t : m_headerTexts) foot.appendHeadText(t.c_str());
        // Every body reads a width per head text.
        for (size_t i = 0; i < m_headerTexts.size(); ++i)
            foot.columnWidths.append(i < m_columnWidths.size() ? m_columnWidths[i] : 0.0);

        TZConcreteLayer layers;
        const OdDbObjectId layerId = layers.makeConcreteLayer(u"", 13, 0, nullptr);
        // Without a layer id the table stays on the layer it has.
        if (!layerId.isNull()) table->setLayer(layerId, true);

        table->setInscription(d.inscription, d.drawInscription != 0);
        table->setSize(d.pageWidth, d.pageHeight, d.pageFitMode);
        table->setBorder(d.horzBorder1, d.horzBorder2, d.vertBorder1, d.vertBorder2);
        table->setCornerSignSize(d.cornerSignSize);
        table->setZigZagFrame(d.zigZagFrame != 0);
        table->setDrawBorderSign(d.drawBorderSign != 0);
        table->setSchemeRotate(d.schemeRotate != 0);

        double height = 0, widthFactor = 1;
        OdDbObjectId style;
        uint16_t colour = 0;
        // Each row ties a setter to its record. A further text kind needs a row here, a matching
        // read in loadFromTable and, for its weight, a place in both weight lists.
        const struct {
            void (YlShTable::*set)(double, double, const OdDbObjectId&, uint16_t);
            const TextData& text;
        } texts[] = {{&YlShTable::setInscrTxtParams, d.inscrText},
                     {&YlShTable::setHeadTxtParams, d.headText},
                     {&YlShTable::setFootTxtParams, d.footText},
                     {&YlShTable::setColumnTxtParams, d.columnText},
                     {&YlShTable::setTableTxtParams, d.tableText}};
        for (const auto& t : texts) {
            textParams(t.text, height, widthFactor, style, colour);
            (table->*t.set)(height, widthFactor, style, colour);
        }
        // The table learns only whether a line is double: the types 1 and 2 both go in as true.
        // The weights are not set here but with the scheme parameters below.
        const struct {
            void (YlShTable::*set)(bool, int16_t, double);
            const LineData& line;
        } lines[] = {{&YlShTable::setLineFrame, d.frameLine},
                     {&YlShTable::setLineHead, d.headLine},
                     {&YlShTable::setLineSumRow, d.sumRowLine},
                     {&YlShTable::setLineHorzLn, d.horzLine},
                     {&YlShTable::setLineVertLn, d.vertLine}};
        for (const auto& l : lines)
            (table->*l.set)(l.line.lineType != 0, static_cast<int16_t>(l.line.colour), l.line.offset);
        table->setColumnOrder(toOdArray(m_columnOrder));

        // Index 5 is the sixth column, so at least six widths are needed; with fewer, or for
        // another table type, the scheme width is 0.
        const double schemeWidth = m_tableType == kColumnTable && m_columnWidths.size() > kSchemeColumn
                                       ? m_columnWidths[kSchemeColumn]
                                       : 0.0;
        // Same order as weightOf in loadFromTable; change both together.
        const YlShTable::LineWeights weights = {
            d.inscrText.lineWeight, d.headText.lineWeight,  d.columnText.lineWeight, d.tableText.lineWeight,
            d.schemeText1.lineWeight, d.footText.lineWeight, d.frameLine.lineWeight, d.headLine.lineWeight,
            d.horzLine.lineWeight, d.schemeLine.lineWeight, d.vertLine.lineWeight, d.sumRowLine.lineWeight,
            d.schemeAuxLine.lineWeight};
        table->setSchemeParams(schemeWidth, d.schemeLine.height, d.schemeText1.height,
                               static_cast<uint16_t>(d.schemeLine.colour), static_cast<uint16_t>(d.schemeText1.colour),
                               d.schemeText1.widthFactor, d.schemeText2.height,
                               static_cast<uint16_t>(d.schemeText2.colour), d.schemeText2.widthFactor,
                               static_cast<uint16_t>(d.schemeAuxLine.colour), textStyleIdByName(d.schemeText1.styleName),
                               textStyleIdByName(d.schemeText2.styleName),
                               linetypeIdByName(d.schemeAuxLine.linetypeName), weights,
                               static_cast<Mobrel::TableAlignMode>(d.alignMode));

        // The file name goes in before the logo block is asked for, as FindOrInsertLogoBlock takes
        // no name itself.
        if (d.logoDwgName) CallSetLogoDWGName(d.logoDwgName);
        table->setDrawLogo(d.drawLogo != 0);
        table->setLogoId(FindOrInsertLogoBlock());
        table->setLogoHeight(d.logoHeight);

        // An existing table still holds its old entries, and the loop below only appends, so
        // without this each rebuild would repeat the documentation.
        table->deleteDocumentationTxt();
        textParams(d.docText, height, widthFactor, style, colour);
        table->setDocumenationTxtParams(height, widthFactor, style, colour);
        table->setDrawDocumentation(d.drawDocumentation != 0);
        table->setDrawPageCount(d.drawPageCount != 0);
        table->setDocumentationOnAllPages(d.documentationOnAllPages != 0);
        for (const DocumentationEntry& e : m_documentationTexts) {
            // The append function is overloaded: a text pointer adds a text, a 32-bit integer a
            // field code. The cast selects the second one.
            if (e.isText)
                table->appendDocumentationTxt(e.text.c_str());
            else
                table->appendDocumentationTxt(static_cast<int32_t>(e.code));
        }

        // All inputs of the body are set before makeTable, which fills the table from them;
        // calculate comes last and works on the filled table.
        body->setElementIds(m_elementIds);
        body->setLayerIds(m_layerIds);
        body->setInclOverwritten(m_includeOverwritten != 0);
        body->readElements(m_formworkIds);
        body->SetColumnUnitFlags(toOdArray(m_columnUnitFlags));
        body->SetColumnPrecs(toOdArray(m_columnPrecs));
        if (YlShBarRowTableBody* rowBody = YlShBarRowTableBody::cast(body).get()) {
            if (m_rowTableData) {
                rowBody->SetDrawClassSteel(m_rowTableData->drawClassSteel != 0);
                rowBody->SetSteelMark(static_cast<Mobrel::SteelMarkType>(m_rowTableData->steelMark));
                rowBody->SetLeftOver(m_rowTableData->leftOver);
                // Called after the setters, so that the extended data takes the new options.
                rowBody->setToXData();
            }
        } else if (YlShBarFreeLengthTableBody* freeBody = YlShBarFreeLengthTableBody::cast(body).get()) {
            freeBody->setSignItem(d.signItem);
            freeBody->setDiaStyle(d.diaStyle);
            freeBody->setSegStyle(d.segStyle);
            freeBody->SetItemId(m_currentItemId);
            // The segment style goes to both objects: loadFromTable reads it back from the table,
            // but the sign item and the diameter style from the body.
            table->setFreeSegStyle(d.segStyle);
            freeBody->setSummDatas(toOdArray(m_summaryTexts));
            freeBody->setToXData();
        }
        body->makeTable(table, &foot, m_formworkIds);
        table->calculate();
    }
    closeTable();
    closeBody();
    return true;
}

// ---- placing and storing

void InsertColumnTable::placeTable() {
    bool accepted = false;
    {
        // An existing table is not handed to the jig. The enclosing block ends the jig's life
        // before the table is exported, stored or released.
        YlRcBarTableJig jig(m_editExisting ? nullptr : m_table.get());
        for (;;) {
            const OvEdJig::DragStatus status = jig.startDrag();
            // This status calls the dialog. For an existing table that ends the loop as accepted;
            // a new table goes back to the cursor for another round.
            if (status == OvEdJig::kNull) {
                if (m_dialogCallback) m_dialogCallback(3, 0, nullptr, 0);
                if (m_editExisting) {
                    accepted = true;
                    break;
                }
                continue;
            }
            if (status == OvEdJig::kNormal) {
                if (!m_editExisting && m_dialogCallback) m_dialogCallback(3, 0, nullptr, 0);
                accepted = true;
            }
            // With a status other than the two above, accepted is still false here, so nothing is
            // exported or stored.
            break;
        }
    }
    if (accepted) {
        exportTable();
        // In insert mode exportTable does nothing, and in an export mode nothing is stored, so a
        // new table is then dropped below. An existing one needs no storing, as buildTable wrote
        // into the opened objects.
        if (m_exportMode == kInsert && !m_editExisting) storeNewTable();
    }
    // What was not handed to the drawing goes; an opened table or body is only closed.
    m_table.release();
    m_body.release();
}

void InsertColumnTable::storeNewTable() {
    OdDbDatabase* db = workingDatabase();
    if (!db || !m_table.get() || !m_body.get()) return;
    // A free-length table shows one item. With none chosen, one table is stored for each item,
    // starting where the user placed the first.
    if (m_tableType == kFreeLengthTable && m_currentItemId.isNull()) {
        OdGePoint3d at;
        OdGeVector3d x, y;
        m_table->GetInsertPoint(at, x, y);
        for (const OdDbObjectId& item : m_itemIds) {
            // The first item uses the pair that was dragged. storePair releases both pointers, so
            // each later item needs a new pair; prepareNewTable also clears the stored ids, or
            // buildTable would open and rewrite the table before.
            if (!m_table.get() || !m_body.get()) {
                prepareNewTable();
                m_table->setInsPoint(at);
            }
            m_currentItemId = item;
            buildTable();
            // The step is taken after the build, because the size belongs to this item's content,
            // and before storePair, which lets go of the table. With x of length 1 and widths of
            // 100 and 80, the tables start at 0, 100 and 180; stacked ones go down against y.
            if (m_stackVertically == 0)
                at += x * m_table->GetWidthPageAll();
            else
                at -= y * m_table->GetHeightPageAll();
            // A refusal ends the series; the tables stored before it stay in the drawing.
            if (!storePair(db)) return;
        }
        // Back to no single item, as it was before the loop.
        m_currentItemId = OdDbObjectId();
        return;
    }
    storePair(db);
}

bool InsertColumnTable::storePair(OdDbDatabase* db) {
    // The two objects refer to each other by id, and an id exists only once an object is stored.
    // So the body goes first, the table takes its id, and the body learns the table's id at the
    // end while it is still open.
    const OdDbObjectId bodyId = AddBarTableBody(db, m_body.get());
    if (bodyId.isNull()) return false;
    m_table->setTableBody(bodyId);
    OdDbObjectId tableId;
    if (AppendEntityToSpace(m_table.get(), tableId, nullptr, 1) != 0 || tableId.isNull()) return false;
    // Taken over only when both objects are stored. From here on closeTable and closeBody treat
    // the pair as stored.
    m_bodyId = bodyId;
    m_tableId = tableId;
    m_table.release();
    m_body->setTableId(tableId);
    m_body.release();
    return true;
}

// ---- export

void InsertColumnTable::exportTable() {
    if (m_exportMode == kOpenOffice || m_exportMode == kExcel)
        exportToSheet();
    else if (m_exportMode == kTextFile)
        exportToText();
}

void InsertColumnTable::exportToSheet() {
    HMODULE library = nullptr;
    ExcelCreateFunction create = nullptr;
    ExcelDestroyFunction destroy = nullptr;
    // Both libraries offer a create and a destroy function of the same types, so everything after
    // this choice is shared.
    if (m_exportMode == kExcel) {
        library = LoadLibraryW(u"PvReoToXl.dll");
        create = reinterpret_cast<ExcelCreateFunction>(win::moduleSymbol(library, "NewExcel"));
        destroy = reinterpret_cast<ExcelDestroyFunction>(win::moduleSymbol(library, "DelExcel"));
    } else if (AddOpenOfficeToPath()) {
        // Windows also searches PATH for the libraries that a library links to, so the OpenOffice
        // folder has to be on it before this load.
        library = LoadLibraryW(u"PvReoToOO.dll");
        create = reinterpret_cast<ExcelCreateFunction>(win::moduleSymbol(library, "NewOpenOffice"));
        destroy = reinterpret_cast<ExcelDestroyFunction>(win::moduleSymbol(library, "DelOpenOffice"));
    }
    using SetExport = ExcelDestroyFunction (*)(ExcelCreateFunction, ExcelDestroyFunction);
    // Found by name in the module that is already loaded. GetModuleHandleW takes no reference, so
    // there is nothing to free for it.
    const SetExport setExport =
        reinterpret_cast<SetExport>(win::moduleSymbol(GetModuleHandleW(u"PvReoBarTable.orx"), "SetExportFun"));
    if (create && destroy && setExport) {
        setExport(create, destroy);
        int32_t tables = 0, failed = 0;
        // A table that cannot be read has no workbook either.
        const auto exportOne = [&] {
            ++tables;
            if (!m_table.get() || !m_table->MakeExcelTable(textColumnsOf(m_tableType, m_rowTableData))) ++failed;
        };
        if (m_tableType == kFreeLengthTable && !m_editExisting && m_currentItemId.isNull()) {
            // Nothing is stored here, so one pair in memory is rebuilt for item after item, and no
            // prepareNewTable is needed.
            for (const OdDbObjectId& item : m_itemIds) {
                m_currentItemId = item;
                buildTable();
                exportOne();
            }
            m_currentItemId = OdDbObjectId();
        } else {
            // For a new table the id is null, so opening and closing leave m_table alone and the
            // table in memory is exported.
            openTable(OdDb::kForRead);
            exportOne();
            closeTable();
        }
        // Withdrawn before the library is freed, or the functions kept by the module would point
        // into unloaded code.
        setExport(nullptr, nullptr);
        char16_t text[kTextCapacity];
        // With 3 of 3 failed, the first message is shown; with 1 of 3, the second one with both
        // numbers filled in. No items at all also gives equal counts, 0 and 0, which the test of
        // failed keeps silent.
        if (failed == tables) {
            if (failed && fetchText(6232, text)) CallMsgBoxEx(ownerWindow, text, 16);
        } else if (failed && fetchText(6233, text)) {
            const std::u16string message = win::format(text, failed, tables);
            CallMsgBoxEx(ownerWindow, message.c_str(), 16);
        }
    } else {
        // Reached when the library, one of its two functions or SetExportFun was not found; the
        // text depends on the program that was asked for.
        char16_t text[kTextCapacity];
        if (fetchText(m_exportMode == kOpenOffice ? 6231 : 6230, text)) CallMsgBoxEx(ownerWindow, text, 16);
    }
    if (library) FreeLibrary(library);
}

void InsertColumnTable::exportToText() {
    // The dialog gets this object and can set the file name through setValue 4, so m_hasTextFile
    // is tested only after the call.
    if (!m_dialogCallback || !m_dialogCallback(4, 0, this, 0) || !m_hasTextFile) return;
    std::ofstream out(win::hostPath(m_textFileName), std::ios::out | std::ios::trunc);
    // A list that cannot be opened (a read-only file, a folder that is gone) or written whole is no export:
    // the user is told, not left to find the old file or a cut one.
    const auto tellFailed = [this] {
        char16_t text[kTextCapacity];
        if (fetchText(kListFailedText, text))
            CallMsgBoxEx(ownerWindow, win::format(text, m_textFileName.c_str()).c_str(), 16);
    };
    if (!out.is_open()) {
        tellFailed();
        return;
    }
    char16_t a[kTextCapacity], b[kTextCapacity], c[kTextCapacity], d[kTextCapacity], e[kTextCapacity],
        f[kTextCapacity], g[kTextCapacity];
    // The texts a to c go to the first summary below and d to g to the second. Number 5680 is read
    // twice because both use it.
    fetchText(5677, a);
    fetchText(5679, b);
    fetchText(5680, c);
    fetchText(5678, d);
    fetchText(5681, e);
    fetchText(5680, f);
    fetchText(5682, g);
    openTable(OdDb::kForRead);
    openBody(OdDb::kForRead);
    if (m_table.get() && m_body.get()) {
        // A new body has no id yet, so the table is given the object itself; the cast selects that
        // overload of setTableBody.
        m_table->setTableBody(static_cast<YlTzObject*>(m_body.get()));
        OdArray<int32_t> excluded;
        // Column 5, the sketch's place in a column table, is left out of the text.
        excluded.append(5);
        m_table->MakeTXTTable(out, excluded);
        // A free-length table matches neither branch and gets no summary.
        if (m_tableType == kColumnTable) {
            m_table->MakeTXTSummary(out, 3, 9, a, b, c, nullptr);
            m_table->MakeTXTSummary(out, 4, 9, d, e, f, g);
        } else if (m_tableType == kRowTable) {
            m_table->MakeTXTSummary(out, -1, -1, a, b, c, nullptr);
            m_table->MakeTXTSummary(out, -2, -1, d, e, f, g);
        }
        // The body object is only lent for the export.
        m_table->setTableBody(static_cast<YlTzObject*>(nullptr));
    }
    closeBody();
    closeTable();
    // Closing writes what is still buffered, so a full disk may show only now; the check has to
    // come after it.
    out.close();
    if (out.fail()) tellFailed();
}

bool AddOpenOfficeToPath() {
    constexpr DWORD kFolderBytes = 520;
    std::u16string folder;
    const auto read = [&folder](HKEY root, const char16_t* key, const char16_t* value, bool ure) {
        // The first location that gives a folder wins, so the order of the calls below is the
        // order of preference.
        if (!folder.empty()) return;
        HKEY opened = nullptr;
        if (RegOpenKeyExW(root, key, 0, KEY_READ | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS) return;
        // One character more than the query may fill, and all zero, so the text is terminated even
        // if the stored value is not.
        char16_t buffer[kFolderBytes / 2 + 1] = {};
        DWORD size = kFolderBytes;
        DWORD type = 0;
        // The size comes back in bytes, so half of it is the number of characters. A value too
        // long for the buffer makes the query fail and counts as not found.
        if (RegQueryValueExW(opened, value, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            folder.assign(buffer, std::min<size_t>(size / 2, kFolderBytes / 2));
        RegCloseKey(opened);
        // The size includes the terminating zero when one is stored; it is cut off here so that
        // "\bin" can be appended.
        const size_t end = folder.find(u'\0');
        if (end != std::u16string::npos) folder.erase(end);
        // This value names the folder above the programs: "D:\Office\URE\" loses its last
        // separator and becomes "D:\Office\URE\bin".
        if (ure && !folder.empty()) {
            if (folder.back() == u'\\' || folder.back() == u'/') folder.pop_back();
            folder += u"\\bin";
        }
        // The folder text holds at most 260 characters: a longer location counts as not found.
        if (folder.size() >= MAX_PATH) folder.clear();
    };
    // A null value name reads the key's default value.
    read(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OpenOffice\\UNO\\InstallPath", nullptr, false);
    read(HKEY_CURRENT_USER, u"Software\\OpenOffice\\UNO\\InstallPath", nullptr, false);
    read(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", u"UREINSTALLLOCATION", true);
    read(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OpenOffice.org\\Layers\\URE\\1", u"UREINSTALLLOCATION", true);
    read(HKEY_LOCAL_MACHINE, u"Software\\OpenOffice.org\\UNO\\InstallPath", nullptr, false);
    if (folder.empty()) return false;
    const char16_t* path = _wgetenv(u"PATH");
    if (!path) return false;
    std::u16string oldPath(path);
    // Compared in upper case because Windows paths ignore case. A second call finds the folder and
    // leaves PATH unchanged.
    if (win::toUpper(oldPath).find(win::toUpper(folder)) != std::u16string::npos) return true;
    // Put in front, so that this folder is searched before the others on PATH. The change holds
    // for this process and the ones it starts.
    _wputenv((u"PATH=" + folder + u";" + oldPath).c_str());
    return true;
}
