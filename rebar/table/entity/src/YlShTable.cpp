// The table entity: registration, construction, accessors, the documentation entries and the migration of
// the extended data of older tables.
#include "YlShTable.h"

#include <algorithm>

#include "CallFunctions.h"
#include "DbResBuf.h"
#include "OvResbuf.h"
#include "TZDataStore.h"
#include "sds.h"

// Keeps the content and settings of a table: heading, body and foot rows in three row arrays, page
// sizes and borders, a text block and a line block for each kind of content, the sketch settings
// and a list of documentation entries. The setters assert write access before they change a
// member, and the getters mostly copy values out. Tables older than the current version carry some
// settings in extended data instead; applyXDataOnGlobs brings these into the members, then derives
// text margins from the fonts and leaves a marker so that the margins are not derived a second
// time.
ODRX_DXF_DEFINE_MEMBERS(YlShTable, YlShEntity, DBOBJECT_CONSTR, 31, 7, 125, u"YLSHTABLE",
                        u"YlShTable | Description: MOBREL+ RC")

namespace {
// The prefix of the page label and the buffer it is read into.
constexpr int32_t kPageLabelText = 6251;
// Counted in characters, as it sizes the char16_t array and is passed along with it to the reading
// call.
constexpr int32_t kPageLabelCapacity = 50;
constexpr int32_t kTextGroup = 13;
// Reading the old data and marking it as applied both go through this application name, so the
// marker ends up in the list that is checked for it.
constexpr char16_t kOtherDataApp[] = u"YLSHTABLE_OTHERDATA";
// Line weights the extended data may carry: by layer, by block, default and the kit's weights.
constexpr int32_t kLowestWeight = -3;
// Both ends are included. A stored weight outside -3 to 210 is passed over, and its slot keeps the
// -1 set before reading.
constexpr int32_t kHighestWeight = 210;
// The line weights the extended data held, in the stored order (all but the auxiliary sketch line).
constexpr int kXDataWeights = 12;
}  // namespace

// A new table starts with its line weights at -1, by layer, and its body sorted on column 0. The
// page label comes from the string resources; when the call returns nothing positive, the label is
// an empty text and not a null one.
YlShTable::YlShTable() {
    m_lineWeights.fill(-1);
    m_table.setSortColumn(0);
    char16_t label[kPageLabelCapacity] = {};
    if (CallTzODBCStringW(kTextGroup, kPageLabelText, label, kPageLabelCapacity, 0, nullptr, 0) > 0)
        m_pageLabel.set(label);
    else
        m_pageLabel.set(u"");
}

YlShTable::~YlShTable() { DestroyTexts(); }

// Drops the body object pointer, the inscription and the documentation entries; the rows and the
// page label stay. There is no write assertion here, so the destructor can call it on a table that
// is not open for writing.
void YlShTable::DestroyTexts() {
    m_tableBodyObject = nullptr;
    m_inscription.set(nullptr);
    m_docItems.clear();
}

// ---- entity operations without content

void YlShTable::subViewportDraw(OdGiViewportDraw*) const {}
// Reports success without looking at the table, so damaged content passes an audit unnoticed by
// it.
OdResult YlShTable::audit(OdDbAuditInfo*) { return eOk; }
OdResult YlShTable::ifcOutFields(IFCFiler*) const { return eOk; }
OdResult YlShTable::ifcInFields(IFCFiler*) { return eOk; }
void YlShTable::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShTable::notifyErase(const OdDbObject*, bool) {}
OdResult YlShTable::grDwgInFields(OdDbDwgFiler*) { return eOk; }
void YlShTable::grDwgOutFields(OdDbDwgFiler*) const {}
void YlShTable::calculateChange() {}
// Goes directly to the listing of OdDbEntity, past that of YlShEntity.
void YlShTable::subList() const { OdDbEntity::subList(); }

// Draws the table with m_saving raised. The flag is lowered on both ways out, so a drawing that
// throws does not leave the table in the saving state; the exception itself goes on to the caller.
void YlShTable::saveAs(OdGiWorldDraw* worldDraw, int) const {
    m_saving = true;
    try {
        // The parameter hides the method of the same name, so the call needs this.
        this->worldDraw(worldDraw);
    } catch (...) {
        m_saving = false;
        throw;
    }
    m_saving = false;
}

// ---- inscription and rows

void YlShTable::setInscription(const char16_t* text, bool draw) {
    assertWriteEnabled();
    m_inscription.set(text);
    m_drawInscription = draw;
}

