/*
 * Runs the two-page formwork dialog: names, class, count and cut depth on the first page, colour,
 * layer, linetype and scale on the second. The constructors copy the caller's record into the
 * pages, and only OK writes it back. A choice that needs the drawing or a host dialog closes the
 * sheet with a pick code; RunFormworkEdit makes the pick and shows the same sheet object again.
 * The reopened flag then makes the pages refill from what they kept instead of from the registry.
 */
#include "FormworkSheet.h"

#include <algorithm>
#include <new>

#include "CModule.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "EditSheets.h"
#include "MFormworkArx.h"
#include "TZConcreteLayer.h"
#include "win/text.h"

namespace {
constexpr int kHelp = 1010;
constexpr int kElementBox = 1145, kClassBox = 1146, kCutBox = 1147, kPick = 1148, kDepth = 1149, kCutLabel = 1150;
constexpr int kCount = 1062, kSelectCut = 1108;
constexpr int kColourButton = 1047, kSwatch = 1048, kLayerButton = 1049, kLayerText = 1050, kLinetypeButton = 1051,
              kLinetypeText = 1052, kScale = 1053;
// Codes with which the sheet ends to ask for a pick. They must stay apart from 1 and 2, which
// RunFormworkEdit returns as final answers.
constexpr int kPickLayer = 107, kPickDepth = 108, kPickLinetype = 109;
constexpr const char16_t* kSheetKey = u"CFormworkSheet";
constexpr const char16_t* kPage1Key = u"CFormworkPage_1";
constexpr const char16_t* kElementHistory = u"ComboElement";
constexpr const char16_t* kCutHistory = u"ComboCut";
// The host's linetype dialog writes a name of up to 259 characters.
constexpr size_t kHostNameRoom = 260;

using NameExistsFn = uint8_t (*)(const char16_t*);
using UniqueNameFn = int32_t (*)(const char16_t*);
using SelectCutFn = int32_t (*)(HWND, char16_t*, int32_t);
using ConcreteClassesFn = uint8_t (*)(void (*)(const char16_t*));

CString printed(const char16_t* format, double value) { return CString(win::format(format, value).c_str()); }

// An empty field reads as 0, which the pages in turn show as an empty field.
double numberIn(const CString& text) { return text.IsEmpty() ? 0.0 : win::toDouble(text.GetString()); }

// A text into a record field of `room` characters: at most room - 1 and the terminator.
void putField(char16_t* field, size_t room, const char16_t* text) { SafeCopyText(text ? text : u"", field, room); }

CString boundedText(const char16_t* field, size_t room)
{
    // The length is searched only within the field, so a text that fills all its places without a
    // terminator is not read beyond them.
    return CString(field, static_cast<int>(win::lengthBounded(field, room)));
}

CString windowText(HWND window)
{
    CString text;
    if (window) {
        const int length = ::GetWindowTextLengthW(window);
        // One place more than the length, for the terminator GetWindowTextW writes.
        std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
        ::GetWindowTextW(window, buffer.data(), length + 1);
        text = buffer.c_str();
    }
    return text;
}

void enable(CWnd& dialog, int id, bool on)
{
    if (HWND control = ::GetDlgItem(dialog.GetSafeHwnd(), id)) ::EnableWindow(control, on ? TRUE : FALSE);
}

// A control whose window does not exist counts as disabled, so updateOk asks nothing of it.
bool enabled(CWnd& control) { return control.GetSafeHwnd() && ::IsWindowEnabled(control.GetSafeHwnd()); }

// Puts the name at the top of the box's list (when it is not there yet) and into its edit field.
void takeName(CComboBoxNew& box, const CString& name)
{
    box.insertUnique(name.GetString());
    box.SetWindowText(name.GetString());
}
}  // namespace

int32_t ReadFormworkTab(TzRegistry& registry, bool propertiesOnly)
{
    // Stays 0 when nothing is stored, which selects the first tab. A stored 1 opens the second
    // page, while a stored 5 falls back to the first.
    int32_t stored = 0;
    ReadRegistryInt(registry, u"Select", stored);
    // Only the two tabs there are; with one page, the first.
    return !propertiesOnly && stored == 1 ? 1 : 0;
}

