/*
 * Runs the dialog in which a cut gets its name, colour, layers and generator mode, and keeps those
 * choices in record and the registry. OnInitDialog() loads them, or restores the name list of a
 * dialog shown before, and then enables what record allows. Handlers check the input first and
 * write it into record; finish() closes with a code that tells the caller what to do next. The
 * flags closing and ending silence the focus-loss checks while a message box is up or the dialog
 * is going away. Code that opens a box or ends the dialog has to keep them right.
 */
#include "CGenerator.h"

#include <algorithm>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "ElementFields.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "FormworkDialogs.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

constexpr const char16_t* kKey = u"Generator";
constexpr const char16_t* kSharedKey = u"NGenerator";
constexpr int32_t kHistoryLimit = 15;
constexpr int32_t kTitle = 5103, kLayerMissing = 5106, kNameTaken = 5145, kNoList = 5156, kNoUserCut = 5159,
                  kDefaultName = 5160, kColourNames = 5704, kColourRange = 5712;
constexpr int32_t kHelpTopic = 2;
constexpr int32_t kEntityLayerChars = 32;

using UniqueNameFn = int32_t (*)(const char16_t*);
using NamesFn = uint8_t (*)(void (*)(const char16_t*));

CFormworkApp& app() { return *FormworkApp(); }

// The plug-in's answer for a cut name: 1 free, 0 taken, -1 failed (also without the plug-in).
int32_t uniqueName(const char16_t* name)
{
    auto unique = CModule::slotAs<UniqueNameFn>(app().formwork.UniqueName);
    return unique ? unique(name) : -1;
}

// The names the plug-in lists, into the box; false when it fails.
bool listInto(CComboBox& box, void* slot)
{
    // AddComboItemCallback gets no box argument, so this global carries the box for the duration
    // of the call. An empty slot counts as a failed listing.
    g_comboTarget = &box;
    auto list = CModule::slotAs<NamesFn>(slot);
    const bool listed = list && list(AddComboItemCallback);
    g_comboTarget = nullptr;
    return listed;
}

// The colour of an index as the base plug-in gives it (index 7 stands for 0 and 256).
COLORREF rgbOf(int32_t index) { return static_cast<COLORREF>(CallGetRGBColor(index, 7)); }

// Tells a focus-loss handler whether the mouse is on one of the given controls. Cursor and
// rectangles are both in screen coordinates, the right and bottom edges lie outside, and an id
// without a control is skipped.
bool cursorOver(CWnd& dialog, std::initializer_list<int> ids)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    for (int id : ids) {
        RECT r{};
        CWnd* control = dialog.GetDlgItem(id);
        if (control && ::GetWindowRect(control->GetSafeHwnd(), &r) && cursor.x >= r.left && cursor.x < r.right &&
            cursor.y >= r.top && cursor.y < r.bottom)
            return true;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGenerator, CDialog)
    ON_BN_CLICKED(1005, onMode0)
    ON_BN_CLICKED(1006, onMode1)
    ON_BN_CLICKED(1007, onMode2)
    ON_BN_CLICKED(1025, onMode3)
    ON_BN_CLICKED(1013, onChoice)
    ON_BN_CLICKED(1014, onChoice)
    ON_BN_CLICKED(1015, onChoice)
    ON_BN_CLICKED(CGenerator::kPoints, onPoints)
    ON_BN_CLICKED(CGenerator::kChoose, onChoose)
    ON_BN_CLICKED(CGenerator::kDrawing, onDrawing)
    ON_BN_CLICKED(CGenerator::kNoGenerator, onNoGenerator)
    ON_BN_CLICKED(CGenerator::kLayerGroup, onLayerGroup)
    ON_BN_CLICKED(CGenerator::kColorDialog, onColorDialog)
    ON_BN_CLICKED(CGenerator::kColorButton, onColorDialog)
    ON_BN_CLICKED(CGenerator::kCutSelection, onCutSelection)
    ON_BN_CLICKED(CGenerator::kHelp, onHelp)
    ON_CBN_KILLFOCUS(CGenerator::kElementLayer, onElementLayerLeft)
    ON_CBN_KILLFOCUS(CGenerator::kEntityLayer, onOtherBoxLeft)
    ON_CBN_KILLFOCUS(CGenerator::kUserCut, onOtherBoxLeft)
    ON_CBN_KILLFOCUS(CGenerator::kName, onNameLeft)
    ON_CBN_SELENDOK(CGenerator::kElementLayer, onElementLayerChosen)
    ON_CBN_SELENDOK(CGenerator::kName, onNameChosen)
    ON_CBN_EDITCHANGE(CGenerator::kName, onNameEdited)
    ON_EN_KILLFOCUS(CGenerator::kColorText, onColorLeft)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(kPictureChosen, onPictureChosen)
