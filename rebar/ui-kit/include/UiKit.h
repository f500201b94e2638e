// What every rebar dialog library carries besides its controls: the resource-library scope, message
// boxes by text id, the settings-layout version stamp and a few numeric and text helpers. Compiled into
// each library (static rebar_ui_kit), so each has its own state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

class CWnd;
class CPropertyPage;
class CTabCtrl;
class CString;

// Makes a resource-only library the calling module's resource source for the object's life. Scopes nest
// strictly: each restores the handle it found.
class CResourceTzr {
public:
    // A null name does nothing; a library that cannot be loaded shows text 5102 with its name.
    explicit CResourceTzr(const char16_t* fileName);
    CResourceTzr(const CResourceTzr&) = delete;
    CResourceTzr& operator=(const CResourceTzr&) = delete;
    virtual ~CResourceTzr();

    bool isLoaded() const { return loaded; }
    HMODULE getModule() const { return module; }

    HMODULE module = nullptr;
    HINSTANCE previousResources = nullptr;
    bool loaded = false;
};

// A message box with text `textId` of group 13 (empty without the text database), shown through the
// base plug-in's MsgBox. The argument fills the text's first "%s" (or "%d"); any other conversion of the
// database text is shown as it stands and "%%" as "%". The box's answer; 0 when no box can be shown.
int CallMsgBoxByIdEx(HWND owner, int textId, int flags, const char16_t* argument);
int CallMsgBoxByIdInt(HWND owner, int textId, int flags, int32_t argument);

// The value "Version" (8-byte double) under the application's key: a stored version that differs from
// `version` (a missing one reads 0) deletes the key with everything below it.
void CheckRegistryVersion(const char16_t* appName, double version);
void WriteRegistryVersion(const char16_t* appName, double version);

// Creates the page as a modeless child of the parent, inserts a tab with its title at `index` and puts
// the page over the tab control's display area.
bool AddPageToTabCtrl(CWnd* parent, CPropertyPage* page, CTabCtrl* tabs, int index);

// Minimum concrete cover (storage units) for a bar diameter in drawing units under the current design
// code: the larger of the code's fixed minimum and its multiple of the diameter; 0 for NEN and others.
double GetMinCover(double diameter);
// The mandrel diameter for a bar (kind 0 or 2) or stirrup (1) of the diameter (drawing units), formatted
// with the drawing precision; another kind leaves the text unchanged.
void FormatBendDiameter(int kind, double diameter, CString& text);
// Asks for a distance with prompt text `promptId` of group 13; the entry, divided by the scale, lands in
// value. Always true.
bool PromptDistance(int flags, int promptId, double scale, double& value);

// At most capacity - 1 characters and the terminator; nothing for a null pointer or capacity 0.
void SafeCopyText(const char16_t* source, char16_t* destination, size_t capacity);

// The run time's digit conversions as wide text. WideEcvt and WideFcvt answer a buffer of 349
// characters that both share and the next call overwrites; a conversion that fails or does not fit
// leaves it empty. WideGcvt writes into the caller's buffer (null when none is given); a result that does
// not fit 349 characters is empty.
const char16_t* WideEcvt(double value, int digits, int* decimalPoint, int* sign);
const char16_t* WideFcvt(double value, int digits, int* decimalPoint, int* sign);
char16_t* WideGcvt(double value, int digits, char16_t* output);
