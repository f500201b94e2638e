/*
 * Edits the vertical bars on the third tab: steel class, corner bars, intermediate bars in both
 * directions and clasps, together with the resulting reinforcement ratio and bar spacings. Those
 * results are computed from the record and not from the controls, so the handlers here first call
 * saveToRecord and then the show methods that their change affects. Four steel selectors work
 * behind the lists; they share the class lists and their index variables, and each has a diameter
 * list of its own. Check boxes switch their groups of controls on and off through kGroups.
 */
#include <cstdio>

#include "CColumnSheet.h"
#include "ColumnValues.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

// Positions in edits[], kEditIds and kEditKinds alike, so a new box needs an entry at the same
// place in all of them.
enum { kRatioEdit, kCornerX, kCornerXPitch, kCornerY, kCornerYPitch, kXCount, kXSpacingEdit, kYCount, kYSpacingEdit,
       kClaspPitch };
constexpr int kEditIds[10] = {1189, 1194, 1195, 1196, 1197, 1199, 1235, 1202, 1236, 1204};
// The four count boxes have kind 1; the ratio, pitch and spacing boxes have kind 2.
constexpr int kEditKinds[10] = {2, 1, 2, 1, 2, 1, 2, 1, 2, 2};
constexpr int kDiameterIds[4] = {1193, 1200, 1201, 1203};
constexpr UINT kPictureBitmap = 198;

// The controls a check box enables, the template's statics among them when it has them.
struct Group {
    int checkBox;
    int controls[6];
};
// A 0 fills an unused place and is skipped in enableGroup.
constexpr Group kGroups[3] = {
    {1190, {1200, 1199, 1222, 1225, 1226, 0}},
    {1191, {1201, 1202, 1223, 1227, 1228, 0}},
    {1192, {1242, 1203, 1204, 1224, 1229, 1230}},
};

using FillComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);

// Without a selection the field keeps its old text.
template <size_t N>
void putSelected(CComboBox& box, char16_t (&field)[N])
{
    if (box.GetCurSel() != CB_ERR) put(field, itemText(box, box.GetCurSel()).c_str());
}

// The list is in millimetres and the record in metres, so the item 16 is stored as 0.016;
// loadFromRecord multiplies by 1000 on the way back. Without a selection the field is left alone.
void putDiameter(CComboBox& box, double& field)
{
    if (box.GetCurSel() != CB_ERR) field = win::toDouble(itemText(box, box.GetCurSel()).c_str()) * 0.001;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColumnVertPos, CColumnPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, 1164, 1164, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1239, 1239, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1241, 1241, onPick)
    ON_BN_CLICKED(CColumnVertPos::kInterX, onInterX)
    ON_BN_CLICKED(CColumnVertPos::kInterY, onInterY)
    ON_BN_CLICKED(CColumnVertPos::kClasp, onClasp)
    ON_CBN_SELCHANGE(CColumnVertPos::kSteel, onSteel)
    ON_CBN_SELCHANGE(CColumnVertPos::kSteel2, onSteel2)
    ON_CBN_SELCHANGE(CColumnVertPos::kCornerDiameter, onCornerDiameter)
    ON_CBN_SELCHANGE(CColumnVertPos::kXDiameter, onXDiameter)
    ON_CBN_SELCHANGE(CColumnVertPos::kYDiameter, onYDiameter)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1194, 1199, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1202, 1202, onEditLeft)
END_MESSAGE_MAP()

CColumnVertPos::CColumnVertPos(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units)
    : CColumnPage(IDD, sheet, record, units)
{
    for (int i = 0; i < 10; ++i) edits[i].setInputKind(kEditKinds[i]);
    for (int k = 0; k < 4; ++k) {
        // These pointers tie the selectors to members of this page, so a class chosen in the
        // shared lists concerns all four, while diameterIndex[k] belongs to selector k alone.
        steel[k].setSteelCombos(&steelIndex, &steelList, &steelIndex2, &steelList2);
        steel[k].setDiameterCombo(&diameterIndex[k], &diameters[k]);
        // The class lists are the first selector's to fill.
        steel[k].fillSteelLists = k == 0;
    }
    picture = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kPictureBitmap));
}

CColumnVertPos::~CColumnVertPos()
{
    // Here picture is the page's own and only bitmap, so it is deleted directly.
    if (picture) ::DeleteObject(picture);
}

