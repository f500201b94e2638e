/*
 * Fills and reads the dialog's first tab, where the element's name, layer, concrete class, sizes
 * and column type are entered, and shows a matching picture. The sheet drives it: initControls
 * fills the lists, loadFromRecord shows the record in them, and saveToRecord copies the controls
 * back. Column type and thickness decide the picture, and updatePicture reads both from the
 * controls, so the picture follows input that is not in the record yet. The page owns its four
 * bitmaps, while the inherited picture handle only points at one of them.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CColumnSheet.h"
#include "CSheetWall.h"
#include "EditControls.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "TzRegistry.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

constexpr int32_t kNameTaken = 5146;
// The order is that of edits[]: loading and saving address the boxes by index, so index 3 (1150)
// is ColHeight and index 4 (1152) is ColThick. CColumnSheet::currentHeight also looks up 1150 by
// its number.
constexpr int kEditIds[7] = {1144, 1146, 1148, 1150, 1152, 1157, 1159};
// Enabled with column type 2 only: the A1 and B1 statics, edits and pick buttons.
constexpr int kTypeTwoControls[6] = {1220, 1157, 1158, 1221, 1159, 1160};
// Indexed by the enum below, so both must keep the same order.
constexpr UINT kBitmaps[4] = {184, 187, 186, 185};
enum { kThin, kThick, kTypeOne, kTypeTwo };

using NamesFn = uint8_t (*)(void (*)(const char16_t*));

// The item equal to the text, letter case ignored; else -1.
int findItem(CComboBox& box, const char16_t* text) { return box.FindStringExact(-1, text); }

}  // namespace

BEGIN_MESSAGE_MAP(CColumnShape, CColumnPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, 1140, 1140, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1142, 1142, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1147, 1147, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1149, 1149, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1151, 1151, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1153, 1153, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1158, 1158, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1160, 1160, onPick)
    ON_BN_CLICKED(1154, onTypeChanged)
    ON_BN_CLICKED(1155, onTypeChanged)
    ON_BN_CLICKED(1156, onTypeChanged)
    ON_EN_KILLFOCUS(CColumnShape::kThickness, updatePicture)
END_MESSAGE_MAP()

CColumnShape::CColumnShape(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units)
    : CColumnPage(IDD, sheet, record, units)
{
    for (CEditNew& edit : edits) edit.setInputKind(2);
    for (int i = 0; i < 4; ++i) bitmaps[i] = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kBitmaps[i]));
    picture = bitmaps[kThick];
}

CColumnShape::~CColumnShape()
{
    // This covers the bitmap on show as well, so picture must not be deleted separately.
    for (HBITMAP& bitmap : bitmaps)
        if (bitmap) ::DeleteObject(bitmap);
}

void CColumnShape::DoDataExchange(CDataExchange* dx)
{
    CColumnPage::DoDataExchange(dx);
    DDX_Control(dx, kNames, names);
    DDX_Control(dx, kLayers, layers);
    DDX_Control(dx, kClasses, classes);
    for (int i = 0; i < 7; ++i) DDX_Control(dx, kEditIds[i], edits[i]);
    DDX_Control(dx, kPicture, pictureControl);
}

BOOL CColumnShape::OnInitDialog()
{
    CColumnPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    return TRUE;
}

void CColumnShape::initControls()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // The key is closed only if it was opened. When either test fails, the name list starts
    // without a history.
    if (registry.GetTzString && registry.openTzKey(kAppName, u"ColumnSheet")) {
        names.loadHistory(registry, u"ElemName");
        registry.CloseTzKey();
    }
    CFormworkApp& app = *FormworkApp();
    if (auto fill = CModule::slotAs<FillComboLayerFn>(app.common.FillComboLayer)) fill(&layers, 1);
    if (auto list = CModule::slotAs<NamesFn>(app.common.GetConcreteClasses)) {
        // The callback is handed nothing but the text, so the box to fill travels in this global.
        // It has to be set before the call and is cleared right after it.
        g_comboTarget = &classes;
        list(AddComboItemCallback);
        g_comboTarget = nullptr;
    }
}

void CColumnShape::loadFromRecord()
{
    const std::u16string name = get(record->ElemName);
    int at = findItem(names, name.c_str());
    // A stored name that is missing from the history goes in at the top, so that there is an item
    // to select.
    if (at == CB_ERR) at = names.InsertString(0, name.c_str());
    names.SetCurSel(at);
    selectText(layers, get(record->ElemLayer).c_str());
    selectText(classes, get(record->ElemConcrete).c_str());
    char16_t shown[100] = {};
    units->formatujDouble(shown, record->ElemValue, 0);
    edits[0].SetWindowText(shown);
    CheckDlgButton(kOption, record->ElemOption ? BST_CHECKED : BST_UNCHECKED);
    showLength(edits[1], record->ColDepth);
    showLength(edits[2], record->ColWidth);
    showLength(edits[3], record->ColHeight);
    showLength(edits[4], record->ColThick);
    showLength(edits[5], record->ColDepthA1);
    showLength(edits[6], record->ColWidthB1);
    // The type is clamped because the button to tick must belong to the group; an out-of-range
    // type is then unticked again. A stored 5 clamps to 2, ticks the third button and ends with
    // none ticked, and saveToRecord then leaves the 5 alone.
    CheckRadioButton(kFirstType, kFirstType + 2, kFirstType + std::clamp(record->ColumnType, 0, 2));
    if (record->ColumnType < 0 || record->ColumnType > 2)
        for (int id = kFirstType; id <= kFirstType + 2; ++id) CheckDlgButton(id, BST_UNCHECKED);
}

void CColumnShape::saveToRecord()
{
    CString text;
    names.GetWindowText(text);
    put(record->ElemName, text.GetString());
    // Without a selection the record keeps its old text, so an unfilled list wipes nothing.
    if (layers.GetCurSel() != CB_ERR) put(record->ElemLayer, itemText(layers, layers.GetCurSel()).c_str());
    if (classes.GetCurSel() != CB_ERR) put(record->ElemConcrete, itemText(classes, classes.GetCurSel()).c_str());
    edits[0].GetWindowText(text);
    record->ElemValue = win::toDouble(text.GetString());
    record->ElemOption = IsDlgButtonChecked(kOption) == BST_CHECKED ? 1 : 0;
    readLength(edits[1], record->ColDepth);
    readLength(edits[2], record->ColWidth);
    readLength(edits[3], record->ColHeight);
    readLength(edits[4], record->ColThick);
    readLength(edits[5], record->ColDepthA1);
    readLength(edits[6], record->ColWidthB1);
    const int type = checkedType();
    if (type >= 0) record->ColumnType = type;
}

int CColumnShape::checkedType() const
{
    // The call gives 0 when no button is ticked; the subtraction makes that negative, and the
    // result is -1.
    const int id = GetCheckedRadioButton(kFirstType, kFirstType + 2);
    const int type = id - kFirstType;
    return type >= 0 && type <= 2 ? type : -1;
}

// Refuses a name that equals an existing one exactly, letter case included, unlike findItem.
// Without a list of existing names everything passes.
bool CColumnShape::validatePage(int32_t& control, int32_t& textId)
{
    const OdArray<OdString>* existing = record->existingNames;
    if (!existing) return true;
    CString text;
    names.GetWindowText(text);
    for (unsigned i = 0; i < existing->length(); ++i)
        if (std::u16string((*existing)[i].c_str()) == text.GetString()) {
            control = kNames;
            textId = kNameTaken;
            return false;
        }
    return true;
}

void CColumnShape::onTypeChanged()
{
    // No ticked button gives -1, which disables these controls just as types 0 and 1 do.
    const BOOL typeTwo = checkedType() == 2 ? TRUE : FALSE;
    for (int id : kTypeTwoControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(typeTwo);
    updatePicture();
}

void CColumnShape::updatePicture()
{
    const int type = checkedType();
    int choice = kThick;
    if (type == 1) choice = kTypeOne;
    else if (type == 2) choice = kTypeTwo;
    else {
        // Starts at 0 because the conversion may leave the variable untouched, and then the thin
        // picture is chosen. A converted value of 0.000004 is below the tolerance and counts as no
        // thickness too.
        double thickness = 0;
        CString text;
        edits[4].GetWindowText(text);
        units->rozmerProUlozeni(text.GetString(), &thickness);
        choice = std::fabs(thickness) < 1e-5 ? kThin : kThick;
    }
    showPicture(bitmaps[choice]);
}

BOOL CColumnShape::PreTranslateMessage(MSG* msg)
{
    // Enter in the thickness box has the same effect as leaving it; returning TRUE ends the
    // handling of the message here.
    if (msg->message == kMsgEditEnter && msg->hwnd == edits[4].GetSafeHwnd()) {
        updatePicture();
        return TRUE;
    }
    return CColumnPage::PreTranslateMessage(msg);
}
