/*
 * Manages the choice between a bar number from a free range and one typed by the user, with an
 * optional index appended. lookUpFirstRange gets the starting range and stepRange moves to its
 * neighbours; both record in state which directions remain, and enableNumbers turns that into
 * usable buttons. The check methods refuse bad numbers with a message while a guard flag is set.
 * The row_steps functions move options, distances and layer choices between the dialog, the
 * registry and the record.
 */
#include "NewBarNumbering.h"

#include "CModule.h"
#include "EditCommandData.h"
#include "InsertApp.h"
#include "PlacingDlg.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kWarning = 48;
using SpaceFn = uint8_t (*)(int32_t*, int32_t*, uint8_t*);

// The position in each array is the combo box index kept in Seperator or Separation, so reordering
// entries would change the meaning of existing values. kFirstIndex must keep the order of
// kIndexStyles.
const char16_t* const kSeparators[] = {u".", u",", u"-", u"_", u";", u"/", u"|", u"\\"};
const char16_t* const kIndexStyles[] = {u"1,2,3,....", u"a,b,c,....", u"A,B,C,...."};
const char16_t* const kFirstIndex[] = {u"1", u"a", u"A"};

CString number(int32_t value) { return CString(win::intToText(value).c_str()); }
}  // namespace

// Reads leading digits and ignores what follows: "12a" gives 12, while empty text or "abc" gives
// 0.
int32_t LeadingWholeNumber(const CString& text)
{
    const char16_t* p = text.GetString();
    while (*p == u' ' || *p == u'\t') ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    int64_t value = 0;
    // Stops adding digits once the value reaches 2147483648, which keeps the 64-bit sum from
    // overflowing however long the text is.
    for (; *p >= u'0' && *p <= u'9'; ++p)
        if (value < 0x80000000LL) value = value * 10 + (*p - u'0');
    // Limits the result to the 32-bit range, so "99999999999" gives 2147483647. The negative limit
    // is one larger, as it is negated afterwards.
    if (value > 0x7fffffffLL) value = negative ? 0x80000000LL : 0x7fffffffLL;
    return int32_t(negative ? -value : value);
}

void NewBarNumbering::exchange(CDataExchange* dx)
{
    DDX_Radio(dx, 1095, ToSpace);
    DDX_Check(dx, 1149, ItemsTo);
    DDX_CBIndex(dx, 1083, Seperator);
    DDX_CBIndex(dx, 1084, Separation);
    DDX_Text(dx, 1099, rangeNumberText);
    DDX_Text(dx, 1097, ownNumberText);
    DDX_Text(dx, 1098, rangeText);
    DDX_Text(dx, 1131, exampleText);
}

// The selection is set last because ResetContent clears it; an index of -1 leaves the box with
// nothing selected.
void NewBarNumbering::fillLists(CComboBox& separators, CComboBox& styles) const
{
    separators.ResetContent();
    for (const char16_t* text : kSeparators) separators.AddString(text);
    styles.ResetContent();
    for (const char16_t* text : kIndexStyles) styles.AddString(text);
    separators.SetCurSel(Seperator);
    styles.SetCurSel(Separation);
}

// Works on copies, so first and last stay unchanged if no range is found; in that case the typed
// number is forced and radio 1095 disabled. In state, bit 1 allows going back and bit 2 going on,
// while -1 means there is no range. The range text is not built here.
void NewBarNumbering::lookUpFirstRange(MBarArx& bar, HWND dialog, int32_t recordNumber)
{
    int32_t a = first, b = last;
    uint8_t more = 0;
    if (CModule::slotAs<SpaceFn>(bar.FirstSpace)(&a, &b, &more)) {
        first = a;
        last = b;
        state = more ? 2 : 0;
        rangeNumberText = number(first);
    } else {
        ToSpace = 1;
        state = -1;
        enable(dialog, 1095, false);
    }
    ownNumberText = number(recordNumber);
}

void NewBarNumbering::buildRangeText()
{
    rangeText = CString((win::intToText(first) + u" - " + win::intToText(last)).c_str());
}