void LoadFormworkHistories(TzRegistry& registry, CComboBoxNew& elements, CComboBoxNew& cuts)
{
    elements.loadHistory(registry, kElementHistory);
    cuts.loadHistory(registry, kCutHistory);
}

// ---------------------------------------------------------------- page 1

BEGIN_MESSAGE_MAP(CFormworkPage_1, CPropertyPage)
    ON_CBN_KILLFOCUS(kElementBox, onElementLeft)
    ON_CBN_KILLFOCUS(kCutBox, onCutLeft)
    ON_CBN_EDITCHANGE(kElementBox, onNamesChanged)
    ON_CBN_EDITCHANGE(kCutBox, onNamesChanged)
    ON_CBN_SELENDOK(kElementBox, onNamesChanged)
    ON_CBN_SELENDOK(kCutBox, onNamesChanged)
    ON_EN_CHANGE(kDepth, onNamesChanged)
    ON_EN_KILLFOCUS(kCount, onCountLeft)
    ON_EN_KILLFOCUS(kDepth, onDepthLeft)
    ON_BN_CLICKED(kPick, onPick)
    ON_BN_CLICKED(kSelectCut, onSelectCut)
END_MESSAGE_MAP()

CFormworkPage_1::CFormworkPage_1(FormworkEditData* record, CFormworkSheet* sheet)
    : CPropertyPage(IDD), record(record), sheet(sheet)
{
    // Zero stands for no count and leaves the field empty; 2.5 is shown as 2.500.
    if (record->count != 0) elementCountText = printed(u"%.3f", record->count);
    if (record->cutDepth != 0) cutDepthText = formattedDepth(record->cutDepth);
    // The record's texts need not be terminated within their fields.
    recordElement = boundedText(record->elementName, 50);
    recordCut = boundedText(record->cutName, 100);
    recordClass = boundedText(record->concreteClass, 50);
    // The editable texts start equal to the record's. The originals are kept apart, because the
    // name checks compare against them to see whether the user changed anything.
    elementNameText = recordElement;
    cutNameText = recordCut;
}

CString CFormworkPage_1::formattedDepth(double depth)
{
    char16_t buffer[512] = {};
    units.formatujDouble(buffer, depth, 0);
    buffer[511] = 0;
    return CString(buffer);
}

void CFormworkPage_1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kElementBox, elementBox);
    DDX_Control(dx, kClassBox, classBox);
    DDX_Control(dx, kCutBox, cutBox);
    DDX_Control(dx, kCount, countEdit);
    DDX_Control(dx, kDepth, depthEdit);
    DDX_Text(dx, kCount, elementCountText);
    DDX_Text(dx, kDepth, cutDepthText);
    DDX_CBIndex(dx, kClassBox, concreteClassIndex);
}

BOOL CFormworkPage_1::OnInitDialog()
{
    // What the page shows of the record is no change of the user's: it leaves OK as it is.
    showing = true;
    // Filling the controls can send change notifications that reach updateOk; the flag has to be
    // up before the first control is filled.
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    if (forElements())
        for (int id : {kCutLabel, kCutBox, kSelectCut, kPick, kDepth}) enable(*this, id, false);

    // After a pick the lists come back from the items keepLists saved, including names entered in
    // this session that the registry does not hold yet.
    if (sheet->reopened) {
        elementBox.fillFromArray();
        cutBox.fillFromArray();
    } else {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kEditAppName, kPage1Key)) {
            LoadFormworkHistories(registry, elementBox, cutBox);
            registry.CloseTzKey();
        }
        // The record's own names join the history lists, and insertUnique keeps a name already
        // there from appearing twice.
        elementBox.insertUnique(elementNameText.GetString());
        cutBox.insertUnique(cutNameText.GetString());
    }

    if (!fillClasses()) {
        showing = false;
        // Without the classes the page is of no use, so the whole sheet ends with -1.
        sheet->EndDialog(-1);
        return TRUE;
    }

    // A record without a name gets a disabled box, not one to be filled in. updateOk relies on
    // this: it demands a name only from an enabled box.
    if (elementNameText.IsEmpty())
        elementBox.EnableWindow(FALSE);
    else
        elementBox.SetWindowText(elementNameText.GetString());
    if (cutNameText.IsEmpty()) {
        cutBox.EnableWindow(FALSE);
        enable(*this, kSelectCut, false);
    } else {
        cutBox.SetWindowText(cutNameText.GetString());
    }
    // A two-dimensional cut has no depth to edit; the caller that offers no cut choice says so by its kind.
    if (!forElements() && !record->cutDepthEditable)
        for (int id : {kPick, kDepth}) enable(*this, id, false);
    if (record->kind == 2) enable(*this, kSelectCut, false);
    // Only now do the class index found by fillClasses and the count and depth texts reach the
    // controls.
    UpdateData(FALSE);
    showing = false;
    return TRUE;
}

