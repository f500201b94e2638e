/*
 * Holds what the insert dialogs share for the life of the application, and gives them helpers for
 * picking, converting and labelling values. InitInstance fetches the format that formatBarInfo
 * later fills in, and ExitInstance releases the resource library and the variable distances. The
 * distance store owns its arrays: setVarDistances replaces them and getVarDistances lends them
 * out. Calls to the bar module go through MBarArx slots, which are used only after bindAll
 * succeeds.
 */
#include "InsertApp.h"

#include <algorithm>
#include <cstring>

#include "CModule.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace {
// The diameter sign in the Symbol font of the static that shows the bar info line.
constexpr char16_t kDiameterSign = 198;

CString formatted(UnitsAndInputs& units, double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}
}  // namespace

CInsertApp::CInsertApp() : CWinApp(kInsertAppName) {}

CInsertApp::~CInsertApp() = default;

BOOL CInsertApp::InitInstance()
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (GetModuleHandleW(u"PvReoODBC.dll")) barInfoFormat = InsertDbText(5161, 100);
    return CWinApp::InitInstance();
}

int CInsertApp::ExitInstance()
{
    resourceLibrary.reset();
    setVarDistances(0, nullptr, nullptr);
    return CWinApp::ExitInstance();
}

// The library object is created on the first call and kept, so later calls report the outcome of
// that same load.
bool CInsertApp::loadResourceLibrary()
{
    if (!resourceLibrary) resourceLibrary = std::make_unique<CResourceTzr>(u"PvReoInsert.tzr");
    return resourceLibrary->isLoaded();
}

// The number in text is both the starting value and the default offered at the prompt. If the
// input functions cannot be bound, nothing is asked and the text is merely reformatted. value may
// be null.
void CInsertApp::pickDistance(UnitsAndInputs& units, CString& text, double* value, int32_t promptId,
                              int32_t inputFlags, double scale)
{
    double distance = win::toDouble(text.GetString());
    const std::u16string prompt = u"\n" + LoadDbText(promptId);
    units.bindInputFunctions();
    if (units.TZinitGet && units.TZgetDistScale) {
        units.tzInitGet(inputFlags, nullptr);
        units.tzGetDistScale(&distance, &scale, prompt.c_str(), nullptr, distance);
    }
    text = formatted(units, distance);
    if (value) *value = distance;
}

// The axis lies half a diameter deeper than the cover: with diameter 0.02, an axis of 0.05 gives a
// cover of 0.04. Both texts are rewritten, and diameter must be in the unit of the texts.
void CInsertApp::syncCoverAndAxis(CString& axisText, CString& coverText, uint8_t fromAxis, double diameter,
                                  uint8_t clamp)
{
    UnitsAndInputs units;
    const double half = diameter / 2;
    if (fromAxis) {
        double axis = win::toDouble(axisText.GetString());
        if (clamp && axis < 0) axis = 0;
        axisText = formatted(units, axis);
        coverText = formatted(units, axis - half);
    } else {
        double cover = win::toDouble(coverText.GetString());
        // This is the same limit as an axis of 0, seen from the cover side.
        if (clamp && cover < -half) cover = -half;
        coverText = formatted(units, cover);
        axisText = formatted(units, cover + half);
    }
}

// The result says only that the list has items. When none carries data, index stays untouched, so
// the caller should preset it.
bool CInsertApp::findComboItemByData(int32_t data, int32_t* index, CComboBox& combo)
{
    const int count = combo.GetCount();
    if (count == 0 || count == CB_ERR) return false;
    for (int i = 0; i < count; ++i) {
        if (static_cast<int32_t>(combo.GetItemData(i)) == data) {
            if (index) *index = i;
            break;
        }
    }
    return true;
}

