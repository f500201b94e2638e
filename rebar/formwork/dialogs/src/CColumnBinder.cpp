#include <cmath>

#include "CColumnSheet.h"
#include "ColumnValues.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

constexpr int kMainIds[9] = {1168, 1173, 1171, 1169, 1174, 1172, 1170, 1234, 1233};
constexpr int kStructIds[3] = {1176, 1178, 1180};
constexpr UINT kBitmaps[4] = {191, 192, 190, 189};
enum { kThin, kThick, kTypeOne, kTypeTwo };
constexpr UINT kModeIcons[2] = {150, 151};
constexpr WPARAM kImageIcon = 1;  // BM_SETIMAGE's image type of an icon

using FillComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);

CFormworkApp& app() { return *FormworkApp(); }

}  // namespace

BEGIN_MESSAGE_MAP(CColumnBinder, CColumnPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, 1164, 1164, onPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1237, 1237, onPick)
    ON_BN_CLICKED(CColumnBinder::kStruct1, onStruct1)
    ON_BN_CLICKED(CColumnBinder::kStruct2, onStruct2)
    ON_CBN_SELCHANGE(CColumnBinder::kSteel, onSteel)
    ON_CBN_SELCHANGE(CColumnBinder::kSteel2, onSteel2)
    ON_BN_CLICKED(CColumnBinder::kRounding, onRounding)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1169, 1169, onZoneLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1173, 1173, onZoneLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1233, 1234, onZoneLeft)
END_MESSAGE_MAP()

CColumnBinder::CColumnBinder(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units)
    : CColumnPage(IDD, sheet, record, units)
{
    for (CEditNew& edit : mainEdits) edit.setInputKind(2);
    for (CEditNew& edit : structEdits) edit.setInputKind(2);
    mainSteel.setSteelCombos(&steelIndex, &steelList, &steelIndex2, &steelList2);
    mainSteel.setDiameterCombo(&mainDiameterIndex, &mainDiameters);
    structSteel.setSteelCombos(&steelIndex, &steelList, &steelIndex2, &steelList2);
    structSteel.setDiameterCombo(&structDiameterIndex, &structDiameters);
    structSteel.fillSteelLists = false;
    for (int i = 0; i < 4; ++i) bitmaps[i] = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kBitmaps[i]));
    picture = bitmaps[kThick];
}

CColumnBinder::~CColumnBinder()
{
    for (HBITMAP& bitmap : bitmaps)
        if (bitmap) ::DeleteObject(bitmap);
}

void CColumnBinder::DoDataExchange(CDataExchange* dx)
{
    CColumnPage::DoDataExchange(dx);
    DDX_Control(dx, kSteel, steelList);
    DDX_Control(dx, kSteel2, steelList2);
    DDX_Control(dx, kLayer, layers);
    DDX_Control(dx, kMainDiameter, mainDiameters);
    for (int i = 0; i < 9; ++i) DDX_Control(dx, kMainIds[i], mainEdits[i]);
    DDX_Control(dx, kStructDiameter, structDiameters);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, kStructIds[i], structEdits[i]);
    DDX_Control(dx, kRoundSegment, roundings[0]);
    DDX_Control(dx, kRoundAll, roundings[1]);
    DDX_Control(dx, kPicture, pictureControl);
    DDX_CBIndex(dx, kSteel, steelIndex);
    DDX_CBIndex(dx, kSteel2, steelIndex2);
    DDX_CBIndex(dx, kMainDiameter, mainDiameterIndex);
    DDX_CBIndex(dx, kStructDiameter, structDiameterIndex);
}

BOOL CColumnBinder::OnInitDialog()
{
    CColumnPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    for (int i = 0; i < 2; ++i) {
        if (!icons[i]) icons[i] = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kModeIcons[i]));
        if (CWnd* radio = GetDlgItem(kFirstMode + i)) radio->SendMessage(BM_SETIMAGE, kImageIcon, LPARAM(icons[i]));
    }
    return TRUE;
}

