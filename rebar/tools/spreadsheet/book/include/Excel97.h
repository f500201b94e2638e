// The Excel back end: the spreadsheet interface over the running spreadsheet application (XlModel.h).
// It attaches to the application or starts it, opens a new workbook and writes into its first worksheet;
// the workbook is saved in the user's documents folder as Book<n>.xlsx when it is closed, or else when the
// object goes, as Excel would leave it open there. PvReoToXl.dll hands it out; the bridge program of the
// OpenOffice back end drives one too.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "BorderFlags.h"
#include "Excel.h"
#include "XlModel.h"

// The name of cell (column, row): column letters and the row number, "%s%d".
std::u16string CellName(int32_t column, int32_t row);

class Excel97 : public Excel {
public:
    Excel97() = default;
    ~Excel97() override;
    Excel97(const Excel97&) = delete;
    Excel97& operator=(const Excel97&) = delete;

    // The start-up of the create export: the documents folder must take a file; then the running
    // application (started when there is none), a new workbook and its first worksheet.
    bool StartUp();
    // The same with the folder the workbook is saved in (a Linux path; empty: never saved).
    bool StartUpIn(const std::string& saveFolder);

    bool NewWorkbook() override;
    bool NewSheet() override;
    bool SelectWorkbook(int32_t index) override;
    bool SelectSheet(int32_t index) override;
    void SelectRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    void SelectCell(int32_t col, int32_t row) override;
    void SetMerge(bool merge) override;
    void SetNumber(double value) override;
    void SetInteger(int32_t value) override;
    void SetText(const char16_t* text) override;
    double GetWidth() override;
    double GetHeight() override;
    void SetWidth(double metres) override;
    void SetHeight(double metres) override;
    void ApplyBorders(int32_t lineStyle, int32_t weight, int32_t colorIndex, int32_t color) override;
    void SetBorder(int32_t index, bool on) override;
    void SetOutline(bool on) override;
    void SetInside(bool on) override;
    void SetAllBorders(bool on) override;
    bool GetBorder(int32_t index) override;
    void AddRowBreak(int32_t row) override;
    void AddColumnBreak(int32_t column) override;
    void SetPage(double width, double height, double top, double bottom, double left, double right, double header,
                 double footer) override;
    void SetAlignment(int32_t horizontal, int32_t vertical) override;
    // Saves the workbook now unless another back end still holds it (that one saves it as it lets go).
    bool Close() override;

    // What the back end is connected to.
    Xl::Workbook* workbook() const { return m_workbook.get(); }
    Xl::Worksheet* worksheet() const { return m_worksheet.get(); }
    // The current range's area; none without a range or after a selection that failed.
    std::optional<Xl::Area> rangeArea() const;

private:
    // The current range: the sheet it was taken from and its area, which a failed Range call leaves empty.
    struct Range {
        std::shared_ptr<Xl::Worksheet> sheet;
        std::optional<Xl::Area> area;
    };
    void select(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    // The current range when it holds one.
    const Range* target() const { return m_range && m_range->area ? m_range.get() : nullptr; }

    std::shared_ptr<Xl::Application> m_application;
    std::shared_ptr<Xl::Workbook> m_workbook;
    std::shared_ptr<Xl::Worksheet> m_worksheet;
    std::unique_ptr<Range> m_range;
    std::string m_saveFolder;
    BorderFlags m_borders;
    int32_t m_weight = 0;
    int32_t m_colorIndex = 0;
    int32_t m_color = 0;
    int32_t m_lineStyle = 0;
};
