/*
 * Runs a tabbed dialog that tunes a row of reinforcing bars, on a straight page set (modes 0 and
 * 2) or an arc set (mode 1). The pages share two records through the sheet: laying, the input they
 * write straight into, and result, the solved row they show. An edit goes from control to member
 * to laying, then through the sheet's recompute(), which answers -1 for failure, 0 for refusal, 1
 * for solved. A refusal puts the old input back; a failure ends the dialog. A pick button closes
 * the dialog with a code, and afterPick keeps a reopened sheet from reloading stored settings.
 */
#include "InsSheetRow.h"

#include <climits>
#include <functional>
#include <cmath>
#include <string>

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "ContextHelp.h"
#include "InsertApp.h"
#include "InsertLoops.h"
#include "LayingSettings.h"
#include "LayingText.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
// The Win32 message box icon flags MB_ICONSTOP and MB_ICONEXCLAMATION, in decimal.
constexpr int kStopIcon = 16, kExclamation = 48;
constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
// The seven choice buttons of the modification pages. They are consecutive, so a button's id less
// 1041 is its value in choice: 1045 stands for choice 4.
constexpr int kChoices[] = {1041, 1042, 1043, 1044, 1045, 1046, 1047};

using RowSettingFn = int32_t (*)(CKladeniData* laying, CKladeniData* result);
using RunningMetreRowFn = int32_t (*)(CKladeniBmData* first, CKladeniBmData* second);

// Field kinds 11 and 12 get their own window title outside mode 1, and together with modify 7 they
// lock the choices on the straight modification page.
bool laysIntoField(const CKladeniData& r) { return r.fieldKind == 11 || r.fieldKind == 12; }

}  // namespace

// ---------------------------------------------------------------- shared by the pages

CKladeniData& CRowPage::laying() const { return *sheet->laying; }
// Like laying(), dereferences without a check, so the page's sheet pointer must be set first;
// showCurrentPage() does that before it places the page's window.
CKladeniData& CRowPage::result() const { return *sheet->result; }
int32_t CRowPage::mode() const { return sheet->mode; }

// Ends the whole dialog from inside a page. A sheet that is missing or has no window is left
// alone.
void CRowPage::endSheet(int32_t code)
{
    if (sheet && sheet->GetSafeHwnd()) sheet->EndDialog(code);
}

// Ids that the page's template lacks are skipped, so a list may name controls that are not there.
void CRowPage::enableIds(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, on ? TRUE : FALSE);
}

void CRowPage::showIds(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

// Only the straight page serves mode 2.
bool CRowModifyPage::runningMetre() const { return sheet && sheet->mode == 2; }

// Narrows the choice buttons to those that suit the solved bar count and moves choice off a button
// that has just been disabled. Returns true when choice moved, which tells the caller that the
// shown result belongs to the old choice and a new solve is due. For 2 bars outside mode 2, choice
// 1 (button 1042) becomes 2 (button 1043).
bool CRowModifyPage::applyCountRule(double countBars)
{
    // The count as the solver's whole number; anything no 32-bit integer holds is "any other".
    const bool whole = std::isfinite(countBars) && countBars > double(INT_MIN) - 1 && countBars < double(INT_MAX) + 1;
    const int32_t n = whole ? int32_t(countBars) : -1;
    const int before = choice;
    const bool rm = runningMetre();
    auto enableOnly = [&](std::initializer_list<int> on) {
        for (int id : kChoices) {
            bool enabled = false;
            for (int o : on) enabled = enabled || o == id;
            enableIds({id}, enabled);
        }
        // Control 1079 follows the group: it is enabled as long as at least one choice button is.
        enableIds({1079}, on.size() > 0);
    };
    if (n == 0) {
        // With no bars there is nothing to choose from; choice itself stays as it was.
        enableOnly({});
    } else if (n == 1) {
        if (rm) enableOnly({1045});
        else enableOnly({1045, 1046, 1047});
        // Choices 0 to 3 are the buttons 1041 to 1044, which a single bar has just disabled; 4 is
        // button 1045, enabled in both variants.
        if (choice < 4) choice = 4;
    } else if (n == 2 || n == 3) {
        if (rm) {
            enableOnly({1045});
            if (choice <= 3) choice = 4;
        } else {
            enableOnly({1043, 1045, 1046, 1047});
            // Choice 2 is button 1043 and stays valid here, so just its three disabled neighbours
            // are moved onto it.
            if (choice == 0 || choice == 1 || choice == 3) choice = 2;
        }
    } else if (rm) {
        enableOnly({1041, 1042, 1045});
    } else {
        enableOnly({1041, 1042, 1043, 1044, 1045, 1046, 1047});
    }
    return choice != before;
}

// ---------------------------------------------------------------- straight modification page

namespace {
// Output statics of the straight modification page, in the order of its texts.
constexpr int kLineOutputs[9] = {1030, 1029, 1025, 1026, 1027, 1031, 1032, 1033, 1028};
// Of the arc modification page.
constexpr int kCurveOutputs[11] = {1027, 1033, 1026, 1032, 1025, 1031, 1029, 1028, 1034, 1036, 1035};
}  // namespace

void CInsPageLineModify::DoDataExchange(CDataExchange* dx)
{
    // DDX_Radio counts from the first button of the group, so choice runs from 0 for 1041 to 6 for
    // 1047.
    DDX_Radio(dx, 1041, choice);
    for (int i = 0; i < 9; ++i) DDX_Text(dx, kLineOutputs[i], outputs[i]);
}

BEGIN_MESSAGE_MAP(CInsPageLineModify, CRowModifyPage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CInsPageLineModify::OnInitDialog()
{
    CRowModifyPage::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    // After a pick the members still hold what the user had set, and reading the registry would
    // overwrite it.
    if (!afterPick) {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.module && registry.openTzKey(kInsertAppName, u"CInsPageLineModify")) {
            ReadChoice(registry, u"Modify", choice, 6);
            registry.CloseTzKey();
        }
    }
    if (mode() == 2) {
        showIds({1176, 1028}, false);
        enableIds({1043, 1044, 1046, 1047}, false);
        // These four values are the buttons 1043, 1044, 1046 and 1047 disabled just above. A
        // stored choice of 5, for instance, would select button 1046, so it falls back to 0.
        if (choice == 2 || choice == 3 || choice == 5 || choice == 6) choice = 0;
        SetDlgItemText(1177, InsertDbText(6200, 100).c_str());
    } else if (mode() == 0 && laysIntoField(laying()) && laying().modify == 7) {
        // With modify 7 on field kinds 11 and 12 the row is not governed by the seven choices, so
        // all of them are locked and the outputs for the covers and the last spacing are hidden.
        showIds({1030, 1236, 1027, 1235, 1033, 1237}, false);
        enableIds({1041, 1042, 1043, 1044, 1045, 1046, 1047, 1079}, false);
    }
    refresh();
    return TRUE;
}

// Tries the chosen modification: writes it into the input record and solves. A refusal restores
// the record and the button together, so they cannot drift apart. Returns false just for a failed
// solve, and the callers then end the sheet with -1.
bool CInsPageLineModify::applyChoice()
{
    const int32_t saved = laying().modify;
    laying().modify = choice;
    const int32_t answer = sheet->recompute();
    if (answer == -1) return false;
    if (answer == 0) {
        laying().modify = saved;
        choice = saved;
    } else if (answer == 1) {
        showResult(result());
    }
    return true;
}

void CInsPageLineModify::showResult(const CKladeniData& row)
{
    // The order must match kLineOutputs, since value i goes to output i.
    const double values[9] = {row.cenDistance, row.countBars, row.firstDistance, row.firstCover, row.firstSpacing,
                              row.lastDistance, row.lastCover, row.lastSpacing, row.length};
    for (int i = 0; i < 9; ++i) outputs[i] = LengthText(values[i]);
    if (mode() == 2) {
        // Slot 1 is static 1029. In mode 2 it carries the length, because the length's own static
        // 1028 is hidden there; otherwise it carries the bar count, which must not be formatted as
        // a length.
        outputs[1] = LengthText(row.length);
    } else {
        outputs[1] = CountText(row.countBars);
    }
    const CKladeniData& in = laying();
    // The same style and mode test as the sheet's modifyTabOffered(), except that a style 0 row
    // with modify 7 is left out, so the rule cannot enable buttons that OnInitDialog locked.
    const bool ruled = (in.style == 0 && in.modify != 7) || (in.style == 3 && mode() != 2) || (in.style == 2 && mode() == 2);
    // The new solve is posted rather than called, because applyChoice() itself calls this method.
    // PreTranslateMessage() picks the message up once the current solve has finished.
    if (ruled && applyCountRule(row.countBars)) PostMessage(kMsgRecommit);
}

// Hiding the page pulls its controls into the members. Showing it solves again, since the
// parameters page may have changed the shared record meanwhile. A row reopened after a pick, or
// one with modify 7, keeps the result it has.
void CInsPageLineModify::OnShowWindow(BOOL show, UINT status)
{
    CRowModifyPage::OnShowWindow(show, status);
    if (!show) {
        readControls();
        return;
    }
    if (!afterPick && laying().modify != 7 && !applyChoice()) {
        endSheet(-1);
        return;
    }
    // Needed even after applyChoice(), which does not display anything when the solver refuses.
    showResult(result());
    refresh();
}

BOOL CInsPageLineModify::PreTranslateMessage(MSG* msg)
{
    // The window is compared as well, so a recommit posted by another page is not taken for this
    // one's.
    if (msg->message == kMsgRecommit && msg->hwnd == m_hWnd) {
        if (!applyChoice()) endSheet(-1);
        else refresh();
        return TRUE;
    }
    return CRowModifyPage::PreTranslateMessage(msg);
}

BOOL CInsPageLineModify::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= 1041 && id <= 1047) {
        // The member still holds the previous button until the controls are read, so this must
        // come before applyChoice().
        if (!readControls()) return TRUE;
        if (!applyChoice()) {
            endSheet(-1);
            return TRUE;
        }
        refresh();
        return TRUE;
    }
    return CRowModifyPage::OnCommand(wParam, lParam);
}