const char16_t* YlShTable::inscription() const { return m_inscription.get(); }
void YlShTable::setDrawInscription(bool draw) {
    assertWriteEnabled();
    m_drawInscription = draw;
}
bool YlShTable::drawInscription() const { return m_drawInscription; }

// A negative index means the last heading row, which is created when the heading is empty. Any
// other index is reached by adding empty rows first: with one row present and index 3, three rows
// are added and the last of them takes the content.
void YlShTable::setHeadRow(const TableRow& row, int32_t index) {
    assertWriteEnabled();
    if (index < 0) {
        if (m_head.rowCount() == 0) m_head.appendRow(new TableRow());
        m_head.lastRow()->assign(row);
        return;
    }
    while (m_head.rowCount() <= index) m_head.appendRow(new TableRow());
    m_head.rowAt(index)->assign(row);
}

// Overwrites the foot row at the index, or adds a copy at the end when there is none. Unlike the
// heading, no gap is filled: with two foot rows, index 5 gives a third row at index 2.
void YlShTable::setFootRow(const TableRow& row, int32_t index) {
    assertWriteEnabled();
    if (TableRow* existing = index >= 0 ? m_foot.rowAt(index) : nullptr)
        existing->assign(row);
    else
        m_foot.appendCopy(row);
}

void YlShTable::appendHeadRow(const TableRow& row) {
    assertWriteEnabled();
    m_head.appendCopy(row);
}

void YlShTable::appendRow(const TableRow& row) {
    assertWriteEnabled();
    m_table.appendCopy(row);
}

// Takes over the caller's row without copying it; release hands the pointer to the array, and the
// caller's unique_ptr is empty afterwards. appendRow is the variant that copies.
void YlShTable::adoptRow(std::unique_ptr<TableRow> row) {
    assertWriteEnabled();
    m_table.appendRow(row.release());
}

void YlShTable::appendFootRow(const TableRow& row) {
    assertWriteEnabled();
    m_foot.appendCopy(row);
}

void YlShTable::removeAllHeadRow() {
    assertWriteEnabled();
    m_head.removeAll();
}
void YlShTable::removeAllRow() {
    assertWriteEnabled();
    m_table.removeAll();
}
void YlShTable::removeAllFootRow() {
    assertWriteEnabled();
    m_foot.removeAll();
}
int32_t YlShTable::FootRows() const { return m_foot.rowCount(); }
// A negative index gives null here, while getHeadRow reads it as the last row.
TableRow* YlShTable::getFootRow(int32_t index) const { return index >= 0 ? m_foot.rowAt(index) : nullptr; }

const TableRowArray& YlShTable::getTable() const { return m_table; }
// The reference lets the caller change rows, so write access is asserted up front. C++ picks this
// overload for any non-const table, even for mere reading; a table open for reading has to be
// reached through a const reference.
TableRowArray& YlShTable::getTable() {
    assertWriteEnabled();
    return m_table;
}
const TableRow* YlShTable::getHeadRow(int32_t index) const {
    return index < 0 ? m_head.lastRow() : m_head.rowAt(index);
}
TableRow* YlShTable::getHeadRow(int32_t index) { return index < 0 ? m_head.lastRow() : m_head.rowAt(index); }
const TableRowArray& YlShTable::getHead() const { return m_head; }
TableRowArray& YlShTable::getHead() { return m_head; }
const TableRowArray& YlShTable::getFoot() const { return m_foot; }
TableRowArray& YlShTable::getFoot() {
    assertWriteEnabled();
    return m_foot;
}

// Looks in the last heading row, the one a negative index also addresses. The result is null
// without a heading or for a negative column id.
TableCell* YlShTable::GetHeadCell(int32_t columnId) const {
    const TableRow* heading = m_head.lastRow();
    return heading && columnId >= 0 ? heading->cellAt(columnId) : nullptr;
}

// ---- page, borders and frame

void YlShTable::setInsPoint(const OdGePoint3d& point) {
    assertWriteEnabled();
    m_insPoint = point;
}

void YlShTable::setSize(double width, double height, uint8_t sizeMode) {
    assertWriteEnabled();
    // Lengths take the value as their first argument with zeros for the other two, and the getters
    // read it back through length().
    m_width.set(width, 0.0, 0.0);
    m_height.set(height, 0.0, 0.0);
    m_sizeMode = sizeMode;
}

