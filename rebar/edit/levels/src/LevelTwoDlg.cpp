/*
 * Runs the modal dialog of level two, whose three lengths come from the bar plug-in and whose
 * steel and diameter come from the caller's record. RunLevelTwoDialog shows one CLevel2 object
 * repeatedly: codes 106 and 143 close it so that steel data can be taken from a bar, and it then
 * reopens with its texts kept. Lengths are edited as text in drawing units and go back in storage
 * units on OK. Variant 1 hides the steel, diameter and anchorage controls, and its OK leaves the
 * record alone.
 */
#include "LevelTwoDlg.h"

#include <memory>
#include <new>

#include "CModule.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "HoleMenu.h"
#include "LengthDialogs.h"
#include "LevelDlg.h"
#include "PvReoCommon.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
using LengthsFn = bool (*)(double* length, double* bend, double* anchorage);
using SetLengthsFn = void (*)(double* length, double* bend, double* anchorage);

// The record's class texts are 50 characters that need not be terminated.
void copyClass(const char16_t* from, char16_t (&to)[50]) { SafeCopyText(from, to, 50); }

void selectWhole(HWND edit)
{
    if (!::IsWindow(edit)) return;
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

// An id without a control gives an all-zero rectangle. The mapping treats the RECT as its two
// corner points.
RECT clientRectOf(HWND dialog, int id)
{
    RECT r{};
    if (HWND item = ::GetDlgItem(dialog, id)) {
        ::GetWindowRect(item, &r);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}
}  // namespace

CLevel2::CLevel2(int32_t variant, LevelDlgParams* record, CWnd* parent)
    : CDialog(IDD, parent), variant(variant == 1 ? 1 : 0), record(record)
{
    // The parameter hides the member of the same name, so this-> is needed to read the normalised
    // value: for 5 the parameter still says 5 while the member is 0.
    if (this->variant == 0) {
        steel.setSteelCombos(&steelIndex, &steelCombo, &steel2Index, &steel2Combo);
        steel.setDiameterCombo(&diameterIndex, &diameterCombo);
    }
}

// Handlers call UpdateData(TRUE) before they ask the steel helper for a diameter, so that the
// index members whose addresses it was given match the screen.
void CLevel2::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1021, diameterCombo);
    DDX_Control(dx, 1039, steelCombo);
    DDX_Control(dx, 1040, steel2Combo);
    DDX_Control(dx, 1144, lengthEdit);
    DDX_Control(dx, 1025, bendEdit);
    DDX_Control(dx, 1074, anchorEdit);
    DDX_Control(dx, 1100, picture);
    DDX_CBIndex(dx, 1021, diameterIndex);
    DDX_CBIndex(dx, 1039, steelIndex);
    DDX_CBIndex(dx, 1040, steel2Index);
    DDX_Text(dx, 1144, lengthText);
    DDX_Text(dx, 1025, bendText);
    DDX_Text(dx, 1074, anchorText);
}