bool CFormworkPage_1::fillClasses()
{
    MCommonDll common;
    if (!common.bindAll()) return false;
    classBox.ResetContent();
    // The callback receives nothing but the class text, so the target box is handed over through
    // this shared pointer. It must be set before the call and is cleared right after it, so no
    // later call can write into a box that is gone.
    fillComboTarget = &classBox;
    const uint8_t filled = CModule::slotAs<ConcreteClassesFn>(common.GetConcreteClasses)(AddToFillCombo);
    fillComboTarget = nullptr;
    if (!filled) return false;
    if (recordClass.IsEmpty()) return true;
    int found = -1;
    for (int i = 0; i < classBox.GetCount() && found < 0; ++i) {
        CString entry;
        classBox.GetLBText(i, entry);
        // Letter case is ignored, so c25/30 in the record finds C25/30 in the list.
        if (win::compareNoCase(entry.GetString(), recordClass.GetString()) == 0) found = i;
    }
    // A class the current standard does not list (another standard's) is the element's own: it is shown
    // with the listed ones, so that OK without a choice keeps it. Each filling adds it again, at the same place.
    if (found < 0) found = classBox.AddString(recordClass.GetString());
    // Only the first filling takes the class from the record. When the sheet reopens, the index
    // holds the user's choice and must not be overwritten.
    if (concreteClassIndex == -1) concreteClassIndex = found;
    return true;
}

// Brings what the controls show into the members. The exchange covers the count, the depth and the
// class index, while the two names are read from their windows directly. Before the page has a
// window the members already hold the current values.
void CFormworkPage_1::takeValues()
{
    if (!GetSafeHwnd()) return;
    UpdateData(TRUE);
    elementNameText = windowText(elementBox.GetSafeHwnd());
    cutNameText = windowText(cutBox.GetSafeHwnd());
}

void CFormworkPage_1::keepLists()
{
    // The boxes lose their items with their windows, so this has to run before the dialog ends.
    if (!GetSafeHwnd()) return;
    elementBox.saveItems();
    cutBox.saveItems();
}

// Checks the element name when the box is left or Enter is pressed in it. An empty name sends the
// focus back, and a name already in use is also reported. An accepted one goes to the top of the
// list. The checking flag is shared by the whole sheet, because a message box or SetFocus moves
// the focus and would start another check inside this one.
void CFormworkPage_1::checkElementName()
{
    if (sheet->checking || !elementBox.GetSafeHwnd()) return;
    elementNameText = windowText(elementBox.GetSafeHwnd());
    // Read before anything is shown: a user on the way to Cancel or Help must not be held in the
    // box by a message.
    const bool givingWay = sheet->pointerOverCancelOrHelp();
    sheet->checking = true;
    if (elementNameText.IsEmpty()) {
        if (!givingWay) elementBox.SetFocus();
        sheet->checking = false;
        return;
    }
    // The unchanged name belongs to the element being edited and would be found as existing, so it
    // is not looked up.
    if (elementNameText != recordElement) {
        MFormworkArx formwork;
        if (!formwork.bindFunctions()) {
            sheet->checking = false;
            return;
        }
        if (CModule::slotAs<NameExistsFn>(formwork.FormworkNameExists)(elementNameText.GetString()) && !givingWay) {
            CallMsgBoxById(5146, MB_ICONEXCLAMATION);
            elementBox.SetFocus();
            sheet->checking = false;
            return;
        }
    }
    takeName(elementBox, elementNameText);
    sheet->checking = false;
    updateOk();
}

