#include "SheetBar.h"

#include <algorithm>
#include <array>
#include <new>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "InsertBarToPlane.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "SceneExport.h"
#include "TtModelessDlg.h"
#include "ShellExports.h"
#include "TypTvary.h"
#include "VybKrivky.h"
#include "VybPricPrutu.h"
#include "ZadBodu.h"

namespace {

constexpr int kTab = 1002;

// The definition callbacks of the bar plug-in.
using DefinitionCallback = int32_t (*)(BarDialogParams*);
// The view settings sheet of PvReoSetView.dll: parent, shape group as the kind of view, direction (none).
using SetViewFn = int32_t (*)(HWND parent, int32_t kind, double* vector);

void copyText(const CString& text, char16_t (&field)[50]) { SafeCopyText(text.GetString(), field, 50); }

// The indexes of the bar pages, the active one last. Every page with a window stores what it shows into the
// per-group settings they share; a hidden page holds what it had when it was left, so the page the user sees
// has to come last for its values to stay.
std::array<int, 4> ActiveLast()
{
    std::array<int, 4> order{0, 1, 2, 3};
    const int active = ActiveSheetPage();
    if (active >= 0 && active < 3) std::rotate(order.begin() + active, order.begin() + active + 1, order.end());
    return order;
}

}  // namespace

CSheetBar::CSheetBar(const BarPlacementData* placement, BarSheetCall* sheetCall, CWnd* parent)
    : call(sheetCall), registry(0, u"PvReoReg.dll")
{
    m_lpszTemplateName = MAKEINTRESOURCEW(IDD);
    m_pParentWnd = parent;
    space.setTypedMark(call ? call->marks[0] : 0);
    if (call) {
        scale = call->scale;
        cutView = !call->cutViewId.isNull();
    }
    // Without a record of its own; shown only while the sheet's window is closed, so it falls back to the
    // main window as its parent.
    endTreatmentDialog.reset(new (std::nothrow) CKoncUpr(nullptr, this));
    icon183 = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(183));
    icon182 = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(182));
    valid = endTreatmentDialog && registry.module != nullptr && registry.OpenTzKey != nullptr;
    if (placement) {
        mode = placement->layingType;
        layingKind = placement->layout;
        marksNeeded = static_cast<int32_t>(placement->barCount);
        level = placement->level;
        spatial = placement->spatial != 0;
        if (mode == 0 || mode == 1 || mode == 2) {
            diameter = placement->diameter;
            thirdDistance = placement->length;
            steelClass = CString(placement->steelClass, int(std::u16string_view(placement->steelClass, 50).find(u'\0')));
            steelClass2 =
                CString(placement->steelClass2, int(std::u16string_view(placement->steelClass2, 50).find(u'\0')));
        }
        if (mode == 0) {
            extraDistance1 = placement->extraCover1;
            extraDistance2 = placement->extraCover2;
        }
    }
    loadState();
    // Placing into a plane has a page of its own.
    if (mode != 0) {
        shapePage.load(registry, units, mode);
        shapePage.applySheetMode(mode);
    }
    space.initFirstSpace();
}

CSheetBar::~CSheetBar() = default;

void CSheetBar::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTab, tabs);
}

BEGIN_MESSAGE_MAP(CSheetBar, CDialog)
    ON_BN_CLICKED(1118, OnClose1118)
    ON_BN_CLICKED(1116, OnClose1116)
    ON_BN_CLICKED(1119, OnClose1119)
    ON_BN_CLICKED(1269, OnClose1269)
    ON_BN_CLICKED(1146, OnClose1146)
    ON_BN_CLICKED(1256, OnPlace1256)
    ON_BN_CLICKED(1003, OnHelp1003)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, kTab, OnTabChanged)
END_MESSAGE_MAP()

// "BarSheet" with the suffix of the concrete standard in force.
std::u16string CSheetBar::stateKey() const
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"BarSheet", key, 64);
    return key;
}

// The active page, the mark choice and (unless the sheet places into a plane) the per-group settings. A
// value out of its range reads as its default.
void CSheetBar::loadState()
{
    if (!registry.openTzKey(kBarAppName, stateKey().c_str())) return;
    uint32_t value = 0;
    if (registry.GetTzDword(u"Select", &value)) ActiveSheetPage() = value <= 3 ? int32_t(value) : 0;
    if (registry.GetTzDword(u"SelRCisPol", &value)) space.choice = value <= 1 ? int32_t(value) : 1;
    if (mode != 0) {
        uint8_t image[ShapeGroupSettings::kImageSize];
        // Only a value of exactly the record's size: a shorter one would leave the rest of the image unset.
        if (ReadExactBin(registry, u"CSheetData", image, sizeof image)) groups.fromImage(image, sizeof image);
    }
    registry.CloseTzKey();
}

