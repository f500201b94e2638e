/*
 * Shows an element's levels for editing, marks one of them as current and on OK hands that choice
 * to the bar plug-in. The list does the work on the rows, while the dialog keeps the buttons, the
 * current name and the value text in step with it. A distance pick in the drawing closes the
 * window with code 116 after copying the rows to savedRows; pickLevelDistance then changes that
 * copy, and the next showing of the same object rebuilds the list from it.
 */
#include <new>

#include "BarApp.h"
#include "CModule.h"
#include "ContextHelp.h"
#include "LevelParamData.h"
#include "PlacementDialogs.h"
#include "UnitsAndInputs.h"

namespace {

using SetLevelParamFn = uint8_t (*)(int32_t index, uint8_t replace);
using GetDistFromRefPntFn = uint8_t (*)(uint8_t* side, double* distance);

constexpr int kPickCode = 116;
// Comes from the list's context menu, which names this dialog as its owner window.
constexpr int kPickCommand = 32771;

// Set only while a dialog's OK hands its levels to the plug-in.
CDefLevelDlg* g_confirming = nullptr;

}  // namespace

CDefLevelDlg* OpenLevelDialog() { return g_confirming; }

CDefLevelDlg::CDefLevelDlg(double cover, double* level, bool spatial, bool planePicked, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {}), value(level ? *level : 0.0), list(spatial)
{
    list.defaultCover = cover;
    list.pickAllowed = planePicked;
}

CDefLevelDlg::~CDefLevelDlg()
{
    // OpenLevelDialog must not return a destroyed dialog.
    if (g_confirming == this) g_confirming = nullptr;
    savedRows.removeAll();
}

BEGIN_MESSAGE_MAP(CDefLevelDlg, CEndCodeDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, 1302, OnItemChanged)
    ON_BN_CLICKED(1303, OnCurrent)
    ON_BN_CLICKED(1304, OnInsertBefore)
    ON_BN_CLICKED(1305, OnInsertAfter)
    ON_BN_CLICKED(1306, OnDelete)
    ON_BN_CLICKED(1003, OnHelp)
END_MESSAGE_MAP()

void CDefLevelDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1305, afterButton);
    DDX_Control(dx, 1303, currentButton);
    DDX_Control(dx, 1306, deleteButton);
    DDX_Control(dx, 1304, beforeButton);
    DDX_Control(dx, 1302, list);
    DDX_Text(dx, 1307, currentName);
    DDX_Text(dx, 1308, valueText);
}

void CDefLevelDlg::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

void CDefLevelDlg::enableDelete() { enable(1306, list.selectedRow() > 0); }

BOOL CDefLevelDlg::OnInitDialog()
{
    CEndCodeDialog::OnInitDialog();
    if (restore) {
        // The saved rows begin with the base row, so numbering restarts at 0, not at 1 as in
        // loadLevels.
        list.rowCounter = 0;
        for (CSeznam* item = savedRows.getHead(); item; item = CSeznam::getNext(item))
            list.addLevelRow(static_cast<CLevelParamData*>(item)->record);
        savedRows.removeAll();
    } else if (!list.loadLevels(&currentName)) {
        EndDialog(-1);
        return TRUE;
    }
    enableDelete();
    UnitsAndInputs units;
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    valueText = buffer;
    UpdateData(FALSE);
    return TRUE;
}

void CDefLevelDlg::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = list.selectedRow();
    if (row < 0) {
        for (int id : {1304, 1305, 1306, 1303}) enable(id, false);
        return;
    }
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // A row that loses its selection or focus is reported too; only a gained selection sets the
    // buttons.
    if (!(change->uNewState & LVIS_SELECTED)) return;
    if (change->iItem == 0) {
        enable(1304, false);
        enable(1306, false);
    } else {
        enable(1304, true);
        // The current level cannot be deleted. It is known by its name, not by a row index, so
        // inserting or deleting rows does not shift it.
        enable(1306, list.GetItemText(change->iItem, 1) != currentName);
    }
    enable(1305, true);
    enable(1303, true);
}

void CDefLevelDlg::OnCurrent()
{
    list.selectedName(currentName);
    enable(1306, false);
    UpdateData(FALSE);
}

void CDefLevelDlg::OnInsertBefore()
{
    list.insertBeforeSelected();
    enableDelete();
}

void CDefLevelDlg::OnInsertAfter()
{
    list.insertAfterSelected();
    enableDelete();
}

void CDefLevelDlg::OnDelete() { list.deleteSelected(); }

void CDefLevelDlg::OnHelp() { ShowHelpTopic(m_hWnd, 19); }

BOOL CDefLevelDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kPickCommand && HIWORD(wParam) == 0) {
        if (!UpdateData(TRUE)) return TRUE;
        // Makes the next OnInitDialog read savedRows instead of asking the plug-in again, which
        // would drop the edits made so far.
        restore = true;
        savedRows.removeAll();
        list.saveRows(savedRows);
        EndDialog(kPickCode);
        return TRUE;
    }
    return CEndCodeDialog::OnCommand(wParam, lParam);
}

void CDefLevelDlg::pickLevelDistance()
{
    int32_t row = 0, column = 0;
    list.getEditCell(row, column);
    // The base row is saved as well, so a row number of the list is also the index in savedRows.
    auto* level = static_cast<CLevelParamData*>(savedRows.getAt(row));
    if (!level) return;
    auto pick = CModule::slotAs<GetDistFromRefPntFn>(BarApp().bar.GetDistFromRefPnt);
    if (!pick) return;
    // The pick works on copies: when it fails or throws, the saved level keeps its old side and
    // distance.
    uint8_t side = level->record.side;
    double distance = level->record.distance;
    try {
        if (!pick(&side, &distance)) return;
    } catch (...) {
        return;
    }
    level->record.side = side;
    level->record.distance = distance;
    // Keeps the distance in the column where the menu was opened: addLevelRow shows it in column 3
    // when surface is 0, in column 4 otherwise.
    level->record.surface = column == 3 ? 0 : 1;
}

void CDefLevelDlg::exportLevels(void (*callback)(void*)) { list.exportLevels(callback); }

void CDefLevelDlg::OnOK()
{
    g_confirming = this;
    // A name that is not in the list gives 0, the base row.
    const int32_t index = list.indexOfName(currentName);
    if (auto set = CModule::slotAs<SetLevelParamFn>(BarApp().bar.SetLevelParam)) set(index, 1);
    g_confirming = nullptr;
    CDialog::OnOK();
}