END_MESSAGE_MAP()

CGenerator::CGenerator(CWnd* parent) : CDialog(IDD, parent), icon(LoadLibraryIcon()) {}

void CGenerator::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kColorButton, colorButton);
    for (int mode : {3, 0, 2, 1}) DDX_Control(dx, kModeLabels[mode], modeLabels[mode]);
    for (int mode : {3, 2, 1, 0}) DDX_Control(dx, kModePictures[mode], modePictures[mode]);
    DDX_Control(dx, kColorText, colorEdit);
    DDX_Text(dx, kColorText, m_ColorText);
    DDX_Control(dx, kHelp, help);
    DDX_Control(dx, kColorDialog, colorDialog);
    DDX_Control(dx, kName, names);
    DDX_Control(dx, kUserCut, userCuts);
    DDX_CBIndex(dx, kUserCut, m_CutIndex);
    DDX_Control(dx, kChoose, choose);
    DDX_Control(dx, kPoints, points);
    DDX_Control(dx, kDrawing, drawing);
    DDX_Control(dx, kEntityLayer, entityLayers);
    DDX_Text(dx, kEntityLayer, m_Layer);
    DDV_MaxChars(dx, m_Layer, kEntityLayerChars);
    DDX_Control(dx, kElementLayer, elementLayers);
    DDX_CBIndex(dx, kElementLayer, m_LayerIndex);
    DDX_Control(dx, kLayerGroup, layerGroup);
    DDX_Control(dx, kNoGenerator, noGenerator);
    DDX_Control(dx, IDCANCEL, cancel);
    DDX_Control(dx, IDOK, ok);
    for (int mode : {3, 2, 1, 0}) DDX_Control(dx, kModeRadios[mode], modeRadios[mode]);
    // DDX_Radio turns the group into a zero-based index and uses -1 for no button checked. That is
    // why m_Gen may be -1 and has to be tested before it is used as a shift or an index.
    DDX_Radio(dx, kFirstMode, m_Gen);
    DDX_Radio(dx, kFirstChoice, m_Ent);
}

// Reads two keys: one for the name and its history, one for the values shared with the other
// dialog. Only a failure at the first key returns false; without the shared key the members keep
// what they had and the result is still true.
bool CGenerator::loadSettings(TzRegistry& registry)
{
    if (!registry.GetTzString || !registry.openTzKey(kAppName, kKey)) return false;
    if (names.GetSafeHwnd()) names.loadHistory(registry, u"ComboName");
    char16_t name[101] = {};
    if (registry.GetTzString(u"Name", name, 100)) put(record.cutName, name);
    registry.CloseTzKey();
    if (!registry.openTzKey(kAppName, kSharedKey)) return true;
    uint32_t value = 0;
    // The new-element dialog shares "Ent" and "Gen"; a value it could not have stored is passed over.
    if (registry.GetTzDword(u"Ent", &value) && value <= 2) m_Ent = static_cast<int>(value);
    record.tempCutColour = registry.GetTzDword(u"ColorInd", &value) ? static_cast<int32_t>(value) : 1;
    // A missing, negative or too large index falls back to 1; a stored 300, for example, becomes
    // 1.
    if (record.tempCutColour < 1 || record.tempCutColour > 256) record.tempCutColour = 1;
    if (registry.GetTzDword(u"m_ColorRGB", &value)) m_ColorRGB = value & 0xFFFFFFu;
    // saveSettings() writes an m_Gen of -1 as 0xFFFFFFFF, so that value is accepted beside 0 to 3
    // and the cast through int32_t turns it back into -1.
    if (registry.GetTzDword(u"Gen", &value) && (value <= 3 || value == 0xFFFFFFFFu))
        m_Gen = static_cast<int>(static_cast<int32_t>(value));
    char16_t layer[501] = {};
    m_Layer = registry.GetTzString(u"Layer", layer, 500) ? CString(layer) : CString();
    registry.CloseTzKey();
    return true;
}

