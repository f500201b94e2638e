/*
 * Lets the user choose a mark, either from the gaps in the numbering or typed, together with a
 * cover and the numbering options. The constructor loads the stored state, `OnInitDialog` fills
 * the controls, and the handlers read the controls into the members, change them and write them
 * back; `close` stores the result in the registry and the caller's record. Picking the cover and
 * setting the view end the dialog with codes 116 and 117; `HolePickCover` and `HoleSetView` then
 * work on the object, which keeps its texts for another showing. The flag `ending` must be set
 * before a closing so that the resulting focus changes are ignored.
 */
#include "HoleDlg.h"

#include <cmath>

#include "ContextHelp.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kHelpTopic = 62;
// The position in this list is what the registry and the record hold as `separator`, so reordering
// the entries changes the meaning of stored values. The same goes for `kStyles`, which
// `kStyleLabels` must match index by index.
const char16_t* const kSeparators[] = {u".", u",", u"-", u"_", u";", u"/", u"|", u"\\"};
const char16_t* const kStyles[] = {u"1,2,3,....", u"a,b,c,....", u"A,B,C,...."};
const char16_t* const kStyleLabels[] = {u"1", u"a", u"A"};

using ChangeCoverFn = void (*)(double cover, uint32_t* flags);
using CurrentViewExistsFn = uint8_t (*)(int32_t kind);
using GetCurrentCutNameFn = uint8_t (*)(char16_t* buffer);
using SetCurrentViewFn = uint8_t (*)(int32_t kind, const char16_t* name, uint8_t flag);
using SetViewFn = int32_t (*)(HWND parent, int32_t kind, double* vector);

CString lengthText(UnitsAndInputs& units, double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    buffer[399] = 0;
    return CString(buffer);
}

// Used after Enter, when the focus stays in the field: the next typing replaces the whole value.
// Setting the selection does not scroll by itself, hence the second message.
void selectWhole(HWND edit)
{
    if (!::IsWindow(edit)) return;
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------- the dialog

CHoleDlg::CHoleDlg(HoleCreationData* record, CWnd* parent) : CDialog(IDD, parent), record(record)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    HoleDlgState state;
    // Set before the read, so a read that leaves the cover alone shows the minimum. When the read
    // returns false, none of the members below is touched.
    state.cover = GetMinCover(0);
    if (ReadHoleDlgState(registry, state)) {
        changeLength = state.changeLength;
        separator = state.separator;
        numberingStyle = state.numberingStyle;
        Surftab = state.Surftab;
        char16_t buffer[400] = {};
        units.rozmerProNacteni(&state.cover, buffer, -1, 0);
        buffer[399] = 0;
        coverText = buffer;
    }
    space.setTypedMark(record ? record->mark : 0);
    space.initFirstSpace();
    // Mode 0 offers no free mark, so the typed one is preselected. The mode is tested after
    // `initFirstSpace`, and `OnInitDialog` takes the radio from `choice`.
    space.choice = space.mode == 0 ? 1 : space.choice;
}

void CHoleDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1017, markEdit);
    DDX_Control(dx, 1020, freeEdit);
    DDX_Control(dx, 1068, coverEdit);
    DDX_Control(dx, 1269, surftabEdit);
    DDX_Text(dx, 1017, markText);
    DDX_Text(dx, 1020, freeText);
    DDX_Text(dx, 1000, gapText);
    // The group starts at 1013: `markOption` 0 is the free mark (1013), 1 the typed mark (1014).
    DDX_Radio(dx, 1013, markOption);
    DDX_CBIndex(dx, 1004, numberingStyle);
    DDX_CBIndex(dx, 1003, separator);
    DDX_Text(dx, 1068, coverText);
    DDX_Check(dx, 1152, changeLength);
    DDX_Text(dx, 1269, Surftab);
}

