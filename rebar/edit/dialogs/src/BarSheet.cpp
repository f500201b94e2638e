// The bar properties sheet: the bend-diameter working copy, the sheet with its tab control, the drawing
// page and BarEdit's loop over the sheet's pick codes.
#include "BarSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "AnchorDialog.h"
#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "TZConcreteLayer.h"
#include "UiKit.h"
#include "VertexDialog.h"
#include "win/text.h"

namespace {
constexpr int32_t kSheetHelpTopic = 55;
using BarAnchorDlgFn = int32_t (*)(HWND, double, uint8_t, BarAnchorParams*, double, uint8_t);
using ValidItemNumberFn = uint8_t (*)(int32_t, uint8_t);
using EditBarSegmentsFn = bool (*)(OdDbStub*);
using DistEditFn = void (*)(OdDbStub*);
using ChangeRowDistFn = int32_t (*)(OdDbStub*);

// A diameter in millimetres as the drawing units take it and give it back.
double roundTrip(UnitsAndInputs& units, double diameter)
{
    // fill and setDiameter both send their diameter through this conversion. Equal diameters thus
    // end as identical doubles, which rescale needs because it compares them with ==.
    units.rozmerProUlozeni(nullptr, &diameter);
    units.rozmerProNacteni(&diameter, nullptr, -1, 0);
    return diameter;
}

// format must take exactly one double. snprintf cuts a longer result to 63 characters and still
// ends it with a zero.
CString formatted(const char* format, double value)
{
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    return CString(win::utf8ToUtf16(buffer));
}

HWND windowOf(CWnd* window) { return window ? window->GetSafeHwnd() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- bend diameters

void BendDiameterSet::fill(UnitsAndInputs& units, double diameterMm, const double* values, uint32_t n)
{
    // Base and new diameter start equal, so rescale does nothing until a different diameter is
    // set.
    baseDiameter = newDiameter = roundTrip(units, diameterMm);
    current.reset();
    // count stays 0 until the copy is complete. Missing input or a failed allocation thus leaves
    // an empty set that the other methods accept, and count never exceeds what current holds.
    count = 0;
    if (!values || n == 0) return;
    current.reset(new (std::nothrow) double[n]);
    if (!current) return;
    std::copy(values, values + n, current.get());
    count = n;
}

void BendDiameterSet::setScaling(bool on)
{
    // setDiameter records a new diameter even while scaling is off, but the base stays behind.
    // Turning scaling on therefore catches up with the changes made in between.
    scaleWithDiameter = on;
    rescale();
}

void BendDiameterSet::setDiameter(UnitsAndInputs& units, bool scaling, double diameterMm)
{
    scaleWithDiameter = scaling;
    newDiameter = roundTrip(units, diameterMm);
    rescale();
}

void BendDiameterSet::rescale()
{
    // With base 10, new 12 and a bend of 40 the result is 40 / 10 * 12 = 48. The base then becomes
    // 12, so a second call changes nothing; without that step each call would scale the bends
    // again.
    if (!scaleWithDiameter || !current || newDiameter == baseDiameter) return;
    // Bars of differing diameters come with a base of 0: their values cannot be scaled from it, they stay
    // and belong to the new diameter from now on.
    if (baseDiameter > 0)
        for (uint32_t i = 0; i < count; ++i) current[i] = current[i] / baseDiameter * newDiameter;
    baseDiameter = newDiameter;
}

void BendDiameterSet::setAll(double value)
{
    // Neither diameter changes here, so a later rescale starts from the value just set.
    for (uint32_t i = 0; current && i < count; ++i) current[i] = value;
}

// Returns whether all bends are equal, and separately fills text, but only while scaling is on.
// Bends of 40, 40 and 50 return false and clear the text; an empty set returns false and leaves
// the text alone.
bool BendDiameterSet::commonText(UnitsAndInputs& units, CString& text) const
{
    if (!current || count == 0) return false;
    bool same = true;
    // Comparing neighbours is enough to compare all of them. A single value never enters the loop
    // and counts as equal.
    for (uint32_t i = 1; i < count; ++i)
        if (!(current[i] == current[i - 1])) same = false;
    if (scaleWithDiameter) text = same ? BendDiameterText(units, current[0]) : CString();
    return same;
}

CString BendDiameterText(UnitsAndInputs& units, double value)
{
    // A sharp bend (radius 0) reads as minus the bar diameter: it has no bending diameter to show.
    if (!(value > 0)) return CString();
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

// Reads count values, so the source must hold at least that many. BarVertexStep allocates its copy
// by the record's bend count, the same number fill was given.
void BendDiameterSet::copyIn(const double* values)
{
    if (!values || !current || count == 0) return;
    std::copy(values, values + count, current.get());
}

// ---------------------------------------------------------------- the drawing page

BEGIN_MESSAGE_MAP(CBarPage_2, CPropertyPage)
    ON_BN_CLICKED(1184, onSettings1)
    ON_BN_CLICKED(1185, onSettings2)
    ON_BN_CLICKED(1047, onColor)
    ON_BN_CLICKED(1048, onColor)
    ON_BN_CLICKED(1049, onLayer)
    ON_BN_CLICKED(1051, onLinetype)
    ON_EN_KILLFOCUS(1053, onScaleLeft)
END_MESSAGE_MAP()

CBarPage_2::CBarPage_2(CBarSheet* owner) : CPropertyPage(IDD), sheet(owner)
{
    drawData.loadDefaultLayerText();
    // The record is read once, when the page object is made. The object outlives each closing of
    // the sheet, so a colour or layer chosen before a pick is still in drawData afterwards.
    const BarEditParams& r = sheet->data();
    drawData.color = r.colorIndex;
    drawData.linetypeScale = r.linetypeScale;
    char16_t text[100] = {};
    SafeCopyText(r.layer, text, 100);
    drawData.setLayer(text);
    SafeCopyText(r.linetype, text, 100);
    drawData.setLinetype(text);
}

void CBarPage_2::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 1184, settingsButton1);
    DDX_Control(dx, 1185, settingsButton2);
    DDX_Control(dx, 1053, scaleEdit);
    DDX_Control(dx, 1048, colorSwatch);
    DDX_Text(dx, 1053, scaleText);
    DDX_Text(dx, 1052, linetypeText);
    DDX_Text(dx, 1050, layerText);
}

void CBarPage_2::showColor()
{
    // -1 stands for no single colour to show, and the swatch takes the colour of the dialog's
    // face.
    if (drawData.color == -1)
        colorSwatch.setColor(GetSysColor(COLOR_BTNFACE));
    else
        colorSwatch.setColor(static_cast<COLORREF>(CallGetRGBColor(drawData.color, 7)));
}

BOOL CBarPage_2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    showColor();
    // This runs on every DoModal, so the texts are built from drawData again each time. That is
    // how a layer or linetype set by layerStep or linetypeStep becomes visible.
    layerText = drawData.layerOrDefault();
    linetypeText = drawData.linetype() ? drawData.linetype() : u"";
    scaleText = formatted("%.2f", drawData.linetypeScale);
    const int32_t kind = sheet->data().cutKind;
    if (kind == 0 || kind == 1 || kind == 2) {
        settingsButton1.ShowWindow(SW_HIDE);
        settingsButton2.ShowWindow(SW_HIDE);
        if (kind == 2) settingsButton2.EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CBarPage_2::PreTranslateMessage(MSG* msg)
{
    // Only the Enter message of the scale field is consumed. Selecting the text afterwards lets
    // the next typing replace it.
    if (msg->message == kMsgEditEnter && msg->hwnd == scaleEdit.GetSafeHwnd()) {
        scaleStep();
        SelectWholeText(scaleEdit.GetSafeHwnd());
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CBarPage_2::scaleStep()
{
    if (!UpdateData(TRUE)) return;
    drawData.linetypeScale = win::toDouble(scaleText.GetString());
    // A scale of 0 is replaced by 1, so typing 0 leaves 1.00 in the field.
    if (drawData.linetypeScale == 0) drawData.linetypeScale = 1;
    scaleText = formatted("%.2f", drawData.linetypeScale);
    UpdateData(FALSE);
}

void CBarPage_2::onScaleLeft() { scaleStep(); }
void CBarPage_2::onSettings1() { sheet->endWithCode(135); }
void CBarPage_2::onSettings2() { sheet->endWithCode(136); }
void CBarPage_2::onLayer() { sheet->endWithCode(107); }
void CBarPage_2::onLinetype() { sheet->endWithCode(109); }

void CBarPage_2::onColor()
{
    // The dialog works on a local copy; a cancel returns before drawData or the swatch is touched.
    int32_t color = drawData.color;
    if (!CallColorDlg(&color, 1)) return;
    drawData.color = color;
    colorSwatch.setColor(static_cast<COLORREF>(CallGetRGBColor(color, 7)));
}

void CBarPage_2::writeRecord(BarEditParams& r)
{
    r.colorIndex = drawData.color;
    r.linetypeScale = drawData.linetypeScale;
    // An unset layer is written as the default one, the same text OnInitDialog puts in the field.
    SafeCopyText(drawData.layerOrDefault(), r.layer, 100);
    SafeCopyText(drawData.linetype(), r.linetype, 100);
}

// False means that the layer module or its function is not available, and RunBarSheet then ends
// its loop. A dialog left without a choice returns true and keeps the old layer.
bool CBarPage_2::layerStep()
{
    TZConcreteLayer layers;
    if (!layers.module || !layers.GetGroupLayerName) return false;
    char16_t buffer[100] = {};
    SafeCopyText(layerText.GetString(), buffer, 100);
    if (layers.GetGroupLayerName(2, buffer, 100, 1, 1)) {
        // The buffer was filled by another module, so its end is set by hand before it is read as
        // text.
        buffer[99] = 0;
        drawData.setLayer(buffer);
    }
    return true;
}

void CBarPage_2::linetypeStep(BarEditParams& r)
{
    // A name of 32 or more characters is not handed to the dialog and stays as it is.
    if (std::char_traits<char16_t>::length(r.linetype) > 31) return;
    char16_t buffer[100] = {};
    SafeCopyText(r.linetype, buffer, 100);
    CallLineTypeDlg(buffer);
    buffer[99] = 0;
    // The name goes to both places: the record feeds the dialog the next time, and drawData feeds
    // the field when the sheet opens again and the record on accept.
    SafeCopyText(buffer, r.linetype, 100);
    drawData.setLinetype(buffer);
}

// ---------------------------------------------------------------- the sheet

BEGIN_MESSAGE_MAP(CBarSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, 1037, onTabChanged)
    ON_BN_CLICKED(1008, onSelectedBars)
    ON_BN_CLICKED(1009, onWholeMark)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

CBarSheet::CBarSheet(BarEditParams* edited, CWnd* parent) : CDialog(IDD, parent), record(edited)
{
    if (!settings.bindAll()) {
        // The constructor cannot report a failure, so it is kept in valid. OnInitDialog then shows
        // the message and ends the sheet with -1.
        valid = false;
        return;
    }
    singlePage = record->fromItemManager != 0;
    // bends must be filled before the main page is made, as that page's constructor already uses
    // it. A negative count is turned into 0 first; cast directly, -1 would become 4294967295.
    bends.fill(units, record->barDiameter, record->bendDiameters,
               record->bendDiameterCount > 0 ? static_cast<uint32_t>(record->bendDiameterCount) : 0);
    mainPage = new (std::nothrow) CBarPage_1(this);
    if (!singlePage) drawingPage = new (std::nothrow) CBarPage_2(this);
    // A missing drawing page is an error only when the sheet should have two pages; for a single
    // page the null pointer is the normal state.
    if (!mainPage || (!singlePage && !drawingPage)) valid = false;
}

CBarSheet::~CBarSheet()
{
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(mainPage), static_cast<CPropertyPage*>(drawingPage)}) {
        // The window is destroyed while the page object is still whole. Left to the base
        // destructor, the derived class's handlers would no longer be there to run.
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
    }
}

void CBarSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1008, acceptButton);
    DDX_Control(dx, 1037, tabs);
}