void CSheetBar::storeState()
{
    if (mode == 0 && insertPage) insertPage->saveState(registry);
    if (mode != 0) storePages();
    if (!registry.openTzKey(kBarAppName, stateKey().c_str())) return;
    const uint32_t select = static_cast<uint32_t>(ActiveSheetPage());
    const uint32_t choice = static_cast<uint32_t>(space.choice);
    registry.SetTzDword(u"Select", &select);
    registry.SetTzDword(u"SelRCisPol", &choice);
    if (mode != 0) {
        uint8_t image[ShapeGroupSettings::kImageSize];
        groups.toImage(image);
        registry.SetTzBin(u"CSheetData", image, sizeof image);
    }
    registry.CloseTzKey();
}

// A page whose values cannot be taken stops the storing of the pages.
void CSheetBar::storePages()
{
    // Another page finishes: the shape type page's lists are not read back.
    if (shapeTypePage && ActiveSheetPage() != 0) shapeTypePage->shape = nullptr;
    for (int index : ActiveLast()) {
        if (index == 0 && shapeTypePage && !shapeTypePage->takeWindowState()) return;
        if (index == 1 && pointPage && !pointPage->saveSettings(registry)) return;
        if (index == 2 && curvePage && !curvePage->saveState(registry)) return;
        if (index == 3 && transversePage && !transversePage->saveSettings(registry)) return;
    }
    BarApp().saveShapeCatalogue();
    shapePage.save(registry, units, mode);
}

// The page of the active index, made on first use and placed into the tab's display area.
bool CSheetBar::createActivePage()
{
    if (mode == 0) {
        if (!insertPage) insertPage = std::make_unique<CInsertBarToPlane>(this);
        return insertPage->GetSafeHwnd() || placePage(*insertPage, CInsertBarToPlane::IDD);
    }
    if (ActiveSheetPage() == 0) {
        if (!shapeTypePage) shapeTypePage = std::make_unique<CTypTvary>(this);
        return shapeTypePage->GetSafeHwnd() || placePage(*shapeTypePage, CTypTvary::IDD);
    }
    if (ActiveSheetPage() == 1 && mode == -1) {
        if (!pointPage) pointPage = std::make_unique<CZadBodu>(this);
        return pointPage->GetSafeHwnd() || placePage(*pointPage, CZadBodu::IDD);
    }
    if (ActiveSheetPage() == 2 && mode == -1) {
        if (!curvePage) curvePage = std::make_unique<CVybKrivky>(this);
        return curvePage->GetSafeHwnd() || placePage(*curvePage, CVybKrivky::IDD);
    }
    if (ActiveSheetPage() == 3 && mode == -1) {
        if (!transversePage) transversePage = std::make_unique<CVybPricPrutu>(this);
        return transversePage->GetSafeHwnd() || placePage(*transversePage, CVybPricPrutu::IDD);
    }
    return true;
}

bool CSheetBar::placePage(CDialog& page, UINT templateId)
{
    if (!page.Create(templateId, this)) return false;
    RECT area{};
    tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    tabs.AdjustRect(FALSE, &area);
    // Above the tab control, which was made first.
    ::SetWindowPos(page.m_hWnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
    return true;
}

void CSheetBar::showActivePage()
{
    if (shapeTypePage && shapeTypePage->GetSafeHwnd())
        shapeTypePage->ShowWindow(ActiveSheetPage() == 0 ? SW_SHOW : SW_HIDE);
    if (pointPage && pointPage->GetSafeHwnd()) pointPage->ShowWindow(ActiveSheetPage() == 1 ? SW_SHOW : SW_HIDE);
    if (curvePage && curvePage->GetSafeHwnd()) curvePage->ShowWindow(ActiveSheetPage() == 2 ? SW_SHOW : SW_HIDE);
    if (transversePage && transversePage->GetSafeHwnd())
        transversePage->ShowWindow(ActiveSheetPage() == 3 ? SW_SHOW : SW_HIDE);
    if (insertPage && insertPage->GetSafeHwnd()) insertPage->ShowWindow(SW_SHOW);
}

// Before a pick the pages keep what they show: the sheet comes back with the same values.
void CSheetBar::markPagesReturning()
{
    if (mode == 0) {
        if (insertPage) insertPage->returningFromPick = true;
        return;
    }
    for (int index : ActiveLast()) {
        if (index == 0 && shapeTypePage) {
            shapeTypePage->returningFromPick = true;
            if (mode == -1) shapeTypePage->takeWindowState();
        }
        if (index == 1 && pointPage) {
            pointPage->returningFromPick = true;
            pointPage->takeWindowState();
        }
        if (index == 2 && curvePage) {
            curvePage->returningFromPick = true;
            curvePage->takeWindowState();
        }
        if (index == 3 && transversePage) {
            transversePage->returningFromPick = true;
            transversePage->takeWindowState();
        }
    }
}

void CSheetBar::OnTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (mode != -1) return;
    const int index = tabs.GetCurSel();
    if (index < 0 || index > 3) return;
    ActiveSheetPage() = index;
    if (!createActivePage()) {
        EndDialog(-1);
        return;
    }
    showActivePage();
}

