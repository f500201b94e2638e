/*
 * Edits the appearance of a row dimension on two tabbed pages that share one record. The sheet's
 * constructor creates the pages and loads them from the record before any window exists; dialog
 * data exchange then moves the members to and from the controls. OK calls store() on those pages
 * whose window was created, while a chosen colour goes into the record at once. In the sizes, the
 * width factor and the colours, -1 stands for a value that is not common, and it survives a load
 * and store unchanged. RunRowDescDlg() reduces the outcome to 1, 2 or -1.
 */
#include "RowDescSheet.h"

#include <new>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
constexpr int kHelp = 1010, kHelpTopic = 134;
// These two tables and kSizes run in parallel: index i ties the drawing edit, the paper edit and
// the setting together. A new pair needs an entry at the same place in all three, and
// textAboveChanged() relies on index 1 being the text offset.
constexpr int kDrawingEdits[CRowDescPage1::kPairs] = {1205, 1208, 1214, 1218, 1220, 1222};
constexpr int kPaperEdits[CRowDescPage1::kPairs] = {1206, 1209, 1215, 1219, 1221, 1223};
constexpr double TZDataConcreteDim::*kSizes[CRowDescPage1::kPairs] = {
    &TZDataConcreteDim::TextHeight,          &TZDataConcreteDim::OffTextOverDimLine,
    &TZDataConcreteDim::BoundaryMarkSize,    &TZDataConcreteDim::ExtensionLineLength,
    &TZDataConcreteDim::ExtensionLineOver,   &TZDataConcreteDim::ExtensionLineMinOff};
constexpr int kWidth = 1207, kStyleBox = 1203, kStyleButton = 1204, kTextAbove = 1201, kExtendAlways = 1263,
              kOffsetLabel = 1166, kSketch = 1100;
// Text, dimension line, boundary marks, extension lines: the swatch, its button and its label.
constexpr int kSwatches[4] = {1211, 1213, 1217, 1225};
// The index in the colour tables is the same `which` that colourOf() and showColour() switch on,
// so the order must agree with both.
constexpr int kColourButtons[4] = {1210, 1212, 1216, 1224};
constexpr int kColourLabels[4] = {1240, 1238, 1239, 1241};
constexpr int kRadios[4] = {1228, 1229, 1230, 1231};
constexpr int kOuterMark = 1226, kInnerMark = 1227;
// The host's text style dialog writes a name of up to 259 characters.
constexpr size_t kHostNameRoom = 260;

// The style callback receives nothing but a name, so the page to fill is passed through this
// pointer. It is set only while fillStyles() is enumerating.
CRowDescPage1* g_stylePage = nullptr;
void addStyle(const char16_t* name)
{
    if (g_stylePage && name) g_stylePage->styleBox.AddString(name);
}
}  // namespace

// ---------------------------------------------------------------- page 1

CRowDescPage1::CRowDescPage1(RowDimEditRecord* record, CRowDescSheet* sheet)
    : CPropertyPage(IDD), record(record), sheet(sheet), various(EditDbString(6013))
{
    // Each edit gets its partner and both texts, so that the drawing and paper sizes of a pair can
    // follow each other.
    for (int i = 0; i < kPairs; ++i) {
        drawingEdits[i].attach(&paperEdits[i], &drawingTexts[i], &paperTexts[i]);
        paperEdits[i].attach(&drawingEdits[i], &drawingTexts[i], &paperTexts[i]);
    }
}

// Returns a reference into the record, so an assignment by chooseColour() changes the setting
// itself.
int32_t& CRowDescPage1::colourOf(int which)
{
    TZDataConcreteDim& dim = record->settings;
    switch (which) {
    case 0: return dim.TextColor;
    case 1: return dim.DimLineColor;
    case 2: return dim.BoundaryMarkColor;
    default: return dim.ExtensionLineColor;
    }
}

