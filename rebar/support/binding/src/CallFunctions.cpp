/*
 * Forwards calls to functions that the plug-in modules export, finding each one by name at the
 * time of the call, so a missing module or export becomes a fallback value or a skipped call. The
 * wrappers reach their module through bindExport and the shared module cache; the text database is
 * the exception and is used only when already loaded. Each wrapper decides whether a failed lookup
 * is shown to the user, and that message itself goes out through the base plug-in. The two
 * registry readers at the end depend on no plug-in.
 */
#include "CallFunctions.h"

#include <cstring>
#include <string>

#include "DllArray.h"
#include "ProcAddress.h"
#include "TZDataConcrete.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
// These names are also the keys of the module cache, which compares them without regard to case
// and keeps one entry for each.
const char16_t kBase[] = u"PvReoBase.orx";
const char16_t kFormwork[] = u"PvReoFormwork.orx";
const char16_t kModule[] = u"PvReoModule.orx";
const char16_t kConcrete[] = u"PvReoConcrete.dll";

enum class Report { Silent, Message };

// The export from the module cache; with Report::Message a missing module or export is shown first.
template <class Fn>
Fn bindExport(const char16_t* module, const char* exportName, Report report)
{
    // The first request loads the module and the cache keeps the reference, so nothing is freed
    // here. A load that failed is tried again on the next call.
    HINSTANCE handle = GetDllHandle(module);
    if (!handle) {
        if (report == Report::Message) ShowUnableToFind(module);
        return nullptr;
    }
    auto fn = GetProcAs<Fn>(handle, exportName);
    // The widened name is a temporary that lives until the end of this statement, long enough for
    // the message to be built from it.
    if (!fn && report == Report::Message) ShowUnableToFind(win::narrowToWide(exportName).c_str());
    return fn;
}

// Null means that the module or its export is absent, or that the export itself returned null;
// callers cannot tell these apart and have to test the pointer.
template <class Record>
Record* callDataRecord(const char* exportName)
{
    // Bound with the export's own return type: a call through void*(*)() is undefined behaviour.
    auto fn = bindExport<Record* (*)()>(kBase, exportName, Report::Silent);
    return fn ? fn() : nullptr;
}
}  // namespace

// The box is drawn by the base plug-in, so when PvReoBase.orx is the module that cannot be loaded,
// the message is dropped without a sign.
void ShowUnableToFind(const char16_t* name)
{
    char16_t message[260];
    win::formatToBuffer(message, 260, u"Unable to find : %s", name ? name : u"");
    CallMsgBox(message, 16);
}

// Returns -1, with the buffer untouched, when the database is not loaded or lacks the export;
// otherwise the result is the export's own.
int32_t CallTzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t subId,
                          HMODULE module, int32_t mode)
{
    // Only a text database that is already loaded; it is never loaded from here.
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    if (!odbc) return -1;
    auto fn = GetProcAs<TzExport::TzODBCStringW>(odbc, "tzODBCStringW");
    if (!fn) return -1;
    return fn(group, id, buffer, capacity, subId, module, mode);
}

int CallMsgBoxEx(HWND owner, const char16_t* text, int flags)
{
    // This lookup has to stay silent: reporting a missing MsgBox would call ShowUnableToFind,
    // which comes back here and would recurse without end.
    auto fn = bindExport<TzExport::MsgBox>(kBase, "MsgBox", Report::Silent);
    return fn ? fn(text, flags, owner) : 0;
}

int CallMsgBox(const char16_t* text, int flags)
{
    return CallMsgBoxEx(nullptr, text, flags);
}

int CallMsgBoxById(int textId, int flags)
{
    char16_t text[1024];
    // A failed lookup leaves the buffer alone, so it starts as an empty string and the box then
    // shows no text instead of stack contents.
    text[0] = u'\0';
    CallTzODBCStringW(13, textId, text, 1024, 0, nullptr, 0);
    text[1023] = u'\0';
    return CallMsgBox(text, flags);
}

