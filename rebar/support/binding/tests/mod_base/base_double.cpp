// Stand-in for the base plug-in's exports: each call is noted in a log the test reads. Built twice: the
// lean build lacks the exports named under BASE_LEAN.
#include <cstdint>
#include <string>

#include "CallFunctions.h"
#include "TZDataStore.h"
#include "win/msgbox.h"
#include "win/text.h"

// C linkage keeps the plain name for the lookup by name, and default visibility keeps the symbol
// exported even if the build hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Lives as long as the loaded module and gathers entries until BaseDouble_Reset, each closed by a
// semicolon.
std::u16string g_log;
TZDataStore* g_store = nullptr;  // the current drawing's settings; null: no current document
bool g_noDocument = false;
void note(const std::u16string& s) { g_log += s + u";"; }
// Creates the settings at first use and then hands out the same object, so pointers into it stay
// valid between calls. The no-document flag is tested first and hides the settings without
// discarding them.
TZDataStore* store()
{
    if (g_noDocument) return nullptr;
    if (!g_store) g_store = new TZDataStore;
    return g_store;
}
}  // namespace

// Points into the live log, so copy the text before the next noted call changes it.
EXPORT const char16_t* BaseDouble_Log() { return g_log.c_str(); }
EXPORT void BaseDouble_Reset() { g_log.clear(); }
EXPORT TZDataStore* BaseDouble_Store() { return store(); }
EXPORT void BaseDouble_SetNoDocument(int32_t none) { g_noDocument = none != 0; }
// Needs a current document: the result of store() is used directly. Writes no note, so a test can
// prepare its state without altering the log.
EXPORT void BaseDouble_SetStandard(int32_t standard) { store()->concrete.Standard = standard; }

// Noted in the log and also shown through MessageBoxW, which is where the tests' recorded boxes
// and queued answers come in.
EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    note(u"MsgBox");
    return MessageBoxW(owner, text, u"Rebar", static_cast<UINT>(flags));
}

#ifndef BASE_LEAN
// Fills the caller's record with a copy; without a document the record keeps its content.
EXPORT void getConcreteSettings(TZDataConcrete* record)
{
    note(u"getConcreteSettings");
    if (store()) record->copyFrom(store()->concrete);
}
// Gives the address of the live settings, not a copy, so a write through it changes what later
// calls read.
EXPORT void* getDataConcrete()
{
    note(u"getDataConcrete");
    return store() ? &store()->concrete : nullptr;
}
EXPORT void* getDataBar() { return store() ? &store()->concrete.dataBar : nullptr; }
EXPORT TZDataStore* GetSettingPtr() { return store(); }
#endif
// Copies from the record, which stays the caller's. The note is written even when a null record or
// a missing document means that nothing is copied.
EXPORT void SetSettingPtr(TZDataStore* record)
{
    note(u"SetSettingPtr");
    if (record && store()) store()->copyFrom(*record);
}
// Answers without asking the user: the prompt and the base point are ignored. With def 10 and
// scale 2 the result is 5. The scale must not be zero.
EXPORT int32_t TZgetDistScale(double* out, double* scale, const char16_t*, const void*, double def)
{
    *out = def / *scale;
    return 5100;
}
// Text, when given, replaces the value; without it the value passed in is converted in place. With
// Units at 1000, the text "250" gives 0.25.
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (!store()) return;
    if (text) *value = win::toDouble(text);
    *value /= store()->common.Units;
}
// Reverses the conversion above for unit type 0: 0.25 with Units at 1000 becomes 250. Other unit
// types leave the value alone. The buffer is not written, only its presence is noted.
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    note(u"RozmerProNacteni " + win::intToText(precision) + u" " + win::intToText(unitType) +
         (buffer ? u" text" : u""));
    if (store() && unitType == 0) *value *= store()->common.Units;
}

// Records the standard but stores nothing, so getConcreteStandard goes on answering with what
// BaseDouble_SetStandard set.
EXPORT void setConcreteSettings(const TZDataConcrete* record)
{
    note(u"setConcreteSettings " + win::intToText(record->Standard));
}
EXPORT int32_t getConcreteStandard()
{
    note(u"getConcreteStandard");
    return store() ? store()->concrete.Standard : 0;
}
EXPORT const char16_t* getConcreteClass() { return u"C25/30"; }
EXPORT OdDbStub* GetActualFormwork() { return reinterpret_cast<OdDbStub*>(0x1234); }
EXPORT int32_t ColorDlg(int32_t* colour, int32_t flag)
{
    note(u"ColorDlg " + win::intToText(flag));
    *colour = 5;
    return 1;
}
EXPORT int32_t GetRGBColor(int32_t index, int32_t second) { return index == 0 || index == 256 ? second : index * 10; }
// The comparison gives 0 for equal names, so the 0.7 belongs to the match and the 1.0 to the rest.
EXPORT double GetTextStyleWidthFactor(const char16_t* name) { return win::compareNoCase(name, u"NARROW") ? 1.0 : 0.7; }
// Both names are delivered before the function returns, and the result is their number.
EXPORT intptr_t GetLineType(TzTextCallback cb)
{
    cb(u"DASHED");
    cb(u"CONTINUOUS");
    return 2;
}
// A negative result from the formatting is turned into 9; success gives 0.
EXPORT int32_t GetLogoDWGName(char16_t* buffer, int32_t size)
{
    return win::formatToBuffer(buffer, static_cast<size_t>(size), u"Logo.Dwg") < 0 ? 9 : 0;
}
EXPORT int32_t IsValidLineTypeName(const char16_t* name) { return win::compareNoCase(name, u"DASHED") == 0; }

// The host forwarders bound by HostApiLink.
EXPORT int32_t RegisterFilterMsg(void*) { return 1; }
EXPORT int32_t RemoveFilterMsg(void*) { return 1; }
EXPORT int32_t RegisterWatchMsg(void*) { return 1; }
EXPORT int32_t RemoveWatchMsg(void*) { return 1; }
EXPORT void* GetAcadWinApp() { return nullptr; }
EXPORT void* GetAcadDoc() { return nullptr; }
EXPORT HWND GetAcadDwgView() { return nullptr; }
EXPORT HWND GetAcadFrame() { return reinterpret_cast<HWND>(0x4321); }
EXPORT void* GetAcadTextCmdLine() { return nullptr; }
EXPORT HINSTANCE GetAcadResourceInstance() { return nullptr; }
EXPORT void CoordFromPixelToWorld(const void*, double*) {}
EXPORT int32_t CoordFromPixelToWorld1(int32_t, const void*, double*) { return 1; }
EXPORT int32_t CoordFromWorldToPixel(int32_t, const double*, void*) { return 1; }
EXPORT int32_t GetWinNum(int32_t, int32_t) { return 1; }
EXPORT int32_t SetStatusBarProgressMeter(const char16_t*, int32_t, int32_t) { return 0; }
EXPORT int32_t SetStatusBarProgressMeterPos(int32_t) { return 0; }
EXPORT void RestoreStatusBar() {}
// Needs room for two entries; a null pointer is refused with 0.
EXPORT int32_t GetCurrentColors(uint32_t* colours)
{
    if (!colours) return 0;
    colours[0] = 0x000000;
    colours[1] = 0xFFFFFF;
    return 1;
}
#ifndef BASE_LEAN
EXPORT int32_t SetCurrentColors(void*) { return 0; }
#endif

EXPORT void DatabaseName(char16_t* buffer, int32_t size)
{
    win::formatToBuffer(buffer, static_cast<size_t>(size), u"Plan.dwg");
}