void CColumnVertPos::DoDataExchange(CDataExchange* dx)
{
    CColumnPage::DoDataExchange(dx);
    DDX_Control(dx, kSteel, steelList);
    DDX_Control(dx, kSteel2, steelList2);
    DDX_Control(dx, kLayer, layers);
    DDX_Control(dx, kClaspLayer, claspLayers);
    for (int k = 0; k < 4; ++k) DDX_Control(dx, kDiameterIds[k], diameters[k]);
    for (int i = 0; i < 10; ++i) DDX_Control(dx, kEditIds[i], edits[i]);
    DDX_Control(dx, kPicture, pictureControl);
    // UpdateData carries the selections between the lists and these index variables, which are
    // what the selectors work on; onSteelChanged depends on this.
    DDX_CBIndex(dx, kSteel, steelIndex);
    DDX_CBIndex(dx, kSteel2, steelIndex2);
    for (int k = 0; k < 4; ++k) DDX_CBIndex(dx, kDiameterIds[k], diameterIndex[k]);
}

BOOL CColumnVertPos::OnInitDialog()
{
    CColumnPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    return TRUE;
}

void CColumnVertPos::initControls()
{
    // Has to come first, because the test below needs the filled class list and a chosen index. A
    // class that the record names but the list lacks is replaced by the chosen one, so that
    // loadFromRecord has a listed name to select.
    for (CSteelObject& selector : steel) selector.fillCombos();
    // The selectors keep the class chosen in their selection variable (the standard's default at first).
    if (steelList.FindStringExact(-1, get(record->VertClass).c_str()) == CB_ERR && steelIndex >= 0)
        put(record->VertClass, itemText(steelList, steelIndex).c_str());
    if (auto fill = CModule::slotAs<FillComboLayerFn>(FormworkApp()->common.FillComboLayer)) {
        fill(&layers, 2);
        fill(&claspLayers, 2);
    }
}

void CColumnVertPos::loadFromRecord()
{
    const std::u16string grade = get(record->VertClass);
    for (CSteelObject& selector : steel) selector.selectSteelClassByName(grade.c_str());
    // Selecting by name or diameter works on the index variables, so the boxes are set from them
    // explicitly, here and in the loop below.
    steelList.SetCurSel(steelIndex);
    selectText(layers, get(record->VertLayer).c_str());
    const double stored[4] = {record->CornerDiam, record->InterXDiam, record->InterYDiam, record->ClaspDiam};
    for (int k = 0; k < 4; ++k) {
        steel[k].selectDiameter(stored[k] * 1000);
        diameters[k].SetCurSel(diameterIndex[k]);
    }
    edits[kCornerX].SetWindowText(win::intToText(record->CornerXNum).c_str());
    showLength(edits[kCornerXPitch], record->CornerXPitch);
    edits[kCornerY].SetWindowText(win::intToText(record->CornerYNum).c_str());
    showLength(edits[kCornerYPitch], record->CornerYPitch);
    CheckDlgButton(kInterX, record->InterX ? BST_CHECKED : BST_UNCHECKED);
    edits[kXCount].SetWindowText(win::intToText(record->InterXNum).c_str());
    CheckDlgButton(kInterY, record->InterY ? BST_CHECKED : BST_UNCHECKED);
    edits[kYCount].SetWindowText(win::intToText(record->InterYNum).c_str());
    CheckDlgButton(kClasp, record->Clasp ? BST_CHECKED : BST_UNCHECKED);
    selectText(claspLayers, get(record->ClaspLayer).c_str());
    showLength(edits[kClaspPitch], record->ClaspPitch);
}

// The ratio and the two spacing boxes are not read back, because they only display results. The
// other boxes are read even while their group is disabled, so unticking a check box does not lose
// the values entered for it.
void CColumnVertPos::saveToRecord()
{
    putSelected(steelList, record->VertClass);
    putSelected(steelList2, record->VertMark);
    putSelected(layers, record->VertLayer);
    putDiameter(diameters[0], record->CornerDiam);
    const auto count = [this](int edit) {
        CString text;
        edits[edit].GetWindowText(text);
        return win::toInt(text.GetString());
    };
    record->CornerXNum = count(kCornerX);
    readLength(edits[kCornerXPitch], record->CornerXPitch);
    record->CornerYNum = count(kCornerY);
    readLength(edits[kCornerYPitch], record->CornerYPitch);
    record->InterX = IsDlgButtonChecked(kInterX) == BST_CHECKED ? 1 : 0;
    putDiameter(diameters[1], record->InterXDiam);
    record->InterXNum = count(kXCount);
    record->InterY = IsDlgButtonChecked(kInterY) == BST_CHECKED ? 1 : 0;
    putDiameter(diameters[2], record->InterYDiam);
    record->InterYNum = count(kYCount);
    record->Clasp = IsDlgButtonChecked(kClasp) == BST_CHECKED ? 1 : 0;
    putSelected(claspLayers, record->ClaspLayer);
    putDiameter(diameters[3], record->ClaspDiam);
    readLength(edits[kClaspPitch], record->ClaspPitch);
}

