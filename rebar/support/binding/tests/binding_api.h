// What a test module that compiles the support library in hands to the tests: its own module cache and
// by-name calls, so that each test starts with a fresh cache by loading the module anew.
#pragma once

#include <cstddef>

#include "CallFunctions.h"
#include "DllArray.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"

struct BindingApi {
    HINSTANCE (*getDllHandle)(const char16_t* name);
    DllArray& (*getDllArray)();

    decltype(&CallTzODBCStringW) callTzODBCStringW;
    decltype(&CallMsgBoxEx) callMsgBoxEx;
    decltype(&CallMsgBox) callMsgBox;
    decltype(&CallMsgBoxById) callMsgBoxById;
    decltype(&CallGetActualFormwork) callGetActualFormwork;
    decltype(&CallGetActualElementName) callGetActualElementName;
    decltype(&CallGetElementNames) callGetElementNames;
    decltype(&CallGetWorkoutElement) callGetWorkoutElement;
    decltype(&CallGetWorkoutElementStr) callGetWorkoutElementStr;
    decltype(&CallSetActualElementByName) callSetActualElementByName;
    decltype(&CallSetActualElementById) callSetActualElementById;
    decltype(&CallColorDlg) callColorDlg;
    decltype(&CallGetLineType) callGetLineType;
    decltype(&CallGetLineWidth) callGetLineWidth;
    decltype(&CallGetRGBColor) callGetRGBColor;
    decltype(&CallGetTextStyleName) callGetTextStyleName;
    decltype(&CallGetTextStyleWidthFactor) callGetTextStyleWidthFactor;
    decltype(&CallLineTypeDlg) callLineTypeDlg;
    decltype(&CallTextStyleDlg) callTextStyleDlg;
    decltype(&CallGetAcadBackColorsRGB_Arx) callGetAcadBackColorsRGB_Arx;
    decltype(&CallGetConcreteClass) callGetConcreteClass;
    decltype(&CallGetConcreteSettings) callGetConcreteSettings;
    decltype(&CallSetConcreteSettings) callSetConcreteSettings;
    decltype(&CallGetDocumentationSettings) callGetDocumentationSettings;
    decltype(&CallSetDocumentationSettings) callSetDocumentationSettings;
    decltype(&CallGetConcreteStandard) callGetConcreteStandard;
    decltype(&CallGetConcStandard) callGetConcStandard;
    decltype(&CallGetDataConcrete) callGetDataConcrete;
    decltype(&CallGetDataBar) callGetDataBar;
    decltype(&CallGetDataFormworkDraw) callGetDataFormworkDraw;
    decltype(&CallGetLogoDWGName) callGetLogoDWGName;
    decltype(&CallIsValidLineTypeName) callIsValidLineTypeName;
    decltype(&CallIsValidTextStyleName) callIsValidTextStyleName;
    decltype(&CallIsMobrelEntityDrawed) callIsMobrelEntityDrawed;
    decltype(&CallIsConcreteEntityDrawed) callIsConcreteEntityDrawed;
    decltype(&CallReadMaxLength) callReadMaxLength;
    decltype(&GetSizeTextScale) getSizeTextScale;
    decltype(&AppendStandardSuffix) appendStandardSuffix;

    // Binding objects built inside the module; delete them through their virtual destructors.
    TzRegistry* (*newTzRegistry)(int32_t productType, const char16_t* path);
    TZConcreteLayer* (*newConcreteLayer)();
    UnitsAndInputs* (*newUnits)(TZDataStore* settings);

    // Operations run inside the module, so that they use its module cache and not the test program's.
    double (*unitsValue)(UnitsAndInputs* units, int which);  // 0 unit, 1 scale, 2 dimension unit, 3 precision
    int (*unitsGetDistScale)(UnitsAndInputs* units, double* out, double* scale, double defaultValue);
    void (*unitsToStorage)(UnitsAndInputs* units, const char16_t* text, double* value);
    void (*unitsPointFromStorage)(UnitsAndInputs* units, double* point);
    TZDataStore* (*unitsSettings)(UnitsAndInputs* units);
    void (*unitsBindSizes)(UnitsAndInputs* units);
    decltype(&CheckBarSpacing) checkBarSpacing;
    void (*refreshDocumentation)(TZDataStore* store, TZDataDocumentation* target);
};

using BindingTestApiFn = const BindingApi* (*)();