void YlShTable::getSize(double& width, double& height, uint8_t& sizeMode) const {
    width = m_width.length();
    height = m_height.length();
    sizeMode = m_sizeMode;
}

void YlShTable::setBorder(double left, double right, double top, double bottom) {
    assertWriteEnabled();
    m_leftBorder.set(left, 0.0, 0.0);
    m_rightBorder.set(right, 0.0, 0.0);
    m_topBorder.set(top, 0.0, 0.0);
    m_bottomBorder.set(bottom, 0.0, 0.0);
}

void YlShTable::getBorder(double& left, double& right, double& top, double& bottom) const {
    left = m_leftBorder.length();
    right = m_rightBorder.length();
    top = m_topBorder.length();
    bottom = m_bottomBorder.length();
}

void YlShTable::setDrawBorderSign(bool draw) {
    assertWriteEnabled();
    m_drawBorderSign = draw;
}
void YlShTable::setCornerSignSize(double size) {
    assertWriteEnabled();
    m_cornerSignSize.set(size, 0.0, 0.0);
}
void YlShTable::setZigZagFrame(bool zigZag) {
    assertWriteEnabled();
    m_zigZagFrame = zigZag;
}
void YlShTable::setSchemeRotate(bool rotate) {
    assertWriteEnabled();
    m_schemeRotate = rotate;
}
bool YlShTable::drawBorderSign() const { return m_drawBorderSign; }
double YlShTable::cornerSignSize() const { return m_cornerSignSize.length(); }
bool YlShTable::zigZagFrame() const { return m_zigZagFrame; }
bool YlShTable::schemeRotate() const { return m_schemeRotate; }

// ---- text and line kinds

void YlShTable::setText(TextBlock& block, double height, double widthFactor, const OdDbObjectId& style,
                        uint16_t colour) {
    // The block is a member of this table, so this one assertion covers the six public text
    // setters that call here.
    assertWriteEnabled();
    block.height.set(height, 0.0, 0.0);
    block.widthFactor = widthFactor;
    block.style = style;
    block.colour = colour;
}

// Copies a text block out. The colour widens from 16 bits to the 32-bit integer the callers pass.
void YlShTable::getText(const TextBlock& block, double& height, double& widthFactor, OdDbObjectId& style,
                        int32_t& colour) {
    height = block.height.length();
    widthFactor = block.widthFactor;
    style = block.style;
    colour = block.colour;
}

void YlShTable::setInscrTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_inscrText, h, w, s, c); }
void YlShTable::setHeadTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_headText, h, w, s, c); }
void YlShTable::setFootTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_footText, h, w, s, c); }
void YlShTable::setColumnTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_columnText, h, w, s, c); }
// The width factor and the style set here are shared with the first sketch text, so a later
// setSchemeParams replaces both.
void YlShTable::setTableTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_tableText, h, w, s, c); }
void YlShTable::setDocumenationTxtParams(double h, double w, const OdDbObjectId& s, uint16_t c) { setText(m_docText, h, w, s, c); }

void YlShTable::getInscrTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_inscrText, h, w, s, c); }
void YlShTable::getHeadTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_headText, h, w, s, c); }
void YlShTable::getFootTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_footText, h, w, s, c); }
void YlShTable::getColumnTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_columnText, h, w, s, c); }
void YlShTable::getTableTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_tableText, h, w, s, c); }
void YlShTable::getDocumenationTxtParams(double& h, double& w, OdDbObjectId& s, int32_t& c) const { getText(m_docText, h, w, s, c); }

namespace {
// A free function cannot assert write access, so the line setters do it before they call.
void storeLine(YlShTable::LineBlock& block, bool doubled, int16_t colour, double offset) {
    block.doubled = doubled;
    block.colour = colour;
    block.offset = offset;
}
// The flag comes out as an integer, 1 for a double line and 0 for a single one.
void loadLine(const YlShTable::LineBlock& block, int32_t& doubled, int32_t& colour, double& offset) {
    doubled = block.doubled ? 1 : 0;
    colour = block.colour;
    offset = block.offset;
}
}  // namespace