void CFormworkPage_1::checkCutName()
{
    if (sheet->checking || !cutBox.GetSafeHwnd()) return;
    cutNameText = windowText(cutBox.GetSafeHwnd());
    sheet->checking = true;
    if (cutNameText.IsEmpty()) {
        cutBox.SetFocus();
        sheet->checking = false;
        return;
    }
    // The cut keeps its own name even in other letter case: with A-A in the record, a-a is
    // accepted without a lookup.
    if (win::compareNoCase(cutNameText.GetString(), recordCut.GetString()) != 0) {
        MFormworkArx formwork;
        if (!formwork.bindFunctions()) {
            sheet->checking = false;
            return;
        }
        // Zero is the refusal here, the reverse of FormworkNameExists, where a nonzero answer
        // refuses.
        if (CModule::slotAs<UniqueNameFn>(formwork.UniqueName)(cutNameText.GetString()) == 0) {
            CallMsgBoxById(5145, MB_ICONEXCLAMATION);
            cutBox.SetFocus();
            sheet->checking = false;
            return;
        }
    }
    takeName(cutBox, cutNameText);
    sheet->checking = false;
    updateOk();
}

// Enables OK from what the fields show at this moment, not from the members, which may lag behind
// while the user types. It does nothing while the page is being filled or before the sheet and the
// page have windows.
void CFormworkPage_1::updateOk()
{
    HWND ok = sheet->GetSafeHwnd() ? ::GetDlgItem(sheet->GetSafeHwnd(), IDOK) : nullptr;
    if (!ok || !GetSafeHwnd() || showing) return;
    const bool noElement = windowText(elementBox.GetSafeHwnd()).IsEmpty();
    bool allowed;
    if (forElements()) {
        allowed = !noElement;
    } else {
        const bool noCut = windowText(cutBox.GetSafeHwnd()).IsEmpty();
        const bool noDepth = windowText(depthEdit.GetSafeHwnd()).IsEmpty();
        // An empty field blocks OK only where a value is expected: a name when its box is enabled,
        // a depth when the record came with one. With a record depth of 0 the field may stay
        // empty.
        allowed = !(noElement && enabled(elementBox)) && !(noCut && enabled(cutBox)) &&
                  !(noDepth && record->cutDepth != 0);
    }
    ::EnableWindow(ok, allowed ? TRUE : FALSE);
}

void CFormworkPage_1::onCountLeft()
{
    UpdateData(TRUE);
    const double count = numberIn(elementCountText);
    // The text is rewritten in the standard form, so 2.5 turns into 2.500, and an entry of 0
    // clears the field.
    elementCountText = count != 0 ? printed(u"%.3f", count) : CString();
    countEdit.SetWindowText(elementCountText.GetString());
}

void CFormworkPage_1::onDepthLeft()
{
    UpdateData(TRUE);
    const double depth = numberIn(cutDepthText);
    cutDepthText = depth != 0 ? formattedDepth(depth) : CString();
    depthEdit.SetWindowText(cutDepthText.GetString());
}

// The drawing cannot be used while the modal sheet is open, so the depth is picked after it has
// closed.
void CFormworkPage_1::onPick() { sheet->endWith(kPickDepth); }

void CFormworkPage_1::selectCut()
{
    CModule library(u"PvReoFormwork.dll", true);
    void* slot = nullptr;
    if (!library.resolve(slot, "SelectCutDlg")) return;
    // The buffer carries the current cut name in and the chosen one out, and 100 tells the other
    // side its size.
    char16_t buffer[100] = {};
    SafeCopyText(windowText(cutBox.GetSafeHwnd()).GetString(), buffer, 100);
    // Any answer but 1 leaves the box as it was.
    if (CModule::slotAs<SelectCutFn>(slot)(sheet->GetSafeHwnd(), buffer, 100) != 1) return;
    buffer[99] = 0;
    takeName(cutBox, CString(buffer));
    cutBox.SetFocus();
}

