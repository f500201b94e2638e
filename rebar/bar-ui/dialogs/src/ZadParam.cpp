/*
 * Shows the variants of one shape type as a grid, a radio button per row and a cell per point,
 * cover or dimension, and returns the picked variant. OnInitDialog measures the template controls,
 * then runs buildControls, layoutGrid and label in that order; onToggleGroup repeats the three for
 * the other group of variants. Rows count from 0 within the shown group, while the picture and the
 * shape record use an index across both groups, which absoluteIndex works out.
 */
#include "ZadParam.h"

#include <algorithm>
#include <new>
#include <string>

#include "BarApp.h"
#include "ContextHelp.h"
#include "DialogTexts.h"
#include "TtData.h"

namespace {

constexpr int kPicture = 1000, kHeading = 1036, kToggle = 1105;

std::u16string numbered(const char16_t* prefix, int n)
{
    std::u16string s = prefix;
    for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
    return s;
}

}  // namespace

CZadParam::CZadParam(CWnd* parent) : CDialog(IDD, parent) {}

CZadParam::~CZadParam() { destroyControls(); }

void CZadParam::setInput(int32_t group, int32_t shapeType, int32_t row)
{
    m_group = group;
    m_shapeType = shapeType;
    m_row = row;
}

// With five variants in the first group, row 2 is index 2 while that group is shown and index 7
// while the second is. The result depends on m_firstGroupSize, which buildControls sets.
int32_t CZadParam::absoluteIndex(int32_t row) const { return m_secondGroupShown ? row + m_firstGroupSize : row; }

int32_t CZadParam::getVariant() const { return m_record ? absoluteIndex(m_row) : 0; }

// Returns null outside the range, as cell and heading do, because buildControls may stop early and
// leave fewer controls than the counts promise.
CTtRadio* CZadParam::radio(int row) const
{
    return row >= 0 && row < static_cast<int>(m_radios.size()) ? m_radios[row].get() : nullptr;
}

CButton* CZadParam::cell(int row, int column) const
{
    // The column needs its own upper check: with four columns, row 0 column 4 would otherwise land
    // on row 1 column 0.
    if (row < 0 || column < 0 || column >= m_columns) return nullptr;
    // Cells lie row by row, so with four columns row 2 column 1 is entry 9.
    const size_t i = static_cast<size_t>(row) * m_columns + column;
    return i < m_cells.size() ? m_cells[i].get() : nullptr;
}

// Column 0 has no entry here because the template's own kHeading control serves it; column 1 is
// entry 0.
CStatic* CZadParam::heading(int column) const
{
    return column >= 1 && column - 1 < static_cast<int>(m_headings.size()) ? m_headings[column - 1].get() : nullptr;
}

BEGIN_MESSAGE_MAP(CZadParam, CDialog)
    ON_BN_CLICKED(kToggle, onToggleGroup)
    ON_BN_CLICKED(1003, onHelp)
END_MESSAGE_MAP()

void CZadParam::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPicture, picture);
}

BOOL CZadParam::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    // Gives a control's rectangle in the dialog's client coordinates, which the later window
    // placement needs.
    auto clientRect = [this](int id) {
        CRect r;
        if (CWnd* c = GetDlgItem(id)) {
            c->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    };
    const CRect pictureRect = clientRect(kPicture);
    m_headingRect = clientRect(kHeading);
    m_left = pictureRect.left;
    m_top = m_headingRect.bottom;
    m_headingTop = m_headingRect.top;
    // The width of the template heading sets the side of each grid square, so resizing that
    // control rescales the whole grid.
    m_cellSize = m_headingRect.Width();
    picture.setShapeGroup(m_group);
    picture.setShapeType(m_shapeType);
    picture.setActiveDimension(m_row);
    buildControls(m_shapeType);
    layoutGrid();
    label();
    return TRUE;
}

void CZadParam::destroyControls()
{
    auto destroy = [](auto& controls) {
        // The handle check skips controls that never got a window, for example when Create failed.
        for (auto& c : controls)
            if (c && c->GetSafeHwnd()) c->DestroyWindow();
        controls.clear();
    };
    destroy(m_radios);
    destroy(m_cells);
    destroy(m_headings);
}

