// The cells of a bar schedule: texts, numbers, integers, formulas, counted texts and bar sketches. A cell
// sorts, compares, formats, measures, exports and files itself; header cells form trees (a title over a
// sub-row of titles). The table's layout, drawing and export work only through these operations.
//
// Kind codes, stored before every cell of a row: 0 number, 1 integer, 2 text, 3 formula, 4 bar sketch,
// 5 block sketch, 6 counted text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"
#include "GiTextStyle.h"
#include "OdArray.h"
#include "OdResult.h"
#include "PvReoBarTableApi.h"

class Excel;
class OdDbDwgFiler;
class OdDbDxfFiler;
class TableRowArray;
class UnitsAndInputs;

namespace Cell {
// Unit argument of the value formatting: the drawing's unit factor for 0 and any code not listed.
enum CellDblUnits : int32_t {
    kUnitsDrawing = 0,
    kUnitsMetres = 1,
    kUnitsCentimetres = 2,
    kUnitsMillimetres = 3,
    kUnitsInches = 4,
    kUnitsNone = -1,
};
}  // namespace Cell

// An owned zero-terminated wide text on the C heap, or none.
class PVREOBARTABLE_API CellText {
public:
    CellText() = default;
    explicit CellText(const char16_t* text);
    CellText(const CellText& other);
    CellText(CellText&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    CellText& operator=(const CellText& other);
    CellText& operator=(CellText&& other) noexcept;
    ~CellText() { std::free(m_text); }

    const char16_t* get() const { return m_text; }
    bool empty() const { return !m_text; }
    // A copy of the text (none for null).
    void set(const char16_t* text);
    // Takes a text of the C heap.
    void adopt(char16_t* text);

private:
    char16_t* m_text = nullptr;
};

class PVREOBARTABLE_API TableCell {
public:
    enum Kind : int32_t { kDouble = 0, kInt = 1, kText = 2, kFormula = 3, kSchemeByBar = 4, kSchemeByBlock = 5,
                          kCount = 6 };
    // What the base plug-in's formatter writes at most, with its terminator.
    static constexpr int kNumberTextCapacity = 260;

    TableCell();
    TableCell& operator=(const TableCell&) = delete;

