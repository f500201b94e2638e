/*
 * Runs the multiple rows dialog, the binding cover dialog and the progress window on top of
 * CRowDialog. A committed edit is read into its text member, checked, written back formatted and
 * handed to the bar plug-in at once, so OK and Cancel carry no values. Those buttons only move the
 * focus to the drawing view and give it a key character, which leaves the closing of the window to
 * others. The text members hold the last accepted values, so each commit must take the old one
 * before UpdateData(TRUE) overwrites it.
 */
#include "BindingDialogs.h"

#include <cmath>
#include <cstring>

#include "DbTextFormat.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kRowDistance = 1022, kAnchor1 = 1023, kAnchor0 = 1024, kMaxOffset = 1025, kMinOffset = 1027;
constexpr int kRequestSettings = 1014, kCover = 1015, kProgress = 1019;

// One export of a module loaded for the call; false when the module or the export is missing.
template <class Fn, class Call>
bool callModule(const char16_t* file, const char* name, Call call)
{
    // Each call takes its own reference to the module and drops it below, whether or not the
    // export was found. A pointer obtained from the module must therefore not be kept after the
    // call.
    HMODULE module = LoadLibraryW(file);
    if (!module) return false;
    auto fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
    if (fn) call(fn);
    FreeLibrary(module);
    return fn != nullptr;
}

double textValue(const CString& text) { return win::toDouble(text); }

}  // namespace

// ---------------------------------------------------------------- multiple rows

BEGIN_MESSAGE_MAP(CEditMultiRow, CRowDialog)
    ON_BN_CLICKED(kAnchor1, OnAnchorVariant1)
    ON_BN_CLICKED(kAnchor0, OnAnchorVariant0)
END_MESSAGE_MAP()

CEditMultiRow::CEditMultiRow(CResourceTzr* loader, double rowDistance, double maxOffset, const AnchorLengthData& r)
    : CRowDialog(loader, 142, 130, true)
{
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, &r, sizeof record);
    // The texts are filled before any window exists; the data exchange puts them into the edits
    // later. The minimum offset has no parameter of its own: it is the record's anchorValue.
    rowDistanceText = formatLength(rowDistance);
    maxOffsetText = formatLength(maxOffset);
    minOffsetText = formatLength(record.anchorValue);
}

void CEditMultiRow::DoDataExchange(CDataExchange* dx)
{
    CRowDialog::DoDataExchange(dx);
    DDX_Control(dx, kRowDistance, rowDistanceEdit);
    DDX_Control(dx, kMaxOffset, maxOffsetEdit);
    DDX_Control(dx, kMinOffset, minOffsetEdit);
    DDX_Text(dx, kRowDistance, rowDistanceText);
    DDX_Text(dx, kMaxOffset, maxOffsetText);
    DDX_Text(dx, kMinOffset, minOffsetText);
}

BOOL CEditMultiRow::OnInitDialog() { return CRowDialog::OnInitDialog(); }
BOOL CEditMultiRow::PreTranslateMessage(MSG* msg) { return CRowDialog::PreTranslateMessage(msg); }

void CEditMultiRow::readValues(double& rowDistance, double& maxOffset, double& minOffset)
{
    // Overwrites the text members with whatever is typed, without the checks and fallbacks of the
    // commit methods.
    UpdateData(TRUE);
    rowDistance = textValue(rowDistanceText);
    maxOffset = textValue(maxOffsetText);
    minOffset = textValue(minOffsetText);
}

int CEditMultiRow::settingMultiRow(double rowDistance, double maxOffset, double minOffset)
{
    // Stays 0 when the module or export is missing, which commitRowDistance treats like a refusal.
    int answer = 0;
    callModule<int32_t (*)(double*, double*, double*, int32_t)>(u"PvReoBar.orx", "SettingMultiRow", [&](auto fn) {
        answer = fn(&rowDistance, &maxOffset, &minOffset, 1);
    });
    return answer;
}

void CEditMultiRow::refuse(int id)
{
    msgBoxById(mainWindow, 5498, 48);
    GetDlgItem(id)->SetFocus();
}