// Creates the control objects without windows; layoutGrid gives them windows afterwards. An
// unknown shape type leaves an empty grid and a null m_record, and getVariant then returns 0.
void CZadParam::buildControls(int32_t shapeType)
{
    destroyControls();
    m_record = BarApp().findShapeType(shapeType);
    if (!m_record) {
        m_rows = m_columns = m_pointCount = m_coverCount = m_dimensionCount = 0;
        m_row = 0;
        return;
    }
    CTtData& record = *m_record;
    // A negative stored variant counts as the first one.
    const int32_t selected = std::max(record.variant, 0);
    // After a toggle the shown group is the user's choice and starts at row 0. Before that, the
    // stored variant decides: with five in the first group, variant 6 opens the second group at
    // row 1.
    if (m_groupToggled) {
        m_row = 0;
        record.variant = 0;
    } else if (selected < record.firstGroupCount) {
        m_secondGroupShown = false;
        m_row = selected;
    } else {
        m_secondGroupShown = true;
        m_row = selected - record.firstGroupCount;
    }
    m_firstGroupSize = record.firstGroupCount;
    // The grid holds no more rows than the entry has variants and no more columns than a mask has bits,
    // whatever the counts say.
    const int32_t variants = record.getCount();
    const int32_t first = std::clamp(record.firstGroupCount, 0, variants);
    // With 7 variants, 5 in the first group and a stated 4 in the second, the second group gets 2
    // rows, so absoluteIndex stays below the variant count.
    m_rows = m_secondGroupShown ? std::clamp(record.secondGroupCount, 0, variants - first) : first;
    m_columns = std::clamp(record.columnCount, 0, kMaxShapeColumns);

    if (CWnd* toggle = GetDlgItem(kToggle)) {
        toggle->SetWindowText(DbTextIn(m_secondGroupShown ? 5139 : 5140, 101).c_str());
        toggle->EnableWindow(record.secondGroupCount != 0);
    }
    m_pointCount = record.pointCount;
    m_coverCount = record.coverCount;
    m_dimensionCount = record.dimensionCount;

    for (int r = 0; r < m_rows; ++r) {
        auto* radio = new (std::nothrow) CTtRadio;
        // When memory runs out the grid stays partly built; the code that uses it checks the list
        // sizes or tests for null.
        if (!radio) return;
        m_radios.emplace_back(radio);
    }
    for (int i = 0; i < m_rows * m_columns; ++i) {
        auto* button = new (std::nothrow) CButton;
        if (!button) return;
        m_cells.emplace_back(button);
    }
    // Starts at 1 because the first column already has its heading in the template.
    for (int c = 1; c < m_columns; ++c) {
        auto* text = new (std::nothrow) CStatic;
        if (!text) return;
        m_headings.emplace_back(text);
    }
}

void CZadParam::layoutGrid()
{
    // Windows are created at this square and then only moved, as place keeps the size.
    const CRect origin(m_left, m_top, m_left + m_cellSize, m_top + m_cellSize);
    // Each window goes in the window order right after the one placed before it.
    auto place = [](CWnd& w, const CWnd* after, int x, int y) {
        w.SetWindowPos(after, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    };
    // The window order is also the tab order, so the radios follow the heading control and the
    // cells follow the radios.
    const CWnd* previous = GetDlgItem(kHeading);
    int nextId = kFirstRadioId;
    for (int r = 0; r < static_cast<int>(m_radios.size()); ++r) {
        CTtRadio& radio = *m_radios[r];
        // WS_GROUP on the first radio alone makes the rows one group, in which checking one clears
        // the others. The cells carry WS_GROUP themselves, so the group ends at the first cell.
        const DWORD style = WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON | (r == 0 ? WS_GROUP : 0);
        if (!radio.Create(u"", style, origin, this, kFirstRadioId + r)) break;
        place(radio, previous, m_left, m_top + r * m_cellSize);
        previous = &radio;
        radio.setIndex(r);
        radio.SetCheck(r == m_row ? BST_CHECKED : BST_UNCHECKED);
    }
    // Ids run in blocks: with three rows, the radios take offsets 0 to 2, the cells 3 to 5 with
    // one id per row, and the headings start at 6.
    nextId += m_rows;
    CWnd* headingControl = GetDlgItem(kHeading);
    CFont* font = headingControl ? headingControl->GetFont() : nullptr;
    if (!font || !m_record) return;

    for (int r = 0; r < m_rows; ++r) {
        const uint32_t mask = m_record->variantMask(absoluteIndex(r));
        for (int c = 0; c < m_columns; ++c) {
            CButton* button = cell(r, c);
            if (!button) return;
            // Column 0 is the highest used bit. With four columns, mask 0100 in binary disables
            // column 1 only.
            const bool hidden = (mask >> (m_columns - 1 - c)) & 1u;
            const DWORD style = WS_CHILD | WS_GROUP | BS_PUSHBUTTON | (hidden ? WS_DISABLED : 0);
            if (!button->Create(u"", style, origin, this, nextId + r)) continue;
            button->SetFont(font);
            place(*button, previous, m_left + (c + 1) * m_cellSize, m_top + r * m_cellSize);
            previous = button;
        }
    }
    nextId += m_rows;
    // The headings form their own chain behind the template heading, which puts them ahead of the
    // radios in the window order.
    previous = headingControl;
    for (int c = 1; c < m_columns; ++c) {
        CStatic* text = heading(c);
        if (!text) return;
        if (!text->Create(u"", WS_CHILD | WS_VISIBLE | WS_GROUP, origin, this, nextId + c - 1)) continue;
        text->SetFont(font);
        place(*text, previous, m_headingRect.left + c * m_cellSize, m_headingTop);
        previous = text;
    }
}

void CZadParam::label()
{
    if (m_shapeType == 103 || m_shapeType == 104)
        labelGridSpecial();
    else
        labelGrid();
}

namespace {

// The column labels of a row in column order.
std::vector<std::u16string> columnLabels(int32_t type, int32_t points, int32_t covers, int32_t dimensions,
                                         bool special)
{
    std::vector<std::u16string> labels;
    // p is the printed number and n counts the labels made, so a skipped number does not cost a
    // label. Type 103 with four points gives P1, P2, P3, P5, and type 104 gives P1, P2, P4, P5.
    for (int p = 1, n = 0; n < points; ++p) {
        if (special && ((type == 103 && p == 4) || (type == 104 && p == 3))) continue;
        labels.push_back(!special && type == 100 ? std::u16string(u"P") : numbered(u"P", p));
        ++n;
    }
    for (int k = 1; k <= covers; ++k) labels.push_back(numbered(u"K", k));
    for (int d = 0; d < dimensions; ++d) labels.push_back(CTtData::dimensionLabel(type, d));
    return labels;
}

}  // namespace

void CZadParam::labelGrid()
{
    if (m_cells.empty()) return;
    CWnd* first = GetDlgItem(kHeading);
    if (first) first->SetWindowText(m_shapeType == 100 ? u"P" : u"P1");
    const int32_t points = std::max(m_pointCount, 0), covers = std::max(m_coverCount, 0);
    const int32_t dimensions = std::max(m_dimensionCount, 0);
    // Each count is limited to the column count, which keeps an oversized count in the record from
    // producing a long list of labels that no column could show.
    const auto labels = columnLabels(m_shapeType, std::min(points, m_columns), std::min(covers, m_columns),
                                     std::min(dimensions, m_columns), false);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns && c < static_cast<int>(labels.size()); ++c)
            if (CButton* b = cell(r, c); b && b->GetSafeHwnd()) b->SetWindowText(labels[c].c_str());
    // The headings number the points from P2 on for every type: P1 is the first heading's own.
    for (int c = 1; c < m_columns && c < static_cast<int>(labels.size()); ++c)
        if (CStatic* h = heading(c); h && h->GetSafeHwnd())
            h->SetWindowText(c < points ? numbered(u"P", c + 1).c_str() : labels[c].c_str());
}

