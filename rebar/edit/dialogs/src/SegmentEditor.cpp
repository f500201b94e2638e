/*
 * Runs a modeless editor for one bar segment beside a host command, the step, with which it shares
 * a record. A change in a control is written to that record and announced by a line feed posted to
 * the drawing view. In the other direction, UpdateSegmentEditor() shows the record's new values,
 * or closes the editor if its state says closed. Only one editor can be open at a time, and
 * currentSegmentEditor points to it. Once created, the object deletes itself with its window, so
 * nothing may touch it after DestroyWindow().
 */
#include "SegmentEditor.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EditCalculations.h"
#include "EditDllApp.h"
#include "HostApiLink.h"
#include "LengthDialogs.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

// Set by OpenSegmentEditor() after complete success and cleared by the destructor; the message
// filter and UpdateSegmentEditor() do nothing while it is null.
CChangeSection* currentSegmentEditor = nullptr;

namespace {
constexpr int kSegmentHelpTopic = 59;
// The record holds angles in radians and the edits show degrees: pi/2 is shown as 90, and
// writeValues() converts back with kRadians.
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
const int32_t kDiameterSign[] = {198};

// The host loop's messages for the editor's windows are pre-translated from their window up to the editor
// (the edits turn Enter into their message on the way). Other windows' messages are left to their owners,
// which pre-translate them themselves.
int32_t filterEditorMessage(void* message)
{
    // The host calls this function directly, so the module's own MFC state must be active before
    // any MFC call.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    MSG* msg = static_cast<MSG*>(message);
    HWND editor = currentSegmentEditor ? currentSegmentEditor->GetSafeHwnd() : nullptr;
    if (!msg || !editor || !msg->hwnd || (msg->hwnd != editor && !::IsChild(editor, msg->hwnd))) return 0;
    // 1 tells the host that the message has been used up, 0 that it should handle it as usual.
    return CWnd::WalkPreTranslateTree(editor, msg) ? 1 : 0;
}

// A caption from the template used as a format for one text; one that takes anything else stays as it is.
CString captionWith(const CString& format, const CString& text)
{
    return CString(FormatDbText(format.GetString(), DbTextArgument::text(text.GetString())).c_str());
}

CString captionOf(HWND dialog, int id)
{
    // Zeroed, so a missing control yields an empty caption.
    char16_t text[257] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return CString(text);
}
}  // namespace

BEGIN_MESSAGE_MAP(CChangeSection, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(kHoverQuery, onHoverQuery)
    ON_BN_CLICKED(1071, onMode)
    ON_BN_CLICKED(1072, onMode)
    ON_BN_CLICKED(1077, onMode)
    ON_BN_CLICKED(1082, onMode)
    ON_BN_CLICKED(1079, onAnchorShape)
    ON_BN_CLICKED(1080, onAnchorShape)
    ON_BN_CLICKED(1073, onAnchorageLength)
    ON_BN_CLICKED(1010, onHelp)
    ON_EN_KILLFOCUS(1074, onLengthLeft)
    ON_EN_KILLFOCUS(1075, onAngleLeft)
    ON_EN_KILLFOCUS(1081, onCoverLeft)
    ON_EN_KILLFOCUS(1068, onRadiusLeft)
    ON_EN_KILLFOCUS(1062, onMultipleLeft)
    ON_EN_KILLFOCUS(1078, onAnchorageLeft)
END_MESSAGE_MAP()

CChangeSection::CChangeSection(SegmentDialogParams* record, AnchorLengthData* anchorage, CWnd* parent)
    : record(record), anchorage(anchorage)
{
    host.reset(new (std::nothrow) HostApiLink);
    // Only a window that exists deletes its object; one destroyed while being created is the caller's.
    created = Create(IDD, parent) && m_hWnd;
}

CChangeSection::~CChangeSection()
{
    // An editor that failed to open was never the current one and must not clear the pointer.
    if (currentSegmentEditor == this) currentSegmentEditor = nullptr;
}

void CChangeSection::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1074, lengthEdit);
    DDX_Control(dx, 1075, angleEdit);
    DDX_Control(dx, 1078, anchorageEdit);
    DDX_Control(dx, 1062, multipleEdit);
    DDX_Control(dx, 1081, coverEdit);
    DDX_Control(dx, 1068, radiusEdit);
    DDX_Control(dx, 1061, diameterSign);
    // Both radio members are indexes counted from the first button of their group, so the button
    // order in the template has to match the mode constants used in enableForMode().
    DDX_Radio(dx, 1071, mode);
    DDX_Radio(dx, 1079, anchorBent);
    DDX_Text(dx, 1074, lengthText);
    DDX_Text(dx, 1075, angleText);
    DDX_Text(dx, 1078, anchorageText);
    DDX_Text(dx, 1062, multipleText);
    DDX_Text(dx, 1081, coverText);
    DDX_Text(dx, 1068, radiusText);
}

