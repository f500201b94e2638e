// The C exports of PvReoBase.orx: host windows and coordinates, units and number formatting, settings,
// colours, styles, messages and the logo. Other modules bind them by name; texts are UTF-16.
#pragma once

#include <cstdint>

#include "PvReoBaseApi.h"
#include "win/types.h"

// Declares the C interface through which rebar modules reach the host's windows, convert lengths
// to and from text, work on the current drawing's settings and handle colours, styles and the
// logo. Many results travel through pointers the caller supplies, which leaves the return value
// for a code or for nothing. C linkage keeps parameter types out of the symbol names, so a module
// binding by name gets no error when a signature changes: alter the declaration, the definition
// and the callers' function pointer types together. The settings classes are only forward
// declared, so code that looks inside them must include their own headers.
class OdDbStub;
class OdGePoint3d;
class TZDataStore;
class TZDataConcrete;
class TZDataBar;
class TZDataNet;
class TZDataBarDraw;
class TZDataNetDraw;
class TZDataItemingBar;
class TZDataItemingNet;
class TZDataFormworkDraw;
class TZDataDocumentation;
struct OvPixel;

extern "C" {
// ---- host windows and coordinates
typedef int32_t (*PvReoMsgFilter)(void* message);
// A watcher gets the message as const and returns nothing, so it can only look on; a
// PvReoMsgFilter takes it non-const and gives an answer back.
typedef void (*PvReoMsgWatch)(const void* message);
// The pointer leads into the registering module's code, so take the filter out with
// RemoveFilterMsg, passing the same function, before that module unloads.
PVREOBASE_API int32_t RegisterFilterMsg(PvReoMsgFilter filter);
PVREOBASE_API int32_t RemoveFilterMsg(PvReoMsgFilter filter);
PVREOBASE_API int32_t RegisterWatchMsg(PvReoMsgWatch watch);
PVREOBASE_API int32_t RemoveWatchMsg(PvReoMsgWatch watch);
PVREOBASE_API void* GetAcadWinApp();
PVREOBASE_API void* GetAcadDoc();
PVREOBASE_API HWND GetAcadDwgView();
PVREOBASE_API HWND GetAcadFrame();
PVREOBASE_API void* GetAcadTextCmdLine();
PVREOBASE_API HINSTANCE GetAcadResourceInstance();
PVREOBASE_API void CoordFromPixelToWorld(const OvPixel* pixel, double* world);
// The pixel goes by value here, so a caller needs the full definition of OvPixel;
// CoordFromPixelToWorld takes a pointer and names no view. C linkage allows no overloads, hence
// the separate name.
PVREOBASE_API int32_t CoordFromPixelToWorld1(int32_t view, OvPixel pixel, double* world);
PVREOBASE_API int32_t CoordFromWorldToPixel(int32_t view, const double* world, OvPixel* pixel);
PVREOBASE_API int32_t GetWinNum(int32_t x, int32_t y);
// Order of use: label and range first, then SetStatusBarProgressMeterPos with positions inside
// that range, and RestoreStatusBar at the end. With low 0 and high 200, position 50 stands a
// quarter of the way.
PVREOBASE_API int32_t SetStatusBarProgressMeter(const char16_t* label, int32_t low, int32_t high);
PVREOBASE_API int32_t SetStatusBarProgressMeterPos(int32_t position);
PVREOBASE_API void RestoreStatusBar();
// The current drawing's file name without folder, cut to the capacity (terminator included).
PVREOBASE_API void DatabaseName(char16_t* buffer, int32_t capacity);

// ---- units, input and number formatting (text buffers of callers hold 260 characters)
PVREOBASE_API void UnitsDlg_cmd();
PVREOBASE_API intptr_t GetDrawUnits(char16_t* buffer, uint32_t capacity);
PVREOBASE_API intptr_t GetTextUnits(char16_t* buffer, uint32_t capacity);
PVREOBASE_API intptr_t GetDimUnits(char16_t* buffer, uint32_t capacity);
PVREOBASE_API intptr_t GetConcStandard(char16_t* buffer, uint32_t capacity);
PVREOBASE_API void RozmerProUlozeni(const char16_t* text, double* value);
PVREOBASE_API void RozmerTextuProUlozeni(const char16_t* text, double* value);
PVREOBASE_API void RozmerTextuProUlozeniAcad(const char16_t* text, double* value);
PVREOBASE_API void RozmerTextuAcad2XL(const char16_t* text, double* value);
PVREOBASE_API void RozmerTextuKotyProUlozeni(const char16_t* text, double* value);
PVREOBASE_API void RozmerTextuKotyProAcad(const char16_t* text, double* value);
// Opposite direction to the calls above: number in, text out. No capacity is passed, so the
// caller's array must really have the 260 characters stated for this section.
PVREOBASE_API void RozmerProNacteni(double* value, char16_t* buffer, int32_t mode, int32_t unitCode);
PVREOBASE_API void RozmerProNacteniC(double* value, char16_t* buffer, int32_t mode, int32_t unitCode);
PVREOBASE_API void RozmerTextuProNacteni(double* value, char16_t* buffer);
PVREOBASE_API void RozmerTextuProNacteniAcad(double* value, char16_t* buffer);
PVREOBASE_API void RozmerTextuKotyProNacteni(double* value, char16_t* buffer);
// The same in the settings given (the current drawing's, looked up once by a caller that formats many).
PVREOBASE_API void RozmerTextuKotyProNacteniDle(const TZDataStore* store, double* value, char16_t* buffer);
PVREOBASE_API void RozmerTextuKotyZAcadu(double* value, char16_t* buffer);
PVREOBASE_API int32_t FormatujString(char16_t* buffer, int32_t kind);
PVREOBASE_API void FormatujDouble(char16_t* buffer, double value, int32_t kind);
PVREOBASE_API int32_t TZinitGet(int32_t flags, const char16_t* keywords);
// The base point is a bare array of doubles here, while the two distance prompts take an
// OdGePoint3d; a caller cannot pass the same pointer to both without a conversion.
PVREOBASE_API int32_t TZgetAngle(double* result, const char16_t* prompt, const double* basePoint,
                                 double defaultAngle);
PVREOBASE_API int32_t TZgetDist(double* result, const char16_t* prompt, const OdGePoint3d* basePoint,
                                double defaultValue);
PVREOBASE_API int32_t TZgetDistScale(double* result, double* scale, const char16_t* prompt,
                                     const OdGePoint3d* basePoint, double defaultValue);

// ---- settings of the current drawing
PVREOBASE_API TZDataStore* GetSettingPtr();
PVREOBASE_API void SetSettingPtr(TZDataStore* settings);
// Working settings are held per open document, so fetch this pointer again after the current
// drawing changes instead of keeping it.
PVREOBASE_API TZDataConcrete* getDataConcrete();
PVREOBASE_API TZDataBar* getDataBar();
PVREOBASE_API TZDataNet* getDataNet();
PVREOBASE_API TZDataBarDraw* getDataBarDraw();
PVREOBASE_API TZDataNetDraw* getDataNetDraw();
PVREOBASE_API TZDataItemingBar* getDataItemingBar();
PVREOBASE_API TZDataItemingNet* getDataItemingNet();
PVREOBASE_API TZDataFormworkDraw* getDataFormworkDraw();
PVREOBASE_API const char16_t* getConcreteClass();
PVREOBASE_API int32_t getConcreteStandard();
// Works on an object the caller provides, unlike getDataConcrete, which takes none and hands out a
// pointer.
PVREOBASE_API TZDataConcrete* getConcreteSettings(TZDataConcrete* target);
PVREOBASE_API TZDataConcrete* setConcreteSettings(const TZDataConcrete* source);
PVREOBASE_API TZDataDocumentation* getDocumentationSettings(TZDataDocumentation* target);
PVREOBASE_API TZDataDocumentation* setDocumentationSettings(const TZDataDocumentation* source);
// OdDbStub* is the raw form of an object id, which suits a C export better than the OdDbObjectId
// class; a null pointer corresponds to the null id.
PVREOBASE_API OdDbStub* GetActualFormwork();
PVREOBASE_API void SetActualFormwork(OdDbStub* id);

// ---- colours, styles, line types, messages
typedef void (*PvReoTextCallback)(const char16_t* text);
// The callback has no user-data argument, so a receiver must collect the texts in state it can
// reach by itself. Copy a text that is needed after the callback returns.
PVREOBASE_API int32_t GetCurrentColors(int32_t* colours);
// The parameter is void*, so the compiler accepts a pointer to any element type; GetCurrentColors,
// its counterpart, takes int32_t*.
PVREOBASE_API int32_t SetCurrentColors(void* colours);
PVREOBASE_API int32_t GetRGBColor(int32_t colourIndex, int32_t fallbackIndex);
PVREOBASE_API int32_t ColorDlg(int32_t* colourIndex, int32_t flag);
PVREOBASE_API void GetTextStyleName(PvReoTextCallback callback);
PVREOBASE_API void GetLineType(PvReoTextCallback callback);
PVREOBASE_API double GetTextStyleWidthFactor(const char16_t* styleName);
PVREOBASE_API int32_t IsValidTextStyleName(const char16_t* name);
PVREOBASE_API int32_t IsValidLineTypeName(const char16_t* name);
PVREOBASE_API int32_t TextStyleDlg(char16_t* name);
PVREOBASE_API int32_t LineTypeDlg(char16_t* name);
PVREOBASE_API int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner);
PVREOBASE_API int32_t RegisterApp(void* a, void* b, void* c);
PVREOBASE_API void yltzRegisterApp(void* a, void* b, void* c, void* d);

// ---- logo
PVREOBASE_API const char16_t* GetLogoBlockName();
PVREOBASE_API OdDbStub* GetLogoBlockId();
PVREOBASE_API int32_t GetLogoDWGName(char16_t* buffer, int32_t capacity);
PVREOBASE_API int32_t SetLogoDWGName(const char16_t* path);
}