void CZadParam::labelGridSpecial()
{
    if (m_cells.empty()) return;
    if (CWnd* first = GetDlgItem(kHeading)) first->SetWindowText(u"P1");
    const auto labels = columnLabels(m_shapeType, std::clamp(m_pointCount, 0, m_columns),
                                     std::clamp(m_coverCount, 0, m_columns), std::clamp(m_dimensionCount, 0, m_columns),
                                     true);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns && c < static_cast<int>(labels.size()); ++c)
            if (CButton* b = cell(r, c); b && b->GetSafeHwnd()) b->SetWindowText(labels[c].c_str());
    // Here the headings repeat the cell labels, so a skipped point number is missing from both.
    for (int c = 1; c < m_columns && c < static_cast<int>(labels.size()); ++c)
        if (CStatic* h = heading(c); h && h->GetSafeHwnd()) h->SetWindowText(labels[c].c_str());
}

void CZadParam::onToggleGroup()
{
    // The flag must flip before buildControls, which keeps it as it is once m_groupToggled is set
    // and sizes the rows by it.
    m_secondGroupShown = !m_secondGroupShown;
    m_groupToggled = true;
    buildControls(m_shapeType);
    layoutGrid();
    label();
    // Worked out after the rebuild, since that resets m_row to 0. Switching to the second group
    // after a first group of five gives index 5.
    const int32_t index = absoluteIndex(m_row);
    picture.setActiveDimension(index);
    if (m_record) m_record->variant = index;
}

// Takes a row of the shown group and writes the full index to the record at once, where
// buildControls looks for the starting group and row.
void CZadParam::selectVariant(int32_t row)
{
    const int32_t index = absoluteIndex(row);
    picture.setActiveDimension(index);
    m_row = row;
    if (m_record) m_record->variant = index;
}

// A grid radio reports its row before the dialog's own handling sees anything.
BOOL CZadParam::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_TT_INDEX_PICKED) {
        selectVariant(static_cast<int32_t>(msg->lParam));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CZadParam::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CZadParam::onHelp() { ShowHelpTopic(m_hWnd, 11); }

bool ChooseShapeVariant(CWnd* page, int32_t group, int32_t shapeType, int32_t row, int32_t& variant)
{
    CZadParam dialog(page);
    dialog.setInput(group, shapeType, row);
    // On cancel, the caller's variant stays as it was.
    if (dialog.DoModal() != IDOK) return false;
    variant = dialog.getVariant();
    return true;
}