void CInsPageLineModify::saveSettings()
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, u"CInsPageLineModify")) return;
    WriteDword(registry, u"Modify", choice);
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- arc modification page

void CInsPageCurveModify::DoDataExchange(CDataExchange* dx)
{
    // The edit is attached to an object because commitSkipLength() needs its window to send the
    // focus back.
    DDX_Control(dx, 1073, skipEdit);
    DDX_Radio(dx, 1041, choice);
    // Gives measure 0 for button 1038 and 1 for 1039, matching the kAlongLine flag being clear or
    // set.
    DDX_Radio(dx, 1038, measure);
    DDX_Check(dx, 1072, skip);
    DDX_Text(dx, 1073, skipText);
    for (int i = 0; i < 11; ++i) DDX_Text(dx, kCurveOutputs[i], outputs[i]);
}

BEGIN_MESSAGE_MAP(CInsPageCurveModify, CRowModifyPage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CInsPageCurveModify::OnInitDialog()
{
    CRowModifyPage::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    CKladeniData& in = laying();
    if (!afterPick) {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.module && registry.openTzKey(kInsertAppName, u"CInsPageCurveModify")) {
            CurveModifyStored stored;
            stored.measure = measure;
            stored.skip = skip;
            ReadCurveModifySettings(registry, stored);
            registry.CloseTzKey();
            measure = stored.measure;
            skip = stored.skip;
            UnitsAndInputs units;
            char16_t buffer[400] = {};
            // The stored length goes through the units helper, which fills the buffer used as the
            // edit's text.
            double length = stored.skipLength;
            units.rozmerProNacteni(&length, buffer, -1, 0);
            skipText = buffer;
        }
        // The record decides the choice here, after a pick as well; the settings read above supply
        // just the measure and the skip values.
        choice = in.modify;
    }
    // The choice of measure is open only when the record carries kAngleGiven.
    enableIds({1037, 1038, 1039}, (in.flags & CKladeniData::kAngleGiven) != 0);
    in.skipBars = skip != 0;
    // Field kinds -1 to 4 may skip bars, and there the length edit follows the check box. Other
    // kinds get both controls disabled.
    if (in.fieldKind < -1 || in.fieldKind > 4) enableIds({1072, 1073}, false);
    else enableIds({1073}, skip != 0);
    // Outside fieldKind -1 the record's flag overrides the measure read from the registry. For -1
    // the stored measure stands, and applyChoice() later writes it into the flag.
    if (in.fieldKind != -1) measure = (in.flags & CKladeniData::kAlongLine) ? 1 : 0;
    refresh();
    return TRUE;
}

