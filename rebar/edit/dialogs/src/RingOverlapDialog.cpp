/*
 * Shows a ring bar with its three overlap positions and stores the user's choice in the caller's
 * record. The record fills the fields and radio buttons when the dialog opens, and the radio
 * buttons then hold the state: a click on one, or on a handle in the sketch, repaints the sketch
 * from them. Drawing also records where the handles lie, which is what later clicks are tested
 * against. The record is written only by the two closing buttons, which differ in the result they
 * hand to the caller.
 */
#include "RingOverlapDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EditDllApp.h"
#include "ui/gdi.h"

namespace {
constexpr int kRingHelpTopic = 138;
constexpr double kPi = 3.14159265358979323846;

int towardZero(double value) { return static_cast<int>(value); }

// Angles run counterclockwise from the right while window y grows downwards, so the sine is
// subtracted: centre (100, 100), angle pi/2 and radius 50 give (100, 50).
POINT pointAt(POINT centre, double angle, int radius)
{
    return POINT{centre.x + towardZero(radius * std::cos(angle)), centre.y - towardZero(radius * std::sin(angle))};
}

float degrees(double radians) { return static_cast<float>(radians / kPi * 180); }

// Position 1 is also the answer when no radio button is checked, so callers can index with the
// result minus one.
int checkedPosition(CWnd& dialog)
{
    if (dialog.IsDlgButtonChecked(1271)) return 2;
    if (dialog.IsDlgButtonChecked(1272)) return 3;
    return 1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CRingSketch, CButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CRingSketch::OnLButtonDown(UINT, CPoint point)
{
    if (dialog) dialog->sketchClicked(point);
}

CRingOverlapDlg::CRingOverlapDlg(BarEditParams* record, void* objectId, CWnd* parent)
    : CDialog(IDD, parent), record(record), objectId(objectId)
{
    sketch.dialog = this;
}

BEGIN_MESSAGE_MAP(CRingOverlapDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(1270, onPosition)
    ON_BN_CLICKED(1271, onPosition)
    ON_BN_CLICKED(1272, onPosition)
    ON_BN_CLICKED(1275, onMode)
    ON_BN_CLICKED(1276, onMode)
    ON_BN_CLICKED(1281, onSelectedBars)
    ON_BN_CLICKED(1279, onWholeMark)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

CString CRingOverlapDlg::lengthText(double value)
{
    // The value is passed in by copy, so a conversion made in place through its address never
    // reaches the record.
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&value, buffer, -1, 0);
    return CString(buffer);
}

BOOL CRingOverlapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    ringNow.SubclassDlgItem(1273, this);
    overlapNow.SubclassDlgItem(1274, this);
    ringNew.SubclassDlgItem(1277, this);
    overlapNew.SubclassDlgItem(1278, this);
    sketch.SubclassDlgItem(1100, this);
    // The translated title is a format: used only when it takes the mark and then the diameter.
    CString title;
    GetDlgItemText(1282, title);
    SetDlgItemText(1282, FormatDbTextArgs(title.GetString(), {DbTextArgument::integer(record->itemNumber),
                                                               DbTextArgument::real(record->barDiameter)})
                             .c_str());
    ringNow.EnableWindow(FALSE);
    overlapNow.EnableWindow(FALSE);
    SetDlgItemText(1283, lengthText(record->ringLengthMin) + u" - " + lengthText(record->ringLengthMax));
    SetDlgItemText(1284, lengthText(record->overlapLengthMin) + u" - " + lengthText(record->overlapLengthMax));
    loadValues();
    return TRUE;
}

void CRingOverlapDlg::loadValues()
{
    SetDlgItemText(1273, lengthText(record->ringLength));
    SetDlgItemText(1277, lengthText(record->ringLength));
    SetDlgItemText(1274, lengthText(record->overlapLength));
    SetDlgItemText(1278, lengthText(record->overlapLength));
    CheckRadioButton(1275, 1276, record->overlapByLength ? 1275 : 1276);
    // Any stored position other than 2 or 3 selects the first button, matching checkedPosition().
    const int position = record->overlapPosition == 2 ? 1271 : record->overlapPosition == 3 ? 1272 : 1270;
    CheckRadioButton(1270, 1272, position);
    enableByMode();
}

// Just one of the two new values can be typed at a time; storeValues() reads the field that is
// enabled here.
void CRingOverlapDlg::enableByMode()
{
    const bool byLength = IsDlgButtonChecked(1275) != 0;
    ringNew.EnableWindow(byLength);
    overlapNew.EnableWindow(!byLength);
}

void CRingOverlapDlg::onMode() { enableByMode(); }

// The repaint arrives as OnDrawItem, where drawSketch() reads the newly checked button.
void CRingOverlapDlg::onPosition() { sketch.Invalidate(); }

// Only the length belonging to the chosen mode is written; the other one keeps its value in the
// record.
void CRingOverlapDlg::storeValues()
{
    record->overlapPosition = checkedPosition(*this);
    CString text;
    if (IsDlgButtonChecked(1275)) {
        record->overlapByLength = 1;
        GetDlgItemText(1277, text);
        double length = 0;
        units.rozmerProUlozeni(text.GetString(), &length);
        // std::clamp needs a lower bound no greater than the upper one, so a maximum below the
        // minimum is raised to it: limits 5 and 3 yield 5.
        record->ringLength = std::clamp(length, record->ringLengthMin, std::max(record->ringLengthMin, record->ringLengthMax));
    } else {
        record->overlapByLength = 0;
        GetDlgItemText(1278, text);
        double length = 0;
        units.rozmerProUlozeni(text.GetString(), &length);
        record->overlapLength =
            std::clamp(length, record->overlapLengthMin, std::max(record->overlapLengthMin, record->overlapLengthMax));
    }
}

void CRingOverlapDlg::onSelectedBars()
{
    storeValues();
    // The result tells the caller which button closed the dialog: 36 here, 37 for onWholeMark().
    EndDialog(36);
}

void CRingOverlapDlg::onWholeMark()
{
    storeValues();
    EndDialog(37);
}

void CRingOverlapDlg::onHelp() { ShowHelpTopic(m_hWnd, kRingHelpTopic); }

// Uses the handle centres left by the last drawSketch(). A handle at (50, 50) takes a click at
// (59, 41) but not at (60, 50). Where handles lie close together, 1 wins over 3 and 3 over 2.
int32_t CRingOverlapDlg::handleAt(POINT point) const
{
    for (int32_t position : {1, 3, 2}) {
        const POINT& h = handles[position - 1];
        if (std::abs(point.x - h.x) < 10 && std::abs(point.y - h.y) < 10) return position;
    }
    return 0;
}

void CRingOverlapDlg::sketchClicked(POINT point)
{
    const int32_t position = handleAt(point);
    if (position == 0) return;
    CheckRadioButton(1270, 1272, position == 1 ? 1270 : position == 2 ? 1271 : 1272);
    // CheckRadioButton sends no click notification, so onPosition() does not run and the repaint
    // is requested here.
    sketch.Invalidate();
}

void CRingOverlapDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id != 1100 || !item) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    drawSketch(*dc, CRect(item->rcItem));
}