void CGenerator::saveSettings(TzRegistry& registry)
{
    if (!registry.SetTzString || !registry.openTzKey(kAppName, kKey)) return;
    names.saveHistory(registry, u"ComboName", kHistoryLimit);
    registry.SetTzString(u"Name", get(record.cutName).c_str());
    registry.CloseTzKey();
    if (!registry.openTzKey(kAppName, kSharedKey)) return;
    const uint32_t values[4] = {static_cast<uint32_t>(m_Ent), static_cast<uint32_t>(record.tempCutColour),
                                static_cast<uint32_t>(m_ColorRGB), static_cast<uint32_t>(m_Gen)};
    registry.SetTzDword(u"Ent", &values[0]);
    registry.SetTzDword(u"ColorInd", &values[1]);
    registry.SetTzDword(u"m_ColorRGB", &values[2]);
    registry.SetTzDword(u"Gen", &values[3]);
    registry.SetTzString(u"Layer", m_Layer.GetString());
    registry.CloseTzKey();
}

// Counts up from 1 until the plug-in calls a candidate free. If the names for 1 and 2 are taken
// and 3 is free, the third one is returned. An answer of -1 ends the search as well, since no
// further number would get a better answer.
std::u16string CGenerator::defaultName() const
{
    const std::u16string pattern = Text(kDefaultName, 100);
    std::u16string previous;
    // A text without the numbers gives one candidate only: it is taken as it stands.
    for (int32_t k = 1; k > 0; ++k) {
        // The number is given twice; a text that shows it once takes the first.
        std::u16string candidate = FormatDbText(pattern.c_str(), DbTextArgument::integer(k), 1);
        if (candidate == pattern) candidate = FormatDbText(pattern.c_str(), DbTextArgument::integer(k), 2);
        // If the number leaves no trace in the text, candidate 2 equals candidate 1; without this
        // test a taken name would be asked for again and again.
        if (k > 1 && candidate == previous) return candidate;
        const int32_t answer = uniqueName(candidate.c_str());
        if (answer == 1 || answer == -1) return candidate;
        previous = candidate;
    }
    return previous;
}

// Works in both directions: a number from 1 to 7 puts the colour's name into text, and a known
// name, in upper or lower case, sets number. With no match both arguments stay as they were. An
// empty name text is kept from matching an empty input.
bool CGenerator::matchColorName(CString& text, int32_t& number) const
{
    for (int32_t k = 1; k <= 7; ++k) {
        const std::u16string name = Text(kColourNames + k, 100);
        if (number == k || (!name.empty() && text.CompareNoCase(name.c_str()) == 0)) {
            text = CString(name.c_str());
            number = k;
            return true;
        }
    }
    return false;
}