// Works like the straight page's method but tries three inputs at once: the modification, the
// measuring flag and the skip switch. A refusal has to restore all three in the record and in the
// members, otherwise the buttons would show a state the solver never accepted.
bool CInsPageCurveModify::applyChoice()
{
    CKladeniData& in = laying();
    const int32_t savedModify = in.modify, savedFlags = in.flags;
    const uint8_t savedSkip = in.skipBars;
    in.modify = choice;
    // Sets or clears the single bit, so kAngleGiven and other flags in the record survive.
    in.flags = measure == 1 ? (in.flags | CKladeniData::kAlongLine) : (in.flags & ~CKladeniData::kAlongLine);
    in.skipBars = skip != 0;
    const int32_t answer = sheet->recompute();
    if (answer == -1) return false;
    if (answer == 0) {
        in.modify = savedModify;
        in.flags = savedFlags;
        in.skipBars = savedSkip;
        choice = savedModify;
        measure = (savedFlags & CKladeniData::kAlongLine) ? 1 : 0;
        skip = savedSkip;
    } else if (answer == 1) {
        showResult(result());
    }
    return true;
}

void CInsPageCurveModify::showResult(const CKladeniData& row)
{
    // Kept in step with kCurveOutputs. Index 6 is the bar count, which is then formatted again as
    // a count.
    const double values[11] = {row.firstSpacing, row.lastSpacing, row.firstCover, row.lastCover,
                               row.firstDistance, row.lastDistance, row.countBars, row.length,
                               row.minDistance, row.maxDistance, row.cenDistance};
    for (int i = 0; i < 11; ++i) outputs[i] = LengthText(values[i]);
    outputs[6] = CountText(row.countBars);
    if (laying().style == 0 && applyCountRule(row.countBars)) PostMessage(kMsgRecommit);
}

// Showing the page displays the last result without a new solve and takes the skip width from the
// record.
void CInsPageCurveModify::OnShowWindow(BOOL show, UINT status)
{
    CRowModifyPage::OnShowWindow(show, status);
    if (!show) {
        readControls();
        return;
    }
    showResult(result());
    skipText = LengthText(laying().skipWidth);
    refresh();
}

// Commits the skip length on Enter or when the edit loses focus. A negative number is refused with
// a message, zero passes. An accepted value is formatted again, stored in the record and solved.
void CInsPageCurveModify::commitSkipLength()
{
    if (checkingSkip || !readControls()) return;
    const double value = TextNumber(skipText);
    if (value < 0) {
        // The message box takes the focus away, and the resulting EN_KILLFOCUS could start a
        // second commit and a second message. The flag stays up until the focus is back in the
        // edit.
        checkingSkip = true;
        CallMsgBoxByIdEx(m_hWnd, 5129, kExclamation, nullptr);
        SendMessage(WM_NEXTDLGCTL, WPARAM(skipEdit.GetSafeHwnd()), TRUE);
        checkingSkip = false;
        return;
    }
    skipText = LengthText(value);
    laying().skipWidth = value;
    if (!applyChoice()) {
        endSheet(-1);
        return;
    }
    refresh();
}

BOOL CInsPageCurveModify::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgRecommit && msg->hwnd == m_hWnd) {
        if (!applyChoice()) endSheet(-1);
        else refresh();
        return TRUE;
    }
    // The callback claims just edit 1073. Returning TRUE stops the key there, so Enter commits the
    // length and is not dispatched any further.
    if (EnterInEdit(msg, m_hWnd, [this](int id) {
            if (id != 1073) return false;
            commitSkipLength();
            return true;
        }))
        return TRUE;
    return CRowModifyPage::PreTranslateMessage(msg);
}

BOOL CInsPageCurveModify::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && id == 1073) {
        commitSkipLength();
        return TRUE;
    }
    if (code == BN_CLICKED && ((id >= 1041 && id <= 1047) || id == 1038 || id == 1039 || id == 1072)) {
        if (!readControls()) return TRUE;
        if (!applyChoice()) {
            endSheet(-1);
            return TRUE;
        }
        // Comes after applyChoice(), because a refused solve may have switched skip back.
        if (id == 1072) enableIds({1073}, skip != 0);
        refresh();
        return TRUE;
    }
    return CRowModifyPage::OnCommand(wParam, lParam);
}

void CInsPageCurveModify::saveSettings()
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, u"CInsPageCurveModify")) return;
    CurveModifyStored stored;
    stored.modify = choice;
    stored.measure = measure;
    stored.skip = skip;
    // Saved as a number made from the edit's text, not taken from the record.
    stored.skipLength = StoredLength(skipText);
    WriteCurveModifySettings(registry, stored);
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- parameters pages

CRowParamsPage::CRowParamsPage(UINT templateId, std::vector<Edit> list)
    : CRowPage(templateId), edits(std::move(list)), texts(edits.size())
{
    // One control per edit in the same order, so a single index serves edits, texts and controls.
    // Edits with a partner get argument 4, the others 2. The page owns these objects and the
    // destructor deletes them.
    for (const Edit& e : edits) controls.push_back(new CEditNew(e.partner ? 4 : 2));
}

CRowParamsPage::~CRowParamsPage()
{
    for (CEditNew* control : controls) delete control;
}

// Also serves as the test for whether a control is one of this page's edits: -1 means it is not.
int CRowParamsPage::indexOf(int id) const
{
    for (size_t i = 0; i < edits.size(); ++i)
        if (edits[i].id == id) return int(i);
    return -1;
}

void CRowParamsPage::DoDataExchange(CDataExchange* dx)
{
    for (size_t i = 0; i < edits.size(); ++i) {
        DDX_Control(dx, edits[i].id, *controls[i]);
        DDX_Text(dx, edits[i].id, texts[i]);
    }
    DDX_Radio(dx, 1061, FirstR);
    DDX_Radio(dx, 1064, LastR);
}

// 1118 and 1119 hold bar counts; the other edits hold lengths. This changes the text member, and
// the callers that need it on screen follow with refresh().
void CRowParamsPage::formatEdit(int id, double value)
{
    text(id) = id == 1118 || id == 1119 ? CountText(value) : LengthText(value);
}

void CRowParamsPage::showInput()
{
    for (const Edit& e : edits) formatEdit(e.id, laying().*e.field);
}

// Writes the whole page, not just the edit that changed, so the solver sees one consistent set and
// both halves of an end pair go in together.
void CRowParamsPage::writeRecord()
{
    for (size_t i = 0; i < edits.size(); ++i) laying().*edits[i].field = TextNumber(texts[i]);
}