void CColumnBinder::initControls()
{
    int32_t segment = 0, total = 0;
    app().CallSetComboBox(units, &roundings[0], &roundings[1], &segment, &total, nullptr, nullptr, nullptr);
    mainSteel.fillCombos();
    structSteel.fillCombos();
    // The selectors keep the class chosen in their selection variable (the standard's default at first).
    if (steelList.FindStringExact(-1, get(record->BClass).c_str()) == CB_ERR && steelIndex >= 0)
        put(record->BClass, itemText(steelList, steelIndex).c_str());
    if (auto fill = CModule::slotAs<FillComboLayerFn>(app().common.FillComboLayer)) fill(&layers, 2);
    if (CWnd* middle = GetDlgItem(kMiddleZone)) middle->EnableWindow(FALSE);
}

void CColumnBinder::loadFromRecord()
{
    const std::u16string grade = get(record->BClass);
    mainSteel.selectSteelClassByName(grade.c_str());
    structSteel.selectSteelClassByName(grade.c_str());
    steelList.SetCurSel(steelIndex);
    selectText(layers, get(record->BLayer).c_str());
    mainSteel.selectDiameter(record->BMainDiam * 1000);
    mainDiameters.SetCurSel(mainDiameterIndex);
    const double main[9] = {record->BMainCover,   record->BMainLenD1,   record->BMainLenD2,
                            record->BMainLenD3,   record->BMainPitchD1, record->BMainPitchD2,
                            record->BMainPitchD3, record->BMainOffD1,   record->BMainOffD3};
    for (int i = 0; i < 9; ++i) showLength(mainEdits[i], main[i]);
    structSteel.selectDiameter(record->BStructDiam * 1000);
    structDiameters.SetCurSel(structDiameterIndex);
    showLength(structEdits[0], record->BStructCover);
    CheckDlgButton(kStruct1, record->BStruct1 ? BST_CHECKED : BST_UNCHECKED);
    showLength(structEdits[1], record->BStructPos1);
    CheckDlgButton(kStruct2, record->BStruct2 ? BST_CHECKED : BST_UNCHECKED);
    showLength(structEdits[2], record->BStructPos2);
    CheckRadioButton(kFirstMode, kFirstMode + 1, record->BMeasureType == 1 ? kFirstMode + 1 : kFirstMode);
    const double steps[2] = {record->BRoundSeg, record->BRoundAll};
    for (int i = 0; i < 2; ++i) {
        double step = steps[i];
        char16_t shown[100] = {};
        units->rozmerProNacteni(&step, shown, 4, 0);
        selectText(roundings[i], shown);
    }
}

void CColumnBinder::saveToRecord()
{
    if (steelList.GetCurSel() != CB_ERR) put(record->BClass, itemText(steelList, steelList.GetCurSel()).c_str());
    if (steelList2.GetCurSel() != CB_ERR) put(record->BMark, itemText(steelList2, steelList2.GetCurSel()).c_str());
    if (layers.GetCurSel() != CB_ERR) put(record->BLayer, itemText(layers, layers.GetCurSel()).c_str());
    if (mainDiameters.GetCurSel() != CB_ERR)
        record->BMainDiam = win::toDouble(itemText(mainDiameters, mainDiameters.GetCurSel()).c_str()) * 0.001;
    double* main[9] = {&record->BMainCover,   &record->BMainLenD1,   &record->BMainLenD2,
                       &record->BMainLenD3,   &record->BMainPitchD1, &record->BMainPitchD2,
                       &record->BMainPitchD3, &record->BMainOffD1,   &record->BMainOffD3};
    for (int i = 0; i < 9; ++i) readLength(mainEdits[i], *main[i]);
    if (structDiameters.GetCurSel() != CB_ERR)
        record->BStructDiam = win::toDouble(itemText(structDiameters, structDiameters.GetCurSel()).c_str()) * 0.001;
    readLength(structEdits[0], record->BStructCover);
    record->BStruct1 = IsDlgButtonChecked(kStruct1) == BST_CHECKED ? 1 : 0;
    readLength(structEdits[1], record->BStructPos1);
    record->BStruct2 = IsDlgButtonChecked(kStruct2) == BST_CHECKED ? 1 : 0;
    readLength(structEdits[2], record->BStructPos2);
    record->BMeasureType = IsDlgButtonChecked(kFirstMode) == BST_CHECKED ? 0 : 1;
    double* steps[2] = {&record->BRoundSeg, &record->BRoundAll};
    for (int i = 0; i < 2; ++i)
        if (roundings[i].GetCurSel() != CB_ERR)
            units->rozmerProUlozeni(itemText(roundings[i], roundings[i].GetCurSel()).c_str(), steps[i]);
}