// The results depend on the record as a whole, so they are worked out again when the page comes
// into view. By then onTabChanged has saved the page being left.
void CColumnVertPos::refreshPage()
{
    for (const Group& group : kGroups) enableGroup(group.checkBox);
    showRatio();
    showSpacing(true);
    showSpacing(false);
}

void CColumnVertPos::enableGroup(int checkBox)
{
    for (const Group& group : kGroups) {
        if (group.checkBox != checkBox) continue;
        const BOOL on = IsDlgButtonChecked(checkBox) == BST_CHECKED ? TRUE : FALSE;
        // The 0 test keeps unused places from being looked up, and an id that the template lacks
        // is passed over.
        for (int id : group.controls)
            if (CWnd* control = id ? GetDlgItem(id) : nullptr) control->EnableWindow(on);
    }
}

void CColumnVertPos::showRatio()
{
    char text[64];
    // The ratio is a fraction shown in percent with two decimals: 0.01234 appears as 1.23.
    std::snprintf(text, sizeof text, "%.2f", 100 * column_values::ReinforcementRatio(*record));
    edits[kRatioEdit].SetWindowText(win::utf8ToUtf16(text).c_str());
}

void CColumnVertPos::showSpacing(bool alongX)
{
    showLength(edits[alongX ? kXSpacingEdit : kYSpacingEdit], column_values::IntermediateSpacing(*record, alongX));
}

void CColumnVertPos::onSteelChanged(int32_t which)
{
    // Brings the lists' selections into the index variables, lets each selector adapt to the new
    // class, and puts the variables back into the lists. Only then may saveToRecord run, since it
    // reads the boxes and would otherwise store the diameters selected before the change.
    UpdateData(TRUE);
    for (CSteelObject& selector : steel) selector.onSteelChanged(which);
    UpdateData(FALSE);
    saveToRecord();
    showRatio();
    showSpacing(true);
    showSpacing(false);
}

void CColumnVertPos::onInterX()
{
    enableGroup(kInterX);
    // Must precede showRatio, which looks at the record and not at the check box.
    saveToRecord();
    showRatio();
}

void CColumnVertPos::onInterY()
{
    enableGroup(kInterY);
    saveToRecord();
    showRatio();
}

void CColumnVertPos::onCornerDiameter()
{
    // A corner diameter renews the spacing in both directions, whereas the X and Y diameters renew
    // only their own.
    saveToRecord();
    showRatio();
    showSpacing(true);
    showSpacing(false);
}

void CColumnVertPos::onXDiameter()
{
    saveToRecord();
    showRatio();
    showSpacing(true);
}

void CColumnVertPos::onYDiameter()
{
    saveToRecord();
    showRatio();
    showSpacing(false);
}

void CColumnVertPos::onEditLeft(UINT id)
{
    saveToRecord();
    // A pitch changes no ratio; a count or a pitch its own direction's spacing.
    if (id != 1195 && id != 1197) showRatio();
    // Leaving the pitch box 1195 thus renews just the X spacing, while leaving the count box 1199
    // renews the ratio and the X spacing. Boxes 1196, 1197 and 1202 do the same for Y.
    if (id == 1194 || id == 1195 || id == 1199) showSpacing(true);
    if (id == 1196 || id == 1197 || id == 1202) showSpacing(false);
}

BOOL CColumnVertPos::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
        // Enter in a box that feeds no result is left to normal dispatch, without the base class
        // seeing it first.
        if (from != 1194 && from != 1195 && from != 1196 && from != 1197 && from != 1199 && from != 1202) return FALSE;
        // The focus stays in the box on Enter, so no kill-focus handler has stored the new value
        // yet. All results are renewed here, whichever box it was.
        saveToRecord();
        showRatio();
        showSpacing(true);
        showSpacing(false);
        return TRUE;
    }
    return CColumnPage::PreTranslateMessage(msg);
}