// Choice 0 opens the end's distance edit and its pick button, choice 1 the cover edit and its
// button. Other values leave the controls as they are.
void CRowParamsPage::enableEnd(bool first, int32_t choice)
{
    if (choice != 0 && choice != 1) return;
    if (first) {
        enableIds({1067, 1062}, choice == 0);
        enableIds({1068, 1063}, choice == 1);
    } else {
        enableIds({1069, 1065}, choice == 0);
        enableIds({1070, 1066}, choice == 1);
    }
}

// Solves through the sheet with busy raised, so that a focus change during the solve cannot start
// another commit. Answers other than 1 and -1 are folded into 0, a refusal.
int32_t CRowParamsPage::recompute()
{
    busy = true;
    const int32_t answer = sheet->recompute();
    if (answer == 1) showResult();
    busy = false;
    return answer == 1 ? 1 : answer == -1 ? -1 : 0;
}

namespace {
// The partner of an end edit follows half a diameter away.
void syncPartner(const CRowParamsPage::Edit& e, CString& own, CString& partner, double d)
{
    // The distance edit's text is passed first in both calls, and the third argument tells which
    // of the two was edited. For cover edit 1068 the first text is that of its partner 1067, with
    // 0.
    if (e.axis) CInsertApp::syncCoverAndAxis(own, partner, 1, d, 0);
    else CInsertApp::syncCoverAndAxis(partner, own, 0, d, 0);
}
}  // namespace

// Takes over one edit on Enter or on loss of focus. An end edit first brings its partner into
// line; a plain edit is checked and formatted again. Then the whole page is written to the record
// and solved. A refusal puts the edited field and the length back, a failure ends the sheet.
void CRowParamsPage::commit(int id)
{
    const int index = indexOf(id);
    if (index < 0 || busy || !readControls()) return;
    const Edit& e = edits[size_t(index)];
    CString& own = texts[size_t(index)];
    const double d = laying().diameter;
    if (e.partner) {
        syncPartner(e, own, text(e.partner), d);
    } else {
        // Asked before the check, so merely leaving an untouched edit raises no message and causes
        // no solve.
        if (unchanged(id)) return;
        const double value = TextNumber(own);
        // refusal() answers 0 for an acceptable value, otherwise the id of the message to show.
        if (const int32_t refused = refusal(id, value)) {
            // The message box and the focus change would send EN_KILLFOCUS back into commit();
            // busy makes that call return at once.
            busy = true;
            CallMsgBoxByIdEx(m_hWnd, refused, kExclamation, nullptr);
            SendMessage(WM_NEXTDLGCTL, WPARAM(controls[size_t(index)]->GetSafeHwnd()), TRUE);
            busy = false;
            return;
        }
        // Counts are cut down to whole bars, so 4.7 becomes 4.
        formatEdit(id, id == 1118 || id == 1119 ? std::floor(value) : value);
    }
    // Must be read before writeRecord() overwrites the field. The length is kept too, since
    // beforeRecompute() may derive a new one.
    const double old = laying().*e.field, oldLength = laying().length;
    writeRecord();
    // Runs after writeRecord(), because the derived length uses the covers, count and spacing just
    // written.
    beforeRecompute(id, TextNumber(own));
    const int32_t answer = recompute();
    if (answer == -1) {
        endSheet(-1);
        return;
    }
    if (answer == 0) {
        laying().*e.field = old;
        laying().length = oldLength;
        formatEdit(id, old);
        if (e.partner) syncPartner(e, own, text(e.partner), d);
    }
    refresh();
}

// Translates a pick code into the edit it fills and the prompt to show. A return of 0 means this
// page has no such pick, and the id is then left untouched.
int32_t CRowParamsPage::pickPrompt(int32_t code, int* id) const
{
    switch (code) {
    case 113: *id = 1136; return 5124;
    case 118: *id = 1067; return 5125;
    case 119: *id = 1068; return 5127;
    case 120: *id = 1069; return 5126;
    case 121: *id = 1070; return 5128;
    default: return 0;
    }
}

// Carries out the pick that endForPick() announced. It works on the texts and the record without
// reading or refreshing controls, so the page needs no window, though its sheet must be set. A
// refused solve restores the old value and still returns true; false means an unknown code or a
// failed solve.
bool CRowParamsPage::pick(int32_t code)
{
    int id = 0;
    const int32_t prompt = pickPrompt(code, &id);
    const int index = indexOf(id);
    if (!prompt || index < 0) return false;
    const Edit& e = edits[size_t(index)];
    CString& own = texts[size_t(index)];
    UnitsAndInputs units;
    // Edits with a partner pass 0 and plain edits 6; the result arrives in the edit's own text.
    CInsertApp::pickDistance(units, own, nullptr, prompt, e.partner ? 0 : 6, laying().scale);
    const double d = laying().diameter;
    if (e.partner) syncPartner(e, own, text(e.partner), d);
    const double old = laying().*e.field;
    writeRecord();
    const int32_t answer = recompute();
    if (answer == -1) return false;
    if (answer == 0) {
        laying().*e.field = old;
        formatEdit(id, old);
        if (e.partner) syncPartner(e, own, text(e.partner), d);
    }
    return true;
}

BOOL CRowParamsPage::PreTranslateMessage(MSG* msg)
{
    if (EnterInEdit(msg, m_hWnd, [this](int id) {
            if (indexOf(id) < 0) return false;
            commit(id);
            return true;
        }))
        return TRUE;
    return CRowPage::PreTranslateMessage(msg);
}

BOOL CRowParamsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && indexOf(id) >= 0) {
        commit(id);
        return TRUE;
    }
    if (code != BN_CLICKED) return CRowPage::OnCommand(wParam, lParam);
    // Pairs each pick button with the code the dialog ends with; pickPrompt() later maps that code
    // to an edit.
    static constexpr struct {
        int button;
        int32_t code;
    } kPicks[] = {{1116, 112}, {1134, 113}, {1135, 114}, {1062, 118}, {1063, 119}, {1065, 120}, {1066, 121}};
    for (const auto& p : kPicks)
        if (p.button == id) {
            // The typed texts have to be in the members before the window goes, or they would be
            // lost during the pick.
            if (readControls()) sheet->endForPick(p.code);
            return TRUE;
        }
    switch (id) {
    case 1061:
    case 1074:
        if (readControls()) enableEnd(true, FirstR);
        return TRUE;
    case 1064:
    case 1075:
        // In mode 2 the controls of the last end stay disabled, so its radio buttons must not open
        // them.
        if (readControls() && mode() != 2) enableEnd(false, LastR);
        return TRUE;
    case 1138:
    case 1139:
    case 1140:
        if (readControls()) onChoice(id);
        return TRUE;
    default: return CRowPage::OnCommand(wParam, lParam);
    }
}