BEGIN_MESSAGE_MAP(CLevel2, CDialog)
    ON_CBN_SELCHANGE(1021, onDiameter)
    ON_CBN_SELCHANGE(1039, onSteel)
    ON_CBN_SELCHANGE(1040, onSteel2)
    ON_EN_KILLFOCUS(1144, onLengthLeft)
    ON_EN_KILLFOCUS(1025, onBendLeft)
    ON_EN_KILLFOCUS(1074, onAnchorLeft)
    ON_BN_CLICKED(1137, onAnchorage0)
    ON_BN_CLICKED(1135, onAnchorage1)
    ON_BN_CLICKED(1107, onTakeBar)
    ON_BN_CLICKED(1038, onTakeSteel)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CLevel2::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The closing handlers leave this set and the object is shown again; without the reset,
    // leave() would ignore every edit after reopening.
    ending = false;
    PrepareEditDialog(*this, IDD);
    picture.setKind(variant == 0 ? 8 : 9);
    if (variant == 0) {
        if (!steel.fillCombos()) {
            EndDialog(-1);
            return TRUE;
        }
        // One more than the record's 50 characters, for the terminator.
        char16_t grade[51] = {};
        if (record) SafeCopyText(record->steelClass, grade, 51);
        steel.selectSteelClassByName(grade);
        // The record holds metres, the combo millimetres: 0.012 becomes 12.
        steel.selectDiameter(record ? record->diameter * 1000 : 0);
    } else {
        shortenForTheSecondVariant();
    }
    // Only the first showing asks the plug-in. After a bar was taken, the typed texts are still in
    // the members and must not be overwritten.
    if (!reopened && !askLengths()) {
        EndDialog(-1);
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CLevel2::shortenForTheSecondVariant()
{
    for (int id : {1107, 1021, 1038, 1039, 1040, 1132, 1074, 1135, 1137})
        if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, SW_HIDE);
    // Hidden windows keep their rectangles, so 1074 can still be measured. If its bottom is at 120
    // and that of 1025 at 95, d is 25: the picture and the window lose 25 pixels and the buttons
    // move up by 25.
    const int d = clientRectOf(m_hWnd, 1074).bottom - clientRectOf(m_hWnd, 1025).bottom;
    const RECT picture = clientRectOf(m_hWnd, 1100);
    if (HWND item = ::GetDlgItem(m_hWnd, 1100))
        ::SetWindowPos(item, nullptr, 0, 0, picture.right - picture.left, picture.bottom - picture.top - d,
                       SWP_NOMOVE | SWP_NOZORDER);
    for (int id : {1, 2, 1010}) {
        const RECT r = clientRectOf(m_hWnd, id);
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(item, nullptr, r.left, r.top - d, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - d,
                   SWP_NOMOVE | SWP_NOZORDER);
    SetWindowText(EditDbString(5850, 1024).GetString());
}

// The three lengths of the bar plug-in, in drawing units.
bool CLevel2::askLengths()
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    double values[3] = {};
    // The order of the pointers is fixed: length, bend, anchorage. The texts array below follows
    // it, as does OnOK.
    if (!CModule::slotAs<LengthsFn>(bar.GetDataLevel2)(&values[0], &values[1], &values[2])) return false;
    CString* texts[3] = {&lengthText, &bendText, &anchorText};
    for (int i = 0; i < 3; ++i) {
        char16_t buffer[400] = {};
        // Converts the value in place and prints it: at 1000 drawing units a metre, 0.5 is shown
        // as 500.
        units.rozmerProNacteni(&values[i], buffer, -1, 0);
        buffer[399] = 0;
        *texts[i] = buffer;
    }
    return true;
}

// Parses the text and prints it in the drawing's format. No unit changes, as the text is already
// in drawing units.
void CLevel2::reformat(CString& text)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, win::toDouble(text.GetString()), 0);
    buffer[399] = 0;
    text = buffer;
}

void CLevel2::leave(CString& text)
{
    // A focus loss caused by closing must not reformat texts that the closing handler has already
    // read.
    if (ending || !UpdateData(TRUE)) return;
    reformat(text);
    UpdateData(FALSE);
}

BOOL CLevel2::PreTranslateMessage(MSG* msg)
{
    // Enter in one of the three edits arrives as this message. Returning TRUE keeps it from the
    // default handling, so the dialog stays open with the reformatted text selected.
    if (msg->message == kMsgEditEnter) {
        const std::pair<CEditNew*, CString*> edits[] = {
            {&lengthEdit, &lengthText}, {&bendEdit, &bendText}, {&anchorEdit, &anchorText}};
        for (const auto& [edit, text] : edits)
            if (msg->hwnd == edit->GetSafeHwnd()) {
                leave(*text);
                selectWhole(msg->hwnd);
                return TRUE;
            }
    }
    return CDialog::PreTranslateMessage(msg);
}

// Replaces the bend text, typed or not, with the value for the chosen bar: at a factor of 2.5, an
// 8 mm bar gives 20 mm. The first UpdateData saves the other edits, which the second one would
// otherwise overwrite.
void CLevel2::onDiameter()
{
    if (!UpdateData(TRUE)) return;
    FormatBendDiameter(1, steel.getDiameter(), bendText);
    UpdateData(FALSE);
}

void CLevel2::onSteel()
{
    steel.onSteelChanged(1);
    onDiameter();
}

void CLevel2::onSteel2()
{
    steel.onSteelChanged(0);
    onDiameter();
}