BOOL CFormworkPage_1::PreTranslateMessage(MSG* msg)
{
    // Enter in a number field does what leaving it would do, then selects the text again. The
    // message is consumed, so the focus stays in the field.
    if (msg->message == kMsgEditEnter && (msg->hwnd == countEdit.GetSafeHwnd() || msg->hwnd == depthEdit.GetSafeHwnd())) {
        if (msg->hwnd == countEdit.GetSafeHwnd())
            onCountLeft();
        else
            onDepthLeft();
        SelectWholeText(msg->hwnd);
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        if (msg->hwnd == elementBox.GetSafeHwnd() || msg->hwnd == cutBox.GetSafeHwnd()) {
            CComboBoxNew& box = msg->hwnd == elementBox.GetSafeHwnd() ? elementBox : cutBox;
            if (&box == &elementBox)
                checkElementName();
            else
                checkCutName();
            // The text is selected whether or not the check accepted the name, ready to be typed
            // over.
            box.SetEditSel(0, -1);
            return TRUE;
        }
        if (msg->hwnd == classBox.GetSafeHwnd()) return TRUE;  // the focus stays in the box
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CFormworkPage_1::store()
{
    // The controls are read first, since the user may press OK without the members having followed
    // the last entry.
    takeValues();
    putField(record->elementName, 50, elementNameText.GetString());
    // With no class selected, index -1, the record keeps the class it came with.
    if (concreteClassIndex >= 0 && concreteClassIndex < classBox.GetCount()) {
        CString entry;
        classBox.GetLBText(concreteClassIndex, entry);
        putField(record->concreteClass, 50, entry.GetString());
    }
    record->count = numberIn(elementCountText);
    // For elements the cut fields are disabled, and the record's cut name and depth stay
    // untouched.
    if (!forElements()) {
        putField(record->cutName, 100, cutNameText.GetString());
        record->cutDepth = numberIn(cutDepthText);
    }
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, kPage1Key)) {
        // The histories are written only on OK, so names tried before a cancel are not remembered.
        elementBox.saveHistory(registry, kElementHistory, kFormworkHistoryLimit);
        cutBox.saveHistory(registry, kCutHistory, kFormworkHistoryLimit);
        registry.CloseTzKey();
    }
}

// ---------------------------------------------------------------- page 2

BEGIN_MESSAGE_MAP(CFormworkPage_2, CPropertyPage)
    ON_BN_CLICKED(kColourButton, onColour)
    ON_BN_CLICKED(kSwatch, onColour)
    ON_BN_CLICKED(kLayerButton, onLayer)
    ON_BN_CLICKED(kLinetypeButton, onLinetype)
    ON_EN_KILLFOCUS(kScale, onScaleLeft)
END_MESSAGE_MAP()

CFormworkPage_2::CFormworkPage_2(FormworkEditData* record, CFormworkSheet* sheet)
    : CPropertyPage(IDD), record(record), sheet(sheet)
{
    drawData.loadDefaultLayerText();
    drawData.color = record->colorIndex;
    drawData.linetypeScale = record->linetypeScale;
    // Both texts pass through buffers of their own, so that drawData gets terminated strings even
    // when a record field is full.
    char16_t layer[100] = {}, linetype[100] = {};
    SafeCopyText(record->layer, layer, 100);
    SafeCopyText(record->linetype, linetype, 100);
    drawData.setLayer(layer);
    drawData.setLinetype(linetype);
}

void CFormworkPage_2::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kSwatch, swatch);
    DDX_Control(dx, kScale, scaleEdit);
    DDX_Text(dx, kLayerText, layerText);
    DDX_Text(dx, kScale, scaleText);
    DDX_Text(dx, kLinetypeText, linetypeText);
}

BOOL CFormworkPage_2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    showColour();
    // A null linetype is shown as an empty text.
    linetypeText = drawData.linetype() ? drawData.linetype() : u"";
    layerText = drawData.layerOrDefault() ? drawData.layerOrDefault() : u"";
    // A reopened page shows the scale as it was left.
    if (!sheet->reopened) scaleText = drawData.linetypeScale != 0 ? printed(u"%.2f", drawData.linetypeScale) : CString();
    if (sheet->propertiesOnly()) enable(*this, kLayerButton, false);
    UpdateData(FALSE);
    return TRUE;
}

