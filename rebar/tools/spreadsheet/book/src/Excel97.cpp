/*
 * Carries out the spreadsheet interface by driving the model in XlModel.h, turning the callers'
 * metres into the model's points. A start-up comes first: it attaches to the application, adds a
 * workbook and selects its first sheet. A selection then stores a range, and values, sizes,
 * merges, borders and alignment go to that range on the sheet it was taken from, while page breaks
 * and page setup go to the selected sheet. Without the range or sheet they need, these calls do
 * nothing, and the size queries answer zero.
 */
#include "Excel97.h"

#include <cmath>

#include "win/text.h"

namespace {

using Xl::kPointsPerMetre;

// A failing call of the spreadsheet ends the operation and is swallowed, as the back end reports nothing;
// an operation with a result then answers `failed`.
template <class F>
void guarded(F&& f) noexcept
{
    try {
        // What f changed before it threw stays changed; only the rest of the operation is dropped.
        f();
    } catch (...) {
    }
}

// R is taken from `failed`, and the result of f is converted to it.
template <class R, class F>
R answer(F&& f, R failed) noexcept
{
    try {
        return f();
    } catch (...) {
        return failed;
    }
}

}  // namespace

// A column below 1 has no letters, so column 0 and row 7 give just "7", which ParseCellName
// refuses.
std::u16string CellName(int32_t column, int32_t row)
{
    return win::format(u"%s%d", Xl::ColumnLetters(column).c_str(), row);
}

Excel97::~Excel97()
{
    // The workbook first: when this was its last holder it is saved now, with its sheets still alive.
    m_workbook.reset();
    m_worksheet.reset();
    m_range.reset();
    m_application.reset();
}

bool Excel97::StartUp()
{
    auto folder = answer([] { return Xl::WritableDocumentsFolder(); }, std::optional<std::string>());
    return folder && StartUpIn(*folder);
}

bool Excel97::StartUpIn(const std::string& saveFolder)
{
    return answer([&] {
        // NewWorkbook hands this folder to the workbook, so it has to be set before the chain
        // below runs.
        m_saveFolder = saveFolder;
        m_application = Xl::Application::attachOrStart();
        return m_application && NewWorkbook() && SelectSheet(1);
    }, false);
}

bool Excel97::NewWorkbook()
{
    return answer([&] {
        if (!m_application) return false;
        auto book = m_application->addWorkbook(m_saveFolder);
        if (!book) return false;
        // Only the workbook changes here: m_worksheet and m_range still refer to the earlier one
        // until SelectSheet and a new selection replace them.
        m_workbook = std::move(book);
        return true;
    }, false);
}

bool Excel97::NewSheet()
{
    return answer([&] {
        if (!m_workbook) return false;
        auto sheet = m_workbook->addSheet();
        if (!sheet) return false;
        // A range selected earlier keeps its own sheet, so values still go to the old sheet until
        // the next selection.
        m_worksheet = std::move(sheet);
        return true;
    }, false);
}

bool Excel97::SelectWorkbook(int32_t index)
{
    return answer([&] {
        if (!m_application) return false;
        // The index runs over the workbooks still open in the application, those of other back
        // ends included, so it shifts when one closes.
        auto book = m_application->workbook(index);
        if (!book) return false;
        m_workbook = std::move(book);
        return true;
    }, false);
}

bool Excel97::SelectSheet(int32_t index)
{
    return answer([&] {
        if (!m_workbook) return false;
        auto sheet = m_workbook->sheet(index);
        if (!sheet) return false;
        m_worksheet = std::move(sheet);
        return true;
    }, false);
}

void Excel97::select(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    guarded([&] {
        if (!m_worksheet) return;
        // The old range goes first; a Range call that fails leaves a range that holds nothing.
        m_range = std::make_unique<Range>();
        m_range->sheet = m_worksheet;
        // The corners may come in either order: (4, 2) and (2, 7) become "D2" and "B7", and the
        // area is B2 to D7. Row 0 gives a name such as "A0", which leaves the area empty.
        m_range->area = Xl::Worksheet::range(CellName(col1, row1), CellName(col2, row2));
    });
}

void Excel97::SelectRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2) { select(col1, row1, col2, row2); }

void Excel97::SelectCell(int32_t col, int32_t row) { select(col, row, col, row); }

std::optional<Xl::Area> Excel97::rangeArea() const
{
    if (const Range* r = target()) return r->area;
    return std::nullopt;
}

void Excel97::SetMerge(bool merge)
{
    guarded([&] {
        if (const Range* r = target()) r->sheet->putMergeCells(*r->area, merge);
    });
}

void Excel97::SetNumber(double value)
{
    guarded([&] {
        if (const Range* r = target()) r->sheet->putNumber(*r->area, value);
    });
}

void Excel97::SetInteger(int32_t value)
{
    guarded([&] {
        if (const Range* r = target()) r->sheet->putNumber(*r->area, double(value));
    });
}

void Excel97::SetText(const char16_t* text)
{
    guarded([&] {
        const Range* r = target();
        // A string cannot be built from a null pointer, so null leaves the cells alone; an empty
        // text goes on and clears them.
        if (!r || !text) return;
        std::u16string value(text);
        // A vertical tab becomes a line feed, which makes putText turn wrapping on.
        for (char16_t& c : value)
            if (c == u'\v') c = u'\n';
        r->sheet->putText(*r->area, value);
    });
}

double Excel97::GetWidth()
{
    return answer([&] {
        const Range* r = target();
        return r ? r->sheet->width(*r->area) / kPointsPerMetre : 0.0;
    }, 0.0);
}

double Excel97::GetHeight()
{
    return answer([&] {
        const Range* r = target();
        return r ? r->sheet->height(*r->area) / kPointsPerMetre : 0.0;
    }, 0.0);
}

