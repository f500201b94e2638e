// The spreadsheet program behind the Excel back end, as far as the back end drives it: a running
// application with its open workbooks, their worksheets, and the properties of a range that Excel97 reads
// and writes. Everything is kept in memory; a workbook is written as an .xlsx file (libxlsxwriter) when
// it is saved, or else when the last reference to it goes, into the folder it was opened for: what Excel
// would leave open for the user. The bridge program of the OpenOffice back end drives the same model.
//
// Rows and columns count from 1; a range is an Area of whole cells. A put answers false where the
// spreadsheet refuses the value (an automation call that fails); the range is then left as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Excel.h"

namespace Xl {

inline constexpr int32_t kMaxRow = 1048576;
inline constexpr int32_t kMaxColumn = 16384;
inline constexpr double kPointsPerMetre = 72.0 / 0.0254;
// A new sheet's column is 8.43 characters and 48 points wide; other widths scale alike.
inline constexpr double kDefaultColumnWidth = 8.43;
inline constexpr double kPointsPerCharacter = 48.0 / 8.43;
inline constexpr double kDefaultRowHeight = 15.0;  // points
inline constexpr double kMaxColumnWidth = 255.0;   // characters
inline constexpr double kMaxRowHeight = 409.0;     // points
inline constexpr size_t kMaxTextUnits = 32767;     // what one cell holds; a longer text is cut
inline constexpr size_t kMaxBreaks = 1023;         // manual page breaks of each direction
// One call touches at most this many cells, and a sheet holds at most kMaxCells: beyond, the call fails
// as one the spreadsheet cannot carry out, so that no selection can make a call take unbounded time.
inline constexpr uint64_t kMaxCellsPerCall = uint64_t(1) << 18;
inline constexpr size_t kMaxCells = size_t(1) << 22;

struct Area {
    int32_t col1 = 1, row1 = 1, col2 = 1, row2 = 1;

    uint64_t columns() const { return uint64_t(col2 - col1) + 1; }
    uint64_t rows() const { return uint64_t(row2 - row1) + 1; }
    uint64_t cells() const { return columns() * rows(); }
    bool contains(int32_t col, int32_t row) const { return col >= col1 && col <= col2 && row >= row1 && row <= row2; }
    bool operator==(const Area&) const = default;
};

// Column letters: A to Z, AA to ZZ, AAA and on (bijective base 26); empty for a column below 1.
std::u16string ColumnLetters(int32_t column);
// The (column, row) a cell name such as "B7" names on a sheet; none when it names no cell of a sheet.
std::optional<std::pair<int32_t, int32_t>> ParseCellName(std::u16string_view name);

enum Edge : uint8_t { EdgeLeft, EdgeTop, EdgeRight, EdgeBottom, EdgeDiagonalDown, EdgeDiagonalUp, kEdges };

// One border line of a cell, as Excel's Border object holds it.
struct Line {
    int32_t style = TZXL::xlLineStyleNone;
    int32_t weight = TZXL::xlThin;
    bool automatic = true;  // the automatic colour; else rgb
    uint32_t rgb = 0;       // 0xRRGGBB
    auto operator<=>(const Line&) const = default;
};

struct Style {
    Line lines[kEdges];
    int32_t horizontal = TZXL::xlGeneral;
    int32_t vertical = TZXL::xlBottom;
    bool wrap = false;
    // The digits after the point a number was typed with, kept as its number format ("0.000"); 0: General.
    uint8_t decimals = 0;
    auto operator<=>(const Style&) const = default;
};

struct Cell {
    enum class Kind : uint8_t { Empty, Text, Number };
    Kind kind = Kind::Empty;
    uint32_t style = 0;  // index into the sheet's styles; 0 is the default style
    double number = 0;
    std::string text;  // UTF-8
};

struct PageSetup {
    int32_t orientation = 1;  // 1 portrait, 2 landscape
    int32_t paperSize = 0;    // 0: the printer's own
    // Margins in points, a new sheet's to begin with.
    double left = 0.7 * 72, right = 0.7 * 72, top = 0.75 * 72, bottom = 0.75 * 72, header = 0.3 * 72,
           footer = 0.3 * 72;
};

enum class BorderProperty { LineStyle, Weight, Color, ColorIndex };
enum class Margin { Left, Right, Top, Bottom, Header, Footer };

class Worksheet {
public:
    explicit Worksheet(std::u16string name);
    const std::u16string& name() const { return m_name; }

    // Range(cell1, cell2): the area the two cells span, in either order; none when either names no cell.
    static std::optional<Area> range(std::u16string_view cell1, std::u16string_view cell2);

    // Merging keeps the value of the area's first cell only; an area that meets merged areas replaces
    // them. Unmerging splits every merged area the range meets.
    bool putMergeCells(const Area& area, bool merge);
    // Values go to every cell of the range but the covered cells of a merged area.
    bool putNumber(const Area& area, double value);
    // Typed input: a text that reads whole as a decimal number ('.' form, optional sign and exponent) is
    // a number; any other text is a string, also one that begins with "=", which the spreadsheet would
    // take for a formula. After a leading apostrophe the rest is a string as it stands ("'01" is "01").
    // An empty text clears the value; a line feed turns wrapping on. A number keeps the digits it was
    // typed with after the point as its number format, so "25.000" shows as typed.
    bool putText(const Area& area, std::u16string_view text);

