/*
 * Runs the dialog that gathers the data of a new formwork element: its names, mode, source
 * entities, layers, concrete class, depth and count. OnInitDialog brings in the stored settings,
 * proposes a free name and fills the lists; the handlers then carry input from the controls into
 * the members and into record. The accepting buttons meet in accept(), which checks the input
 * again, saves it to the registry and ends the dialog with a code. endForPick() ends it too, but
 * keeps the lists so that the same object can be opened again. The flags closing, ending and
 * cancelled silence the checks on focus loss while message boxes or the closing dialog move the
 * focus.
 */
#include "CNewGenerator.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "FormworkApp.h"
#include "ElementFields.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;
using namespace element_fields;

namespace {

constexpr const char16_t* kKey = u"NGenerator";
constexpr int32_t kHistoryLimit = 15;
constexpr int32_t kLayerMissing = 5106, kNameTaken = 5146;
constexpr int32_t kNameBase = 5704;
// Both tables are indexed by the mode, 0 to 2, and the same index gives the bit in
// record.cutTypes, so their order must stay in step with the mode buttons.
constexpr int32_t kModeCaptions[3] = {5107, 5108, 5109};
constexpr int32_t kModeElementNames[3] = {5170, 5168, 5169};
constexpr int32_t kHelpTopic = 1;

using ActualElementNameFn = const char16_t* (*)();

}  // namespace

// Looks the exported function up again at each call. GetModuleHandleW finds the plug-in just when
// it is already loaded and adds no reference, so there is nothing to free. A null result, from a
// plug-in that is not loaded or lacks the export, makes OnInitDialog disable the button for the
// current element.
const char16_t* FormworkDialogs::ActualElementName()
{
    HMODULE plugin = GetModuleHandleW(u"PvReoFormwork.orx");
    auto name = plugin ? GetProcAs<ActualElementNameFn>(plugin, "GetActualElementName") : nullptr;
    return name ? name() : nullptr;
}

// The three source choices share onChoice, which reads the picked one from entityChoiceIndex after
// validate() and not from the control id.
BEGIN_MESSAGE_MAP(CNewGenerator, CDialog)
    ON_CBN_KILLFOCUS(CNewGenerator::kFormworkName, onFormworkNameLeft)
    ON_CBN_SELENDOK(CNewGenerator::kFormworkName, onFormworkNameChosen)
    ON_CBN_EDITCHANGE(CNewGenerator::kFormworkName, onFormworkNameEdited)
    ON_CBN_KILLFOCUS(CNewGenerator::kElementName, onElementNameLeft)
    ON_CBN_SELENDOK(CNewGenerator::kElementName, onElementNameChosen)
    ON_CBN_EDITCHANGE(CNewGenerator::kElementName, onElementNameEdited)
    ON_CBN_KILLFOCUS(CNewGenerator::kEntityLayer, onEntityLayerLeft)
    ON_CBN_KILLFOCUS(CNewGenerator::kElementLayer, onElementLayerLeft)
    ON_CBN_SELENDOK(CNewGenerator::kElementLayer, onElementLayerChosen)
    ON_CBN_SELENDOK(CNewGenerator::kClass, onClassChosen)
    ON_CBN_KILLFOCUS(CNewGenerator::kClass, onClassLeft)
    ON_EN_KILLFOCUS(CNewGenerator::kDepth, onDepthLeft)
    ON_EN_SETFOCUS(CNewGenerator::kDepth, onDepthFocus)
    ON_EN_CHANGE(CNewGenerator::kDepth, onDepthEdited)
    ON_EN_KILLFOCUS(CNewGenerator::kCount, onCountLeft)
    ON_BN_CLICKED(1005, onMode0)
    ON_BN_CLICKED(1006, onMode0)
    ON_BN_CLICKED(1007, onMode0)
    ON_BN_CLICKED(CNewGenerator::kFirstChoice, onChoice)
    ON_BN_CLICKED(CNewGenerator::kEraseChoice, onChoice)
    ON_BN_CLICKED(CNewGenerator::kMoveChoice, onChoice)
    ON_BN_CLICKED(CNewGenerator::kHelp, onHelp)
    ON_BN_CLICKED(CNewGenerator::kNoGenerator, onNoGenerator)
    ON_BN_CLICKED(CNewGenerator::kDrawing, onDrawing)
    ON_BN_CLICKED(CNewGenerator::kDepthPick, onDepthPick)
    ON_BN_CLICKED(CNewGenerator::kLayerGroup, onLayerGroup)
    ON_BN_CLICKED(CNewGenerator::kChoose, onChoose)
    ON_BN_CLICKED(CNewGenerator::kShow, onShow)
    ON_BN_CLICKED(CNewGenerator::kAdd, onAdd)
    ON_BN_CLICKED(CNewGenerator::kRemove, onRemove)
    ON_BN_CLICKED(CNewGenerator::kCurrent, onCurrent)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(kPictureChosen, onPictureChosen)