void CRowDescPage1::load()
{
    const TZDataConcreteDim& dim = record->settings;
    // A size of -1 leaves its edit empty, and store() turns an empty text back into -1.
    for (int i = 0; i < kPairs; ++i)
        if (dim.*kSizes[i] != -1) drawingEdits[i].setDrawingValue(dim.*kSizes[i]);
    if (dim.WidthFactor != -1) {
        char16_t buffer[512] = {};
        UnitsAndInputs().formatujDouble(buffer, dim.WidthFactor, 0);
        buffer[511] = 0;
        widthText = buffer;
    }
    // Without a common setting the check box has no true state to show; OnInitDialog() then clears
    // and disables it.
    textAboveKnown = record->textAboveCommon != 0;
    if (textAboveKnown) {
        textAbove = dim.TextOverDimLine ? 1 : 0;
        sketch.setStyle(dim.TextOverDimLine ? 1 : 0);
    }
    for (int which = 0; which < 4; ++which) showColour(which);
    if (dim.getDimTextStyle() && dim.getDimTextStyle()[0]) styleName = dim.getDimTextStyle();
    extendAlways = dim.ExtendLinealways ? 1 : 0;
}

// The colour of one part on its swatch and in the sketch; "various" beside it while it differs.
void CRowDescPage1::showColour(int which)
{
    const int32_t index = colourOf(which);
    colourLabels[which] = index == -1 ? various : CString();
    // Index -1 has no colour of its own, so the swatch and the sketch fall back to that of index
    // 0.
    const COLORREF rgb = static_cast<COLORREF>(CallGetRGBColor(index == -1 ? 0 : index, 7));
    colourButtons[which].setColor(rgb);
    switch (which) {
    case 0: sketch.setTextColor(rgb); break;
    case 1: sketch.setPen1Color(rgb); break;
    case 2: sketch.setPen2Color(rgb); break;
    default: sketch.setPen3Color(rgb); break;
    }
}

void CRowDescPage1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    for (int i = 0; i < kPairs; ++i) {
        // DDX_Control attaches the control object on the first exchange and does nothing on later
        // ones.
        DDX_Control(dx, kDrawingEdits[i], drawingEdits[i]);
        DDX_Control(dx, kPaperEdits[i], paperEdits[i]);
        DDX_Text(dx, kDrawingEdits[i], drawingTexts[i]);
        DDX_Text(dx, kPaperEdits[i], paperTexts[i]);
    }
    DDX_Control(dx, kWidth, widthEdit);
    DDX_Text(dx, kWidth, widthText);
    DDX_Control(dx, kStyleBox, styleBox);
    DDX_CBIndex(dx, kStyleBox, styleIndex);
    for (int which = 0; which < 4; ++which) {
        DDX_Control(dx, kSwatches[which], colourButtons[which]);
        DDX_Text(dx, kColourLabels[which], colourLabels[which]);
    }
    DDX_Check(dx, kTextAbove, textAbove);
    DDX_Check(dx, kExtendAlways, extendAlways);
    DDX_Control(dx, kSketch, sketch);
}

// Rebuilds the list from the host and reports whether it holds anything; both callers end the
// sheet with -1 when it does not.
bool CRowDescPage1::fillStyles()
{
    styleBox.ResetContent();
    g_stylePage = this;
    CallGetTextStyleName(addStyle);
    g_stylePage = nullptr;
    return styleBox.GetCount() > 0;
}

// Sets only the member, to -1 when no entry matches exactly including case. The box shows the
// choice after the next UpdateData(FALSE).
void CRowDescPage1::selectStyle(const CString& name)
{
    styleIndex = -1;
    for (int i = 0; i < styleBox.GetCount(); ++i) {
        CString entry;
        styleBox.GetLBText(i, entry);
        if (entry == name) {
            styleIndex = i;
            break;
        }
    }
}