void CFormworkPage_2::showColour()
{
    // Colour -1 has no colour of its own to show, so the swatch blends into the dialog's face.
    swatch.setColor(drawData.color == -1 ? ::GetSysColor(COLOR_BTNFACE)
                                         : static_cast<COLORREF>(CallGetRGBColor(drawData.color, 7)));
    if (swatch.GetSafeHwnd()) swatch.Invalidate();
}

void CFormworkPage_2::takeValues()
{
    if (GetSafeHwnd()) UpdateData(TRUE);
}

void CFormworkPage_2::onColour()
{
    // The dialog edits a copy; if it is cancelled, the current colour stays.
    int32_t colour = drawData.color;
    if (!CallColorDlg(&colour, 1)) return;
    drawData.color = colour;
    showColour();
}

void CFormworkPage_2::onLayer() { sheet->endWith(kPickLayer); }

void CFormworkPage_2::onLinetype()
{
    takeValues();
    sheet->endWith(kPickLinetype);
}

void CFormworkPage_2::onScaleLeft()
{
    UpdateData(TRUE);
    double scale = numberIn(scaleText);
    // A scale of 0 is not kept: an emptied field reads as 0 and comes back as 1.000.
    if (scale == 0) scale = 1;
    drawData.linetypeScale = scale;
    scaleText = printed(u"%.3f", scale);
    scaleEdit.SetWindowText(scaleText.GetString());
}

BOOL CFormworkPage_2::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter && msg->hwnd == scaleEdit.GetSafeHwnd()) {
        onScaleLeft();
        SelectWholeText(msg->hwnd);
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

// Runs between two showings of the sheet and starts from the layer text taken when it closed. The
// result goes into drawData, from which OnInitDialog fills the text again. When no layer is
// chosen, drawData stays as it was.
void CFormworkPage_2::chooseLayer()
{
    TZConcreteLayer layers;
    char16_t buffer[100] = {};
    SafeCopyText(layerText.GetString(), buffer, 100);
    if (layers.getGroupLayerName(1, buffer, 100, 1, true)) {
        buffer[99] = 0;
        drawData.setLayer(buffer);
    }
}

void CFormworkPage_2::chooseLinetype()
{
    // A name of 32 characters or more is left alone: the linetype dialog is not opened and the
    // sheet simply comes back.
    if (linetypeText.GetLength() > 31) return;
    char16_t buffer[kHostNameRoom] = {};
    // The name goes in and out through the same buffer, so it must have the full room the host
    // dialog may write, not just that of the record's field.
    SafeCopyText(linetypeText.GetString(), buffer, kHostNameRoom);
    CallLineTypeDlg(buffer);
    buffer[kHostNameRoom - 1] = 0;
    drawData.setLinetype(buffer);
}

void CFormworkPage_2::store()
{
    takeValues();
    record->colorIndex = drawData.color;
    record->linetypeScale = drawData.linetypeScale;
    // Layers that differ come back empty, so each object keeps its own; the default text is only shown.
    putField(record->layer, 100, drawData.layer ? drawData.layer : u"");
    putField(record->linetype, 100, drawData.linetype());
}

// ---------------------------------------------------------------- the sheet

BEGIN_MESSAGE_MAP(CFormworkSheet, CEditTabSheet)
    ON_BN_CLICKED(kHelp, onHelp)
END_MESSAGE_MAP()

CFormworkSheet::CFormworkSheet(FormworkEditData* record, CWnd* parent) : CEditTabSheet(IDD, parent), record(record)
{
    if (!propertiesOnly()) page1.reset(new (std::nothrow) CFormworkPage_1(record, this));
    page2.reset(new (std::nothrow) CFormworkPage_2(record, this));
    // With properties only, the first page is left out on purpose and its null pointer is no
    // failure. Code that uses page1 has to test it.
    pagesCreated = page2 && (propertiesOnly() || page1);
}

CFormworkSheet::~CFormworkSheet() = default;

BOOL CFormworkSheet::OnInitDialog()
{
    CEditTabSheet::OnInitDialog();
    const bool placed = propertiesOnly() ? openPages(IDD, pagesCreated, {page2.get()})
                                         : openPages(IDD, pagesCreated, {page1.get(), page2.get()});
    // openPages has already reported the failure and ended the dialog.
    if (!placed) return TRUE;
    if (!reopened) {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kEditAppName, kSheetKey)) {
            // Set after the pages are placed and before the window is shown, when OnShowWindow
            // uses it. A reopened sheet skips this and returns to the tab the user left.
            currentTab = ReadFormworkTab(registry, propertiesOnly());
            registry.CloseTzKey();
        }
    }
    return TRUE;
}