void CEditMultiRow::commitRowDistance()
{
    const CString before = rowDistanceText;
    UpdateData(TRUE);
    double v = textValue(rowDistanceText);
    // Compared as numbers, so retyping 200 as 200.0 is no change and does not call the plug-in.
    if (v == textValue(before)) return;
    // The negated test also catches NaN. With 200 accepted before, typing 0 or -5 gives 200 again,
    // without a message.
    if (!(v > 0.0) || !std::isfinite(v)) v = textValue(before);
    rowDistanceText = formatLength(v);
    // The one commit that heeds the plug-in's answer: on 0 the earlier text returns. The text is
    // set before the call and shown only after it, so the edit displays the final outcome.
    if (!settingMultiRow(v, textValue(maxOffsetText), textValue(minOffsetText))) rowDistanceText = before;
    UpdateData(FALSE);
}

void CEditMultiRow::commitMaxOffset()
{
    const CString before = maxOffsetText;
    UpdateData(TRUE);
    double v = textValue(maxOffsetText);
    if (v == textValue(before)) return;
    // The maximum must lie strictly above the minimum: with a minimum of 30, typing 30 is refused
    // and 31 is taken. NaN passes the comparison, so isfinite has to stop it.
    if (textValue(minOffsetText) >= v || !std::isfinite(v)) {
        refuse(kMaxOffset);
        v = textValue(before);
    }
    maxOffsetText = formatLength(v);
    UpdateData(FALSE);
    // Also runs after a refusal, then with the old maximum; the answer is not used.
    settingMultiRow(textValue(rowDistanceText), v, textValue(minOffsetText));
}

void CEditMultiRow::commitMinOffset()
{
    const CString before = minOffsetText;
    UpdateData(TRUE);
    double v = textValue(minOffsetText);
    if (v == textValue(before)) return;
    // Mirror of the check for the maximum: with a maximum of 50, typing 50 is refused and 49 is
    // taken.
    if (textValue(maxOffsetText) <= v || !std::isfinite(v)) {
        refuse(kMinOffset);
        v = textValue(before);
    }
    minOffsetText = formatLength(v);
    // The record keeps the value as displayed, read back from the formatted text, so the next
    // anchorage dialog starts from what the edit shows.
    record.anchorValue = textValue(minOffsetText);
    UpdateData(FALSE);
    settingMultiRow(textValue(rowDistanceText), textValue(maxOffsetText), v);
}

void CEditMultiRow::pickAnchorLength(int32_t variant)
{
    record.lapLength = variant;  // the anchorage variant
    // The anchorage dialog gets a pointer to the record and may change it in place, so the old
    // value is saved for a refusal. If the dialog cannot be called, the value simply stays as it
    // was.
    const double before = record.anchorValue;
    callModule<int32_t (*)(HWND, AnchorLengthData*)>(u"PvReoEdit.dll", "AnchorLengthDlg",
                                                      [&](auto fn) { fn(mainWindow, &record); });
    double m = record.anchorValue;
    // Fetches the maximum as it stands in the edit, even if not yet committed, for the comparison
    // below. It also overwrites minOffsetText, which is set anew from m.
    UpdateData(TRUE);
    if (textValue(maxOffsetText) <= m || !std::isfinite(m)) {
        refuse(kMinOffset);
        m = before;
    }
    minOffsetText = formatLength(m);
    record.anchorValue = textValue(minOffsetText);
    UpdateData(FALSE);
    settingMultiRow(textValue(rowDistanceText), textValue(maxOffsetText), m);
}

void CEditMultiRow::OnAnchorVariant1() { pickAnchorLength(1); }
void CEditMultiRow::OnAnchorVariant0() { pickAnchorLength(0); }

void CEditMultiRow::commitEdit(int id)
{
    if (id == kRowDistance) commitRowDistance();
    else if (id == kMaxOffset) commitMaxOffset();
    else if (id == kMinOffset) commitMinOffset();
}

void CEditMultiRow::endPrompt(WPARAM key)
{
    ::SetFocus(viewWindow);
    ::PostMessageW(viewWindow, WM_CHAR, key, 0);
}

// The base OnOK is not called: the view receives Enter (13) here, or Escape (27) from OnCancel,
// and the window stays open.
void CEditMultiRow::OnOK() { endPrompt(13); }
void CEditMultiRow::OnCancel() { endPrompt(27); }