// ---------------------------------------------------------------- line parameters page

namespace {
constexpr int kLineParamOutputs[9] = {1030, 1029, 1028, 1025, 1026, 1027, 1031, 1032, 1033};
constexpr int kCurveParamOutputs[11] = {1034, 1035, 1036, 1029, 1028, 1025, 1026, 1027, 1031, 1032, 1033};
}  // namespace

// Each row gives the edit's id, the record field it stands for, its partner's id or 0, and whether
// it is the distance half of an end pair. Partners name each other, as 1067 and 1068 do, so an
// edit of either can update the other.
CInsPageLineParams::CInsPageLineParams()
    : CRowParamsPage(IDD, {{1136, &CKladeniData::cenDistance, 0, false},
                           {1067, &CKladeniData::firstDistance, 1068, true},
                           {1068, &CKladeniData::firstCover, 1067, false},
                           {1069, &CKladeniData::lastDistance, 1070, true},
                           {1070, &CKladeniData::lastCover, 1069, false},
                           {1118, &CKladeniData::countBars, 0, false},
                           {1119, &CKladeniData::countBarsM, 0, false}})
{
}

void CInsPageLineParams::DoDataExchange(CDataExchange* dx)
{
    CRowParamsPage::DoDataExchange(dx);
    for (int i = 0; i < 9; ++i) DDX_Text(dx, kLineParamOutputs[i], outputs[i]);
}

BEGIN_MESSAGE_MAP(CInsPageLineParams, CRowParamsPage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CInsPageLineParams::OnInitDialog()
{
    CRowParamsPage::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (!afterPick) loadSettings();
    if (mode() == 2) {
        // Mode 2 has no separate length output; showResult() puts the length where the count would
        // stand.
        showIds({1176, 1028}, false);
        const int captions[][2] = {{1177, 6200}, {1134, 6201}, {1062, 6202}, {1063, 6203}};
        for (const auto& c : captions) SetDlgItemText(c[0], InsertDbText(c[1], 100).c_str());
    }
    enableByStyle(laying().style);
    showInput();
    refresh();
    return TRUE;
}

// Opens the inputs that a style needs: spacing for 0 and 1, the count for 1 and 2, the 1119 count
// for 3.
void CInsPageLineParams::enableByStyle(int32_t style)
{
    // Mode 2 numbers its styles without the one that combines spacing and count. Its style 1 is
    // handled as 2 and opens the count, its style 2 as 3 and opens 1119.
    if (mode() == 2 && (style == 1 || style == 2)) ++style;
    if (style < 0 || style > 3) return;
    enableIds({1136, 1134}, style <= 1);
    enableIds({1118, 1141}, style == 1 || style == 2);
    enableIds({1119, 1142}, style == 3);
    enableEnd(true, FirstR);
    // With spacing and count both given, the length follows from them, so the last end is not open
    // to input. Mode 2 leaves it closed in every style.
    if (style == 1 || mode() == 2) {
        enableIds({1064, 1075, 1069, 1065, 1070, 1066}, false);
    } else {
        enableIds({1064, 1075}, true);
        enableEnd(false, LastR);
    }
}

void CInsPageLineParams::showResult()
{
    const CKladeniData& row = result();
    // In the order of kLineParamOutputs, with the count or, in mode 2, the length then replacing
    // slot 1.
    const double values[9] = {row.cenDistance, row.countBars, row.length, row.firstDistance, row.firstCover,
                              row.firstSpacing, row.lastDistance, row.lastCover, row.lastSpacing};
    for (int i = 0; i < 9; ++i) outputs[i] = LengthText(values[i]);
    outputs[1] = mode() == 2 ? LengthText(row.length) : CountText(row.countBars);
}

void CInsPageLineParams::OnShowWindow(BOOL show, UINT status)
{
    CRowParamsPage::OnShowWindow(show, status);
    if (!show) {
        readControls();
        return;
    }
    // Solves again on showing, because the modification page may have changed the shared record. A
    // refusal keeps the sheet open; only a failure ends it.
    if (!afterPick && recompute() == -1) {
        endSheet(-1);
        return;
    }
    refresh();
}

int32_t CInsPageLineParams::refusal(int id, double value)
{
    // The negated comparisons also refuse a value that is not a number. A count in 1118 must
    // exceed 1, so 1 itself gets message 5149.
    if (id == 1136 && !(value > 0)) return 5120;
    if (id == 1118 && !(value > 1)) return 5149;
    if (id == 1119 && !(value > 0)) return 5202;
    return 0;
}

// Applies to the spacing edit alone; the other edits are committed whenever they are left.
bool CInsPageLineParams::unchanged(int id)
{
    if (id != 1136) return false;
    HWND edit = ::GetDlgItem(m_hWnd, id);
    // Windows sets the modify flag when the user types. It is cleared after being seen, so leaving
    // the edit again without typing counts as unchanged. A missing control counts as unchanged
    // too.
    if (!edit || !::SendMessageW(edit, EM_GETMODIFY, 0, 0)) return true;
    ::SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    return false;
}

// In style 1 the length is derived, not entered. A spacing of 200 with 10 bars and covers of 30
// and 40 gives 200 * 10 + 30 + 40 = 2070. The edited value comes in as the argument, the rest from
// the record.
void CInsPageLineParams::beforeRecompute(int id, double value)
{
    CKladeniData& in = laying();
    if (in.style != 1 || mode() == 2) return;
    if (id == 1136) in.length = value * in.countBars + in.firstCover + in.lastCover;
    if (id == 1118) in.length = value * in.cenDistance + in.firstCover + in.lastCover;
}

// This page has no group of distance kinds, so there is nothing to react to.
void CInsPageLineParams::onChoice(int) {}

void CInsPageLineParams::loadSettings()
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module) return;
    // For a row that belongs to a field both end choices come from the plane's settings; mode 2
    // reads a single choice, for the first end, from its own key.
    if (laying().fieldKind != -1) {
        ReadPlaneEndChoices(registry, FirstR, LastR);
    } else if (mode() == 2) {
        if (registry.openTzKey(kInsertAppName, LayingKey(u"CInsertBM").c_str())) {
            ReadChoice(registry, u"Box", FirstR, 1);
            registry.CloseTzKey();
        }
    } else if (registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) {
        ReadChoice(registry, u"FirstR", FirstR, 1);
        ReadChoice(registry, u"LastR", LastR, 1);
        registry.CloseTzKey();
    }
}

