// The table's stream: one field list for every version, walked by the writer and by the reader. The
// reader reads the whole stream into a local state; the table takes it only when all of it was read.
#include <type_traits>

#include "CellFiling.h"
#include "OdError.h"
#include "YlShTable.h"
#include "YlTzException.h"

using cellfiling::countFits;
using cellfiling::kDamaged;

// Carries the table's filed values between its members and a DWG filer. writeDwg fills it through
// toStream, lends it the table's own row blocks and lets fileFields hand each value to a
// StreamWriter. readDwg fills it the same way first, lends it local row blocks and runs fileFields
// with a StreamReader, whose assignments replace the values the stream holds. Damage travels as an
// exception up to readDwg, so fromStream runs after a full read or not at all.
struct YlShTable::Stream {
    OdGePoint3d insPoint;
    OdGeVector3d width, height, left, right, top, bottom, direction, logoHeight, cornerSignSize;
    OdGeVector3d schemeLength, schemeRowHeight, schemeText1Height, schemeText2Height;
    uint8_t sizeMode = 0;
    // The row blocks are borrowed, not owned. fileFields uses the three pointers without a test,
    // so writeDwg and readDwg have to set them before the walk; toStream leaves them null.
    TableRowArray* head = nullptr;
    TableRowArray* foot = nullptr;
    TableRowArray* table = nullptr;
    OdArray<int32_t> columnOrder, gripCounts;
    OdArray<double> rowHeights;
    TextBlock inscrText, headText, footText, columnText, tableText, docText;
    LineBlock frameLine, headLine, sumRowLine, horzLine, vertLine;
    uint16_t schemeLineColour = 0, schemeText1Colour = 0, schemeText2Colour = 0, schemeAuxLineColour = 0;
    bool zigZag = true, borderSign = true, schemeRotate = false, drawInscription = false, drawLogo = false;
    bool drawDocumentation = false, documentationOnAllPages = false, drawPageCount = false;
    OdDbObjectId body, logo, text2Style, auxLineType;
    OdString inscription;
    std::vector<DocEntry> docItems;
    int32_t freeSegStyle = 0;
    double text2WidthFactor = 1.0;
    LineWeights lineWeights{};
    int32_t alignMode = 0;
};