// ---------------------------------------------------------------- binding cover

BEGIN_MESSAGE_MAP(TZEditBinding, CRowDialog)
    ON_EN_KILLFOCUS(kCover, OnCoverKillFocus)
    ON_EN_SETFOCUS(kCover, OnCoverSetFocus)
    ON_BN_CLICKED(kRequestSettings, OnRequestSettings)
END_MESSAGE_MAP()

TZEditBinding::TZEditBinding(CResourceTzr* loader, double cover, bool locked)
    : CRowDialog(loader, 140, 49, true), settingsButton(!locked)
{
    coverText = formatLength(cover);
}

void TZEditBinding::DoDataExchange(CDataExchange* dx)
{
    CRowDialog::DoDataExchange(dx);
    DDX_Control(dx, kCover, coverEdit);
    DDX_Text(dx, kCover, coverText);
}

BOOL TZEditBinding::OnInitDialog()
{
    CRowDialog::OnInitDialog();
    // A locked binding leaves the settings button disabled.
    if (CWnd* button = GetDlgItem(kRequestSettings)) button->EnableWindow(settingsButton ? TRUE : FALSE);
    return TRUE;
}

BOOL TZEditBinding::PreTranslateMessage(MSG* msg) { return CRowDialog::PreTranslateMessage(msg); }

void TZEditBinding::commitCover()
{
    // Taken before the exchange, since UpdateData(TRUE) replaces the text. With 25 accepted
    // before, typing 0 brings 25 back.
    const double before = textValue(coverText);
    UpdateData(TRUE);
    double v = textValue(coverText);
    if (!(v > 0.0) || !std::isfinite(v)) v = before;
    coverText = formatLength(v);
    UpdateData(FALSE);
    // Called on each commit, even for an unchanged or restored cover, so merely leaving the edit
    // calls it too.
    callModule<void (*)(double*)>(u"PvReoBar.orx", "SettingCover", [&](auto fn) { fn(&v); });
}

void TZEditBinding::commitEdit(int id)
{
    if (id == kCover) commitCover();
}

void TZEditBinding::OnCoverKillFocus() { commitCover(); }
// Flag 2 makes the edit take only digits, the point and backspace from its first focus on.
void TZEditBinding::OnCoverSetFocus() { coverEdit.inputFlags = 2; }

void TZEditBinding::OnRequestSettings()
{
    // Must precede the SendMessage, which returns only after the view has handled the Enter, so
    // the flag is already set during that handling.
    settingsRequested = true;
    ::SetFocus(viewWindow);
    ::SendMessageW(viewWindow, WM_CHAR, 13, 0);
}

void TZEditBinding::OnOK()
{
    ::SetFocus(viewWindow);
    ::PostMessageW(viewWindow, WM_CHAR, 27, 0);
}

// Both buttons send Escape; the cover has already gone to the plug-in when the edit was committed.
void TZEditBinding::OnCancel() { OnOK(); }

// ---------------------------------------------------------------- binding progress

RestoreBindWarn::RestoreBindWarn(CResourceTzr* loader) : CRowDialog(loader, 141, 0, false) {}

void RestoreBindWarn::DoDataExchange(CDataExchange* dx)
{
    CRowDialog::DoDataExchange(dx);
    DDX_Control(dx, kProgress, progress);
}

BOOL RestoreBindWarn::OnInitDialog()
{
    // Calls CDialog directly, skipping the help style and icon change of CRowDialog::OnInitDialog;
    // the texts and the host filter must then be set up here. The progress control is attached by
    // the data exchange in this call, so its range can only be set afterwards.
    CDialog::OnInitDialog();
    translateAndFilter();
    SetWindowText(LoadDbText(5000).c_str());
    progress.SetRange(0, 100);
    return TRUE;
}

BOOL RestoreBindWarn::PreTranslateMessage(MSG* msg)
{
    // Repeats the child loop of CRowDialog but not its Enter and Escape branches, so those keys go
    // on to CDialog.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* control = CWnd::FromHandlePermanent(child); control && control->PreTranslateMessage(msg))
            return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void RestoreBindWarn::setPercent(int percent) { progress.SetPos(percent); }