CString CChangeSection::formatted(double value, int kind)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, kind);
    return CString(buffer);
}

// The stored diameter is in millimetres: 16 becomes 0.016 before it is converted in place to the
// unit of the edits. Without anchorage data it is 0.
double CChangeSection::barDiameter()
{
    double diameter = anchorage ? anchorage->diameter / 1000 : 0;
    units.rozmerProNacteni(&diameter, nullptr, -1, 0);
    return diameter;
}

CString CChangeSection::multipleOf(double length)
{
    const double diameter = barDiameter();
    // A bar of no diameter has no multiple to show.
    if (!anchorage || anchorage->diameter == 0 || diameter == 0) return CString(u"0");
    // Both lengths are in the same unit here, so 0.64 over 0.016 gives 40. The result is rounded
    // to a whole number.
    return CString(win::format(u"%.0f", length / diameter).c_str());
}

BOOL CChangeSection::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    lengthText = formatted(record->segmentLength, 0);
    SetDlgItemText(1071, captionWith(captionOf(m_hWnd, 1071), lengthText));
    angleText = formatted(record->segmentAngle * kDegrees, 3);
    SetDlgItemText(1072, captionWith(captionOf(m_hWnd, 1072), angleText));
    // This template text is kept because showCaptions() replaces the caption and has to fill the
    // format again at each refresh.
    referenceFormat = captionOf(m_hWnd, 1076);
    diameterSign.setParams(kDiameterSign, 1);
    radiusFormat = captionOf(m_hWnd, 1082);
    radiusText = formatted(record->shiftDistance, 0);
    showCaptions();
    // A cover of 0 counts as not set yet and is replaced by the minimum for this bar diameter,
    // converted to the displayed unit.
    if (record->cover == 0) {
        double cover = GetMinCover(barDiameter());
        units.rozmerProNacteni(&cover, nullptr, -1, 0);
        record->cover = cover;
    }
    coverText = formatted(record->cover, 0);
    anchorageText = formatted(record->anchorageLength, 0);
    multipleText = multipleOf(record->anchorageLength);

    record->editKind = mode;
    record->anchorageVariant = anchorBent;
    // Read back from the text, so the record holds the number as it is displayed.
    record->cover = win::toDouble(coverText.GetString());

    if (host && host->RegisterFilterMsg) filterRegistered = host->RegisterFilterMsg(&filterEditorMessage) != 0;
    UpdateData(FALSE);
    enableForMode();
    record->dialogState = SegmentDialogParams::kRequest;
    if (!(record->flags & SegmentDialogParams::kOkAllowed)) enable(IDOK, false);
    timerRunning = SetTimer(kHoverTimer, 250, nullptr) != 0;
    return TRUE;
}

void CChangeSection::showCaptions()
{
    SetDlgItemText(1076, captionWith(referenceFormat, formatted(record->secondAngle * kDegrees, 3)));
    SetDlgItemText(1082, captionWith(radiusFormat, formatted(record->auxValue, 0)));
}

void CChangeSection::enable(int id, bool on)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
}