void YlShTable::setLineFrame(bool d, int16_t c, double o) { assertWriteEnabled(); storeLine(m_frameLine, d, c, o); }
void YlShTable::setLineHead(bool d, int16_t c, double o) { assertWriteEnabled(); storeLine(m_headLine, d, c, o); }
void YlShTable::setLineSumRow(bool d, int16_t c, double o) { assertWriteEnabled(); storeLine(m_sumRowLine, d, c, o); }
void YlShTable::setLineHorzLn(bool d, int16_t c, double o) { assertWriteEnabled(); storeLine(m_horzLine, d, c, o); }
void YlShTable::setLineVertLn(bool d, int16_t c, double o) { assertWriteEnabled(); storeLine(m_vertLine, d, c, o); }
void YlShTable::getLineFrame(int32_t& d, int32_t& c, double& o) const { loadLine(m_frameLine, d, c, o); }
void YlShTable::getLineHead(int32_t& d, int32_t& c, double& o) const { loadLine(m_headLine, d, c, o); }
void YlShTable::getLineSumRow(int32_t& d, int32_t& c, double& o) const { loadLine(m_sumRowLine, d, c, o); }
void YlShTable::getLineHorzLn(int32_t& d, int32_t& c, double& o) const { loadLine(m_horzLine, d, c, o); }
void YlShTable::getLineVertLn(int32_t& d, int32_t& c, double& o) const { loadLine(m_vertLine, d, c, o); }

// Sets the sketch settings in one go, together with all line weights and the alignment. The order
// against setTableTxtParams matters, because whichever runs last decides the width factor and
// style of the table text; height and colour are kept apart for the two.
void YlShTable::setSchemeParams(double firstLength, double rowHeight, double text1Height, uint16_t lineColour,
                                uint16_t text1Colour, double text1WidthFactor, double text2Height,
                                uint16_t text2Colour, double text2WidthFactor, uint16_t auxLineColour,
                                const OdDbObjectId& text1Style, const OdDbObjectId& text2Style,
                                const OdDbObjectId& auxLineType, const LineWeights& lineWeights,
                                Mobrel::TableAlignMode alignMode) {
    assertWriteEnabled();
    m_schemeLength.set(firstLength, 0.0, 0.0);
    m_schemeRowHeight.set(rowHeight, 0.0, 0.0);
    m_schemeText1Height.set(text1Height, 0.0, 0.0);
    m_schemeLineColour = lineColour;
    m_schemeText1Colour = text1Colour;
    // The first sketch text shares its width factor and style with the table text.
    m_tableText.widthFactor = text1WidthFactor;
    m_tableText.style = text1Style;
    m_schemeText2Height.set(text2Height, 0.0, 0.0);
    m_schemeText2Colour = text2Colour;
    m_text2WidthFactor = text2WidthFactor;
    m_schemeAuxLineColour = auxLineColour;
    m_text2Style = text2Style;
    m_auxLineType = auxLineType;
    m_lineWeights = lineWeights;
    m_alignMode = alignMode;
}

void YlShTable::getSchemeParams(double& firstLength, double& rowHeight, double& text1Height, uint16_t& lineColour,
                                uint16_t& text1Colour, double& text1WidthFactor, double& text2Height,
                                uint16_t& text2Colour, double& text2WidthFactor, uint16_t& auxLineColour,
                                OdDbObjectId& text1Style, OdDbObjectId& text2Style, OdDbObjectId& auxLineType,
                                LineWeights& lineWeights, Mobrel::TableAlignMode& alignMode) const {
    firstLength = m_schemeLength.length();
    rowHeight = m_schemeRowHeight.length();
    text1Height = m_schemeText1Height.length();
    lineColour = m_schemeLineColour;
    text1Colour = m_schemeText1Colour;
    // Read from the table text, where setSchemeParams put it; the style below comes from there
    // too.
    text1WidthFactor = m_tableText.widthFactor;
    text2Height = m_schemeText2Height.length();
    text2Colour = m_schemeText2Colour;
    text2WidthFactor = m_text2WidthFactor;
    auxLineColour = m_schemeAuxLineColour;
    text1Style = m_tableText.style;
    text2Style = m_text2Style;
    auxLineType = m_auxLineType;
    lineWeights = m_lineWeights;
    alignMode = m_alignMode;
}

void YlShTable::setColumnOrder(const OdArray<int32_t>& order) {
    assertWriteEnabled();
    // The new order replaces the old one entirely, so an empty array leaves the table with no
    // column order.
    m_columnOrder.clear();
    for (unsigned i = 0; i < order.size(); ++i) m_columnOrder.append(order[i]);
}

void YlShTable::getColumnOrder(OdArray<int32_t>& order) const {
    order.clear();
    for (unsigned i = 0; i < m_columnOrder.size(); ++i) order.append(m_columnOrder[i]);
}