namespace {

// A count or a row block the stream cannot hold.
struct Damaged {};

// Has the same member names as StreamReader, so that fileFields can be written once for both. The
// parameters are non-const references because the reader assigns through its own.
class StreamWriter {
public:
    explicit StreamWriter(OdDbDwgFiler* filer) : f(filer) {}
    void boolean(bool& v) { f->wrBool(v); }
    // The filer takes a signed byte, and the reader's cast undoes the wrap: 200 is written as -56
    // and comes back as 200.
    void byte(uint8_t& v) { f->wrInt8(static_cast<OdInt8>(v)); }
    void int16(int16_t& v) { f->wrInt16(v); }
    void colour(uint16_t& v) { f->wrInt16(static_cast<OdInt16>(v)); }
    // Line weights and the alignment mode stand as 16 bits.
    void short32(int32_t& v) { f->wrInt16(static_cast<OdInt16>(v)); }
    void int32(int32_t& v) { f->wrInt32(v); }
    void real(double& v) { f->wrDouble(v); }
    void point(OdGePoint3d& v) { f->wrPoint3d(v); }
    void vector(OdGeVector3d& v) { f->wrVector3d(v); }
    // A hard pointer keeps the object it names from being purged, a soft one does not; the reader
    // has to ask for the same kind at the same place.
    void hardId(OdDbObjectId& v) { f->wrHardPointerId(v); }
    void softId(OdDbObjectId& v) { f->wrSoftPointerId(v); }
    void string(OdString& v) { f->wrString(v); }
    void rows(TableRowArray* rows) { rows->dwgOut(f); }
    // The one row of the oldest layouts: the column heading row.
    void singleRow(TableRowArray* rows) {
        // An empty block still writes one default row, because the reader's singleRow takes
        // exactly one row and has no count to tell it otherwise.
        if (const TableRow* row = rows->lastRow())
            row->dwgOut(f);
        else
            TableRow().dwgOut(f);
    }
    template <class T>
    void counted(OdArray<T>& values) {
        // The count goes first, as the reader tests it and reserves its array before it takes the
        // first item.
        f->wrInt32(static_cast<OdInt32>(values.size()));
        for (unsigned i = 0; i < values.size(); ++i) item(values[i]);
    }
    // An item with text is written as a code one above the greatest valid code, followed by the
    // text; its own code is not filed. An item without text must therefore hold a code no greater
    // than kMaxDocumentationCode, or the reader would look for a string after it.
    void docItems(std::vector<YlShTable::DocumentationItem>& items) {
        f->wrInt32(static_cast<OdInt32>(items.size()));
        for (const YlShTable::DocumentationItem& item : items) {
            if (item.text) {
                f->wrInt32(YlShTable::kMaxDocumentationCode + 1);
                f->wrString(OdString(item.text));
            } else {
                f->wrInt32(item.code);
            }
        }
    }

private:
    void item(int32_t v) { f->wrInt32(v); }
    void item(double v) { f->wrDouble(v); }
    OdDbDwgFiler* f;
};

class StreamReader {
public:
    explicit StreamReader(OdDbDwgFiler* filer) : f(filer) {}
    void boolean(bool& v) { v = f->rdBool(); }
    void byte(uint8_t& v) { v = static_cast<uint8_t>(f->rdInt8()); }
    void int16(int16_t& v) { v = f->rdInt16(); }
    void colour(uint16_t& v) { v = static_cast<uint16_t>(f->rdInt16()); }
    // The 16 bits are read as signed, so a negative value stays negative; only values from -32768
    // to 32767 come back as they were.
    void short32(int32_t& v) { v = f->rdInt16(); }
    void int32(int32_t& v) { v = f->rdInt32(); }
    void real(double& v) { v = f->rdDouble(); }
    void point(OdGePoint3d& v) { v = f->rdPoint3d(); }
    void vector(OdGeVector3d& v) { v = f->rdVector3d(); }
    void hardId(OdDbObjectId& v) { v = f->rdHardPointerId(); }
    void softId(OdDbObjectId& v) { v = f->rdSoftPointerId(); }
    void string(OdString& v) { v = f->rdString(); }
    void rows(TableRowArray* rows) { check(rows->dwgIn(f)); }
    void singleRow(TableRowArray* rows) {
        // The row is appended before it is read, so that it already belongs to the block when
        // check throws.
        TableRow* row = new TableRow();
        rows->appendRow(row);
        check(row->dwgIn(f));
    }
    template <class T>
    void counted(OdArray<T>& values) {
        const int32_t n = f->rdInt32();
        // The test has to come before the cast below: a count of -1 would ask for 4294967295
        // elements.
        if (!countFits(f, n)) throw Damaged();
        values.clear();
        values.reserve(static_cast<unsigned>(n));
        // The value passed to item is a dummy; its type alone picks the integer or the double
        // overload.
        for (int32_t i = 0; i < n; ++i) values.append(item(T()));
    }
    template <class Entry>
    void docEntries(std::vector<Entry>& items) {
        const int32_t n = f->rdInt32();
        if (!countFits(f, n)) throw Damaged();
        items.clear();
        for (int32_t i = 0; i < n; ++i) {
            Entry entry;
            entry.code = f->rdInt32();
            // The counterpart of the writer's docItems: a code above the greatest valid one means
            // that a string follows, and the entry then keeps the text with code 0.
            if (entry.code > YlShTable::kMaxDocumentationCode) {
                entry.code = 0;
                entry.text.set(f->rdString().c_str());
            }
            items.push_back(std::move(entry));
        }
    }

private:
    int32_t item(int32_t) { return f->rdInt32(); }
    double item(double) { return f->rdDouble(); }
    // A row block that does not read, or a cell kind of no class, is damage of the table's stream.
    static void check(OdResult r) {
        if (r != eOk) throw Damaged();
    }
    OdDbDwgFiler* f;
};

}  // namespace