BOOL CRowDescPage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    sketch.setText(EditDbString(6630, 100).GetString());
    // Ending the sheet with -1 makes RunRowDescDlg() return -1 to its caller.
    if (!fillStyles()) {
        sheet->EndDialog(-1);
        return TRUE;
    }
    selectStyle(styleName);
    if (!textAboveKnown) {
        textAbove = 0;
        if (HWND box = ::GetDlgItem(m_hWnd, kTextAbove)) ::EnableWindow(box, FALSE);
        sketch.setStyle(0);
    }
    textAboveChanged();
    // The base class already ran an exchange while the style box was still empty, so a second one
    // is needed to show the selected style and the changed check box.
    UpdateData(FALSE);
    return TRUE;
}

// The text offset matters only while the text stands above the line, so its label and both edits
// follow the check box.
void CRowDescPage1::textAboveChanged()
{
    for (int id : {kOffsetLabel, kDrawingEdits[1], kPaperEdits[1]})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, textAbove ? TRUE : FALSE);
    sketch.setStyle(textAbove ? 1 : 0);
    if (sketch.GetSafeHwnd()) sketch.Invalidate();
}

void CRowDescPage1::chooseColour(int which)
{
    int32_t& index = colourOf(which);
    int32_t chosen = index;
    // Leaving the colour dialog without a choice returns before the record or a control is
    // touched.
    if (!CallColorDlg(&chosen, 1)) return;
    index = chosen;
    // Picks up what has been typed so far; otherwise the UpdateData(FALSE) below would put the
    // older texts back.
    UpdateData(TRUE);
    showColour(which);
    if (colourButtons[which].GetSafeHwnd()) colourButtons[which].Invalidate();
    if (sketch.GetSafeHwnd()) sketch.Invalidate();
    UpdateData(FALSE);
}

void CRowDescPage1::chooseStyle()
{
    UpdateData(TRUE);
    CString used;
    if (styleIndex >= 0) styleBox.GetLBText(styleIndex, used);
    char16_t buffer[kHostNameRoom] = {};
    SafeCopyText(used.GetString(), buffer, kHostNameRoom);
    CallTextStyleDlg(buffer);
    // The host's dialog may have changed the set of styles, so the list is read again and the
    // former name looked up in it.
    if (!fillStyles()) {
        sheet->EndDialog(-1);
        return;
    }
    selectStyle(used);
    // The former style is no longer listed. Entry 0 exists because fillStyles() has just
    // succeeded.
    if (styleIndex < 0) styleIndex = 0;
    UpdateData(FALSE);
}