void Excel97::SetWidth(double metres)
{
    guarded([&] {
        const Range* r = target();
        if (!r) return;
        // Columns are sized in characters: the range's points per character give the new width.
        const double w = r->sheet->width(*r->area);
        const double c = r->sheet->columnWidth(*r->area).value_or(1.0);
        // Two default columns give w = 96 and c = 8.43, about 11.39 points per character across
        // the range. For 0.0508 m, or 144 points, each column gets about 12.65 characters, which
        // is 72 points. The test avoids dividing by zero for columns of no width.
        if (w > 0 && c > 0) r->sheet->putColumnWidth(*r->area, metres * kPointsPerMetre / (w / c));
    });
}

void Excel97::SetHeight(double metres)
{
    guarded([&] {
        const Range* r = target();
        if (!r) return;
        const double h = r->sheet->height(*r->area);
        const double c = r->sheet->rowHeight(*r->area).value_or(1.0);
        // Three default rows give h / c = 45 / 15 = 3, so 0.0254 m, or 72 points, makes each row
        // 24 points high.
        if (h > 0 && c > 0) r->sheet->putRowHeight(*r->area, metres * kPointsPerMetre / (h / c));
    });
}

void Excel97::ApplyBorders(int32_t lineStyle, int32_t weight, int32_t colorIndex, int32_t color)
{
    m_lineStyle = lineStyle;
    m_weight = weight;
    m_colorIndex = colorIndex;
    m_color = color;
    guarded([&] {
        const Range* r = target();
        if (!r) return;
        using Xl::BorderProperty;
        // A refused value ends the whole call: borders already done keep their new lines and later
        // ones are not reached.
        for (int32_t index : BorderFlags::kOrder) {
            if (!m_borders.get(index)) continue;
            Xl::Worksheet& sheet = *r->sheet;
            const Xl::Area& area = *r->area;
            if (!sheet.putBorder(area, index, BorderProperty::LineStyle, lineStyle)) return;
            // A double line is only drawn thick.
            if (!sheet.putBorder(area, index, BorderProperty::Weight, lineStyle == TZXL::xlDouble ? int32_t(TZXL::xlThick) : weight))
                return;
            // xlColorIndexNone selects `color`; with another index `color` is ignored.
            const bool rgb = colorIndex == TZXL::xlColorIndexNone;
            if (!sheet.putBorder(area, index, rgb ? BorderProperty::Color : BorderProperty::ColorIndex, rgb ? color : colorIndex))
                return;
        }
    });
}

void Excel97::SetBorder(int32_t index, bool on) { m_borders.set(index, on); }

void Excel97::SetOutline(bool on) { m_borders.setOutline(on); }

void Excel97::SetInside(bool on) { m_borders.setInside(on); }

void Excel97::SetAllBorders(bool on) { m_borders.setAll(on); }

bool Excel97::GetBorder(int32_t index) { return m_borders.get(index); }

void Excel97::AddRowBreak(int32_t row)
{
    guarded([&] {
        if (!m_worksheet) return;
        const std::u16string name = CellName(1, row);
        // Row 10 becomes "A10", and the break falls between rows 9 and 10. The current range plays
        // no part.
        if (auto before = Xl::Worksheet::range(name, name)) m_worksheet->addRowBreak(*before);
    });
}

void Excel97::AddColumnBreak(int32_t column)
{
    guarded([&] {
        if (!m_worksheet) return;
        const std::u16string name = CellName(column, 1);
        if (auto before = Xl::Worksheet::range(name, name)) m_worksheet->addColumnBreak(*before);
    });
}

void Excel97::SetPage(double width, double height, double top, double bottom, double left, double right,
                      double header, double footer)
{
    guarded([&] {
        if (!m_worksheet) return;
        Xl::Worksheet& sheet = *m_worksheet;
        // The page may fit either way up: 0.297 by 0.21 passes as well as 0.21 by 0.297.
        const bool a4 = (width <= 0.21 && height <= 0.297) || (width <= 0.297 && height <= 0.21);
        using Xl::Margin;
        // Each put runs only if the one before was accepted, and those already made stay. A square
        // page counts as portrait.
        const bool done = sheet.putOrientation(width > height ? 2 : 1) && sheet.putPaperSize(a4 ? 9 : 8) &&
                          sheet.putMargin(Margin::Left, left * kPointsPerMetre) &&
                          sheet.putMargin(Margin::Right, right * kPointsPerMetre) &&
                          sheet.putMargin(Margin::Top, top * kPointsPerMetre) &&
                          sheet.putMargin(Margin::Bottom, bottom * kPointsPerMetre) &&
                          sheet.putMargin(Margin::Header, header * kPointsPerMetre) &&
                          sheet.putMargin(Margin::Footer, footer * kPointsPerMetre);
        (void)done;  // a refused value ends the page setup there
    });
}

void Excel97::SetAlignment(int32_t horizontal, int32_t vertical)
{
    guarded([&] {
        const Range* r = target();
        // The vertical alignment is put only when the horizontal one was accepted.
        if (r && r->sheet->putHorizontalAlignment(*r->area, horizontal))
            r->sheet->putVerticalAlignment(*r->area, vertical);
    });
}

bool Excel97::Close()
{
    return answer([&] {
        std::string error;
        // The application keeps only weak references, so a count above 1 means another owner still
        // holds the workbook. This has to be settled before the resets below, which give up the
        // reference.
        const bool saved = !m_workbook || m_workbook.use_count() > 1 || m_workbook->save(error);
        m_workbook.reset();
        m_worksheet.reset();
        m_range.reset();
        m_application.reset();
        return saved;
    }, false);
}
