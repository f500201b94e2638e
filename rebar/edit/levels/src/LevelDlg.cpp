/*
 * Lets the user switch levels on, check up to three of them and choose a variant for the first
 * two, and writes the choice to the caller's record. RunLevelDlg shows the dialog in a loop: an
 * end code of 132 or 133 opens the level one or level two dialog after this one has closed, and
 * then shows the same object again. Its members therefore carry the choices from one showing to
 * the next, while the registry supplies them for the first showing and receives them on OK.
 */
#include "LevelDlg.h"

#include <memory>
#include <new>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "TzRegistry.h"

namespace {
constexpr int kHelpTopic = 63;
constexpr int32_t kMarkupParams[] = {222};
constexpr int kMarkupIds[5] = {1126, 1133, 1138, 1143, 1135};
// The pictures of types 0 to 7, 10 and 11.
constexpr int kPictureIds[10] = {1124, 1125, 1130, 1131, 1134, 1136, 1140, 1141, 1132, 1137};

// The controls each level's check box enables.
constexpr int kGroupOne[] = {1121, 1253, 1254, 1124, 1125, 1132, 1137, 1126, 1135};
constexpr int kGroupTwo[] = {1122, 1127, 1128, 1130, 1131, 1134, 1136, 1133, 1138};
constexpr int kGroupThree[] = {1129, 1140, 1141, 1143};
}  // namespace

CLevel::CLevel(LevelDlgParams* record, CWnd* parent) : CDialog(IDD, parent), record(record)
{
    // Any nonzero value becomes 1, because levelsOn is also the index of a radio button.
    if (record) levelsOn = record->levelsOn ? 1 : 0;
}

void CLevel::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < 5; ++i) DDX_Control(dx, kMarkupIds[i], markups[i]);
    for (int i = 0; i < 10; ++i) DDX_Control(dx, kPictureIds[i], pictures[i]);
    DDX_Radio(dx, 1012, levelsOn);
    DDX_Check(dx, 1118, Level1);
    DDX_Check(dx, 1119, Level2);
    DDX_Check(dx, 1120, Level3);
    DDX_Radio(dx, 1253, level1Radio);
    DDX_Radio(dx, 1127, L2_Radio);
}

BEGIN_MESSAGE_MAP(CLevel, CDialog)
    ON_BN_CLICKED(1118, onLevel1Box)
    ON_BN_CLICKED(1119, onLevel2Box)
    ON_BN_CLICKED(1120, onLevel3Box)
    ON_BN_CLICKED(1012, onSwitch)
    ON_BN_CLICKED(1117, onSwitch)
    ON_BN_CLICKED(1121, onLevelOne)
    ON_BN_CLICKED(1122, onLevelTwo)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CLevel::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    for (CStaticNew& markup : markups) markup.setParams(kMarkupParams, 1);
    // Only the first showing loads the registry; later it would overwrite choices made before a
    // level's dialog was opened.
    if (!reopened) loadState();
    enableLevels();
    UpdateData(FALSE);
    return TRUE;
}

void CLevel::enableGroup(int level, bool on)
{
    auto apply = [&](const auto& ids) {
        // Ids without a control in the dialog are skipped.
        for (int id : ids)
            if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
    };
    if (level == 1) apply(kGroupOne);
    if (level == 2) apply(kGroupTwo);
    if (level == 3) apply(kGroupThree);
}

void CLevel::enableLevels()
{
    const bool on = levelsOn != 0;
    for (int id : {1118, 1119, 1120})
        if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
    // A group needs both the main switch and its own box. Switching levels off greys everything
    // but keeps the boxes' states for switching on again.
    enableGroup(1, on && Level1);
    enableGroup(2, on && Level2);
    enableGroup(3, on && Level3);
}

void CLevel::onLevelBox(int id)
{
    if (!UpdateData(TRUE)) return;
    // One level stays checked: clearing the last one checks level one again.
    if (!Level1 && !Level2 && !Level3) {
        // If level two was the last one and its box is cleared, level one is checked and its group
        // enabled here, then group two is disabled below. When box 1118 itself was cleared, the
        // line for that id enables the group.
        Level1 = 1;
        if (id != 1118) enableGroup(1, true);
    }
    if (id == 1118) enableGroup(1, Level1 != 0);
    if (id == 1119) enableGroup(2, Level2 != 0);
    if (id == 1120) enableGroup(3, Level3 != 0);
    // Shows the box that was checked again above.
    UpdateData(FALSE);
}

void CLevel::onSwitch()
{
    if (!UpdateData(TRUE)) return;
    enableLevels();
}

void CLevel::writeParams()
{
    if (!record) return;
    record->levelsOn = levelsOn;
    // With levels off the record's three level values stay as they were, so readers must look at
    // levelsOn first.
    if (!levelsOn) return;
    // 0 means the level is off, 1 and 2 are its radio buttons: a checked level with the second
    // button gives 2.
    record->level1 = Level1 ? (level1Radio == 1 ? 2 : 1) : 0;
    record->level2 = Level2 ? (L2_Radio == 1 ? 2 : 1) : 0;
    record->level3 = Level3 != 0;
}

void CLevel::saveState()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    WriteLevelDlgState(registry, LevelDlgState{Level1, Level2, Level3, L2_Radio});
}

void CLevel::loadState()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    LevelDlgState state{Level1, Level2, Level3, L2_Radio};
    // If nothing could be read, the members keep their initial values.
    if (!ReadLevelDlgState(registry, state)) return;
    Level1 = state.Level1;
    Level2 = state.Level2;
    Level3 = state.Level3;
    L2_Radio = state.L2_Radio;
}

void CLevel::openLevel(int code)
{
    if (!UpdateData(TRUE)) return;
    // Written before closing, so the record already holds the current choice when the level's
    // dialog runs. The registry is left for OnOK.
    writeParams();
    reopened = true;
    EndDialog(code);
}

void CLevel::OnOK()
{
    if (!UpdateData(TRUE)) return;
    writeParams();
    saveState();
    CDialog::OnOK();
}

void CLevel::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

int32_t RunLevelDlg(CLevel& dialog)
{
    const HWND owner = dialog.record ? static_cast<HWND>(dialog.record->hwndOwner) : nullptr;
    for (;;) {
        // Each DoModal creates the window anew from the same object, so OnInitDialog runs on every
        // pass.
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        if (code == 1 || code == 2) return code;
        if (code == 132) {
            // True from the level's dialog leads back to this one; false ends the loop with the
            // code that opened it. The level two branch works alike.
            if (!RunLevelOneDialog(dialog, owner)) return 132;
        } else if (code == 133) {
            if (!RunLevelTwoDialog(dialog, owner)) return 133;
        } else {
            return -1;
        }
    }
}

int32_t RunLevelDlg(LevelDlgParams* record)
{
    if (!record) return -1;
    // The nothrow form gives null when memory runs out, so the failure can be reported by a
    // message instead of an exception.
    std::unique_ptr<CLevel> dialog(new (std::nothrow)
                                       CLevel(record, CWnd::FromHandle(static_cast<HWND>(record->hwndOwner))));
    if (!dialog) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return -1;
    }
    return RunLevelDlg(*dialog);
}