BEGIN_MESSAGE_MAP(CHoleDlg, CDialog)
    ON_BN_CLICKED(1013, onFreeOption)
    ON_BN_CLICKED(1014, onTypedOption)
    ON_BN_CLICKED(1001, onNextGap)
    ON_BN_CLICKED(1002, onPrevGap)
    ON_EN_KILLFOCUS(1017, onMarkLeft)
    ON_EN_KILLFOCUS(1020, onFreeLeft)
    ON_EN_KILLFOCUS(1068, onCoverLeft)
    ON_EN_KILLFOCUS(1269, onSurftabLeft)
    ON_CBN_SELENDOK(1003, onSelection)
    ON_CBN_SELENDOK(1004, onSelection)
    ON_BN_CLICKED(1067, onPickCover)
    ON_BN_CLICKED(1115, onViewSettings)
    ON_BN_CLICKED(1010, onHelp)
    ON_BN_CLICKED(1113, on1113)
    ON_BN_CLICKED(1114, on1114)
    ON_BN_CLICKED(1116, on1116)
    ON_BN_CLICKED(1151, on1151)
END_MESSAGE_MAP()

void CHoleDlg::enable(int id, bool on)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
}

BOOL CHoleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The same object can be shown again after a pick, and the previous closing left this true;
    // without the reset the focus checks would stay off.
    ending = false;
    PrepareEditDialog(*this, IDD);
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(1003))) {
        list->ResetContent();
        for (const char16_t* text : kSeparators) list->AddString(text);
    }
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(1004))) {
        list->ResetContent();
        for (const char16_t* text : kStyles) list->AddString(text);
    }
    space.formatRange(gapText);
    space.formatChosenMark(freeText);
    space.formatTypedMark(markText);
    markOption = space.choice == 1 ? 1 : 0;
    // Needed after the lists are refilled: `ResetContent` dropped the selection that the base
    // class call had set.
    UpdateData(FALSE);
    applyMarkRules();
    // The view functions below are called through these slots, so a failed binding ends the dialog
    // with -1 before the first call.
    if (!bar.bindAll()) {
        ending = true;
        EndDialog(-1);
        return TRUE;
    }
    // Stays true when the caller supplied the view or a current one exists; otherwise OK is
    // disabled below.
    bool viewPresent = true;
    if (record && record->viewGiven) {
        enable(1115, false);
        enable(1113, true);
        enable(1114, true);
    } else if (CModule::slotAs<CurrentViewExistsFn>(bar.CurrentViewExists)(-1)) {
        char16_t name[100] = {};
        if (!CModule::slotAs<GetCurrentCutNameFn>(bar.GetCurrentCutName)(name)) {
            ending = true;
            EndDialog(-1);
            return TRUE;
        }
        name[99] = 0;
        if (name[0]) CModule::slotAs<SetCurrentViewFn>(bar.SetCurrentView)(-1, name, 1);
    } else {
        viewPresent = false;
        enable(1113, false);
        enable(1114, false);
    }
    if (record && (record->buttonFlags & 1)) enable(1116, true);
    if (record && (record->buttonFlags & 2)) enable(1151, true);
    updateSample();
    if (!record || record->buttonFlags == 0 || !viewPresent) enable(IDOK, false);
    // The lists and the check box among these are hidden but still take part in the data exchange,
    // so the loaded values are stored again on closing.
    for (int id : {1152, 1005, 1007, 1006, 1004, 1003})
        if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, SW_HIDE);
    // `updateSample` may have turned an index of -1 into 0; this brings the lists in line.
    UpdateData(FALSE);
    return TRUE;
}

void CHoleDlg::applyMarkRules()
{
    if (markOption == 0) {
        enable(1000, true);
        enable(1020, true);
        enable(1017, false);
        // The mode tells which way the gaps can be stepped: 1 neither way, 2 back only (1002), 3
        // forward only (1001), other values both. Mode 0 has no gap to offer, so the choice is
        // switched to the typed mark and the radio rewritten.
        switch (space.mode) {
        case 0:
            enable(1017, true);
            for (int id : {1000, 1020, 1001, 1002, 1013}) enable(id, false);
            markOption = 1;
            space.choice = 1;
            UpdateData(FALSE);
            break;
        case 1: enable(1001, false), enable(1002, false); break;
        case 2: enable(1001, false), enable(1002, true); break;
        case 3: enable(1001, true), enable(1002, false); break;
        default: enable(1001, true), enable(1002, true); break;
        }
        return;
    }
    enable(1017, true);
    for (int id : {1000, 1020, 1001, 1002}) enable(id, false);
    if (space.mode == 0) enable(1013, false);
}