// A failed lookup is reported and gives a default-constructed id, so the result needs a null test
// before it is opened.
OdDbObjectId CallGetActualFormwork()
{
    auto fn = bindExport<TzExport::GetActualFormwork>(kBase, "GetActualFormwork", Report::Message);
    return fn ? OdDbObjectId(fn()) : OdDbObjectId();
}

const char16_t* CallGetActualElementName()
{
    auto fn = bindExport<TzExport::GetActualElementName>(kFormwork, "GetActualElementName", Report::Message);
    return fn ? fn() : nullptr;
}

// Without the export the callback is not called at all, which looks to the caller like an empty
// list, apart from the message.
void CallGetElementNames(TzTextCallback callback)
{
    if (auto fn = bindExport<TzExport::GetElementNames>(kFormwork, "GetElementNames", Report::Message))
        fn(callback);
}

// Both arrays are handed over by address and stay as the caller had them when the export is
// missing.
void CallGetWorkoutElement(OdArray<OdDbObjectId>& ids, OdArray<double>& values)
{
    if (auto fn = bindExport<TzExport::GetWorkoutElement>(kFormwork, "GetWorkoutElement", Report::Message))
        fn(&ids, &values);
}

void CallGetWorkoutElementStr(TzTextValueCallback callback)
{
    if (auto fn = bindExport<TzExport::GetWorkoutElementStr>(kFormwork, "GetWorkoutElementStr", Report::Message))
        fn(callback);
}

void CallSetActualElementByName(const char16_t* name)
{
    if (auto fn = bindExport<TzExport::SetActualElementByName>(kFormwork, "SetActualElementByName",
                                                               Report::Message))
        fn(name);
}

void CallSetActualElementById(OdDbObjectId id)
{
    // The export takes the id's stub, not the id object.
    if (auto fn = bindExport<TzExport::SetActualElementById>(kFormwork, "SetActualElementById", Report::Message))
        fn(id.stub());
}

uint8_t CallColorDlg(int32_t* colour, int flag)
{
    auto fn = bindExport<TzExport::ColorDlg>(kBase, "ColorDlg", Report::Silent);
    // The flag is cut to its low byte: 1 arrives as 1, but 256 would arrive as 0.
    return fn ? fn(colour, static_cast<uint8_t>(flag)) : 0;
}

intptr_t CallGetLineType(TzTextCallback callback)
{
    auto fn = bindExport<TzExport::GetLineType>(kBase, "GetLineType", Report::Silent);
    return fn ? fn(callback) : 0;
}

intptr_t CallGetLineWidth(void* argument)
{
    // The base plug-in exports no such function; kept so that callers keep building.
    auto fn = bindExport<TzExport::GetLineWidth>(kBase, "GetLineWidth", Report::Silent);
    return fn ? fn(argument) : 0;
}

int32_t CallGetRGBColor(int32_t colourIndex, int32_t byBlockLayerIndex)
{
    auto fn = bindExport<TzExport::GetRGBColor>(kBase, "GetRGBColor", Report::Silent);
    return fn ? fn(colourIndex, byBlockLayerIndex) : 0;
}

intptr_t CallGetTextStyleName(TzTextCallback callback)
{
    auto fn = bindExport<TzExport::GetTextStyleName>(kBase, "GetTextStyleName", Report::Silent);
    return fn ? fn(callback) : 0;
}

// Without the export the answer is 0.8 for any style name, which cannot be told from a style that
// really has that factor.
double CallGetTextStyleWidthFactor(const char16_t* styleName)
{
    auto fn = bindExport<TzExport::GetTextStyleWidthFactor>(kBase, "GetTextStyleWidthFactor", Report::Silent);
    return fn ? fn(styleName) : 0.8;
}

intptr_t CallLineTypeDlg(char16_t* buffer)
{
    auto fn = bindExport<TzExport::LineTypeDlg>(kBase, "LineTypeDlg", Report::Silent);
    return fn ? fn(buffer) : 0;
}