BOOL CGenerator::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The same object can be shown again after finish(), which left this flag set; the checks
    // would otherwise stay off.
    ending = false;
    PrepareDialog(*this, IDD, icon);
    SetIcon(icon, TRUE);
    // A reopened dialog skips the registry: its members still hold the earlier input, and only the
    // combo items, lost with the window, come back from the array filled by saveItems().
    if (reopened) {
        names.fillFromArray();
    } else {
        names.LimitText(99);
        userCuts.LimitText(99);
        TzRegistry registry(0, u"PvReoReg.dll");
        if (loadSettings(registry)) {
            // The stored name gives way to a fresh default only when record has neither entities
            // nor a dialog state.
            if (record.hasEntities == 0 && record.dialogState == 0) put(record.cutName, defaultName().c_str());
            m_Name = CString(get(record.cutName).c_str());
        }
        if (record.hasEntities != 0) entitiesChosen = 1;
        pointsPicked = record.dialogState;
    }
    // matchColorName() may change the number it is given, so it works on a copy of the record's
    // index.
    int32_t colour = record.tempCutColour;
    m_ColorText = CString(win::intToText(colour).c_str());
    matchColorName(m_ColorText, colour);
    colorButton.setColor(m_ColorRGB);

    SetWindowText(FormatDbText(Text(kTitle, 100).c_str(), DbTextArgument::text(get(record.elementName).c_str())).c_str());

    for (int mode = 0; mode < 4; ++mode) {
        modeRadios[mode].EnableWindow(FALSE);
        modeLabels[mode].EnableWindow(FALSE);
        modePictures[mode].setActive(0);
    }
    ok.EnableWindow(FALSE);
    noGenerator.EnableWindow(FALSE);
    drawing.EnableWindow(FALSE);
    choose.EnableWindow(FALSE);

    // The low four bits say which modes are offered, the next four which one is chosen. 0x45
    // offers modes 0 and 2 and chooses 2, because 0x40 is 0x10 << 2. The value -1 has every bit
    // set but means that nothing is known, so it is tested before the bits are used.
    const uint32_t bits = static_cast<uint32_t>(record.cutTypes);
    auto offer = [this](int mode) {
        modeRadios[mode].EnableWindow(TRUE);
        modeLabels[mode].EnableWindow(TRUE);
        modePictures[mode].setActive(1);
    };
    // With solids, modes 0 to 2 are offered whatever the bits say and m_Gen may keep its loaded
    // value. Mode 3 needs its own bit; a loaded 3 without it falls back to 0, so that no disabled
    // mode stays chosen.
    if (record.fromSolids) {
        for (int mode = 0; mode < 3; ++mode) offer(mode);
        colorDialog.EnableWindow(FALSE);
        if (record.cutTypes != -1 && (bits & 8u)) {
            if (bits & 0x80u) m_Gen = 3;
            offer(3);
        } else if (m_Gen == 3) {
            m_Gen = 0;
        }
    } else {
        // Without solids the loaded mode is dropped and only the bits decide. A choice bit counts
        // only if the same mode is offered, and with several valid ones the highest mode wins.
        m_Gen = -1;
        if (record.cutTypes != -1)
            for (int mode = 0; mode < 4; ++mode) {
                if (!(bits & (1u << mode))) continue;
                if (bits & (0x10u << mode)) m_Gen = mode;
                offer(mode);
            }
    }
    // Leaves a single choice bit that agrees with m_Gen. Without solids, 0x35 offers modes 0 and
    // 2; the choice bit of mode 1 is ignored, m_Gen becomes 0 and the result is 0x15. If there are
    // neither bits nor a mode, the -1 stays.
    if (record.cutTypes != -1 || m_Gen != -1) {
        uint32_t chosen = record.cutTypes == -1 ? 0u : bits & ~0xF0u;
        if (m_Gen != -1) chosen |= 0x10u << m_Gen;
        record.cutTypes = static_cast<int32_t>(chosen);
    }

    userCuts.EnableWindow(m_Gen == 3 ? TRUE : FALSE);
    record.sourceHandling = m_Ent;
    entityLayers.EnableWindow(m_Ent == 2 ? TRUE : FALSE);
    enableAccept();
    drawing.EnableWindow(pointsPicked ? TRUE : FALSE);
    choose.EnableWindow(pointsPicked && !record.hasTempEntities ? TRUE : FALSE);

    if (!listInto(entityLayers, app().formwork.GetAcadLayers)) {
        CallMsgBoxByIdEx(m_hWnd, kNoList, kStopIcon, nullptr);
        finish(-1);
        return TRUE;
    }
    // The stored layer may be absent from the drawing's list, so it is added to be selectable;
    // with no stored layer the first entry is taken.
    if (!m_Layer.IsEmpty()) entityLayers.insertUnique(m_Layer.GetString());
    else if (entityLayers.GetCount() > 0) m_Layer = CString(itemText(entityLayers, 0).c_str());

    auto fill = CModule::slotAs<FillComboLayerFn>(app().common.FillComboLayer);
    if (!fill || !fill(&elementLayers, 1)) {
        finish(-1);
        return TRUE;
    }
    m_LayerIndex = 0;
    if (elementLayers.GetCount() == 0) {
        CallMsgBoxByIdEx(m_hWnd, kNoList, kStopIcon, nullptr);
        finish(-1);
        return TRUE;
    }
    // onElementLayerLeft() writes this field only when the box is left, so the preselected first
    // layer is recorded here for a user who never enters it.
    put(record.cutLayer, itemText(elementLayers, 0).c_str());

    if (!listInto(userCuts, app().formwork.GetUserCuts)) {
        CallMsgBoxByIdEx(m_hWnd, kNoList, kStopIcon, nullptr);
        finish(-1);
        return TRUE;
    }
    if (userCuts.GetCount() > 0) {
        if (m_CutIndex == -1) m_CutIndex = 0;
        put(record.referenceCutName, itemText(userCuts, m_CutIndex).c_str());
    }

    // Has to follow the filling of the lists, since a combo index can only be selected once its
    // item exists. The name box has no text exchange and is set by hand on the next line.
    UpdateData(FALSE);
    names.SetWindowText(m_Name);
    return TRUE;
}

