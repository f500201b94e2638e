#include "PlacingDlg.h"

#include "CallFunctions.h"
#include "EditControls.h"
#include "InsertApp.h"
#include "PvReoCommon.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UiKit.h"

namespace {
constexpr uint16_t kLayerKeyWord = 2;
constexpr int kExclamation = 48;
constexpr int kCutNameCapacity = 256;
// What a picked bar's plug-in writes: up to 256 characters with the terminator.
constexpr int kPickedTextCapacity = 257;

using FillLayersFn = uint8_t (*)(CComboBox*, uint16_t);
using LayerAtFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);
using DeleteLayerFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);
using LayerDlgFn = int32_t (*)(uint16_t, int32_t, int32_t);
using SetViewDlgFn = int32_t (*)(HWND, int32_t, double*);
using CutNameFn = uint8_t (*)(char16_t*);
using SetCurrentViewFn = uint8_t (*)(int32_t, const char16_t*, uint8_t);
using AnchorLengthFn = int32_t (*)(HWND, AnchorLengthData*);
}  // namespace

std::u16string PlacingSettingsKey(const char16_t* name)
{
    char16_t key[64] = {};
    AppendStandardSuffix(name, key, 64);
    return key;
}

void ReadStoredInt(TzRegistry& registry, const char16_t* name, int32_t& value)
{
    uint32_t stored = 0;
    if (registry.GetTzDword(name, &stored)) value = int32_t(stored);
}

double ReadStoredDouble(TzRegistry& registry, const char16_t* name, double fallback)
{
    double value = fallback;
    return registry.GetTzBin(name, &value, sizeof value) ? value : fallback;
}

void WriteStoredInt(TzRegistry& registry, const char16_t* name, int32_t value)
{
    const uint32_t stored = uint32_t(value);
    registry.SetTzDword(name, &stored);
}

void WriteStoredDouble(TzRegistry& registry, const char16_t* name, double value)
{
    registry.SetTzBin(name, &value, sizeof value);
}

BEGIN_MESSAGE_MAP(CPlacingDlg, CDialog)
    ON_CBN_SELENDOK(1082, onLayerChosen)
    ON_CBN_SELENDOK(1161, onDiameterChosen)
    ON_CBN_SELENDOK(1163, onSteelChosen)
    ON_CBN_SELENDOK(1164, onSecondSteelChosen)
END_MESSAGE_MAP()

CPlacingDlg::CPlacingDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    standardsBound = steel.standards.bindAll();
    if (standardsBound) {
        steel.setSteelCombos(&steelIndex, &steelCombo, &secondSteelIndex, &secondSteelCombo);
        steel.setDiameterCombo(&diameterIndex, &diameterCombo);
    }
}

void CPlacingDlg::exchangeLists(CDataExchange* dx)
{
    DDX_Control(dx, 1082, layerCombo);
    DDX_Control(dx, 1161, diameterCombo);
    DDX_Control(dx, 1163, steelCombo);
    DDX_Control(dx, 1164, secondSteelCombo);
    DDX_CBIndex(dx, 1082, layerIndex);
    DDX_CBIndex(dx, 1163, steelIndex);
    DDX_CBIndex(dx, 1164, secondSteelIndex);
    DDX_CBIndex(dx, 1161, diameterIndex);
}

bool CPlacingDlg::openLists(UINT templateId)
{
    PrepareInsertDialog(*this, templateId);
    if (!standardsBound) return false;
    if (!CModule::slotAs<FillLayersFn>(steel.standards.FillComboLayer)(&layerCombo, kLayerKeyWord)) return false;
    return steel.fillCombos();
}

bool CPlacingDlg::showCurrentCut(uint8_t cutGiven)
{
    if (cutGiven) {
        enable(1154, false);
        return true;
    }
    MBarArx bar;
    if (!bar.bindAll()) return false;
    char16_t name[kCutNameCapacity] = {};
    if (CModule::slotAs<CutNameFn>(bar.GetCurrentCutName)(name) && name[0]) {
        name[kCutNameCapacity - 1] = 0;
        CModule::slotAs<SetCurrentViewFn>(bar.SetCurrentView)(-1, name, 1);
    } else {
        enable(IDOK, false);
    }
    return true;
}

void CPlacingDlg::applyStoredSteel(int32_t storedClass, int32_t storedDiameter)
{
    if (storedClass >= 0 && storedClass < steelCombo.GetCount() && storedClass != steelIndex)
        steel.selectSteelClass(storedClass);
    const int32_t diameters = diameterCombo.GetCount();
    if (diameters > 0) diameterIndex = storedDiameter < 0 ? 0 : storedDiameter >= diameters ? diameters - 1 : storedDiameter;
}

void CPlacingDlg::applyPickedSteel(const char16_t* steelClass, double diameter)
{
    steel.selectSteelClassByName(steelClass);
    steel.selectDiameter(diameter * 1000);
}