void CInsPageLineParams::saveSettings()
{
    if (laying().fieldKind != -1 && mode() != 2) return;
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) return;
    WriteDword(registry, u"FirstR", FirstR);
    WriteDword(registry, u"LastR", LastR);
    // The covers are stored but not the end distances, which follow from them and the diameter.
    WriteDouble(registry, u"CenDistance", StoredLength(text(1136)));
    WriteDouble(registry, u"FirstCover", StoredLength(text(1068)));
    WriteDouble(registry, u"LastCover", StoredLength(text(1070)));
    WriteDouble(registry, u"CountBars", TextNumber(text(1118)));
    WriteDouble(registry, u"CountBarsM", TextNumber(text(1119)));
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- arc parameters page

CInsPageCurveParams::CInsPageCurveParams()
    : CRowParamsPage(IDD, {{1117, &CKladeniData::minDistance, 0, false},
                           {1136, &CKladeniData::cenDistance, 0, false},
                           {1137, &CKladeniData::maxDistance, 0, false},
                           {1067, &CKladeniData::firstDistance, 1068, true},
                           {1068, &CKladeniData::firstCover, 1067, false},
                           {1069, &CKladeniData::lastDistance, 1070, true},
                           {1070, &CKladeniData::lastCover, 1069, false},
                           {1118, &CKladeniData::countBars, 0, false},
                           {1119, &CKladeniData::countBarsM, 0, false}})
{
}

void CInsPageCurveParams::DoDataExchange(CDataExchange* dx)
{
    CRowParamsPage::DoDataExchange(dx);
    // DistanceR is 0 for the smallest, 1 for the centre and 2 for the largest distance.
    DDX_Radio(dx, 1138, DistanceR);
    for (int i = 0; i < 11; ++i) DDX_Text(dx, kCurveParamOutputs[i], outputs[i]);
}

BEGIN_MESSAGE_MAP(CInsPageCurveParams, CRowParamsPage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CInsPageCurveParams::OnInitDialog()
{
    CRowParamsPage::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (!afterPick) loadSettings();
    enableByStyle(laying().style);
    showInput();
    refresh();
    return TRUE;
}

// Opens just the edit and pick button of the chosen distance and closes the other two pairs.
void CInsPageCurveParams::enableDistance(int32_t choice)
{
    if (choice < 0 || choice > 2) return;
    enableIds({1117, 1116}, choice == 0);
    enableIds({1136, 1134}, choice == 1);
    enableIds({1137, 1135}, choice == 2);
}

void CInsPageCurveParams::enableByStyle(int32_t style)
{
    if (style < 0 || style > 3) return;
    // Styles 0 and 1 take a spacing as input, so the distance group opens and DistanceR picks the
    // edit; the other styles close all three.
    if (style <= 1) {
        enableIds({1138, 1139, 1140}, true);
        enableDistance(DistanceR);
    } else {
        enableIds({1138, 1139, 1140, 1117, 1116, 1136, 1134, 1137, 1135}, false);
    }
    enableIds({1118, 1141}, style == 1 || style == 2);
    enableIds({1119, 1142}, style == 3);
    enableEnd(true, FirstR);
    // Besides style 1, field kind 2 keeps the last end closed.
    if (style == 1 || laying().fieldKind == 2) {
        enableIds({1064, 1075, 1069, 1065, 1070, 1066}, false);
    } else {
        enableIds({1064, 1075}, true);
        enableEnd(false, LastR);
    }
}

// Adds to the edits which of the three distances was given, so the solver reads the right one.
void CInsPageCurveParams::writeRecord()
{
    CRowParamsPage::writeRecord();
    laying().distanceKind = DistanceR;
}

void CInsPageCurveParams::showResult()
{
    const CKladeniData& row = result();
    const double values[11] = {row.minDistance, row.cenDistance, row.maxDistance, row.countBars, row.length,
                               row.firstDistance, row.firstCover, row.firstSpacing, row.lastDistance,
                               row.lastCover, row.lastSpacing};
    for (int i = 0; i < 11; ++i) outputs[i] = LengthText(values[i]);
    outputs[3] = CountText(row.countBars);
}

void CInsPageCurveParams::OnShowWindow(BOOL show, UINT status)
{
    CRowParamsPage::OnShowWindow(show, status);
    if (!show) {
        readControls();
        return;
    }
    // The arc page shows the result already there instead of solving again as the straight page
    // does.
    showResult();
    refresh();
}

int32_t CInsPageCurveParams::refusal(int id, double value)
{
    if ((id == 1117 || id == 1136 || id == 1137) && !(value > 0)) return 5120;
    if (id == 1118 && !(value > 1)) return 5149;
    // Stricter than on the straight page: the 1119 count must be at least 1, so 0.5 is refused
    // here.
    if (id == 1119 && !(value >= 1)) return 5202;
    return 0;
}

void CInsPageCurveParams::onChoice(int)
{
    enableDistance(DistanceR);
    // Read before writeRecord() replaces it, so that a refusal can return the record, the radio
    // group and the enabled edits to the earlier kind.
    const int32_t remembered = laying().distanceKind;
    writeRecord();
    const int32_t answer = recompute();
    if (answer == -1) {
        endSheet(-1);
        return;
    }
    if (answer == 0) {
        laying().distanceKind = remembered;
        DistanceR = remembered;
        enableDistance(remembered);
    }
    refresh();
}

// Adds the picks for the smallest and largest distance, which exist only on the arc, and leaves
// the rest to the base.
int32_t CInsPageCurveParams::pickPrompt(int32_t code, int* id) const
{
    if (code == 112) {
        *id = 1117;
        return 5122;
    }
    if (code == 114) {
        *id = 1137;
        return 5123;
    }
    return CRowParamsPage::pickPrompt(code, id);
}

void CInsPageCurveParams::loadSettings()
{
    // A row that belongs to a field takes its distance kind from the record, and the registry is
    // not consulted.
    if (laying().fieldKind != -1) {
        DistanceR = laying().distanceKind;
        return;
    }
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) return;
    ReadChoice(registry, u"FirstR", FirstR, 1);
    ReadChoice(registry, u"LastR", LastR, 1);
    ReadChoice(registry, u"DistanceR", DistanceR, 2);
    registry.CloseTzKey();
}