BOOL CBarSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    tabs.DeleteAllItems();
    // The tab positions 0 and 1 have to match those showTab tests. For a single page the second
    // call is skipped altogether.
    if (valid && AddPageToTabCtrl(this, mainPage, &tabs, 0) &&
        (singlePage || AddPageToTabCtrl(this, drawingPage, &tabs, 1))) {
        if (record->fromItemManager || !record->canApplyToBars) acceptButton.EnableWindow(FALSE);
        // OnOK looks at this default button to decide what Enter means, so it must never be the
        // disabled one.
        SetDefID(acceptButton.IsWindowEnabled() ? 1008 : 1009);
        // Over the tab control, whose display area they cover.
        for (CPropertyPage* page : {static_cast<CPropertyPage*>(mainPage), static_cast<CPropertyPage*>(drawingPage)})
            if (page && page->GetSafeHwnd())
                page->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return TRUE;
    }
    CallMsgBoxByIdEx(m_hWnd, 5156, MB_ICONSTOP, nullptr);
    EndDialog(-1);
    return TRUE;
}

void CBarSheet::showTab()
{
    CPropertyPage* shown = currentTab == 0 ? static_cast<CPropertyPage*>(mainPage)
                         : currentTab == 1 ? static_cast<CPropertyPage*>(drawingPage)
                                           : nullptr;
    CPropertyPage* hidden = currentTab == 0 ? static_cast<CPropertyPage*>(drawingPage)
                                            : static_cast<CPropertyPage*>(mainPage);
    // GetCurSel gives -1 when no tab is selected. Nothing is shown for it then, and the visible
    // page is not hidden either.
    if (!shown) return;
    if (hidden && hidden->GetSafeHwnd()) hidden->ShowWindow(SW_HIDE);
    if (shown->GetSafeHwnd()) shown->ShowWindow(SW_SHOW);
    if (tabs.GetSafeHwnd()) tabs.SetCurSel(currentTab);
}

void CBarSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    // currentTab lives in the sheet object, not in the window, so after a pick the sheet opens on
    // the tab it was left on.
    if (singlePage) currentTab = 0;
    showTab();
}

void CBarSheet::onTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    currentTab = singlePage ? 0 : tabs.GetCurSel();
    showTab();
}

void CBarSheet::endWithCode(int32_t code)
{
    // The steps that follow read steel, diameter and bends from the record, so the main page
    // writes them before the sheet closes. When the exchange fails, the record keeps its former
    // values and the sheet ends all the same.
    if (mainPage && mainPage->GetSafeHwnd() && mainPage->UpdateData(TRUE)) mainPage->writeRecord(*record);
    // The drawing page keeps what it took in its own object until an accept button writes it.
    if (drawingPage && drawingPage->GetSafeHwnd()) drawingPage->UpdateData(TRUE);
    EndDialog(code);
}

// Writes the pages first and checks the item number afterwards, because the check reads it from
// the record. If the number is refused, or the module cannot be bound, the sheet stays open with
// the record already updated. The check gets 1 for the code 37 and 0 for 36.
void CBarSheet::accept(int32_t code)
{
    if (mainPage && mainPage->GetSafeHwnd() && mainPage->UpdateData(TRUE)) {
        mainPage->writeRecord(*record);
        mainPage->storeState();
    }
    if (drawingPage && drawingPage->GetSafeHwnd() && drawingPage->UpdateData(TRUE)) drawingPage->writeRecord(*record);
    MEditArx edit;
    if (!edit.bindAll()) return;
    if (CModule::slotAs<ValidItemNumberFn>(edit.ValidItemNumber)(record->itemNumber, code == 37 ? 1 : 0))
        EndDialog(code);
}