intptr_t CallTextStyleDlg(char16_t* buffer)
{
    auto fn = bindExport<TzExport::TextStyleDlg>(kBase, "TextStyleDlg", Report::Silent);
    return fn ? fn(buffer) : 0;
}

// Both colours are set to white before the lookup, so they hold a usable value even when it fails.
// Only the first is passed to the export; the second stays white. With a null first pointer the
// export is not called and the result is 0.
int32_t CallGetAcadBackColorsRGB_Arx(int32_t* colour, int32_t* secondColour)
{
    const int32_t white = 0xFFFFFF;
    if (colour) *colour = white;
    if (secondColour) *secondColour = white;
    auto fn = bindExport<TzExport::GetAcadBackColorsRGB_Arx>(kFormwork, "GetAcadBackColorsRGB_Arx",
                                                             Report::Silent);
    return fn && colour ? fn(colour) : 0;
}

const char16_t* CallGetConcreteClass()
{
    auto fn = bindExport<TzExport::getConcreteClass>(kBase, "getConcreteClass", Report::Silent);
    return fn ? fn() : nullptr;
}

// A failed lookup is reported and leaves the record unchanged, so whatever the caller put in it
// stays in force.
void CallGetConcreteSettings(TZDataConcrete& record)
{
    if (auto fn = bindExport<TzExport::getConcreteSettings>(kBase, "getConcreteSettings", Report::Message))
        fn(&record);
}

void CallSetConcreteSettings(const TZDataConcrete& record)
{
    if (auto fn = bindExport<TzExport::setConcreteSettings>(kBase, "setConcreteSettings", Report::Message))
        fn(&record);
}

void CallGetDocumentationSettings(TZDataDocumentation& record)
{
    if (auto fn = bindExport<TzExport::getDocumentationSettings>(kBase, "getDocumentationSettings",
                                                                 Report::Message))
        fn(&record);
}

void CallSetDocumentationSettings(const TZDataDocumentation& record)
{
    if (auto fn = bindExport<TzExport::setDocumentationSettings>(kBase, "setDocumentationSettings",
                                                                 Report::Message))
        fn(&record);
}

int32_t CallGetConcreteStandard()
{
    auto fn = bindExport<TzExport::getConcreteStandard>(kBase, "getConcreteStandard", Report::Silent);
    return fn ? fn() : 0;
}

// The buffer is not written when the export is missing; a caller that reads it regardless has to
// terminate it beforehand.
intptr_t CallGetConcStandard(char16_t* buffer, int32_t size)
{
    auto fn = bindExport<TzExport::GetConcStandard>(kBase, "GetConcStandard", Report::Silent);
    return fn ? fn(buffer, size) : 0;
}

// The record type and the export name must belong together: the lookup is by name alone, so a
// wrong pair would compile and then read the record with the wrong layout.
TZDataConcrete* CallGetDataConcrete() { return callDataRecord<TZDataConcrete>("getDataConcrete"); }
TZDataBar* CallGetDataBar() { return callDataRecord<TZDataBar>("getDataBar"); }
TZDataBarDraw* CallGetDataBarDraw() { return callDataRecord<TZDataBarDraw>("getDataBarDraw"); }
TZDataNet* CallGetDataNet() { return callDataRecord<TZDataNet>("getDataNet"); }
TZDataNetDraw* CallGetDataNetDraw() { return callDataRecord<TZDataNetDraw>("getDataNetDraw"); }
TZDataItemingBar* CallGetDataItemingBar() { return callDataRecord<TZDataItemingBar>("getDataItemingBar"); }
TZDataItemingNet* CallGetDataItemingNet() { return callDataRecord<TZDataItemingNet>("getDataItemingNet"); }
TZDataFormworkDraw* CallGetDataFormworkDraw() { return callDataRecord<TZDataFormworkDraw>("getDataFormworkDraw"); }