// With separator index 2, style index 1 and mark 7, the translated text is followed by "7-a".
CString CHoleDlg::sampleLabel() const
{
    // -1 is a list without a selection; any other index outside the lists gives no text rather than
    // reading past them (the lists hold exactly these entries).
    const int32_t sep = separator == -1 ? 0 : separator;
    const int32_t style = numberingStyle == -1 ? 0 : numberingStyle;
    const char16_t* separatorText = sep >= 0 && sep < kSeparatorCount ? kSeparators[sep] : u"";
    const char16_t* styleText = style >= 0 && style < kStyleCount ? kStyleLabels[style] : u"";
    return CString(
        win::format(u"%s%d%s%s", EditDbString(5155).GetString(), space.markToUse(), separatorText, styleText).c_str());
}

void CHoleDlg::updateSample()
{
    if (separator == -1) separator = 0;
    if (numberingStyle == -1) numberingStyle = 0;
    if (HWND label = ::GetDlgItem(m_hWnd, 1005)) ::SetWindowTextW(label, sampleLabel().GetString());
}

// Both buttons are disabled first because `changeCover` can clear a bit as well as set one. With
// flags 2, 1116 ends up disabled and 1151 enabled.
void CHoleDlg::enableFlagButtons()
{
    enable(1116, false);
    enable(1151, false);
    if (record && (record->buttonFlags & 1)) enable(1116, true);
    if (record && (record->buttonFlags & 2)) enable(1151, true);
}

// The library gets the address of the record's flags and may rewrite them, so an open dialog must
// call `enableFlagButtons` afterwards.
void CHoleDlg::changeCover(double value)
{
    if (!record || !bar.ChangeCover) return;
    CModule::slotAs<ChangeCoverFn>(bar.ChangeCover)(value, &record->buttonFlags);
}

void CHoleDlg::onFreeOption()
{
    // The controls are read first because `applyMarkRules` may write all members back, which would
    // otherwise lose text just typed.
    if (!UpdateData(TRUE)) return;
    space.choice = 0;
    markOption = 0;
    applyMarkRules();
}

void CHoleDlg::onTypedOption()
{
    if (!UpdateData(TRUE)) return;
    space.choice = 1;
    markOption = 1;
    applyMarkRules();
}

void CHoleDlg::onNextGap()
{
    if (!UpdateData(TRUE)) return;
    if (!space.nextSpace(gapText, freeText)) return;
    // The step may have reached the last gap, so the buttons are set again from the new mode
    // before the texts are shown.
    applyMarkRules();
    UpdateData(FALSE);
}

void CHoleDlg::onPrevGap()
{
    if (!UpdateData(TRUE)) return;
    if (!space.prevSpace(gapText, freeText)) return;
    applyMarkRules();
    UpdateData(FALSE);
}

// Checks the free or the typed mark and returns the focus to the field when it is refused.
// `confirming` is set for Enter, which checks even a text already refused.
void CHoleDlg::checkMark(bool free, bool confirming)
{
    // Focus changes while the dialog ends or goes away check nothing.
    if (checking || ending || !::IsWindow(m_hWnd)) return;
    // Leaving towards OK or Cancel: the closing decides; the same refused text again: already told.
    const HWND to = ::GetFocus();
    if (!confirming && to && (to == ::GetDlgItem(m_hWnd, IDOK) || to == ::GetDlgItem(m_hWnd, IDCANCEL))) return;
    if (!UpdateData(TRUE)) return;
    const CString& text = free ? freeText : markText;
    if (!confirming && !toldMark.IsEmpty() && text == toldMark) return;
    // Moving the focus back below makes another field lose it, which can call this method again
    // before it has finished.
    checking = true;
    const bool ok = free ? space.parseItemInSpace(m_hWnd, freeText) : space.parseItem(m_hWnd, markText);
    if (ok) {
        toldMark.Empty();
        updateSample();
    } else {
        toldMark = text;
        if (CWnd* edit = GetDlgItem(free ? 1020 : 1017))
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit->GetSafeHwnd()), TRUE);
    }
    checking = false;
}

void CHoleDlg::onMarkLeft() { checkMark(false); }
void CHoleDlg::onFreeLeft() { checkMark(true); }

