// The settings records of a bar schedule and the insertion interface, shared by the table plug-in
// PvReoBarTable.orx and its settings library PvReoBarTable.dll. Both modules compile the same code and
// hand the records to each other by pointer, so the layout below is part of the interface between them.
//
// Owned texts are zero-terminated wide texts on the C heap (win::duplicate, free). Lengths are drawing
// units, colours colour indices, line weights OdDb::LineWeight values (-1 by layer).
#pragma once

#include <cstddef>
#include <cstdint>

#include "OdArray.h"
#include "win/types.h"

class TzRegistry;

// One kind of text of a schedule.
class TextData {
public:
    explicit TextData(int32_t colour);
    TextData(const TextData& other);
    virtual ~TextData();
    // Copies height, width factor and colour, takes the other's style through setStyle, then the weight.
    virtual TextData& operator=(const TextData& other);

    const char16_t* getStyle() const { return styleName; }
    // Keeps the name when the working drawing has that text style, "STANDARD" when it has not, and no
    // name when the argument is null or the drawing's text styles cannot be read.
    void setStyle(const char16_t* name);

    // The values "LWEIGHT", "COL", "HEI", "FACT" and "STYLE" of the sub-key "TextData<index>" below the
    // section of the product root. With a registry, the key the caller holds open is used instead and
    // left open.
    void load(const char16_t* section, int32_t index, TzRegistry* registry = nullptr);
    void save(const char16_t* section, int32_t index, TzRegistry* registry = nullptr) const;

    double height;        // "HEI"
    double widthFactor;   // "FACT"
    int32_t colour;       // "COL"
    int32_t lineWeight;   // "LWEIGHT"
    char16_t* styleName;  // "STYLE"
};

// One kind of line of a schedule.
class LineData {
public:
    explicit LineData(int32_t colour);
    LineData(const LineData& other);
    virtual ~LineData();
    // Copies colour, line style, weight, height and offset, then takes the other's linetype through
    // setLinetype.
    virtual LineData& operator=(const LineData& other);

    // The linetype name, or an empty text.
    const char16_t* getText() const;
    // As TextData::setStyle, over the linetypes, with "DASHED" for a name the drawing lacks.
    void setLinetype(const char16_t* name);

    // The values "COL", "HEI", "LNTYPE", "OFF_01", "LWEIGHT" and "LTYPE" of the sub-key "LineData<index>"
    // below the section, through a registry object of their own.
    void load(const char16_t* section, int32_t index);
    void save(const char16_t* section, int32_t index) const;

    int32_t colour;          // "COL"
    int32_t lineType;        // "LNTYPE": 0 single line, otherwise a double line
    int32_t lineWeight;      // "LWEIGHT"
    double height;           // "HEI"
    double offset;           // "OFF_01": gap to the neighbouring text, a fraction of the text height
    char16_t* linetypeName;  // "LTYPE"
};

// Options of the row table.
class RowTableData {
public:
    RowTableData();
    RowTableData(const RowTableData& other) = default;
    virtual ~RowTableData();
    virtual RowTableData& operator=(const RowTableData& other);

    int32_t drawClassSteel;  // 1: the steel class is drawn
    int32_t steelMark;       // kind of steel mark
    double leftOver;         // the left-over length
};

// Head and foot texts of a table being built, with the widths of its columns.
class TableFootData {
public:
    TableFootData();
    TableFootData(const TableFootData&) = delete;
    TableFootData& operator=(const TableFootData&) = delete;
    virtual ~TableFootData();

    void clearHeadTexts();
    void clearFootTexts();
    // A copy is appended; a null text appends nothing.
    void appendHeadText(const char16_t* text);
    void appendFootText(const char16_t* text);
    void setHeadTexts(const OdArray<const char16_t*>& texts);
    void setFootTexts(const OdArray<const char16_t*>& texts);
    // Bounds-checked (the array throws for an index out of range).
    const char16_t* headText(unsigned int index) const { return headTexts[index]; }
    const char16_t* footText(unsigned int index) const { return footTexts[index]; }

    int32_t kind;                    // the table kind code of the settings record
    OdArray<char16_t*> headTexts;    // owned, one per column
    OdArray<char16_t*> footTexts;    // owned, one per foot row
    OdArray<double> columnWidths;    // parallel to headTexts, filled by the caller
};

// Everything that shapes one schedule. Fields in their fixed order; the byte layout is checked below.
class TableData {
public:
    TableData();
    TableData(const TableData& other);
    virtual ~TableData();
    // Every field; the texts are copied and the sub-records assigned (names checked again).
    TableData& operator=(const TableData& other);
    // Only what the format page owns: the page and border fields up to schemeRotate, the text kinds from
    // inscrText to footText and the seven line kinds.
    void assignFormat(const TableData& other);