END_MESSAGE_MAP()

CNewGenerator::CNewGenerator(CWnd* parent) : CDialog(IDD, parent), icon(LoadLibraryIcon()) {}

// The controls are bound before values are moved, and m_bSaveAndValidate gives the direction of
// the move. DDX_Radio takes the id of the first button in a group and counts from 0, so the
// buttons of a group must follow each other in tab order with the group style on the first. The
// two name boxes are bound without a text transfer; their text is read and set by hand elsewhere.
void CNewGenerator::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kFormworkName, formworkNames);
    DDX_Control(dx, kElementName, elementNames);
    DDX_Control(dx, kFirstMode, firstMode);
    for (int i = 0; i < 3; ++i) {
        DDX_Control(dx, kModeButtons[i], modeButtons[i]);
        DDX_Control(dx, kModeStatics[i], modeStatics[i]);
    }
    DDX_Control(dx, kFirstChoice, firstChoice);
    DDX_Control(dx, kEraseChoice, eraseChoice);
    DDX_Control(dx, kEntityLayer, entityLayers);
    DDX_Control(dx, kElementLayer, elementLayers);
    DDX_Control(dx, kClass, classes);
    DDX_Control(dx, kDepth, depthEdit);
    DDX_Control(dx, kCount, countEdit);
    DDX_Control(dx, IDOK, ok);
    DDX_Control(dx, kNoGenerator, noGenerator);
    DDX_Control(dx, kDrawing, drawing);
    DDX_Control(dx, kChoose, choose);
    DDX_Control(dx, kShow, show);
    DDX_Control(dx, kAdd, add);
    DDX_Control(dx, kRemove, remove);
    DDX_Control(dx, kCurrent, current);
    DDX_Control(dx, kHelp, help);
    DDX_Control(dx, kDepthPick, depthPick);
    DDX_Control(dx, kLayerGroup, layerGroup);
    DDX_Text(dx, kDepth, depthText);
    DDX_Radio(dx, kFirstChoice, entityChoiceIndex);
    DDX_Radio(dx, kFirstMode, modeIndex);
    DDX_CBIndex(dx, kElementLayer, elementLayerIndex);
    DDX_Text(dx, kEntityLayer, entityLayerText);
    // Cut only when the text comes from the control: 300 characters leave the first 255 in
    // entityLayerText, while a transfer to the control leaves the member alone.
    if (dx->m_bSaveAndValidate && entityLayerText.GetLength() > 255)
        entityLayerText = CString(std::u16string(entityLayerText.GetString(), 255).c_str());
    DDX_Text(dx, kModeCaption, modeCaption);
    DDX_CBIndex(dx, kClass, classIndex);
    DDX_Text(dx, kCount, countText);
}