void CBarSheet::OnOK()
{
    // Enter arrives here. The base OnOK is not called: it would end the sheet with 1, a code
    // RunBarSheet does not know and would answer with -1. The id is the low word of what GetDefID
    // returns.
    const int id = LOWORD(GetDefID());
    if (id == 1008 && acceptButton.IsWindowEnabled()) accept(36);
    else if (id == 1009) accept(37);
}

void CBarSheet::onSelectedBars() { accept(36); }
void CBarSheet::onWholeMark() { accept(37); }
void CBarSheet::onHelp() { ShowHelpTopic(m_hWnd, kSheetHelpTopic); }

// ---------------------------------------------------------------- BarEdit's steps

namespace {

double displayDiameter(UnitsAndInputs& units, double diameterMm)
{
    // A diameter of 12 goes into the unit conversion as 0.012.
    double d = diameterMm / 1000;
    units.rozmerProNacteni(&d, nullptr, -1, 0);
    return d;
}

}  // namespace

// The return value and accepted say different things: false ends RunBarSheet's loop after a
// failure, while accepted tells whether the anchorage in r was replaced. A cancel returns true
// with accepted false.
bool BarAnchorageStep(UnitsAndInputs& units, BarEditParams& r, CWnd* parent, bool& accepted)
{
    accepted = false;
    const double d = displayDiameter(units, r.barDiameter);
    if (r.itemNumber == -1) {
        // For an item number of -1 the dialog starts from a cleared set, not from r.anchor; only
        // the flag B is still taken from the record.
        BarAnchorParams cleared{};
        cleared.anchorChoice = 0;
        MBarDll bar;
        if (!bar.bindAnchorDlg()) return false;
        const int32_t result = CModule::slotAs<BarAnchorDlgFn>(bar.AnchorDlg)(windowOf(parent), d,
                                                                             r.anchor.anchorFlagB, &cleared, 1.0, 1);
        if (result == -1) return false;
        if (result == 1) {
            r.anchor = cleared;
            // These three lines must follow the assignment, which would overwrite them.
            r.anchor.anchorFlagC = true;
            r.anchor.startAnchorAngle = -1.0;
            r.anchor.endAnchorAngle = -1.0;
            accepted = true;
        }
        return true;
    }
    // The dialog edits this copy through a pointer, so a cancel leaves r.anchor alone. The copy is
    // declared before the dialog and therefore outlives it.
    BarAnchorParams working = r.anchor;
    std::unique_ptr<CChangeKU> dialog(new (std::nothrow) CChangeKU(&working, r.objectId.stub(), d, parent));
    if (!dialog) {
        CallMsgBoxByIdEx(windowOf(parent), 5157, MB_ICONSTOP, nullptr);
        return false;
    }
    try {
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog->DoModal());
            if (code == 1) {
                r.anchor = working;
                r.anchor.anchorFlagC = true;
                accepted = true;
                break;
            }
            // Code 101 means that the dialog closed to have an anchor defined. After a success the
            // same object is shown again with its state; any other code, or a failed definition,
            // leaves the loop.
            if (code != 101 || !dialog->defineAnchor(parent)) break;
        }
    } catch (...) {
    }
    // An exception ends up here too, so the sheet opens again instead of the whole edit ending.
    return true;
}