void YlShTable::setLogoHeight(double height) {
    assertWriteEnabled();
    m_logoHeight.set(height, 0.0, 0.0);
}
double YlShTable::logoHeight() const { return m_logoHeight.length(); }

void YlShTable::setFreeSegStyle(int32_t style) {
    assertWriteEnabled();
    m_freeSegStyle = style;
}

// ---- documentation entries

void YlShTable::appendDocumentationTxt(const char16_t* text) {
    assertWriteEnabled();
    DocEntry entry;
    entry.text.set(text);
    m_docItems.push_back(std::move(entry));
}

// Adds an entry that carries a code and no text; the overload for texts leaves the code at its
// default.
void YlShTable::appendDocumentationTxt(int32_t code) {
    assertWriteEnabled();
    DocEntry entry;
    entry.code = code;
    m_docItems.push_back(std::move(entry));
}

// Replaces one entry with either a text or a code. A text that is not null wins and sets the code
// to 0, even when it is empty; with a null text the code is stored and the old text is dropped. An
// index outside the list changes nothing and returns false.
bool YlShTable::setDocumentationEntry(int32_t index, int32_t code, const char16_t* text) {
    assertWriteEnabled();
    // The negative case must be ruled out before the cast, which would turn -1 into a huge
    // unsigned number.
    if (index < 0 || static_cast<size_t>(index) >= m_docItems.size()) return false;
    m_docItems[index].code = text ? 0 : code;
    m_docItems[index].text.set(text);
    return true;
}

bool YlShTable::setDocumentationTxt(const char16_t* text, int32_t index) { return setDocumentationEntry(index, 0, text); }
bool YlShTable::setDocumentationTxt(int32_t code, int32_t index) { return setDocumentationEntry(index, code, nullptr); }

void YlShTable::deleteDocumentationTxt() {
    assertWriteEnabled();
    m_docItems.clear();
}

// An index outside the list yields a default item and no error, so callers that need to tell the
// two apart compare with the count first.
YlShTable::DocumentationItem YlShTable::documentationTxt(int32_t index) const {
    DocumentationItem item;
    if (index < 0 || static_cast<size_t>(index) >= m_docItems.size()) return item;
    item.code = m_docItems[index].code;
    item.text = m_docItems[index].text.get();
    return item;
}

// Without an argument the same name returns the number of entries.
int32_t YlShTable::documentationTxt() const { return static_cast<int32_t>(m_docItems.size()); }

// ---- extended data of older tables

namespace {

// The integer entries of the application's data: the 32-bit ones in order, and whether a 16-bit marker
// says the data was applied before.
struct OtherData {
    // True as soon as the entity has data for the application, even if that holds no integers.
    bool present = false;
    // Set by the presence of a 16-bit entry; its value is not looked at.
    bool applied = false;
    // The position in this list decides the meaning: the first 12 are line weights and the next
    // one is the alignment.
    std::vector<int32_t> longs;
};

OtherData readOtherData(const YlShTable& table) {
    OtherData data;
    OdResBufPtr kit = table.xData(kOtherDataApp);
    if (kit.isNull()) return data;
    data.present = true;
    // The converted chain belongs to this function and is released below, after the values have
    // been copied out.
    sds_resbuf* chain = ConvertResbufOdToSDS(kit.get());
    for (const sds_resbuf* rb = chain; rb; rb = rb->rbnext) {
        // Group 1071 is a 32-bit integer in extended data and 1070 a 16-bit one. Entries of other
        // groups are passed over and do not shift the positions in longs.
        if (rb->restype == 1071) data.longs.push_back(rb->resval.rlong);
        if (rb->restype == 1070) data.applied = true;
    }
    sds_relrb(chain);
    return data;
}

// The data with a 16-bit marker at its end; false when the entity has none.
bool markOtherDataApplied(YlShTable& table) {
    OdResBufPtr kit = table.xData(kOtherDataApp);
    if (kit.isNull()) return false;
    sds_resbuf* chain = ConvertResbufOdToSDS(kit.get());
    sds_resbuf* last = chain;
    while (last && last->rbnext) last = last->rbnext;
    // Linked into the chain before the conversion, so the marker is part of what is written back
    // and is released along with the rest. When the chain is empty, the marker becomes the chain.
    sds_resbuf* marker = sds_newrb(1070);
    marker->resval.rint = 1;
    if (last)
        last->rbnext = marker;
    else
        chain = marker;
    OdResBufPtr back = ConvertResbufSDSToOd(chain, table.database());
    sds_relrb(chain);
    // Needs the entity open for writing, which applyXDataOnGlobs sees to before it calls.
    table.setXData(back.get());
    return true;
}

// Height of a text in the style, and width.
OdGePoint2d measured(const YlTzTextStyle& style, const char16_t* text) {
    OdGePoint2d size;
    style.measureText(size, text, false, 0, false);
    return size;
}

// The margin of a text kind from the font: half of what reaches below the size, plus the old margin (or
// the font's depth when there was none).
double fontMargin(const YlTzTextStyle& style, double old) {
    const double size = style.textSize();
    // A style without a size would mean a division by zero, so the old margin stands.
    if (size <= 0.0) return old;
    // The first sample has no descender and the second has one under the same accented capital, so
    // h2 - h1 is the depth below the baseline.
    const double h1 = measured(style, u"A\u00C1").y;
    const double h2 = measured(style, u"\u00C1j").y;
    // Margins are fractions of the text size. With size 2.5, h1 3.0 and h2 3.5 the first part is
    // 0.5 * 1.0 / 2.5 = 0.2; without an old margin the depth adds 0.5 / 2.5 = 0.2, giving 0.4. An
    // old margin of 0.3 would give 0.5.
    return 0.5 * (h2 - size) / size + (old > 0.0 ? old : (h2 - h1) / size);
}

}  // namespace