void CColumnBinder::refreshPage()
{
    enableStructural(kStruct1);
    enableStructural(kStruct2);
    recomputeMiddleLength();
    updateFirstPitchState();
    updateLastPitchState();
    updatePicture();
}

bool CColumnBinder::validatePage(int32_t&, int32_t&)
{
    recomputeMiddleLength();
    return true;
}

void CColumnBinder::enableStructural(int checkBox)
{
    const BOOL on = IsDlgButtonChecked(checkBox) == BST_CHECKED ? TRUE : FALSE;
    for (int id : checkBox == kStruct1 ? std::initializer_list<int>{1178, 1218} : std::initializer_list<int>{1180, 1219})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

double CColumnBinder::storedLength(int id)
{
    double value = 0;
    CString text;
    if (CWnd* edit = GetDlgItem(id)) edit->GetWindowText(text);
    units->rozmerProUlozeni(text.GetString(), &value);
    return value;
}

void CColumnBinder::recomputeMiddleLength()
{
    const double middle = column_values::MiddleZoneLength(sheet->currentHeight(), storedLength(kFirstZone),
                                                          storedLength(kLastZone), storedLength(kOffsetBefore),
                                                          storedLength(kOffsetAfter));
    if (CWnd* edit = GetDlgItem(kMiddleZone)) showLength(*edit, middle);
}

void CColumnBinder::updatePitchState(int zone, int pitch)
{
    if (CWnd* edit = GetDlgItem(pitch)) edit->EnableWindow(std::fabs(storedLength(zone)) < 1e-5 ? FALSE : TRUE);
}

void CColumnBinder::updatePicture()
{
    int choice = std::fabs(record->ColThick) < 1e-5 ? kThin : kThick;
    if (record->ColumnType == 1) choice = kTypeOne;
    else if (record->ColumnType == 2) choice = kTypeTwo;
    showPicture(bitmaps[choice]);
}

void CColumnBinder::onSteelChanged(int32_t which)
{
    UpdateData(TRUE);
    mainSteel.onSteelChanged(which);
    structSteel.onSteelChanged(which);
    UpdateData(FALSE);
}

void CColumnBinder::onRounding()
{
    saveToRecord();
    int32_t segment = roundings[0].GetCurSel(), total = roundings[1].GetCurSel();
    double arc = record->BRoundSeg;
    if (!app().CallRoundingDlg(m_hWnd, units, &record->BRoundSeg, &arc, &record->BRoundAll, &record->BDivideSame,
                               &record->BFirstLonger, &record->BRoundType))
        return;
    app().CallSetComboBox(units, &roundings[0], &roundings[1], &segment, &total, &record->BRoundSeg, &arc,
                          &record->BRoundAll);
    loadFromRecord();
}

void CColumnBinder::onZoneLeft(UINT id)
{
    recomputeMiddleLength();
    if (id == kFirstZone) updateFirstPitchState();
    if (id == kLastZone) updateLastPitchState();
}

BOOL CColumnBinder::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
        if (from != kFirstZone && from != kLastZone && from != kOffsetBefore && from != kOffsetAfter) return FALSE;
        onZoneLeft(static_cast<UINT>(from));
        return TRUE;
    }
    return CColumnPage::PreTranslateMessage(msg);
}