    virtual ~TableCell();
    // New cells, owned by the caller; the table itself only uses the in-place forms.
    virtual TableCell* plus(const TableCell& other) const = 0;
    virtual TableCell* minus(const TableCell& other) const = 0;
    virtual TableCell* times(const TableCell& other) const = 0;
    virtual TableCell* dividedBy(const TableCell& other) const = 0;
    virtual void assign(const TableCell& other) = 0;
    virtual bool greaterThan(const TableCell& other) const = 0;
    virtual bool lessThan(const TableCell& other) const = 0;
    virtual TableCell& addAssign(const TableCell& other) = 0;
    virtual TableCell& subtractAssign(const TableCell& other) = 0;
    virtual TableCell& multiplyAssign(const TableCell& other) = 0;
    virtual TableCell& divideAssign(const TableCell& other) = 0;
    virtual bool equalTo(const TableCell& other) const = 0;
    virtual bool notEqualTo(const TableCell& other) const = 0;
    virtual bool greaterOrEqual(const TableCell& other) const = 0;
    virtual bool lessOrEqual(const TableCell& other) const = 0;
    virtual double value() const = 0;
    virtual int32_t intValue() const = 0;
    virtual const char16_t* text() const = 0;
    virtual int32_t columnSpan() const;
    virtual int32_t ownLineCount() const;
    virtual bool isDouble() const;
    virtual bool isInt() const;
    virtual bool isText() const;
    virtual bool isFormula() const;
    virtual bool isPlainText() const;
    virtual bool isSketch() const;
    virtual double width() const;
    virtual double contentWidth() const;
    virtual int32_t kind() const = 0;
    // DXF carries nothing of a cell.
    virtual void dxfOut(OdDbDxfFiler* filer) const;
    virtual void dwgOut(OdDbDwgFiler* filer) const;
    virtual OdResult dxfIn(OdDbDxfFiler* filer);
    // The whole block is read before the cell changes: on a failure the cell keeps what it held. A damaged
    // block (a count beyond the data left, a tree nested too deep) answers eDwgObjectImproperlyRead; the
    // filer's own failures leave as the filer raises them.
    virtual OdResult dwgIn(OdDbDwgFiler* filer);
    virtual bool hasSubCells() const;
    virtual int32_t leafCount() const;
    virtual void collectLeaves(OdArray<TableCell*>& leaves);
    virtual double stretchWidth(double ratio);
    virtual void exportToSheet(Excel* sheet, int32_t row, int32_t column, bool continuation);
    virtual void formatText(std::u16string& out, UnitsAndInputs* units, const TableRowArray* rows, int32_t column,
                            int32_t row) = 0;
    virtual void measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units,
                         const TableRowArray* rows, int32_t column, int32_t row) = 0;
    // The two measures a layout pass takes of a body cell, for its width (as measure without a display
    // text) and then for its text (as measure with one), taken with one measurement by a cell whose
    // measure looks at neither its column nor its row: true then. False, having done nothing, for the
    // other cells, measured twice.
    virtual bool measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units);

    // A copy of the cell's class from its kind code; a plain text cell holding the source's text for a
    // code of no class.
    static TableCell* copyByKind(const TableCell& source);
    // An empty cell of the kind, or null for a code of no class.
    static TableCell* createByKind(int32_t kind);

    TableCell* next() const { return m_next; }
    void setFixedWidth(double w) { m_fixedWidth.set(w, 0.0, 0.0); }
    double fixedWidth() const { return m_fixedWidth.length(); }
    const OdGeVector3d& fixedWidthVector() const { return m_fixedWidth; }
    void setWidth(double w) {
        m_width = w;
        forgetMeasure();
    }
    void setContentWidth(double w) { m_contentWidth = w; }
    void setWantedWidth(double w) {
        m_wantedWidth = w;
        forgetMeasure();
    }
    double wantedWidth() const { return m_wantedWidth; }
    int32_t alignment() const { return m_alignment; }
    void setAlignment(int32_t alignment) { m_alignment = alignment; }
    Cell::CellDblUnits unitType() const { return m_unitType; }
    void setUnitType(Cell::CellDblUnits unitType) { m_unitType = unitType; }
    uint8_t changed() const { return m_changed; }
    void setChanged(uint8_t changed) { m_changed = changed; }
    uint8_t mergeWithNext() const { return m_mergeWithNext; }
    void setMergeWithNext(uint8_t merge) { m_mergeWithNext = merge; }
    OdDbObjectId sourceId() const { return m_sourceId; }
    void setSourceId(const OdDbObjectId& id) { m_sourceId = id; }
    const char16_t* displayText() const { return m_displayText.get(); }
    double displayTextHeight(const OdGiTextStyle& style) const;
    void transformBy(const OdGeMatrix3d& matrix);

    // The layout's note of the cell's last measure for width and text: the number the table gave that
    // pass's conditions, and the cell's column. In memory only, neither filed nor copied; whatever changes
    // what that measure read or wrote forgets it, so a noted cell holds what measuring it again would give.
    void noteMeasure(uint64_t conditions, int32_t column) {
        m_measuredUnder = conditions;
        m_measuredColumn = column;
    }
    bool measuredUnder(uint64_t conditions, int32_t column) const {
        return conditions != 0 && m_measuredUnder == conditions && m_measuredColumn == column;
    }
    void forgetMeasure() { m_measuredUnder = 0; }
    bool measureNoted() const { return m_measuredUnder != 0; }
    // The layout's results as a new cell has them (no fixed width, widths 0, no display text, changed).
    void clearLayout();
    // Set on a noted cell of a row a body kept for the next layout; a layout that does not measure it
    // there clears its results, so that it ends as a new cell would.
    void setAwaitingLayout(bool awaiting) { m_awaitingLayout = awaiting; }
    bool awaitingLayout() const { return m_awaitingLayout; }

    // Text margins shared by every table of the module, set by a table before it measures or draws.
    static void setColumnMarginFactor(double factor);
    static double columnMarginFactor();
    static void setRowMarginFactor(double factor);
    static double rowMarginFactor();
    static double horizontalTextMargin(const OdGiTextStyle& style);
    static double verticalTextMargin(const OdGiTextStyle& style);

    // Lines end at a line feed (10), a soft break (11) or the end.
    static int32_t countLines(const char16_t* text);
    static std::u16string getLine(int32_t index, const char16_t* text);
    static std::u16string softBreaksToLineFeeds(const char16_t* text);
    static double textBlockHeight(const char16_t* text, const OdGiTextStyle& style);
    // Wraps the text in place at blanks into the width, marking the breaks with soft breaks (earlier
    // soft breaks become blanks first); answers the widest line. A word wider than the width keeps a line
    // of its own.
    static double wrapText(std::u16string& text, double available, const OdGiTextStyle& style);
    // Width of a text in the style, blanks at either end counted.
    static double textWidth(const char16_t* text, const OdGiTextStyle& style, int32_t length = -1);

    // The fields of the base block, read whole before a cell takes them.
    struct BaseFields {
        OdGeVector3d fixedWidth;
        double width = 0, contentWidth = 0, wantedWidth = 0;
        int32_t alignment = 0;
        uint8_t changed = 0, mergeWithNext = 0;
        CellText displayText;
        OdDbObjectId sourceId;
        Cell::CellDblUnits unitType = Cell::kUnitsDrawing;
    };