namespace {

bool vertexStep(CBarSheet& sheet, BarEditParams& r, CWnd* parent)
{
    const double* source = sheet.bends.hasValues() ? sheet.bends.values() : nullptr;
    std::unique_ptr<double[]> copy;
    const int32_t code = BarVertexStep(r, source, sheet.bends.size(), false, parent, copy);
    if (code == 1) {
        // The dialog edited a separate array, so the bends change only for code 1. The text is
        // refreshed after them because it is derived from them.
        sheet.bends.copyIn(copy.get());
        if (sheet.mainPage) sheet.bends.commonText(sheet.units, sheet.mainPage->mandrelText);
    }
    return code != -1;
}

}  // namespace

// Returns -1 on a failure, 0 when the record has no bends, and otherwise what RunVertexDialog
// answers. copy belongs to the caller and holds the edited values afterwards; it must outlive the
// dialog, which works on its raw pointer.
int32_t BarVertexStep(const BarEditParams& r, const double* values, uint32_t available, bool hideMandrel, CWnd* parent,
                      std::unique_ptr<double[]>& copy)
{
    BarStartParams* mandrel = EditApp() ? EditApp()->getBarStartParams() : nullptr;
    if (!mandrel) return -1;
    SafeCopyText(r.steelGrade, mandrel->steelClassText, 50);
    SafeCopyText(r.concreteClass, mandrel->concreteClassText, 50);
    mandrel->barDiameterMm = r.barDiameter;
    if (r.bendDiameterCount <= 0) return 0;
    const auto count = static_cast<uint32_t>(r.bendDiameterCount);
    // The empty parentheses set all entries to zero. With 5 bends and only 3 values available, the
    // last two stay 0 instead of being undefined.
    copy.reset(new (std::nothrow) double[count]());
    if (!copy) return -1;
    if (values) std::copy(values, values + std::min(count, available), copy.get());
    std::unique_ptr<CChangeVertex> dialog(new (std::nothrow)
                                              CChangeVertex(r.objectId.stub(), mandrel, copy.get(), count, parent));
    if (!dialog) {
        CallMsgBoxByIdEx(windowOf(parent), 5157, MB_ICONSTOP, nullptr);
        return -1;
    }
    dialog->setMandrelButtonHidden(hideMandrel);
    try {
        return RunVertexDialog(*dialog, parent);
    } catch (...) {
        return -1;
    }
}