// Returns false when the library offers no string reader or the key does not open. The members
// then keep their values, and OnInitDialog neither proposes a name nor copies the names from the
// record.
bool CNewGenerator::loadSettings(TzRegistry& registry)
{
    if (!registry.GetTzString || !registry.openTzKey(kAppName, kKey)) return false;
    // The combo boxes have a window only after they are bound, so their history is skipped when
    // there is none to fill.
    if (formworkNames.GetSafeHwnd()) formworkNames.loadHistory(registry, u"ComboName");
    if (elementNames.GetSafeHwnd()) elementNames.loadHistory(registry, u"ComboCut");
    // Zeroed and one element longer than the room passed on, so a text that fills all 500 still
    // ends in a null.
    char16_t text[501] = {};
    if (registry.GetTzString(u"Layer", text, 500)) entityLayerText = CString(text);
    LoadCountAndDepth(registry, units, countText, record.depth);
    uint32_t value = 0;
    // modeIndex later subscripts three-entry tables and shifts a bit, so a stored value above 2 is
    // ignored: a 7 leaves the mode as it was.
    if (registry.GetTzDword(u"Gen", &value) && value <= 2) modeIndex = static_cast<int>(value);
    if (registry.GetTzDword(u"Ent", &value) && value <= 2) entityChoiceIndex = static_cast<int>(value);
    // Going through int32_t turns a stored 0xFFFFFFFF back into -1, which fillClasses() reads as
    // no class chosen.
    if (record.hasEntities != 0 && registry.GetTzDword(u"Class", &value))
        classIndex = static_cast<int>(static_cast<int32_t>(value));
    // The name passed as the last argument depends on modeIndex, so the stored mode has to be read
    // before this call.
    LoadElementNames(registry, record, Text(kModeElementNames[modeIndex], 100));
    registry.CloseTzKey();
    return true;
}

// A library without a writer or a key that does not open ends the saving silently, and accept()
// still closes the dialog.
void CNewGenerator::saveSettings(TzRegistry& registry)
{
    if (!registry.SetTzString || !registry.openTzKey(kAppName, kKey)) return;
    formworkNames.saveHistory(registry, u"ComboName", kHistoryLimit);
    elementNames.saveHistory(registry, u"ComboCut", kHistoryLimit);
    SaveElementSettings(registry, record, units, entityLayerText, countText, depthText, modeIndex, entityChoiceIndex,
                        classIndex);
    registry.CloseTzKey();
}

// Counts up from 1 and stores the first name that is not taken. With the base text "W" and W1 and
// W2 in use, record.elementName becomes W3.
void CNewGenerator::proposeName()
{
    const std::u16string base = Text(kNameBase, 100);
    // The names taken are as many as the formworks, so a free one is found; the bound only stops a plug-in
    // that reports every name.
    for (int n = 1; n < 1000000; ++n) {
        const std::u16string name = base + win::intToText(n);
        if (!NameExists(name.c_str())) {
            put(record.elementName, name.c_str());
            return;
        }
    }
}