// itemData is both input and output. On entry -1 marks the setup phase and is left as it is;
// otherwise it receives the data of the chosen item, or 0 when nothing is selected. If the module
// cannot be bound it does not change.
void CInsertApp::switchToCut(int32_t index, int32_t* itemData, CComboBox& cutList)
{
    if (!itemData) return;
    if (index == -1) {
        *itemData = 0;
        return;
    }
    MBarArx bar;
    if (!bar.bindAll()) return;
    CString name;
    cutList.GetLBText(index, name);
    using SetCurrentViewFn = uint8_t (*)(int32_t, const char16_t*, uint8_t);
    auto setCurrentView = CModule::slotAs<SetCurrentViewFn>(bar.SetCurrentView);
    if (*itemData == -1) {
        // Still setting up: only bring the listed cut forward.
        if (!name.IsEmpty()) setCurrentView(-1, name.GetString(), 0);
        return;
    }
    char16_t current[100] = {};
    CModule::slotAs<uint8_t (*)(char16_t*)>(bar.GetCurrentCutName)(current);
    // The view makes the comparison go by content rather than by pointer. A cut that is already
    // current is not switched to again.
    if (!name.IsEmpty() && name.GetString() != std::u16string_view(current))
        setCurrentView(-1, name.GetString(), 1);
    *itemData = static_cast<int32_t>(cutList.GetItemData(index));
}

// The format receives its arguments in this order: mark, diameter sign, diameter with one decimal.
// Mark 7 and diameter 12 supply "7", the sign and "12.0".
std::u16string FormatBarInfoLine(const char16_t* format, int32_t mark, double diameter)
{
    const std::u16string markText = win::format(u"%d", mark);
    const std::u16string diameterText = win::format(u"%.1f", diameter);
    return FormatDbTextArgs(format, {DbTextArgument::text(markText.c_str()), DbTextArgument::character(kDiameterSign),
                                     DbTextArgument::text(diameterText.c_str())});
}

// Leaves text as it was when the module cannot be bound or gives no diameter for the mark.
void CInsertApp::formatBarInfo(int32_t mark, CString& text) const
{
    MBarArx bar;
    if (!bar.bindAll()) return;
    double diameter = 0;
    if (!CModule::slotAs<uint8_t (*)(int32_t, double*)>(bar.GetBarDiameter)(mark, &diameter)) return;
    UnitsAndInputs units;
    units.rozmerProNacteni(&diameter, nullptr, -1, 3);
    text = CString(FormatBarInfoLine(barInfoFormat.c_str(), mark, diameter).c_str());
}

// Lends the arrays without copying. The pointers are null when the store is empty and become
// invalid at the next setVarDistances call.
void CInsertApp::getVarDistances(int32_t* count, double** distances, int32_t** counts)
{
    if (count) *count = varDistanceCount;
    if (distances) *distances = varDistances.get();
    if (counts) *counts = varCounts.get();
}

void CInsertApp::setVarDistances(int32_t count, const double* distances, const int32_t* counts)
{
    // Copy before the old arrays go: the caller may hand the store its own arrays back.
    std::unique_ptr<double[]> newDistances;
    std::unique_ptr<int32_t[]> newCounts;
    if (count > 0) {
        // make_unique zeroes the arrays, so a null source with a positive count yields zeros. The
        // members change only after both allocations, so a failed one leaves the old store whole.
        newDistances = std::make_unique<double[]>(size_t(count));
        newCounts = std::make_unique<int32_t[]>(size_t(count));
        if (distances) std::copy(distances, distances + count, newDistances.get());
        if (counts) std::copy(counts, counts + count, newCounts.get());
    } else {
        count = 0;
    }
    varDistances = std::move(newDistances);
    varCounts = std::move(newCounts);
    varDistanceCount = count;
}

// Needs an existing window, so call it from OnInitDialog or later. If the text module is not
// loaded or lacks the function, the template's own texts stay.
void PrepareInsertDialog(CDialog& dialog, UINT templateId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), 20, int32_t(templateId));
    dialog.SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(129)), FALSE);
}

// capacity counts a closing null as in a fixed buffer: 100 keeps at most 99 characters. Zero or
// less means no limit.
std::u16string InsertDbText(int32_t textId, int32_t capacity)
{
    std::u16string text = LoadDbText(textId);
    if (capacity > 0 && text.size() >= size_t(capacity)) text.resize(size_t(capacity) - 1);
    return text;
}