bool CFormworkSheet::pointerOverCancelOrHelp() { return PointerOverControls(*this, {IDCANCEL, kHelp}); }

int32_t CFormworkSheet::helpTopic() const
{
    if (propertiesOnly()) return 0;
    return record->kind == 0 ? 56 : 57;
}

void CFormworkSheet::onHelp() { ShowHelpTopic(m_hWnd, helpTopic()); }

// Closes the sheet for a pick without losing anything. Values and lists are taken while the pages
// still have their windows, and reopened is set so that the next OnInitDialog restores them. The
// code ends DoModal and tells RunFormworkEdit what to pick.
void CFormworkSheet::endWith(int code)
{
    if (page1 && page1->GetSafeHwnd()) page1->takeValues();
    if (page2 && page2->GetSafeHwnd()) page2->takeValues();
    if (page1) page1->keepLists();
    reopened = true;
    EndDialog(code);
}

void CFormworkSheet::OnOK()
{
    // Both pages write their part of the record here. This is the only way the user's entries
    // reach the caller.
    if (page1) page1->store();
    page2->store();
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, kSheetKey)) {
        WriteRegistryInt(registry, u"Select", currentTab);
        registry.CloseTzKey();
    }
    EndDialog(IDOK);
}

void CFormworkSheet::OnCancel()
{
    // Closing moves the focus out of the name boxes. The raised flag makes their checks return at
    // once, so no message appears over a cancelled dialog. It is not lowered again, because the
    // sheet is not shown after a cancel.
    checking = true;
    EndDialog(IDCANCEL);
}

// Asks for the cut depth in the drawing while the sheet is closed. The result is written to the
// page's text, which the next showing puts into the field.
void CFormworkSheet::pickCutDepth()
{
    if (!page1) return;
    UnitsAndInputs units;
    const CString prompt = CString(u"\n") + EditDbString(5111);
    double depth = numberIn(page1->cutDepthText);
    units.tzInitGet(6, nullptr);
    const double offered = depth;
    // Only 5100 accepts the entered distance; any other answer restores the depth offered,
    // whatever was written into depth meanwhile.
    if (units.tzGetDist(&depth, prompt.GetString(), nullptr, offered) != 5100) depth = offered;
    char16_t buffer[512] = {};
    units.formatujDouble(buffer, depth, 0);
    buffer[511] = 0;
    page1->cutDepthText = buffer;
}

// ---------------------------------------------------------------- the entry point's loop

int32_t RunFormworkEdit(FormworkEditData* record)
{
    // One sheet object serves all showings, so its pages carry the entries from one pick to the
    // next.
    std::unique_ptr<CFormworkSheet> sheet(new (std::nothrow) CFormworkSheet(record, CWnd::FromHandle(record->owner)));
    if (!sheet || !sheet->pagesCreated) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return -1;
    }
    for (;;) {
        const int32_t code = static_cast<int32_t>(sheet->DoModal());
        switch (code) {
        case kPickLayer: sheet->page2->chooseLayer(); break;
        case kPickDepth: sheet->pickCutDepth(); break;
        case kPickLinetype: sheet->page2->chooseLinetype(); break;
        // OK and Cancel go to the caller as 1 and 2; a sheet that failed to open ends the loop
        // with -1.
        default: return code == 1 || code == 2 ? code : -1;
        }
    }
}