void CInsPageCurveParams::saveSettings()
{
    if (laying().fieldKind != -1) return;
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) return;
    WriteDword(registry, u"FirstR", FirstR);
    WriteDword(registry, u"LastR", LastR);
    WriteDword(registry, u"DistanceR", DistanceR);
    // Each value is stored under its name from the text of the edit with that id.
    for (auto [name, id] : {std::pair{u"MinDistance", 1117}, std::pair{u"CenDistance", 1136},
                            std::pair{u"MaxDistance", 1137}, std::pair{u"FirstCover", 1068},
                            std::pair{u"LastCover", 1070}})
        WriteDouble(registry, name, StoredLength(text(id)));
    WriteDouble(registry, u"CountBars", TextNumber(text(1118)));
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- the sheet

CInsSheetRow::CInsSheetRow(int32_t mode, CKladeniData* laying, CKladeniData* result, CWnd* parent)
    : CDialog(IDD, parent), mode(mode), laying(laying), result(result)
{
    // A failed binding is just remembered here, since there is no window to close yet;
    // OnInitDialog() then ends the dialog with -1.
    bound = bar.bindAll();
    smallIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(129));
}

// The sheet owns its pages. Those never created are null, and deleting null does nothing.
CInsSheetRow::~CInsSheetRow()
{
    delete lineModify;
    delete lineParams;
    delete curveModify;
    delete curveParams;
}

// Mode 2 needs both records before its first solve, otherwise recompute() answers -1. Only the
// pointers are kept, so the records must outlive the sheet's use of them; recompute() copies from
// them and does not write to them.
void CInsSheetRow::setRunningMetreRecords(CKladeniBmData* first, CKladeniBmData* second)
{
    firstRunningMetre = first;
    secondRunningMetre = second;
}

void CInsSheetRow::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1004, helpButton);
    DDX_Control(dx, 1, okButton);
    DDX_Control(dx, 1024, repickButton);
    DDX_Control(dx, 1013, tabs);
}

BEGIN_MESSAGE_MAP(CInsSheetRow, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, 1013, onTabChange)
    ON_BN_CLICKED(1024, onRepick)
    ON_BN_CLICKED(1004, onHelp)
END_MESSAGE_MAP()

bool CInsSheetRow::modifyTabOffered() const
{
    // Mode 2's style 2 corresponds to style 3 elsewhere, as in the line page's enableByStyle(),
    // hence the mirrored conditions.
    const int32_t style = laying->style;
    return style == 0 || (style == 3 && mode != 2) || (style == 2 && mode == 2);
}

// A field command's row (modify 7) is tuned on the modification page alone; without that page the
// parameters page stays, so the sheet is never empty.
bool CInsSheetRow::paramsTabOffered() const { return !(laying->modify == 7 && modifyTabOffered()); }

// Pages come into being on demand, so callers get just those that exist and need no null checks.
std::vector<CRowPage*> CInsSheetRow::pages() const
{
    std::vector<CRowPage*> made;
    for (CRowPage* page : std::initializer_list<CRowPage*>{lineModify, lineParams, curveModify, curveParams})
        if (page) made.push_back(page);
    return made;
}

BOOL CInsSheetRow::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (smallIcon) SetIcon(smallIcon, FALSE);
    if (!bound) {
        EndDialog(-1);
        return TRUE;
    }
    if (mode == 1) {
        repickButton.SetWindowText(InsertDbText(5703, 100).c_str());
        repickButton.EnableWindow(laying->fieldKind == -1);
    } else {
        if (laysIntoField(*laying)) SetWindowText(InsertDbText(5762, 100).c_str());
        repickButton.SetWindowText(InsertDbText(5702, 100).c_str());
        // In mode 0 repicking stays open for a free row (fieldKind -1) and for modify 7; mode 2
        // does not offer it.
        const bool off = (laying->fieldKind != -1 && laying->modify != 7) || mode == 2;
        repickButton.EnableWindow(!off);
    }
    // After a pick, rect still holds the place recorded by endForPick().
    if (!afterPick) loadRect();
    insertTabs();
    if (!showCurrentPage()) {
        CallMsgBoxByIdEx(m_hWnd, 5156, kStopIcon, nullptr);
        EndDialog(-1);
        return TRUE;
    }
    // Only the corner is restored; SWP_NOSIZE keeps the size given by the template.
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CInsSheetRow::insertTabs()
{
    // With a single tab left, its index is 0 whichever page it shows, so a remembered 1 must not
    // survive.
    if (modifyTabOffered()) InsertTextTab(tabs, tabs.GetItemCount(), 5700);
    else currentTab = 0;
    if (paramsTabOffered()) InsertTextTab(tabs, tabs.GetItemCount(), 5701);
    else currentTab = 0;
}

// Chooses the page from the tab and the mode, creating it on first use. Returns false when memory
// runs out or the page cannot be placed, and the callers then end the dialog. An unknown mode
// shows no page and still counts as success.
bool CInsSheetRow::showCurrentPage()
{
    if (mode < 0 || mode > 2) return true;
    const bool line = mode != 1;
    bool modifyPage = false;
    // Tab 0 means the modification page only if that page is offered; otherwise tab 0 is the
    // parameters page.
    if (!modifyTabOffered()) currentTab = 0;
    else modifyPage = currentTab == 0 || !paramsTabOffered();
    CRowPage* page = nullptr;
    if (modifyPage) {
        if (line) page = lineModify ? lineModify : (lineModify = new (std::nothrow) CInsPageLineModify);
        else page = curveModify ? curveModify : (curveModify = new (std::nothrow) CInsPageCurveModify);
    } else {
        if (line) page = lineParams ? lineParams : (lineParams = new (std::nothrow) CInsPageLineParams);
        else page = curveParams ? curveParams : (curveParams = new (std::nothrow) CInsPageCurveParams);
    }
    if (!page) return false;
    // Has to precede placePage(), because the page's OnInitDialog() reaches the records and the
    // mode through this pointer.
    page->sheet = this;
    // A page that already has a window is reused along with what was typed in it.
    if (page->GetSafeHwnd()) return true;
    return placePage(page);
}

bool CInsSheetRow::placePage(CPropertyPage* page) { return PlacePageInTab(*this, tabs, *page); }