// The order of the calls is the file format: moving one makes existing drawings unreadable. A new
// field needs a higher kVersion and a test of its own. A version 4 stream, for example, gives the
// logo and the documentation but ends before freeSegStyle.
template <class Io>
void YlShTable::fileFields(Io& io, Stream& s, int32_t version) {
    io.point(s.insPoint);
    io.vector(s.width);
    io.vector(s.height);
    io.vector(s.left);
    io.vector(s.right);
    io.vector(s.top);
    io.vector(s.bottom);
    io.vector(s.direction);
    io.byte(s.sizeMode);
    // Streams before version 4 hold only the column heading row of the head, without the block
    // around it.
    if (version >= 4)
        io.rows(s.head);
    else
        io.singleRow(s.head);
    io.rows(s.foot);
    io.rows(s.table);
    io.counted(s.columnOrder);
    // docText is not among these five, since it enters the stream only with version 3.
    for (TextBlock* text : {&s.inscrText, &s.headText, &s.footText, &s.columnText, &s.tableText}) {
        io.vector(text->height);
        io.real(text->widthFactor);
        io.hardId(text->style);
        io.colour(text->colour);
    }
    // The count stored here is not compared with the rows read above; dwgInFields does that once
    // the table has taken both.
    io.counted(s.rowHeights);
    for (LineBlock* line : {&s.frameLine, &s.headLine, &s.sumRowLine, &s.horzLine, &s.vertLine}) {
        io.boolean(line->doubled);
        io.int16(line->colour);
        io.real(line->offset);
    }
    io.vector(s.schemeLength);
    io.vector(s.schemeRowHeight);
    io.vector(s.schemeText1Height);
    io.colour(s.schemeLineColour);
    io.colour(s.schemeText1Colour);
    io.boolean(s.zigZag);
    io.boolean(s.borderSign);
    io.boolean(s.schemeRotate);
    io.vector(s.cornerSignSize);
    io.softId(s.body);
    io.string(s.inscription);
    io.boolean(s.drawInscription);
    io.counted(s.gripCounts);
    if (version >= 2) {
        io.vector(s.logoHeight);
        io.boolean(s.drawLogo);
        io.hardId(s.logo);
    }
    if (version >= 3) {
        io.boolean(s.drawDocumentation);
        io.boolean(s.documentationOnAllPages);
        io.boolean(s.drawPageCount);
        io.vector(s.docText.height);
        io.real(s.docText.widthFactor);
        io.hardId(s.docText.style);
        io.colour(s.docText.colour);
        // This has to be decided at compile time: StreamWriter has no docEntries and StreamReader
        // no docItems, so a plain if would not compile for either.
        if constexpr (std::is_same_v<Io, StreamReader>) {
            io.docEntries(s.docItems);
        } else {
            std::vector<DocumentationItem> items;
            // The order is kept because an entry's place has a meaning: entries j and j + 8 form
            // one row of the documentation.
            for (const DocEntry& entry : s.docItems) items.push_back({entry.code, entry.text.get()});
            io.docItems(items);
        }
    }
    if (version >= 5) io.int32(s.freeSegStyle);
    // Version 6 adds nothing to the list, so it is read just as version 5 is.
    if (version >= 7) {
        io.real(s.text2WidthFactor);
        io.hardId(s.text2Style);
        io.hardId(s.auxLineType);
        io.vector(s.schemeText2Height);
        io.colour(s.schemeText2Colour);
        io.colour(s.schemeAuxLineColour);
        // No count precedes the weights: as many are read as lineWeights holds, so changing their
        // number changes the format.
        for (int32_t& weight : s.lineWeights) io.short32(weight);
        io.short32(s.alignMode);
    }
}