bool CSheetBar::insertTabs()
{
    std::vector<int32_t> texts;
    if (mode == -1) texts = {5183, 5184, 5185, 5186};
    if (mode == 1 || mode == 2) texts = {5183};
    if (mode == 0) texts = {5187};
    for (size_t i = 0; i < texts.size(); ++i)
        if (tabs.InsertItem(int(i), LoadDbText(texts[i]).c_str()) < 0) return false;
    return true;
}

// Modes 0, 1 and 2: the extra closing buttons go; from Cancel's place leftwards, one gap apart, come
// button 1146 (in Cancel's place for laying kind 10), OK and, placing into a plane, button 1256.
void CSheetBar::arrangeButtons()
{
    for (int id : {1118, 1116, 1119, 1269, 1146}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    RECT cancel{}, help{};
    HWND cancelWindow = ::GetDlgItem(m_hWnd, IDCANCEL);
    ::GetWindowRect(cancelWindow, &cancel);
    ::GetWindowRect(::GetDlgItem(m_hWnd, 1003), &help);
    ScreenToClient(&cancel);
    ScreenToClient(&help);
    const int gap = help.left - cancel.right;
    int right = cancel.right;
    std::vector<int> row;
    if (layingKind == 10) {
        ::ShowWindow(cancelWindow, SW_HIDE);
        row.push_back(1146);
    } else {
        row.push_back(IDCANCEL);
    }
    row.push_back(IDOK);
    if (mode == 0) row.push_back(1256);
    for (int id : row) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        RECT r{};
        ::GetWindowRect(button, &r);
        const int width = r.right - r.left;
        ::SetWindowPos(button, nullptr, right - width, help.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        right -= width + gap;
    }
    SetDlgItemTextW(m_hWnd, IDOK, LoadDbText(5173).substr(0, 50).c_str());
}

BOOL CSheetBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog")) translate(m_hWnd, 9, IDD);
    SetIcon(BarApp().dialogIcon, FALSE);
    auto fail = [&] {
        ShowDbText(m_hWnd, 5156, MB_ICONERROR);
        EndDialog(-1);
        return TRUE;
    };
    if (!valid) return fail();
    if (mode == 0 || mode == 1 || mode == 2) {
        caption = CString(LoadDbText(5723));
        SetWindowTextW(m_hWnd, caption.GetString());
        if (!insertTabs()) return fail();
        ActiveSheetPage() = 0;
        if (!createActivePage()) return fail();
        if (mode != 0) presetGroupSteel();
        arrangeButtons();
    } else if (mode == -1) {
        char16_t title[256] = {};
        ::GetWindowTextW(m_hWnd, title, 256);
        caption = CString(title);
        if (!insertTabs() || !createActivePage()) return fail();
    } else {
        EndDialog(-1);  // no page serves another mode: the caller cancels
    }
    return TRUE;
}

void CSheetBar::OnShowWindow(BOOL show, UINT status)
{
    Default();
    if (!show) return;
    int32_t& active = ActiveSheetPage();
    if (mode != -1) active = 0;
    if (mode == -1 && (active < 0 || active > 3)) return;
    tabs.SetCurSel(mode == -1 ? active : 0);
    showActivePage();
}

