// Calls into the plain C exports of other rebar modules, found at run time by module file name and
// export name. A missing module or export ends the call with the fallback value; the members that change
// or fetch settings or formwork state first show "Unable to find : %s" with the missing name.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "win/types.h"

class TZDataConcrete;
class TZDataBar;
class TZDataBarDraw;
class TZDataNet;
class TZDataNetDraw;
class TZDataItemingBar;
class TZDataItemingNet;
class TZDataFormworkDraw;
class TZDataDocumentation;

using TzTextCallback = void (*)(const char16_t* text);
using TzTextValueCallback = void (*)(const char16_t* text, double value);

// Signatures of the exports, shared by callers and the modules that export them.
namespace TzExport {
using TzODBCStringW = int32_t (*)(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t subId,
                                  HMODULE module, int32_t mode);
using MsgBox = int32_t (*)(const char16_t* text, int32_t flags, HWND owner);
using GetActualFormwork = OdDbStub* (*)();
using GetActualElementName = const char16_t* (*)();
using GetElementNames = void (*)(TzTextCallback callback);
using GetWorkoutElement = void (*)(OdArray<OdDbObjectId>* ids, OdArray<double>* values);
using GetWorkoutElementStr = void (*)(TzTextValueCallback callback);
using SetActualElementByName = void (*)(const char16_t* name);
using SetActualElementById = int32_t (*)(OdDbStub* id);
using ColorDlg = int32_t (*)(int32_t* colour, int32_t flag);
using GetLineType = intptr_t (*)(TzTextCallback callback);
using GetLineWidth = intptr_t (*)(void* argument);
using GetRGBColor = int32_t (*)(int32_t colourIndex, int32_t byBlockLayerIndex);
using GetTextStyleName = intptr_t (*)(TzTextCallback callback);
using GetTextStyleWidthFactor = double (*)(const char16_t* styleName);
using LineTypeDlg = intptr_t (*)(char16_t* buffer);
using TextStyleDlg = intptr_t (*)(char16_t* buffer);
using GetAcadBackColorsRGB_Arx = int32_t (*)(int32_t* colour);
// The layer manager's settings of a key word (the description dialogs pass 1); non-zero when they ran.
using LayerButtonUniversal = int32_t (*)(int32_t keyWord, int32_t flag);
using getConcreteClass = const char16_t* (*)();
using getConcreteSettings = TZDataConcrete* (*)(TZDataConcrete* record);
using setConcreteSettings = TZDataConcrete* (*)(const TZDataConcrete* record);
using getDocumentationSettings = TZDataDocumentation* (*)(TZDataDocumentation* record);
using setDocumentationSettings = TZDataDocumentation* (*)(const TZDataDocumentation* record);
using getConcreteStandard = int32_t (*)();
using GetConcStandard = intptr_t (*)(char16_t* buffer, int32_t size);
using GetLogoDWGName = int32_t (*)(char16_t* buffer, int32_t size);
using IsValidName = int32_t (*)(const char16_t* name);
using isEntityDrawed = uint8_t (*)();
using ReadMaxLength = double (*)(int32_t standard, double diameter);
}  // namespace TzExport

int32_t CallTzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t subId,
                          HMODULE module, int32_t mode);
int CallMsgBoxEx(HWND owner, const char16_t* text, int flags);
int CallMsgBox(const char16_t* text, int flags);
int CallMsgBoxById(int textId, int flags);

OdDbObjectId CallGetActualFormwork();
const char16_t* CallGetActualElementName();
void CallGetElementNames(TzTextCallback callback);
void CallGetWorkoutElement(OdArray<OdDbObjectId>& ids, OdArray<double>& values);
void CallGetWorkoutElementStr(TzTextValueCallback callback);
void CallSetActualElementByName(const char16_t* name);
void CallSetActualElementById(OdDbObjectId id);

uint8_t CallColorDlg(int32_t* colour, int flag);
intptr_t CallGetLineType(TzTextCallback callback);
intptr_t CallGetLineWidth(void* argument);
int32_t CallGetRGBColor(int32_t colourIndex, int32_t byBlockLayerIndex);
// Colour index 7 in a picture: the contrast of the picture's background, as the drawing draws its colour 7
// (black on a light background, white on a dark one).
inline COLORREF ColourSevenOn(COLORREF background)
{
    const unsigned r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
    return 299 * r + 587 * g + 114 * b >= 128000 ? 0x000000 : 0xFFFFFF;
}
intptr_t CallGetTextStyleName(TzTextCallback callback);
double CallGetTextStyleWidthFactor(const char16_t* styleName);
intptr_t CallLineTypeDlg(char16_t* buffer);
intptr_t CallTextStyleDlg(char16_t* buffer);
int32_t CallGetAcadBackColorsRGB_Arx(int32_t* colour, int32_t* secondColour);

const char16_t* CallGetConcreteClass();
void CallGetConcreteSettings(TZDataConcrete& record);
void CallSetConcreteSettings(const TZDataConcrete& record);
void CallGetDocumentationSettings(TZDataDocumentation& record);
void CallSetDocumentationSettings(const TZDataDocumentation& record);
int32_t CallGetConcreteStandard();
intptr_t CallGetConcStandard(char16_t* buffer, int32_t size);

TZDataConcrete* CallGetDataConcrete();
TZDataBar* CallGetDataBar();
TZDataBarDraw* CallGetDataBarDraw();
TZDataNet* CallGetDataNet();
TZDataNetDraw* CallGetDataNetDraw();
TZDataItemingBar* CallGetDataItemingBar();
TZDataItemingNet* CallGetDataItemingNet();
TZDataFormworkDraw* CallGetDataFormworkDraw();

int32_t CallGetLogoDWGName(char16_t* buffer, int32_t size);
int32_t CallIsValidLineTypeName(const char16_t* name);
int32_t CallIsValidTextStyleName(const char16_t* name);
uint8_t CallIsMobrelEntityDrawed();
uint8_t CallIsConcreteEntityDrawed();
double CallReadMaxLength(double diameter);

// The SizeTextScale flag of the current concrete settings; false without them.
bool GetSizeTextScale();
// text followed by the suffix of the current design standard ("CSN", "EUR", "DIN", "BS", "NEN").
// Writes at most outputSize characters, terminated.
void AppendStandardSuffix(const char16_t* text, char16_t* output, size_t outputSize);

// Direct registry readers; results are registry error codes.
LONG ReadRegistryDword(HKEY root, const char16_t* keyPath, const char16_t* valueName, DWORD* output);
LONG ReadRegistryString(HKEY root, const char16_t* keyPath, const char16_t* valueName, char16_t* output,
                        size_t outputSize);

// Shows "Unable to find : %s" with the name in an error box through CallMsgBox.
void ShowUnableToFind(const char16_t* name);