// Copies everything but the row blocks and the documentation entries, which the callers supply.
// For readDwg these copies are the defaults that a shorter stream leaves in place.
void YlShTable::toStream(Stream& s) const {
    s.insPoint = m_insPoint;
    s.width = m_width;
    s.height = m_height;
    s.left = m_leftBorder;
    s.right = m_rightBorder;
    s.top = m_topBorder;
    s.bottom = m_bottomBorder;
    s.direction = m_direction;
    s.logoHeight = m_logoHeight;
    s.cornerSignSize = m_cornerSignSize;
    s.schemeLength = m_schemeLength;
    s.schemeRowHeight = m_schemeRowHeight;
    s.schemeText1Height = m_schemeText1Height;
    s.schemeText2Height = m_schemeText2Height;
    s.sizeMode = m_sizeMode;
    s.columnOrder = m_columnOrder;
    s.gripCounts = m_gripCounts;
    s.rowHeights = m_rowHeights;
    s.inscrText = m_inscrText;
    s.headText = m_headText;
    s.footText = m_footText;
    s.columnText = m_columnText;
    s.tableText = m_tableText;
    s.docText = m_docText;
    s.frameLine = m_frameLine;
    s.headLine = m_headLine;
    s.sumRowLine = m_sumRowLine;
    s.horzLine = m_horzLine;
    s.vertLine = m_vertLine;
    s.schemeLineColour = m_schemeLineColour;
    s.schemeText1Colour = m_schemeText1Colour;
    s.schemeText2Colour = m_schemeText2Colour;
    s.schemeAuxLineColour = m_schemeAuxLineColour;
    s.zigZag = m_zigZagFrame;
    s.borderSign = m_drawBorderSign;
    s.schemeRotate = m_schemeRotate;
    s.drawInscription = m_drawInscription;
    s.drawLogo = m_drawLogo;
    s.drawDocumentation = m_drawDocumentation;
    s.documentationOnAllPages = m_documentationOnAllPages;
    s.drawPageCount = m_drawPageCount;
    s.body = m_tableBodyId;
    s.logo = m_logoId;
    s.text2Style = m_text2Style;
    s.auxLineType = m_auxLineType;
    // The stream cannot tell a null inscription from an empty one; both are written as an empty
    // string.
    s.inscription = OdString(m_inscription.get() ? m_inscription.get() : u"");
    s.freeSegStyle = m_freeSegStyle;
    s.text2WidthFactor = m_text2WidthFactor;
    s.lineWeights = m_lineWeights;
    s.alignMode = m_alignMode;
}

// Takes over a state that was read in full and consumes it: the rows and the documentation entries
// are moved out. It tests nothing, so it must not be called with a state whose reading broke off.
void YlShTable::fromStream(Stream&& s, int32_t version) {
    DestroyTexts();
    m_insPoint = s.insPoint;
    m_width = s.width;
    m_height = s.height;
    m_leftBorder = s.left;
    m_rightBorder = s.right;
    m_topBorder = s.top;
    m_bottomBorder = s.bottom;
    m_direction = s.direction;
    m_logoHeight = s.logoHeight;
    m_cornerSignSize = s.cornerSignSize;
    m_schemeLength = s.schemeLength;
    m_schemeRowHeight = s.schemeRowHeight;
    m_schemeText1Height = s.schemeText1Height;
    m_schemeText2Height = s.schemeText2Height;
    m_sizeMode = s.sizeMode;
    // These pointers lead to local blocks of readDwg, so the rows have to be taken before that
    // method returns.
    m_head.takeRows(*s.head);
    m_foot.takeRows(*s.foot);
    m_table.takeRows(*s.table);
    m_columnOrder = s.columnOrder;
    m_gripCounts = s.gripCounts;
    m_rowHeights = s.rowHeights;
    m_inscrText = s.inscrText;
    m_headText = s.headText;
    m_footText = s.footText;
    m_columnText = s.columnText;
    m_tableText = s.tableText;
    m_docText = s.docText;
    m_frameLine = s.frameLine;
    m_headLine = s.headLine;
    m_sumRowLine = s.sumRowLine;
    m_horzLine = s.horzLine;
    m_vertLine = s.vertLine;
    m_schemeLineColour = s.schemeLineColour;
    m_schemeText1Colour = s.schemeText1Colour;
    m_schemeText2Colour = s.schemeText2Colour;
    m_schemeAuxLineColour = s.schemeAuxLineColour;
    m_zigZagFrame = s.zigZag;
    m_drawBorderSign = s.borderSign;
    m_schemeRotate = s.schemeRotate;
    m_drawInscription = s.drawInscription;
    m_drawLogo = s.drawLogo;
    m_drawDocumentation = s.drawDocumentation;
    m_documentationOnAllPages = s.documentationOnAllPages;
    m_drawPageCount = s.drawPageCount;
    m_tableBodyId = s.body;
    m_logoId = s.logo;
    m_text2Style = s.text2Style;
    m_auxLineType = s.auxLineType;
    m_inscription.set(s.inscription.c_str());
    m_docItems = std::move(s.docItems);
    m_freeSegStyle = s.freeSegStyle;
    m_text2WidthFactor = s.text2WidthFactor;
    m_lineWeights = s.lineWeights;
    // The number is not checked against the enumeration; alignTopLeftPage leaves the insertion
    // point as it is for a mode it does not know.
    m_alignMode = static_cast<Mobrel::TableAlignMode>(s.alignMode);
    // The version of the stream is kept, not kVersion, because dwgInFields decides by it whether
    // to lay the table out again.
    m_version = version;
}