// The order matters: the base class binds the controls, the settings fill the members, the depth
// is rounded, the buttons are enabled from those members, and the lists are filled before the
// values are shown. If a list cannot be filled, the dialog ends with -1.
BOOL CNewGenerator::OnInitDialog()
{
    CDialog::OnInitDialog();
    ending = cancelled = false;
    PrepareDialog(*this, IDD, icon);
    SetIcon(icon, TRUE);
    for (auto& button : modeButtons) button.setActive(1);
    // After endForPick() the lists come back from the saved items and the registry is not read
    // again, so input made before the pick is not replaced by older stored values.
    if (reopened) {
        formworkNames.fillFromArray();
        elementNames.fillFromArray();
    } else {
        formworkNames.LimitText(49);
        elementNames.LimitText(99);
        entityLayers.LimitText(99);
        TzRegistry registry(0, u"PvReoReg.dll");
        if (loadSettings(registry)) {
            // A resumed record already has its name, so a new one is proposed only when resumed is
            // 0.
            if (record.resumed == 0) proposeName();
            formworkNameText = CString(get(record.elementName).c_str());
            elementText = CString(get(record.cutName).c_str());
        }
        entitiesChosen = record.hasEntities != 0 ? 1 : 0;
    }
    // The depth as shown is the depth taken.
    char16_t shown[100] = {};
    // With a display of two decimals, a depth of 0.124 is shown as 0.12 and record.depth becomes
    // 0.12 as well.
    units.formatujDouble(shown, record.depth, 0);
    record.depth = win::toDouble(shown);
    depthText = CString(shown);

    // Both accepting buttons start disabled. enableAccept() turns them on here if entities are
    // chosen and the name, element and depth texts set above are not empty.
    ok.EnableWindow(FALSE);
    noGenerator.EnableWindow(FALSE);
    if (!ActualElementName()) current.EnableWindow(FALSE);
    if (entitiesChosen) {
        enableAccept();
        choose.EnableWindow(FALSE);
    } else {
        show.EnableWindow(FALSE);
        add.EnableWindow(FALSE);
        remove.EnableWindow(FALSE);
    }
    modeCaption = CString(Text(kModeCaptions[modeIndex], 100).c_str());
    // One bit for each mode: index 0, 1 or 2 gives 1, 2 or 4.
    record.cutTypes = 1 << modeIndex;
    // With solids the erase choice is not offered, so a remembered 1 falls back to 0 before it is
    // copied to record.sourceHandling and shown.
    if (solidChosen) {
        if (entityChoiceIndex == 1) entityChoiceIndex = 0;
        eraseChoice.EnableWindow(FALSE);
    }
    record.sourceHandling = entityChoiceIndex;
    entityLayers.EnableWindow(entityChoiceIndex == 2 ? TRUE : FALSE);

    // The element layer list needs its items before the UpdateData(FALSE) below, which selects
    // elementLayerIndex in it.
    if (!FillLayerLists(m_hWnd, entityLayers, entityLayerText, elementLayers, record.cutLayer, elementLayerIndex)) {
        finish(-1);
        return TRUE;
    }

    UpdateData(FALSE);
    if (!fillClasses()) {
        finish(-1);
        return TRUE;
    }
    // DoDataExchange moves no text for the two name boxes, so UpdateData has not shown these
    // values.
    formworkNames.SetWindowText(formworkNameText);
    elementNames.insertUnique(elementText.GetString());
    elementNames.SetWindowText(elementText);
    return TRUE;
}

bool CNewGenerator::fillClasses()
{
    // Noted before the fill, because classIndex is handed to it and used again afterwards. A class
    // that was already chosen leaves record.concreteClass untouched here; with -1 the record takes
    // the text of the item at classIndex.
    const bool chosen = classIndex != -1;
    if (!FillConcreteClasses(classes, classIndex, u"")) return false;
    if (!chosen && classes.GetCount() > 0) put(record.concreteClass, itemText(classes, classIndex).c_str());
    return true;
}

// Tests just that entities are chosen and the texts are not empty. A taken name or a depth of 0
// still enables the buttons and is dealt with in accept().
void CNewGenerator::enableAccept()
{
    const BOOL on = entitiesChosen && !formworkNameText.IsEmpty() && !elementText.IsEmpty() && !depthText.IsEmpty();
    ok.EnableWindow(on);
    noGenerator.EnableWindow(on);
}

void CNewGenerator::onFormworkNameEdited()
{
    // The edit notification comes after the text has changed, so the window text is already the
    // new one.
    formworkNames.GetWindowText(formworkNameText);
    enableAccept();
}

void CNewGenerator::onElementNameEdited()
{
    elementNames.GetWindowText(elementText);
    enableAccept();
}

void CNewGenerator::onDepthEdited()
{
    depthEdit.GetWindowText(depthText);
    enableAccept();
}

// Ends the dialog in a way that lets the same object open again. The list contents are lost with
// the window, so saveItems() keeps them, and reopened tells OnInitDialog to use them. With
// validated set, a failed validate() keeps the dialog open; without it the dialog ends unchecked.
void CNewGenerator::endForPick(int code, bool validated)
{
    if (validated && !validate()) return;
    formworkNames.saveItems();
    elementNames.saveItems();
    reopened = 1;
    finish(code);
}