void CHoleDlg::onCoverLeft()
{
    if (ending || !UpdateData(TRUE)) return;
    const double value = win::toDouble(coverText.GetString());
    coverText = lengthText(units, value);
    // The modify flag is tested before the text is written back, since writing it clears the flag.
    // Passing through the field without typing reformats it but does not call `changeCover`.
    if (coverEdit.GetSafeHwnd() && coverEdit.GetModify()) {
        changeCover(value);
        enableFlagButtons();
    }
    UpdateData(FALSE);
}

void CHoleDlg::onSurftabLeft()
{
    // Taken before the exchange overwrites it: with 6 held and 1 typed, 6 comes back, while 2 is
    // accepted.
    const int32_t old = Surftab;
    if (ending || !UpdateData(TRUE)) return;
    if (Surftab < 2) {
        Surftab = old;
        UpdateData(FALSE);
    }
}

void CHoleDlg::onSelection()
{
    if (!UpdateData(TRUE)) return;
    updateSample();
}

BOOL CHoleDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const HWND from = msg->hwnd;
        if (from == markEdit.GetSafeHwnd()) checkMark(false, true);
        else if (from == freeEdit.GetSafeHwnd()) checkMark(true, true);
        else if (from == coverEdit.GetSafeHwnd()) onCoverLeft();
        else if (from == surftabEdit.GetSafeHwnd()) onSurftabLeft();
        else return CDialog::PreTranslateMessage(msg);
        selectWhole(from);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// Stores the values for OK and for other closing codes alike. If the exchange fails, nothing is
// stored and the dialog stays open, with `ending` still false so that the focus checks go on
// working.
void CHoleDlg::close(int32_t code)
{
    if (!UpdateData(TRUE)) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    HoleDlgState state;
    state.changeLength = changeLength;
    state.separator = separator;
    state.numberingStyle = numberingStyle;
    state.Surftab = Surftab;
    // The registry gets the cover converted by `rozmerProUlozeni`; the record below gets the
    // number as it stands in the text.
    units.rozmerProUlozeni(coverText.GetString(), &state.cover);
    WriteHoleDlgState(registry, state);
    if (record) {
        record->mark = space.markToUse();
        record->separator = separator;
        record->numberingStyle = numberingStyle;
        record->changeLength = changeLength == 1 ? 1 : 0;
        record->cover = win::toDouble(coverText.GetString());
        record->Surftab = Surftab;
    }
    ending = true;
    if (code == IDOK)
        CDialog::OnOK();
    else
        EndDialog(code);
}

void CHoleDlg::OnOK() { close(IDOK); }

void CHoleDlg::OnCancel()
{
    ending = true;
    CDialog::OnCancel();
}

void CHoleDlg::onPickCover()
{
    // Brings the typed values into the members, which outlive the window; nothing goes to the
    // registry or the record here.
    if (!UpdateData(TRUE)) return;
    ending = true;
    EndDialog(116);
}

void CHoleDlg::onViewSettings()
{
    if (!UpdateData(TRUE)) return;
    ending = true;
    EndDialog(117);
}

void CHoleDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// ---------------------------------------------------------------- picks between two showings

void HolePickCover(CHoleDlg& dialog)
{
    const double old = win::toDouble(dialog.coverText.GetString());
    double value = old;
    const CString prompt = EditDbString(6042);
    dialog.units.bindInputFunctions();
    if (dialog.units.TZinitGet) dialog.units.tzInitGet(0x3000, nullptr);
    // Any answer but 5100 restores the old cover, whatever the call left in `value`. Without the
    // function the value is unchanged too.
    if (dialog.units.TZgetDist && dialog.units.tzGetDist(&value, prompt.GetString(), nullptr, old) != 5100)
        value = old;
    dialog.coverText = lengthText(dialog.units, value);
    // The old value also came from the text, so both sides have been through the formatting, and a
    // difference that it drops does not count as a change.
    const double shown = win::toDouble(dialog.coverText.GetString());
    if (shown != old) {
        if (!dialog.bar.ChangeCover) dialog.bar.bindAll();
        // No buttons are updated here as the dialog is closed; its next `OnInitDialog` reads the
        // changed flags.
        dialog.changeCover(shown);
    }
}

// Leaves the dialog object untouched: its next `OnInitDialog` asks again whether a current view
// exists.
void HoleSetView(CHoleDlg&, HWND parent)
{
    MSetViewDll views;
    if (!views.bindAll()) return;
    CModule::slotAs<SetViewFn>(views.SetView)(parent, -1, nullptr);
}
