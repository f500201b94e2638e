#include "ElementFields.h"

#include <cstdio>

#include "CallFunctions.h"
#include "FormworkApp.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

using NameExistsFn = uint8_t (*)(const char16_t*);
using NamesFn = uint8_t (*)(void (*)(const char16_t*));
constexpr int32_t kNoLayers = 5156;

// The names the enumeration reports appended to the box; false when it is missing or fails.
bool listInto(CComboBox& box, void* slot)
{
    auto list = CModule::slotAs<NamesFn>(slot);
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
    if (box.GetCount() == 0) return true;
    if (index == -1) {
        TZDataConcrete concrete;
        CallGetConcreteSettings(concrete);
        const char16_t* wanted = concrete.getConcreteClass();
        const int found = box.FindString(-1, wanted && *wanted ? wanted : fallback);
        index = found == CB_ERR ? 0 : found;
    }
    if (index < 0 || index >= box.GetCount()) index = 0;
    box.SetCurSel(index);
    return true;
}

}  // namespace element_fields