// validate() can move the focus, for instance by a message box, and so fire another focus-loss
// handler. With closing set, that nested call returns false at once instead of checking again.
bool CGenerator::validateOnLeaving()
{
    if (closing || ending) return false;
    closing = 1;
    const bool valid = validate();
    closing = 0;
    return valid;
}

// The accept buttons need picked points, a name, and a source, which is either chosen entities or
// solids. enableAccept() must be called again after a change to one of these.
bool CGenerator::acceptable() const
{
    return pointsPicked && !m_Name.IsEmpty() && (entitiesChosen || record.fromSolids);
}

void CGenerator::enableAccept()
{
    const BOOL on = acceptable() ? TRUE : FALSE;
    ok.EnableWindow(on);
    noGenerator.EnableWindow(on);
}

void CGenerator::finish(int code)
{
    // Set before EndDialog(), so focus changes during the closing start no new checks.
    ending = true;
    EndDialog(code);
}

void CGenerator::accept(int code)
{
    if (!validate()) return;
    // Choice 2 is the one that takes its source from a named layer, so only there is an empty
    // layer refused. The flag closing covers the message box, which takes the focus away from the
    // controls.
    if (m_Ent == 2 && m_Layer.IsEmpty()) {
        closing = 1;
        CallMsgBoxByIdEx(m_hWnd, kLayerMissing, kExclamationIcon, nullptr);
        closing = 0;
        entityLayers.SetFocus();
        return;
    }
    put(record.sourceLayer, m_Layer.GetString());
    if (m_Gen == 3) put(record.referenceCutName, itemText(userCuts, m_CutIndex).c_str());
    TzRegistry registry(0, u"PvReoReg.dll");
    saveSettings(registry);
    finish(code);
}

void CGenerator::OnOK() { accept(IDOK); }

// Leaves without validate() and without saving. The flag closing stays set, so no check can hold
// the dialog open.
void CGenerator::OnCancel()
{
    closing = 1;
    finish(IDCANCEL);
}

void CGenerator::onChoose()
{
    if (!validate()) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    // Unlike onPoints(), this way out leaves reopened alone; a dialog shown with it still unset
    // reads its values back through loadSettings(), so they have to be stored here.
    saveSettings(registry);
    finish(kChooseEntities);
}

void CGenerator::onPoints()
{
    if (!validate()) return;
    if (m_Gen == 3) {
        // The index is -1 when no user cut is selected, and mode 3 cannot go on without one. Other
        // modes skip this test.
        if (m_CutIndex < 0 || m_CutIndex >= userCuts.GetCount()) {
            closing = 1;
            CallMsgBoxByIdEx(m_hWnd, kNoUserCut, kExclamationIcon, nullptr);
            closing = 0;
            return;
        }
        put(record.referenceCutName, itemText(userCuts, m_CutIndex).c_str());
    }
    // The items must be copied while the combo window still exists; fillFromArray() puts them back
    // at the next showing because reopened is set.
    names.saveItems();
    reopened = 1;
    finish(kPickPoints);
}

