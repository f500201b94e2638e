/*
 * Runs the three pages of the cut-view sheet (cut name and measure, description, cut mark) and the
 * small helpers they share. In mode 0, where a view is being placed, the pages start from registry
 * values and push changes on with applyValues. In the other modes the second and third pages load
 * the sheet's record, and flags indexed by CutFlag tell which values are known. Handlers call
 * readControls first, change the members, then send them back with UpdateData(FALSE). At the end
 * writeToRecord moves the members into the record, mostly only where a flag is set, and
 * saveToRegistry keeps them as the next defaults.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "CallFunctions.h"
#include "CutSheet.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "DbTextFormat.h"
#include "TZDataConcrete.h"
#include "TZDataFormworkDraw.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

using namespace CutViewDialogs;

namespace {

// Size in characters, terminator included, handed to SafeCopyText for the record's text fields, so
// it must stay tied to the length of those fields.
constexpr int kTextCapacity = CCutViewData::kTextLength;
constexpr const char16_t* kPageKey = u"CDrawCutDlg";
// Text numbers: the two kBad values go to ShowText as messages, the others go to LoadDbText as
// list or default texts.
constexpr int32_t kBadMeasure = 5120, kBadLength = 5129, kNoFormat = 75, kDefaultDescription = 5178,
                  kDefaultLineType = 5201;
// Layer group numbers passed to the common DLL: the description page works on one group, the cut
// mark page on the other.
constexpr uint16_t kDescriptionLayers = 17, kMarkLayers = 14;

using ComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);
using ComboActionFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);
using ComboPositionFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);
using LayerDlgFn = int32_t (*)(uint16_t keyWord, int32_t value1, int32_t value2);

// Accepts ASCII digits only, which lets incremented() do its arithmetic on the characters
// themselves.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal digits plus one, exactly; leading zeros go as a number's do.
std::u16string incremented(std::u16string digits)
{
    // Leading zeros are dropped before counting: "007" becomes "7" and then "8". An empty or
    // all-zero text becomes "0", so the result is "1".
    const size_t first = digits.find_first_not_of(u'0');
    digits = first == std::u16string::npos ? std::u16string(u"0") : digits.substr(first);
    size_t i = digits.size();
    while (i > 0) {
        --i;
        if (digits[i] != u'9') {
            ++digits[i];
            return digits;
        }
        // A nine turns to zero and the carry moves one place left: "199" goes through "190" and
        // "100" to "200".
        digits[i] = u'0';
    }
    // Reached only when each digit was a nine, so the number grows by one place: "99" has become
    // "00" and the result is "100".
    return u"1" + digits;
}

// Gives 0.0 when ParseNumber stores nothing, so callers can't tell unreadable text from a typed
// zero. The measure checks refuse both in the same way.
double parsed(const CString& text)
{
    double value = 0.0;
    ParseNumber(text, value);
    return value;
}

void copyField(char16_t* field, const CString& text) { SafeCopyText(text.GetString(), field, kTextCapacity); }

// Falls back to 50 when the settings store can't be had, so the ratio on the description page can
// still be worked out.
double drawingScale()
{
    UnitsAndInputs units;
    const TZDataStore* store = units.getSettingPtr();
    return store ? store->common.Scale : 50.0;
}

// Storage units to text units and back, in place.
double toText(double stored)
{
    UnitsAndInputs units;
    // With a null text buffer the call serves only to convert the number in place; paperText makes
    // the same call with a buffer to get the formatted text.
    units.rozmerTextuProNacteni(&stored, nullptr);
    return stored;
}
double fromText(double shown)
{
    UnitsAndInputs units;
    // With a null text the number itself is the input. storedFromPaper passes the typed text
    // instead.
    units.rozmerTextuProUlozeni(nullptr, &shown);
    return shown;
}
// Storage units to drawing units and back, in place.
double toDrawing(double stored)
{
    // Heights and lengths in the record are in drawing units. Loading goes fromDrawing and then
    // toText, writing goes fromText and then toDrawing, so storage units are the middle step both
    // ways.
    UnitsAndInputs units;
    units.rozmerTextuProNacteniAcad(&stored, nullptr);
    return stored;
}
double fromDrawing(double drawn)
{
    UnitsAndInputs units;
    units.rozmerTextuProUlozeniAcad(nullptr, &drawn);
    return drawn;
}

// The limit counts UTF-16 units without the terminator.
std::u16string limited(std::u16string text, size_t most)
{
    if (text.size() > most) text.resize(most);
    return text;
}

// The value is left alone when the entry can't be read, which is why callers fill in their
// defaults before reading. The function pointer is tested because it is empty if the DLL didn't
// supply it.
void readDword(TzRegistry& registry, const char16_t* name, int& value)
{
    uint32_t read = 0;
    if (registry.GetTzDword && registry.GetTzDword(name, &read)) value = static_cast<int>(read);
}
void readReal(TzRegistry& registry, const char16_t* name, double& value)
{
    // Read into a local first, so a failed read can't leave a half-changed value behind.
    double read = 0.0;
    if (ReadExactBin(registry, name, &read, sizeof read)) value = read;
}
void readText(TzRegistry& registry, const char16_t* name, std::u16string& value, int most)
{
    // One unit longer than the longest text and filled with zeros, so c_str() below finds an end
    // even when the read fills all of the allowed units.
    std::u16string buffer(static_cast<size_t>(most) + 1, u'\0');
    // A successful read of an empty text does replace the default. That is why the text styles get
    // a further fallback after reading.
    if (registry.GetTzString && registry.GetTzString(name, buffer.data(), most))
        value = limited(buffer.c_str(), static_cast<size_t>(most));
}

// The page's registry key, opened; reading or writing through it is skipped when it cannot be.
struct PageKey {
    // Must stay declared before open, whose initialiser already calls through it; members are
    // initialised in order of declaration.
    TzRegistry registry{0, u"PvReoReg.dll"};
    bool open = registry.openTzKey(kAppName, StandardKey(kPageKey).c_str());
    // Closes only a key that was really opened. Temporary PageKey objects in if statements rely on
    // this to release the key at the end of the statement.
    ~PageKey() { if (open) registry.CloseTzKey(); }
    void setDword(const char16_t* name, int value)
    {
        const uint32_t v = static_cast<uint32_t>(value);
        if (open && registry.SetTzDword) registry.SetTzDword(name, &v);
    }
    void setReal(const char16_t* name, double value)
    {
        // Stores the raw bytes of the double. readReal asks for the same size, so both sides must
        // change together.
        if (open && registry.SetTzBin) registry.SetTzBin(name, &value, sizeof value);
    }
    void setText(const char16_t* name, const std::u16string& value)
    {
        // Cuts texts to 99 units, which fits the limit of 100 used when they are read. The line
        // type needs more room and is written without this method.
        if (open && registry.SetTzString) registry.SetTzString(name, limited(value, 99).c_str());
    }
};

void fillLayers(CComboBox& combo, uint16_t group, bool& ok)
{
    CCutViewApp* app = CutViewApp();
    // The list is emptied before the DLL is asked, so after a failure the combo has no rows and
    // callers must not go on to choose one.
    combo.ResetContent();
    ok = app && app->commonDll.FillComboLayer &&
         CModule::slotAs<ComboLayerFn>(app->commonDll.FillComboLayer)(&combo, group);
}

// The layer's place in the list; a layer the list lacks is shown after the listed ones, so that OK keeps it
// rather than the list's first.
int shownLayer(CComboBox& combo, const char16_t* layer)
{
    // The search covers the whole list and returns CB_ERR when nothing matches. An empty layer
    // name is never added, so the caller has to handle -1 for it.
    const int found = combo.FindStringExact(-1, layer);
    if (found != CB_ERR || !layer || !layer[0]) return found;
    return combo.AddString(layer);
}

// Returns -1 also when the application or the DLL function isn't there, so callers have just one
// failure value to test.
int layerDialog(uint16_t group)
{
    CCutViewApp* app = CutViewApp();
    if (!app || !app->commonDll.LayerDlg) return -1;
    return CModule::slotAs<LayerDlgFn>(app->commonDll.LayerDlg)(group, 1, 1);
}

// After success the callers select row 0, so they count on the layer just made current standing
// first in the list.
bool makeCurrentLayer(uint16_t group, CComboBox& combo, int index)
{
    CCutViewApp* app = CutViewApp();
    return app && app->commonDll.SetActComboLayer &&
           CModule::slotAs<ComboPositionFn>(app->commonDll.SetActComboLayer)(group, &combo, static_cast<uint16_t>(index));
}

// The index comes from the lParam of the kComboDelete message, not from the combo's current
// selection.
bool deleteLayer(uint16_t group, CComboBox& combo, LPARAM index)
{
    CCutViewApp* app = CutViewApp();
    return app && app->commonDll.DeleteComboLayer &&
           CModule::slotAs<ComboActionFn>(app->commonDll.DeleteComboLayer)(group, &combo, static_cast<int32_t>(index));
}

// Gives an empty text for -1, for an index past the end and for a combo that has no window yet, so
// callers can pass a selection index unchecked.
CString comboItem(CComboBox& combo, int index)
{
    CString text;
    if (combo.m_hWnd && index >= 0 && index < combo.GetCount()) combo.GetLBText(index, text);
    return text;
}

// Zero, which is not one of the pages' control ids, stands for a message without a window.
UINT sourceId(const MSG* msg) { return msg->hwnd ? static_cast<UINT>(::GetDlgCtrlID(msg->hwnd)) : 0; }

}  // namespace

// Proposes the name after the last one used. An all-digit name is counted up as a number, and an
// empty one takes that path too, since all_of is true for no characters, and gives "1". The later
// branches can therefore rely on last.back().
std::u16string NextCutName(const std::u16string& last, size_t capacity)
{
    std::u16string next;
    if (std::all_of(last.begin(), last.end(), isDigit)) {
        next = incremented(last);
    } else if (last.back() == u'z' || last.back() == u'Z') {
        // There is no letter after z, so the name grows instead: "Az" becomes "Aza" and "AZ"
        // becomes "AZA".
        next = last + (last.back() == u'z' ? u'a' : u'A');
    } else if (last.back() == u'9') {
        // Walks back to the start of the trailing digits so the carry stays inside them: "A19"
        // splits into "A" and "19" and gives "A20". Leading zeros in that part are lost, so "B009"
        // gives "B10".
        size_t start = last.size();
        while (start > 0 && isDigit(last[start - 1])) --start;
        next = last.substr(0, start) + incremented(last.substr(start));
    } else {
        next = last;
        // No carry is possible here, so raising the last character is enough: "A" becomes "B" and
        // "A08" becomes "A09".
        ++next.back();
    }
    // The capacity includes the terminator, so 64 leaves 63 characters, the same limit the name
    // edit is given. A capacity of 0 means no limit.
    if (capacity > 0 && next.size() > capacity - 1) next.resize(capacity - 1);
    return next;
}

// The format is the row number in the format combo. For the name "A" formats 1, 2 and 3 give "A -
// A", "A-A" and "A". Row 0 and no selection (-1) give an empty label, and other values keep the
// label as it was.
std::u16string BuildCutLabel(int format, const std::u16string& name, const std::u16string& unchanged)
{
    switch (format) {
    case 0:
    case -1: return u"";
    case 1: return name + u" - " + name;
    case 2: return name + u"-" + name;
    case 3: return name;
    default: return unchanged;
    }
}

// ---------------------------------------------------------------------------------------------------------
// What the pages share

BEGIN_MESSAGE_MAP(CCutSheetPage, CPropertyPage)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CCutSheetPage::OnCancel()
{
    // Posted: the sheet's end deletes this page, whose handler would still be running.
    if (sheet && sheet->m_hWnd) sheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// The base class gets the message first; after that the sheet learns that the mouse is over one of
// its pages.
void CCutSheetPage::OnMouseMove(UINT flags, CPoint point)
{
    CPropertyPage::OnMouseMove(flags, point);
    if (sheet) sheet->mouseEntered();
}

void CCutSheetPage::selectAll(UINT id)
{
    if (CWnd* edit = GetDlgItem(id)) {
        // The range 0 to -1 selects the whole text, so the next key typed replaces it.
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SendMessage(EM_SCROLLCARET);
    }
}

void CCutSheetPage::enable(std::initializer_list<UINT> ids, bool on)
{
    // Ids without a control on the page are skipped, so a list may name more than the dialog
    // holds.
    for (UINT id : ids)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// Runs the text dialog on the caller's height, width factor and style. Cancel returns false and
// leaves these and the flags as they were. After OK all three are replaced, and outside mode 0 the
// flags are set to what the dialog reports as known.
bool CCutSheetPage::runTextParameters(int key, bool preset, const TextFlags& flags, double& height,
                                      double& widthFactor, std::u16string& style)
{
    CParamText dialog(this, true, key);
    const bool edit = sheet->mode != 0;
    if (preset) {
        dialog.presetValues(true, height, widthFactor, style.c_str());
        // Tells the dialog which of the three preset values are really known, so that an undecided
        // one need not pass for a real setting.
        dialog.setKnownFlags(sheet->flag(flags.height), sheet->flag(flags.width), sheet->flag(flags.style));
    }
    if (dialog.DoModal() != IDOK) return false;
    double host = 0.0;
    char16_t chosen[kTextCapacity] = {};
    dialog.getResults(&host, &height, &widthFactor, chosen);
    style = chosen;
    if (edit) {
        uint8_t knownHeight = 0, knownWidth = 0, knownStyle = 0;
        dialog.getKnownFlags(&knownHeight, &knownWidth, &knownStyle);
        // A flag can also be cleared here: a value still undecided after OK is then left out by
        // writeToRecord.
        sheet->setFlag(flags.height, knownHeight != 0);
        sheet->setFlag(flags.width, knownWidth != 0);
        sheet->setFlag(flags.style, knownStyle != 0);
    }
    return true;
}

void CCutSheetPage::twoState(UINT id)
{
    // Changes the live button to a plain check box, so clicks no longer reach the grey state. The
    // TRUE asks for a redraw.
    if (CWnd* check = GetDlgItem(id)) check->SendMessage(BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
}

// Turns an undecided check box into a decided one on its first click and returns true only that
// time. Callers must have called readControls first, because UpdateData(FALSE) sends all members
// back and would otherwise overwrite newly typed text.
bool CCutSheetPage::decide(int flagIndex, UINT id, int& value)
{
    if (sheet->flag(flagIndex)) return false;
    sheet->setFlag(flagIndex, true);
    twoState(id);
    // A plain check box can't show 2, so a value still grey is taken as off.
    if (value == 2) value = 0, UpdateData(FALSE);
    return true;
}

// Lets the box show 2, the grey state the pages use for a value whose flag isn't set.
void CCutSheetPage::threeState(UINT id)
{
    if (CWnd* check = GetDlgItem(id)) check->SendMessage(BM_SETSTYLE, BS_AUTO3STATE, TRUE);
}

// ---------------------------------------------------------------------------------------------------------
// The cut page

namespace {
// These ids must agree with the dialog resource, since both the data exchange and the message map
// find the controls by them.
enum : UINT {
    kInsertPoints = 1000, kName = 1010, kBarStyle = 1044, kFormworkSettings = 1047, kBarDrawSettings = 1048,
    kNetDrawSettings = 1049, kMeasure = 1051,
};
}

BEGIN_MESSAGE_MAP(CMCutPage1, CCutSheetPage)
    ON_WM_SHOWWINDOW()
    ON_EN_KILLFOCUS(kName, onNameKillFocus)
    ON_EN_KILLFOCUS(kMeasure, onMeasureKillFocus)
    ON_BN_CLICKED(kBarDrawSettings, onBarDrawSettings)
    ON_BN_CLICKED(kFormworkSettings, onFormworkSettings)
    ON_BN_CLICKED(kNetDrawSettings, onNetDrawSettings)
END_MESSAGE_MAP()

void ReadCutSheetStored(TzRegistry& registry, CutSheetStored& stored)
{
    uint32_t page = 0;
    // The value is unsigned, so the single comparison keeps out stored negatives as well as
    // numbers above 2, the last of the three pages.
    if (registry.GetTzDword && registry.GetTzDword(u"Select", &page) && page <= 2) stored.selectedPage = static_cast<int>(page);
    int32_t position[2] = {};
    // Both coordinates are read as one block, and positioned is set only with them. A failed read
    // thus leaves the stored position and its mark unchanged.
    if (ReadExactBin(registry, u"Pos", position, sizeof position)) {
        stored.positioned = true;
        stored.position[0] = position[0];
        stored.position[1] = position[1];
    }
}

// The entry names must match those in saveToRegistry of the page, and the same holds for the other
// two readers.
void ReadCutPage1Stored(TzRegistry& registry, CutPage1Stored& stored)
{
    readReal(registry, u"P1_Measure", stored.measure);
    readDword(registry, u"P1_InsPtn", stored.insertPoint);
}

void ReadCutPage2Stored(TzRegistry& registry, CutPage2Stored& stored)
{
    readReal(registry, u"Height", stored.textHeight);
    // Height and width come back as stored. Turning the height into text units is left to
    // loadFromRegistry, so other callers get storage units.
    readReal(registry, u"Width", stored.widthFactor);
    readText(registry, u"TypChar", stored.textStyle, 100);
    // Also covers an entry that exists but is empty, which readText accepts as a valid value.
    if (stored.textStyle.empty()) stored.textStyle = u"STANDARD";
    readDword(registry, u"P2_Format", stored.format);
    readDword(registry, u"P2_DescriptionCH", stored.descriptionShown);
    readText(registry, u"P2_Description", stored.description, 100);
    readDword(registry, u"ScaleCH", stored.scaleShown);
    readText(registry, u"Scale", stored.scale, 100);
    // This switch is kept as a binary entry, not as a DWORD like the others, so reader and writer
    // must agree on its size.
    ReadExactBin(registry, u"ElementCH", &stored.elementShown, sizeof stored.elementShown);
    readText(registry, u"Element", stored.element, 100);
}

void ReadCutPage3Stored(TzRegistry& registry, CutPage3Stored& stored)
{
    readDword(registry, u"P3_Plane", stored.planeShown);
    readDword(registry, u"P3_RunningLine", stored.runningLine);
    readDword(registry, u"P3_SymbolPlane", stored.symbolShown);
    readDword(registry, u"P3_DescriptionPlane", stored.markTextShown);
    readDword(registry, u"P3_Angle", stored.angle);
    readDword(registry, u"P3_Symbol", stored.symbol);
    readReal(registry, u"P3_Height", stored.textHeight);
    readReal(registry, u"P3_Width", stored.widthFactor);
    readText(registry, u"P3_TypeChar", stored.textStyle, 100);
    if (stored.textStyle.empty()) stored.textStyle = u"STANDARD";
    readText(registry, u"P3_LineType", stored.lineType, 256);
    // The order is the pair numbering of the cut mark page: 0 thickness, 1 line length, 2 symbol
    // length. setPair and kPairs use the same one.
    const char16_t* names[] = {u"P3_Thickness", u"P3_Length", u"P3_SymbolLength"};
    for (int pair = 0; pair < 3; ++pair) readReal(registry, names[pair], stored.lengths[pair]);
}

CMCutPage1::CMCutPage1(CMCutSheet* owner) : CCutSheetPage(IDD, owner)
{
    // Other modes read no defaults here, so stored values of the last placed view don't get mixed
    // into a view being edited.
    if (sheet && sheet->mode == 0) loadFromRegistry();
}

void CMCutPage1::loadFromRegistry()
{
    if (TZDataFormworkDraw* settings = CallGetDataFormworkDraw()) {
        const std::u16string last = settings->CutName ? settings->CutName : u"";
        // Continues from the last name used: "12" proposes "13". An empty name or "0" counts as
        // none, and the numbering starts at "1".
        nameText = (!last.empty() && last != u"0") ? CString(NextCutName(last, 64).c_str()) : CString(u"1");
    } else if (sheet && sheet->record) {
        nameText = CString(sheet->record->cutName);
    }
    CutPage1Stored stored;
    // The current insertion point goes in first, so it comes back unchanged when the registry has
    // no entry or the key can't be opened.
    stored.insertPoint = insertPoint;
    if (PageKey key; key.open) ReadCutPage1Stored(key.registry, stored);
    measureText = FormatNumber("%.2f", stored.measure);
    insertPoint = stored.insertPoint;
}

void CMCutPage1::saveToRegistry()
{
    // The name goes to the formwork settings, not to the page's registry key; loadFromRegistry
    // takes it from there and proposes the following one.
    if (TZDataFormworkDraw* settings = CallGetDataFormworkDraw()) settings->setCutName(nameText.GetString());
    PageKey key;
    key.setReal(u"P1_Measure", parsed(measureText));
    // Asks the control only if it exists. A property page gets its window when it is first shown,
    // so until then the member holds the choice.
    key.setDword(u"P1_InsPtn", insertPoints.m_hWnd ? insertPoints.getSelected() : insertPoint);
}

void CMCutPage1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kName, nameEdit);
    DDX_Control(dx, kMeasure, measureEdit);
    DDX_Control(dx, kInsertPoints, insertPoints);
    DDX_Control(dx, kBarStyle, barStyle);
    DDX_Text(dx, kMeasure, measureText);
    DDX_Text(dx, kName, nameText);
}

// Used at start and again whenever the settings dialog reports a change, so the picture follows
// the settings while a view is placed.
void CMCutPage1::barStyleFromSettings()
{
    if (CCutViewApp* app = CutViewApp()) app->setSlideFromBarDrawSettings(barStyle);
}

BOOL CMCutPage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD);
    UpdateData(FALSE);
    // Leaves room for the terminator in the 64 characters that NextCutName is asked to respect.
    nameEdit.SetLimitText(63);
    // The ratio on the description page depends on the measure typed here, so it has to be worked
    // out once before the first edit.
    if (sheet->descriptionPage) sheet->descriptionPage->updateScaleDisplay(measureText);
    CCutViewData* record = sheet->record;
    if (sheet->mode == 1) {
        insertPoints.EnableWindow(FALSE);
        if (!sheet->reopened) {
            const int symbol = sheet->flag(CutFlag::kBarDrawInDia) ? record->barDrawDiameter : 0;
            // State 4 stands for an undecided projection. States 1, 2 and 3 match barDrawType 0, 1
            // and 2, and writeToRecord maps them back. If the type is known but the choice
            // belonging to it isn't, the state stays at 4.
            int state = 4, choice = 0;
            if (sheet->flag(CutFlag::kTypeProjection)) {
                switch (record->barDrawType) {
                case 0: state = 1; break;
                case 1:
                    if (sheet->flag(CutFlag::kBarDrawInCutView)) state = 2, choice = record->barDrawChoice1;
                    break;
                case 2:
                    if (sheet->flag(CutFlag::kBarDrawInCutSheme)) state = 3, choice = record->barDrawChoice2;
                    break;
                default: break;
                }
            }
            barStyle.setStyle(state, 1, true, symbol, choice);
        }
    } else {
        insertPoints.setSelected(insertPoint);
        barStyleFromSettings();
        // The label comes before applyValues so that the new name and its label are passed on
        // together.
        sheet->setLabelFromName(nameText);
        sheet->applyValues();
    }
    UpdateData(FALSE);
    return TRUE;
}

void CMCutPage1::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    // Showing the page writes the members to the controls and hiding it reads them back, so the
    // other pages see current values through the members.
    UpdateData(show ? FALSE : TRUE);
}

void CMCutPage1::nameCheck()
{
    // The modified mark limits this to text the user typed. Losing the focus without a change sets
    // no flags.
    if (!nameEdit.m_hWnd || !nameEdit.GetModify() || !readControls()) return;
    sheet->setLabelFromName(nameText);
    sheet->setFlag(CutFlag::kCutName, true);
    sheet->setFlag(CutFlag::kDescription, true);
    // Clearing the mark keeps a second call, such as the loss of focus after Enter, from repeating
    // the work.
    nameEdit.SetModify(FALSE);
    if (sheet->mode == 0) sheet->applyValues();
}

void CMCutPage1::measureCheck()
{
    // While the message below is open the focus moves, and that can bring another call here. The
    // validating mark stops it from showing a second message.
    if (validating || !measureEdit.m_hWnd || !measureEdit.GetModify()) return;
    CString typed;
    measureEdit.GetWindowText(typed);
    // An empty field is accepted without a message; writeToRecord then keeps the scale the record
    // already has.
    if (typed.IsEmpty()) return;
    const double value = parsed(typed);
    if (value > 0.0) {
        // The text is brought to two decimals, so "2.5" is shown as "2.50" and the ratio is
        // computed from that same text.
        measureText = FormatNumber("%.2f", value);
        if (sheet->descriptionPage) sheet->descriptionPage->updateScaleDisplay(measureText);
        sheet->setFlag(CutFlag::kMeasure, true);
        measureEdit.SetModify(FALSE);
        // Sets just this one control. UpdateData(FALSE) would send all members and undo a name
        // typed but not yet read.
        SetDlgItemText(kMeasure, measureText);
    } else {
        // Zero, negative and unreadable input all end here. The modified mark stays set, so the
        // next loss of focus checks the text again.
        validating = true;
        ShowText(m_hWnd, kBadMeasure, kExclamationIcon);
        measureEdit.SetFocus();
        validating = false;
    }
}

void CMCutPage1::onNameKillFocus() { nameCheck(); }

void CMCutPage1::onMeasureKillFocus() { measureCheck(); }

void CMCutPage1::onBarDrawSettings()
{
    if (sheet->mode != 0) {
        // An edited view doesn't open the dialog from the page: the sheet is handed code 129
        // instead, and only if the controls could be read.
        if (readControls()) sheet->endWithPick(129, false);
        return;
    }
    CCutViewApp* app = CutViewApp();
    if (!app) return;
    TZDataConcrete settings;
    // The dialog works on this local settings object, filled just before it is opened.
    CallGetConcreteSettings(settings);
    app->runBarDrawSettingsDialog(this, &settings);
}

void CMCutPage1::onFormworkSettings()
{
    if (CCutViewApp* app = CutViewApp()) app->runFormworkSettingsDialog(m_hWnd);
}

void CMCutPage1::onNetDrawSettings()
{
    if (sheet->mode != 0) {
        // Same route as the bar settings with its own code, 130; while a view is placed the dialog
        // opens directly.
        if (readControls()) sheet->endWithPick(130, false);
        return;
    }
    if (CCutViewApp* app = CutViewApp()) app->runNetDrawSettingsDialog();
}

BOOL CMCutPage1::PreTranslateMessage(MSG* msg)
{
    // Caught before the message is dispatched, since it concerns the page and not the control that
    // has the focus.
    if (msg->message == kSettingsChanged) {
        barStyleFromSettings();
        return TRUE;
    }
    // Enter runs the same check as losing the focus and then selects the text, so the field can be
    // typed over at once without leaving it.
    if (msg->message == kEditEnter && (msg->hwnd == measureEdit.m_hWnd || msg->hwnd == nameEdit.m_hWnd)) {
        if (msg->hwnd == measureEdit.m_hWnd) {
            measureCheck();
            selectAll(kMeasure);
        } else {
            nameCheck();
            selectAll(kName);
        }
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CMCutPage1::writeToRecord(CCutViewData& record)
{
    // A page that was never shown has no controls; its members then still hold the loaded values
    // and are written as they are.
    if (m_hWnd) readControls();
    copyField(record.cutName, nameText);
    // An empty or refused measure leaves the view's enlargement as it is.
    const double measure = parsed(measureText);
    if (measure > 0.0) record.scale = measure;
    if (sheet->mode == 0) {
        if (insertPoints.m_hWnd) insertPoint = insertPoints.getSelected();
        record.insertPoints = insertPoint;
        // In mode 0 the bar style belongs to the general drawing settings, so it is saved there
        // and the record's bar fields are left alone.
        barStyle.saveToBarDrawSettings();
        return;
    }
    const int state = barStyle.getState();
    // Starts from type 0, which is right for state 1; states 2 and 3 replace it and store their
    // choice. State 4 keeps 0 but clears the flag below, so the 0 counts as undecided.
    record.barDrawType = 0;
    record.barDrawDiameter = barStyle.getSymbol();
    if (state == 2) record.barDrawType = 1, record.barDrawChoice1 = barStyle.getChoice();
    if (state == 3) record.barDrawType = 2, record.barDrawChoice2 = barStyle.getChoice();
    if (state >= 1 && state <= 3) record.sameValue[CutFlag::kTypeProjection] = true;
    else if (state == 4) record.sameValue[CutFlag::kTypeProjection] = false;
}

// Puts the shown bar style into a settings object, with the same mapping as writeToRecord: state 2
// gives projection 1, state 3 gives 2, and the others 0.
void CMCutPage1::copyBarStyleToSettings(TZDataConcrete& settings)
{
    TZDataBarDraw& draw = settings.dataBarDraw;
    draw.TypeProjection = 0;
    draw.BarDrawInDia = barStyle.getSymbol();
    const int state = barStyle.getState();
    if (state == 2) draw.TypeProjection = 1, draw.BarDrawInCutView = barStyle.getChoice();
    if (state == 3) draw.TypeProjection = 2, draw.BarDrawInCutSheme = barStyle.getChoice();
    if (sheet && sheet->record) {
        // The bar style control supplies only symbol, state and choice, so these two values are
        // carried over from the record.
        draw.BarDraw = sheet->record->barDrawNotPerPar;
        draw.BarDrawInView = sheet->record->barDrawSwitch;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The description page

namespace {
enum : UINT {
    kDescriptionOn = 1011, kDescriptionText = 1012, kTextButton = 1013, kDescriptionLayerButton = 1014,
    kDescriptionLayer = 1015, kScaleOn = 1054, kLabel = 1055, kScaleText = 1056, kFormat = 1057,
    kScaleDisplay = 1058, kElementValue = 1059, kElementOn = 1077, kElementText = 1078,
};
}

BEGIN_MESSAGE_MAP(CMCutPage2, CCutSheetPage)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(kDescriptionOn, onDescriptionCheck)
    ON_BN_CLICKED(kScaleOn, onScaleCheck)
    ON_BN_CLICKED(kElementOn, onElementCheck)
    ON_BN_CLICKED(kDescriptionLayerButton, onLayerDialog)
    ON_BN_CLICKED(kTextButton, onTextParameters)
    ON_EN_KILLFOCUS(kDescriptionText, onDescriptionKillFocus)
    ON_EN_KILLFOCUS(kScaleText, onScaleKillFocus)
    ON_EN_CHANGE(kDescriptionText, onDescriptionTyped)
    ON_EN_CHANGE(kScaleText, onScaleTyped)
    ON_EN_CHANGE(kElementText, onElementTyped)
    ON_CBN_SELCHANGE(kFormat, onFormatChanged)
    ON_CBN_SELCHANGE(kDescriptionLayer, onLayerChosen)
END_MESSAGE_MAP()

CMCutPage2::CMCutPage2(CMCutSheet* owner) : CCutSheetPage(IDD, owner)
{
    // Loaded before either source, because OnShowWindow and writeToRecord put it in place of an
    // empty description.
    defaultDescription = limited(LoadDbText(kDefaultDescription), 99);
    if (sheet && sheet->mode == 0) loadFromRegistry();
    else loadFromRecord();
}

void CMCutPage2::loadFromRegistry()
{
    // The present members go in as defaults, so each entry that can't be read leaves its member as
    // it was.
    CutPage2Stored stored;
    stored.textHeight = textHeight;
    stored.widthFactor = widthFactor;
    stored.textStyle = textStyle;
    stored.format = format;
    stored.descriptionShown = descriptionShown;
    stored.description = description.GetString();
    stored.scaleShown = scaleShown;
    stored.scale = scaleText.GetString();
    stored.elementShown = elementShown;
    stored.element = element.GetString();
    if (PageKey key; key.open) ReadCutPage2Stored(key.registry, stored);
    // The one value here that needs converting: the registry holds storage units, while the member
    // holds text units.
    textHeight = toText(stored.textHeight);
    widthFactor = stored.widthFactor;
    textStyle = stored.textStyle;
    format = stored.format;
    descriptionShown = stored.descriptionShown;
    description = CString(stored.description.c_str());
    scaleShown = stored.scaleShown;
    scaleText = CString(stored.scale.c_str());
    elementShown = stored.elementShown;
    element = CString(stored.element.c_str());
}

void CMCutPage2::loadFromRecord()
{
    if (!sheet || !sheet->record) return;
    const CCutViewData& r = *sheet->record;
    scaleShown = r.showScale ? 1 : 0;
    descriptionShown = r.showName ? 1 : 0;
    // Without a known format nothing is selected in the combo, and BuildCutLabel gives an empty
    // label for -1.
    format = sheet->flag(CutFlag::kDescriptionFormat) ? r.descFormat : -1;
    if (sheet->flag(CutFlag::kScaleText)) scaleText = CString(r.scaleText);
    if (sheet->flag(CutFlag::kDescription)) description = CString(r.description);
    if (sheet->flag(CutFlag::kLabel)) label = CString(r.descriptionName);
    // Only a record with a cut name but no label gets a built one, so a label written by hand
    // isn't replaced. It must come after format is set, because buildLabel reads that member.
    if (format > 0 && !r.descriptionName[0] && r.cutName[0]) buildLabel(CString(r.cutName));
    if (descriptionShown) {
        widthFactor = r.textWidthFactor;
        textHeight = toText(fromDrawing(r.textHeight));
    } else {
        // The record's height is used only when the name is shown. Otherwise the member's own
        // starting height is converted, and the width factor comes from the text dialog's key if
        // it is there.
        textHeight = toText(textHeight);
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kAppName, u"CParamText1")) {
            double width = 0.0;
            if (ReadExactBin(registry, u"Width", &width, sizeof width)) widthFactor = width;
            registry.CloseTzKey();
        }
    }
    textStyle = r.textStyle;
    elementShown = r.showElement ? 1 : 0;
    element = CString(r.elementName);
    elementValue = CString(r.elementCount);
}

void CMCutPage2::saveToRegistry()
{
    if (m_hWnd) readControls();
    PageKey key;
    // Undoes the conversion made in loadFromRegistry. Without it the height would be scaled again
    // at each opening.
    key.setReal(u"Height", fromText(textHeight));
    key.setReal(u"Width", widthFactor);
    key.setText(u"TypChar", textStyle);
    key.setDword(u"P2_Format", format);
    key.setDword(u"P2_DescriptionCH", descriptionShown);
    key.setText(u"P2_Description", description.GetString());
    key.setDword(u"ScaleCH", scaleShown);
    key.setText(u"Scale", scaleText.GetString());
    // A copy of fixed size, so that exactly four bytes are written whatever type the member has.
    const int32_t shown = elementShown;
    if (key.open && key.registry.SetTzBin) key.registry.SetTzBin(u"ElementCH", &shown, sizeof shown);
    key.setText(u"Element", element.GetString());
}

void CMCutPage2::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kDescriptionOn, descriptionCheck);
    DDX_Control(dx, kScaleOn, scaleCheck);
    DDX_Control(dx, kScaleText, scaleEdit);
    DDX_Control(dx, kDescriptionText, descriptionEdit);
    DDX_Control(dx, kElementText, elementEdit);
    DDX_Control(dx, kFormat, formatCombo);
    DDX_Control(dx, kDescriptionLayer, layerCombo);
    DDX_Text(dx, kDescriptionText, description);
    DDX_Text(dx, kElementText, element);
    DDX_Text(dx, kLabel, label);
    DDX_Text(dx, kScaleText, scaleText);
    DDX_Text(dx, kScaleDisplay, scaleDisplay);
    DDX_Text(dx, kElementValue, elementValue);
    DDX_Check(dx, kScaleOn, scaleShown);
    DDX_Check(dx, kDescriptionOn, descriptionShown);
    DDX_Check(dx, kElementOn, elementShown);
    DDX_CBIndex(dx, kDescriptionLayer, layerIndex);
    // The row number is the format itself, so the order in which OnInitDialog adds the rows
    // decides what the label looks like.
    DDX_CBIndex(dx, kFormat, format);
}

// Also called from the constructor through loadFromRecord, before there is a window; then only the
// member is set and the later data exchange shows it.
void CMCutPage2::buildLabel(const CString& name)
{
    label = CString(BuildCutLabel(format, name.GetString(), label.GetString()).c_str());
    if (m_hWnd) SetDlgItemText(kLabel, label);
}

void CMCutPage2::updateScaleDisplay(const CString& measure)
{
    const double m = parsed(measure);
    // Zero means unreadable or empty input here. The last ratio stays on show and the division
    // below is avoided.
    if (m == 0.0) return;
    char16_t ratio[64] = {};
    // The ratio is the drawing scale divided by the enlargement: at scale 50 a measure of 2 gives
    // 25.
    FormatScaleRatio(drawingScale() / m, ratio, 64);
    scaleDisplay = CString(ratio);
    if (m_hWnd) SetDlgItemText(kScaleDisplay, scaleDisplay);
}

void CMCutPage2::enableScale(int on) { enable({kScaleText, kScaleDisplay}, on != 0); }

// The grey state 2 counts as on. The format combo isn't in the list, so a format can still be
// chosen while the description is off, and onFormatChanged then switches it on.
void CMCutPage2::enableDescription(int on)
{
    enable({kDescriptionText, kTextButton, kDescriptionLayerButton, kDescriptionLayer, kScaleOn, kElementOn}, on != 0);
    // Comes after the general switch because the scale fields also depend on their own check box.
    enableScale(on ? scaleShown : 0);
    enable({kElementText}, on != 0 && elementShown != 0);
}

bool CMCutPage2::refillLayers()
{
    bool ok = false;
    fillLayers(layerCombo, kDescriptionLayers, ok);
    return ok;
}

void CMCutPage2::layerFailed() { sheet->fail(); }

BOOL CMCutPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD);
    formatCombo.ResetContent();
    formatCombo.AddString(limited(LoadDbText(kNoFormat), 100).c_str());
    // Rows 1 to 3 must keep this order, as BuildCutLabel takes the row number as the format.
    for (const char16_t* item : {u"X - X", u"X-X", u"X"}) formatCombo.AddString(item);
    if (!refillLayers()) {
        // Without layers there is no valid selection, so the sheet is told to fail and the rest of
        // the setup is skipped.
        layerFailed();
        return TRUE;
    }
    CCutViewData* record = sheet->record;
    if (sheet->reopened) {
        if (sheet->flag(CutFlag::kDescriptionLayer)) {
            // A layer the list doesn't hold is added at this point, so the index stays valid and
            // OK writes the same layer back.
            layerIndex = shownLayer(layerCombo, record->descriptionLayer);
            twoState(kDescriptionOn);
            if (descriptionShown == 2) descriptionShown = 1;
        } else {
            layerIndex = layerCombo.AddString(sheet->placeholder);
        }
    } else {
        // A value whose flag isn't set is shown grey, not as on or off, until the user decides it.
        if (!sheet->flag(CutFlag::kDescriptionShown)) threeState(kDescriptionOn), descriptionShown = 2;
        if (!sheet->flag(CutFlag::kScaleShown)) threeState(kScaleOn), scaleShown = 2;
        if (sheet->mode == 0) {
            layerIndex = 0;
        } else if (sheet->flag(CutFlag::kDescriptionLayer)) {
            // shownLayer returns -1 for an empty layer name, and then the first row is taken so
            // that something is selected.
            layerIndex = std::max(0, shownLayer(layerCombo, record->descriptionLayer));
        } else {
            // The placeholder row stands for a layer that isn't known. The record's name is
            // emptied to match, so no layer is written by accident.
            layerIndex = layerCombo.AddString(sheet->placeholder);
            record->descriptionLayer[0] = u'\0';
        }
    }
    enableScale(scaleShown);
    // Must follow enableScale: when the description is off it closes the scale fields again.
    enableDescription(descriptionShown);
    UpdateData(FALSE);
    enable({kElementText}, IsDlgButtonChecked(kElementOn) != 0);
    return TRUE;
}

void CMCutPage2::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show) {
        // Hiding the page takes over what was typed, since a later UpdateData(FALSE) from the
        // members would overwrite it.
        readControls();
        return;
    }
    if (sheet->mode == 0) {
        if (description.IsEmpty() && sheet->flag(CutFlag::kDescription)) description = CString(defaultDescription.c_str());
        // The cut name may have been set on the first page before this one had a label, so the
        // label is made up when the page is shown.
        if (label.IsEmpty() && format > 0 && sheet->flag(CutFlag::kDescriptionFormat)) {
            buildLabel(sheet->currentCutName());
            sheet->applyValues();
        }
    }
    UpdateData(FALSE);
}

void CMCutPage2::onDescriptionCheck()
{
    if (!readControls()) return;
    // On the first decision the text and label flags are set as well, so writeToRecord stores them
    // together with the switch.
    if (sheet->mode != 0 && decide(CutFlag::kDescriptionShown, kDescriptionOn, descriptionShown)) {
        sheet->setFlag(CutFlag::kDescription, true);
        sheet->setFlag(CutFlag::kLabel, true);
    }
    // Runs after decide, which may have turned a grey 2 into 0.
    enableDescription(descriptionShown);
}

void CMCutPage2::onScaleCheck()
{
    if (!readControls()) return;
    if (sheet->mode != 0 && decide(CutFlag::kScaleShown, kScaleOn, scaleShown)) sheet->setFlag(CutFlag::kScaleText, true);
    enableScale(scaleShown);
}

void CMCutPage2::onElementCheck()
{
    if (!readControls()) return;
    enable({kElementText}, elementShown != 0);
}

void CMCutPage2::onDescriptionKillFocus()
{
    // In mode 0 takeTyped has normally cleared the modified mark with the last key, so this does
    // nothing more then.
    if (!descriptionEdit.GetModify() || !readControls()) return;
    descriptionEdit.SetModify(FALSE);
    if (sheet->mode == 0) {
        sheet->applyValues();
        return;
    }
    sheet->setFlag(CutFlag::kDescriptionShown, true);
    sheet->setFlag(CutFlag::kDescription, true);
    twoState(kDescriptionOn);
    // Typing a description implies that it is wanted, so its check box is made two-state and
    // ticked.
    descriptionShown = 1;
    UpdateData(FALSE);
}

// While a view is placed the texts it is given are taken as they are typed: its title follows them, and a
// field that never loses the focus (Enter pressed in it, the next point typed at the command line) still
// gives the view being placed its text, not only the next one.
void CMCutPage2::takeTyped(CEdit& edit)
{
    // The change message also arrives when UpdateData(FALSE) sets the text. Setting the text
    // clears the modified mark, so only the user's typing passes this test and the calls can't
    // feed each other.
    if (sheet->mode != 0 || !edit.GetModify() || !readControls()) return;
    edit.SetModify(FALSE);
    sheet->applyValues();
}

void CMCutPage2::onDescriptionTyped() { takeTyped(descriptionEdit); }

void CMCutPage2::onScaleTyped() { takeTyped(scaleEdit); }

void CMCutPage2::onElementTyped() { takeTyped(elementEdit); }

void CMCutPage2::onScaleKillFocus()
{
    if (!readControls() || sheet->mode == 0) return;
    sheet->setFlag(CutFlag::kScaleShown, true);
    sheet->setFlag(CutFlag::kScaleText, true);
    twoState(kScaleOn);
    scaleShown = 1;
    UpdateData(FALSE);
}

void CMCutPage2::onFormatChanged()
{
    if (!readControls()) return;
    // Works on the format that readControls has just stored, so the order of these two calls
    // matters.
    buildLabel(sheet->currentCutName());
    if (sheet->mode == 0) {
        sheet->applyValues();
        return;
    }
    for (int f : {CutFlag::kDescriptionShown, CutFlag::kDescriptionFormat, CutFlag::kLabel}) sheet->setFlag(f, true);
    twoState(kDescriptionOn);
    descriptionShown = 1;
    enableDescription(1);
    UpdateData(FALSE);
}

void CMCutPage2::onLayerChosen()
{
    if (!readControls() || layerIndex == -1) return;
    if (sheet->mode == 0) {
        // The chosen layer is made current and row 0 is then selected. On failure the whole sheet
        // is failed rather than left with a wrong layer showing.
        if (makeCurrentLayer(kDescriptionLayers, layerCombo, layerIndex)) layerIndex = 0, UpdateData(FALSE);
        else layerFailed();
        return;
    }
    const CString chosen = comboItem(layerCombo, layerIndex);
    // Choosing the placeholder again means no decision: the record's layer name is emptied and the
    // flag cleared, so writeToRecord doesn't store the placeholder's text as a layer.
    const bool real = chosen != sheet->placeholder;
    copyField(sheet->record->descriptionLayer, real ? chosen : CString());
    sheet->setFlag(CutFlag::kDescriptionLayer, real);
    sheet->setFlag(CutFlag::kDescriptionShown, true);
    twoState(kDescriptionOn);
    descriptionShown = 1;
    UpdateData(FALSE);
}

void CMCutPage2::onLayerDialog()
{
    if (!readControls()) return;
    if (sheet->mode != 0) {
        sheet->endWithPick(107, true);
        return;
    }
    // The dialog can change the set of layers, so the list is filled again. If the dialog itself
    // fails, the refill isn't tried.
    if (layerDialog(kDescriptionLayers) == -1 || !refillLayers()) {
        layerFailed();
        return;
    }
    layerIndex = 0;
    copyField(sheet->record->descriptionLayer, comboItem(layerCombo, 0));
    UpdateData(FALSE);
}

void CMCutPage2::onTextParameters()
{
    if (!readControls()) return;
    const bool edit = sheet->mode != 0;
    // The values are preset only for an edited view that shows its name, because loadFromRecord
    // takes height and width from the record only in that case.
    if (!runTextParameters(1, edit && sheet->record->showName,
                           {CutFlag::kDescriptionTextHeight, CutFlag::kDescriptionWidthFactor, CutFlag::kDescriptionTextStyle},
                           textHeight, widthFactor, textStyle))
        return;
    if (edit) {
        sheet->setFlag(CutFlag::kDescriptionShown, true);
        twoState(kDescriptionOn);
        descriptionShown = 1;
        UpdateData(FALSE);
    }
    sheet->applyValues();
}

BOOL CMCutPage2::PreTranslateMessage(MSG* msg)
{
    const UINT id = sourceId(msg);
    switch (msg->message) {
    case kEditEnter:
        if (id == kDescriptionText || id == kScaleText) {
            // Only selects the text. While a view is placed, takeTyped has already handled each
            // change.
            selectAll(id);
            return TRUE;
        }
        break;
    case kComboEnter:
        if (msg->hwnd == layerCombo.m_hWnd) {
            // With TRUE as last argument the message names the control to receive the focus, so
            // the focus goes to this combo and not to the next control.
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(layerCombo.m_hWnd), TRUE);
            return TRUE;
        }
        break;
    case kComboDelete:
        if (msg->hwnd == layerCombo.m_hWnd || id == kDescriptionLayer) {
            if (deleteLayer(kDescriptionLayers, layerCombo, msg->lParam)) layerIndex = 0, UpdateData(FALSE);
            else layerFailed();
        }
        // The message is consumed even when it came from another control or the deletion failed,
        // so it isn't dispatched any further.
        return TRUE;
    default:
        break;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CMCutPage2::writeToRecord(CCutViewData& record)
{
    if (m_hWnd) readControls();
    // Comparing with 1 makes a grey 2 count as off, and without the flag the record keeps its own
    // value.
    if (record.sameValue[CutFlag::kDescriptionShown]) record.showName = descriptionShown == 1;
    // The default fills the member in any case, but it reaches the record only if the description
    // flag is set.
    if (description.IsEmpty()) description = CString(defaultDescription.c_str());
    if (record.sameValue[CutFlag::kDescription]) copyField(record.description, description);
    if (record.sameValue[CutFlag::kLabel]) copyField(record.descriptionName, label);
    // The member is in text units and the record in drawing units, hence the two steps through
    // storage units.
    if (record.sameValue[CutFlag::kDescriptionTextHeight]) record.textHeight = toDrawing(fromText(textHeight));
    if (record.sameValue[CutFlag::kDescriptionWidthFactor]) record.textWidthFactor = widthFactor;
    if (record.sameValue[CutFlag::kDescriptionTextStyle]) SafeCopyText(textStyle.c_str(), record.textStyle, kTextCapacity);
    if (record.sameValue[CutFlag::kDescriptionFormat]) record.descFormat = format;
    if (record.sameValue[CutFlag::kDescriptionLayer]) {
        // Without a window or a selection the record keeps the layer it already has.
        if (layerIndex != -1 && layerCombo.m_hWnd) copyField(record.descriptionLayer, comboItem(layerCombo, layerIndex));
    } else {
        record.descriptionLayer[0] = u'\0';
    }
    if (record.sameValue[CutFlag::kScaleShown]) record.showScale = scaleShown == 1;
    copyField(record.scaleText, scaleText);
    record.showElement = elementShown != 0;
    copyField(record.elementName, element);
}

// ---------------------------------------------------------------------------------------------------------
// The cut mark page

namespace {
enum : UINT {
    kPlaneOn = 1016, kLineType = 1017, kMarkLayerButton = 1019, kMarkLayer = 1020, kThicknessModel = 1021,
    kThicknessPaper = 1022, kRunningOn = 1023, kLengthModel = 1024, kLengthPaper = 1025, kSymbolOn = 1026,
    kMarkTextOn = 1027, kMarkTextButton = 1028, kSymbolLengthModel = 1029, kSymbolView = 1030,
    kSymbolLengthPaper = 1031, kAngle0 = 1032, kAngle1 = 1033, kAngle2 = 1034, kStaticSymbol = 1035,
    kStaticText = 1036, kStaticLength = 1037, kStaticLayer = 1038, kStaticLine = 1053,
};
// The three length pairs: model edit, paper edit.
constexpr UINT kPairs[3][2] = {{kThicknessModel, kThicknessPaper}, {kLengthModel, kLengthPaper},
                               {kSymbolLengthModel, kSymbolLengthPaper}};
// Formats a stored length in drawing units for the model edit. The number is converted on the way,
// but as it is a copy the caller's value doesn't change.
CString modelText(double stored)
{
    char16_t buffer[64] = {};
    UnitsAndInputs units;
    units.rozmerTextuProNacteniAcad(&stored, buffer);
    return CString(buffer);
}
CString paperText(double stored)
{
    char16_t buffer[64] = {};
    UnitsAndInputs units;
    units.rozmerTextuProNacteni(&stored, buffer);
    return CString(buffer);
}
// Gives 0.0 if the conversion writes nothing, the same result as a typed zero.
double storedFromModel(const CString& text)
{
    double value = 0.0;
    UnitsAndInputs units;
    units.rozmerTextuProUlozeniAcad(text.GetString(), &value);
    return value;
}
double storedFromPaper(const CString& text)
{
    double value = 0.0;
    UnitsAndInputs units;
    units.rozmerTextuProUlozeni(text.GetString(), &value);
    return value;
}
}  // namespace

BEGIN_MESSAGE_MAP(CMCutPage3, CCutSheetPage)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(kPlaneOn, onPlane)
    ON_BN_CLICKED(kRunningOn, onRunning)
    ON_BN_CLICKED(kSymbolOn, onSymbolCheck)
    ON_BN_CLICKED(kMarkTextOn, onMarkText)
    ON_BN_CLICKED(kAngle0, onAngle)
    ON_BN_CLICKED(kAngle1, onAngle)
    ON_BN_CLICKED(kAngle2, onAngle)
    ON_BN_CLICKED(kMarkLayerButton, onLayerDialog)
    ON_BN_CLICKED(kMarkTextButton, onTextParameters)
    ON_CBN_SELCHANGE(kLineType, onLineType)
    ON_CBN_SELCHANGE(kMarkLayer, onLayerChosen)
    ON_EN_KILLFOCUS(kThicknessModel, onThicknessModel)
    ON_EN_KILLFOCUS(kThicknessPaper, onThicknessPaper)
    ON_EN_KILLFOCUS(kLengthModel, onLengthModel)
    ON_EN_KILLFOCUS(kLengthPaper, onLengthPaper)
    ON_EN_KILLFOCUS(kSymbolLengthModel, onSymbolLengthModel)
    ON_EN_KILLFOCUS(kSymbolLengthPaper, onSymbolLengthPaper)
END_MESSAGE_MAP()

CMCutPage3::CMCutPage3(CMCutSheet* owner) : CCutSheetPage(IDD, owner)
{
    defaultLineType = limited(LoadDbText(kDefaultLineType), 100);
    // Starting lengths in storage units. loadFromRecord replaces only those whose flag is set, so
    // these stay visible for the undecided ones.
    setPair(0, 0.001);
    setPair(1, 0.01);
    setPair(2, 0.005);
    if (sheet && sheet->mode == 0) loadFromRegistry();
    else loadFromRecord();
}

// Writes both texts of a pair from one stored value, so the model and paper edits always show the
// same length. The window isn't touched; callers follow with UpdateData(FALSE) where one exists.
void CMCutPage3::setPair(int pair, double stored)
{
    CString* model[] = {&thicknessModel, &lengthModel, &symbolLengthModel};
    CString* paper[] = {&thicknessPaper, &lengthPaper, &symbolLengthPaper};
    *model[pair] = modelText(stored);
    *paper[pair] = paperText(stored);
}

void CMCutPage3::loadFromRegistry()
{
    CutPage3Stored stored;
    stored.planeShown = planeShown;
    stored.runningLine = runningLine;
    stored.symbolShown = symbolShown;
    stored.markTextShown = markTextShown;
    stored.angle = angle;
    stored.symbol = symbol;
    stored.textHeight = textHeight;
    stored.widthFactor = widthFactor;
    stored.textStyle = textStyle;
    stored.lineType = lineType;
    if (PageKey key; key.open) ReadCutPage3Stored(key.registry, stored);
    planeShown = stored.planeShown;
    runningLine = stored.runningLine;
    symbolShown = stored.symbolShown;
    markTextShown = stored.markTextShown;
    angle = stored.angle;
    symbol = stored.symbol;
    textHeight = toText(stored.textHeight);
    widthFactor = stored.widthFactor;
    textStyle = stored.textStyle;
    lineType = stored.lineType;
    // The lengths are still in storage units, which is what setPair expects, so they aren't
    // converted first as the text height is.
    for (int pair = 0; pair < 3; ++pair) setPair(pair, stored.lengths[pair]);
}

void CMCutPage3::loadFromRecord()
{
    if (!sheet || !sheet->record) return;
    CCutViewData& r = *sheet->record;
    planeShown = r.markVisible ? 1 : 0;
    runningLine = r.markLineContinuous ? 1 : 0;
    symbolShown = r.markVisible2 ? 1 : 0;
    markTextShown = r.markVisible3 ? 1 : 0;
    // The angle counts only if the mark text itself is known. Otherwise -1 leaves all the radio
    // buttons off, and the cleared flag keeps -1 from being written to the record.
    if (sheet->flag(CutFlag::kMarkTextShown) && sheet->flag(CutFlag::kAngle)) angle = r.markTextAngle;
    else angle = -1, sheet->setFlag(CutFlag::kAngle, false);
    if (sheet->flag(CutFlag::kSymbolShown) && sheet->flag(CutFlag::kSymbol)) symbol = r.markSymbol;
    else symbol = -1, sheet->setFlag(CutFlag::kSymbol, false);
    widthFactor = r.markTextWidth;
    textHeight = toText(fromDrawing(r.markTextHeight));
    textStyle = r.markTextStyle;
    if (sheet->flag(CutFlag::kThickness)) setPair(0, fromDrawing(r.markLineThickness));
    if (sheet->flag(CutFlag::kLineLength)) setPair(1, fromDrawing(r.markLineLength));
    if (sheet->flag(CutFlag::kSymbolShown) && sheet->flag(CutFlag::kSymbolLength))
        setPair(2, fromDrawing(r.markSymbolLength));
}

void CMCutPage3::saveToRegistry()
{
    if (m_hWnd) readControls();
    PageKey key;
    key.setDword(u"P3_Plane", planeShown);
    key.setDword(u"P3_RunningLine", runningLine);
    key.setDword(u"P3_SymbolPlane", symbolShown);
    key.setDword(u"P3_DescriptionPlane", markTextShown);
    key.setDword(u"P3_Angle", angle);
    // The view knows the latest symbol, while the member holds the loaded one and serves when the
    // page was never shown.
    key.setDword(u"P3_Symbol", symbolView.m_hWnd ? symbolView.getState() : symbol);
    key.setReal(u"P3_Height", fromText(textHeight));
    key.setReal(u"P3_Width", widthFactor);
    key.setText(u"P3_TypeChar", textStyle);
    // The combo's text is saved, not its row number, because the list of line types may differ the
    // next time.
    const CString current = comboItem(lineTypeCombo, lineTypeCombo.m_hWnd ? lineTypeCombo.GetCurSel() : -1);
    // Written directly, since setText would cut the name at 99 units; the reader allows 256 for
    // this entry.
    if (key.open && key.registry.SetTzString)
        key.registry.SetTzString(u"P3_LineType", limited(lineTypeCombo.m_hWnd ? current.GetString() : lineType, 255).c_str());
    // The paper text alone is enough, as setPair keeps the model text of each pair equal to it.
    key.setReal(u"P3_Thickness", storedFromPaper(thicknessPaper));
    key.setReal(u"P3_Length", storedFromPaper(lengthPaper));
    key.setReal(u"P3_SymbolLength", storedFromPaper(symbolLengthPaper));
}

void CMCutPage3::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kThicknessPaper, thicknessPaperEdit);
    DDX_Control(dx, kThicknessModel, thicknessModelEdit);
    DDX_Control(dx, kLengthPaper, lengthPaperEdit);
    DDX_Control(dx, kLengthModel, lengthModelEdit);
    DDX_Control(dx, kSymbolLengthModel, symbolLengthModelEdit);
    DDX_Control(dx, kSymbolLengthPaper, symbolLengthPaperEdit);
    DDX_Control(dx, kMarkLayer, layerCombo);
    DDX_Control(dx, kLineType, lineTypeCombo);
    DDX_Control(dx, kSymbolView, symbolView);
    DDX_Text(dx, kSymbolLengthModel, symbolLengthModel);
    DDX_Text(dx, kSymbolLengthPaper, symbolLengthPaper);
    DDX_Text(dx, kLengthModel, lengthModel);
    DDX_Text(dx, kLengthPaper, lengthPaper);
    DDX_Text(dx, kThicknessModel, thicknessModel);
    DDX_Text(dx, kThicknessPaper, thicknessPaper);
    DDX_Check(dx, kSymbolOn, symbolShown);
    // Covers the run of radio buttons starting at the first angle: 0 to 2 is the button's place
    // and -1 means none is chosen.
    DDX_Radio(dx, kAngle0, angle);
    DDX_Check(dx, kMarkTextOn, markTextShown);
    DDX_Check(dx, kPlaneOn, planeShown);
    DDX_CBIndex(dx, kLineType, lineTypeIndex);
    DDX_CBIndex(dx, kMarkLayer, layerIndex);
    DDX_Check(dx, kRunningOn, runningLine);
}

bool CMCutPage3::refillLayers()
{
    bool ok = false;
    fillLayers(layerCombo, kMarkLayers, ok);
    return ok;
}

void CMCutPage3::layerFailed() { sheet->fail(); }

BOOL CMCutPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD);
    // Decides which edit of each length pair can be typed in, so it must be set before enablePlane
    // is called.
    sizeOnPaper = GetSizeTextScale();
    if (!refillLayers()) {
        layerFailed();
        return TRUE;
    }
    // The list has to be filled before the search for the line type further down.
    if (CCutViewApp* app = CutViewApp()) app->fillLineTypeCombo(&lineTypeCombo);
    symbolView.setState(symbol);
    CCutViewData* record = sheet->record;
    auto markLayer = [&]() {
        // A layer the list doesn't hold gives -1, and writeToRecord then leaves the record's layer
        // alone.
        if (sheet->flag(CutFlag::kCutLineLayer)) layerIndex = layerCombo.FindStringExact(-1, record->markLayer);
        else layerIndex = layerCombo.AddString(sheet->placeholder);
    };
    if (sheet->reopened) {
        markLayer();
    } else {
        // Pairs each flag with its member; the ids below follow the same order, so an added entry
        // needs its place in both.
        const std::pair<int, int*> checks[] = {{CutFlag::kPlaneShown, &planeShown}, {CutFlag::kRunningLine, &runningLine},
                                               {CutFlag::kSymbolShown, &symbolShown},
                                               {CutFlag::kMarkTextShown, &markTextShown}};
        const UINT ids[] = {kPlaneOn, kRunningOn, kSymbolOn, kMarkTextOn};
        for (int i = 0; i < 4; ++i)
            if (!sheet->flag(checks[i].first)) threeState(ids[i]), *checks[i].second = 2;
        std::u16string wanted = lineType;
        bool lineTypeKnown = true;
        if (sheet->mode == 0) {
            layerIndex = 0;
        } else {
            markLayer();
            lineTypeKnown = sheet->flag(CutFlag::kLineType);
            wanted = record->markLineType;
        }
        if (!lineTypeKnown) {
            lineTypeIndex = -1;
        } else {
            lineTypeIndex = -1;
            // Tries the wanted line type, then the default, then ByLayer, and keeps the first one
            // in the list. If none is there, row 0 is taken. An undecided line type skips all this
            // and stays without a selection.
            for (const std::u16string& name : {wanted, defaultLineType, std::u16string(u"ByLayer")})
                if (lineTypeIndex == -1 && !name.empty()) lineTypeIndex = lineTypeCombo.FindStringExact(-1, name.c_str());
            if (lineTypeIndex == -1) lineTypeIndex = 0;
        }
    }
    UpdateData(FALSE);
    // Called after the data exchange, with the grey values already set, so undecided options are
    // open for the user.
    enablePlane(planeShown);
    return TRUE;
}

void CMCutPage3::enableMarkText(int v)
{
    // Values other than the three check box states change nothing. The grey state 2 opens the
    // controls just as 1 does.
    if (v < 0 || v > 2) return;
    enable({kMarkTextButton, kStaticText, kAngle0, kAngle1, kAngle2}, v != 0);
}

void CMCutPage3::enableSymbol(int v)
{
    if (v < 0 || v > 2) return;
    enable({kSymbolView, kStaticSymbol}, v != 0);
    // Only one edit of the pair is open, chosen by sizeOnPaper; the other shows the converted
    // length.
    enable({kSymbolLengthPaper}, v != 0 && sizeOnPaper);
    enable({kSymbolLengthModel}, v != 0 && !sizeOnPaper);
}

void CMCutPage3::enableRunning(int v)
{
    if (v < 0 || v > 2) return;
    // Works the other way round from its neighbours: the length edits are open only while the
    // running line is off.
    if (v == 0) {
        enable({kStaticLength}, true);
        enable({kLengthPaper}, sizeOnPaper);
        enable({kLengthModel}, !sizeOnPaper);
    } else {
        enable({kStaticLength, kLengthModel, kLengthPaper}, false);
    }
}

void CMCutPage3::enablePlane(int v)
{
    if (v < 0 || v > 2) return;
    if (v == 0) {
        // Closes all controls of the page except the check box that switches the mark on again.
        enable({kStaticLine, kLineType, kMarkLayerButton, kMarkLayer, kStaticLayer, kThicknessModel, kThicknessPaper,
                kRunningOn, kStaticLength, kLengthModel, kLengthPaper, kMarkTextOn, kSymbolOn},
               false);
        enableSymbol(0);
        enableMarkText(0);
        return;
    }
    enable({kStaticLine, kLineType, kMarkLayerButton, kMarkLayer, kStaticLayer, kRunningOn, kMarkTextOn, kSymbolOn}, true);
    enable({kThicknessPaper}, sizeOnPaper);
    enable({kThicknessModel}, !sizeOnPaper);
    // The dependent groups come last, because each has its own check box and may have to stay
    // closed although the mark is on.
    enableRunning(runningLine);
    enableSymbol(symbolShown);
    enableMarkText(markTextShown);
}

void CMCutPage3::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show) {
        readControls();
        return;
    }
    enablePlane(planeShown);
    UpdateData(FALSE);
}

void CMCutPage3::onPlane()
{
    if (!readControls()) return;
    // Does nothing once the flag is set, so later clicks only open and close the controls.
    decide(CutFlag::kPlaneShown, kPlaneOn, planeShown);
    enablePlane(planeShown);
}

void CMCutPage3::onRunning()
{
    if (!readControls()) return;
    decide(CutFlag::kRunningLine, kRunningOn, runningLine);
    enableRunning(runningLine);
}

void CMCutPage3::onSymbolCheck()
{
    if (!readControls()) return;
    if (!sheet->flag(CutFlag::kSymbolShown)) {
        // Deciding on the symbol also marks its shape and length as known, so writeToRecord stores
        // all three together.
        for (int f : {CutFlag::kSymbol, CutFlag::kSymbolShown, CutFlag::kSymbolLength}) sheet->setFlag(f, true);
        twoState(kPlaneOn);
        // A symbol belongs to a shown mark, so the mark's own check box is decided and ticked as
        // well.
        planeShown = 1;
        twoState(kSymbolOn);
        if (symbolShown == 2) symbolShown = 0;
        UpdateData(FALSE);
    }
    enableSymbol(symbolShown);
}

void CMCutPage3::onMarkText()
{
    if (!readControls()) return;
    // Same pattern as the symbol: only the first click decides, and it ticks the mark too. A grey
    // box left at 2 becomes off.
    if (!sheet->flag(CutFlag::kMarkTextShown)) {
        sheet->setFlag(CutFlag::kMarkTextShown, true);
        twoState(kPlaneOn);
        planeShown = 1;
        twoState(kMarkTextOn);
        if (markTextShown == 2) markTextShown = 0;
        UpdateData(FALSE);
    }
    enableMarkText(markTextShown);
}

void CMCutPage3::onAngle()
{
    if (!readControls()) return;
    sheet->setFlag(CutFlag::kAngle, true);
    // Picking an angle for an edited view implies that both the mark and its text are wanted.
    if (sheet->mode == 1) {
        twoState(kPlaneOn);
        twoState(kMarkTextOn);
        planeShown = markTextShown = 1;
        UpdateData(FALSE);
    }
}

void CMCutPage3::onLineType()
{
    if (readControls()) sheet->setFlag(CutFlag::kLineType, true);
}

void CMCutPage3::onLayerChosen()
{
    if (!readControls() || layerIndex == -1) return;
    if (sheet->mode == 0) {
        // Same rule as on the description page: after success the current layer is expected in row
        // 0.
        if (makeCurrentLayer(kMarkLayers, layerCombo, layerIndex)) layerIndex = 0, UpdateData(FALSE);
        else layerFailed();
        return;
    }
    const CString chosen = comboItem(layerCombo, layerIndex);
    const bool real = chosen != sheet->placeholder;
    copyField(sheet->record->markLayer, real ? chosen : CString());
    sheet->setFlag(CutFlag::kCutLineLayer, real);
}

void CMCutPage3::onLayerDialog()
{
    if (!readControls()) return;
    if (sheet->mode != 0) {
        // Ends with code 142 for an edited view; only while a view is placed does the layer dialog
        // open from here.
        sheet->endWithPick(142, true);
        return;
    }
    if (layerDialog(kMarkLayers) == -1 || !refillLayers()) {
        layerFailed();
        return;
    }
    layerIndex = 0;
    UpdateData(FALSE);
}

void CMCutPage3::onTextParameters()
{
    if (!readControls()) return;
    const bool edit = sheet->mode != 0;
    // Preset for each edited view, because loadFromRecord always takes this page's text values
    // from the record.
    if (!runTextParameters(2, edit, {CutFlag::kMarkTextHeight, CutFlag::kMarkWidthFactor, CutFlag::kMarkTextStyle},
                           textHeight, widthFactor, textStyle))
        return;
    if (edit) {
        twoState(kPlaneOn);
        twoState(kMarkTextOn);
        planeShown = markTextShown = 1;
        UpdateData(FALSE);
    }
}

void CMCutPage3::symbolClicked()
{
    sheet->setFlag(CutFlag::kSymbol, true);
    if (sheet->mode == 1) {
        // The controls are read before the two members are set; in the other order the old check
        // box states would overwrite them.
        readControls();
        twoState(kPlaneOn);
        twoState(kSymbolOn);
        planeShown = symbolShown = 1;
        UpdateData(FALSE);
    }
}

void CMCutPage3::onLengthKillFocus(UINT id)
{
    // The message box below takes the focus away; without this test that could start the check
    // again inside itself.
    if (validating) return;
    if (!readControls()) return;
    // Maps either edit to its pair: 0 thickness, 1 line length, 2 symbol length.
    const int pair = id == kThicknessModel || id == kThicknessPaper ? 0 : id == kLengthModel || id == kLengthPaper ? 1 : 2;
    const int flags[] = {CutFlag::kThickness, CutFlag::kLineLength, CutFlag::kSymbolLength};
    sheet->setFlag(flags[pair], true);
    if (sheet->mode == 1) {
        twoState(kPlaneOn);
        planeShown = 1;
        if (pair == 2) twoState(kSymbolOn), symbolShown = 1;
    }
    CString typed;
    GetDlgItemText(id, typed);
    // Zero is accepted, and unreadable text counts as zero; only a negative length is refused and
    // gets the focus back.
    if (parsed(typed) < 0.0) {
        validating = true;
        ShowText(m_hWnd, kBadLength, kExclamationIcon);
        if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
        validating = false;
        return;
    }
    const bool model = id == kPairs[pair][0];
    // The edit just left is the source for both. After typing in the model length, id equals
    // kPairs[1][0], the text is converted by storedFromModel, and setPair(1) rewrites the model
    // and paper texts from that result.
    setPair(pair, model ? storedFromModel(typed) : storedFromPaper(typed));
    UpdateData(FALSE);
}

BOOL CMCutPage3::PreTranslateMessage(MSG* msg)
{
    const UINT id = sourceId(msg);
    switch (msg->message) {
    case kEditEnter:
        for (const auto& pair : kPairs)
            for (UINT edit : pair)
                if (id == edit) {
                    // Enter takes the typed length at once, with the same check as leaving the
                    // field, and then selects the text as rewritten.
                    onLengthKillFocus(id);
                    selectAll(id);
                    return TRUE;
                }
        break;
    case kComboEnter:
        if (msg->hwnd == layerCombo.m_hWnd || msg->hwnd == lineTypeCombo.m_hWnd) {
            // Keeps the focus on the combo in which Enter was pressed, in the same way as on the
            // description page.
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(msg->hwnd), TRUE);
            return TRUE;
        }
        break;
    case kComboDelete:
        if (msg->hwnd == layerCombo.m_hWnd || id == kMarkLayer) {
            if (deleteLayer(kMarkLayers, layerCombo, msg->lParam)) layerIndex = 0, UpdateData(FALSE);
            else layerFailed();
        }
        return TRUE;
    case kSymbolChanged:
        // A click in the symbol picture arrives as this message, not as a button command, and so
        // has no entry in the message map.
        symbolClicked();
        return TRUE;
    default:
        break;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CMCutPage3::writeToRecord(CCutViewData& record)
{
    if (m_hWnd) readControls();
    // If it is undecided whether the mark is shown, nothing from this page goes to the record.
    if (!record.sameValue[CutFlag::kPlaneShown]) return;
    record.markVisible = planeShown == 1;
    if (record.sameValue[CutFlag::kLineType] && lineTypeIndex != -1 && lineTypeCombo.m_hWnd)
        copyField(record.markLineType, comboItem(lineTypeCombo, lineTypeIndex));
    if (record.sameValue[CutFlag::kCutLineLayer] && layerIndex != -1 && layerCombo.m_hWnd)
        copyField(record.markLayer, comboItem(layerCombo, layerIndex));
    if (record.sameValue[CutFlag::kThickness]) {
        // Goes from paper text to storage units and on to drawing units, the reverse of the path
        // in loadFromRecord.
        record.markLineThickness = toDrawing(storedFromPaper(thicknessPaper));
        record.markLineContinuous = runningLine == 1;
        if (record.sameValue[CutFlag::kLineLength]) record.markLineLength = toDrawing(storedFromPaper(lengthPaper));
    }
    if (record.sameValue[CutFlag::kSymbolShown]) record.markVisible2 = symbolShown == 1;
    if (record.sameValue[CutFlag::kSymbol]) record.markSymbol = symbolView.m_hWnd ? symbolView.getState() : symbol;
    if (record.sameValue[CutFlag::kSymbolLength]) record.markSymbolLength = toDrawing(storedFromPaper(symbolLengthPaper));
    // The text settings below matter only once it is decided whether the mark text is shown, so an
    // undecided state leaves all of them untouched in the record.
    if (!record.sameValue[CutFlag::kMarkTextShown]) return;
    record.markVisible3 = markTextShown == 1;
    if (record.sameValue[CutFlag::kMarkTextHeight]) record.markTextHeight = toDrawing(fromText(textHeight));
    if (record.sameValue[CutFlag::kMarkWidthFactor]) record.markTextWidth = widthFactor;
    if (record.sameValue[CutFlag::kMarkTextStyle]) SafeCopyText(textStyle.c_str(), record.markTextStyle, kTextCapacity);
    if (record.sameValue[CutFlag::kAngle]) record.markTextAngle = angle;
}