// Shows what a finished mark will look like. With ToSpace 1, own number 7, Seperator 2 and
// Separation 1 the example ends in "7-a"; an index outside its array leaves that part out.
void NewBarNumbering::buildExample()
{
    if (ToSpace != 0 && ToSpace != 1) {
        exampleText = u"";
        return;
    }
    std::u16string text = InsertDbText(5155, 100);
    text += (ToSpace == 0 ? rangeNumberText : ownNumberText).GetString();
    if (Seperator >= 0 && Seperator < 8) text += kSeparators[Seperator];
    if (Separation >= 0 && Separation < 3) text += kFirstIndex[Separation];
    exampleText = text.c_str();
}

void NewBarNumbering::stepRange(MBarArx& bar, HWND dialog, bool next)
{
    const int own = next ? 1055 : 1057, other = next ? 1057 : 1055;
    int32_t a = first, b = last;
    uint8_t more = 0;
    // If there is no range in this direction, only the button is disabled and the current range
    // stays in use.
    if (!CModule::slotAs<SpaceFn>(next ? bar.NextSpace : bar.PrevSpace)(&a, &b, &more)) {
        enable(dialog, own, false);
        return;
    }
    first = a;
    last = b;
    buildRangeText();
    rangeNumberText = number(first);
    if (more) {
        state = 3;
    } else {
        enable(dialog, own, false);
        // At the last range only the way back remains: 1 after a step forward, 2 after a step
        // back, matching the bits that enableNumbers tests.
        state = next ? 1 : 2;
    }
    enable(dialog, other, true);
}

// Returns true when the bars do not fit, after switching to the typed number. The range 10 to 14
// holds 5 numbers, so 6 bars are refused. The sum is done in double so that it cannot overflow.
bool NewBarNumbering::rangeTooSmall(double count, HWND dialog)
{
    if (!(count > double(last) - double(first) + 1)) return false;
    ToSpace = 1;
    refuse(dialog, 5367, 0, guard);
    return true;
}

bool NewBarNumbering::checkRangeNumber(HWND dialog)
{
    const int32_t value = LeadingWholeNumber(rangeNumberText);
    // Both ends of the range are allowed. The range text goes into the message so that the user
    // sees the limits.
    if (value >= first && value <= last) return true;
    refuse(dialog, 5130, 1099, guard, rangeText.GetString());
    return false;
}

bool NewBarNumbering::checkOwnNumber(HWND dialog)
{
    // Empty or non-numeric text reads as 0 and is refused here too.
    if (LeadingWholeNumber(ownNumberText) >= 1) return true;
    refuse(dialog, 5120, 1097, guard);
    return false;
}

// Modes 0 and 1 are the values of ToSpace, and mode 2 disables the whole group. The rows list
// their flags in the order of ids, so the two must be changed together.
void NewBarNumbering::enableNumbers(HWND dialog, int32_t mode)
{
    enable(dialog, 1096, true);
    const int ids[] = {1095, 1096, 1099, 1098, 1097, 1057, 1055};
    bool on[7] = {};
    if (mode == 0 && state == -1) {
        ToSpace = 1;
        const bool row[7] = {false, true, false, false, true, false, false};
        std::copy(row, row + 7, on);
    } else if (mode == 0) {
        // The last two flags come from the bits of state: with state 2 the next button 1055 is
        // usable and the previous button 1057 is not.
        const bool row[7] = {true, true, true, true, false, (state & 1) != 0, (state & 2) != 0};
        std::copy(row, row + 7, on);
    } else if (mode == 1) {
        const bool row[7] = {state != -1, true, false, false, true, false, false};
        std::copy(row, row + 7, on);
    } else if (mode != 2) {
        return;
    }
    for (int i = 0; i < 7; ++i) enable(dialog, ids[i], on[i]);
}

// The index controls follow ItemsTo. When it is 1 and NumToSelBar is 0, the number controls are
// all turned off; otherwise ToSpace decides about them as usual.
void NewBarNumbering::enableSubMarks(HWND dialog)
{
    if (ItemsTo != 0 && ItemsTo != 1) return;
    for (int id : {1150, 1151, 1131, 1132, 1133, 1083, 1084}) enable(dialog, id, ItemsTo == 1);
    if (ItemsTo == 0) enableNumbers(dialog, ToSpace);
    else if (NumToSelBar == 0) enableNumbers(dialog, 2);
    else if (NumToSelBar == 1) enableNumbers(dialog, ToSpace);
}