int32_t CallGetLogoDWGName(char16_t* buffer, int32_t size)
{
    auto fn = bindExport<TzExport::GetLogoDWGName>(kBase, "GetLogoDWGName", Report::Silent);
    return fn ? fn(buffer, size) : 0;
}

// 0 is also the answer when the base plug-in could not be asked, so it does not prove that the
// name was rejected.
int32_t CallIsValidLineTypeName(const char16_t* name)
{
    auto fn = bindExport<TzExport::IsValidName>(kBase, "IsValidLineTypeName", Report::Silent);
    return fn ? fn(name) : 0;
}

int32_t CallIsValidTextStyleName(const char16_t* name)
{
    auto fn = bindExport<TzExport::IsValidName>(kBase, "IsValidTextStyleName", Report::Silent);
    return fn ? fn(name) : 0;
}

uint8_t CallIsMobrelEntityDrawed()
{
    auto fn = bindExport<TzExport::isEntityDrawed>(kModule, "isMobrelEntityDrawed", Report::Silent);
    return fn ? fn() : 0;
}

uint8_t CallIsConcreteEntityDrawed()
{
    auto fn = bindExport<TzExport::isEntityDrawed>(kModule, "isConcreteEntityDrawed", Report::Silent);
    return fn ? fn() : 0;
}

// Needs two modules: the limit comes from PvReoConcrete.dll, the standard from the base plug-in.
// Without the first the result is 0; without the second the limit is looked up for standard 0.
double CallReadMaxLength(double diameter)
{
    auto fn = bindExport<TzExport::ReadMaxLength>(kConcrete, "ReadMaxLength", Report::Silent);
    if (!fn) return 0;
    return fn(CallGetConcreteStandard(), diameter);
}

bool GetSizeTextScale()
{
    const TZDataConcrete* concrete = CallGetDataConcrete();
    return concrete ? concrete->SizeTextScale : false;
}

void AppendStandardSuffix(const char16_t* text, char16_t* output, size_t outputSize)
{
    if (!output || outputSize == 0) return;
    // If the settings cannot be fetched, the record keeps its constructor defaults and the suffix
    // is that of the default standard.
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    win::formatToBuffer(output, outputSize, u"%s%s", text ? text : u"",
                        TZDataConcrete::standardSuffix(concrete.Standard));
}

// The result tells whether the key could be opened, not whether the value was found. A missing
// value leaves the output as the caller set it.
LONG ReadRegistryDword(HKEY root, const char16_t* keyPath, const char16_t* valueName, DWORD* output)
{
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return opened;
    // Going in, this is the room available: a value longer than four bytes makes the query fail,
    // and nothing is copied.
    DWORD size = sizeof(DWORD);
    DWORD value = 0;
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS && output)
        std::memcpy(output, &value, size < sizeof value ? size : sizeof value);
    return RegCloseKey(key);
}

LONG ReadRegistryString(HKEY root, const char16_t* keyPath, const char16_t* valueName, char16_t* output,
                        size_t outputSize)
{
    // Emptied before the key is opened, so every later failure leaves an empty string.
    if (output && outputSize > 0) output[0] = u'\0';
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return opened;
    char16_t buffer[500];
    // Counted in bytes: 500 characters are 1000 bytes, and a longer value fails the query.
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS && type == REG_SZ && output && outputSize > 0) {
        // The registry may hold a string without its terminator, so the length is searched only
        // within the bytes received. "AB" stored in 6 bytes gives 3 units and length 2, and is
        // copied if the output has room for 3. Stored in 4 bytes it gives 2 units and no
        // terminator, and the output stays empty.
        size_t chars = size / sizeof(char16_t);
        size_t len = win::lengthBounded(buffer, chars);
        if (len < chars && len < outputSize) std::memcpy(output, buffer, (len + 1) * sizeof(char16_t));
    }
    return RegCloseKey(key);
}