// Enables the controls of the chosen mode and disables the other value controls. With no mode
// selected, everything stays as it is.
void CChangeSection::enableForMode()
{
    static const int kValues[] = {1074, 1075, 1073, 1078, 1061, 1062, 1079, 1080, 1081, 1068};
    auto only = [&](std::initializer_list<int> on) {
        for (int id : kValues) enable(id, std::find(on.begin(), on.end(), id) != on.end());
    };
    switch (mode) {
    case SegmentDialogParams::kLength: only({1074}); break;
    case SegmentDialogParams::kAngle: only({1075}); break;
    case SegmentDialogParams::kAnchorage:
        only({1073, 1078, 1061, 1062, 1079, 1080});
        // The cover counts only for the second anchor shape, so its edit follows that button;
        // onAnchorShape() does the same when the shape changes.
        enable(1081, anchorBent == 1);
        break;
    case SegmentDialogParams::kShift:
        only({});
        enable(1068, (record->flags & SegmentDialogParams::kShiftEditable) != 0);
        break;
    default: break;
    }
}

void CChangeSection::refresh()
{
    // The step has ended. The closing flag must be set before the focus moves, because an edit
    // losing the focus would otherwise report a change and overwrite the state.
    if (record->dialogState == SegmentDialogParams::kClosed) {
        closing = true;
        removeFilter();
        ::SetFocus(static_cast<HWND>(record->mainWindow));
        DestroyWindow();  // deletes this object
        return;
    }
    enable(IDOK, (record->flags & SegmentDialogParams::kOkAllowed) != 0);
    enable(1068, (record->flags & SegmentDialogParams::kShiftEditable) && mode == SegmentDialogParams::kShift);
    // Only the texts are taken from the record; the mode and the anchor shape remain as the user
    // set them.
    lengthText = formatted(record->segmentLength, 0);
    angleText = formatted(record->segmentAngle * kDegrees, 3);
    coverText = formatted(record->cover, 0);
    radiusText = formatted(record->shiftDistance, 0);
    anchorageText = formatted(record->anchorageLength, 0);
    multipleText = multipleOf(record->anchorageLength);
    showCaptions();
    UpdateData(FALSE);
}

// Works from the members, so callers run UpdateData(TRUE) or set the texts first. The multiple has
// no field of its own in the record; it is stored only through the anchorage length.
void CChangeSection::writeValues()
{
    record->editKind = mode;
    record->anchorageVariant = anchorBent;
    record->segmentLength = win::toDouble(lengthText.GetString());
    record->segmentAngle = win::toDouble(angleText.GetString()) * kRadians;
    record->cover = win::toDouble(coverText.GetString());
    record->anchorageLength = win::toDouble(anchorageText.GetString());
    record->shiftDistance = win::toDouble(radiusText.GetString());
}

void CChangeSection::notifyChange()
{
    record->dialogState = SegmentDialogParams::kRequest;
    // The values have to be in the record before the line feed is posted, since that is what makes
    // the step read them.
    writeValues();
    // The focus going to OK or Cancel: the button's end tells the step, with one line feed, what it takes.
    const HWND focus = ::GetFocus();
    if (focus && (focus == ::GetDlgItem(m_hWnd, IDOK) || focus == ::GetDlgItem(m_hWnd, IDCANCEL))) return;
    postLineFeed();
}

BOOL CChangeSection::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        // Enter in an edit does what leaving it would do, by calling the same handler, but the
        // focus stays there.
        const std::pair<CEditNew*, void (CChangeSection::*)()> edits[] = {
            {&lengthEdit, &CChangeSection::onLengthLeft},     {&angleEdit, &CChangeSection::onAngleLeft},
            {&coverEdit, &CChangeSection::onCoverLeft},       {&radiusEdit, &CChangeSection::onRadiusLeft},
            {&multipleEdit, &CChangeSection::onMultipleLeft}, {&anchorageEdit, &CChangeSection::onAnchorageLeft}};
        for (const auto& [edit, leave] : edits)
            if (msg->hwnd == edit->GetSafeHwnd()) {
                (this->*leave)();
                // The leaving may have closed nothing but rewritten the text: select what is there now.
                SelectWholeText(msg->hwnd);
                return TRUE;
            }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CChangeSection::onMode()
{
    if (closing || !UpdateData(TRUE)) return;
    notifyChange();
    // Follows the report, so the controls match the mode just written to the record.
    enableForMode();
}

void CChangeSection::onAnchorShape()
{
    if (closing || !UpdateData(TRUE)) return;
    notifyChange();
    enable(1081, anchorBent == 1);
}