protected:
    // Every base field, displayText and sourceId included, with changed set to 1; no next cell.
    TableCell(const TableCell& other);
    // The base part of assign: display text, widths, alignment, unit and merge, changed set, the source
    // when the other has one.
    void assignBase(const TableCell& other);
    void writeBase(OdDbDwgFiler* filer) const;
    static OdResult readBase(OdDbDwgFiler* filer, BaseFields& fields);
    void takeBase(BaseFields&& fields);
    void setDisplayText(const char16_t* text) {
        m_displayText.set(text);
        forgetMeasure();
    }

    double m_width = 0;
    double m_contentWidth = 0;

private:
    friend class TableRow;

    TableCell* m_next = nullptr;
    OdGeVector3d m_fixedWidth;
    double m_wantedWidth = 0;
    int32_t m_alignment = 0;
    uint8_t m_changed = 1;
    uint8_t m_mergeWithNext = 0;
    Cell::CellDblUnits m_unitType = Cell::kUnitsDrawing;
    CellText m_displayText;
    OdDbObjectId m_sourceId;
    uint64_t m_measuredUnder = 0;
    int32_t m_measuredColumn = -1;
    bool m_awaitingLayout = false;
};

// The cell kinds that answer every value operation in their own way declare them all alike.
#define ORVA_TABLE_CELL_VALUE_OVERRIDES                                           \
    TableCell* plus(const TableCell& other) const override;                     \
    TableCell* minus(const TableCell& other) const override;                    \
    TableCell* times(const TableCell& other) const override;                    \
    TableCell* dividedBy(const TableCell& other) const override;                \
    void assign(const TableCell& other) override;                               \
    bool greaterThan(const TableCell& other) const override;                    \
    bool lessThan(const TableCell& other) const override;                       \
    TableCell& addAssign(const TableCell& other) override;                      \
    TableCell& subtractAssign(const TableCell& other) override;                 \
    TableCell& multiplyAssign(const TableCell& other) override;                 \
    TableCell& divideAssign(const TableCell& other) override;                   \
    bool equalTo(const TableCell& other) const override;                        \
    bool notEqualTo(const TableCell& other) const override;                     \
    bool greaterOrEqual(const TableCell& other) const override;                 \
    bool lessOrEqual(const TableCell& other) const override;                    \
    double value() const override;                                              \
    int32_t intValue() const override;                                          \
    const char16_t* text() const override;