void CGenerator::onLayerGroup()
{
    names.saveItems();
    reopened = 1;
    finish(kLayerParameters);
}

void CGenerator::chooseMode(int mode)
{
    if (mode < 0 || mode > 3) return;
    m_Gen = mode;
    // Swaps the choice bit and keeps the offered modes: 0x15 with mode 2 becomes 0x05 and then
    // 0x45.
    record.cutTypes = static_cast<int32_t>((static_cast<uint32_t>(record.cutTypes) & ~0xF0u) | (0x10u << mode));
    userCuts.EnableWindow(m_Gen == 3 ? TRUE : FALSE);
}

void CGenerator::onModeClicked(int mode)
{
    if (validate()) chooseMode(mode);
}

// Makes the mode labels clickable. The click arrives in client coordinates and is converted
// because GetWindowRect() gives screen coordinates; labels of modes not offered are passed over.
void CGenerator::OnLButtonDown(UINT, CPoint point)
{
    POINT screen{point.x, point.y};
    ::ClientToScreen(m_hWnd, &screen);
    for (int mode : {0, 1, 2, 3}) {
        RECT r{};
        if (!modeLabels[mode].IsWindowEnabled() || !::GetWindowRect(modeLabels[mode].GetSafeHwnd(), &r)) continue;
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) m_Gen = mode;
    }
    // The radio buttons must show the new m_Gen before onModeClicked() validates, or an exchange
    // from the controls would bring the old mode back.
    UpdateData(FALSE);
    if (m_Gen != -1) onModeClicked(m_Gen);
}

LRESULT CGenerator::onPictureChosen(WPARAM, LPARAM mode)
{
    // The message carries the mode in its LPARAM, so the range is tested before it indexes the
    // array; a picture whose radio button is disabled changes nothing.
    if (mode < 0 || mode > 3 || !modeRadios[mode].IsWindowEnabled()) return 0;
    m_Gen = static_cast<int>(mode);
    UpdateData(FALSE);
    onModeClicked(m_Gen);
    return 0;
}

void CGenerator::onChoice()
{
    if (!validate()) return;
    record.sourceHandling = m_Ent;
    entityLayers.EnableWindow(m_Ent == 2 ? TRUE : FALSE);
}

// Keeps the index in record, the RGB value and the button in step; a caller still has to update
// the text in the edit field.
void CGenerator::showColor(int32_t index)
{
    record.tempCutColour = index;
    m_ColorRGB = rgbOf(index);
    colorButton.setColor(m_ColorRGB);
    colorButton.Invalidate(TRUE);
}

void CGenerator::checkColor(bool enter)
{
    // Left towards Cancel: the dialog closes without a check (a refused colour would hold it open).
    if (!enter && cursorOver(*this, {IDCANCEL})) return;
    if (!validateOnLeaving()) return;
    int32_t number = win::toInt(m_ColorText.GetString());
    // A typed 3 is replaced by the third colour name and 200 is kept as a number, while 300
    // matches neither test and brings the message and the focus back. matchColorName() comes first
    // because it also sets number from a typed name.
    if (matchColorName(m_ColorText, number) || (number >= 1 && number <= 256)) {
        showColor(number);
    } else {
        // validateOnLeaving() has already cleared this flag, so it is set again for the time the
        // message box holds the focus.
        closing = 1;
        CallMsgBoxByIdEx(m_hWnd, kColourRange, kExclamationIcon, nullptr);
        closing = 0;
        colorEdit.SetFocus();
        return;
    }
    UpdateData(FALSE);
    if (enter) colorEdit.SetSel(0, -1);
}

void CGenerator::onColorDialog()
{
    if (!validate()) return;
    // The colour dialog works on a copy, so record keeps its index unless the answer is 1.
    int32_t index = record.tempCutColour;
    if (CallColorDlg(&index, 0) != 1) return;
    showColor(index);
    m_ColorText = CString(win::intToText(index).c_str());
    matchColorName(m_ColorText, index);
    UpdateData(FALSE);
}

void CGenerator::addToNames(const CString& name)
{
    put(record.cutName, name.GetString());
    names.insertUnique(name.GetString());
    names.SetWindowText(name);
}