// Checks the exchange, the name, the source layer and the depth in that order. The first failure
// returns with the dialog still open and nothing written to the registry.
void CNewGenerator::accept(int code)
{
    if (!validate()) return;
    // The name's own check has told the user; a name that is empty or taken is never accepted.
    formworkNames.GetWindowText(formworkNameText);
    if (formworkNameText.IsEmpty() || NameExists(formworkNameText.GetString())) {
        formworkNames.SetFocus();
        return;
    }
    // A layer name is required just for choice 2, the one that enables the layer box.
    if (entityChoiceIndex == 2 && entityLayerText.IsEmpty()) {
        CallMsgBoxByIdEx(m_hWnd, kLayerMissing, kExclamationIcon, nullptr);
        entityLayers.SetFocus();
        return;
    }
    // A remembered depth the drawing's precision shows as 0 (0.4 in metres without decimals) never left the
    // edit to be refused there; taken, it would make an element of no depth.
    // An element made of solids takes its depth from them.
    if (!solidChosen) {
        // Clicking a button first takes the focus from the depth edit, so onDepthLeft() may have
        // shown its message already; the flag prevents a second one for the same depth. It is
        // cleared at once, so an accept without a focus change gets its message from TakeDepth().
        const bool told = depthRefused;
        depthRefused = false;
        if (told && !DepthShownPositive(units, depthText)) {
            depthEdit.SetFocus();
            return;
        }
        if (!TakeDepth(m_hWnd, units, depthEdit, depthText, record.depth, depthChecking)) return;
    }
    if (entityChoiceIndex == 2) put(record.sourceLayer, entityLayerText.GetString());
    // Ending with kAcceptDrawing leaves the class and count in the record as they are.
    if (code != kAcceptDrawing) {
        const int selected = classes.GetCurSel();
        put(record.concreteClass, selected == CB_ERR ? u"" : itemText(classes, selected).c_str());
        const double count = win::toDouble(countText.GetString());
        // A count that is not above 0 becomes 1: -2 gives 1, while 2.5 stays 2.5.
        record.count = count > 0.0 ? count : 1.0;
    }
    TzRegistry registry(0, u"PvReoReg.dll");
    saveSettings(registry);
    finish(code);
}

void CNewGenerator::finish(int code)
{
    // Must be set before EndDialog, because hiding the dialog moves the focus and the handlers for
    // focus loss test this flag to stay quiet.
    ending = true;
    EndDialog(code);
}

void CNewGenerator::OnOK() { accept(IDOK); }

void CNewGenerator::OnCancel()
{
    // closing mutes the name and layer checks; cancelled tells PreTranslateMessage that Esc really
    // ended the dialog, so closing stays set.
    closing = 1;
    cancelled = true;
    finish(IDCANCEL);
}

// Switching the mode replaces the element name with the default text of the new mode, so a typed
// name is overwritten. Callers run validate() first, since the UpdateData(FALSE) here writes the
// members back over the controls and would discard input not yet read. An index outside 0 to 2 is
// ignored.
void CNewGenerator::chooseMode(int index)
{
    if (index < 0 || index > 2) return;
    modeIndex = index;
    modeCaption = CString(Text(kModeCaptions[index], 100).c_str());
    record.cutTypes = 1 << index;
    put(record.cutName, Text(kModeElementNames[index], 100).c_str());
    elementText = CString(get(record.cutName).c_str());
    UpdateData(FALSE);
    elementNames.SetWindowText(elementText);
}

void CNewGenerator::chooseModeFromControls()
{
    if (validate()) chooseMode(modeIndex);
}

// A static control without the notify style lets clicks through to its parent, so a click on a
// mode picture arrives here. The point is turned into screen coordinates to match GetWindowRect.
// Right and bottom edges lie outside: a picture from 10 to 42 takes x from 10 to 41.
void CNewGenerator::OnLButtonDown(UINT, CPoint point)
{
    for (int i = 0; i < 3; ++i) {
        RECT r{};
        ::GetWindowRect(modeStatics[i].GetSafeHwnd(), &r);
        POINT screen{point.x, point.y};
        ::ClientToScreen(m_hWnd, &screen);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            if (validate()) chooseMode(i);
            return;
        }
    }
}