void CRingOverlapDlg::drawSketch(CDC& dc, const CRect& area)
{
    // The ring is drawn as two arcs of half the angle each, which meet at the middle angle m.
    const double s = record->ringStartAngle, a = record->ringAngle, h = a / 2;
    const bool ccw = record->ringCounterClockwise != 0;
    const double m = ccw ? s + h : s - h;

    HBRUSH brush = ::CreateSolidBrush(record->backgroundColor);
    HPEN ringPen = ::CreatePen(PS_SOLID, 2, record->barColor);
    HPEN selectedPen = ::CreatePen(PS_SOLID, 5, RGB(255, 255, 0));
    HPEN otherPen = ::CreatePen(PS_SOLID, 4, RGB(192, 192, 192));
    HDC hdc = dc.GetSafeHdc();
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    HGDIOBJ oldPen = ::SelectObject(hdc, otherPen);
    RECT fill = area;
    ::FillRect(hdc, &fill, brush);

    const int w = area.Width(), ht = area.Height(), size = std::min(w, ht);
    const POINT c1{area.left + w / 2, area.top + ht / 2};
    // The second centre moves 3 pixels away from m and its radius is 3 larger, so the arcs still
    // join at m. For a full turn the free ends then lie 6 pixels apart, which makes the overlap
    // visible.
    const POINT c2{c1.x - towardZero(3 * std::cos(m)), c1.y + towardZero(3 * std::sin(m))};
    const POINT mid{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
    // An area of 200 by 120 gives radii 50 and 53, and 51 for the handle between the ends.
    const int r1 = size / 2 - 10, r2 = r1 + 3, rm = (r1 + r2) / 2;
    handles[1] = pointAt(mid, m + kPi, rm);
    // Position 3 marks the bar's start when the ring runs counterclockwise and position 1 when it
    // runs clockwise; the other one marks its end.
    if (ccw) {
        handles[2] = pointAt(c1, s, r1);
        handles[0] = pointAt(c2, s + a, r2);
    } else {
        handles[0] = pointAt(c1, s, r1);
        handles[2] = pointAt(c2, s - a, r2);
    }
    const int checked = checkedPosition(*this);
    auto circle = [&](const POINT& p) { ::Ellipse(hdc, p.x - 3, p.y - 3, p.x + 3, p.y + 3); };
    for (int position = 1; position <= 3; ++position)
        if (position != checked) circle(handles[position - 1]);

    ::SelectObject(hdc, ringPen);
    // AngleArc draws a line from the current point to the arc's start, so the pen is first moved
    // exactly there. A side under 20 pixels makes the first radius negative, which would become
    // huge as a DWORD without the limit at 0.
    auto arc = [&](POINT centre, int radius, double start) {
        const POINT from = pointAt(centre, start, radius);
        ::MoveToEx(hdc, from.x, from.y, nullptr);
        ::AngleArc(hdc, centre.x, centre.y, static_cast<DWORD>(std::max(radius, 0)), degrees(start), degrees(h));
    };
    // The sweep is always counterclockwise, so for a clockwise ring each arc begins at its far
    // end: s - h and s - a.
    arc(c1, r1, ccw ? s : s - h);
    arc(c2, r2, ccw ? m : s - a);

    ::SelectObject(hdc, selectedPen);
    // Drawn last so that the selected handle lies over the arcs. The old brush and pen go back
    // into the device context before the deletions, because a selected GDI object cannot be
    // deleted.
    circle(handles[checked - 1]);

    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(ringPen);
    ::DeleteObject(selectedPen);
    ::DeleteObject(otherPen);
    ::DeleteObject(brush);
}
