// A module that compiles the support library in, as every rebar module does.
#include "binding_api.h"

namespace {
// A constructor has no address to put into the table, so this and the two functions below wrap
// new. Whoever calls them owns the object.
TzRegistry* newTzRegistry(int32_t productType, const char16_t* path) { return new TzRegistry(productType, path); }
TZConcreteLayer* newConcreteLayer() { return new TZConcreteLayer; }
UnitsAndInputs* newUnits(TZDataStore* settings) { return new UnitsAndInputs(settings); }
// Puts four getters behind one table entry. Values other than 0, 1 and 2 all select the dimension
// precision.
double unitsValue(UnitsAndInputs* u, int which)
{
    switch (which) {
    case 0: return u->getUnitFactor();
    case 1: return u->getScale();
    case 2: return u->getDimUnitFactor();
    default: return u->getDimPrecision();
    }
}
// The prompt is fixed and the base point null, so a test varies only the scale and the default.
int unitsGetDistScale(UnitsAndInputs* u, double* out, double* scale, double def)
{
    return u->tzGetDistScale(out, scale, u"Distance", nullptr, def);
}
void unitsToStorage(UnitsAndInputs* u, const char16_t* text, double* value) { u->rozmerProUlozeni(text, value); }
void unitsPointFromStorage(UnitsAndInputs* u, double* point) { u->ConvertPointFromStorage(point); }
TZDataStore* unitsSettings(UnitsAndInputs* u) { return u->getSettingPtr(); }
void unitsBindSizes(UnitsAndInputs* u) { u->bindSizeFunctions(); }
// A null target selects the overload without arguments; otherwise the target is passed by
// reference.
void refreshDocumentation(TZDataStore* store, TZDataDocumentation* target)
{
    if (target) store->getDocumentation(*target);
    else store->getDocumentation();
}
}  // namespace

// C linkage gives the test one plain name to look up; the rest of the library is reached through
// the returned table, so the code that runs is the copy compiled into this module.
extern "C" __attribute__((visibility("default"))) const BindingApi* BindingTestApi()
{
    // Static, so the returned address stays valid while the module is loaded. The entries are
    // matched to BindingApi's fields by position: a new field needs its entry at the same place,
    // and two entries of equal type could be swapped without a compile error.
    static const BindingApi api{
        &GetDllHandle, &GetDllArray,
        &CallTzODBCStringW, &CallMsgBoxEx, &CallMsgBox, &CallMsgBoxById,
        &CallGetActualFormwork, &CallGetActualElementName, &CallGetElementNames, &CallGetWorkoutElement,
        &CallGetWorkoutElementStr, &CallSetActualElementByName, &CallSetActualElementById,
        &CallColorDlg, &CallGetLineType, &CallGetLineWidth, &CallGetRGBColor, &CallGetTextStyleName,
        &CallGetTextStyleWidthFactor, &CallLineTypeDlg, &CallTextStyleDlg, &CallGetAcadBackColorsRGB_Arx,
        &CallGetConcreteClass, &CallGetConcreteSettings, &CallSetConcreteSettings,
        &CallGetDocumentationSettings, &CallSetDocumentationSettings, &CallGetConcreteStandard,
        &CallGetConcStandard, &CallGetDataConcrete, &CallGetDataBar, &CallGetDataFormworkDraw,
        &CallGetLogoDWGName, &CallIsValidLineTypeName, &CallIsValidTextStyleName,
        &CallIsMobrelEntityDrawed, &CallIsConcreteEntityDrawed, &CallReadMaxLength,
        &GetSizeTextScale, &AppendStandardSuffix,
        &newTzRegistry, &newConcreteLayer, &newUnits,
        &unitsValue, &unitsGetDistScale, &unitsToStorage, &unitsPointFromStorage, &unitsSettings, &unitsBindSizes,
        &CheckBarSpacing, &refreshDocumentation,
    };
    return &api;
}