LRESULT CNewGenerator::onPictureChosen(WPARAM, LPARAM type)
{
    // type is the mode index, and chooseMode() drops values out of range. A sent message gets here
    // through the message map; a posted one is caught earlier, in PreTranslateMessage.
    if (validate()) chooseMode(static_cast<int>(type));
    return 0;
}

void CNewGenerator::onChoice()
{
    if (!validate()) return;
    record.sourceHandling = entityChoiceIndex;
    entityLayers.EnableWindow(entityChoiceIndex == 2 ? TRUE : FALSE);
}

// Over one of the buttons that leave the name unchecked: Cancel, Help and the current element.
static bool cursorOverSafeButton(CWnd& dialog)
{
    // The name box loses the focus before the button reports its click, so the cursor position
    // serves to tell which button was pressed. It decides even when the focus was moved with the
    // keyboard.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    for (int id : {IDCANCEL, CNewGenerator::kHelp, CNewGenerator::kCurrent}) {
        RECT r{};
        CWnd* button = dialog.GetDlgItem(id);
        if (button && ::GetWindowRect(button->GetSafeHwnd(), &r) && cursor.x >= r.left && cursor.x < r.right &&
            cursor.y >= r.top && cursor.y < r.bottom)
            return true;
    }
    return false;
}

// An empty or taken name sends the focus back to the box, and the taken one also gets a message.
// With the cursor over a safe button the name is let through unchecked.
void CNewGenerator::onFormworkNameLeft()
{
    if (closing || ending) return;
    // A message box that hands the focus back inside the box is no leaving.
    const HWND focus = ::GetFocus();
    // The focus usually sits in the edit inside the combo box, so the parent of the focused window
    // is compared too.
    if (focus && (focus == formworkNames.GetSafeHwnd() || ::GetParent(focus) == formworkNames.GetSafeHwnd())) return;
    formworkNames.GetWindowText(formworkNameText);
    const bool safe = cursorOverSafeButton(*this);
    if (!safe && (formworkNameText.IsEmpty() || NameExists(formworkNameText.GetString()))) {
        // The message box and SetFocus both move the focus and could start this check again;
        // closing blocks that until they are done.
        closing = 1;
        if (!formworkNameText.IsEmpty()) CallMsgBoxByIdEx(m_hWnd, kNameTaken, kExclamationIcon, nullptr);
        formworkNames.SetFocus();
        closing = 0;
        return;
    }
    // An unchecked name from the safe-button case is stored here as well, which is why accept()
    // tests the name itself.
    put(record.elementName, formworkNameText.GetString());
    formworkNames.insertUnique(formworkNameText.GetString());
    formworkNames.SetWindowText(formworkNameText);
}

void CNewGenerator::onFormworkNameChosen()
{
    const int selected = formworkNames.GetCurSel();
    if (selected <= 0) return;
    // When the selection is reported the edit part may still hold the old text, so the text is
    // taken from the list item and set by hand.
    formworkNameText = CString(itemText(formworkNames, selected).c_str());
    formworkNames.SetWindowText(formworkNameText);
}

void CNewGenerator::onElementNameLeft()
{
    if (ending) return;
    elementNames.GetWindowText(elementText);
    put(record.cutName, elementText.GetString());
    elementNames.insertUnique(elementText.GetString());
    elementNames.SetWindowText(elementText);
}

void CNewGenerator::onElementNameChosen()
{
    const int selected = elementNames.GetCurSel();
    if (selected == CB_ERR) return;
    elementText = CString(itemText(elementNames, selected).c_str());
    elementNames.SetWindowText(elementText);
}

void CNewGenerator::onEntityLayerLeft()
{
    if (closing || ending) return;
    validate();
    // Raised around the check and SetFocus so that the focus changes they cause start neither this
    // check nor the one of the formwork name.
    closing = 1;
    if (!EntityLayerAccepted(m_hWnd, entityLayerText)) entityLayers.SetFocus();
    closing = 0;
}