    const char16_t* getInscription() const { return inscription; }
    void setInscription(const char16_t* text);
    const char16_t* getSignItem() const { return signItem; }
    void setSignItem(const char16_t* text);
    const char16_t* getLogoDwgName() const { return logoDwgName; }
    void setLogoDwgName(const char16_t* text);

    double pageHeight;
    double pageWidth;
    uint8_t pageFitMode;  // 0 fixed page, 1 width follows the table, 2 height follows the table
    uint8_t drawBorderSign;
    double cornerSignSize;
    double horzBorder1;
    double horzBorder2;
    double vertBorder1;
    double vertBorder2;
    uint8_t zigZagFrame;
    uint8_t schemeRotate;
    uint8_t drawInscription;
    int32_t tableKind;  // 1, 8, 9 column table, 5 row table, 3 free-length table
    int32_t diaStyle;
    int32_t segStyle;
    uint8_t drawLogo;
    double logoHeight;
    uint8_t drawDocumentation;
    uint8_t documentationOnAllPages;
    uint8_t drawPageCount;
    int32_t alignMode;
    TextData docText;
    TextData inscrText;
    TextData headText;
    TextData columnText;
    TextData tableText;
    TextData schemeText1;
    TextData schemeText2;
    TextData footText;
    LineData frameLine;
    LineData headLine;
    LineData horzLine;
    LineData vertLine;
    LineData sumRowLine;
    LineData schemeLine;
    LineData schemeAuxLine;
    char16_t* inscription;
    char16_t* signItem;
    char16_t* logoDwgName;
};

// A line weight offered by the settings sheet: its value and its name from the text database.
struct LineWeightName {
    LineWeightName(int32_t weight, const char16_t* text);
    LineWeightName(const LineWeightName&) = delete;
    LineWeightName& operator=(const LineWeightName&) = delete;
    ~LineWeightName();

    int32_t value;   // hundredths of a millimetre, or -1 by layer, -2 by block, -3 default
    char16_t* name;  // owned
};

// The insertion object as the settings library sees it: the only object that crosses into that
// library. The sheet writes its window into ownerWindow and calls the operations below through the
// table of virtual functions, so their order is fixed.
class InsertTable {
public:
    InsertTable() : ownerWindow(nullptr) {}
    InsertTable(const InsertTable&) = delete;
    InsertTable& operator=(const InsertTable&) = delete;
    virtual ~InsertTable() {}

    // Coded settings: what is handed in is copied, what is handed out stays owned by the object.
    virtual void setValue(int32_t code, int32_t index, intptr_t value) = 0;
    virtual void getValue(int32_t code, int32_t index, void* out) = 0;
    // The working drawing's file name without its extension, owned by the object.
    virtual const char16_t* drawingName() = 0;
    virtual void getErrorTexts(void (*callback)(const char16_t* name, const char16_t* needed,
                                                const char16_t* actual, uint8_t flag)) = 0;
    virtual int32_t enumerateItems(void (*callback)(int32_t mark, int32_t flag)) = 0;

    HWND ownerWindow;
};

// Offsets of classes with virtual functions: the compilers of both modules lay them out alike.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(void*) == 8 && sizeof(double) == 8, "the records are laid out for 64-bit modules");
static_assert(sizeof(TextData) == 40, "TextData");
static_assert(offsetof(TextData, height) == 8 && offsetof(TextData, colour) == 24 &&
                  offsetof(TextData, styleName) == 32,
              "TextData fields");
static_assert(sizeof(LineData) == 48, "LineData");
static_assert(offsetof(LineData, height) == 24 && offsetof(LineData, offset) == 32, "LineData fields");
static_assert(sizeof(RowTableData) == 24, "RowTableData");
static_assert(sizeof(TableData) == 792, "TableData");
static_assert(offsetof(TableData, pageFitMode) == 24 && offsetof(TableData, tableKind) == 76 &&
                  offsetof(TableData, alignMode) == 108 && offsetof(TableData, docText) == 112 &&
                  offsetof(TableData, frameLine) == 432 && offsetof(TableData, inscription) == 768,
              "TableData fields");
static_assert(offsetof(InsertTable, ownerWindow) == 8, "InsertTable window");
static_assert(sizeof(LineWeightName) == 16 && offsetof(LineWeightName, name) == 8, "LineWeightName");
#pragma GCC diagnostic pop