// Modes 1 and 2 preset their group's steel class and diameter from the placement record.
void CSheetBar::presetGroupSteel()
{
    if (!shapeTypePage) return;
    const int group = mode - 1;
    CSteelObject& steel = shapeTypePage->steel;
    // A class the standards do not know leaves the group's own: without a class the page loads nothing.
    const int32_t grade = steel.getClassIndex(steelClass.GetString());
    if (grade < 0) return;
    groups.setSteelClass(group, grade);
    const int32_t index = steel.getDiameterIndex(diameter, steelClass.GetString());
    if (index >= 0) groups.setDiameter(group, index);
}

void CSheetBar::setGroupCaption(int group)
{
    CString title = caption + u" >> ";
    if (group >= 0 && group <= 2) title += CString(LoadDbText(5717 + group).substr(0, 100));
    SetWindowTextW(m_hWnd, title.GetString());
}

bool CSheetBar::checkGapSize(int32_t& choice, bool doubled)
{
    if (space.gapSize() >= (doubled ? 2 * marksNeeded : marksNeeded)) return true;
    ShowDbText(m_hWnd, 5367, MB_ICONEXCLAMATION);
    choice = 1;
    return false;
}

void CSheetBar::storeAndEnd(int code)
{
    storeState();
    EndDialog(code);
}

void CSheetBar::OnOK() { storeAndEnd(IDOK); }
void CSheetBar::OnClose1116() { storeAndEnd(19); }
void CSheetBar::OnClose1118() { storeAndEnd(13); }
void CSheetBar::OnClose1119() { storeAndEnd(14); }
void CSheetBar::OnClose1269() { storeAndEnd(20); }
void CSheetBar::OnClose1146() { EndDialog(17); }
void CSheetBar::OnCancel() { EndDialog(IDCANCEL); }
// The plane pick: the page keeps what it shows (its controls are not read) and leaves level mode.
void CSheetBar::OnPlace1256()
{
    if (!insertPage) return;
    if (insertPage->GetSafeHwnd()) UpdateData(TRUE);
    insertPage->returningFromPick = true;
    insertPage->resetLevel();
    EndDialog(502);
}

int CSheetBar::helpTopic() const
{
    switch (ActiveSheetPage()) {
    case 0: return mode == -1 ? 15 : mode == 0 ? 17 : (mode == 1 || mode == 2) ? 18 : 0;
    case 1: return 12;
    case 2: return 13;
    case 3: return 14;
    default: return 0;
    }
}

void CSheetBar::OnHelp1003()
{
    if (const int topic = helpTopic()) ShowHelpTopic(m_hWnd, topic);
}