    double width(const Area& area) const;                   // points
    double height(const Area& area) const;                  // points
    std::optional<double> columnWidth(const Area& area) const;  // characters; none when the columns differ
    std::optional<double> rowHeight(const Area& area) const;    // points; none when the rows differ
    bool putColumnWidth(const Area& area, double characters);
    bool putRowHeight(const Area& area, double points);

    // One property of border `index` (5 to 12, Excel's border indices) of the range: a line style or
    // weight in Excel's constants, a colour as 0x00BBGGRR, a colour index (automatic, or 1 to 56 of the
    // standard palette). Edges go to the cells along them, inside lines to the cells on both sides.
    bool putBorder(const Area& area, int32_t index, BorderProperty property, int32_t value);
    bool putHorizontalAlignment(const Area& area, int32_t alignment);
    bool putVerticalAlignment(const Area& area, int32_t alignment);

    // HPageBreaks.Add and VPageBreaks.Add with Before = the range: a break above its first row (never
    // above row 1), left of its first column.
    bool addRowBreak(const Area& before);
    bool addColumnBreak(const Area& before);

    bool putOrientation(int32_t orientation);
    bool putPaperSize(int32_t paper);
    bool putMargin(Margin margin, double points);

    // What the sheet holds.
    static uint64_t key(int32_t col, int32_t row) { return (uint64_t(uint32_t(row)) << 16) | uint32_t(col); }
    static int32_t rowOf(uint64_t key) { return int32_t(key >> 16); }
    static int32_t columnOf(uint64_t key) { return int32_t(key & 0xFFFF); }
    const std::map<uint64_t, Cell>& cells() const { return m_cells; }
    const Cell* cell(int32_t col, int32_t row) const;
    const Style& style(uint32_t index) const { return m_styles[index]; }
    // The style of a cell, the default one for a cell not kept.
    const Style& styleAt(int32_t col, int32_t row) const;
    std::vector<Area> merges() const;  // in the order they were made
    const std::map<int32_t, double>& columnWidths() const { return m_columnWidths; }
    const std::map<int32_t, double>& rowHeights() const { return m_rowHeights; }
    const std::set<int32_t>& rowBreaks() const { return m_rowBreaks; }
    const std::set<int32_t>& columnBreaks() const { return m_columnBreaks; }
    const PageSetup& pageSetup() const { return m_page; }

private:
    // Calls f(key, Cell&) for every cell of the area in row order, keeping the cells it creates; false,
    // and nothing done, when the area is beyond what one call may touch.
    template <class F>
    bool forEachCell(const Area& area, F&& f);
    template <class Mutate>
    bool restyle(const Area& area, Mutate&& mutate);
    bool putValue(const Area& area, const Cell& value, uint8_t decimals = 0);
    uint32_t intern(const Style& style);
    // Whether the cell lies in a merged area without being its first cell.
    bool coveredByMerge(uint64_t key) const;
    void removeMerge(uint32_t id);

    std::u16string m_name;
    std::map<uint64_t, Cell> m_cells;
    std::vector<Style> m_styles;
    std::map<Style, uint32_t> m_styleIndex;
    std::map<uint32_t, Area> m_merges;  // by id, which grows with each merge
    std::unordered_map<uint64_t, uint32_t> m_mergeAt;  // every cell of a merged area: its merge's id
    uint32_t m_nextMerge = 1;
    std::map<int32_t, double> m_columnWidths;  // characters, where not the default
    std::map<int32_t, double> m_rowHeights;    // points, where not the default
    std::set<int32_t> m_rowBreaks, m_columnBreaks;
    PageSetup m_page;
};

class Workbook {
public:
    // A workbook of one sheet, saved into `saveFolder` (a Linux folder) when it is let go; never saved
    // when the folder is empty.
    explicit Workbook(std::string saveFolder);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Closes the workbook without saving it.
    void discard() { m_saveFolder.clear(); }
    // Saves into the folder now (saveInFolder); saved or refused, it is not saved again when it goes.
    // True with nothing done when it is never to be saved; false with the reason when it cannot be.
    bool save(std::string& error);

    // Worksheets.Add: a new sheet before the active one, which it becomes.
    std::shared_ptr<Worksheet> addSheet();
    // Worksheets.Item, 1-based; null outside.
    std::shared_ptr<Worksheet> sheet(int32_t index) const;
    const std::vector<std::shared_ptr<Worksheet>>& sheets() const { return m_sheets; }

    // Writes the workbook as an .xlsx file; false with the reason when it cannot.
    bool write(const std::string& path, std::string& error) const;
    // Saves into the folder as Book<n>.xlsx, n the first from 1 not in use, through a temporary name and
    // a rename that never replaces a file; the path written, or empty with the reason.
    std::string saveInFolder(const std::string& folder, std::string& error) const;

private:
    std::string m_saveFolder;
    std::vector<std::shared_ptr<Worksheet>> m_sheets;
    size_t m_active = 0;
    int32_t m_sheetsMade = 0;
};

class Application {
public:
    // The application running in this module, started when there is none; it stays while any back end
    // holds it.
    static std::shared_ptr<Application> attachOrStart();

    // Workbooks.Add of a workbook of one worksheet, saved into the folder when let go.
    std::shared_ptr<Workbook> addWorkbook(const std::string& saveFolder);
    // Workbooks.Item, 1-based over the workbooks still open; null outside.
    std::shared_ptr<Workbook> workbook(int32_t index);

private:
    std::vector<std::weak_ptr<Workbook>> m_workbooks;
};

// The user's documents folder (CSIDL_PERSONAL) as a Linux path, when a file can be made in it.
std::optional<std::string> WritableDocumentsFolder();

}  // namespace Xl