BOOL CRowDescPage1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int which = 0; which < 4; ++which)
            if (id == kSwatches[which] || id == kColourButtons[which]) {
                chooseColour(which);
                return TRUE;
            }
        if (id == kTextAbove) {
            UpdateData(TRUE);
            textAboveChanged();
            return TRUE;
        }
        if (id == kExtendAlways) {
            UpdateData(TRUE);
            UpdateData(FALSE);
            return TRUE;
        }
        if (id == kStyleButton) {
            chooseStyle();
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CRowDescPage1::PreTranslateMessage(MSG* msg)
{
    // Enter from any edit is consumed here so that it goes no further; only the width edit has its
    // text selected in answer.
    if (msg->message == kMsgEditEnter) {
        if (msg->hwnd == widthEdit.GetSafeHwnd()) SelectWholeText(msg->hwnd);
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CRowDescPage1::store()
{
    UpdateData(TRUE);
    TZDataConcreteDim& dim = record->settings;
    CString style;
    // With nothing selected the style name is stored empty.
    if (styleIndex >= 0) styleBox.GetLBText(styleIndex, style);
    dim.setDimTextStyle(style.GetString());
    // Tests the text and not the number, so a typed 0 stays 0 and only an empty field becomes -1.
    for (int i = 0; i < kPairs; ++i) dim.*kSizes[i] = drawingTexts[i].IsEmpty() ? -1.0 : drawingEdits[i].value();
    dim.WidthFactor = widthText.IsEmpty() ? -1.0 : win::toDouble(widthText.GetString());
    dim.ExtendLinealways = extendAlways == 1;
    dim.TextOverDimLine = textAbove == 1;
}

// ---------------------------------------------------------------- page 2

CRowDescPage2::CRowDescPage2(RowDimEditRecord* record) : CPropertyPage(IDD), record(record) {}

void CRowDescPage2::load()
{
    styleIndex = record->dimTextStyle;
    disabledStyles = record->optionFlags;
    outerSign.setState(record->outerMark);
    innerSign.setState(record->innerMark);
}

void CRowDescPage2::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    // DDX_Radio numbers the buttons of a group from its first one, so styleIndex runs from 0 to 3,
    // or is -1 when none is checked.
    DDX_Radio(dx, kRadios[0], styleIndex);
    DDX_Control(dx, kOuterMark, outerSign);
    DDX_Control(dx, kInnerMark, innerSign);
}

BOOL CRowDescPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    // Bit i of the flags disables radio i: flags 5 disable the first and third.
    for (int i = 0; i < 4; ++i)
        if (disabledStyles & (1 << i))
            if (HWND radio = ::GetDlgItem(m_hWnd, kRadios[i])) ::EnableWindow(radio, FALSE);
    // A disabled style cannot stay selected, so the first enabled one replaces it: style 0 with
    // flags 5 becomes 1. If all four are disabled, the style stays as it was.
    if (styleIndex >= 0 && styleIndex < 4 && (disabledStyles & (1 << styleIndex)))
        for (int i = 0; i < 4; ++i)
            if (!(disabledStyles & (1 << i))) {
                styleIndex = i;
                break;
            }
    UpdateData(FALSE);
    return TRUE;
}

void CRowDescPage2::store()
{
    UpdateData(TRUE);
    record->dimTextStyle = styleIndex;
    record->outerMark = outerSign.getState();
    record->innerMark = innerSign.getState();
}

// ---------------------------------------------------------------- the sheet

BEGIN_MESSAGE_MAP(CRowDescSheet, CEditTabSheet)
    ON_BN_CLICKED(kHelp, onHelp)
END_MESSAGE_MAP()

CRowDescSheet::CRowDescSheet(RowDimEditRecord* record, CWnd* parent) : CEditTabSheet(IDD, parent), record(record)
{
    page1.reset(new (std::nothrow) CRowDescPage1(record, this));
    page2.reset(new (std::nothrow) CRowDescPage2(record));
    // Loading waits until both allocations have succeeded; otherwise openPages() is told that the
    // sheet is unusable.
    if (page1 && page2) {
        page1->load();
        page2->load();
    } else {
        usable = false;
    }
}

CRowDescSheet::~CRowDescSheet() = default;

BOOL CRowDescSheet::OnInitDialog()
{
    CEditTabSheet::OnInitDialog();
    openPages(IDD, usable, {page1.get(), page2.get()});
    return TRUE;
}

void CRowDescSheet::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CRowDescSheet::OnOK()
{
    // A page that never got a window has no controls to read, and its part of the record stays as
    // it is.
    if (page1->GetSafeHwnd()) page1->store();
    if (page2->GetSafeHwnd()) page2->store();
    EndDialog(IDOK);
}

int32_t RunRowDescDlg(RowDimEditRecord* record)
{
    std::unique_ptr<CRowDescSheet> sheet(new (std::nothrow) CRowDescSheet(record, CWnd::FromHandle(record->mainWindow)));
    if (!sheet) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return -1;
    }
    const int32_t result = static_cast<int32_t>(sheet->DoModal());
    // Only IDOK (1) and IDCANCEL (2) pass through; a failed dialog or a page's -1 gives -1.
    return result == 1 || result == 2 ? result : -1;
}