// Brings an older table up to date in two stages. Weights and alignment are read from the extended
// data on each call that finds it, while the font margins are worked out once, as fontMargin
// builds on the old value and a second run would add to it again.
void YlShTable::applyXDataOnGlobs() {
    // A version 7 stream holds the weights and the alignment itself.
    if (m_version >= kVersion) return;
    OtherData data = readOtherData(*this);
    // A table without extended data has no place for the marker, so the member flag alone keeps
    // the margins from growing on the next call.
    if (!data.present && m_marginsMigrated) return;
    // Slots that the data does not fill, or fills with a value out of range, stay at -1. Weights
    // beyond the first 12 are left alone.
    for (int i = 0; i < kXDataWeights; ++i) m_lineWeights[i] = -1;
    m_alignMode = Mobrel::kPageTopLeft;
    for (size_t i = 0; i < data.longs.size(); ++i) {
        const int32_t value = data.longs[i];
        if (i < kXDataWeights) {
            if (value >= kLowestWeight && value <= kHighestWeight) m_lineWeights[i] = value;
        } else if (i == kXDataWeights) {
            m_alignMode = static_cast<Mobrel::TableAlignMode>(value);
        }
    }
    // The marker stops only the margin stage; weights and alignment have been taken over by now.
    if (data.applied) return;
    if (data.present) {
        // The table may be open for reading only, so it is upgraded just for the marker and then
        // put back into the mode the caller had.
        const bool wasWritable = isWriteEnabled();
        if (!wasWritable) upgradeOpen();
        markOtherDataApplied(*this);
        if (!wasWritable) downgradeOpen();
    }
    m_marginsMigrated = true;
    // The measurements below read m_styles, so the styles have to be built first.
    makeTxtStyles();
    const YlTzTextStyle& doc = m_styles[kDocStyle];
    if (doc.textSize() > 0.0) {
        const double h1 = measured(doc, u"A\u00C1").y;
        const double h2 = measured(doc, u"\u00C1j").y;
        // Replaced and not added to: the depth of the documentation font as a fraction of its
        // size, 0.2 for a depth of 0.5 at size 2.5.
        m_frameLine.offset = (h2 - h1) / doc.textSize();
    }
    // From here on the offsets of the line blocks serve as text margins: the head line for the
    // heading font, the horizontal line for the column font and the sum row line for the foot
    // font.
    m_headLine.offset = fontMargin(m_styles[kHeadStyle], m_headLine.offset);
    m_horzLine.offset = fontMargin(m_styles[kColumnStyle], m_horzLine.offset);
    const YlTzTextStyle& head = m_styles[kHeadStyle];
    // A positive offset is kept. Otherwise the margin becomes the width of a small letter relative
    // to the heading size, and a heading style without a size leaves it unchanged.
    if (m_vertLine.offset <= 0.0 && head.textSize() > 0.0)
        m_vertLine.offset = measured(head, u"a").x / head.textSize();
    m_sumRowLine.offset = fontMargin(m_styles[kFootStyle], m_sumRowLine.offset);
}