// Accepts an edit only if the user has changed it, and rewrites its text in the standard number
// format. On false the callers stop, so merely passing through a field reports nothing.
bool CChangeSection::takeEdit(CEditNew& edit, int kind)
{
    // The focus leaves the edit as the editor closes: that must not turn the closing state back into a change.
    if (closing || !UpdateData(TRUE) || !edit.GetSafeHwnd() || !edit.GetModify()) return false;
    // Without this, leaving the field again with no new typing would count as another change.
    edit.SetModify(FALSE);
    // The two arrays run in parallel: a text must stand at the same index as its edit.
    CString* texts[] = {&lengthText, &angleText, &anchorageText, &multipleText, &coverText, &radiusText};
    CEditNew* edits[] = {&lengthEdit, &angleEdit, &anchorageEdit, &multipleEdit, &coverEdit, &radiusEdit};
    for (int i = 0; i < 6; ++i)
        if (edits[i] == &edit) *texts[i] = formatted(win::toDouble(texts[i]->GetString()), kind);
    return true;
}

void CChangeSection::leaveEdit(CEditNew& edit, int kind)
{
    if (!takeEdit(edit, kind)) return;
    notifyChange();
    UpdateData(FALSE);
}

void CChangeSection::onMultipleLeft()
{
    if (!takeEdit(multipleEdit, 0)) return;
    // The multiple becomes a length in metres: 40 times a diameter of 16 is 640 mm, or 0.64. The
    // conversion then fills the buffer with the text to display.
    double length = win::toDouble(multipleText.GetString()) * (anchorage ? anchorage->diameter : 0) / 1000;
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&length, buffer, -1, 0);
    // Must precede notifyChange(), which stores the anchorage length from this text.
    anchorageText = buffer;
    notifyChange();
    multipleEdit.SetModify(FALSE);
    UpdateData(FALSE);
}

// The reverse of onMultipleLeft(): a text meaning 0.64 m becomes 640 mm, and divided by 16 gives
// the multiple 40.
void CChangeSection::onAnchorageLeft()
{
    if (!takeEdit(anchorageEdit, 0)) return;
    double millimetres = 0;
    units.rozmerProUlozeni(anchorageText.GetString(), &millimetres);
    millimetres *= 1000;
    // Without a bar diameter there is no multiple to follow the length.
    if (!anchorage || anchorage->diameter == 0) return;
    multipleText = formatted(millimetres / anchorage->diameter, 0);
    notifyChange();
    anchorageEdit.SetModify(FALSE);
    UpdateData(FALSE);
}

void CChangeSection::onAnchorageLength()
{
    if (!anchorage) return;
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    anchorage->bondCondition = record->anchorageCodeHint;
    std::unique_ptr<CDialog> dialog;
    // The concrete standard in the host's settings decides which calculation is offered; for any
    // other standard the button does nothing.
    switch (concrete.Standard) {
    case kStandardCsn: dialog.reset(new (std::nothrow) CAnchorCSN(anchorage, this)); break;
    case kStandardEuro: dialog.reset(new (std::nothrow) CAnchorEuro(anchorage, this)); break;
    case kStandardDin:
        // The DIN dialog also needs the bend diameter, derived from the bar: a factor of 4 and a
        // bar of 16 give 64.
        anchorage->bendDiameter = record->anchorageFactor * anchorage->diameter;
        dialog.reset(new (std::nothrow) CAnchorDin(0, anchorage, this));
        break;
    default: return;
    }
    if (!dialog || dialog->DoModal() != 1) return;
    // Comes before the scaling below, while the result is still in millimetres like the diameter:
    // 640 over 16 is 40.
    multipleText = anchorage->diameter != 0 ? CString(win::format(u"%.0f", anchorage->anchorValue / anchorage->diameter).c_str())
                                            : CString(u"0");
    anchorage->anchorValue /= 1000;
    char16_t buffer[400] = {};
    // Converts the field itself as well as filling the buffer, so anchorValue afterwards no longer
    // holds millimetres.
    units.rozmerProNacteni(&anchorage->anchorValue, buffer, -1, 0);
    anchorageText = buffer;
    UpdateData(FALSE);
    notifyChange();
}

