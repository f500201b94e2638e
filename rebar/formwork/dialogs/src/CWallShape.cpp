#include <algorithm>
#include <cstdio>
#include <iterator>

#include "CNewGenerator.h"
#include "CSheetWall.h"
#include "CallFunctions.h"
#include "FormworkApp.h"
#include "ElementFields.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;
using namespace element_fields;

namespace {

constexpr const char16_t* kKey = u"WGenerator";
constexpr int32_t kHistoryLimit = 15;
constexpr int32_t kLayerMissing = 5106, kNameTaken = 5146;
constexpr int32_t kNameBase = 5704, kDefaultElementName = 5168;

using SetElementFn = int32_t (*)(HWND, int32_t);

bool cursorOver(CWnd* control)
{
    POINT cursor{};
    RECT r{};
    ::GetCursorPos(&cursor);
    return control && ::GetWindowRect(control->GetSafeHwnd(), &r) && cursor.x >= r.left && cursor.x < r.right &&
           cursor.y >= r.top && cursor.y < r.bottom;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWallShape, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_CBN_EDITCHANGE(CWallShape::kFormworkName, onNameEdited)
    ON_CBN_SELENDOK(CWallShape::kFormworkName, onNameChosen)
    ON_CBN_KILLFOCUS(CWallShape::kFormworkName, onNameLeft)
    ON_EN_CHANGE(CWallShape::kDepth, onDepthEdited)
    ON_EN_SETFOCUS(CWallShape::kDepth, onDepthFocus)
    ON_EN_KILLFOCUS(CWallShape::kDepth, onDepthLeft)
    ON_EN_KILLFOCUS(CWallShape::kCount, onCountLeft)
    ON_BN_CLICKED(1013, onChoice)
    ON_BN_CLICKED(1014, onChoice)
    ON_BN_CLICKED(1015, onChoice)
    ON_CBN_SELENDOK(CWallShape::kElementLayer, onElementLayerChosen)
    ON_CBN_KILLFOCUS(CWallShape::kElementLayer, onElementLayerLeft)
    ON_CBN_SELENDOK(CWallShape::kClass, onClassChosen)
    ON_CBN_KILLFOCUS(CWallShape::kClass, onClassLeft)
    ON_CBN_KILLFOCUS(CWallShape::kEntityLayer, onEntityLayerLeft)
    ON_BN_CLICKED(CWallShape::kLayerGroup, onLayerGroup)
    ON_BN_CLICKED(CWallShape::kCurrent, onCurrent)
END_MESSAGE_MAP()

CWallShape::CWallShape(CSheetWall* sheet) : CPropertyPage(IDD), sheet(sheet) {}

void CWallShape::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kFormworkName, formworkNames);
    DDX_Control(dx, kElementLayer, elementLayers);
    DDX_Control(dx, kClass, classes);
    DDX_Control(dx, kEntityLayer, entityLayers);
    DDX_Control(dx, kDepth, depthEdit);
    DDX_Control(dx, kCount, countEdit);
    DDX_Control(dx, kCurrent, current);
    DDX_Text(dx, kDepth, depthText);
    DDX_Text(dx, kCount, countText);
    DDX_Radio(dx, kFirstChoice, entityChoiceIndex);
    DDX_CBIndex(dx, kElementLayer, elementLayerIndex);
    DDX_CBIndex(dx, kClass, classIndex);
    DDX_Text(dx, kEntityLayer, entityLayerText);
    if (dx->m_bSaveAndValidate && entityLayerText.GetLength() > 255)
        entityLayerText = CString(std::u16string(entityLayerText.GetString(), 255).c_str());
}

bool CWallShape::loadSettings(TzRegistry& registry)
{
    if (!registry.GetTzString || !registry.openTzKey(kAppName, kKey)) return false;
    FormworkElementData& element = sheet->element;
    if (formworkNames.GetSafeHwnd()) formworkNames.loadHistory(registry, u"ComboName");
    char16_t text[501] = {};
    entityLayerText = registry.GetTzString(u"Layer", text, 500) ? CString(text) : CString();
    element.depth = win::toDouble(depthText.GetString());
    LoadCountAndDepth(registry, units, countText, element.depth);
    uint32_t value = 0;
    if (registry.GetTzDword(u"Gen", &value)) modeIndex = static_cast<int>(value);
    if (registry.GetTzDword(u"Ent", &value) && value <= 2) entityChoiceIndex = static_cast<int>(value);
    if (element.hasEntities != 0 && registry.GetTzDword(u"Class", &value))
        classIndex = static_cast<int>(static_cast<int32_t>(value));
    modeIndex = 1;
    LoadElementNames(registry, element, Text(kDefaultElementName, 100));
    registry.CloseTzKey();
    return true;
}

