// YlShTable: a bar schedule placed in a drawing. It holds head, body and foot rows of cells, the settings
// of its text and line kinds, its page and paging options, a documentation block with an optional logo,
// and the id of the body object that fills it. It lays itself out in columns, rows and pages, draws its
// pages side by side along its direction, moves and reorders its columns by grips, and explodes into
// lines, texts and block references.
//
// Lengths that follow the entity's scaling are kept as vectors (length, 0, 0) and transformed with it;
// their getters answer the length. Colours are colour indices (0 the entity's own, 256 by layer), line
// weights the kit's values (-1 by layer).
#pragma once

#include <array>
#include <iosfwd>
#include <cstdint>
#include <memory>
#include <vector>

#include "Ge/GePoint3dArray.h"
#include "TableCell.h"
#include "TableRow.h"
#include "UnitsAndInputs.h"
#include "YlRcEntity.h"
#include "YlTzTextStyle.h"

class Excel;
class TZDataDocumentation;
class TableCellScheme;
class TableCellSchemeByBar;
class YlTzObject;

namespace Mobrel {
// Where the insertion point of a table lies; any other value is taken as kPageTopLeft.
enum TableAlignMode : int32_t {
    kPageTopLeft = 0,       // the first page's top-left corner
    kContentTopLeft = 1,    // the content's top-left corner
    kContentTopRight = 2,   // the content's top-right corner
    kContentBottomLeft = 3, // the content's bottom-left corner (the first page's content)
    kContentBottomRight = 4,
};
}  // namespace Mobrel

class PVREOBARTABLE_API YlShTable : public YlShEntity {
    ODRX_DECLARE_MEMBERS(YlShTable);

public:
    // A text kind: its height, width factor, style (null: the drawing's current one) and colour.
    struct TextBlock {
        OdGeVector3d height;
        double widthFactor = 1.0;
        OdDbObjectId style;
        uint16_t colour = 256;
    };
    // A line kind: drawn doubled or not, its colour, and the gap to the texts beside it as a fraction of
    // their height.
    struct LineBlock {
        bool doubled = false;
        int16_t colour = 256;
        double offset = 0.4;
    };
    // The thirteen line weights, in their stored order.
    enum LineWeightIndex : int {
        kInscrTextWeight = 0, kHeadTextWeight, kColumnTextWeight, kTableTextWeight, kSchemeText1Weight,
        kFootTextWeight, kFrameLineWeight, kHeadLineWeight, kHorzLineWeight, kSchemeLineWeight, kVertLineWeight,
        kSumRowLineWeight, kSchemeAuxLineWeight, kLineWeightCount
    };
    using LineWeights = std::array<int32_t, kLineWeightCount>;
    // The six text styles the layout prepares.
    enum StyleIndex : int { kInscrStyle = 0, kHeadStyle, kFootStyle, kColumnStyle, kTableStyle, kDocStyle, kStyleCount };
    // What the width check reports: a column name (none for the whole table), the width it needs, the
    // width it has and whether it is a hard fault.
    using WidthReporter = void (*)(const char16_t* name, const char16_t* needed, const char16_t* actual, uint8_t flag);
    // A documentation entry: 0 empty, 1 to 50 an item of the project documentation, or an owned text.
    struct DocumentationItem {
        int32_t code = 0;
        const char16_t* text = nullptr;
    };

    static constexpr int32_t kVersion = 7;
    static constexpr int32_t kDocumentationEntries = 16;
    static constexpr int32_t kMaxDocumentationCode = 50;

    YlShTable();
    ~YlShTable() override;

    // ---- the entity
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
    OdResult subErase(bool erasing) override;
    OdResult audit(OdDbAuditInfo* auditInfo) override;
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
    void subList() const override;
    void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
    OdResult subTransformBy(const OdGeMatrix3d& xform) override;
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                               const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                               OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
    OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
    OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult ifcOutFields(IFCFiler* filer) const override;
    OdResult ifcInFields(IFCFiler* filer) override;
    // Tables follow their bars through the plug-in's reactors, not through these.
    void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
    void notifyErase(const OdDbObject* erased, bool flag) override;
    OdResult grDwgInFields(OdDbDwgFiler* filer) override;
    void grDwgOutFields(OdDbDwgFiler* filer) const override;