void CChangeSection::onHelp() { ShowHelpTopic(m_hWnd, kSegmentHelpTopic); }

// Several closing paths come through here; the flag makes the removal happen once.
void CChangeSection::removeFilter()
{
    if (filterRegistered && host && host->RemoveFilterMsg) host->RemoveFilterMsg(&filterEditorMessage);
    filterRegistered = false;
}

// The order matters: the flag silences the edits before the focus moves, and the record is
// complete before the line feed is posted. Values are written only for the finished state, so
// cancelling leaves those of the last reported change.
void CChangeSection::close(int32_t state)
{
    closing = true;
    removeFilter();
    record->dialogState = state;
    if (state == SegmentDialogParams::kFinished) writeValues();
    ::SetFocus(static_cast<HWND>(record->mainWindow));
    postLineFeed();
    DestroyWindow();  // deletes this object
}

void CChangeSection::postLineFeed()
{
    // The step reads the state when the line feed reaches it: one still waiting tells it this one too (OK
    // straight after typing: the change and the end), and a second would reach the prompt after the step.
    HWND view = static_cast<HWND>(record->viewWindow);
    MSG waiting{};
    if (::PeekMessageW(&waiting, view, WM_CHAR, WM_CHAR, PM_NOREMOVE) && waiting.wParam == 10) return;
    ::PostMessageW(view, WM_CHAR, 10, 0);
}

void CChangeSection::OnOK()
{
    // Enter reaches OK only through the button: the edits' own Enter never gets here.
    if (!UpdateData(TRUE)) return;
    close(SegmentDialogParams::kFinished);
}

// The base class would call EndDialog, which only hides a modeless dialog; close() destroys the
// window instead.
void CChangeSection::OnCancel() { close(SegmentDialogParams::kClosed); }

// Polls the cursor and acts only when it crosses the window's edge: the editor takes the focus on
// entry and gives it back to the main window on exit.
void CChangeSection::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer) {
        CDialog::OnTimer(id);
        return;
    }
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return;
    CRect window;
    GetWindowRect(&window);
    const bool inside = window.PtInRect(cursor) != FALSE;
    if (inside && !hovering) {
        hovering = true;
        // The flag changes first, so the focus is taken once per entry and not at every tick,
        // which would pull it out of an edit in use.
        SetFocus();
    } else if (!inside && hovering) {
        hovering = false;
        ::SetFocus(static_cast<HWND>(record->mainWindow));
    }
}

LRESULT CChangeSection::onHoverQuery(WPARAM, LPARAM) { return hovering ? 1 : 0; }

void CChangeSection::OnDestroy()
{
    // The timer belongs to the window and has to be stopped while the handle is still valid.
    if (timerRunning) KillTimer(kHoverTimer);
    timerRunning = false;
    CDialog::OnDestroy();
}

void CChangeSection::PostNcDestroy()
{
    removeFilter();
    // While creation is still running the flag is not set, so a window that dies then leaves the
    // object to OpenSegmentEditor().
    if (created) delete this;
}

// Returns 1 once the editor is open, and -1 if one is open already, the record or its main window
// is missing, or creation fails. The record is used for as long as the editor lives, so it must
// outlast it.
int32_t OpenSegmentEditor(SegmentDialogParams* record, AnchorLengthData* anchorage)
{
    if (currentSegmentEditor || !record || !record->mainWindow) return -1;
    CWnd* parent = CWnd::FromHandle(static_cast<HWND>(record->mainWindow));
    CChangeSection* editor = new (std::nothrow) CChangeSection(record, anchorage, parent);
    if (!editor) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return -1;
    }
    if (!editor->created) {
        // With `created` false, destroying the window does not delete the object, so the delete
        // that follows is the only one.
        if (editor->GetSafeHwnd()) editor->DestroyWindow();
        delete editor;
        CallMsgBoxById(5156, MB_ICONSTOP);
        return -1;
    }
    // Set last, so host messages filtered during creation find no editor and pass through.
    currentSegmentEditor = editor;
    return 1;
}

void UpdateSegmentEditor()
{
    // The editor may have deleted itself by the time this returns; its destructor has then cleared
    // the pointer.
    if (currentSegmentEditor) currentSegmentEditor->refresh();
}