// Hands out the parameters page for the mode, creating the object without a window if need be;
// showCurrentPage() later finds and places the same object. The result is null when memory runs
// out.
CRowParamsPage* CInsSheetRow::paramsPage()
{
    if (mode == 1) return curveParams ? curveParams : (curveParams = new (std::nothrow) CInsPageCurveParams);
    return lineParams ? lineParams : (lineParams = new (std::nothrow) CInsPageLineParams);
}

// Changing visibility triggers the pages' OnShowWindow(), which reads the controls of a page being
// hidden and brings a page being shown up to date.
void CInsSheetRow::showPages(bool modifyPages)
{
    for (CRowPage* page : std::initializer_list<CRowPage*>{lineModify, curveModify})
        if (page && page->GetSafeHwnd()) page->ShowWindow(modifyPages ? SW_SHOW : SW_HIDE);
    for (CRowPage* page : std::initializer_list<CRowPage*>{lineParams, curveParams})
        if (page && page->GetSafeHwnd()) page->ShowWindow(modifyPages ? SW_HIDE : SW_SHOW);
}

void CInsSheetRow::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    const bool modifyPage = modifyTabOffered() && (currentTab == 0 || !paramsTabOffered());
    showPages(modifyPage);
    tabs.SetCurSel(modifyTabOffered() ? currentTab : 0);
}

void CInsSheetRow::onTabChange(NMHDR*, LRESULT* answer)
{
    *answer = 0;
    if (tabs.SendMessage(TCM_GETROWCOUNT) == 0) return;
    // GetCurSel() gives -1 when nothing is selected, which counts as the first tab.
    currentTab = tabs.GetCurSel() == 1 ? 1 : 0;
    if (!showCurrentPage()) {
        EndDialog(-1);
        return;
    }
    showPages(currentTab == 0 && modifyTabOffered());
}

// The single way to the solver. Input comes from laying and the solved row goes to result; which
// library function runs depends on the mode and on whether the row belongs to a field. A function
// that was not bound gives -1, the same as a failed solve.
int32_t CInsSheetRow::recompute()
{
    if (mode == 0 || mode == 1) {
        // A free straight row has no use for flags. Mode 1 must keep them, since the arc page sets
        // kAlongLine there.
        if (mode == 0 && laying->fieldKind == -1) laying->flags = 0;
        void* slot = laying->fieldKind == -1 ? bar.GetRowSetting : bar.GetRowSetting2;
        if (!slot) return -1;
        // The library gives an untyped address, so RowSettingFn has to match the function's real
        // signature.
        return CModule::slotAs<RowSettingFn>(slot)(laying, result);
    }
    if (mode != 2 || !firstRunningMetre || !secondRunningMetre || !bar.GetRowSetting3) return -1;
    // Fresh records filled by assignment, which leaves the coefficient out: the copies keep it at 0.
    CKladeniBmData first, second;
    first = *firstRunningMetre;
    second = *secondRunningMetre;
    // The shared input overwrites the matching values of the copies, so the pages' current edits
    // reach the solver.
    copyLayingToRunningMetre(*laying, first);
    copyLayingToRunningMetre(*result, second);
    // -1 failed, 0 refused, 1 solved; a failure changes nothing.
    const int32_t answer = CModule::slotAs<RunningMetreRowFn>(bar.GetRowSetting3)(&first, &second);
    if (answer == -1) return -1;
    // Copied back after a refusal as well, which is why the pages restore the field they changed
    // once they see 0.
    copyRunningMetreToLaying(first, *laying);
    copyRunningMetreToLaying(second, *result);
    return answer;
}

// Closes the dialog so that a distance can be picked, with the code as the dialog's result.
// Nothing goes to the registry: the state stays in the sheet and page objects, and afterPick
// protects it when they are shown again.
void CInsSheetRow::endForPick(int32_t code)
{
    afterPick = true;
    for (CRowPage* page : pages()) page->afterPick = true;
    // The position can be read only while the window still exists, so this precedes EndDialog().
    GetWindowRect(&rect);
    EndDialog(code);
}

void CInsSheetRow::loadRect()
{
    UnitsAndInputs units;
    // Besides the rectangle, this passes the record's diameter through the units helper.
    // OnInitDialog() skips the method after a pick, so a reopened sheet does not do it a second
    // time.
    units.rozmerProNacteni(&laying->diameter, nullptr, -1, 0);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsSheetRow").c_str())) return;
    int32_t stored[4];
    // rect is replaced only when the stored value could be read as four 32-bit numbers; otherwise
    // it keeps what it had.
    if (ReadExactBin(registry, u"Rect", stored, sizeof stored)) rect = RECT{stored[0], stored[1], stored[2], stored[3]};
    registry.CloseTzKey();
}

void CInsSheetRow::saveRect()
{
    UnitsAndInputs units;
    units.rozmerProUlozeni(nullptr, &laying->diameter);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsSheetRow").c_str())) return;
    // Same order and width as loadRect() expects: left, top, right, bottom.
    const int32_t stored[4] = {int32_t(rect.left), int32_t(rect.top), int32_t(rect.right), int32_t(rect.bottom)};
    // A function looked up in the library, so it is tested before the call.
    if (registry.SetTzBin) registry.SetTzBin(u"Rect", stored, sizeof stored);
    registry.CloseTzKey();
}

void CInsSheetRow::savePages()
{
    // A page that was never opened is not in the list, so its stored settings stay as they were.
    for (CRowPage* page : pages()) page->saveSettings();
}

void CInsSheetRow::closeSaving()
{
    // Refreshes rect first, because saveRect() writes the member and not the live window position.
    GetWindowRect(&rect);
    saveRect();
    savePages();
}

void CInsSheetRow::OnOK()
{
    closeSaving();
    EndDialog(1);
}

void CInsSheetRow::onRepick()
{
    closeSaving();
    // Ends with 15 for a straight row or 16 for an arc, after saving as OK does. Mode 2 has no
    // code here, and its button is disabled.
    if (mode == 0) EndDialog(15);
    else if (mode == 1) EndDialog(16);
}

// Saves no settings. The pages write into laying as the user works, so the record keeps those
// changes and the caller has to go by the 2.
void CInsSheetRow::OnCancel() { EndDialog(2); }

void CInsSheetRow::onHelp()
{
    // Each mode has its own help topic; 0 stands for none and opens nothing.
    const int32_t topic = mode == 0 ? 41 : mode == 1 ? 42 : mode == 2 ? 101 : 0;
    if (topic) ShowHelpTopic(m_hWnd, topic);
}