BOOL CSheetBar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kEndSheet) {
        if (msg->lParam == 1) markPagesReturning();
        EndDialog(static_cast<int>(msg->wParam));
        return TRUE;
    }
    if (msg->message == kEnableFinish) {
        const BOOL enable = msg->lParam != 0;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable);
        // Enabling with the value of OK leaves 1116 as it is.
        if (!enable || msg->wParam != IDOK) ::EnableWindow(::GetDlgItem(m_hWnd, 1116), enable);
        for (int id : {1119, 1118, 1269}) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CSheetBar::defineBar(BarSheetCall* sheetCall, int32_t code, int32_t& result, bool& again)
{
    BarDialogParams record;
    const int32_t mark = space.markToUse();
    sheetCall->marks[0] = mark;
    sheetCall->markCount = 1;
    record.marks[0] = mark;
    record.markSlot = 1;
    record.inputMethod = ActiveSheetPage();
    record.formworkCut2dId = sheetCall->secondId;
    record.formworkCutId = sheetCall->thirdId;
    record.cutViewId = sheetCall->cutViewId;
    copyText(steelClass, record.barMaterial);
    copyText(steelClass2, record.barMaterialName);
    record.barRounding[0] = insertValue1;
    record.barRounding[1] = insertValue2;
    record.diameter = diameter;
    const TZDataBar& bar = BarApp().concreteSettings.dataBar;
    double rounding = bar.RoundingArcSeg;
    units.rozmerProNacteni(&rounding, nullptr, 0, 0);
    record.barRounding[2] = rounding;
    record.roundingType = bar.RoundingType;
    record.anchorRoundFlag1 = bar.DivideSame != 0;
    record.anchorRoundFlag2 = bar.FirstLonger != 0;
    if (ActiveSheetPage() == 0 && mode != 0) {
        shapePage.fillBarParams(*sheetCall, record, layingKind,
                                BarApp().findShapeType(shapePage.record.shapeType(shapePage.shapeGroup)));
        if (shapeTypePage) shapeTypePage->fillBarParams(record);
    }
    if (ActiveSheetPage() == 1 && pointPage) pointPage->fillBarParams(record);
    if (ActiveSheetPage() == 0 && mode == 0 && insertPage) insertPage->fillBarParams(*sheetCall, record);
    if (ActiveSheetPage() == 2 && curvePage) curvePage->fillBarParams(record);
    if (ActiveSheetPage() == 3 && transversePage) transversePage->fillBarParams(record);
    if (!(ActiveSheetPage() == 0 && mode == 0)) groups.applyTo(&record);
    // The stored end treatment for the kind the group settled on (none for kind 4).
    if (endTreatmentDialog) FillEndTreatment(*endTreatmentDialog, diameter, record.anchor);

    MBarArx& plugin = BarApp().bar;
    void* slot = nullptr;
    switch (ActiveSheetPage()) {
    case 0: slot = layingKind > 9 ? plugin.SetRadArcData : plugin.TypeForms; break;
    case 1: slot = plugin.CreateDef; break;
    case 2: slot = plugin.DefineFromCurve; break;
    case 3: slot = plugin.DefineFromSelected; break;
    default: break;
    }
    int32_t answer = 1;
    if (slot) {
        answer = CModule::slotAs<DefinitionCallback>(slot)(&record);
        if (ActiveSheetPage() == 0 && layingKind > 9) answer = 1;  // its result is not looked at
    }
    if (answer == -1) return false;
    CopyDefinitionBack(record, *sheetCall);
    if (answer == 0) again = true;
    if (answer == 2) {
        HWND owner = static_cast<HWND>(sheetCall->mainWindow);
        if (code == 1 || code == 13 || code == 20) {
            ShowDbTextWith(owner, 5147, MB_ICONWARNING, DbTextArgument::integer(sheetCall->marks[0]));
        } else if (code == 14 || code == 19) {
            if (ErrBarExists(owner, sheetCall->marks[0]) == IDNO) result = 0;
        }
    }
    return true;
}

// The sheet's own picks and those of its pages. Pages that do not exist take no pick.
void CSheetBar::runPick(int32_t code)
{
    if (!call) return;
    if (mode == 0) {
        if (!insertPage) return;
        switch (code) {
        case 500: insertPage->pickAxisDistance(); break;
        case 501: insertPage->pickCoverDistance(); break;
        case 502: insertPage->pickPlane(); break;
        case 503: insertPage->pickCoverFromBar(); break;
        case 504: insertPage->runLevelDialog(call->mainWindow); break;
        case 105: runEndTreatment(); break;
        default: break;
        }
        return;
    }
    CTtData* shape = BarApp().findShapeType(shapePage.record.shapeType(shapePage.shapeGroup));
    switch (code) {
    case 200: shapePage.pickLength(units, shape, scale); break;
    case 201: shapePage.pickAngle(units, shape); break;
    case 202: shapePage.pickCover(units, shape, scale); break;
    case 105: runEndTreatment(); break;
    case 103: pickBarSteel(); break;
    case 107: editViewSettings(); break;
    case 108: pickBarDiameter(); break;
    case 100: if (pointPage) pointPage->pickStartExtension(); break;
    case 101: if (pointPage) pointPage->pickEndExtension(); break;
    case 102: if (pointPage) pointPage->pickCovers(); break;
    case 104: if (pointPage) pointPage->pickPoints(); break;
    case 301: if (curvePage) curvePage->pickCurve(); break;
    case 302: if (curvePage) curvePage->pickOffset(); break;
    case 303: if (curvePage) curvePage->pickBarForDefinition(); break;
    case 401: if (transversePage) transversePage->pickOverhang(1); break;
    case 402: if (transversePage) transversePage->pickOverhang(2); break;
    case 403: if (transversePage) transversePage->selectBars(); break;
    case 203: pickShapePoints(); break;
    case 204:
    case 106:
    case 300:
    case 400: {
        MEditDll edit;  // bound for this one question
        if (!edit.bindAll()) return;
        auto dialog = CModule::slotAs<TypTvaryState::MandrelDialogFn>(edit.CurDiaDlg);
        HWND owner = static_cast<HWND>(call->mainWindow);
        if (code == 204) {
            shapePage.pickMandrelDiameter(dialog, owner, steelClass.GetString(), diameter, scale, units);
        } else {
            double mandrel = 0;
            if (!AskMandrelDiameter(dialog, owner, steelClass.GetString(), diameter, scale, units, mandrel)) break;
            if (code == 106 && pointPage) pointPage->record.setMandrelDiameter(pointPage->shapeGroup(), mandrel);
            if (code == 300 && curvePage) curvePage->record.setMandrelDiameter(curvePage->shapeGroup(), mandrel);
            if (code == 400 && transversePage)
                transversePage->record.setMandrelDiameter(transversePage->shapeGroup(), mandrel);
        }
        break;
    }
    case 205:
        shapePage.pickCoverFromBars(CModule::slotAs<TypTvaryState::CoverBarsFn>(BarApp().bar.CoverBarSelection),
                                    shape, *call, diameter);
        break;
    default: break;
    }
}