bool CWallShape::saveSettings(TzRegistry& registry)
{
    if (!registry.SetTzString || !registry.openTzKey(kAppName, kKey)) return false;
    const FormworkElementData& element = sheet->element;
    if (formworkNames.GetSafeHwnd()) formworkNames.saveHistory(registry, u"ComboName", kHistoryLimit);
    SaveElementSettings(registry, element, units, entityLayerText, countText, depthText, modeIndex, entityChoiceIndex,
                        classIndex);
    registry.CloseTzKey();
    return true;
}

void CWallShape::proposeName()
{
    const std::u16string base = Text(kNameBase, 100);
    // As many names are taken as formworks exist; the bound only stops a plug-in that reports every name.
    for (int n = 1; n < 1000000; ++n) {
        char16_t name[128] = {};
        wsprintfW(name, u"%s%d", base.c_str(), n);
        if (!NameExists(name)) {
            put(sheet->element.elementName, name);
            return;
        }
    }
}

BOOL CWallShape::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    FormworkElementData& element = sheet->element;
    if (!reopened) {
        formworkNames.LimitText(49);
        entityLayers.LimitText(99);
        if (loadSettings(sheet->registry)) {
            if (element.resumed == 0) proposeName();
            formworkNameText = CString(get(element.elementName).c_str());
            elementText = CString(get(element.cutName).c_str());
        }
        entitiesChosen = element.hasEntities != 0 ? 1 : 0;
    } else {
        formworkNames.fillFromArray();
    }
    char16_t shown[100] = {};
    units.formatujDouble(shown, element.depth, 0);
    depthText = CString(shown);
    element.depth = win::toDouble(shown);

    sheet->okButton.EnableWindow(FALSE);
    if (!ActualElementName()) current.EnableWindow(FALSE);
    applyOkRule();
    element.sourceHandling = entityChoiceIndex;
    entityLayers.EnableWindow(entityChoiceIndex == 2 ? TRUE : FALSE);

    if (!FillLayerLists(m_hWnd, entityLayers, entityLayerText, elementLayers, element.cutLayer, elementLayerIndex)) {
        request(-1);
        return TRUE;
    }
    UpdateData(FALSE);
    if (!fillClasses()) {
        request(-1);
        return TRUE;
    }
    formworkNames.SetWindowText(formworkNameText);
    formworkNames.SetFocus();
    return TRUE;
}

bool CWallShape::fillClasses()
{
    // The settings' class, or "B30" when they name none.
    if (!FillConcreteClasses(classes, classIndex, u"B30")) return false;
    if (classes.GetCount() > 0) put(sheet->element.concreteClass, itemText(classes, classIndex).c_str());
    return true;
}

void CWallShape::applyOkRule()
{
    const bool on = entitiesChosen && !formworkNameText.IsEmpty() && !elementText.IsEmpty() && !depthText.IsEmpty() &&
                    sheet->barPage != nullptr;
    sheet->okButton.EnableWindow(on ? TRUE : FALSE);
}

void CWallShape::request(int code) { sheet->PostMessage(kSheetRequest, static_cast<WPARAM>(code), 1); }

void CWallShape::endForPick(int code, bool validated)
{
    if (validated && !UpdateData(TRUE)) return;
    formworkNames.saveItems();
    reopened = 1;
    request(code);
}

void CWallShape::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (show) UpdateData(FALSE);
    else if (UpdateData(TRUE)) collectOnHide();
}

bool CWallShape::collectOnHide()
{
    FormworkElementData& element = sheet->element;
    if (entityChoiceIndex == 2) {
        if (entityLayerText.IsEmpty()) {
            CallMsgBoxByIdEx(m_hWnd, kLayerMissing, kExclamationIcon, nullptr);
            entityLayers.SetFocus();
            return false;
        }
        put(element.sourceLayer, entityLayerText.GetString());
    }
    const int selected = classes.GetCurSel();
    put(element.concreteClass, selected == CB_ERR ? u"" : itemText(classes, selected).c_str());
    const double count = win::toDouble(countText.GetString());
    element.count = count > 0.0 ? count : 1.0;
    return true;
}

void CWallShape::collectOnOk()
{
    if (UpdateData(TRUE) && collectOnHide()) saveSettings(sheet->registry);
}

bool CWallShape::chooseElement(HWND owner)
{
    MSetViewDll setView;
    if (!setView.bindAll()) return false;
    if (CModule::slotAs<SetElementFn>(setView.SetElement)(owner, 0) == -1) return true;
    if (const char16_t* name = ActualElementName()) {
        formworkNameText = CString(name);
        put(sheet->element.elementName, name);
    }
    return true;
}