    // A draw files nothing: the states the scheme plug-in makes anew as the bar sketches draw are filed in
    // the step of the command that changed the table. Drawn unseen (open for read is enough), true when a
    // sketch has such a state; fileDrawnSketches (open for write) files them.
    bool sketchesDrawnAnew() const;
    void fileDrawnSketches();

    // ---- content and settings
    virtual void setInscription(const char16_t* text, bool draw);
    virtual const char16_t* inscription() const;
    virtual void setDrawInscription(bool draw);
    virtual bool drawInscription() const;
    // index < 0: the last head row (one empty row is made first when there is none); otherwise empty
    // rows are appended until the row exists, which is then replaced.
    virtual void setHeadRow(const TableRow& row, int32_t index);
    // Replaces the foot row of the index when it exists, else appends a copy.
    virtual void setFootRow(const TableRow& row, int32_t index);
    virtual void appendHeadRow(const TableRow& row);
    virtual void appendRow(const TableRow& row);
    // The row itself, where appendRow files a copy: a body that made the row for the table alone.
    void adoptRow(std::unique_ptr<TableRow> row);
    virtual void appendFootRow(const TableRow& row);
    virtual void removeAllHeadRow();
    virtual void removeAllRow();
    virtual void removeAllFootRow();
    virtual int32_t FootRows() const;
    virtual TableRow* getFootRow(int32_t index) const;
    virtual void setInsPoint(const OdGePoint3d& point);
    virtual void setSize(double width, double height, uint8_t sizeMode);
    virtual void setBorder(double left, double right, double top, double bottom);
    virtual void setDrawBorderSign(bool draw);
    virtual void setCornerSignSize(double size);
    virtual void setZigZagFrame(bool zigZag);
    virtual void setSchemeRotate(bool rotate);
    virtual void getSize(double& width, double& height, uint8_t& sizeMode) const;
    virtual void getBorder(double& left, double& right, double& top, double& bottom) const;
    virtual bool drawBorderSign() const;
    virtual double cornerSignSize() const;
    virtual bool zigZagFrame() const;
    virtual bool schemeRotate() const;
    virtual void setInscrTxtParams(double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    virtual void setHeadTxtParams(double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    virtual void setFootTxtParams(double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    virtual void setColumnTxtParams(double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    virtual void setTableTxtParams(double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    virtual void getInscrTxtParams(double& height, double& widthFactor, OdDbObjectId& style, int32_t& colour) const;
    virtual void getHeadTxtParams(double& height, double& widthFactor, OdDbObjectId& style, int32_t& colour) const;
    virtual void getFootTxtParams(double& height, double& widthFactor, OdDbObjectId& style, int32_t& colour) const;
    virtual void getColumnTxtParams(double& height, double& widthFactor, OdDbObjectId& style, int32_t& colour) const;
    virtual void getTableTxtParams(double& height, double& widthFactor, OdDbObjectId& style, int32_t& colour) const;
    virtual void setLineFrame(bool doubled, int16_t colour, double offset);
    virtual void setLineHead(bool doubled, int16_t colour, double offset);
    virtual void setLineSumRow(bool doubled, int16_t colour, double offset);
    virtual void setLineHorzLn(bool doubled, int16_t colour, double offset);
    virtual void setLineVertLn(bool doubled, int16_t colour, double offset);
    virtual void getLineFrame(int32_t& doubled, int32_t& colour, double& offset) const;
    virtual void getLineHead(int32_t& doubled, int32_t& colour, double& offset) const;
    virtual void getLineSumRow(int32_t& doubled, int32_t& colour, double& offset) const;
    virtual void getLineHorzLn(int32_t& doubled, int32_t& colour, double& offset) const;
    virtual void getLineVertLn(int32_t& doubled, int32_t& colour, double& offset) const;
    // The sketch settings: the first sketch length, the sketch row height, the first sketch text height,
    // the sketch line and first sketch text colours, the first sketch text width factor, the second
    // sketch text height, colour and width factor, the auxiliary sketch line colour, the two sketch text
    // styles and the auxiliary line type, then the thirteen line weights and the alignment mode. The
    // first sketch text's width factor and style are the table text's.
    virtual void setSchemeParams(double firstLength, double rowHeight, double text1Height, uint16_t lineColour,
                                 uint16_t text1Colour, double text1WidthFactor, double text2Height,
                                 uint16_t text2Colour, double text2WidthFactor, uint16_t auxLineColour,
                                 const OdDbObjectId& text1Style, const OdDbObjectId& text2Style,
                                 const OdDbObjectId& auxLineType, const LineWeights& lineWeights,
                                 Mobrel::TableAlignMode alignMode);
    virtual void getSchemeParams(double& firstLength, double& rowHeight, double& text1Height, uint16_t& lineColour,
                                 uint16_t& text1Colour, double& text1WidthFactor, double& text2Height,
                                 uint16_t& text2Colour, double& text2WidthFactor, uint16_t& auxLineColour,
                                 OdDbObjectId& text1Style, OdDbObjectId& text2Style, OdDbObjectId& auxLineType,
                                 LineWeights& lineWeights, Mobrel::TableAlignMode& alignMode) const;
    virtual void setColumnOrder(const OdArray<int32_t>& order);
    virtual void getColumnOrder(OdArray<int32_t>& order) const;

    // ---- layout
    // Column widths from the cells, then makeTexts.
    virtual void calculate();
    virtual void calculateChange();
    virtual const TableRowArray& getTable() const;
    // The writable forms open the entity for write.
    virtual TableRowArray& getTable();
    virtual const TableRow* getHeadRow(int32_t index) const;
    virtual TableRow* getHeadRow(int32_t index);
    virtual const TableRowArray& getHead() const;
    virtual TableRowArray& getHead();
    virtual const TableRowArray& getFoot() const;
    virtual TableRowArray& getFoot();
    // Width problems of the table and of its columns, through the reporter.
    virtual void getErrorTexts(WidthReporter reporter) const;

    virtual void setLogoHeight(double height);
    virtual double logoHeight() const;
    virtual void setDocumenationTxtParams(double height, double widthFactor, const OdDbObjectId& style,
                                          uint16_t colour);
    // A code of 50 or less is kept as a code; a text is copied.
    virtual void appendDocumentationTxt(const char16_t* text);
    virtual void appendDocumentationTxt(int32_t code);
    // False for an index outside the entries.
    virtual bool setDocumentationTxt(const char16_t* text, int32_t index);
    virtual bool setDocumentationTxt(int32_t code, int32_t index);
    virtual void deleteDocumentationTxt();
    virtual DocumentationItem documentationTxt(int32_t index) const;
    virtual int32_t documentationTxt() const;
    virtual void getDocumenationTxtParams(double& height, double& widthFactor, OdDbObjectId& style,
                                          int32_t& colour) const;
    virtual void setFreeSegStyle(int32_t style);

    // ---- plain accessors
    TableCell* GetHeadCell(int32_t columnId) const;
    OdGePoint3d insPoint() const { return m_insPoint; }
    OdGeVector3d direction() const { return m_direction; }
    void setDirection(const OdGeVector3d& direction) { m_direction = direction; }
    OdDbObjectId getTableBody() const { return m_tableBodyId; }
    void setTableBody(const OdDbObjectId& id) { m_tableBodyId = id; }
    // The body object before it has an id; not owned.
    void setTableBody(YlTzObject* body) { m_tableBodyObject = body; }
    YlTzObject* tableBodyObject() const { return m_tableBodyObject; }
    void setLogoId(const OdDbObjectId& id) { m_logoId = id; }
    OdDbObjectId logoId() const { return m_logoId; }
    void setDrawLogo(bool draw) { m_drawLogo = draw; }
    bool drawLogo() const { return m_drawLogo; }
    void setDrawDocumentation(bool draw) { m_drawDocumentation = draw; }
    bool getDrawDocumentation() const { return m_drawDocumentation; }
    void setDocumentationOnAllPages(bool all) { m_documentationOnAllPages = all; }
    bool getDocumentationOnAllPages() const { return m_documentationOnAllPages; }
    void setDrawPageCount(bool draw) { m_drawPageCount = draw; }
    bool getDrawPageCount() const { return m_drawPageCount; }
    int32_t freeSegStyle() const { return m_freeSegStyle; }
    const LineWeights& lineWeights() const { return m_lineWeights; }
    Mobrel::TableAlignMode alignMode() const { return m_alignMode; }
    const OdArray<double>& rowHeights() const { return m_rowHeights; }
    const OdArray<int32_t>& gripCounts() const { return m_gripCounts; }
    int32_t version() const { return m_version; }
    const YlTzTextStyle& textStyle(StyleIndex index) const { return m_styles[index]; }
    const OdGePoint3dArray& cornerPoints() const { return m_cornerPoints; }
    const OdGePoint3dArray& midPoints() const { return m_midPoints; }
    const char16_t* pageLabel() const { return m_pageLabel.get(); }
    // Frees the inscription and the documentation entries and forgets the body object.
    void DestroyTexts();

    // ---- layout results
    void makeTxtStyles() const;
    // The body's cells of a layout pass, each with the style it was measured in for both width and text.
    struct BodyLayout;
    void makeTexts(BodyLayout& body);
    double GetWidthTable() const;
    double GetWantWidthTable() const;
    double GetHeightTable() const;
    // Body rows per page.
    OdArray<int32_t> GetCountRows() const;
    double alignTableHeight(const OdArray<int32_t>& pages) const;
    void alignTopLeftPage(OdArray<int32_t>& pages, OdGePoint3d& topLeft, OdGeVector3d& x, OdGeVector3d& y) const;
    void GetInsertPoint(OdGePoint3d& point, OdGeVector3d& x, OdGeVector3d& y) const;
    double pageWidth() const;
    double pageHeight() const;
    double GetWidthPageAll() const;
    double GetHeightPageAll() const;
    double getInscrAndDocHeight(int32_t page) const;
    double getDocHeight(int32_t page) const;
    // The left and right texts of the documentation rows (a missing side as none).
    void GetDocRows(std::vector<CellText>& left, std::vector<CellText>& right) const;
    CellText GetDocRow(int32_t item) const;
    uint32_t ColumnInTable(int32_t columnId) const;
    std::u16string GetString(double length) const;

    // ---- grips
    void getColumnGrip(const OdGePoint3d& corner, const OdGeVector3d& x, const OdGeVector3d& y,
                       OdGePoint3dArray& points) const;
    void moveColumnGrip(int32_t position, const OdGeVector3d& offset);

    // ---- export
    // The table page by page into the spreadsheet that the functions of SetExportFun make; false without
    // them, when no spreadsheet could be made, or when its workbook could not be saved. The head, the foot
    // labels and the body columns of the ids in textColumns go in as the table shows them; the other
    // body and foot cells as typed, so that their numbers are numbers.
    bool MakeExcelTable(const OdArray<int32_t>& textColumns = OdArray<int32_t>()) const;
    void drawHeader(int32_t& row, Excel* xl, int32_t& leafColumns) const;
    void drawTable(int32_t first, int32_t end, int32_t& row, Excel* xl, const OdArray<int32_t>& textColumns) const;
    void drawFoot(int32_t first, Excel* xl) const;
    // The spreadsheet colour of a table colour (0 the entity's): its RGB value, and the automatic index
    // for colour 7, else none (the RGB value counts).
    void GetColorOrIndex(int32_t& index, int32_t& colour, int32_t tableColour) const;
    // The text list: the heading, the body rows and rules, the columns of the excluded ids left out.
    bool MakeTXTTable(std::ostream& out, const OdArray<int32_t>& excluded) const;
    // A summary by the values of column a summed from column b (a >= 0), or by the group column's
    // headers from the foot (a -1 by diameter, -2 by grade).
    bool MakeTXTSummary(std::ostream& out, int32_t a, int32_t b, const char16_t* title, const char16_t* left,
                        const char16_t* right, const char16_t* total) const;
    bool TXTSummary1(std::ostream& out, int32_t group, int32_t value, const char16_t* title, const char16_t* left,
                     const char16_t* right, const char16_t* total) const;
    bool TXTSummary2(std::ostream& out, int32_t level, const char16_t* title, const char16_t* left,
                     const char16_t* right, const char16_t* total) const;
    bool withOut(int32_t position, const OdArray<int32_t>& excluded) const;
    static int32_t maxStrlen(const char16_t* text);

    // The extended data of tables older than the line weights in the stream: line weights, alignment
    // and text margins taken from "YLSHTABLE_OTHERDATA". Only a table read from such a stream changes.
    void applyXDataOnGlobs();

protected:
    // The drawing routines, in the order a page is drawn.
    void worldDrawDoc(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                      double pageWidth, double contentWidth, int32_t page, int32_t pageCount) const;
    void worldDrawHeader(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                         double& contentWidth) const;
    void worldDrawHeadCell(OdGiWorldDraw* wd, TableCell* cell, const OdGePoint3d& topLeft, const OdGeVector3d& x,
                           const OdGeVector3d& y, double rowHeight, uint32_t units, uint32_t bandUnits) const;
    void worldDrawTable(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                        int32_t firstRow, int32_t endRow) const;
    void worldDrawFoot(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y) const;
    void worldDrawFrame(OdGiWorldDraw* wd, const OdGeVector3d& x, const OdGeVector3d& y, const OdGePoint3d& contentTop,
                        double contentWidth, double contentHeight, const OdGePoint3d& pageTop, double pageWidth,
                        double pageHeight) const;
    double drawTextLines(OdGiWorldDraw* wd, const OdGiTextStyle& style, const char16_t* text, double offset,
                         OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y) const;
    void drawCellText(OdGiWorldDraw* wd, const OdGiTextStyle& style, int32_t alignment, const char16_t* text,
                      double width, double height, double contentWidth, const OdGePoint3d& topLeft,
                      const OdGeVector3d& x, const OdGeVector3d& y) const;
    void drawHorizontalLine(OdGiWorldDraw* wd, uint16_t colour, int32_t lineWeight, double length, bool doubled,
                            double distance, const OdGePoint3d& start, const OdGeVector3d& x, const OdGeVector3d& y,
                            OdGePoint3dArray* corners, OdGePoint3dArray* mids) const;
    void drawVerticalLine(OdGiWorldDraw* wd, uint16_t colour, int32_t lineWeight, double length, bool doubled,
                          double distance, const OdGePoint3d& start, const OdGeVector3d& x, const OdGeVector3d& y,
                          OdGePoint3dArray* corners, OdGePoint3dArray* mids) const;
    OdGeMatrix3d fitLogoTransform(const OdDbBlockTableRecord* logo, double pageWidth, double logoHeight,
                                  const OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y) const;

private:
    // The stream's fields, read whole before the table takes them.
    struct Stream;
    template <class Io>
    static void fileFields(Io& io, Stream& s, int32_t version);
    void toStream(Stream& s) const;
    void fromStream(Stream&& s, int32_t version);
    OdResult readDwg(OdDbDwgFiler* filer);
    void writeDwg(OdDbDwgFiler* filer) const;

    uint16_t shownColour(int32_t stored) const;
    double rowHeight(int32_t index) const;
    double headHeight() const;
    double footHeight() const;
    bool rowHeightsMatchRows() const;
    // The number of the conditions the body cells are measured under in this layout (the last one's
    // while they hold), 0 when no cell may be taken as measured.
    uint64_t bodyConditions();
    // The sketch cells that offer grips: the first of each head row above the column heading row, or
    // when there is none the body's cells at the column ids.
    std::vector<TableCellScheme*> gripSketchCells() const;
    // Draws the table unseen when a bar sketch of the grips has no place yet.
    void placeSketchCells() const;
    // Every bar sketch of the head, the body and the foot.
    std::vector<TableCellSchemeByBar*> barSketchCells() const;
    void drawSketch(OdGiWorldDraw* wd, TableCell* cell, const OdGePoint3d& corner, const OdGeVector3d& x,
                    const OdGeVector3d& y, double width, double height) const;
    void setText(TextBlock& block, double height, double widthFactor, const OdDbObjectId& style, uint16_t colour);
    static void getText(const TextBlock& block, double& height, double& widthFactor, OdDbObjectId& style,
                        int32_t& colour);
    bool setDocumentationEntry(int32_t index, int32_t code, const char16_t* text);

    OdGePoint3d m_insPoint;
    OdGeVector3d m_width;
    OdGeVector3d m_height;
    OdGeVector3d m_leftBorder;
    OdGeVector3d m_rightBorder;
    OdGeVector3d m_topBorder;
    OdGeVector3d m_bottomBorder;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
    OdGeVector3d m_logoHeight;
    uint8_t m_sizeMode = 0;
    TableRowArray m_head;
    TableRowArray m_foot;
    TableRowArray m_table;
    OdArray<int32_t> m_columnOrder;
    TextBlock m_inscrText, m_headText, m_footText, m_columnText, m_tableText;
    double m_text2WidthFactor = 1.0;
    OdDbObjectId m_text2Style;
    OdDbObjectId m_auxLineType;
    OdArray<double> m_rowHeights;
    LineBlock m_frameLine{false, 256, 0.33};
    LineBlock m_headLine, m_sumRowLine, m_horzLine, m_vertLine;
    OdGeVector3d m_schemeLength;
    OdGeVector3d m_schemeRowHeight;
    OdGeVector3d m_schemeText1Height;
    OdGeVector3d m_schemeText2Height;
    uint16_t m_schemeLineColour = 0;
    uint16_t m_schemeText1Colour = 0;
    uint16_t m_schemeText2Colour = 0;
    uint16_t m_schemeAuxLineColour = 0;
    bool m_zigZagFrame = true;
    bool m_drawBorderSign = true;
    OdGeVector3d m_cornerSignSize;
    bool m_schemeRotate = false;
    OdDbObjectId m_tableBodyId;
    CellText m_inscription;
    bool m_drawInscription = false;
    mutable OdArray<int32_t> m_gripCounts;
    bool m_drawLogo = false;
    OdDbObjectId m_logoId;
    bool m_drawDocumentation = false;
    bool m_documentationOnAllPages = false;
    bool m_drawPageCount = false;
    TextBlock m_docText;
    struct DocEntry {
        int32_t code = 0;
        CellText text;
    };
    std::vector<DocEntry> m_docItems;
    int32_t m_freeSegStyle = 0;
    mutable YlTzTextStyle m_styles[kStyleCount];
    mutable UnitsAndInputs m_units;
    LineWeights m_lineWeights;
    Mobrel::TableAlignMode m_alignMode = Mobrel::kPageTopLeft;
    mutable bool m_saving = false;
    mutable OdGePoint3dArray m_cornerPoints;
    mutable OdGePoint3dArray m_midPoints;
    mutable std::unique_ptr<TZDataDocumentation> m_docSettings;
    CellText m_pageLabel;
    YlTzObject* m_tableBodyObject = nullptr;
    int32_t m_version = kVersion;
    // A table without extended data takes the font margins once.
    bool m_marginsMigrated = false;
    // What the body cells' measures of the last layout read (the styles, margins, columns and drawing),
    // and the number given to it: a cell noted with that number is not measured again while it holds.
    // In memory only.
    std::u16string m_layoutKey;
    uint64_t m_layoutConditions = 0;
};
typedef OdSmartPtr<YlShTable> YlShTablePtr;

// The spreadsheet back end's create and destroy functions, set for one export.
typedef int32_t (*ExcelCreateFunction)(Excel** sheet);
typedef void (*ExcelDestroyFunction)(Excel** sheet);
// Stores both (either may be null) and returns the destroy function.
extern "C" PVREOBARTABLE_API ExcelDestroyFunction SetExportFun(ExcelCreateFunction create,
                                                               ExcelDestroyFunction destroy);