void CPlacingDlg::endForPick(int32_t code, double& diameter, char16_t* steelClass, char16_t* secondSteelClass)
{
    diameter = steel.getDiameter();
    units.rozmerProUlozeni(nullptr, &diameter);
    steel.getSteelClasses(steelClass, secondSteelClass);
    picked = true;
    EndDialog(code);
}

void CPlacingDlg::layerName(char16_t* name)
{
    if (layerIndex < 0 || layerIndex >= layerCombo.GetCount()) {
        SafeCopyText(u"0", name, 100);
        return;
    }
    CString text;
    layerCombo.GetLBText(layerIndex, text);
    SafeCopyText(text.GetString(), name, 100);
}

bool CPlacingDlg::takeBarSteel(char16_t* steelClass)
{
    // The plug-in writes up to 99 characters: into a buffer of its size, the record gets what fits.
    char16_t picked[kPickedTextCapacity] = {};
    int32_t index = -1;
    if (!steel.getBarSteel(picked, &index)) return false;
    SafeCopyText(picked, steelClass, kSteelTextCapacity);
    return true;
}

bool CPlacingDlg::takeBarDiameter(char16_t* steelClass, double* diameter)
{
    char16_t barClass[kPickedTextCapacity] = {};
    double millimetres = 0;
    if (!steel.getBarDiameterMm(steelClass, &millimetres, barClass)) return false;
    if (barClass[0]) SafeCopyText(barClass, steelClass, kSteelTextCapacity);
    *diameter = millimetres / 1000;
    return true;
}

int32_t CPlacingDlg::runLayerDialog()
{
    if (!standardsBound) return -1;
    return CModule::slotAs<LayerDlgFn>(steel.standards.LayerDlg)(kLayerKeyWord, 0, 1);
}

int32_t CPlacingDlg::showViewSettings(HWND owner, double* viewAxis)
{
    MSetViewDll views;
    if (!views.bindAll()) return -1;
    const int32_t result = CModule::slotAs<SetViewDlgFn>(views.SetView)(owner, -1, viewAxis);
    return result == -1 || result == 2 ? result : 1;
}

void CPlacingDlg::anchorLength(int32_t kind, CString& text)
{
    MEditDll edit;
    if (!edit.bindAll()) return;
    const TZDataConcrete* concrete = CallGetDataConcrete();
    if (!concrete) return;
    AnchorLengthData data{};
    data.diameter = steel.getDiameterMm();
    char16_t second[kSteelTextCapacity] = {};
    steel.getSteelClasses(data.steelGrade, second);
    const char16_t* concreteClass = concrete->getConcreteClass();
    SafeCopyText(concreteClass ? concreteClass : u"", data.concreteClass, 50);
    data.lapLength = kind;  // the kind of anchorage
    data.bondCondition = 4;
    if (CModule::slotAs<AnchorLengthFn>(edit.AnchorLengthDlg)(m_hWnd, &data) != 1) return;
    text = lengthText(data.anchorValue);
    show();
}

void CPlacingDlg::refuse(int32_t textId, int editId)
{
    guard = true;
    CallMsgBoxByIdEx(m_hWnd, textId, kExclamation, nullptr);
    ::SetFocus(::GetDlgItem(m_hWnd, editId));
    guard = false;
}

CString CPlacingDlg::lengthText(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

void CPlacingDlg::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

void CPlacingDlg::onLayerChosen()
{
    if (!readControls() || layerIndex == -1) return;
    if (!standardsBound ||
        !CModule::slotAs<LayerAtFn>(steel.standards.SetActComboLayer)(kLayerKeyWord, &layerCombo, uint16_t(layerIndex))) {
        EndDialog(-1);
        return;
    }
    layerIndex = 0;
    show();
}

void CPlacingDlg::onDiameterChosen()
{
    if (readControls()) diameterChanged();
}

void CPlacingDlg::onSteelChosen()
{
    if (!readControls()) return;
    steel.onSteelChanged(1);
    diameterChanged();
}

void CPlacingDlg::onSecondSteelChosen()
{
    if (!readControls()) return;
    steel.onSteelChanged(0);
    diameterChanged();
}

BOOL CPlacingDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgComboDelete) {
        if (msg->hwnd != layerCombo.m_hWnd) return TRUE;
        if (!standardsBound || !CModule::slotAs<DeleteLayerFn>(steel.standards.DeleteComboLayer)(
                                   kLayerKeyWord, &layerCombo, int32_t(msg->lParam))) {
            EndDialog(-1);
            return TRUE;
        }
        layerIndex = 0;
        show();
        return TRUE;
    }
    if (msg->message == kMsgEditEnter && checkEdit(::GetDlgCtrlID(msg->hwnd))) {
        if (::IsWindow(msg->hwnd)) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