// The text of a cell as shown, and its measure.
#define ORVA_TABLE_CELL_TEXT_OVERRIDES                                                                     \
    void formatText(std::u16string& out, UnitsAndInputs* units, const TableRowArray* rows, int32_t column,  \
                    int32_t row) override;                                                                 \
    void measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units,                  \
                 const TableRowArray* rows, int32_t column, int32_t row) override;

// A text cell, also the header cell: its sub-row lies in subCells (the sub-row's first cell, whose
// nextCells hold the rest of it).
class PVREOBARTABLE_API TableCellStr : public TableCell {
public:
    TableCellStr();
    explicit TableCellStr(const char16_t* text);
    // Sub-cells and next cells copied deeply, each as a plain text cell.
    TableCellStr(const TableCellStr& other);
    ~TableCellStr() override;

    ORVA_TABLE_CELL_VALUE_OVERRIDES
    int32_t columnSpan() const override;
    int32_t ownLineCount() const override;
    bool isText() const override;
    bool isPlainText() const override;
    double width() const override;
    double contentWidth() const override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    bool hasSubCells() const override;
    int32_t leafCount() const override;
    void collectLeaves(OdArray<TableCell*>& leaves) override;
    double stretchWidth(double ratio) override;
    void exportToSheet(Excel* sheet, int32_t row, int32_t column, bool continuation) override;
    ORVA_TABLE_CELL_TEXT_OVERRIDES

    bool measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) override;
    virtual void setText(const char16_t* text);
    virtual void measureHeight(double& height, const OdGiTextStyle& style, UnitsAndInputs* units,
                               const TableRowArray* rows, int32_t column, int32_t row);
    virtual double layoutWidths(const OdGiTextStyle& style, UnitsAndInputs* units, const TableRowArray* rows,
                                int32_t column, int32_t row);
    virtual int32_t treeLineCount() const;
    virtual int32_t depth() const;
    virtual void clearSubCells();
    virtual void clearNextCells();

    void setWrap(bool wrap) {
        m_wrap = wrap;
        forgetMeasure();
    }
    bool wrap() const { return m_wrap; }
    void appendNextCell(TableCellStr* cell);
    void appendSubCell(TableCellStr* cell);
    int32_t nextCellCount() const { return static_cast<int32_t>(m_nextCells.size()); }
    TableCellStr* nextCell(int32_t index) const;
    int32_t subCellCount() const { return static_cast<int32_t>(m_subCells.size()); }
    TableCellStr* subCell(int32_t index) const;

    // Header trees read from a drawing nest no deeper than this.
    static constexpr int kMaxTreeDepth = 32;
    using CellList = std::vector<std::unique_ptr<TableCellStr>>;

    // What the order of text cells reads of a cell, worked out once: sorting many rows by a text cell
    // then reads no number again per comparison.
    class PVREOBARTABLE_API OrderKey {
    public:
        explicit OrderKey(const TableCell& cell);
        // As greaterThan of a text cell of this key against a cell of the other.
        bool greaterThan(const OrderKey& other) const;

    private:
        bool m_hasText = false;
        bool m_digitFirst = false;
        bool m_hasNumber = false;
        int32_t m_number = 0;
        bool m_hasLetters = false;
        std::u16string m_letters;
    };

    struct StrFields {
        BaseFields base;
        CellText text;
        CellList subCells, nextCells;
        bool wrap = true;
    };

protected:
    // The text the order, equality and assign rules take from any cell: its text, a number written with
    // "%f", anything else its integer value written with "%d".
    static std::u16string keyText(const TableCell& cell);
    void writeStr(OdDbDwgFiler* filer) const;
    static OdResult readStr(OdDbDwgFiler* filer, StrFields& fields, int depth);
    void takeStr(StrFields&& fields);
    // The own span: the sub-row's columns, 1 without one.
    int32_t ownSpan() const;
    // Lines of the display text, else of the text, else 1.
    int32_t textLines() const;

    CellText m_text;

