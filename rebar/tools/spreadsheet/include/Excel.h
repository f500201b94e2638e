// The one spreadsheet interface of the rebar application. The spreadsheet libraries implement it and
// hand it out through their create and delete exports; the bar tables drive it. Rows and columns count
// from 1, a cell is (column, row), lengths are metres. The operations keep their slot order; the
// OpenOffice library sends each one to its bridge program under its wire code (PipeProtocol.h).
#pragma once

#include <cstdint>
#include <string>

namespace TZXL {
enum XlColorIndex : int32_t { xlColorIndexAutomatic = -4105, xlColorIndexNone = -4142 };
enum XlLineStyle : int32_t {
    xlContinuous = 1,
    xlDashDot = 4,
    xlDashDotDot = 5,
    xlSlantDashDot = 13,
    xlDash = -4115,
    xlDot = -4118,
    xlDouble = -4119,
    xlLineStyleNone = -4142,
};
enum XlBorderWeight : int32_t { xlHairline = 1, xlThin = 2, xlThick = 4, xlMedium = -4138 };
enum XlBordersIndex : int32_t {
    xlDiagonalDown = 5,
    xlDiagonalUp = 6,
    xlEdgeLeft = 7,
    xlEdgeTop = 8,
    xlEdgeBottom = 9,
    xlEdgeRight = 10,
    xlInsideVertical = 11,
    xlInsideHorizontal = 12,
};
enum XlAlignment : int32_t {
    xlGeneral = 1,
    xlFill = 5,
    xlCenterAcrossSelection = 7,
    xlBottom = -4107,
    xlCenter = -4108,
    xlDistributed = -4117,
    xlJustify = -4130,
    xlLeft = -4131,
    xlRight = -4152,
    xlTop = -4160,
};
}  // namespace TZXL

class Excel {
public:
    virtual ~Excel() {}
    virtual bool NewWorkbook() = 0;                                                       // 1
    virtual bool NewSheet() = 0;                                                          // 2
    virtual bool SelectWorkbook(int32_t index) = 0;                                       // 3
    virtual bool SelectSheet(int32_t index) = 0;                                          // 4
    virtual void SelectRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2) = 0;  // 5
    virtual void SelectCell(int32_t col, int32_t row) = 0;                                // 6
    virtual void SetMerge(bool merge) = 0;                                                // 7
    virtual void SetNumber(double value) = 0;                                             // 8
    virtual void SetInteger(int32_t value) = 0;                                           // 9
    // Typed input: a text that reads as a number becomes one, unless it begins with an apostrophe,
    // which is dropped. A vertical tab (11) becomes a line break in the sheet.
    virtual void SetText(const char16_t* text) = 0;  // 10
    virtual double GetWidth() = 0;                   // 11
    virtual double GetHeight() = 0;                  // 12
    virtual void SetWidth(double metres) = 0;        // 13
    virtual void SetHeight(double metres) = 0;       // 14
    virtual void ApplyBorders(int32_t lineStyle, int32_t weight, int32_t colorIndex, int32_t color) = 0;  // 15
    virtual void SetBorder(int32_t index, bool on) = 0;  // 16
    virtual void SetOutline(bool on) = 0;                // 17
    virtual void SetInside(bool on) = 0;                 // 18
    virtual void SetAllBorders(bool on) = 0;             // 19
    virtual bool GetBorder(int32_t index) = 0;           // 20
    virtual void AddRowBreak(int32_t row) = 0;           // 21
    virtual void AddColumnBreak(int32_t column) = 0;     // 22
    virtual void SetPage(double width, double height, double top, double bottom, double left, double right,
                         double header, double footer) = 0;  // 23
    virtual void SetAlignment(int32_t horizontal, int32_t vertical) = 0;  // 24
    // Ends the export: the workbook is left where the user finds it and the sheet takes nothing more.
    // False when it could not be saved. The destroy function then saves nothing again; a sheet destroyed
    // without it is saved as before, with no answer.
    virtual bool Close() = 0;  // 25
};

// The text into the selected cells as it stands, also one that reads as a number ("01", "2E1"); a null
// text puts nothing.
inline void SetTextAsIs(Excel* sheet, const char16_t* text)
{
    if (text) sheet->SetText((u"'" + std::u16string(text)).c_str());
}

// The create and destroy exports of the spreadsheet libraries, found by name: NewExcel and DelExcel of
// PvReoToXl.dll, NewOpenOffice and DelOpenOffice of PvReoToOO.dll. The create function is given the
// address of a null pointer and fills it (nonzero result) or leaves it null when the back end cannot
// start; the destroy function deletes the object when there is one and nulls the pointer. The object
// lives in the back end's own module and is never deleted by the caller.
extern "C" {
using ExcelCreateFun = int32_t (*)(Excel** sheet);
using ExcelDeleteFun = void (*)(Excel** sheet);
}