bool BarSegmentStep(BarEditParams& r)
{
    MEditArx edit;
    if (!edit.bindAll()) return false;
    AnchorLengthData* anchorage = EditApp() ? EditApp()->getAnchorLengthData() : nullptr;
    if (!anchorage) return false;
    // EditBarSegments is given nothing but the object's id, so grade, class and diameter are put
    // into the application's shared data before the call.
    SafeCopyText(r.steelGrade, anchorage->steelGrade, 50);
    SafeCopyText(r.concreteClass, anchorage->concreteClass, 50);
    anchorage->diameter = r.barDiameter;
    CModule::slotAs<EditBarSegmentsFn>(edit.EditBarSegments)(r.objectId.stub());
    // The answer of the edit itself is not used: true says only that it could be started, and the
    // sheet opens again.
    return true;
}

namespace {

bool rowDistanceStep(BarEditParams& r)
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    // Both modules are bound before anything is prepared, so a failed binding cannot leave a
    // preparation without its cleanup.
    MEditArx edit;
    if (!edit.bindAll()) return false;
    OdDbStub* id = r.objectId.stub();
    CModule::slotAs<DistEditFn>(edit.PrepareForDistEdit)(id);
    // A nonzero answer keeps the new distances and sets the flag, which diameterChanged clears
    // again when a watched list changes. Zero undoes the preparation with BackAfterDistEdit.
    // CleanAfterDistEdit follows in both cases and has to come last.
    if (CModule::slotAs<ChangeRowDistFn>(bar.ChangeRowDist)(id) != 0) {
        r.keepRowSpacing = 1;
    } else {
        r.keepRowSpacing = 0;
        CModule::slotAs<DistEditFn>(edit.BackAfterDistEdit)(id);
    }
    CModule::slotAs<DistEditFn>(edit.CleanAfterDistEdit)(id);
    return true;
}

void drawingSettings(CBarSheet& sheet, int32_t pageSet)
{
    try {
        CModule::slotAs<ConcreteExport::BarDrawDlgEx>(sheet.settings.BarDrawDlgEx)(pageSet, sheet.GetSafeHwnd());
    } catch (...) {
    }
}

}  // namespace

// Shows one sheet object repeatedly. A pick button ends the dialog with its code, the step runs
// while the dialog is closed, and DoModal opens it again with the values kept in the pages. 2, 36
// and 37 go back to the caller, an unknown code gives -1, and a failed step returns its own code:
// 102 as a result means that the vertex step failed.
int32_t RunBarSheet(CBarSheet& sheet, BarEditParams& r, CWnd* parent)
{
    for (;;) {
        const int32_t code = static_cast<int32_t>(sheet.DoModal());
        bool goOn = true;
        try {
            switch (code) {
            case 2:
            case 36:
            case 37: return code;
            case 101: {
                bool accepted = false;
                goOn = BarAnchorageStep(sheet.units, r, parent, accepted);
                break;
            }
            case 102: goOn = vertexStep(sheet, r, parent); break;
            case 103: goOn = BarSegmentStep(r); break;
            case 104: goOn = rowDistanceStep(r); break;
            // This code comes from a button of the main page, so that page exists here. The
            // drawing page is tested below because a single-page sheet has none.
            case 105: sheet.mainPage->pickMandrel(); break;
            case 106: sheet.mainPage->pickSteel(r); break;
            case 107: goOn = sheet.drawingPage && sheet.drawingPage->layerStep(); break;
            case 109:
                if (sheet.drawingPage) sheet.drawingPage->linetypeStep(r);
                break;
            case 135: drawingSettings(sheet, 6); break;
            case 136: drawingSettings(sheet, 3); break;
            case 143: sheet.mainPage->pickDiameter(r); break;
            default: return -1;
            }
        } catch (...) {
            // Only the steps whose failure ends the call end it when they throw.
            goOn = code >= 105 && code != 107;
        }
        // After an exception, 101 to 104 and 107 return from here; the other steps go round again
        // and reopen the sheet.
        if (!goOn) return code;
    }
}