private:
    // The text as shown (its breaks made) and its width with the margins; 0 and nothing without a text.
    double measureText(const OdGiTextStyle& style, std::u16string& shown) const;
    static OdResult readStrCell(OdDbDwgFiler* filer, std::unique_ptr<TableCellStr>& cell, int depth);
    static void copyList(const CellList& from, CellList& to);

    CellList m_nextCells;
    CellList m_subCells;
    bool m_wrap = true;
};

// A text cell with a count given at creation.
class PVREOBARTABLE_API TableCellCount : public TableCellStr {
public:
    explicit TableCellCount(int32_t count = 0);
    TableCellCount(const char16_t* text, int32_t count);
    TableCellCount(const TableCellCount& other);

    void assign(const TableCell& other) override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;

    int32_t count() const { return m_count; }
    void setCount(int32_t count) { m_count = count; }

private:
    int32_t m_count;
};

// A number computed from other cells by the formula in its text, shown between a prefix and a suffix.
class PVREOBARTABLE_API TableCellForm : public TableCellStr {
public:
    TableCellForm();
    explicit TableCellForm(const char16_t* formula);
    TableCellForm(const TableCellForm& other);
    ~TableCellForm() override;

    void assign(const TableCell& other) override;
    bool equalTo(const TableCell& other) const override;
    bool notEqualTo(const TableCell& other) const override;
    double value() const override;
    bool isText() const override;
    bool isFormula() const override;
    bool isPlainText() const override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    ORVA_TABLE_CELL_TEXT_OVERRIDES
    // The formula's value depends on its column and row.
    bool measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) override;

    int32_t precision() const { return m_precision; }
    void setPrecision(int32_t precision) { m_precision = precision; }
    const char16_t* prefix() const { return m_prefix.get(); }
    const char16_t* suffix() const { return m_suffix.get(); }
    void setPrefix(const char16_t* text) { m_prefix.set(text); }
    void setSuffix(const char16_t* text) { m_suffix.set(text); }
    void setValue(double value) { m_value = value; }

    // The value of a formula over the row list, at the given column and row.
    static double evaluateFormula(const char16_t* formula, const TableRowArray* rows, int32_t column, int32_t row);
    // Calls nested deeper than this give 0.
    static constexpr int kMaxCallDepth = 64;

private:
    // Evaluates and formats the value in place; answers the number text.
    std::u16string evaluate(UnitsAndInputs* units, const TableRowArray* rows, int32_t column, int32_t row);

    int32_t m_precision;
    double m_value;
    CellText m_prefix;
    CellText m_suffix;
};

// A number, formatted through the base plug-in with its precision and unit.
class PVREOBARTABLE_API TableCellDbl : public TableCell {
public:
    explicit TableCellDbl(double value = 0.0);
    TableCellDbl(const TableCellDbl& other);

    ORVA_TABLE_CELL_VALUE_OVERRIDES
    bool isDouble() const override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    ORVA_TABLE_CELL_TEXT_OVERRIDES
    bool measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) override;

    int32_t precision() const { return m_precision; }
    void setPrecision(int32_t precision) { m_precision = precision; }
    int32_t spare() const { return m_spare; }
    void setSpare(int32_t spare) { m_spare = spare; }
    void setValue(double value) { m_value = value; }

private:
    std::u16string formatted(UnitsAndInputs* units) const;

    int32_t m_precision;
    double m_value;
    int32_t m_spare;
};

// An integer, written in decimal.
class PVREOBARTABLE_API TableCellInt : public TableCell {
public:
    explicit TableCellInt(int32_t value = 0);
    TableCellInt(const TableCellInt& other);

    // divideAssign: a division by zero leaves the value as it was.
    ORVA_TABLE_CELL_VALUE_OVERRIDES
    bool isInt() const override;
    int32_t kind() const override;
    void dwgOut(OdDbDwgFiler* filer) const override;
    OdResult dwgIn(OdDbDwgFiler* filer) override;
    ORVA_TABLE_CELL_TEXT_OVERRIDES
    bool measureWidthAndText(const OdGiTextStyle& style, UnitsAndInputs* units) override;

    void setValue(int32_t value) { m_value = value; }

private:
    int32_t m_value;
};