// Takes the classes from the record and the diameter from the combo. When the calculation returns
// false, the anchorage text stays as it was.
void CLevel2::anchorage(int32_t mode)
{
    if (!UpdateData(TRUE) || !record) return;
    AnchorLengthData data;
    std::copy(record->steelClass, record->steelClass + 50, data.steelGrade);
    std::copy(record->concreteClass, record->concreteClass + 50, data.concreteClass);
    data.lapLength = mode;
    data.bondCondition = 4;
    data.diameter = steel.getDiameterStorage() * 1000;
    if (RunDesignCodeAnchorage(data, this)) {
        // The result is in millimetres and the conversion starts from metres: 480 becomes 0.48
        // before it is formatted.
        double length = data.anchorValue / 1000;
        char16_t buffer[400] = {};
        units.rozmerProNacteni(&length, buffer, -1, 0);
        buffer[399] = 0;
        anchorText = buffer;
    }
    UpdateData(FALSE);
}

// The record must not be null; each caller checks it first.
void CLevel2::takeSteelClasses()
{
    char16_t first[kSteelTextCapacity] = {}, second[kSteelTextCapacity] = {};
    steel.getSteelClasses(first, second);
    copyClass(first, record->steelClass);
    copyClass(second, record->steelClass2);
}

// The choices go into the record before closing, because pickBarDiameter works from the record and
// the next showing selects its combos from it.
void CLevel2::onTakeBar()
{
    if (!UpdateData(TRUE) || !record) return;
    record->diameter = steel.getDiameterStorage();
    takeSteelClasses();
    reopened = true;
    ending = true;
    EndDialog(143);
}

// Stores only the diameter; pickBarSteel writes the steel class itself once a bar gives one.
void CLevel2::onTakeSteel()
{
    if (!UpdateData(TRUE) || !record) return;
    record->diameter = steel.getDiameterStorage();
    reopened = true;
    ending = true;
    EndDialog(106);
}

void CLevel2::OnOK()
{
    if (!UpdateData(TRUE)) return;
    MBarArx bar;
    // Without the plug-in nothing is stored and the dialog stays open.
    if (!bar.bindAll()) return;
    double values[3] = {};
    const CString* texts[3] = {&lengthText, &bendText, &anchorText};
    for (int i = 0; i < 3; ++i) units.rozmerProUlozeni(texts[i]->GetString(), &values[i]);
    CModule::slotAs<SetLengthsFn>(bar.SetDataLevel2)(&values[0], &values[1], &values[2]);
    if (variant == 0 && record) {
        record->diameter = steel.getDiameterStorage();
        takeSteelClasses();
    }
    ending = true;
    CDialog::OnOK();
}

void CLevel2::onHelp() { ShowHelpTopic(m_hWnd, variant == 0 ? 65 : 66); }

void CLevel2::pickBarSteel()
{
    char16_t grade[kSteelTextCapacity] = {};
    int32_t index = -1;
    if (record && steel.getBarSteel(grade, &index)) copyClass(grade, record->steelClass);
}

// A failed pick leaves the record unchanged, and an empty grade keeps the old class. The diameter
// returns to metres: 16 becomes 0.016.
void CLevel2::pickBarDiameter()
{
    if (!record) return;
    char16_t current[51] = {}, grade[kSteelTextCapacity] = {};
    SafeCopyText(record->steelClass, current, 51);
    double millimetres = 0;
    if (!steel.getBarDiameterMm(current, &millimetres, grade)) return;
    if (grade[0]) copyClass(grade, record->steelClass);
    record->diameter = millimetres / 1000;
}

// OK and Cancel both return true. False means that the dialog could not be created or ended with
// another code, such as the -1 of OnInitDialog.
bool RunLevelTwoDialog(CLevel& level, HWND owner)
{
    std::unique_ptr<CLevel2> dialog(new (std::nothrow) CLevel2(level.L2_Radio, level.record, CWnd::FromHandle(owner)));
    if (!dialog) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return false;
    }
    for (;;) {
        const INT_PTR code = dialog->DoModal();
        if (code == 1 || code == 2) return true;
        if (code == 106) dialog->pickBarSteel();
        else if (code == 143) dialog->pickBarDiameter();
        else return false;
    }
}
