/*
 * Fills, checks, loads and saves the fields of an element page, calling the formwork and common
 * libraries through function slots that are tested before use. Name lists arrive one by one
 * through AddComboItemCallback, which writes to the box in g_comboTarget. The load and save
 * functions share their value names and expect the registry key to be open already. Lengths pass
 * through the units object in both directions, so the stored depth and the shown one may differ in
 * unit.
 */
#include "ElementFields.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "CallFunctions.h"
#include "FormworkApp.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

using NameExistsFn = uint8_t (*)(const char16_t*);
using NamesFn = uint8_t (*)(void (*)(const char16_t*));
using CheckLayerNameFn = int32_t (*)(HWND, const char16_t*);
constexpr int32_t kNoLayers = 5156, kDepthRefused = 5100;

// The names the enumeration reports appended to the box; false when it is missing or fails.
bool listInto(CComboBox& box, void* slot)
{
    auto list = CModule::slotAs<NamesFn>(slot);
    // The callback receives only a text, so the box is handed over in this global; it is cleared
    // afterwards so that a later call cannot write to a box that is gone.
    g_comboTarget = &box;
    const bool listed = list && list(AddComboItemCallback);
    g_comboTarget = nullptr;
    return listed;
}

}  // namespace

namespace element_fields {

bool NameExists(const char16_t* name)
{
    auto exists = CModule::slotAs<NameExistsFn>(FormworkApp()->formwork.FormworkNameExists);
    // Only the answer 1 means taken; when the function is missing, a name counts as free.
    return exists && exists(name) == 1;
}

CString CountShown(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return CString(win::utf8ToUtf16(buffer).c_str());
}

bool FillDrawingLayers(HWND owner, CComboBoxNew& box, CString& chosen)
{
    if (!listInto(box, FormworkApp()->formwork.GetAcadLayers)) {
        CallMsgBoxByIdEx(owner, kNoLayers, FormworkDialogs::kStopIcon, nullptr);
        return false;
    }
    // With nothing chosen and an empty list, the choice stays empty and the result is still true.
    if (!chosen.IsEmpty()) box.insertUnique(chosen.GetString());
    else if (box.GetCount() > 0) chosen = CString(generator_fields::itemText(box, 0).c_str());
    return true;
}

bool FillElementLayers(HWND owner, CComboBox& box, char16_t (&first)[100])
{
    auto fill = CModule::slotAs<generator_fields::FillComboLayerFn>(FormworkApp()->common.FillComboLayer);
    if (!fill || !fill(&box, 1)) return false;
    if (box.GetCount() == 0) {
        CallMsgBoxByIdEx(owner, kNoLayers, FormworkDialogs::kStopIcon, nullptr);
        return false;
    }
    box.SetCurSel(0);
    generator_fields::put(first, generator_fields::itemText(box, 0).c_str());
    return true;
}

bool FillConcreteClasses(CComboBox& box, int& index, const char16_t* fallback)
{
    if (!listInto(box, FormworkApp()->common.GetConcreteClasses)) return false;
    // An empty list is no failure, but the index stays untouched and may still be -1.
    if (box.GetCount() == 0) return true;
    if (index == -1) {
        TZDataConcrete concrete;
        CallGetConcreteSettings(concrete);
        const char16_t* wanted = concrete.getConcreteClass();
        // FindString compares beginnings without regard to case, so "C20" finds "C20/25"; -1
        // starts the search at the top.
        const int found = box.FindString(-1, wanted && *wanted ? wanted : fallback);
        index = found == CB_ERR ? 0 : found;
    }
    // A remembered index may come from a longer list, so one out of range falls back to the first
    // entry.
    if (index < 0 || index >= box.GetCount()) index = 0;
    box.SetCurSel(index);
    return true;
}

bool FillLayerLists(HWND owner, CComboBoxNew& entityLayers, CString& entityLayerText, CComboBox& elementLayers,
                    char16_t (&cutLayer)[100], int& elementLayerIndex)
{
    // Stopping here keeps the user from getting the same message a second time for the element
    // layers.
    if (!FillDrawingLayers(owner, entityLayers, entityLayerText)) return false;
    elementLayerIndex = 0;
    return FillElementLayers(owner, elementLayers, cutLayer);
}

namespace {
// The depth taken is the depth shown: one that the drawing's precision shows as 0 (0.25 in metres
// without decimals) would make an element of no depth, and is refused as 0 is.
bool shownPositive(UnitsAndInputs& units, const CString& depthText, char16_t (&shown)[100])
{
    const double value = win::toDouble(depthText.GetString());
    // A value not above zero leaves the buffer alone, so callers pass it zeroed.
    if (value > 0.0) units.formatujDouble(shown, value, 0);
    return value > 0.0 && win::toDouble(shown) > 0.0;
}
}  // namespace

bool DepthShownPositive(UnitsAndInputs& units, const CString& depthText)
{
    char16_t shown[100] = {};
    return shownPositive(units, depthText, shown);
}

bool TakeDepth(HWND owner, UnitsAndInputs& units, CEdit& edit, CString& depthText, double& depth, uint8_t& checking)
{
    char16_t shown[100] = {};
    if (!shownPositive(units, depthText, shown)) {
        // Both the message box and SetFocus move the focus; the flag stays set across them so that
        // a handler that looks at it can skip its own check.
        checking = 1;
        CallMsgBoxByIdEx(owner, kDepthRefused, FormworkDialogs::kExclamationIcon, nullptr);
        edit.SetFocus();
        checking = 0;
        return false;
    }
    // Depth and text both come from the rounded form: 1.234 shown with two decimals is taken as
    // 1.23, so what is seen is what is used.
    depth = win::toDouble(shown);
    depthText = CString(shown);
    return true;
}

bool EntityLayerAccepted(HWND owner, const CString& layer)
{
    auto check = CModule::slotAs<CheckLayerNameFn>(FormworkApp()->common.CheckLayerName);
    const int32_t answer = check ? check(owner, layer.GetString()) : 0;
    // Both 0 and -1 refuse the name, and a missing function answers 0; unlike in NameExists, the
    // name is then not accepted.
    return answer != -1 && answer != 0;
}

std::optional<bool> SetElementLayer(CComboBox& box)
{
    const int selected = box.GetCurSel();
    // No selection is reported apart from false, which stands for a missing function or one that
    // declined.
    if (selected == CB_ERR) return std::nullopt;
    auto set = CModule::slotAs<generator_fields::ComboLayerFn>(FormworkApp()->common.SetActComboLayer);
    return set && set(1, &box, static_cast<uint16_t>(selected));
}

bool DeleteElementLayer(CComboBox& box, int32_t index)
{
    auto remove = CModule::slotAs<generator_fields::DeleteComboLayerFn>(FormworkApp()->common.DeleteComboLayer);
    return remove && remove(1, &box, index);
}

void LoadCountAndDepth(TzRegistry& registry, UnitsAndInputs& units, CString& countText, double& depth)
{
    char16_t count[101] = {};
    if (registry.GetTzString(u"Count", count, 100)) countText = CString(count);
    // Runs even when the key holds no count, so the caller's default text gets the same three
    // decimals.
    countText = CountShown(win::toDouble(countText.GetString()));
    ReadExactBin(registry, u"Depth", &depth, sizeof depth);
    char16_t shown[100] = {};
    // Converts the depth in place, undoing the rozmerProUlozeni of SaveElementSettings; the text
    // it writes is not used.
    units.rozmerProNacteni(&depth, shown, -1, 0);
}

void LoadElementNames(TzRegistry& registry, FormworkElementData& element, const std::u16string& defaultCutName)
{
    // The default goes in first and is overwritten only by a successful read. The element name has
    // no default and otherwise keeps its value.
    generator_fields::put(element.cutName, defaultCutName.c_str());
    char16_t name[101] = {};
    if (registry.GetTzString(u"Name1", name, 50)) generator_fields::put(element.elementName, name);
    // Both reads share the buffer, so the rest of the first name is wiped before the second.
    std::fill(std::begin(name), std::end(name), u'\0');
    if (registry.GetTzString(u"Name2", name, 100)) generator_fields::put(element.cutName, name);
}

void SaveElementSettings(TzRegistry& registry, const FormworkElementData& element, UnitsAndInputs& units,
                         const CString& entityLayerText, const CString& countText, const CString& depthText,
                         int modeIndex, int entityChoiceIndex, int classIndex)
{
    registry.SetTzString(u"Name1", generator_fields::get(element.elementName).c_str());
    registry.SetTzString(u"Name2", generator_fields::get(element.cutName).c_str());
    registry.SetTzString(u"Layer", entityLayerText.GetString());
    registry.SetTzString(u"Count", countText.GetString());
    double depth = 0.0;
    units.rozmerProUlozeni(depthText.GetString(), &depth);
    registry.SetTzBin(u"Depth", &depth, sizeof depth);
    // The casts keep an index of -1 as 4294967295, which becomes -1 again when cast back to
    // int32_t.
    const uint32_t values[3] = {static_cast<uint32_t>(modeIndex), static_cast<uint32_t>(entityChoiceIndex),
                                static_cast<uint32_t>(classIndex)};
    registry.SetTzDword(u"Gen", &values[0]);
    registry.SetTzDword(u"Ent", &values[1]);
    registry.SetTzDword(u"Class", &values[2]);
}

}  // namespace element_fields