CBarDataPage* CSheetBar::activeBarPage()
{
    switch (ActiveSheetPage()) {
    case 0: return shapeTypePage.get();
    case 1: return pointPage.get();
    case 2: return curvePage.get();
    case 3: return transversePage.get();
    default: return nullptr;
    }
}

// The steel class of a bar picked in the drawing becomes the page's group's; the next showing loads it.
void CSheetBar::pickBarSteel()
{
    CBarDataPage* page = activeBarPage();
    if (!page) return;
    char16_t grade[257] = {};
    int32_t index = -1;
    if (page->steel.getBarSteel(grade, &index)) groups.setSteelClass(page->shapeGroup(), index);
}

// The diameter of a picked bar, looked for in the sheet's steel class, else in the bar's own class, which
// then becomes the group's class too.
void CSheetBar::pickBarDiameter()
{
    CBarDataPage* page = activeBarPage();
    if (!page) return;
    int32_t diameterIndex = -1, gradeIndex = -1;
    if (!page->steel.findBarDiameter(steelClass.GetString(), &diameterIndex, &gradeIndex)) return;
    const int group = page->shapeGroup();
    groups.setDiameter(group, diameterIndex);
    if (gradeIndex != -1) groups.setSteelClass(group, gradeIndex);
}

// The view settings make the chosen cut current for the page's shape group; the sheet then shows again with
// what it had, whatever the answer. A missing library or function is reported by the binding.
void CSheetBar::editViewSettings()
{
    CBarDataPage* page = activeBarPage();
    if (!page) return;
    const int group = page->shapeGroup();
    MSetViewDll views;  // bound for this call only
    if (!views.bindAll()) return;
    CModule::slotAs<SetViewFn>(views.SetView)(static_cast<HWND>(call->mainWindow), group, nullptr);
}

// While the user gives the points, the dimensioned picture of the shape floats at the view's top-left
// corner; it deletes itself with its window.
void CSheetBar::pickShapePoints()
{
    HWND view = static_cast<HWND>(call->viewWindow);
    auto* picture = new CTtModelessDlg(view, CWnd::FromHandle(static_cast<HWND>(call->mainWindow)));
    if (!picture->GetSafeHwnd()) {
        delete picture;
        return;
    }
    const int32_t group = shapePage.shapeGroup;
    picture->showShape(group, shapePage.record.shapeType(group), shapePage.record.variant(group));
    shapePage.pickShapePoints(CModule::slotAs<TypTvaryState::ShapePointsFn>(BarApp().bar.GetShapePoints), *call,
                              mode);
    picture->DestroyWindow();
}

// The end treatment dialog for the shape type page's kind (locked where the shape type fixes it), shown
// again after each of its picks; its OK gives the page and the page's group the chosen kind.
void CSheetBar::runEndTreatment()
{
    CTypTvary* shapeType = ActiveSheetPage() == 0 && mode != 0 ? shapeTypePage.get() : nullptr;
    CBarDataPage* page = mode == 0 ? static_cast<CBarDataPage*>(insertPage.get()) : shapeType;
    if (!page || !endTreatmentDialog) return;
    CKoncUpr& dialog = *endTreatmentDialog;
    dialog.setDiameter(diameter, false);
    dialog.setPickScale(scale);
    BarAnchorParams end;
    end.anchorChoice = page->endTreatment;
    dialog.setKind(end.anchorChoice);
    dialog.setKindLocked(shapeType && shapeType->endLocked);
    if (RunEndTreatmentLoop(dialog) != IDOK) return;
    dialog.storeKind(&end);
    page->endTreatment = end.anchorChoice;
    if (shapeType) groups.setEndTreatment(shapePage.shapeGroup, end.anchorChoice);
}