void CGenerator::acceptName(bool enter)
{
    if (closing || ending) return;
    // A message box that hands the focus back inside the box is no leaving.
    const HWND focus = ::GetFocus();
    // The edit field of a combo box is a child window, so the parent of the focus window is
    // compared too. Enter skips this test because the focus is then still in the box.
    if (!enter && focus && (focus == names.GetSafeHwnd() || ::GetParent(focus) == names.GetSafeHwnd())) return;
    names.GetWindowText(m_Name);
    int32_t answer = uniqueName(m_Name.GetString());
    // With the mouse on Cancel or Help the name counts as free, so neither a taken name nor a
    // failed query gets in the way of that click.
    if (cursorOver(*this, {IDCANCEL, kHelp})) answer = 1;
    if (answer == -1) {
        finish(-1);
        return;
    }
    if (answer != 0) {
        addToNames(m_Name);
        if (enter) names.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        return;
    }
    closing = 1;
    CallMsgBoxByIdEx(m_hWnd, kNameTaken, kExclamationIcon, nullptr);
    closing = 0;
    names.SetFocus();
}

void CGenerator::onNameEdited()
{
    // Read straight from the box, so that emptying the name disables the accept buttons at once
    // and not only when the box is left.
    names.GetWindowText(m_Name);
    enableAccept();
}

void CGenerator::onNameChosen()
{
    // The edit part may not show the new choice yet at this notification, so the name is taken
    // from the list item.
    const int selected = names.GetCurSel();
    if (selected == CB_ERR) return;
    m_Name = CString(itemText(names, selected).c_str());
    names.SetWindowText(m_Name);
}

void CGenerator::onCutSelection()
{
    CCutsDlg dialog(this);
    // Every result but IDOK, including the -1 for a failed listing, leaves the present name alone.
    if (dialog.DoModal() != IDOK) return;
    m_Name = dialog.cutName;
    addToNames(m_Name);
    names.SetFocus();
}

void CGenerator::onElementLayerLeft()
{
    if (!validateOnLeaving()) return;
    // With no layer selected the index is -1 and record keeps its last layer.
    if (m_LayerIndex >= 0) put(record.cutLayer, itemText(elementLayers, m_LayerIndex).c_str());
}

// Shared ending for choosing and deleting a layer: a failure closes the dialog with -1, a success
// selects the first entry again.
bool CGenerator::layerListAnswered(bool answered)
{
    if (!answered) {
        finish(-1);
        return false;
    }
    m_LayerIndex = 0;
    UpdateData(FALSE);
    return true;
}

void CGenerator::onElementLayerChosen()
{
    // The condition asks whether there is an answer at all, not whether it is true. An empty
    // optional does nothing, while one holding false ends the dialog.
    if (const auto answered = element_fields::SetElementLayer(elementLayers)) layerListAnswered(*answered);
}

LRESULT CGenerator::onDeleteLayer(WPARAM, LPARAM index)
{
    layerListAnswered(element_fields::DeleteElementLayer(elementLayers, static_cast<int32_t>(index)));
    return 0;
}

void CGenerator::onHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
    names.SetFocus();
}

// Catches the private messages of the edit and combo controls before they are dispatched and
// routes them by the id of the sending control. Returning TRUE ends their handling, so they do not
// reach the control itself.
BOOL CGenerator::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // The checks stay quiet while Esc is handled; one that only closed a dropped list turns them on again.
        closing = 1;
        const BOOL handled = CDialog::PreTranslateMessage(msg);
        if (!ending) closing = 0;
        return handled;
    }
    const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter) {
        if (from == kColorText) checkColor(true);
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        switch (from) {
        case kName: acceptName(true); break;
        case kElementLayer: onElementLayerLeft(); break;
        case kEntityLayer:
        case kUserCut: validateOnLeaving(); break;
        default: break;
        }
        return TRUE;
    }
    if (msg->message == kMsgComboDelete && from == kElementLayer) {
        onDeleteLayer(0, msg->lParam);
        return TRUE;
    }
    // Only queued messages pass through here; one sent directly reaches the same handler by the
    // message map.
    if (msg->message == kPictureChosen) {
        onPictureChosen(0, msg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