void CWallShape::OnCancel()
{
    closing = 1;
    CPropertyPage::OnCancel();
}

void CWallShape::onNameEdited()
{
    formworkNames.GetWindowText(formworkNameText);
    applyOkRule();
}

void CWallShape::onNameChosen()
{
    const int selected = formworkNames.GetCurSel();
    if (selected <= 0) return;
    formworkNameText = CString(itemText(formworkNames, selected).c_str());
    formworkNames.SetWindowText(formworkNameText);
}

void CWallShape::onNameLeft()
{
    if (closing) return;
    const HWND focus = ::GetFocus();
    if (focus && (focus == formworkNames.GetSafeHwnd() || ::GetParent(focus) == formworkNames.GetSafeHwnd())) return;
    formworkNames.GetWindowText(formworkNameText);
    const bool overCurrent = cursorOver(GetDlgItem(kCurrent));
    if (formworkNameText.IsEmpty() && !overCurrent) {
        closing = 1;
        formworkNames.SetFocus();
        closing = 0;
        return;
    }
    if (!overCurrent && NameExists(formworkNameText.GetString())) {
        closing = 1;
        CallMsgBoxByIdEx(m_hWnd, kNameTaken, kExclamationIcon, nullptr);
        formworkNames.SetFocus();
        closing = 0;
        return;
    }
    put(sheet->element.elementName, formworkNameText.GetString());
    formworkNames.insertUnique(formworkNameText.GetString());
    formworkNames.SetWindowText(formworkNameText);
}

void CWallShape::onDepthEdited()
{
    depthEdit.GetWindowText(depthText);
    applyOkRule();
}

void CWallShape::onDepthLeft()
{
    if (depthChecking || !UpdateData(TRUE)) return;
    if (TakeDepth(m_hWnd, units, depthEdit, depthText, sheet->element.depth, depthChecking)) UpdateData(FALSE);
}

void CWallShape::onCountLeft()
{
    if (!UpdateData(TRUE)) return;
    double value = win::toDouble(countText.GetString());
    if (value == 0.0) value = 1.0;
    countText = CountShown(value);
    UpdateData(FALSE);
}

void CWallShape::onChoice()
{
    if (!UpdateData(TRUE)) return;
    sheet->element.sourceHandling = entityChoiceIndex;
    entityLayers.EnableWindow(entityChoiceIndex == 2 ? TRUE : FALSE);
}

void CWallShape::layerListAnswered(bool answered)
{
    if (!answered) {
        request(-1);
        return;
    }
    elementLayerIndex = 0;
    UpdateData(FALSE);
}

void CWallShape::onElementLayerChosen()
{
    UpdateData(TRUE);
    if (const auto answered = SetElementLayer(elementLayers)) layerListAnswered(*answered);
}

void CWallShape::onElementLayerLeft()
{
    UpdateData(TRUE);
    const int selected = elementLayers.GetCurSel();
    if (selected != CB_ERR) put(sheet->element.cutLayer, itemText(elementLayers, selected).c_str());
}

void CWallShape::onClassLeft()
{
    UpdateData(TRUE);
    const int selected = classes.GetCurSel();
    if (selected != CB_ERR) put(sheet->element.concreteClass, itemText(classes, selected).c_str());
}

void CWallShape::onEntityLayerLeft()
{
    if (closing) return;
    UpdateData(TRUE);
    closing = 1;
    if (!EntityLayerAccepted(m_hWnd, entityLayerText)) entityLayers.SetFocus();
    else put(sheet->element.sourceLayer, entityLayerText.GetString());
    closing = 0;
}

BOOL CWallShape::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        closing = 1;
        return CPropertyPage::PreTranslateMessage(msg);
    }
    const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter && (from == kDepth || from == kCount)) {
        if (from == kDepth) onDepthLeft();
        else onCountLeft();
        (from == kDepth ? depthEdit : countEdit).SetSel(0, -1);
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        switch (from) {
        case kElementLayer: onElementLayerLeft(); return TRUE;
        case kClass: onClassLeft(); return TRUE;
        case kEntityLayer: onEntityLayerLeft(); break;
        case kFormworkName: onNameLeft(); break;
        default: return CPropertyPage::PreTranslateMessage(msg);
        }
        if (CWnd* box = GetDlgItem(from)) box->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        return TRUE;
    }
    if (msg->message == kMsgComboDelete && from == kElementLayer) {
        layerListAnswered(DeleteElementLayer(elementLayers, static_cast<int32_t>(msg->lParam)));
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}