void YlShTable::writeDwg(OdDbDwgFiler* filer) const {
    filer->wrInt32(kYlLevelMarker);
    filer->wrInt32(kVersion);
    Stream s;
    toStream(s);
    // Stream has non-const pointers for the reader's sake; the writer only writes the rows out
    // through them.
    s.head = const_cast<TableRowArray*>(&m_head);
    s.foot = const_cast<TableRowArray*>(&m_foot);
    s.table = const_cast<TableRowArray*>(&m_table);
    // toStream leaves these entries out. Without this loop the stream would state a count of 0.
    for (const DocEntry& entry : m_docItems) {
        DocEntry copy;
        copy.code = entry.code;
        copy.text.set(entry.text.get());
        s.docItems.push_back(std::move(copy));
    }
    StreamWriter writer(filer);
    fileFields(writer, s, kVersion);
}

// Returns eOk with the table replaced, kDamaged with the table untouched, or eMakeMeProxy with
// only m_version changed.
OdResult YlShTable::readDwg(OdDbDwgFiler* filer) {
    // The level marker is not examined, but it has to be read to bring the filer to the version.
    filer->rdInt32();
    const int32_t version = filer->rdInt32();
    // Compared as unsigned numbers, a negative version is refused together with the newer ones: -1
    // becomes 4294967295.
    if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kVersion)) {
        m_version = version;
        return eMakeMeProxy;
    }
    // What an older stream lacks keeps the table's present value.
    Stream s;
    toStream(s);
    TableRowArray head, foot, table;
    // Stream has no field for the sort column, so the local block gets it from the table before
    // its rows are read.
    table.setSortColumn(m_table.sortColumn());
    s.head = &head;
    s.foot = &foot;
    s.table = &table;
    StreamReader reader(filer);
    // The reader's methods return nothing, so a failure at any depth of the walk arrives here as
    // an exception and becomes a result code. The local state and rows are then dropped.
    try {
        fileFields(reader, s, version);
    } catch (const Damaged&) {
        return kDamaged;
    } catch (const YlRcException& e) {
        // A cell of a kind no class reads (text 15004): the user is told, and the table stays as it was.
        e.report();
        return kDamaged;
    }
    fromStream(std::move(s), version);
    return eOk;
}

void YlShTable::dwgOutFields(OdDbDwgFiler* filer) const {
    assertReadEnabled();
    // The base class's fields stand first in the stream, and dwgInFields reads them first.
    YlShEntity::dwgOutFields(filer);
    writeDwg(filer);
}

OdResult YlShTable::dwgInFields(OdDbDwgFiler* filer) {
    OdResult r = YlShEntity::dwgInFields(filer);
    if (r != eOk) return r;
    r = readDwg(filer);
    if (r != eOk) return r;
    // The styles themselves are not filed. They are rebuilt from the heights and style ids just
    // read, also for a table that is not calculated below.
    makeTxtStyles();
    // Older tables are laid out with the present rules; so is one whose row heights do not number its
    // rows, which paging and drawing index row by row.
    if (m_version <= 5 || !rowHeightsMatchRows()) calculate();
    return eOk;
}

void YlShTable::dxfOutFields(OdDbDxfFiler* filer) const { YlShEntity::dxfOutFields(filer); }

// The entity part its writer writes is read back; the table's own fields have no DXF form.
OdResult YlShTable::dxfInFields(OdDbDxfFiler* filer) {
    assertWriteEnabled();
    return YlShEntity::dxfInFields(filer);
}