void CNewGenerator::onElementLayerLeft()
{
    if (ending) return;
    put(record.cutLayer, itemText(elementLayers, elementLayerIndex).c_str());
}

// After the standards-table library refilled the element layers: the first one shown, or the dialog
// ended when it failed.
bool CNewGenerator::layerListAnswered(bool answered)
{
    if (!answered) {
        finish(-1);
        return false;
    }
    // No UpdateData follows, so the member and the visible selection are set together. The old
    // index could name a different layer in the refilled list.
    elementLayerIndex = 0;
    elementLayers.SetCurSel(0);
    return true;
}

void CNewGenerator::onElementLayerChosen()
{
    if (!validate()) return;
    // An empty answer leaves the list and the selection as they are; an answer of false ends the
    // dialog with -1.
    if (const auto answered = SetElementLayer(elementLayers)) layerListAnswered(*answered);
}

LRESULT CNewGenerator::onDeleteLayer(WPARAM, LPARAM index)
{
    layerListAnswered(DeleteElementLayer(elementLayers, static_cast<int32_t>(index)));
    return 0;
}

void CNewGenerator::onClassLeft()
{
    if (ending) return;
    const int selected = classes.GetCurSel();
    put(record.concreteClass, selected == CB_ERR ? u"" : itemText(classes, selected).c_str());
}

void CNewGenerator::onDepthLeft()
{
    // The focus leaves the depth as the dialog ends too: nothing is checked then.
    if (depthChecking || ending || !validate()) return;
    // depthChecking is handed to TakeDepth, and a focus loss that arrives while it is set is
    // ignored by the test above. depthRefused keeps the outcome for accept().
    const bool taken = TakeDepth(m_hWnd, units, depthEdit, depthText, record.depth, depthChecking);
    depthRefused = !taken;
    if (taken) depthEdit.SetWindowText(depthText);
}

void CNewGenerator::onDepthFocus() { depthEdit.SetSel(0, -1); }

void CNewGenerator::onCountLeft()
{
    if (ending || !validate()) return;
    double value = win::toDouble(countText.GetString());
    // 0 is shown as 1 right away; a negative count is left to accept(), which takes 1 instead.
    if (value == 0.0) value = 1.0;
    countText = CountShown(value);
    countEdit.SetWindowText(countText);
}

void CNewGenerator::onHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
    formworkNames.SetFocus();
}

BOOL CNewGenerator::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // The name and layer checks stay quiet while Esc is handled; an Esc that only closed a dropped list
        // leaves the checks on again.
        closing = 1;
        const BOOL handled = CDialog::PreTranslateMessage(msg);
        if (!cancelled) closing = 0;
        return handled;
    }
    // The control id tells which control the message belongs to; a message without a window gets 0
    // and matches none.
    const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    // Enter runs the same check as leaving the edit, then selects the whole text so that the next
    // typing replaces it.
    if (msg->message == kMsgEditEnter) {
        if (from == kDepth || from == kCount) {
            if (from == kDepth) onDepthLeft();
            else onCountLeft();
            (from == kDepth ? depthEdit : countEdit).SetSel(0, -1);
        }
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        switch (from) {
        case kElementLayer: onElementLayerLeft(); break;
        case kClass: onClassLeft(); break;
        case kEntityLayer: onEntityLayerLeft(); break;
        case kFormworkName: onFormworkNameLeft(); break;
        case kElementName: onElementNameLeft(); break;
        default: break;
        }
        // These three boxes have an edit part; the range 0 to -1 selects all of its text.
        if (from == kEntityLayer || from == kFormworkName || from == kElementName)
            if (CWnd* box = GetDlgItem(from)) box->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        return TRUE;
    }
    if (msg->message == kMsgComboDelete && from == kElementLayer) {
        onDeleteLayer(0, msg->lParam);
        return TRUE;
    }
    if (msg->message == kPictureChosen) {
        onPictureChosen(0, msg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