int32_t NewBarNumbering::chosenNumber() const
{
    return LeadingWholeNumber(ToSpace == 0 ? rangeNumberText : ownNumberText);
}

void NewBarNumbering::enable(HWND dialog, int id, bool on)
{
    ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// The guard stays set through both the message and the focus change, so handlers that test it can
// ignore the focus losses these cause. An editId of 0 leaves the focus alone.
void NewBarNumbering::refuse(HWND dialog, int32_t textId, int editId, bool& guard, const char16_t* argument)
{
    guard = true;
    CallMsgBoxByIdEx(dialog, textId, kWarning, argument);
    if (editId) ::SetFocus(::GetDlgItem(dialog, editId));
    guard = false;
}

namespace row_steps {

namespace {
constexpr uint16_t kLayerKeyWord = 2;
using FillLayersFn = uint8_t (*)(CComboBox*, uint16_t);
using LayerAtFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);
using DeleteLayerFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);
}  // namespace

void readOption(TzRegistry& registry, const char16_t* name, int32_t& value, int32_t last)
{
    // The stored number is checked in a local copy, so one outside 0 to last leaves the current
    // option in force.
    int32_t stored = value;
    ReadStoredInt(registry, name, stored);
    if (stored >= 0 && stored <= last) value = stored;
}

void readDistances(TzRegistry& registry, UnitsAndInputs& units, Distances distances)
{
    for (auto [name, text] : distances) {
        double value = ReadStoredDouble(registry, name, 0.15);
        char16_t buffer[400] = {};
        units.rozmerProNacteni(&value, buffer, -1, 0);
        *text = buffer;
    }
}

void writeDistances(TzRegistry& registry, UnitsAndInputs& units, Distances distances)
{
    for (auto [name, text] : distances) {
        // Reset for each entry, so a length from the previous one cannot carry over.
        double value = 0;
        units.rozmerProUlozeni(text->GetString(), &value);
        WriteStoredDouble(registry, name, value);
    }
}

bool fillLayers(MCommonDll& common, CComboBox& box, int32_t& index)
{
    if (!CModule::slotAs<FillLayersFn>(common.FillComboLayer)(&box, kLayerKeyWord)) return false;
    // Selects the first layer only if nothing was chosen before and the list has entries;
    // otherwise index stays as it was.
    if (box.GetCount() > 0 && index == -1) index = 0;
    return true;
}

bool setLayer(MCommonDll& common, CComboBox& box, int32_t& index)
{
    // The index is passed as a 16-bit number, so -1 would arrive as 65535; a layer has to be
    // chosen before the call.
    if (!CModule::slotAs<LayerAtFn>(common.SetActComboLayer)(kLayerKeyWord, &box, uint16_t(index))) return false;
    index = 0;
    return true;
}

bool deleteLayer(MCommonDll& common, CComboBox& box, int32_t at, int32_t& index)
{
    if (!CModule::slotAs<DeleteLayerFn>(common.DeleteComboLayer)(kLayerKeyWord, &box, at)) return false;
    // Deleting shifts the entries behind it, so the selection goes back to the first one.
    index = 0;
    return true;
}

// Separator and index style are written in every case, the layer name only for layerMode 0; with
// other modes the record keeps the name it had.
void writeLayer(EditCommandData& record, const NewBarNumbering& numbering, int32_t layerMode, CComboBox& box,
                int32_t index)
{
    record.freeItemValue1 = numbering.Seperator;
    record.freeItemValue2 = numbering.Separation;
    record.layerMode = layerMode;
    if (layerMode == 0) {
        // "0" is the name used when index points to no entry in the box.
        CString text(u"0");
        if (index >= 0 && index < box.GetCount()) box.GetLBText(index, text);
        SafeCopyText(text.GetString(), record.layerName, 100);
    }
}

}  // namespace row_steps
